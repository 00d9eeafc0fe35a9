// The terminal mode: golden scripts (standard output and standard error line
// for line), the order of -e and --script, standard input, --digits, and the
// exit statuses.
#include <QtTest>

#include "CommandLine.h"
#include "TerminalMode.h"

class TerminalModeTests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void goldenScripts_data();
    void goldenScripts();
    void sourcesRunInTheirOrderInOneWorkspace();
    void digitsSetTheAccuracyAsTheDialogDoes();
    void stepsWithMatricesAtEveryOrder();
    void fractionsGoldenScript();
    void fractionsMarkExactNamesAndKeepDecimalsOtherwise();
    void wrongArgumentsRunNothing();
    void workspaceFilesLoadBeforeAndSaveAfterTheLines();

private:
    struct TRun {
        int Status = 0;
        QStringList Out;
        QStringList Err;
    };
    static TRun Run(const QStringList& Arguments, const QString& Input = {})
    {
        const TCommandLine command = ParseCommandLine(QStringList{QStringLiteral("matrixapp")} + Arguments);
        TRun run;
        if (!command.Terminal) {
            run.Status = -1;
            return run;
        }
        run.Status = RunTerminalMode(
            command, [&run](const QString& line) { run.Out << line; },
            [&run](const QString& line) { run.Err << line; }, [&Input] { return Input; });
        return run;
    }
    static QStringList Lines(const QString& Name)
    {
        QFile file(Name);
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("cannot read ") + Name};
        QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        lines.removeLast();
        return lines;
    }
};

void TerminalModeTests::initTestCase()
{
    SetProgramIdentity();
    // The scripts are named relative to their folder, as the error lines show them.
    QVERIFY(QDir::setCurrent(QStringLiteral(GOLDEN_DIR)));
}

void TerminalModeTests::goldenScripts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("basics") << "basics" << 0 << QStringList();
    QTest::newRow("functions") << "functions" << 0 << QStringList();
    QTest::newRow("errors") << "errors" << 1 << QStringList();
    QTest::newRow("steps") << "steps" << 1 << QStringList{"--steps"};
}

void TerminalModeTests::goldenScripts()
{
    QFETCH(QString, name);
    QFETCH(int, status);
    QFETCH(QStringList, options);
    const TRun run = Run(options + QStringList{QStringLiteral("--script"), name + QStringLiteral(".txt")});
    QCOMPARE(run.Out, Lines(name + QStringLiteral(".out")));
    QCOMPARE(run.Err, Lines(name + QStringLiteral(".err")));
    QCOMPARE(run.Status, status);
}

void TerminalModeTests::sourcesRunInTheirOrderInOneWorkspace()
{
    const TRun run = Run({"-e", "x = 2", "--script", "-", "-e", "y = x * z", "-e", "x + y"},
                         QStringLiteral("z = [1 2\n 3 4];\n% a comment line\nw = q\n"));
    QCOMPARE(run.Out, (QStringList{"x = 2", "y =", "[ 2 4 ]", "[ 6 8 ]"}));
    QCOMPARE(run.Err, (QStringList{"-:4: Error: unknown name 'q'",
                                   "-e 3: Error: x is 1 x 1 and y is 2 x 2: + needs equal sizes"}));
    QCOMPARE(run.Status, 1);
}

// Exact results, the 40-character fallback, the decimal-input note, a
// singular matrix refused exactly, and an exact value beyond the six-byte
// range that a decimal command refuses with the engine's overflow.
void TerminalModeTests::fractionsGoldenScript()
{
    const TRun run = Run({"--fractions", "--script", "fractions.txt"});
    QCOMPARE(run.Out, Lines(QStringLiteral("fractions.out")));
    QCOMPARE(run.Err, Lines(QStringLiteral("fractions.err")));
    QCOMPARE(run.Status, 1);
}

// Without --fractions the same exact sources print and compute as decimals,
// and who marks nothing; with it, digits follow the accuracy only where a
// fraction is too long.
void TerminalModeTests::fractionsMarkExactNamesAndKeepDecimalsOtherwise()
{
    const QStringList lines{"-e", "A = [1 2; 3 4];", "-e", "inv(A)", "-e", "who"};
    QCOMPARE(Run(lines).Out,
             (QStringList{"ans =", "[ -2 1 ]", "[ 1.50E+00 -5.00E-01 ]", "A 2 x 2", "ans 2 x 2"}));
    QCOMPARE(Run(QStringList{"--fractions"} + lines).Out,
             (QStringList{"ans =", "[ -2 1 ]", "[ 3/2 -1/2 ]", "A 2 x 2 exact", "ans 2 x 2 exact"}));
    QCOMPARE(Run({"--fractions", "--digits", "5", "-e", "x = 2^140 / 3"}).Out,
             (QStringList{"x = 4.64599E+41", "(fractions longer than 40 characters are shown as decimals)"}));
    // An exact row is never cut: 30 elements of 11 characters.
    const QStringList row = Run({"--fractions", "-e", "x = ones(1, 30) / 123456789"}).Out;
    QCOMPARE(row.size(), 2);
    QCOMPARE(row[1],
             QStringLiteral("[ ") + QStringLiteral("1/123456789 ").repeated(30) + QStringLiteral("]"));
}

