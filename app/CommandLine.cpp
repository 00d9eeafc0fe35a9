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
    QCoreApplication::setApplicationVersion(QStringLiteral(MATRIXAPP_VERSION));
}

TCommandLine ParseCommandLine(const QStringList& arguments)
{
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
    const QCommandLineOption version = parser.addVersionOption();

    const QString name = QCoreApplication::applicationName();
    const QString tryHelp = QStringLiteral("Try '%1 --help' for more information.\n").arg(name);
    TCommandLine result;
    if (!parser.parse(arguments)) {
        result = {false, 2, {}, QStringLiteral("%1: %2\n").arg(name, parser.errorText()) + tryHelp};
    } else if (!parser.positionalArguments().isEmpty()) {
        result = {false,
                  2,
                  {},
                  QStringLiteral("%1: unexpected argument '%2'\n")
                          .arg(name, parser.positionalArguments().constFirst()) +
                      tryHelp};
    } else if (parser.isSet(help)) {
        result = {false, 0, parser.helpText(), {}};
    } else if (parser.isSet(version)) {
        result = {false, 0, QStringLiteral("%1 %2\n").arg(name, QCoreApplication::applicationVersion()), {}};
    }
    return result;
}
