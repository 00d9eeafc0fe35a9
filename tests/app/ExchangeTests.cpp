// Matrices leaving the program and coming back: the four copy formats of
// the Edit menu and of the output's context menu, pasted back into the
// entry grid; Import and Export CSV and Save Output As through answered
// file dialogs, their refusals, and a write that fails leaving the old
// file; and the settings kept between runs in a test's own file.
#include <QtTest>

#include <QClipboard>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>

#include <csignal>
#include <sys/resource.h>

#include "AppSettings.h"
#include "Acdial.h"
#include "Dimdlg.h"
#include "Entmat.h"
#include "FileCommands.h"
#include "MatrixCopy.h"
#include "TextToNumber.h"
#include "WindowHarness.h"

using Kelvor::Real;

namespace {

// The current matrix's six bytes, row by row, and its dimensions.
QByteArray Bytes(Kelvor::TKelvor& engine)
{
    // The "RxC:" prefix makes matrices that hold the same elements in another shape compare
    // unequal. For example, a 1x6 and a 2x3 matrix would otherwise give identical bytes. Elements
    // are then appended row by row, with 1-based indices up to RowNr1 and ColNr1.
    QByteArray bytes = QByteArray::number(engine.RowNr1) + 'x' + QByteArray::number(engine.ColNr1) + ':';
    for (int i = 1; i <= engine.RowNr1; ++i)
        for (int j = 1; j <= engine.ColNr1; ++j) {
            // Each element contributes the raw bytes of its own Bytes(), so a comparison catches
            // any change in value, not just a change in printed text.
            const auto b = engine.Matrix1(i, j).Bytes();
            bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
        }
    return bytes;
}

// 1/3 and 0.1 need their shortest texts; -2.5e-9 and 1e20 print in
// exponent form; 1e-12 prints as 0 but keeps its value.
const TRows Known = {{1, 0.5, -2.5e-9}, {1.0 / 3, 1e20, 1e-12}, {0.1, -7, 2}};
// The same without the element that printing a matrix zeroes.
const TRows Printable = {{1, 0.5, -2.5e-9}, {1.0 / 3, 1e20, 3e-10}, {0.1, -7, 2}};

// Reads the system clipboard's plain text. init clears it before every row, so text left by an
// earlier row cannot satisfy a comparison.
QString Clipboard()
{
    return QGuiApplication::clipboard()->text();
}

// A window whose Enter matrix pastes the clipboard into the grid of
// PasteRows x PasteCols cells.
class PasteHarness : public Harness {
public:
    // The dialog runner answers every dialog with Accepted. The dimension dialog gets PasteRows x
    // PasteCols typed into its edits. The enter-matrix dialog gets the clipboard pasted at cell
    // (1, 1), the same route a user's paste into the first cell takes.
    PasteHarness()
    {
        DialogRunner = [this](QDialog& dialog) {
            if (auto* d = qobject_cast<TDimensionDlg*>(&dialog)) {
                d->RowEdit->setText(QString::number(PasteRows));
                d->ColEdit->setText(QString::number(PasteCols));
            } else if (auto* d = qobject_cast<TEnterMatDlg*>(&dialog)) {
                // The whole clipboard text goes to one cell's editor; spreading it over the other
                // cells is left to PasteText.
                d->MatrixGrid->PasteText(d->MatrixGrid->CellEditor(1, 1), Clipboard());
            }
            return int(QDialog::Accepted);
        };
    }

    // Set these before triggering Entermatrix1, because the dimension dialog reads them when it
    // runs. The 3 x 3 defaults match Known and Printable.
    int PasteRows = 3, PasteCols = 3;
};

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // An unreadable or absent file yields the marker text "(missing)", so a comparison with the
    // expected contents fails and shows that marker instead of an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // QVERIFY and QCOMPARE inside this void helper return only from the helper. The failure is
    // recorded, but the calling test keeps running.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace

// QtTest runs each private slot as a test. initTestCase runs once first, init runs before every
// test and every data row, and each _data slot feeds the slot of the same name.
class ExchangeTests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void copyFormatsOfTheCurrentMatrix_data();
    void copyFormatsOfTheCurrentMatrix();
    void copiesPasteBackIntoTheGrid_data();
    void copiesPasteBackIntoTheGrid();
    void outputMenuCopiesTheMatrixUnderTheClick();
    void writtenMatricesAreFoundAroundALine_data();
    void writtenMatricesAreFoundAroundALine();
    void accessKeysAreUniqueInEveryMenu();

    void exportThenImportGivesTheSameBits();
    void importRefusalsChangeNothing_data();
    void importRefusalsChangeNothing();
    void failedWritesLeaveTheOldFile();
    void saveOutputWritesTheLinesAsUtf8();
    void workspaceSavedThenOpenedGivesTheSameFile();
    void refusedWorkspaceChangesNothing();
    void csvImportsIntoAName();

    void settingsRoundTrip();
    void newAndDamagedSettingsStartFromTheDefaults_data();
    void newAndDamagedSettingsStartFromTheDefaults();

private:
    // One temporary folder for the whole run, removed when the test object is destroyed. Tests
    // that must see only their own files make a QTemporaryDir of their own.
    QTemporaryDir FFolder;
};