void TerminalModeTests::digitsSetTheAccuracyAsTheDialogDoes()
{
    QCOMPARE(Run({"-e", "x = 1/3"}).Out, QStringList{"x = 3.33E-01"});
    QCOMPARE(Run({"--digits", "5", "-e", "x = 1/3"}).Out, QStringList{"x = 3.33333E-01"});
    QCOMPARE(Run({"--digits", "5", "-e", "x = [0.5 1e-11]"}).Out, (QStringList{"x =", "[ 5.00000E-01 0 ]"}));
}

// --steps=matrices adds the matrices that --steps leaves out above order 8.
void TerminalModeTests::stepsWithMatricesAtEveryOrder()
{
    const QString line = QStringLiteral("G = gauss(eye(9) + ones(9)); G(9, 9)");
    const QStringList plain = Run({"-e", line}).Out;
    const QStringList operations = Run({"--steps", "-e", line}).Out;
    const QStringList matrices = Run({"--steps=matrices", "-e", line}).Out;
    // A silent statement writes no steps.
    QCOMPARE(plain.size(), 1);
    QCOMPARE(operations, plain);
    const QStringList shown = Run({"--steps=matrices", "-e", "G = gauss(eye(9) + ones(9))"}).Out;
    QCOMPARE(shown.filter(QStringLiteral("After column")).size(), 8);
    QCOMPARE(
        Run({"--steps", "-e", "G = gauss(eye(9) + ones(9))"}).Out.filter(QStringLiteral("After column")).size(), 0);
    QCOMPARE(shown.filter(QStringLiteral(" <- ")).size(), 36);
    QCOMPARE(matrices, plain);
}

void TerminalModeTests::wrongArgumentsRunNothing()
{
    TRun run = Run({"--digits", "five", "-e", "x = 1"});
    QCOMPARE(run.Status, 2);
    QCOMPARE(run.Out, QStringList());
    QCOMPARE(run.Err, QStringList{"matrixapp: --digits: 'five' is not a valid integer value"});
    run = Run({"-e", "x = 1", "--script", "no such script.txt"});
    QCOMPARE(run.Status, 2);
    QCOMPARE(run.Out, QStringList());
    QVERIFY2(run.Err.value(0).startsWith("matrixapp: cannot read 'no such script.txt'"), qPrintable(run.Err.value(0)));
    QCOMPARE(Run({"-e", "1 +"}).Status, 1);
    QCOMPARE(Run({"-e", "1 + 1"}).Status, 0);
}

void TerminalModeTests::workspaceFilesLoadBeforeAndSaveAfterTheLines()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString saved = folder.filePath(QStringLiteral("saved.mws"));
    const TRun run = Run({"--load", "workspace.mws", "--script", "workspace.txt", "--save", saved});
    QCOMPARE(run.Out, Lines(QStringLiteral("workspace.out")));
    QCOMPARE(run.Err, QStringList());
    QCOMPARE(run.Status, 0);
    QCOMPARE(Lines(saved), Lines(QStringLiteral("workspace-saved.mws")));
    // What was saved loads back to the same file.
    const QString again = folder.filePath(QStringLiteral("again.mws"));
    QCOMPARE(Run({"--load", saved, "--save", again}).Status, 0);
    QCOMPARE(Lines(again), Lines(saved));

    // A refused file: its message, nothing evaluated, nothing saved.
    const QString none = folder.filePath(QStringLiteral("none.mws"));
    const TRun refused = Run({"--load", "workspace.mws", "--load", "refused.mws", "-e", "A", "--save", none});
    QCOMPARE(refused.Out, QStringList());
    QCOMPARE(refused.Err,
             QStringList{"matrixapp: refused.mws, line 3: expected '=' after 'inv': a workspace file "
                         "holds assignments and comments only"});
    QCOMPARE(refused.Status, 1);
    QVERIFY(!QFile::exists(none));

    // A save that cannot be written: the message, status 1.
    const TRun unwritable = Run({"-e", "x = 1", "--save", folder.filePath(QStringLiteral("no/such/x.mws"))});
    QCOMPARE(unwritable.Err.size(), 1);
    QVERIFY(unwritable.Err[0].startsWith(QStringLiteral("matrixapp: Cannot write ")));
    QCOMPARE(unwritable.Status, 1);
    QCOMPARE(Run({"--save", "a.mws", "--save", "b.mws"}).Status, -1);
}

QTEST_MAIN(TerminalModeTests)
#include "TerminalModeTests.moc"
