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
    QTest::newRow("basics") << "basics" << 0;
    QTest::newRow("functions") << "functions" << 0;
    QTest::newRow("errors") << "errors" << 1;
}

void TerminalModeTests::goldenScripts()
{
    QFETCH(QString, name);
    QFETCH(int, status);
    const TRun run = Run({QStringLiteral("--script"), name + QStringLiteral(".txt")});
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

void TerminalModeTests::digitsSetTheAccuracyAsTheDialogDoes()
{
    QCOMPARE(Run({"-e", "x = 1/3"}).Out, QStringList{"x = 3.33E-01"});
    QCOMPARE(Run({"--digits", "5", "-e", "x = 1/3"}).Out, QStringList{"x = 3.33333E-01"});
    QCOMPARE(Run({"--digits", "5", "-e", "x = [0.5 1e-11]"}).Out, (QStringList{"x =", "[ 5.00000E-01 0 ]"}));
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
