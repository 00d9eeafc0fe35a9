// The commands that work through dialogs, driven through the main window's
// menu: matrix entry, the special matrices, accuracy, font, background
// colour, clear, print, the read-me, the about box and exit. The window's
// dialogs are filled and answered through its dialog seam (and in a few
// tests through their real widgets); the font, colour and print dialogs
// through theirs.
#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include "Abkelvor.h"
#include "Acdial.h"
#include "Dimdlg.h"
#include "Entmat.h"
#include "WindowHarness.h"

using Kelvor::Integer;

namespace {

// The current matrix set before most tests; the enter-matrix cases reuse it as "after" to say that
// the command left the matrix unchanged.
const TRows Old3x3 = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
// The error text expected whenever a count parses as an integer but lies outside 1..15, including
// when the column text is bad as well.
const QString DimensionsMessage = QStringLiteral("Dimensions must lie between 1 and 15");

// A window whose own dialogs are answered at once from the fields below,
// recording the name of every dialog shown and the grid as it was shown.
class DialogHarness : public Harness {
public:
    // Installs DialogRunner so that no dialog is really shown. Each dialog handed to it is
    // recorded by object name, filled from the fields below according to its type, and answered at
    // once with the matching result code.
    DialogHarness()
    {
        DialogRunner = ([this](QDialog& dialog) {
            Shown << dialog.objectName();
            // The dimension dialog gets RowText and ColText as if typed, so the window parses
            // exactly these strings, blanks and signs included.
            if (auto* d = qobject_cast<TDimensionDlg*>(&dialog)) {
                d->RowEdit->setText(RowText);
                d->ColEdit->setText(ColText);
                return DimensionResult;
            }
            if (auto* d = qobject_cast<TEnterMatDlg*>(&dialog)) {
                // The grid is captured before any cell is filled, so GridAsShown tells what the
                // window itself prepared: caption, header row and empty cells.
                GridAsShown = GridTexts(*d);
                const TMatrixGrid& grid = *d->MatrixGrid;
                // Column 0 holds the row captions, so the data columns are ColCount() - 1. Cells
                // are laid out row by row: in a 2 x 3 grid, cols = 3 and k = 4 goes to column 1 +
                // 4 % 3 = 2, row 1 + 4 / 3 = 2. The cols > 0 guard avoids a division by zero for a
                // grid with only its caption column.
                const int cols = grid.ColCount() - 1;
                for (int k = 0; k < Cells.size() && cols > 0; ++k)
                    d->MatrixGrid->SetCell(1 + k % cols, 1 + k / cols, Cells[k]);
                return GridResult;
            }
            // The accuracy dialog's edit gets AccuracyText verbatim.
            if (auto* d = qobject_cast<TAccuracyDlg*>(&dialog)) {
                d->Edit1->setText(AccuracyText);
                return AccuracyResult;
            }
            // Any other dialog, such as the about box, is recorded and accepted untouched.
            return int(QDialog::Accepted);
        });
    }

    // The caption, then every grid row with its cells separated by commas.
    static QStringList GridTexts(const TEnterMatDlg& d)
    {
        // Row 0 of the grid is its header and column 0 its captions, so the texts look like "Enter
        // matrix ", "Row - Col,Col 1,Col 2,Col 3", "Row 1,,,".
        QStringList texts{d.windowTitle()};
        for (int row = 0; row < d.MatrixGrid->RowCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < d.MatrixGrid->ColCount(); ++col)
                cells << d.MatrixGrid->Cell(col, row);
            texts << cells.join(QLatin1Char(','));
        }
        return texts;
    }

    // Texts put into the dimension dialog's row and column edits.
    QString RowText, ColText;
    // Returned for the dimension dialog; Rejected stands for pressing Cancel.
    int DimensionResult = QDialog::Accepted;
    // Values for the data cells, filled row by row. Extra values beyond the grid would land in
    // rows below it, and fewer values leave the last cells as the window prepared them.
    QStringList Cells;  // row by row
    int GridResult = QDialog::Accepted;
    QString AccuracyText;
    int AccuracyResult = QDialog::Accepted;

    // Object names of every dialog passed to the runner, in the order they were shown.
    QStringList Shown;
    // The last enter-matrix grid as it appeared before it was filled.
    QStringList GridAsShown;
};

// Acts on the next modal window of type T once it is open, from inside its
// modal event loop. A modal window of another kind, or none within five
// seconds, is closed, so that a wrong turn fails the test instead of
// hanging it.
template <class T>
void WhenModal(std::function<void(T&)> act, int attempts = 500)
{
    // Polls every 10 ms, so 500 attempts give about five seconds. The timer fires inside the
    // nested event loop of the dialog's exec(), which is why this must be armed before the command
    // is triggered: the trigger blocks until the dialog closes. Each retry schedules a fresh
    // single shot carrying a copy of act. A modal window of the wrong type is not closed at once;
    // it is closed only when the attempts run out.
    QTimer::singleShot(10, [act, attempts] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* w = qobject_cast<T*>(modal)) {
            act(*w);
            return;
        }
        if (attempts > 0)
            WhenModal<T>(act, attempts - 1);
        else if (modal)
            modal->close();
    });
}

// Zero-pads the number to three digits, so every line has the same width: Numbered("Row ", 2)
// gives "Row 001" and "Row 002". Counts up to 999 keep the padding.
QStringList Numbered(const QString& prefix, int count)
{
    QStringList lines;
    for (int k = 1; k <= count; ++k)
        lines << prefix + QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0'));
    return lines;
}

// The text of a PDF file as pdftotext reads it in content-stream order (its
// layout analysis would drop the blanks between narrow glyphs): the lines
// with their blanks simplified, empty lines left out, and the page count.
struct TPdfText {
    QStringList Lines;
    int Pages = 0;
};

