// The program's command line, read with Qt's parser.
#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#ifndef MATRIXAPP_VERSION
#error "MATRIXAPP_VERSION comes from the project version in the build"
#endif

void SetProgramIdentity()
{
    // The settings kept between runs live under these two names.
    QCoreApplication::setOrganizationName(QString::fromLatin1(ProgramName));
    QCoreApplication::setApplicationName(QString::fromLatin1(ProgramName));
    // The version is a string macro from the build, required by the #error above; --version prints
    // it after the application name.
    QCoreApplication::setApplicationVersion(QStringLiteral(MATRIXAPP_VERSION));
}

namespace {

// Print Output and Errors, end with Status.
TCommandLine Ending(int Status, const QString& Output, const QString& Errors)
{
    // Run false keeps the window from opening, and Terminal stays false, so the caller only prints
    // and exits with Status.
    TCommandLine result;
    result.Run = false;
    result.Status = Status;
    result.Output = Output;
    result.Errors = Errors;
    return result;
}

}  // namespace

TCommandLine ParseCommandLine(const QStringList& givenArguments)
{
    // --steps takes an optional value, which the parser has no form for:
    // --steps=matrices is read here and leaves a plain --steps behind.
    QStringList arguments = givenArguments;
    bool stepMatrices = false;
    QStringList badStepsValues;
    // The scan starts after the program name and stops at "--", after which "--steps=..." counts
    // as a positional argument. "--steps=matrices" sets stepMatrices and "--steps=all" records
    // "all"; either way the argument becomes a plain "--steps" for the parser.
    for (qsizetype k = 1; k < arguments.size() && arguments[k] != QLatin1String("--"); ++k) {
        if (!arguments[k].startsWith(QLatin1String("--steps=")))
            continue;
        // 8 is the length of "--steps=".
        const QString value = arguments[k].mid(8);
        if (value == QLatin1String("matrices"))
            stepMatrices = true;
        else
            badStepsValues.append(value);
        arguments[k] = QStringLiteral("--steps");
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Desktop matrix calculator: enters, builds and transforms matrices of up to 15 rows "
                       "and columns in six-byte reals and writes every result as text.\n"
                       "Without options it opens the main window. See matrixapp(1)."));
    // Only -h and --help: the parser's own help option would also offer
    // --help-all with the window system's options, which are not accepted.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help and exits."));
    parser.addOption(help);
    // Adds -v and --version; the branch below prints the name and version itself.
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption expression(
        QStringLiteral("e"), QStringLiteral("Evaluates the line EXPR without a window (repeatable)."),
        QStringLiteral("EXPR"));
    const QCommandLineOption script(
        QStringLiteral("script"),
        QStringLiteral("Evaluates the lines of FILE without a window (repeatable; "
                       "\"-\" reads standard input)."),
        QStringLiteral("FILE"));
    const QCommandLineOption digits(
        QStringLiteral("digits"),
        QStringLiteral("Sets the accuracy as the Accuracy dialog does (N + 1 significant digits)."),
        QStringLiteral("N"));
    const QCommandLineOption steps(
        QStringLiteral("steps"),
        QStringLiteral("Writes the row operations of gauss, hermite, rref, inv, det, rank, solve and A\\b; "
                       "--steps=matrices also the matrix after each pivot column."));
    const QCommandLineOption fractions(
        QStringLiteral("fractions"),
        QStringLiteral("Checks Fractions: exact results where the data are exact, shown as fractions."));
    const QCommandLineOption load(QStringLiteral("load"),
                                  QStringLiteral("Loads the workspace file FILE (.mws) before the lines "
                                                 "(repeatable)."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption save(QStringLiteral("save"),
                                  QStringLiteral("Saves the workspace to FILE (.mws) after the lines."),
                                  QStringLiteral("FILE"));
    parser.addOptions({expression, script, digits, steps, fractions, load, save});

    const QString name = QCoreApplication::applicationName();
    // Every error message ends with this pointer to --help, with the application name in both
    // lines.
    const QString tryHelp = QStringLiteral("Try '%1 --help' for more information.\n").arg(name);
    TCommandLine result;
    // The order of the checks picks the message: parse errors, then bad --steps values, then stray
    // arguments, all before --help, so "--help extra" ends with status 2 rather than the help.
    if (!parser.parse(arguments)) {
        result = Ending(2, {}, QStringLiteral("%1: %2\n").arg(name, parser.errorText()) + tryHelp);
    } else if (!badStepsValues.isEmpty()) {
        // Only the first bad --steps value is named.
        result = Ending(2, {},
                        QStringLiteral("%1: --steps takes no value but 'matrices', not '%2'\n")
                                .arg(name, badStepsValues.constFirst()) +
                            tryHelp);
    } else if (!parser.positionalArguments().isEmpty()) {
        result = Ending(2, {},
                        QStringLiteral("%1: unexpected argument '%2'\n")
                                .arg(name, parser.positionalArguments().constFirst()) +
                            tryHelp);
    } else if (parser.isSet(help)) {
        // The help text comes from the parser and lists the options added above with their
        // descriptions.
        result = Ending(0, parser.helpText(), {});
    } else if (parser.isSet(version)) {
        result = Ending(0, QStringLiteral("%1 %2\n").arg(name, QCoreApplication::applicationVersion()), {});
    } else if (parser.values(save).size() > 1) {
        result = Ending(2, {}, QStringLiteral("%1: --save is given more than once\n").arg(name) + tryHelp);
    } else if (parser.isSet(expression) || parser.isSet(script) || parser.isSet(load) || parser.isSet(save)) {
        // The options in the order given: each name found takes the next of its values.
        const QStringList expressions = parser.values(expression);
        const QStringList scripts = parser.values(script);
        qsizetype nextExpression = 0, nextScript = 0;
        // Any of -e, --script, --load or --save chooses the terminal mode, so "--load w.mws" alone
        // runs it with no lines.
        result.Run = false;
        result.Terminal = true;
        // optionNames lists each occurrence in command-line order, so "-e A --script f -e B" gives
        // e, script, e and the sources A, f, B; the two counters walk each option's own values
        // alongside.
        for (const QString& option : parser.optionNames()) {
            if (option == QLatin1String("e"))
                result.Sources.append({false, expressions.value(nextExpression++)});
            else if (option == QLatin1String("script"))
                result.Sources.append({true, scripts.value(nextScript++)});
        }
        // Digits is passed on unchecked and is empty when --digits is absent; given twice, value
        // returns the last.
        result.Digits = parser.value(digits);
        // A plain --steps and --steps=matrices both reach here as "--steps"; stepMatrices tells
        // them apart.
        if (parser.isSet(steps))
            result.Steps = stepMatrices ? TStepsChoice::OperationsAndMatrices : TStepsChoice::Operations;
        result.Fractions = parser.isSet(fractions);
        result.Loads = parser.values(load);
        result.Save = parser.value(save);
    } else if (parser.isSet(digits) || parser.isSet(steps) || parser.isSet(fractions)) {
        // Reached only without a terminal option; with several given, --digits is named first,
        // then --steps.
        const QString option = parser.isSet(digits)  ? QStringLiteral("--digits")
                               : parser.isSet(steps) ? QStringLiteral("--steps")
                                                     : QStringLiteral("--fractions");
        result = Ending(2, {}, QStringLiteral("%1: %2 needs -e or --script\n").arg(name, option) + tryHelp);
    }
    // With no arguments result keeps its defaults, and Run true opens the window.
    return result;
}
