// The program's command line: the window opens only without arguments,
// --help and --version print and end with 0, anything else ends with 2 and
// says why on standard error.
#include <QtTest>

#include "CommandLine.h"

// Each private slot is a test that Qt Test runs in the order declared, and each slot ending in
// _data supplies the rows for the slot of the same name without the suffix.
class CommandLineTests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void parse_data();
    void parse();
    void stepsChooseOperationsOrMatrices();
    void helpNamesEveryOptionAndTheManualPage();
};

void CommandLineTests::initTestCase()
{
    // Runs once before the first row; every expected text below names the program "matrixapp" at
    // version "1.0".
    SetProgramIdentity();
}

void CommandLineTests::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("run");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");  // a part of it, or all of it for --version
    QTest::addColumn<QString>("errors");  // a part of it

    // The exact text --version prints, with its trailing newline, because parse() compares any
    // output starting with "matrixapp " in full.
    const QString version = QStringLiteral("matrixapp 1.0\n");
    const QString tryHelp = QStringLiteral("Try 'matrixapp --help'");
    QTest::newRow("none") << QStringList{} << true << 0 << QString() << QString();
    // A lone "--" leaves nothing after it, so the window opens just as it does with no arguments.
    QTest::newRow("only --") << QStringList{"--"} << true << 0 << QString() << QString();
    QTest::newRow("--version") << QStringList{"--version"} << false << 0 << version << QString();
    QTest::newRow("-v") << QStringList{"-v"} << false << 0 << version << QString();
    QTest::newRow("--help") << QStringList{"--help"} << false << 0 << "Usage:" << QString();
    QTest::newRow("-h") << QStringList{"-h"} << false << 0 << "Usage:" << QString();
    // When both options are given, the help text wins over the version line, even with --version
    // first.
    QTest::newRow("help and version")
        << QStringList{"--version", "--help"} << false << 0 << "Usage:" << QString();
    QTest::newRow("unknown long option")
        << QStringList{"--bogus"} << false << 2 << QString() << "matrixapp: Unknown option 'bogus'.";
    // One unknown option turns the whole line into an error, even after a valid --help.
    QTest::newRow("unknown after --help")
        << QStringList{"--help", "--bogus"} << false << 2 << QString() << tryHelp;
    QTest::newRow("unknown short option") << QStringList{"-x"} << false << 2 << QString() << "'x'";
    QTest::newRow("value to --version") << QStringList{"--version=2"} << false << 2 << QString() << tryHelp;
    // Window-system options are refused like any other, since only the options this program lists
    // are accepted.
    QTest::newRow("window system option")
        << QStringList{"-platform", "offscreen"} << false << 2 << QString() << tryHelp;
    QTest::newRow("file name") << QStringList{"KELVOR.TXT"} << false << 2 << QString()
                               << "matrixapp: unexpected argument 'KELVOR.TXT'";
    // After "--", "--help" is taken as a plain argument, so it is reported as unexpected rather
    // than printing help.
    QTest::newRow("file after --") << QStringList{"--", "--help"} << false << 2 << QString()
                                   << "unexpected argument '--help'";
    QTest::newRow("--digits alone") << QStringList{"--digits", "4"} << false << 2 << QString()
                                    << "matrixapp: --digits needs -e or --script";
    QTest::newRow("--fractions alone") << QStringList{"--fractions"} << false << 2 << QString()
                                       << "matrixapp: --fractions needs -e or --script";
    QTest::newRow("-e without its line") << QStringList{"-e"} << false << 2 << QString() << "Missing value";
    QTest::newRow("--steps alone") << QStringList{"--steps=matrices"} << false << 2 << QString()
                                   << "matrixapp: --steps needs -e or --script";
    QTest::newRow("--steps with another value")
        << QStringList{"--steps=all", "-e", "1"} << false << 2 << QString()
        << "matrixapp: --steps takes no value but 'matrices', not 'all'";
}

void CommandLineTests::stepsChooseOperationsOrMatrices()
{
    // "-e 1" is appended to every call because --steps without -e or --script is an error, as the
    // "--steps alone" row shows.
    auto steps = [](const QStringList& options) {
        return ParseCommandLine(QStringList{"matrixapp"} + options + QStringList{"-e", "1"}).Steps;
    };
    QCOMPARE(steps({}), TStepsChoice::Off);
    QCOMPARE(steps({"--steps"}), TStepsChoice::Operations);
    QCOMPARE(steps({"--steps=matrices"}), TStepsChoice::OperationsAndMatrices);
    // When both forms are given, the result is the wider choice, OperationsAndMatrices.
    QCOMPARE(steps({"--steps", "--steps=matrices"}), TStepsChoice::OperationsAndMatrices);
}

void CommandLineTests::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, run);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QString, errors);

    // The program name goes first, where a real argument list has it, so the parser reads the
    // options from the second entry on.
    const TCommandLine command = ParseCommandLine(QStringList{QStringLiteral("matrixapp")} + arguments);
    QCOMPARE(command.Run, run);
    QCOMPARE(command.Status, status);
    // Only the --version rows expect output starting with "matrixapp ", and they must match in
    // full; every other row checks for a part such as "Usage:".
    if (output.startsWith(QLatin1String("matrixapp ")))
        QCOMPARE(command.Output, output);
    else
        QVERIFY2(command.Output.contains(output), qPrintable(command.Output));
    QCOMPARE(command.Output.isEmpty(), output.isEmpty());
    QVERIFY2(command.Errors.contains(errors), qPrintable(command.Errors));
    QCOMPARE(command.Errors.isEmpty(), errors.isEmpty());
    // Every failing row, whatever its message, must end with this one pointer to the help.
    if (status == 2)
        QVERIFY(command.Errors.endsWith(QLatin1String("Try 'matrixapp --help' for more information.\n")));
}

void CommandLineTests::helpNamesEveryOptionAndTheManualPage()
{
    const QString help = ParseCommandLine({QStringLiteral("matrixapp"), QStringLiteral("--help")}).Output;
    // Each option is listed as the help text spells it, together with the manual page reference
    // and a description of the program.
    for (const char* part : {"-h, --help", "-v, --version", "-e <EXPR>", "--script <FILE>", "--digits <N>",
                             "--steps", "--steps=matrices", "--fractions", "--load <FILE>", "--save <FILE>", "matrixapp(1)", "matrix calculator"})
        QVERIFY2(help.contains(QLatin1String(part)), part);
    // The help must not offer a --help-all option that this program does not accept.
    QVERIFY(!help.contains(QLatin1String("--help-all")));
    QVERIFY(help.endsWith(QLatin1Char('\n')));
}

QTEST_MAIN(CommandLineTests)
#include "CommandLineTests.moc"