// Runs pdftotext with -raw and "-" as the output, which sends the text to standard output. A start
// failure, a run longer than 30 s or a nonzero exit code gives nullopt, which callers treat as a
// failed check.
std::optional<TPdfText> PdfText(const QString& file)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), file, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return std::nullopt;
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    TPdfText pdf;
    // pdftotext ends every page with a form feed, so their count is the page count.
    pdf.Pages = int(text.count(QLatin1Char('\f')));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // The form feed is stripped before simplifying so that the first line of the next page
        // keeps its text. Lines left empty are dropped, so blank lines of the text area cannot be
        // compared.
        const QString simplified = QString(line).remove(QLatin1Char('\f')).simplified();
        if (!simplified.isEmpty())
            pdf.Lines << simplified;
    }
    return pdf;
}

}  // namespace

// The QtTest data convention applies: each slot ending in _data supplies the rows for the slot of
// the same name, read back with QFETCH.
class KelvoruseUtilitiesTests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void dialogsCreatedHiddenInOrder();

    void enterMatrix_data();
    void enterMatrix();
    void gridPreparedAfreshEachTime();
    void enterMatrixThroughTheWidgets();
    void enterMatrixByPasting_data();
    void enterMatrixByPasting();

    void specialMatrices_data();
    void specialMatrices();

    void accuracy_data();
    void accuracy();
    void accuracyThroughTheWidgetsThenDeterminant();

    void fontDialogOpensOnTheLastConfirmedFont();
    void standardDialogsCancelled_data();
    void standardDialogsCancelled();
    void colourDialogOpensOnTheLastConfirmedColour();

    void clear_data();
    void clear();
    void clearAsksInARealWarningBox();

    void info_data();
    void info();

    void print_data();
    void print();
    void printFollowsTheTextAreaFont();
    void printCancelledOrFailing();

    void authorAndExit();

private:
    QString FStartDirectory;
};

// The default locale is set to C so that locale-dependent number formatting and parsing follow the
// same conventions on every machine.
void KelvoruseUtilitiesTests::initTestCase()
{
    QLocale::setDefault(QLocale::c());
    // Saved because info() moves the current directory into a temporary folder.
    FStartDirectory = QDir::currentPath();
}

void KelvoruseUtilitiesTests::cleanup()
{
    // Runs after every test function, so a test that changed the current directory cannot affect
    // the next one.
    QDir::setCurrent(FStartDirectory);
}

void KelvoruseUtilitiesTests::dialogsCreatedHiddenInOrder()
{
    // Checks that the direct child dialogs appear in the expected order and that none is visible
    // before any command runs.
    Harness h;
    QStringList names;
    for (const QDialog* d : h.Form.findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        names << d->objectName();
        QVERIFY(!d->isVisible());
    }
    QCOMPARE(names, QStringList({"AboutKelvorBox", "AccuracyDlg", "EnterMatDlg", "DimensionDlg"}));
    // Each name must also resolve through Child as its own dialog type.
    QCOMPARE(Child<TDimensionDlg>(h.Form, "DimensionDlg")->objectName(), QStringLiteral("DimensionDlg"));
    QCOMPARE(Child<TEnterMatDlg>(h.Form, "EnterMatDlg")->objectName(), QStringLiteral("EnterMatDlg"));
    QCOMPARE(Child<TAccuracyDlg>(h.Form, "AccuracyDlg")->objectName(), QStringLiteral("AccuracyDlg"));
    QCOMPARE(Child<TAboutKelvorBox>(h.Form, "AboutKelvorBox")->objectName(),
             QStringLiteral("AboutKelvorBox"));
    // The first random matrix is written before the dialogs exist.
    QCOMPARE(h.Lines().value(0), QStringLiteral("A random matrix "));
}