void ExchangeTests::initTestCase()
{
    // Test mode points QStandardPaths at separate test locations, so anything the program keeps in
    // the standard places stays out of the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    // Every path below is built inside this folder, so a folder that could not be made stops the
    // run here.
    QVERIFY(FFolder.isValid());
}

void ExchangeTests::init()
{
    QGuiApplication::clipboard()->clear();
}

void ExchangeTests::copyFormatsOfTheCurrentMatrix_data()
{
    // "item" is the object name of the Copy matrix action; "expected" is the exact clipboard text,
    // separators and line ends included.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("expected");
    // The text format writes three significant digits in E form, and 1e-12 comes out as 0. Each
    // row ends in "\n", the last one too.
    QTest::newRow("text: the lines as written")
        << "CopyAsText1"
        << "[ 1 5.00E-01 -2.50E-09 ]\n[ 3.33E-01 1.00E+20 0 ]\n[ 1.00E-01 -7 2 ]\n";
    // Octave puts all rows on one line, separated by "; ", with no trailing newline.
    QTest::newRow("Octave: shortest texts") << "CopyAsOctave1"
                                            << "[1 0.5 -2.5e-9; 0.3333333333335 1e20 1e-12; 0.1 -7 2]";
    // Every CSV row, the last one too, ends in "\r\n".
    QTest::newRow("CSV: shortest texts") << "CopyAsCSV1"
                                         << "1,0.5,-2.5e-9\r\n0.3333333333335,1e20,1e-12\r\n0.1,-7,2\r\n";
    // LaTeX writes each E-form number as a mantissa times a power of ten, for example 5.00E-01 as
    // "5.00 \times 10^{-1}". There is no "\\" after the last row.
    QTest::newRow("LaTeX: as written")
        << "CopyAsLaTeX1"
        << "\\begin{bmatrix}\n1 & 5.00 \\times 10^{-1} & -2.50 \\times 10^{-9} \\\\\n3.33 \\times 10^{-1} & "
           "1.00 \\times 10^{20} & 0 \\\\\n1.00 \\times 10^{-1} & -7 & 2\n\\end{bmatrix}";
}

// A copy changes nothing, not even the tiny element that printing zeroes.
void ExchangeTests::copyFormatsOfTheCurrentMatrix()
{
    QFETCH(QString, item);
    QFETCH(QString, expected);
    Harness h;
    h.SetMatrix(Known);
    // The engine bytes and output lines are captured before the copy, so that any change made by
    // the copy shows up.
    const QByteArray before = Bytes(h.Engine());
    const QStringList lines = h.Lines();
    h.Item(item)->trigger();
    QCOMPARE(Clipboard(), expected);
    QCOMPARE(Bytes(h.Engine()), before);
    QCOMPARE(h.Lines(), lines);
    // A copy must not raise any message box.
    QVERIFY(h.Messages.isEmpty());
}

void ExchangeTests::copiesPasteBackIntoTheGrid_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<TRows>("matrix");
    // The "pasted" column holds what the grid should end up with when it differs from the source.
    // This is only the case for the text format, whose three digits lose precision.
    QTest::addColumn<TRows>("pasted");  // empty: the same six bytes
    // As printed and pasted back, for example 1/3 becomes 0.333. AsStored turns these into the
    // values the engine keeps for them, so the comparison is exact.
    const TRows written = AsStored({{1, 0.5, -2.5e-9}, {0.333, 1e20, 3e-10}, {0.1, -7, 2}});
    QTest::newRow("text") << "CopyAsText1" << Printable << written;
    QTest::newRow("Octave") << "CopyAsOctave1" << Printable << TRows{};
    QTest::newRow("CSV") << "CopyAsCSV1" << Printable << TRows{};
    // One-row and one-column shapes check that a separator-free copy still splits into the right
    // number of cells. For example, a column in Octave is "[1.5; -2; 1e-05]"-like text with no
    // spaces inside a row.
    QTest::newRow("Octave, one row") << "CopyAsOctave1" << TRows{{1.5, -2, 1e-5}} << TRows{};
    QTest::newRow("Octave, one column") << "CopyAsOctave1" << TRows{{1.5}, {-2}, {1e-5}} << TRows{};
    QTest::newRow("CSV, one column") << "CopyAsCSV1" << TRows{{0.1}, {0.2}} << TRows{};
    QTest::newRow("text, one row") << "CopyAsText1" << TRows{{1, 2, 3}} << TRows{};
}