// The current matrix before each case is Old3x3; "after" is the current
// matrix afterwards, RowNr1 x ColNr1, so it also tells the dimensions.
void KelvoruseUtilitiesTests::enterMatrix_data()
{
    // Each row sets the two count texts and the two dialog answers, and expects the written lines,
    // at most one error message, and the current matrix afterwards.
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("cols");
    QTest::addColumn<bool>("dimensionOk");
    QTest::addColumn<QStringList>("cells");  // row by row; none when the grid must not open
    QTest::addColumn<bool>("gridOk");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("message");
    QTest::addColumn<TRows>("after");

    // The defaults let most rows accept both dialogs, so only the cancel cases pass the two flags.
    auto add = [](const char* name, const char* rows, const char* cols, const QStringList& cells,
                  const QStringList& expected, const QString& message, const TRows& after,
                  bool dimensionOk = true, bool gridOk = true) {
        QTest::newRow(name) << QString::fromLatin1(rows) << QString::fromLatin1(cols) << dimensionOk << cells
                            << gridOk << expected << message << after;
    };

    // The plain case: six values fill two rows of three, and the matrix becomes exactly them.
    add("2 x 3", "2", "3", {"1", "2", "3", "4", "5", "6"}, {"Entered matrix: ", "[ 1 2 3 ]", "[ 4 5 6 ]"}, "",
        {{1, 2, 3}, {4, 5, 6}});
    // 1e-12 prints as 0 and is stored as 0 from then on.
    add("tiny, fraction, exponent", "1", "3", {"1e-12", "0.5", " -2.5E-1 "},
        {"Entered matrix: ", "[ 0 5.00E-01 -2.50E-01 ]"}, "", {{0, 0.5, -0.25}});
    // " +2" is read as 2 and "$1" as 1, giving two rows of one column. The cells 7 and 8 fill
    // column 1 of rows 1 and 2, because cols = 1 makes k the row index.
    add("signed and hexadecimal counts", " +2", "$1", {"7", "8"}, {"Entered matrix: ", "[ 7 ]", "[ 8 ]"}, "",
        {{7}, {8}});
    // Fifteen columns, the largest count the range check allows.
    QStringList fifteen;
    for (int k = 1; k <= 15; ++k)
        fifteen << QString::number(k);
    add("largest order", "1", "15", fifteen, {"Entered matrix: ", "[ " + fifteen.join(' ') + " ]"}, "",
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}});

    // Cells are read column by column: with the empty cell in row 1 of
    // column 2, both cells of column 1 are stored, column 2 keeps its old
    // elements.
    add("empty cell", "2", "2", {"10", "", "30", "40"}, {}, "'' is not a valid floating point value",
        {{10, 2}, {30, 5}});
    // Column 1 is read first and stores 1; column 2 fails, so it keeps its old 2.
    add("letters in a cell", "1", "2", {"1", "one"}, {}, "'one' is not a valid floating point value",
        {{1, 2}});
    // The 4 in column 1 is stored, the overflow in column 2 stops the reading, and columns 2 and 3
    // keep 2 and 3.
    add("cell beyond the real range", "1", "3", {"4", "1e39", "6"}, {}, "Floating point overflow",
        {{4, 2, 3}});

    // A row count that fails to parse stops the command before anything is stored.
    add("letters-only row count", "abc", "2", {}, {}, "'abc' is not a valid integer value", Old3x3);
    add("empty row count", "", "2", {}, {}, "'' is not a valid integer value", Old3x3);
    // The row count is already stored when the column text is found bad.
    add("bad column count", "2", "2x", {}, {}, "'2x' is not a valid integer value", {{1, 2, 3}, {4, 5, 6}});

    // Valid numbers outside 1..15 change nothing.
    add("zero rows", "0", "2", {}, {}, DimensionsMessage, Old3x3);
    add("16 rows", "16", "2", {}, {}, DimensionsMessage, Old3x3);
    add("negative rows", "-1", "2", {}, {}, DimensionsMessage, Old3x3);
    // 65537 is a valid integer; taken to 16 bits it would wrap to 1, which is in range, but the
    // expected message shows that it is rejected instead.
    add("rows beyond 16 bits", "65537", "2", {}, {}, DimensionsMessage, Old3x3);
    // The expected message shows that the row range is checked before the column text is parsed;
    // otherwise the integer error would come first.
    add("16 rows and a bad column count", "16", "x", {}, {}, DimensionsMessage, Old3x3);
    add("zero columns", "2", "0", {}, {}, DimensionsMessage, Old3x3);
    add("16 columns", "2", "16", {}, {}, DimensionsMessage, Old3x3);
    add("negative columns", "2", "-1", {}, {}, DimensionsMessage, Old3x3);

    // Cancelling the dimension dialog keeps the old matrix and never opens the grid.
    add("dimensions cancelled", "2", "2", {}, {}, "", Old3x3, false);
    // The new dimensions over the old elements.
    add("grid cancelled", "2", "2", {"0", "0", "0", "0"}, {}, "", {{1, 2}, {4, 5}}, true, false);
}

// One enter-matrix case: the harness answers both dialogs, then the written lines, the error
// messages, the stored matrix and the dialogs shown are checked.
void KelvoruseUtilitiesTests::enterMatrix()
{
    QFETCH(QString, rows);
    QFETCH(QString, cols);
    QFETCH(bool, dimensionOk);
    QFETCH(QStringList, cells);
    QFETCH(bool, gridOk);
    QFETCH(QStringList, expected);
    QFETCH(QString, message);
    QFETCH(TRows, after);

    DialogHarness h;
    h.SetMatrix(Old3x3);
    h.RowText = rows;
    h.ColText = cols;
    h.DimensionResult = dimensionOk ? QDialog::Accepted : QDialog::Rejected;
    h.Cells = cells;
    h.GridResult = gridOk ? QDialog::Accepted : QDialog::Rejected;

    // The result of Run is compared with the lines the case expects the command to write; cases
    // that fail expect none.
    QCOMPARE(h.Run(QStringLiteral("Entermatrix1")), expected);
    QStringList messages;
    // Every message the command shows must be an error; warnings and information boxes would fail
    // here.
    for (const TShownMessage& m : h.Messages) {
        QCOMPARE(m.Kind, TMessageKind::Error);
        messages << m.Text;
    }
    QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(h.CurrentMatrix(), AsStored(after));

    // The grid is expected exactly when the case supplies cells; the invalid-count and
    // cancelled-dimension cases supply none.
    QCOMPARE(h.Shown,
             cells.isEmpty() ? QStringList({"DimensionDlg"}) : QStringList({"DimensionDlg", "EnterMatDlg"}));
    // The dimension dialog keeps what was typed.
    QCOMPARE(Child<TDimensionDlg>(h.Form, "DimensionDlg")->RowEdit->text(), rows);
    QCOMPARE(Child<TDimensionDlg>(h.Form, "DimensionDlg")->ColEdit->text(), cols);
}

// The grid shows the new dimensions with empty cells, whatever was typed
// into it the time before.
void KelvoruseUtilitiesTests::gridPreparedAfreshEachTime()
{
    // The first run fills a 3 x 3 grid with 9s and accepts it. The second asks for 2 x 3, fills
    // nothing and cancels, so the snapshot shows only what the window prepared.
    DialogHarness h;
    h.RowText = QStringLiteral("3");
    h.ColText = QStringLiteral("3");
    h.Cells = QStringList(9, QStringLiteral("9"));
    h.Item(QStringLiteral("Entermatrix1"))->trigger();
    QCOMPARE(h.Engine().RowNr1, Integer(3));

    h.RowText = QStringLiteral("2");
    h.ColText = QStringLiteral("3");
    h.Cells.clear();
    h.GridResult = QDialog::Rejected;
    h.Item(QStringLiteral("Entermatrix1"))->trigger();
    QCOMPARE(h.GridAsShown,
             QStringList({"Enter matrix ", "Row - Col,Col 1,Col 2,Col 3", "Row 1,,,", "Row 2,,,"}));
    QVERIFY(h.Messages.isEmpty());
}

// The user's way: type into the real edit fields and cells, click OK.
void KelvoruseUtilitiesTests::enterMatrixThroughTheWidgets()
{
    // The grid's WhenModal is armed from inside the dimension dialog, before OK is clicked. It
    // then fires in the grid's own loop once the window opens it. The typed values go row by row:
    // k = 3 goes to column 1, row 2.
    Harness h;
    h.SetMatrix(Old3x3);
    WhenModal<TDimensionDlg>([](TDimensionDlg& d) {
        QTest::keyClicks(d.RowEdit, QStringLiteral("2"));
        QTest::keyClicks(d.ColEdit, QStringLiteral("3"));
        WhenModal<TEnterMatDlg>([](TEnterMatDlg& g) {
            const QStringList typed = {"1", "2", "3", "4", "5", "6"};
            for (int k = 0; k < typed.size(); ++k) {
                QLineEdit* editor = g.MatrixGrid->CellEditor(1 + k % 3, 1 + k / 3);
                // A missing cell editor leaves that cell empty, and the comparison below then
                // fails with a conversion error rather than crashing.
                if (editor)
                    QTest::keyClicks(editor, typed[k]);
            }
            QTest::mouseClick(g.BitBtn1, Qt::LeftButton);
        });
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    QCOMPARE(h.Run(QStringLiteral("Entermatrix1")),
             QStringList({"Entered matrix: ", "[ 1 2 3 ]", "[ 4 5 6 ]"}));
    QVERIFY(h.Messages.isEmpty());
    QCOMPARE(h.CurrentMatrix(), TRows({{1, 2, 3}, {4, 5, 6}}));
    // Both dialogs must be hidden again once the command returns.
    QVERIFY(!Child<TDimensionDlg>(h.Form, "DimensionDlg")->isVisible());
    QVERIFY(!Child<TEnterMatDlg>(h.Form, "EnterMatDlg")->isVisible());
}

// A 2 x 3 matrix pasted into the grid's first cell, which has the focus
// when the grid opens; OK reads the cells as if they had been typed.
void KelvoruseUtilitiesTests::enterMatrixByPasting_data()
{
    // Each row is the clipboard text, the lines expected afterwards, and the single error
    // expected, if any.
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("message");
    const QStringList entered = {"Entered matrix: ", "[ 1 2 3 ]", "[ 4 5 6 ]"};
    // Tab-separated rows with CR LF line ends, as a spreadsheet copies them.
    QTest::newRow("spreadsheet rows") << "1\t2\t3\r\n4\t5\t6\r\n" << entered << "";
    // Bracketed rows in the same form as the window's own output.
    QTest::newRow("rows copied from the output") << "[ 1 2 3 ]\n[ 4 5 6 ]" << entered << "";
    QTest::newRow("semicolons and commas") << "1; 2; 3\n4,5.0,6e0" << entered << "";
    // The fourth value of each row and the whole third row fall outside the 2 x 3 grid and are
    // dropped.
    QTest::newRow("values beyond the grid left out") << "1 2 3 7\n4 5 6 8\n9" << entered << "";
    QTest::newRow("a non-number") << "1 2 3\n4 x 6" << QStringList()
                                  << "'x' is not a valid floating point value";
    // Row 2 has only two values, so the third cell of row 2 stays empty and reading it fails.
    QTest::newRow("a short row leaves a cell empty")
        << "1 2 3\n4 5" << QStringList() << "'' is not a valid floating point value";
}

// The clipboard is filled before the command runs. The paste is sent only when the first data cell
// has the focus; otherwise OK is clicked on empty cells and the expected messages no longer match.
void KelvoruseUtilitiesTests::enterMatrixByPasting()
{
    QFETCH(QString, clipboard);
    QFETCH(QStringList, expected);
    QFETCH(QString, message);
    Harness h;
    h.SetMatrix(Old3x3);
    QGuiApplication::clipboard()->setText(clipboard);
    WhenModal<TDimensionDlg>([](TDimensionDlg& d) {
        d.RowEdit->setText(QStringLiteral("2"));
        d.ColEdit->setText(QStringLiteral("3"));
        WhenModal<TEnterMatDlg>([](TEnterMatDlg& g) {
            QWidget* first = g.focusWidget();
            if (first == g.MatrixGrid->CellEditor(1, 1))
                QTest::keySequence(first, QKeySequence::Paste);
            QTest::mouseClick(g.BitBtn1, Qt::LeftButton);
        });
        QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    });
    QCOMPARE(h.Run(QStringLiteral("Entermatrix1")), expected);
    QStringList messages;
    for (const TShownMessage& m : h.Messages)
        messages << m.Text;
    QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
    // The matrix is checked only for a successful paste; the failing rows are covered by the
    // message alone.
    if (message.isEmpty())
        QCOMPARE(h.CurrentMatrix(), TRows({{1, 2, 3}, {4, 5, 6}}));
}

// "draws" are the numbers the harness hands out in place of random numbers, and "ranges" the bound
// requested for each draw. The first draw, in 0..8, picks the order as draw + 1.
void KelvoruseUtilitiesTests::specialMatrices_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QList<int>>("draws");   // every one must be used
    QTest::addColumn<QList<int>>("ranges");  // k of every draw in 0..k-1
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("identity of order 3")
        << "Identity1" << QList<int>{2} << QList<int>{9}
        << QStringList{"Identitymatrix of order 3 =", "[ 1 0 0 ]", "[ 0 1 0 ]", "[ 0 0 1 ]"};
    QTest::newRow("identity of order 1") << "Identity1" << QList<int>{0} << QList<int>{9}
                                         << QStringList{"Identitymatrix of order 1 =", "[ 1 ]"};
    QTest::newRow("hilbert of order 3")
        << "Hilbert1" << QList<int>{2} << QList<int>{9}
        << QStringList{"Hilbertmatrix of order 3 =", "[ 1 5.00E-01 3.33E-01 ]",
                       "[ 5.00E-01 3.33E-01 2.50E-01 ]", "[ 3.33E-01 2.50E-01 2.00E-01 ]"};
    // Draws 0, 1 and 2 in 0..4 give the elements 1, 2 and 3, one more than each draw. Row i holds
    // the powers 0..2 of element i: 3 gives 1, 3, 9.
    QTest::newRow("vandermonde of order 3")
        << "Vandermonde1" << QList<int>{2, 0, 1, 2} << QList<int>{9, 5, 5, 5}
        << QStringList{"List of Vandermonde elements: ",
                       "Vandermonde element 1: 1",
                       "Vandermonde element 2: 2",
                       "Vandermonde element 3: 3",
                       "Vandermondematrix of order 3 =",
                       "[ 1 1 1 ]",
                       "[ 1 2 4 ]",
                       "[ 1 3 9 ]"};
    QTest::newRow("vandermonde of order 1")
        << "Vandermonde1" << QList<int>{0, 4} << QList<int>{9, 5}
        << QStringList{"List of Vandermonde elements: ", "Vandermonde element 1: 5",
                       "Vandermondematrix of order 1 =", "[ 1 ]"};
    // Draw 3 gives order 4; draws 4, 4, 1, 0 give elements 5, 5, 2, 1. Repeated elements are
    // accepted and produce equal rows.
    QTest::newRow("vandermonde with repeated elements")
        << "Vandermonde1" << QList<int>{3, 4, 4, 1, 0} << QList<int>{9, 5, 5, 5, 5}
        << QStringList{"List of Vandermonde elements: ",
                       "Vandermonde element 1: 5",
                       "Vandermonde element 2: 5",
                       "Vandermonde element 3: 2",
                       "Vandermonde element 4: 1",
                       "Vandermondematrix of order 4 =",
                       "[ 1 5 25 125 ]",
                       "[ 1 5 25 125 ]",
                       "[ 1 2 4 8 ]",
                       "[ 1 1 1 1 ]"};
}

// Matrix2(1,1) is set to 42 first, so the last check shows that the special matrices leave the
// second matrix alone. An empty Draws afterwards shows that every supplied draw was consumed.
void KelvoruseUtilitiesTests::specialMatrices()
{
    QFETCH(QString, item);
    QFETCH(QList<int>, draws);
    QFETCH(QList<int>, ranges);
    QFETCH(QStringList, expected);

    Harness h;
    h.SetMatrix(Old3x3);
    h.Engine().Matrix2(1, 1) = 42.0L;
    h.Draws = draws;
    QCOMPARE(h.Run(item), expected);
    QVERIFY(h.Messages.isEmpty());
    QCOMPARE(h.Ranges, ranges);
    QVERIFY(h.Draws.isEmpty());
    // The order follows the first draw: draw 2 gives order 3, and MatOrder, RowNr1 and ColNr1 all
    // take it.
    const Integer order = Integer(draws[0] + 1);
    QCOMPARE(h.Engine().MatOrder, order);
    QCOMPARE(h.Engine().RowNr1, order);
    QCOMPARE(h.Engine().ColNr1, order);
    QCOMPARE(static_cast<long double>(h.Engine().Matrix2(1, 1)), 42.0L);
}

// MatrixAccuracy ends up one more than the typed number: "4" gives 5, "$10" (16) gives 17. The
// result is clamped to 16 bits, so "32767" gives 32767, not 32768. A number outside 32 bits fails
// to parse and leaves the initial 3.
void KelvoruseUtilitiesTests::accuracy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("accuracy");  // MatrixAccuracy afterwards; 3 before
    QTest::addColumn<QString>("message");

    QTest::newRow("4") << "4" << true << 5 << "";
    QTest::newRow("zero") << "0" << true << 1 << "";
    QTest::newRow("negative with blanks") << "  -1" << true << 0 << "";
    QTest::newRow("hexadecimal") << "$10" << true << 17 << "";
    QTest::newRow("largest without clamping") << "32766" << true << 32767 << "";
    QTest::newRow("one past 16 bits") << "32767" << true << 32767 << "";
    QTest::newRow("far past 16 bits") << "99999999" << true << 32767 << "";
    QTest::newRow("largest integer") << "2147483647" << true << 32767 << "";
    // -32769 + 1 = -32768 fits exactly. The smallest 32-bit integer also clamps to -32768.
    QTest::newRow("smallest 16 bits") << "-32769" << true << -32768 << "";
    QTest::newRow("smallest integer") << "-2147483648" << true << -32768 << "";
    QTest::newRow("letters") << "abc" << true << 3 << "'abc' is not a valid integer value";
    QTest::newRow("empty") << "" << true << 3 << "'' is not a valid integer value";
    QTest::newRow("beyond 32 bits") << "2147483648" << true << 3
                                    << "'2147483648' is not a valid integer value";
    // Cancelling keeps 3, and no message appears, even though the text "4" is valid.
    QTest::newRow("cancelled") << "4" << false << 3 << "";
}