// Copied, then entered through the grid's paste into a grid of the same
// shape.
void ExchangeTests::copiesPasteBackIntoTheGrid()
{
    QFETCH(QString, item);
    QFETCH(TRows, matrix);
    QFETCH(TRows, pasted);
    PasteHarness h;
    // The source matrix is set first and copied by the chosen item.
    h.SetMatrix(matrix);
    const QByteArray original = Bytes(h.Engine());
    h.Item(item)->trigger();
    // The current matrix is overwritten with a 1x1 matrix, so a paste that did nothing would leave
    // "1x1:" bytes and fail.
    h.SetMatrix({{9}});
    // The grid shape is taken from the source rows. Every source has at least one row, so
    // matrix[0] exists.
    h.PasteRows = static_cast<int>(matrix.size());
    h.PasteCols = static_cast<int>(matrix[0].size());
    // Entermatrix1 opens the dimension dialog and then the entry dialog, both answered by
    // PasteHarness's runner.
    h.Item(QStringLiteral("Entermatrix1"))->trigger();
    // value(0) gives an empty default message when the list is empty.
    QVERIFY2(h.Messages.isEmpty(), qPrintable(h.Messages.value(0).Text));
    // An empty "pasted" demands the exact original bytes; otherwise the element values are
    // compared with the precision-reduced table.
    if (pasted.isEmpty())
        QCOMPARE(Bytes(h.Engine()), original);
    else
        QCOMPARE(h.CurrentMatrix(), pasted);
}

void ExchangeTests::outputMenuCopiesTheMatrixUnderTheClick()
{
    Harness h;
    // The window is shown and exposed before the cursor rectangles are taken, because positions in
    // the memo only exist once it has been laid out.
    h.Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h.Form));
    QPlainTextEdit& memo = *h.Memo();
    memo.setPlainText(QStringLiteral("Inverse of matrix = \n[ 1 5.00E-01 ]\n[ -3 4 ]\nRank of matrix = 2"));
    // Maps a line number to the centre of the cursor rectangle at the start of that block, as a
    // click point for the menu.
    auto pointAt = [&memo](int line) {
        return memo.cursorRect(QTextCursor(memo.document()->findBlockByNumber(line))).center();
    };
    // The expected copies keep the elements exactly as written in the output, for example
    // "5.00E-01" rather than the 0.5 that copying the current matrix gives.
    const struct {
        const char* Name;
        const char* Copy;
    } formats[] = {
        {"OutputCopyAsText", "[ 1 5.00E-01 ]\n[ -3 4 ]\n"},
        {"OutputCopyAsOctave", "[1 5.00E-01; -3 4]"},
        {"OutputCopyAsCSV", "1,5.00E-01\r\n-3,4\r\n"},
        {"OutputCopyAsLaTeX", "\\begin{bmatrix}\n1 & 5.00 \\times 10^{-1} \\\\\n-3 & 4\n\\end{bmatrix}"},
    };
    for (const auto& format : formats) {
        std::unique_ptr<QMenu> menu(CreateOutputMenu(memo, pointAt(2)));
        QAction* action = menu->findChild<QAction*>(QString::fromLatin1(format.Name));
        QVERIFY2(action, format.Name);
        action->trigger();
        QCOMPARE(Clipboard(), QString::fromLatin1(format.Copy));
    }
    for (int line : {0, 3}) {
        std::unique_ptr<QMenu> menu(CreateOutputMenu(memo, pointAt(line)));
        QVERIFY(!menu->findChild<QAction*>(QStringLiteral("OutputCopyAsText")));
        // Without a matrix under the click, the copy items are left out, but the menu must not be
        // empty.
        QVERIFY(!menu->actions().isEmpty());  // the standard items stay
    }
}

using TBlock = QList<QStringList>;

void ExchangeTests::writtenMatricesAreFoundAroundALine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<TBlock>("elements");  // empty: no matrix there
    // The lines are 0 "L = ", 1 and 2 the rows of L, 3 "U = ", and 4 and 5 the rows of U.
    const QString lu = QStringLiteral("L = \n[ 1 0 ]\n[ 3 1 ]\nU = \n[ 1 2 ]\n[ 0 -2 ]");
    // Either row of L finds the whole block, so the search runs both up and down from the given
    // line.
    QTest::newRow("first row") << lu << 1 << TBlock{{"1", "0"}, {"3", "1"}};
    QTest::newRow("last row") << lu << 2 << TBlock{{"1", "0"}, {"3", "1"}};
    QTest::newRow("the second matrix") << lu << 5 << TBlock{{"1", "2"}, {"0", "-2"}};
    QTest::newRow("a caption") << lu << 3 << TBlock{};
    // A neighbouring row with a different count of elements, or a row without its closing bracket,
    // makes the block unreadable as a matrix.
    QTest::newRow("beside a row of another width") << "[ 1 2 ]\n[ 3 ]" << 0 << TBlock{};
    QTest::newRow("beside a row cut short") << "[ 1 2 ]\n[ 3 4" << 0 << TBlock{};
    QTest::newRow("outside the lines") << lu << 9 << TBlock{};
}

void ExchangeTests::writtenMatricesAreFoundAroundALine()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(TBlock, elements);
    // The text is split on '\n' exactly as the memo's blocks are, so the line index means a block
    // number.
    const std::optional<TWrittenMatrix> found = WrittenMatrixAt(text.split(u'\n'), line);
    // A result is expected exactly when the row lists elements, and the elements are then compared
    // as the strings written.
    QCOMPARE(found.has_value(), !elements.isEmpty());
    if (found)
        QCOMPARE(found->Elements, elements);
}

// Alt and a letter reach exactly one item in the bar and in each menu that
// gained items (the others keep their captions as they always were).
void ExchangeTests::accessKeysAreUniqueInEveryMenu()
{
    Harness h;
    // The menu bar and three named menus are checked. The other menus are left out on purpose, as
    // the comment above says.
    QList<QWidget*> containers = {h.Form.menuBar()};
    for (const char* menu : {"File1", "Edit1", "Copymatrix1"})
        containers << Child<QMenu>(h.Form, QString::fromLatin1(menu));
    for (QWidget* container : containers) {
        QStringList keys;
        for (const QAction* action : container->actions()) {
            // mnemonic gives the Alt shortcut taken from the "&" letter of the caption, or an
            // empty sequence when there is none.
            const QString key = QKeySequence::mnemonic(action->text()).toString();
            // Separators have no caption and are skipped.
            if (action->isSeparator())
                continue;
            // Every remaining item must have an access key, and no key may repeat within the same
            // container.
            QVERIFY2(!key.isEmpty(), qPrintable(action->text()));
            QVERIFY2(!keys.contains(key), qPrintable(container->objectName() + ": " + action->text()));
            keys << key;
        }
    }
}

void ExchangeTests::exportThenImportGivesTheSameBits()
{
    // Values of every size that printing leaves as they are.
    TRows matrix;
    // A fixed seed makes the same matrix on every run.
    QRandomGenerator random(23);
    for (int i = 0; i < 5; ++i) {
        matrix.append(QList<double>());
        // Each element is (generateDouble() - 0.5) times 10^k. generateDouble gives [0, 1), and
        // bounded(-9, 30) excludes 30, so magnitudes run from about 1e-10 up to below 5e29, with
        // both signs.
        for (int j = 0; j < 7; ++j)
            matrix[i].append((random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-9, 30)));
    }
    Harness h;
    h.SetMatrix(matrix);
    const QByteArray original = Bytes(h.Engine());
    const QString path = FFolder.filePath(QStringLiteral("round trip.csv"));
    // SavePath answers the save dialog, and OpenPath answers the open dialog below. The space in
    // the file name checks that paths are not split.
    h.SavePath = path;
    h.Item(QStringLiteral("ExportCSV1"))->trigger();
    // The export must end its last row with CRLF, as the CSV copy does.
    QVERIFY(FileBytes(path).endsWith("\r\n"));
    // The current matrix is reset to a 1x1 zero first, so the import has to restore every byte.
    h.SetMatrix({{0}});
    h.OpenPath = path;
    const QStringList lines = h.Run(QStringLiteral("ImportCSV1"));
    QVERIFY2(h.Messages.isEmpty(), qPrintable(h.Messages.value(0).Text));
    QCOMPARE(Bytes(h.Engine()), original);
    // The test expects six output lines and the caption below for the 5 x 7 import.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], "Imported matrix from round trip.csv: ");
}

void ExchangeTests::importRefusalsChangeNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");  // after "Cannot import <file>: "
    // Each of the 31 rows "1,2\n" is 4 bytes. tooLarge is one byte past 10 * 1024 * 1024.
    QByteArray rows31, tooLarge(10 * 1024 * 1024 + 1, '1');
    for (int i = 0; i < 31; ++i)
        rows31 += "1,2\n";
    QTest::newRow("header")
        << QByteArray("x,y\n1,2\n")
        << "Row 1 is a header ('x' in column 1 is not a number): remove that row and import again";
    // Semicolons mark the separator, so "4,5" would be a decimal with a comma, but the trailing
    // "x" makes "4,5x" fail as a number.
    QTest::newRow("not a number") << QByteArray("1;2\n3;4,5x\n") << "Row 2, column 2: '4,5x' is not a number";
    QTest::newRow("ragged") << QByteArray("1,2,3\n4,5\n") << "Row 2 has 2 values, but row 1 has 3";
    QTest::newRow("too many rows") << rows31 << "Row 31: a matrix has at most 30 rows";
    QTest::newRow("beyond the working order")
        << QByteArray("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n")
        << "Row 1, column 16: the current matrix has at most 15 columns";
    // left(64) keeps exactly 16 of the 4-byte rows, one more than the 15 rows of the working
    // order.
    QTest::newRow("rows beyond the working order")
        << rows31.left(16 * 4) << "Row 16: the current matrix has at most 15 rows";
    // The length 7 is given explicitly because the embedded zero byte would otherwise end the
    // literal.
    QTest::newRow("binary") << QByteArray("1,2\n\0\1\2", 7) << "The file is not text: it holds a zero byte";
    QTest::newRow("larger than 10 MB") << tooLarge << "The file is larger than 10 MB";
    QTest::newRow("empty") << QByteArray() << "The file holds no values";
}