void KelvoruseUtilitiesTests::accuracy()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, accuracy);
    QFETCH(QString, message);

    DialogHarness h;
    h.AccuracyText = text;
    h.AccuracyResult = ok ? QDialog::Accepted : QDialog::Rejected;
    // The accuracy command writes nothing and shows only its own dialog.
    QCOMPARE(h.Run(QStringLiteral("Accuracy1")), QStringList());
    QCOMPARE(h.Shown, QStringList{"AccuracyDlg"});
    QCOMPARE(int(h.Engine().MatrixAccuracy), accuracy);
    QCOMPARE(h.Messages.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(h.Messages[0].Text, message);
}

// Typing 4 and pressing Enter (OK is the default button) gives four decimals.
void KelvoruseUtilitiesTests::accuracyThroughTheWidgetsThenDeterminant()
{
    // Typing 4 sets MatrixAccuracy to 5. The determinant of [[1, 2], [3, 4]] is 1*4 - 2*3 = -2,
    // printed with four decimals.
    Harness h;
    h.SetMatrix({{1, 2}, {3, 4}});
    WhenModal<TAccuracyDlg>([](TAccuracyDlg& d) {
        QTest::keyClicks(d.Edit1, QStringLiteral("4"));
        QTest::keyClick(d.Edit1, Qt::Key_Return);
    });
    QCOMPARE(h.Run(QStringLiteral("Accuracy1")), QStringList());
    QCOMPARE(h.Engine().MatrixAccuracy, Integer(5));
    QCOMPARE(h.Run(QStringLiteral("Determinant1")), QStringList{"Determinant of matrix = -2.0000E+00"});
    QVERIFY(h.Messages.isEmpty());
}