void ExchangeTests::importRefusalsChangeNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    const QString path = FFolder.filePath(QStringLiteral("refused.csv"));
    // Every row writes the same path, so the file is replaced each time.
    WriteBytes(path, content);
    Harness h;
    h.SetMatrix(Known);
    const QByteArray before = Bytes(h.Engine());
    const QStringList lines = h.Lines();
    h.OpenPath = path;
    h.Item(QStringLiteral("ImportCSV1"))->trigger();
    // Each refusal must raise one error message of kind Error, naming the path with native
    // separators, and leave the matrix and output untouched.
    QCOMPARE(h.Messages.size(), 1);
    QCOMPARE(h.Messages[0].Kind, TMessageKind::Error);
    QCOMPARE(h.Messages[0].Text,
             QStringLiteral("Cannot import %1: %2").arg(QDir::toNativeSeparators(path), reason));
    QCOMPARE(Bytes(h.Engine()), before);
    QCOMPARE(h.Lines(), lines);

    // A file that is not there, and a cancelled dialog.
    h.Messages.clear();
    h.OpenPath = FFolder.filePath(QStringLiteral("missing.csv"));
    h.Item(QStringLiteral("ImportCSV1"))->trigger();
    QCOMPARE(h.Messages.value(0).Text, "Cannot open file " + QDir::toNativeSeparators(*h.OpenPath));
    // Resetting OpenPath makes the open dialog behave as cancelled. The message count stays at the
    // one from the missing file, so a cancel adds none.
    h.OpenPath.reset();
    h.Item(QStringLiteral("ImportCSV1"))->trigger();
    QCOMPARE(h.Messages.size(), 1);
    QCOMPARE(Bytes(h.Engine()), before);
}

// A write that fails part way (here the process's file size limit, as a
// full disk would) leaves the old file whole, and so does a folder that is
// not there; a cancelled dialog writes nothing and says nothing.
void ExchangeTests::failedWritesLeaveTheOldFile()
{
    for (const char* item : {"ExportCSV1", "SaveOutputAs1", "SaveWorkspaceAs1"}) {
        // Each item gets its own folder, so the no-scraps check sees only that item's files.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("old.txt"));
        const QByteArray old = "the old contents\n";
        // The old contents, 17 bytes, are written before the limit is lowered, so they are already
        // in place.
        WriteBytes(path, old);
        Harness h;
        h.SetMatrix(Known);
        h.SavePath = path;
        rlimit limit{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
        // The soft file-size limit drops to 4 bytes, with the hard limit unchanged, so any write
        // past byte 4 fails.
        const rlimit small{4, limit.rlim_max};
        // SIGXFSZ would by default end the process when the limit is passed, so it is ignored
        // while the item runs, and the write fails with an error instead.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        h.Item(QString::fromLatin1(item))->trigger();
        // The limit and handler are restored straight after the trigger, before any check can
        // return early and leave the whole run limited.
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, oldHandler);
        QCOMPARE(h.Messages.size(), 1);
        const QString text = h.Messages[0].Text;
        // The message must name the path and end with the promise that the file was kept.
        QVERIFY2(text.startsWith("Cannot write " + QDir::toNativeSeparators(path) + ": "), qPrintable(text));
        QVERIFY2(text.endsWith(". The file was left as it was."), qPrintable(text));
        QCOMPARE(FileBytes(path), old);
        // Only old.txt may remain, so any temporary file used for the write must have been
        // removed.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"old.txt"});  // no scraps

        h.Messages.clear();
        // A path inside a folder that does not exist must give one message and create nothing.
        h.SavePath = folder.filePath(QStringLiteral("no folder/new.txt"));
        h.Item(QString::fromLatin1(item))->trigger();
        QCOMPARE(h.Messages.size(), 1);
        QVERIFY(!QFile::exists(*h.SavePath));

        h.Messages.clear();
        // An unset SavePath behaves as a cancelled dialog: no message, and the old file stays.
        h.SavePath.reset();
        h.Item(QString::fromLatin1(item))->trigger();
        QVERIFY(h.Messages.isEmpty());
        QCOMPARE(FileBytes(path), old);
    }
}

void ExchangeTests::saveOutputWritesTheLinesAsUtf8()
{
    Harness h;
    // The caption holds é and α, which need two bytes each in UTF-8.
    h.Memo()->setPlainText(QStringLiteral("Entered matrix: \u00e9\u03b1\n[ 1 2 ]"));
    const QString path = FFolder.filePath(QStringLiteral("output.txt"));
    // The older text is longer than the new output, so any leftover tail would show in the
    // comparison.
    WriteBytes(path, "an older and longer text that the save replaces\n");
    h.SavePath = path;
    h.Item(QStringLiteral("SaveOutputAs1"))->trigger();
    QVERIFY(h.Messages.isEmpty());
    // The expected bytes are c3 a9 for é and ce b1 for α, and the last line gains a closing "\n".
    QCOMPARE(FileBytes(path), QByteArray("Entered matrix: \xc3\xa9\xce\xb1\n[ 1 2 ]\n"));
}

namespace {

// A line typed into the expression line and entered.
void Evaluate(TMatrixForm& form, const QString& line)
{
    // Return in the expression line submits it as a user would. Several statements are separated
    // by ";" on one line.
    auto* edit = Child<QLineEdit>(form, QStringLiteral("ExpressionLine"));
    edit->setText(line);
    QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace

void ExchangeTests::workspaceSavedThenOpenedGivesTheSameFile()
{
    Harness h;
    // Four names are assigned: a plain matrix, a Hilbert matrix, a decimal matrix and a scalar.
    Evaluate(h.Form, QStringLiteral("A = [1 2; 3 4]; H = hilb(3); d = decimal([0.1 1/3 -2.5e-9]); k = 2.5;"));
    const QString path = FFolder.filePath(QStringLiteral("work"));
    h.SavePath = path;
    h.Item(QStringLiteral("SaveWorkspaceAs1"))->trigger();
    QVERIFY2(h.Messages.isEmpty(), qPrintable(h.Messages.value(0).Text));
    // The path was given without an extension, and ".mws" is added.
    const QByteArray saved = FileBytes(path + QStringLiteral(".mws"));  // the extension added
    // Exact values are written as fractions, for example k = 2.5 as 5/2 and hilb(3) as 1/2 to 1/5.
    // The decimal() matrix keeps its shortest decimal texts.
    QCOMPARE(saved,
             QByteArray("% matrixapp workspace 1\nA = [1 2; 3 4]\nH = [1 1/2 1/3; 1/2 1/3 1/4; 1/3 1/4 "
                        "1/5]\nd = decimal([0.1 0.3333333333335 -2.5e-9])\nk = 5/2\n"));

    // Opened in another window beside a name of its own, saved again: the same names and bits.
    Harness other;
    // The other window already has A = 7, which the file must replace, and z = 1, which it must
    // keep.
    Evaluate(other.Form, QStringLiteral("A = 7; z = 1;"));
    other.OpenPath = path + QStringLiteral(".mws");
    const QStringList lines = other.Run(QStringLiteral("OpenWorkspace1"));
    QVERIFY2(other.Messages.isEmpty(), qPrintable(other.Messages.value(0).Text));
    // The count is that of the names in the file, not of the names in the window afterwards.
    QCOMPARE(lines, QStringList{"Opened workspace work.mws: 4 names"});
    const QString again = FFolder.filePath(QStringLiteral("again.mws"));
    other.SavePath = again;
    other.Item(QStringLiteral("SaveWorkspaceAs1"))->trigger();
    // The file's four names come out exactly as saved, and z, which only this window had, follows
    // them.
    QCOMPARE(FileBytes(again), saved + "z = 1\n");
}

void ExchangeTests::refusedWorkspaceChangesNothing()
{
    const QString path = FFolder.filePath(QStringLiteral("refused.mws"));
    WriteBytes(path, "% matrixapp workspace 1\nB = [5 6]\nA = [1 2; 3]\n");
    Harness h;
    Evaluate(h.Form, QStringLiteral("A = 7;"));
    h.OpenPath = path;
    const QStringList lines = h.Run(QStringLiteral("OpenWorkspace1"));
    QCOMPARE(h.Messages.size(), 1);
    // The message names the line of the file and the row widths found there.
    QCOMPARE(h.Messages[0].Text, "Cannot open the workspace " + QDir::toNativeSeparators(path) +
                                     ", line 3: row 2 has 1 elements and row 1 has 2");
    QCOMPARE(lines, QStringList());
    const QString saved = FFolder.filePath(QStringLiteral("unchanged.mws"));
    h.SavePath = saved;
    h.Item(QStringLiteral("SaveWorkspaceAs1"))->trigger();
    // Only A = 7 from before the open remains.
    QCOMPARE(FileBytes(saved), QByteArray("% matrixapp workspace 1\nA = 7\n"));

    // An unwritable place: the message, and the old file as it was.
    h.Messages.clear();
    // Saving into a folder that does not exist must report "Cannot write".
    h.SavePath = FFolder.filePath(QStringLiteral("no folder/w.mws"));
    h.Item(QStringLiteral("SaveWorkspaceAs1"))->trigger();
    QCOMPARE(h.Messages.size(), 1);
    QVERIFY(h.Messages[0].Text.startsWith(QStringLiteral("Cannot write ")));
}

void ExchangeTests::csvImportsIntoAName()
{
    const QString path = FFolder.filePath(QStringLiteral("named.csv"));
    // Semicolons separate the values and commas mark decimals, so the rows read as 1, 2.5 and 3,
    // 0.1.
    WriteBytes(path, "1;2,5\n3;0,1\n");
    Harness h;
    h.SetMatrix(Known);
    const QByteArray current = Bytes(h.Engine());
    h.OpenPath = path;
    // The name is answered with spaces around it. The caption below shows "M_2", so the spaces are
    // dropped.
    h.TextAnswer = QStringLiteral(" M_2 ");
    const QStringList lines = h.Run(QStringLiteral("ImportCSV1"));
    QVERIFY2(h.Messages.isEmpty(), qPrintable(h.Messages.value(0).Text));
    QCOMPARE(lines.value(0), "Imported M_2 from named.csv: ");
    // Importing into a name leaves the current matrix as it was.
    QCOMPARE(Bytes(h.Engine()), current);  // the current matrix stays
    // The name holds the table, exact as typed numbers are.
    const QString saved = FFolder.filePath(QStringLiteral("named.mws"));
    h.SavePath = saved;
    h.Item(QStringLiteral("SaveWorkspaceAs1"))->trigger();
    // 2,5 and 0,1 are kept as 5/2 and 1/10, the exact values a typed 2.5 and 0.1 would give.
    QCOMPARE(FileBytes(saved), QByteArray("% matrixapp workspace 1\nM_2 = [1 5/2; 3 1/10]\n"));

    // Names the language refuses, and a cancelled question: nothing imported.
    const struct {
        const char* Name;
        const char* Reason;
    } refused[] = {
        {"2x", "'2x' is no name: a name starts with a letter"},
        {"a-b", "'a-b' is no name: a name holds letters, digits and \"_\" only"},
        {"det", "'det' is a function or command and cannot be assigned"},
    };
    // Each refused name gives one message and adds nothing to the workspace.
    for (const auto& r : refused) {
        h.Messages.clear();
        h.TextAnswer = QString::fromLatin1(r.Name);
        h.Item(QStringLiteral("ImportCSV1"))->trigger();
        QCOMPARE(h.Messages.size(), 1);
        QCOMPARE(h.Messages[0].Text, "Cannot import " + QDir::toNativeSeparators(path) + ": " + r.Reason);
    }
    h.Messages.clear();
    // An unset TextAnswer behaves as a cancelled question: no lines, no message, and the saved
    // workspace stays as before.
    h.TextAnswer.reset();
    QCOMPARE(h.Run(QStringLiteral("ImportCSV1")), QStringList());
    QVERIFY(h.Messages.isEmpty());
    h.Item(QStringLiteral("SaveWorkspaceAs1"))->trigger();
    QCOMPARE(FileBytes(saved), QByteArray("% matrixapp workspace 1\nM_2 = [1 5/2; 3 1/10]\n"));
}

namespace {

// A window that keeps its settings in `path`, answers Accuracy with
// `accuracy`, and the font and colour dialogs with `font` and `color`,
// recording what the font dialog opened on.
struct SettingsWindow {
    // Form is built from Services in the initializer list. FontDialogOpenedOn is declared before
    // Form, so it already exists when the font lambda can write to it.
    explicit SettingsWindow(const QString& path, QString accuracy = {}, QFont font = {}, QColor color = {})
        : Form(Services(path, accuracy, font, color))
    {
    }

    TWindowServices Services(const QString& path, const QString& accuracy, const QFont& font,
                             const QColor& color)
    {
        TWindowServices s;
        // No source is drawn: the draw callback always returns 0.
        s.DrawSource = [](int) { return 0; };
        // Any message box is logged as a warning and answered Ok, so a settings problem shows in
        // the log without stopping the test.
        s.ShowMessage = [](TMessageKind, const QString&, const QString& text, QMessageBox::StandardButtons) {
            qWarning() << "unexpected message" << text;
            return QMessageBox::Ok;
        };
        // Only the accuracy dialog gets text typed in; every dialog is accepted.
        s.RunDialog = [accuracy](QDialog& dialog) {
            if (auto* d = qobject_cast<TAccuracyDlg*>(&dialog))
                d->Edit1->setText(accuracy);
            return int(QDialog::Accepted);
        };
        // The font the dialog was opened on is recorded, and the given font is returned as if
        // chosen.
        s.ChooseFont = [this, font](const QFont& current) {
            FontDialogOpenedOn = current;
            return std::optional<QFont>(font);
        };
        s.ChooseColor = [color](const QColor&) { return std::optional<QColor>(color); };
        // An empty path leaves OpenSettings unset, which is how the reference window runs without
        // a settings file.
        if (!path.isEmpty())
            s.OpenSettings = [path] { return std::make_unique<QSettings>(path, QSettings::IniFormat); };
        return s;
    }

    QPlainTextEdit& Memo() { return *Child<QPlainTextEdit>(Form, QStringLiteral("Memo1")); }

    QFont FontDialogOpenedOn;
    TMatrixForm Form;
};

}  // namespace

void ExchangeTests::settingsRoundTrip()
{
    const QString path = FFolder.filePath(QStringLiteral("round trip.ini"));
    const QFont font(QStringLiteral("Courier"), 17, QFont::Bold);
    const QColor color(10, 20, 30);
    QRect geometry;
    {
        SettingsWindow first(path, QStringLiteral("5"), font, color);
        // Each item is triggered once. Workspacepanel1 starts checked and is turned off, and
        // Fractions1 is turned on.
        for (const char* item : {"Accuracy1", "Font1", "Backgroundcolor1", "Workspacepanel1", "Fractions1",
                                 "StepsMatrices1"})
            Child<QAction>(first.Form, QString::fromLatin1(item))->trigger();
        // One more entry than the history holds, x1 up to x201, so the oldest one must be dropped.
        for (int k = 1; k <= TAppSettings::HistoryLimit + 1; ++k)
            Evaluate(first.Form, QStringLiteral("x%1 = %1;").arg(k));
        first.Form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first.Form));
        // The geometry is moved by (7, 9) and resized to 620 x 410, so it differs from any
        // default.
        first.Form.setGeometry(QRect(first.Form.geometry().topLeft() + QPoint(7, 9), QSize(620, 410)));
        geometry = first.Form.geometry();
        first.Form.close();
    }
    SettingsWindow second(path);
    // The accuracy answered as "5" must come back as an engine accuracy of 6.
    QCOMPARE(second.Form.Engine().MatrixAccuracy, 6);
    QCOMPARE(second.Memo().font(), font);
    QCOMPARE(second.Memo().palette().color(QPalette::Base), color);
    QVERIFY(!Child<QAction>(second.Form, QStringLiteral("Workspacepanel1"))->isChecked());
    QVERIFY(second.Form.Fractions());
    QVERIFY(Child<QAction>(second.Form, QStringLiteral("Fractions1"))->isChecked());
    QCOMPARE(second.Form.StepsChoice(), TStepsChoice::OperationsAndMatrices);
    QVERIFY(Child<QAction>(second.Form, QStringLiteral("StepsMatrices1"))->isChecked());
    second.Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second.Form));
    QCOMPARE(second.Form.geometry(), geometry);
    QVERIFY(Child<QDockWidget>(second.Form, QStringLiteral("Workspace"))->isHidden());
    // The last 200 lines of the history: the newest first, the oldest kept is the second.
    auto* line = Child<QLineEdit>(second.Form, QStringLiteral("ExpressionLine"));
    // The first Up gives the newest entry. 250 more presses exceed the stored count and stop at
    // the oldest entry kept, x2.
    QTest::keyClick(line, Qt::Key_Up);
    QCOMPARE(line->text(), "x201 = 201;");
    for (int k = 0; k < 250; ++k)
        QTest::keyClick(line, Qt::Key_Up);
    QCOMPARE(line->text(), "x2 = 2;");
    // The font dialog opens on the font kept, as on the last one confirmed.
    Child<QAction>(second.Form, QStringLiteral("Font1"))->trigger();
    QCOMPARE(second.FontDialogOpenedOn, font);
}