void KelvoruseUtilitiesTests::fontDialogOpensOnTheLastConfirmedFont()
{
    Harness h;
    QList<QFont> offered;
    std::optional<QFont> answer;
    // The seam receives the font the dialog would open on; returning nullopt stands for Cancel.
    h.FontChooser = ([&](const QFont& current) {
        offered << current;
        return answer;
    });
    QFont large(QStringLiteral("Courier"), 20);
    large.setItalic(true);
    const QStringList lines = h.Lines();

    answer = large;
    h.Item(QStringLiteral("Font1"))->trigger();
    answer.reset();
    h.Item(QStringLiteral("Font1"))->trigger();

    QCOMPARE(offered.size(), 2);
    // The first offer is the initial font, System at 13 pixels. The second is the font confirmed
    // before, which shows that confirming updates the remembered font.
    QCOMPARE(offered[0].family(), QStringLiteral("System"));
    QCOMPARE(offered[0].pixelSize(), 13);
    QCOMPARE(offered[1], large);
    QCOMPARE(h.Memo()->font(), large);  // the cancel left it
    QCOMPARE(h.Lines(), lines);
    QVERIFY(h.Messages.isEmpty());
}

void KelvoruseUtilitiesTests::colourDialogOpensOnTheLastConfirmedColour()
{
    Harness h;
    QList<QColor> offered;
    std::optional<QColor> answer;
    // As with the font, the seam receives the colour the dialog would open on, and nullopt means
    // Cancel.
    h.ColorChooser = ([&](const QColor& current) {
        offered << current;
        return answer;
    });
    const QColor before = h.Memo()->palette().color(QPalette::Base);
    QVERIFY(before != QColor(Qt::yellow));

    answer.reset();
    h.Item(QStringLiteral("Backgroundcolor1"))->trigger();
    QCOMPARE(h.Memo()->palette().color(QPalette::Base), before);
    answer = QColor(Qt::yellow);
    h.Item(QStringLiteral("Backgroundcolor1"))->trigger();
    answer.reset();
    h.Item(QStringLiteral("Backgroundcolor1"))->trigger();

    // The first two offers are black: the cancel at the start changed nothing. Only the confirmed
    // yellow changes what is offered next.
    const QList<QColor> expected = {Qt::black, Qt::black, Qt::yellow};
    QCOMPARE(offered, expected);
    QCOMPARE(h.Memo()->palette().color(QPalette::Base), QColor(Qt::yellow));
    QVERIFY(h.Messages.isEmpty());
}

// Without a seam the window opens the toolkit's own dialogs; cancelling
// them changes nothing.
void KelvoruseUtilitiesTests::standardDialogsCancelled_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("font") << "Font1"
                          << "QFontDialog";
    QTest::newRow("background colour") << "Backgroundcolor1"
                                       << "QColorDialog";
    QTest::newRow("print") << "Print1"
                           << "QPrintDialog";
}

// No chooser seam is set, so the real toolkit dialog opens. WhenModal<QDialog> matches any dialog
// subclass, records its class name and rejects it. Lines, font and base colour must then be as
// before.
void KelvoruseUtilitiesTests::standardDialogsCancelled()
{
    QFETCH(QString, item);
    QFETCH(QString, dialog);
    Harness h;
    const QStringList lines = h.Lines();
    const QFont font = h.Memo()->font();
    const QColor background = h.Memo()->palette().color(QPalette::Base);
    QString shown;
    WhenModal<QDialog>([&shown](QDialog& d) {
        shown = QString::fromLatin1(d.metaObject()->className());
        d.reject();
    });
    h.Item(item)->trigger();
    QCOMPARE(shown, dialog);
    QCOMPARE(h.Lines(), lines);
    QCOMPARE(h.Memo()->font(), font);
    QCOMPARE(h.Memo()->palette().color(QPalette::Base), background);
    QVERIFY(h.Messages.isEmpty());
}