void ExchangeTests::newAndDamagedSettingsStartFromTheDefaults_data()
{
    // "(none)" is a marker meaning that no file is written for the row.
    QTest::addColumn<QByteArray>("content");  // "(none)": no file
    QTest::newRow("a new user") << QByteArray("(none)");
    // The length 12 is given explicitly because the data holds zero and high bytes.
    QTest::newRow("binary") << QByteArray("\0\xff\xfe[[[\x01=\n\x80\x81", 12);
    QTest::newRow("values of the wrong kind")
        << QByteArray("[Engine]\nAccuracy=many\n[Output]\nFont=@Variant(junk)\nBackground=not a colour\n"
                      "[Window]\nGeometry=@ByteArray(junk)\nWorkspacePanel=perhaps\n"
                      "[Expression]\nHistory=@Variant(junk)\n"
                      "[Output]\nFractions=1\nSteps=7\n");
    QTest::newRow("history with an empty line") << QByteArray("[Expression]\nHistory=a, , b\n");
    QTest::newRow("accuracy beyond its field") << QByteArray("[Engine]\nAccuracy=99999\n");
    QTest::newRow("cut short") << QByteArray("[Engine]\nAccura");
}

// The same window as one without settings: the engine's accuracy, the
// output's font and colour, the window's size and what the font dialog
// opens on.
void ExchangeTests::newAndDamagedSettingsStartFromTheDefaults()
{
    QFETCH(QByteArray, content);
    const QString path = FFolder.filePath(QStringLiteral("defaults.ini"));
    // Every row uses the same path, so the file from an earlier row is removed first.
    QFile::remove(path);
    if (content != "(none)")
        WriteBytes(path, content);
    // The reference window has no settings at all, so it defines the expected defaults.
    SettingsWindow reference({}), window(path);
    QCOMPARE(window.Form.Engine().MatrixAccuracy, reference.Form.Engine().MatrixAccuracy);
    // The default accuracy is also checked directly, so a reference that itself went wrong would
    // not pass.
    QCOMPARE(window.Form.Engine().MatrixAccuracy, 3);
    QCOMPARE(window.Memo().font(), reference.Memo().font());
    QCOMPARE(window.Memo().palette(), reference.Memo().palette());
    QCOMPARE(window.Form.size(), reference.Form.size());
    // Both font dialogs are opened, so the font each would start from can be compared.
    Child<QAction>(window.Form, QStringLiteral("Font1"))->trigger();
    Child<QAction>(reference.Form, QStringLiteral("Font1"))->trigger();
    QCOMPARE(window.FontDialogOpenedOn, reference.FontDialogOpenedOn);
    QVERIFY(Child<QAction>(window.Form, QStringLiteral("Workspacepanel1"))->isChecked());
    QVERIFY(!window.Form.Fractions());
    QCOMPARE(window.Form.StepsChoice(), TStepsChoice::Off);
    auto* line = Child<QLineEdit>(window.Form, QStringLiteral("ExpressionLine"));
    // An empty history leaves the line empty after Up.
    QTest::keyClick(line, Qt::Key_Up);
    QCOMPARE(line->text(), QString());
}

QTEST_MAIN(ExchangeTests)
#include "ExchangeTests.moc"