void KelvoruseUtilitiesTests::clear_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("confirmed") << int(QMessageBox::Ok) << QStringList();
    QTest::newRow("cancelled") << int(QMessageBox::Cancel) << QStringList{"first", "second"};
}

// Answer is the reply the harness gives to the confirmation box; the box itself is recorded in
// Messages.
void KelvoruseUtilitiesTests::clear()
{
    QFETCH(int, answer);
    QFETCH(QStringList, after);
    Harness h;
    h.Memo()->setPlainText(QStringLiteral("first\nsecond"));
    h.Answer = QMessageBox::StandardButton(answer);
    h.Item(QStringLiteral("Clear1"))->trigger();
    QCOMPARE(h.Lines(), after);
    QCOMPARE(h.Messages.size(), 1);
    QCOMPARE(h.Messages[0].Kind, TMessageKind::Warning);
    QCOMPARE(h.Messages[0].Title, QStringLiteral("Warning"));
    QCOMPARE(h.Messages[0].Text, QStringLiteral("You're about to erase the contents of this memo! Continu?"));
    QCOMPARE(h.Messages[0].Buttons, QMessageBox::Ok | QMessageBox::Cancel);

    // The next command writes on from there.
    h.Draws = {0, 7};
    h.Item(QStringLiteral("Randommatrix1"))->trigger();
    QCOMPARE(h.Lines(), after + QStringList({"A random matrix ", "[ 7 ]"}));
}

// The window's own message box: its icon, title, text and button captions.
void KelvoruseUtilitiesTests::clearAsksInARealWarningBox()
{
    // RecordMessages = false lets the window show its real message box, so its widget can be
    // inspected.
    Harness h;
    h.RecordMessages = false;
    h.Memo()->setPlainText(QStringLiteral("kept"));
    QStringList seen;
    WhenModal<QMessageBox>([&seen](QMessageBox& box) {
        seen << box.windowTitle() << box.text();
        // The icon test is stored as "1" or "0" so that it fits in the same string list.
        seen << QString::number(int(box.icon() == QMessageBox::Warning));
        for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Cancel})
            seen << (box.button(b) ? box.button(b)->text() : QStringLiteral("<missing>"));
        box.button(QMessageBox::Cancel)->click();
    });
    h.Item(QStringLiteral("Clear1"))->trigger();
    // The captions carry the mnemonic ampersands of the standard buttons.
    QCOMPARE(seen, QStringList({"Warning", "You're about to erase the contents of this memo! Continu?", "1",
                                "&OK", "&Cancel"}));
    QCOMPARE(h.Lines(), QStringList{"kept"});
}

void KelvoruseUtilitiesTests::info_data()
{
    // A null array means no file. An empty but non-null array writes an empty file, and the
    // "<dir>" marker creates a folder with the file's name.
    QTest::addColumn<QByteArray>("content");  // null: no file; "<dir>": a folder of that name
    QTest::addColumn<QStringList>("after");   // the text area afterwards; "before" it held "earlier"
    QTest::addColumn<QString>("message");

    const QStringList unchanged = {"earlier"};
    QTest::newRow("lines") << QByteArray("First line\n  indented\n\nLast")
                           << QStringList{"First line", "  indented", "", "Last"} << "";
    QTest::newRow("ending line break") << QByteArray("a\nb\n") << QStringList{"a", "b"} << "";
    QTest::newRow("CR LF and CR line ends")
        << QByteArray("a\r\nb\rc\r\n") << QStringList{"a", "b", "c"} << "";
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9") << QStringList{QString::fromUtf8("caf\xc3\xa9")}
                           << "";
    // The byte E9 is not valid UTF-8, so the expected "café" shows that such a file is read as
    // Latin-1.
    QTest::newRow("Latin-1") << QByteArray("caf\xe9") << QStringList{QString::fromUtf8("caf\xc3\xa9")} << "";
    // An empty file empties the text area rather than leaving "earlier".
    QTest::newRow("empty file") << QByteArray("") << QStringList() << "";
    QTest::newRow("missing") << QByteArray() << unchanged << "Cannot open file KELVOR.TXT";
    QTest::newRow("a folder of that name")
        << QByteArray("<dir>") << unchanged << "Cannot open file KELVOR.TXT";
    // One byte over 4 * 1024 * 1024 = 4194304, the limit named in the message.
    QTest::newRow("too large") << QByteArray(4 * 1024 * 1024 + 1, 'x') << unchanged
                               << "File KELVOR.TXT is too large to show (more than 4194304 bytes)";
}

void KelvoruseUtilitiesTests::info()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, after);
    QFETCH(QString, message);

    // The file is read from the current directory, so the directory is switched before the harness
    // is built; cleanup() switches back.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir::setCurrent(dir.path()));
    // The marker value is tested first, so "<dir>" never ends up written as file content.
    if (content == "<dir>") {
        QVERIFY(QDir().mkdir(QStringLiteral("KELVOR.TXT")));
    } else if (!content.isNull()) {
        QFile file(QStringLiteral("KELVOR.TXT"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }
    Harness h;
    h.Memo()->setPlainText(QStringLiteral("earlier"));
    h.Item(QStringLiteral("Info1"))->trigger();
    QCOMPARE(h.Lines(), after);
    QCOMPARE(h.Messages.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(h.Messages[0].Kind, TMessageKind::Error);
        QCOMPARE(h.Messages[0].Text, message);
    }
}

void KelvoruseUtilitiesTests::print_data()
{
    // Each row is the text area's lines and the range of page counts allowed for the printed PDF.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("minPages");
    QTest::addColumn<int>("maxPages");

    QTest::newRow("a matrix") << QStringList{"Entered matrix: ", "[ 1 2 3 ]", "[ 4 5 6 ]"} << 1 << 1;
    QTest::newRow("empty text area") << QStringList() << 1 << 1;
    // 200 numbered lines must span several pages; the bounds leave room for different page sizes
    // and fonts.
    QTest::newRow("several pages") << Numbered(QStringLiteral("Line "), 200) << 3 << 10;
}

// Every line of the text area, in order, in the printed document.
void KelvoruseUtilitiesTests::print()
{
    QFETCH(QStringList, lines);
    QFETCH(int, minPages);
    QFETCH(int, maxPages);
    // Both print tests need pdftotext to read the PDF back; without it they are skipped, not
    // failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString pdf = dir.filePath(QStringLiteral("memo.pdf"));
    Harness h;
    // The seam gets the printer before printing. Directing it to a PDF file and returning true
    // lets printing go ahead without a dialog.
    h.PrintSetup = ([&pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    h.Memo()->setPlainText(lines.join(QLatin1Char('\n')));
    h.Item(QStringLiteral("Print1"))->trigger();
    QVERIFY(h.Messages.isEmpty());
    // Printing must leave the text area unchanged.
    QCOMPARE(h.Lines(), lines);

    const std::optional<TPdfText> text = PdfText(pdf);
    QVERIFY2(text, "pdftotext could not read the printed file");
    QStringList expected;
    // The expected lines are simplified the same way PdfText simplifies what it reads.
    for (const QString& line : lines)
        expected << line.simplified();
    QCOMPARE(text->Lines, expected);
    QVERIFY2(text->Pages >= minPages && text->Pages <= maxPages,
             qPrintable(QStringLiteral("%1 pages").arg(text->Pages)));
}

// The same lines in a font three times as tall need more pages.
void KelvoruseUtilitiesTests::printFollowsTheTextAreaFont()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QList<int> pages;
    // The same 60 lines are printed at 13 and at 39 pixels. One page is expected at 13 pixels and
    // at least three at 39.
    for (int pixels : {13, 39}) {
        const QString pdf = dir.filePath(QStringLiteral("memo%1.pdf").arg(pixels));
        Harness h;
        h.PrintSetup = ([&pdf](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        // Only the pixel size is changed, so the family and style stay as in the text area.
        QFont font = h.Memo()->font();
        font.setPixelSize(pixels);
        h.Memo()->setFont(font);
        h.Memo()->setPlainText(Numbered(QStringLiteral("Row "), 60).join(QLatin1Char('\n')));
        h.Item(QStringLiteral("Print1"))->trigger();
        QVERIFY(h.Messages.isEmpty());
        const std::optional<TPdfText> text = PdfText(pdf);
        QVERIFY(text);
        QCOMPARE(text->Lines, Numbered(QStringLiteral("Row "), 60));
        pages << text->Pages;
    }
    QCOMPARE(pages[0], 1);
    QVERIFY2(pages[1] >= 3, qPrintable(QStringLiteral("%1 pages").arg(pages[1])));
}

// A setup that returns false stands for cancelling the print dialog: no file may appear and no
// message is shown. A path inside a folder that does not exist makes the printer fail to start.
void KelvoruseUtilitiesTests::printCancelledOrFailing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString cancelled = dir.filePath(QStringLiteral("cancelled.pdf"));
    const QString unwritable = dir.filePath(QStringLiteral("no such folder/memo.pdf"));
    Harness h;
    h.Memo()->setPlainText(QStringLiteral("kept"));

    h.PrintSetup = ([&cancelled](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(cancelled);
        return false;
    });
    h.Item(QStringLiteral("Print1"))->trigger();
    QVERIFY(!QFile::exists(cancelled));
    QVERIFY(h.Messages.isEmpty());

    h.PrintSetup = ([&unwritable](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(unwritable);
        return true;
    });
    // The QPainter::begin warning is declared as expected so that it does not count as an
    // unexpected message in the test log.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("QPainter::begin")));
    h.Item(QStringLiteral("Print1"))->trigger();
    QCOMPARE(h.Messages.size(), 1);
    QCOMPARE(h.Messages[0].Kind, TMessageKind::Error);
    // The failure is reported as an error naming the output path, and the text area keeps "kept".
    QCOMPARE(h.Messages[0].Text, QStringLiteral("Cannot open file ") + unwritable);
    QCOMPARE(h.Lines(), QStringList{"kept"});
}

// The about box closes with its OK button and leaves everything as it was;
// Exit closes the window.
void KelvoruseUtilitiesTests::authorAndExit()
{
    // The window is shown and exposed first, so that Exit has a visible window whose closing can
    // be observed.
    Harness h;
    h.Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h.Form));
    const QStringList lines = h.Lines();
    bool shown = false;
    WhenModal<TAboutKelvorBox>([&shown](TAboutKelvorBox& box) {
        // Visibility is read inside the about box's modal loop, while it is open.
        shown = box.isVisible();
        QTest::mouseClick(box.OKButton, Qt::LeftButton);
    });
    h.Item(QStringLiteral("Author1"))->trigger();
    QVERIFY(shown);
    QVERIFY(!Child<TAboutKelvorBox>(h.Form, "AboutKelvorBox")->isVisible());
    QCOMPARE(h.Lines(), lines);
    QVERIFY(h.Messages.isEmpty());

    // Exit must hide the window.
    h.Item(QStringLiteral("Exit1"))->trigger();
    QVERIFY(!h.Form.isVisible());
}

QTEST_MAIN(KelvoruseUtilitiesTests)
#include "KelvoruseUtilitiesTests.moc"
