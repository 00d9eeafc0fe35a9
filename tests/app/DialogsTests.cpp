/*
 * Tests the four dialogs for dimensions, grid entry, accuracy and the about box, together with the
 * grid widget, the splitting of pasted text and the program icon. initTestCase creates each dialog
 * once. Every test then looks up its dialog by object name through Dialog(), and cleanup hides all
 * four dialogs after each test, so the next test starts from a hidden window. Tests that need real
 * focus events open their dialog through ShowActive. Grid tests call Prepare first, because the
 * grid dialog keeps its cells, focus and paste note from the test before.
 */
#include "Abkelvor.h"
#include "Acdial.h"
#include "Dimdlg.h"
#include "Entmat.h"
#include "ProgramIcon.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <functional>
#include <memory>
#include <set>

// Like the program, the tests create each dialog once and show it again and
// again.
class DialogsTests : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Called by Qt Test after every test function, so no dialog is left open when the next one
    // starts.
    void cleanup();

    void captionSizeAndFont_data();
    void captionSizeAndFont();
    void controlGeometry_data();
    void controlGeometry();
    void publicPointersNameTheirControls();
    void openedCentredWithTheFocusOnTheirControl_data();
    void openedCentredWithTheFocusOnTheirControl();
    void tabOrder_data();
    void tabOrder();
    void closingResult_data();
    void closingResult();
    void editsKeepTheirTextBetweenShowings();

    void gridCountsIncludeTheHeaders_data();
    void gridCountsIncludeTheHeaders();
    void preparedGridShowsHeadersAndEmptyCells();
    void cellsOutsideTheGridReadEmptyAndIgnoreWrites();
    void keysWalkTheCellsInReadingOrder_data();
    void keysWalkTheCellsInReadingOrder();
    void cellsTypedIntoTheGridReadBack_data();
    void cellsTypedIntoTheGridReadBack();
    void okCommitsTheCellBeingEdited_data();
    void okCommitsTheCellBeingEdited();

    void pastedBlocksSplitIntoRowsAndCells_data();
    void pastedBlocksSplitIntoRowsAndCells();
    void pastedTextThatIsNotValidUtf16StillSplitsAtLineBreaks();
    void pasteFillsTheCellsFromTheCurrentOne_data();
    void pasteFillsTheCellsFromTheCurrentOne();

    void iconIs32By32InSixteenColours();

private:
    // Finds one of the four dialogs by its object name, which is how the data rows name them; it
    // returns null when no dialog matches.
    QDialog* Dialog(const QString& name) const;
    void ShowActive(QDialog* dialog);

    // These own the four dialogs for the whole run; initTestCase fills them, and each test reuses
    // them rather than building fresh ones.
    std::unique_ptr<TAboutKelvorBox> FAbout;
    std::unique_ptr<TAccuracyDlg> FAccuracy;
    std::unique_ptr<TEnterMatDlg> FEnterMat;
    std::unique_ptr<TDimensionDlg> FDimension;
    // An empty top-level window that is shown only long enough to take the window focus away from
    // a dialog in ShowActive.
    QWidget FStandIn;
};

namespace {

// The named control that holds the keyboard focus of the window: the focus
// widget or the nearest ancestor of it that carries one of the names. (The
// window's own focus widget, which takes the focus when the window is
// active; a headless test cannot always keep a window active.)
QString FocusedControl(const QWidget* window, const QStringList& names)
{
    // Walks up from the focus widget through its parents, so a cell editor inside the grid counts
    // as "MatrixGrid" whenever that name is in the list.
    for (QWidget* w = window->focusWidget(); w; w = w->parentWidget())
        if (names.contains(w->objectName()))
            return w->objectName();
    // A marker that matches no control name, so a failed comparison prints something readable
    // instead of an empty string.
    return QStringLiteral("<none>");
}

void PressKey(const QWidget* window, Qt::Key key)
{
    // The key goes to whichever widget has the window's focus, as a typed key would, so it reaches
    // a cell editor or a button rather than the dialog itself.
    QTest::keyClick(window->focusWidget(), key);
}

void PressTab(const QWidget* window, bool forward = true)
{
    PressKey(window, forward ? Qt::Key_Tab : Qt::Key_Backtab);
}

}  // namespace

void DialogsTests::initTestCase()
{
    // With the C locale as the default, locale-dependent text in the dialogs and tests is the same
    // on every machine the tests run on.
    QLocale::setDefault(QLocale::c());
    // Created in the program's order.
    FAbout = std::make_unique<TAboutKelvorBox>();
    FAccuracy = std::make_unique<TAccuracyDlg>();
    FEnterMat = std::make_unique<TEnterMatDlg>();
    FDimension = std::make_unique<TDimensionDlg>();
}

void DialogsTests::cleanup()
{
    // Hiding a dialog that is already hidden does nothing, so all four can be hidden whatever the
    // test did.
    for (QDialog* dialog : {static_cast<QDialog*>(FAbout.get()), static_cast<QDialog*>(FAccuracy.get()),
                            static_cast<QDialog*>(FEnterMat.get()), static_cast<QDialog*>(FDimension.get())})
        dialog->hide();
}

QDialog* DialogsTests::Dialog(const QString& name) const
{
    for (QDialog* dialog : {static_cast<QDialog*>(FAbout.get()), static_cast<QDialog*>(FAccuracy.get()),
                            static_cast<QDialog*>(FEnterMat.get()), static_cast<QDialog*>(FDimension.get())})
        if (dialog->objectName() == name)
            return dialog;
    return nullptr;
}

// Shows the dialog as the active window, so that focus changes send their
// focus events as they do for the user. The headless platform keeps a
// hidden window as its focus window, and would not activate that window
// when it is shown again; a stand-in window takes the focus first.
void DialogsTests::ShowActive(QDialog* dialog)
{
    // Hiding first means the show below is always a fresh showing, even when the dialog was still
    // visible.
    dialog->hide();
    FStandIn.show();
    QVERIFY(QTest::qWaitForWindowActive(&FStandIn));
    FStandIn.hide();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QVERIFY(dialog->isActiveWindow());
}

void DialogsTests::captionSizeAndFont_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<int>("fontPixels");
    QTest::addColumn<bool>("bold");
    QTest::newRow("dimensions") << "DimensionDlg"
                                << "Matrix dimensions" << QSize(388, 179) << 11 << true;
    QTest::newRow("grid as designed") << "EnterMatDlg"
                                      << "Enter matrixdata" << QSize(450, 201) << 11 << true;
    QTest::newRow("accuracy") << "AccuracyDlg"
                              << "Enter calculation accuracy" << QSize(317, 131) << 11 << true;
    QTest::newRow("about") << "AboutKelvorBox"
                           << "About..." << QSize(298, 213) << 13 << false;
}

void DialogsTests::captionSizeAndFont()
{
    QFETCH(QString, dialog);
    QFETCH(QString, caption);
    QFETCH(QSize, clientSize);
    QFETCH(int, fontPixels);
    QFETCH(bool, bold);
    QDialog* d = Dialog(dialog);
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), caption);
    QVERIFY(d->isModal());
    // Equal minimum and maximum sizes make the dialog fixed in size at its designed client area.
    QCOMPARE(d->minimumSize(), clientSize);
    QCOMPARE(d->maximumSize(), clientSize);
    d->show();
    // The size is checked again once the dialog is shown, so any change made while showing it
    // would be caught.
    QCOMPARE(d->size(), clientSize);
    // The about box uses a larger font than the other three dialogs and is not bold.
    QCOMPARE(d->font().pixelSize(), fontPixels);
    QCOMPARE(d->font().bold(), bold);
}

// A width and height of 0 mark a label: it sits at the position given and
// is sized to its text, which must lie wholly inside its parent.
void DialogsTests::controlGeometry_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("dim Bevel1") << "DimensionDlg"
                                << "Bevel1" << QRect(8, 8, 281, 161);
    QTest::newRow("dim Label1") << "DimensionDlg"
                                << "Label1" << QRect(24, 24, 0, 0);
    QTest::newRow("dim RowEdit") << "DimensionDlg"
                                 << "RowEdit" << QRect(24, 48, 121, 20);
    QTest::newRow("dim Label2") << "DimensionDlg"
                                << "Label2" << QRect(24, 104, 0, 0);
    QTest::newRow("dim ColEdit") << "DimensionDlg"
                                 << "ColEdit" << QRect(24, 128, 121, 20);
    QTest::newRow("dim OKBtn") << "DimensionDlg"
                               << "OKBtn" << QRect(300, 8, 77, 27);
    QTest::newRow("dim CancelBtn") << "DimensionDlg"
                                   << "CancelBtn" << QRect(300, 40, 77, 27);
    QTest::newRow("grid Label1") << "EnterMatDlg"
                                 << "Label1" << QRect(24, 16, 0, 0);
    QTest::newRow("grid MatrixGrid") << "EnterMatDlg"
                                     << "MatrixGrid" << QRect(25, 48, 328, 129);
    QTest::newRow("grid BitBtn1") << "EnterMatDlg"
                                  << "BitBtn1" << QRect(360, 8, 81, 25);
    QTest::newRow("grid CancelBtn") << "EnterMatDlg"
                                    << "CancelBtn" << QRect(364, 40, 77, 27);
    QTest::newRow("acc Bevel1") << "AccuracyDlg"
                                << "Bevel1" << QRect(8, 8, 300, 73);
    QTest::newRow("acc Label1") << "AccuracyDlg"
                                << "Label1" << QRect(48, 24, 0, 0);
    QTest::newRow("acc Edit1") << "AccuracyDlg"
                               << "Edit1" << QRect(64, 48, 185, 20);
    QTest::newRow("acc OKBtn") << "AccuracyDlg"
                               << "OKBtn" << QRect(64, 92, 77, 27);
    QTest::newRow("acc CancelBtn") << "AccuracyDlg"
                                   << "CancelBtn" << QRect(172, 92, 77, 27);
    QTest::newRow("about Panel1") << "AboutKelvorBox"
                                  << "Panel1" << QRect(8, 8, 281, 161);
    QTest::newRow("about ProgramIcon") << "AboutKelvorBox"
                                       << "ProgramIcon" << QRect(8, 8, 65, 57);
    QTest::newRow("about ProductName") << "AboutKelvorBox"
                                       << "ProductName" << QRect(90, 16, 0, 0);
    QTest::newRow("about Version") << "AboutKelvorBox"
                                   << "Version" << QRect(97, 40, 0, 0);
    QTest::newRow("about OKButton") << "AboutKelvorBox"
                                    << "OKButton" << QRect(111, 178, 77, 27);
}

void DialogsTests::controlGeometry()
{
    QFETCH(QString, dialog);
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    QDialog* d = Dialog(dialog);
    d->show();
    auto* w = d->findChild<QWidget*>(control);
    QVERIFY(w);
    // A row with zero width and height gives an empty QRect, which selects the label branch; for
    // example, "dim Label1" must sit at (24, 24), be at least as wide as its text needs, and lie
    // wholly inside its parent.
    if (geometry.isEmpty()) {
        QCOMPARE(w->pos(), geometry.topLeft());
        QVERIFY(w->width() >= w->sizeHint().width());
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), "text cut off by its parent");
    } else {
        QCOMPARE(w->geometry(), geometry);
    }
}

void DialogsTests::publicPointersNameTheirControls()
{
    const std::vector<std::pair<QWidget*, QString>> controls = {
        {FDimension->Bevel1, "Bevel1"},
        {FDimension->Label1, "Label1"},
        {FDimension->RowEdit, "RowEdit"},
        {FDimension->Label2, "Label2"},
        {FDimension->ColEdit, "ColEdit"},
        {FDimension->OKBtn, "OKBtn"},
        {FDimension->CancelBtn, "CancelBtn"},
        {FEnterMat->Label1, "Label1"},
        {FEnterMat->MatrixGrid, "MatrixGrid"},
        {FEnterMat->BitBtn1, "BitBtn1"},
        {FEnterMat->CancelBtn, "CancelBtn"},
        {FAccuracy->Bevel1, "Bevel1"},
        {FAccuracy->Label1, "Label1"},
        {FAccuracy->Edit1, "Edit1"},
        {FAccuracy->OKBtn, "OKBtn"},
        {FAccuracy->CancelBtn, "CancelBtn"},
        {FAbout->Panel1, "Panel1"},
        {FAbout->ProgramIcon, "ProgramIcon"},
        {FAbout->ProductName, "ProductName"},
        {FAbout->Version, "Version"},
        {FAbout->OKButton, "OKButton"},
    };
    // Each public member must point to a live widget whose object name matches, so code that uses
    // the pointers and code that looks controls up by name reach the same control.
    for (const auto& [widget, name] : controls) {
        QVERIFY(widget);
        QCOMPARE(widget->objectName(), name);
    }
    QCOMPARE(FDimension->Label1->text(), "Enter number of rows:");
    QCOMPARE(FDimension->Label2->text(), "Enter number of columns:");
    QCOMPARE(FEnterMat->Label1->text(), "Fill in the appropriate matrixelements below:");
    QCOMPARE(FAccuracy->Label1->text(), "Enter an integer value between 1 and 5:");
    QCOMPARE(FAbout->ProductName->text(), "Demo program for");
    QCOMPARE(FAbout->Version->text(), "TKelvor.");
    QCOMPARE(FAbout->ProductName->font().pixelSize(), 11);
    QVERIFY(FAbout->ProductName->font().bold());
    QCOMPARE(FAbout->OKButton->font().pixelSize(), 11);
    // All four confirming buttons read "OK" and carry an icon; only the three dialogs with a
    // cancel button are checked for "Cancel".
    for (QPushButton* ok : {FDimension->OKBtn, FEnterMat->BitBtn1, FAccuracy->OKBtn, FAbout->OKButton}) {
        QCOMPARE(ok->text(), "OK");
        QVERIFY(!ok->icon().isNull());
    }
    for (QPushButton* cancel : {FDimension->CancelBtn, FEnterMat->CancelBtn, FAccuracy->CancelBtn}) {
        QCOMPARE(cancel->text(), "Cancel");
        QVERIFY(!cancel->icon().isNull());
    }
}

void DialogsTests::openedCentredWithTheFocusOnTheirControl_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("elsewhere");  // where the focus was when the dialog closed
    QTest::newRow("dimensions") << "DimensionDlg"
                                << "OKBtn"
                                << "ColEdit";
    QTest::newRow("grid: in its cells") << "EnterMatDlg"
                                        << "MatrixGrid"
                                        << "BitBtn1";
    QTest::newRow("accuracy") << "AccuracyDlg"
                              << "OKBtn"
                              << "Edit1";
    QTest::newRow("about") << "AboutKelvorBox"
                           << "OKButton"
                           << "";
}

void DialogsTests::openedCentredWithTheFocusOnTheirControl()
{
    QFETCH(QString, dialog);
    QFETCH(QString, focus);
    QFETCH(QString, elsewhere);
    QDialog* d = Dialog(dialog);
    for (int showing = 1; showing <= 2; ++showing) {
        ShowActive(d);
        QCOMPARE(FocusedControl(d, {focus}), focus);
        const QPoint screenCentre = d->screen()->availableGeometry().center();
        // A tolerance of two pixels allows for rounding when the frame centre is halved.
        QVERIFY2((d->frameGeometry().center() - screenCentre).manhattanLength() <= 2, "not centred");
        if (!elsewhere.isEmpty())
            d->findChild<QWidget*>(elsewhere)->setFocus();
        d->hide();
    }
}

void DialogsTests::tabOrder_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QStringList>("order");
    // Each list starts with the control that holds the focus when the dialog opens.
    QTest::newRow("dimensions") << "DimensionDlg" << QStringList{"OKBtn", "CancelBtn", "RowEdit", "ColEdit"};
    QTest::newRow("grid") << "EnterMatDlg" << QStringList{"MatrixGrid", "BitBtn1", "CancelBtn"};
    QTest::newRow("accuracy") << "AccuracyDlg" << QStringList{"OKBtn", "CancelBtn", "Edit1"};
}

// Tab visits the controls in order and comes back round; Shift+Tab walks
// back the same way.
void DialogsTests::tabOrder()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, order);
    QDialog* d = Dialog(dialog);
    if (auto* grid = qobject_cast<TEnterMatDlg*>(d))
        grid->Prepare(1, 1);  // one cell, so Tab passes the grid in one step
    ShowActive(d);
    // The loop makes one step more than there are controls, so the last check is the wrap back to
    // order[0]; for the dimensions dialog (n = 4) the checks go OKBtn, CancelBtn, RowEdit,
    // ColEdit, OKBtn, and the fifth Tab leaves the focus on CancelBtn.
    for (int step = 0; step <= order.size(); ++step) {
        QCOMPARE(FocusedControl(d, order), order[step % order.size()]);
        PressTab(d);
    }
    const int n = order.size();
    for (int at = 1, step = 0; step <= n; ++step) {  // the walk above ended on order[1]
        PressTab(d, false);
        // Adding n before taking the remainder keeps the index from going negative; with n = 4 the
        // back steps visit 0, 3, 2, 1, 0.
        at = (at + n - 1) % n;
        QCOMPARE(FocusedControl(d, order), order[at]);
    }
}

void DialogsTests::closingResult_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("how");  // a button's name, "Escape" or "close"
    QTest::addColumn<int>("result");
    QTest::newRow("dim OK") << "DimensionDlg"
                            << "OKBtn" << int(QDialog::Accepted);
    QTest::newRow("dim Cancel") << "DimensionDlg"
                                << "CancelBtn" << int(QDialog::Rejected);
    QTest::newRow("dim Escape") << "DimensionDlg"
                                << "Escape" << int(QDialog::Rejected);
    QTest::newRow("grid OK") << "EnterMatDlg"
                             << "BitBtn1" << int(QDialog::Accepted);
    QTest::newRow("grid Cancel") << "EnterMatDlg"
                                 << "CancelBtn" << int(QDialog::Rejected);
    QTest::newRow("grid Escape in a cell") << "EnterMatDlg"
                                           << "Escape" << int(QDialog::Rejected);
    QTest::newRow("acc OK") << "AccuracyDlg"
                            << "OKBtn" << int(QDialog::Accepted);
    QTest::newRow("acc Cancel") << "AccuracyDlg"
                                << "CancelBtn" << int(QDialog::Rejected);
    QTest::newRow("about OK") << "AboutKelvorBox"
                              << "OKButton" << int(QDialog::Accepted);
    QTest::newRow("about close control") << "AboutKelvorBox"
                                         << "close" << int(QDialog::Rejected);
}

void DialogsTests::closingResult()
{
    QFETCH(QString, dialog);
    QFETCH(QString, how);
    QFETCH(int, result);
    QDialog* d = Dialog(dialog);
    if (auto* grid = qobject_cast<TEnterMatDlg*>(d))
        grid->Prepare(2, 2);
    // A zero-delay timer fires only once exec() below has started its event loop, so the action is
    // taken on the open modal dialog; capturing by reference holds because exec() does not return
    // before the lambda runs.
    QTimer::singleShot(0, d, [&] {
        if (how == "close") {
            d->close();
        } else if (how == "Escape") {
            // Escape is pressed while a cell editor has the focus, so the key must still reach the
            // dialog and reject it.
            if (auto* grid = qobject_cast<TEnterMatDlg*>(d))
                grid->MatrixGrid->CellEditor(2, 2)->setFocus();
            PressKey(d, Qt::Key_Escape);
        } else {
            d->findChild<QPushButton*>(how)->click();
        }
        // -1 is a result no row expects, so a dialog that ignores the action makes the test fail
        // instead of leaving exec() waiting forever.
        if (d->isVisible())
            d->done(-1);  // still open: a wrong result rather than a hang
    });
    QCOMPARE(d->exec(), result);
    QVERIFY(!d->isVisible());
}

void DialogsTests::editsKeepTheirTextBetweenShowings()
{
    // No earlier test types into these edits, and Qt Test runs the slots in the order declared, so
    // each edit is still empty here.
    const std::vector<std::pair<QDialog*, std::vector<QLineEdit*>>> cases = {
        {FDimension.get(), {FDimension->RowEdit, FDimension->ColEdit}},
        {FAccuracy.get(), {FAccuracy->Edit1}},
    };
    for (const auto& [dialog, edits] : cases) {
        for (QLineEdit* edit : edits)
            QVERIFY(edit->text().isEmpty());
        ShowActive(dialog);
        int n = 0;
        for (QLineEdit* edit : edits) {
            edit->setFocus();
            // The typed values go 2, 3 for the row and column edits, and 2 for the single accuracy
            // edit.
            QTest::keyClicks(edit, QString::number(++n + 1));
        }
        PressKey(dialog, Qt::Key_Return);  // the OK button is the default
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(!dialog->isVisible());
        // Showing the dialog again must not clear what was typed before, so the same values are
        // expected back.
        ShowActive(dialog);
        n = 0;
        for (QLineEdit* edit : edits)
            QCOMPARE(edit->text(), QString::number(++n + 1));
        // Rejecting closes the dialog, so the next case, or cleanup, finds it hidden.
        dialog->reject();
    }
}

void DialogsTests::gridCountsIncludeTheHeaders_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("expected");
    // The counts include the header row or column; anything below 1 leaves only the header, and
    // from 1 up the count is kept as given.
    QTest::newRow("negative") << -5 << 1;
    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("header only") << 1 << 1;
    QTest::newRow("one data cell") << 2 << 2;
    QTest::newRow("working order") << 16 << 16;
}

void DialogsTests::gridCountsIncludeTheHeaders()
{
    QFETCH(int, count);
    QFETCH(int, expected);
    TMatrixGrid grid;
    // Columns are tested with the rows fixed at 3, then rows with the columns fixed at 2, so each
    // axis is checked on its own.
    grid.SetColCount(count);
    grid.SetRowCount(3);
    QCOMPARE(grid.ColCount(), expected);
    QCOMPARE(grid.RowCount(), 3);
    grid.SetColCount(2);
    grid.SetRowCount(count);
    QCOMPARE(grid.ColCount(), 2);
    QCOMPARE(grid.RowCount(), expected);
    // An editor on every data cell, none elsewhere.
    for (int col = 0; col <= 2; ++col)
        for (int row = 0; row <= expected; ++row)
            QCOMPARE(grid.CellEditor(col, row) != nullptr, col == 1 && row >= 1 && row < expected);
}

void DialogsTests::preparedGridShowsHeadersAndEmptyCells()
{
    TEnterMatDlg& d = *FEnterMat;
    TMatrixGrid& grid = *d.MatrixGrid;
    // The grid is first filled with leftovers in three places: a stored cell, an editor's
    // uncommitted text and the caption. Each of them must be gone after the Prepare below.
    d.Prepare(3, 4);
    grid.SetCell(1, 1, "9");
    grid.SetCell(4, 3, "8");
    grid.CellEditor(2, 2)->setText("typed, never stored");
    d.setWindowTitle("something else");

    // Prepare takes rows, then columns: (2, 3) gives 3 data columns plus the header column, which
    // makes 4, and 2 data rows plus the header row, which makes 3.
    d.Prepare(2, 3);
    QCOMPARE(d.windowTitle(), "Enter matrix ");
    QCOMPARE(grid.ColCount(), 4);
    QCOMPARE(grid.RowCount(), 3);
    // The expected texts are listed row by row, so cell (col, row) sits at index row * 4 + col,
    // while Cell() takes the column first.
    const QStringList expected = {
        "Row - Col", "Col 1", "Col 2", "Col 3", "Row 1", "", "", "", "Row 2", "", "", "",
    };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            QCOMPARE(grid.Cell(col, row), expected[row * 4 + col]);
            if (QLineEdit* editor = grid.CellEditor(col, row))
                QCOMPARE(editor->text(), QString());
        }
    // What the user sees in the headers.
    QCOMPARE(grid.horizontalHeader()->model()->headerData(2, Qt::Horizontal).toString(), "Col 3");
    QCOMPARE(grid.verticalHeader()->model()->headerData(1, Qt::Vertical).toString(), "Row 2");
    // The vertical header must be wide enough to show the corner text in full.
    QVERIFY2(grid.verticalHeader()->width() >= grid.fontMetrics().horizontalAdvance("Row - Col"),
             "corner text cut off");

    // With no data rows and a negative column count, only the corner header cell remains.
    d.Prepare(0, -3);
    QCOMPARE(grid.ColCount(), 1);
    QCOMPARE(grid.RowCount(), 1);
    QCOMPARE(grid.Cell(0, 0), "Row - Col");
}

void DialogsTests::cellsOutsideTheGridReadEmptyAndIgnoreWrites()
{
    TMatrixGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(2);
    // The cases are one step outside each edge, a column and a row just past the end, and the
    // extreme int values; every write must be ignored, every read must come back empty, and none
    // of these cells may have an editor.
    for (auto [col, row] : {std::pair{-1, 0}, {0, -1}, {3, 1}, {1, 2}, {INT_MAX, INT_MAX}, {INT_MIN, 1}}) {
        grid.SetCell(col, row, "x");
        QCOMPARE(grid.Cell(col, row), QString());
        QVERIFY(!grid.CellEditor(col, row));
    }
    grid.SetCell(2, 1, "5");
    QCOMPARE(grid.Cell(2, 1), "5");
    // A value set on a data cell shows in that cell's editor as well.
    QCOMPARE(grid.CellEditor(2, 1)->text(), "5");

    // A paste into a grid without data cells leaves its headers alone.
    TMatrixGrid empty;
    empty.SetCell(0, 0, "Row - Col");
    // A grid with no data cells has nowhere to put the pasted values, so all four are reported
    // once as left out, and nothing is written to the header.
    QSignalSpy leftOut(&empty, &TMatrixGrid::ValuesLeftOut);
    empty.PasteText(nullptr, "1 2\n3 4");
    QCOMPARE(empty.Cell(0, 0), "Row - Col");
    QCOMPARE(leftOut.size(), 1);
    QCOMPARE(leftOut[0][0].toInt(), 4);
}

// The grid opens with its first cell current and focused; Tab and Return
// walk the cells in reading order and leave for OK after the last one.
void DialogsTests::keysWalkTheCellsInReadingOrder_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
}

void DialogsTests::keysWalkTheCellsInReadingOrder()
{
    QFETCH(int, key);
    TEnterMatDlg& d = *FEnterMat;
    // The focus is left on the last cell of a larger grid, so the check below shows that Prepare
    // moves the current cell back to the first one.
    d.Prepare(3, 3);
    d.MatrixGrid->CellEditor(3, 2)->setFocus();  // where the last entry ended
    d.Prepare(2, 3);
    ShowActive(&d);
    // The cells are listed as (column, row) in reading order: across the first row, then across
    // the second.
    const std::vector<std::pair<int, int>> cells = {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}};
    for (auto [col, row] : cells) {
        QCOMPARE(d.focusWidget(), d.MatrixGrid->CellEditor(col, row));
        // The model index is one less in each direction, since the headers are drawn by the header
        // views and are not rows or columns of the model.
        QCOMPARE(d.MatrixGrid->currentIndex(), d.MatrixGrid->model()->index(row - 1, col - 1));
        PressKey(&d, Qt::Key(key));
    }
    // The key pressed on the last cell moves the focus out of the grid to OK rather than wrapping
    // to the first cell.
    QCOMPARE(d.focusWidget(), d.BitBtn1);
    PressTab(&d, false);
    QCOMPARE(d.focusWidget(), d.MatrixGrid->CellEditor(3, 2));
    for (auto cell = cells.rbegin() + 1; cell != cells.rend(); ++cell) {
        PressTab(&d, false);
        QCOMPARE(d.focusWidget(), d.MatrixGrid->CellEditor(cell->first, cell->second));
    }
    // One more Shift+Tab from the first cell leaves the grid for CancelBtn.
    PressTab(&d, false);
    QCOMPARE(d.focusWidget(), d.CancelBtn);
}

// A 2 x 3 matrix typed row by row through the keyboard; after the last cell
// the moving key reaches OK, and Return there closes the dialog.
void DialogsTests::cellsTypedIntoTheGridReadBack_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("Return") << int(Qt::Key_Return);
}

void DialogsTests::cellsTypedIntoTheGridReadBack()
{
    QFETCH(int, key);
    TEnterMatDlg& d = *FEnterMat;
    d.Prepare(2, 3);
    ShowActive(&d);
    d.setResult(-1);
    // The values include an empty cell and one with blanks around it; each cell must read back
    // exactly as it was typed.
    const QStringList typed = {"1", "-2.5", "3e4", "4", "", " 6 "};
    for (const QString& text : typed) {
        QTest::keyClicks(d.focusWidget(), text);
        PressKey(&d, Qt::Key(key));
        // Even Return, while in a cell, only moves on to the next cell and never closes the
        // dialog.
        QVERIFY(d.isVisible());
    }
    QCOMPARE(d.focusWidget(), d.BitBtn1);
    PressKey(&d, Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(!d.isVisible());
    for (int row = 1; row <= 2; ++row)
        for (int col = 1; col <= 3; ++col)
            QCOMPARE(d.MatrixGrid->Cell(col, row), typed[(row - 1) * 3 + col - 1]);
}

// Text still in a cell editor reaches the cell when the dialog closes with
// OK, however OK is given.
void DialogsTests::okCommitsTheCellBeingEdited_data()
{
    QTest::addColumn<bool>("focused");  // false: an editor that never had the focus
    QTest::addColumn<bool>("byKey");    // Return in the cell and on OK instead of a click
    QTest::newRow("OK button") << true << false;
    QTest::newRow("Return key") << true << true;
    QTest::newRow("OK button, editor without focus") << false << false;
}

void DialogsTests::okCommitsTheCellBeingEdited()
{
    QFETCH(bool, focused);
    QFETCH(bool, byKey);
    TEnterMatDlg& d = *FEnterMat;
    d.Prepare(2, 2);
    ShowActive(&d);
    d.setResult(-1);
    QLineEdit* editor = d.MatrixGrid->CellEditor(2, 2);
    if (focused) {
        editor->setFocus();
        QTest::keyClicks(editor, "0.5");
    } else {
        editor->setText("0.5");
    }
    // The typed text sits in the editor and has not yet been stored in the cell.
    QCOMPARE(d.MatrixGrid->Cell(2, 2), QString());  // still in the editor
    if (byKey) {
        // (2, 2) is the last cell of the 2 x 2 grid, so Return stores its text and moves on to OK.
        QTest::keyClick(editor, Qt::Key_Return);  // the last cell: on to OK
        QCOMPARE(d.MatrixGrid->Cell(2, 2), "0.5");
        QCOMPARE(d.focusWidget(), d.BitBtn1);
        QTest::keyClick(d.BitBtn1, Qt::Key_Return);
    } else
        d.BitBtn1->click();  // a click that leaves the focus where it is
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.MatrixGrid->Cell(2, 2), "0.5");
}

using TBlock = QList<QStringList>;

void DialogsTests::pastedBlocksSplitIntoRowsAndCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("decimalSeparator");
    QTest::addColumn<TBlock>("rows");
    const QChar point = u'.', comma = u',';
    QTest::newRow("spreadsheet rows") << "1\t2\t3\r\n4\t5\t6\r\n"
                                      << point << TBlock{{"1", "2", "3"}, {"4", "5", "6"}};
    // Each tab separates two fields, so empty fields stay as empty cells; the last line has no
    // line break and still makes a row.
    QTest::newRow("empty spreadsheet cells") << "\t2\t\n\t\t" << point << TBlock{{"", "2", ""}, {"", "", ""}};
    // Blanks around a value are dropped, ";;" leaves an empty cell, and a lone carriage return
    // also ends a row.
    QTest::newRow("semicolons with blanks") << "1 ; 2;;3 \r4" << point << TBlock{{"1", "2", "", "3"}, {"4"}};
    // With a decimal point, commas separate values, whether or not a blank follows them.
    QTest::newRow("commas beside a decimal point") << "1.5, 2,3" << point << TBlock{{"1.5", "2", "3"}};
    // With a decimal comma, "1,5" stays one value, and blanks and semicolons separate the values.
    QTest::newRow("commas as decimal separator") << "1,5 2,25;3" << comma << TBlock{{"1,5", "2,25", "3"}};
    // A run of blanks, including a no-break space, counts as a single separator; blank lines add
    // no rows, and a non-number such as "x" is kept as it is.
    QTest::newRow("runs of blanks") << "  1   -2e3 \u00a0 x \n\n \n 4" << point
                                    << TBlock{{"1", "-2e3", "x"}, {"4"}};
    // Brackets around a whole row are dropped, and the empty "[]" adds no row.
    QTest::newRow("printed rows") << "[ 1 2.50E-01 ]\n[ -3 4 ]\n[]" << point
                                  << TBlock{{"1", "2.50E-01"}, {"-3", "4"}};
    QTest::newRow("brackets inside a row stay") << "[1 [2] 3]" << point << TBlock{{"1", "[2]", "3"}};
    // Text made only of blanks and line breaks gives no rows at all.
    QTest::newRow("nothing") << " \n\r\n" << point << TBlock{};
    // The forms Copy as Octave and Copy as CSV write.
    QTest::newRow("one-line matrix") << "[1 -2.5; 3e-7 4]" << point << TBlock{{"1", "-2.5"}, {"3e-7", "4"}};
    QTest::newRow("one-line matrix, commas and line breaks")
        << " [1, 2;\n 3, 4;] " << point << TBlock{{"1", "2"}, {"3", "4"}};
    QTest::newRow("one-line column") << "[1; 2; 3]" << point << TBlock{{"1"}, {"2"}, {"3"}};
    QTest::newRow("one-line row stays a row") << "[1 2 3]" << point << TBlock{{"1", "2", "3"}};
    // Under a decimal comma, the points in a one-line matrix are turned into commas, so "1.5"
    // becomes "1,5".
    QTest::newRow("one-line matrix under a decimal comma")
        << "[1.5 2; 3 0.25]" << comma << TBlock{{"1,5", "2"}, {"3", "0,25"}};
    QTest::newRow("one-line row under a decimal comma") << "[1.5 2]" << comma << TBlock{{"1,5", "2"}};
    // A printed row already written with a decimal comma keeps its value unchanged.
    QTest::newRow("printed row under a decimal comma")
        << "[ 1,50E+00 2 ]" << comma << TBlock{{"1,50E+00", "2"}};
    QTest::newRow("CSV rows") << "1,2.5\r\n3,4\r\n" << point << TBlock{{"1", "2.5"}, {"3", "4"}};
    // A quoted CSV field keeps the comma inside it as part of the value, with the quotes removed.
    QTest::newRow("CSV quotes") << "\"1,5\";\"2\"\r\n" << comma << TBlock{{"1,5", "2"}};
}

void DialogsTests::pastedBlocksSplitIntoRowsAndCells()
{
    QFETCH(QString, text);
    QFETCH(QChar, decimalSeparator);
    QFETCH(TBlock, rows);
    QCOMPARE(SplitPastedBlock(text, decimalSeparator), rows);
}

// A lone surrogate makes a text invalid UTF-16, where regular expressions
// match nothing: the line breaks must still split rows, and the expression
// line must still get one line.
void DialogsTests::pastedTextThatIsNotValidUtf16StillSplitsAtLineBreaks()
{
    const QString surrogate(QChar(0xD800));
    const QString text = QStringLiteral("1\t") + surrogate + QStringLiteral("\r\n3\r4");
    // The invalid character stays as a cell of its own, and both "\r\n" and a lone "\r" still
    // split the rows.
    QCOMPARE(SplitPastedBlock(text, u'.'), (TBlock{{"1", surrogate}, {"3"}, {"4"}}));
    QCOMPARE(SplitPastedBlock(QStringLiteral("[1 ") + surrogate + QStringLiteral("\r2]"), u'.'),
             (TBlock{{"1", surrogate}, {"2"}}));
    // The line breaks between the parts become a single blank, so "\r\n\n" between "a" and "b"
    // leaves one space.
    QCOMPARE(PastedExpression(QStringLiteral("a") + surrogate + QStringLiteral("\r\n\nb")),
             QStringLiteral("a") + surrogate + QStringLiteral(" b"));
}

// A 2 x 3 grid whose cells hold "." receives a pasted text in the cell
// given, by Ctrl+V or by Paste in the cell's context menu. Every cell is
// compared once the editors are committed; the note tells what was left out.
void DialogsTests::pasteFillsTheCellsFromTheCurrentOne_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QPoint>("start");  // (column, row)
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<QStringList>("cells");  // row by row
    QTest::addColumn<QString>("note");
    // (1, 1) is the top-left data cell.
    const QPoint first(1, 1);
    QTest::newRow("tabs") << "1\t2\t3\n4\t5\t6\n"
                          << first << false << QStringList{"1", "2", "3", "4", "5", "6"} << "";
    QTest::newRow("semicolons, by the menu")
        << "1;2;3\r\n4; 5 ;6" << first << true << QStringList{"1", "2", "3", "4", "5", "6"} << "";
    QTest::newRow("commas") << "1,2.5,3\n4, 5,6" << first << false
                            << QStringList{"1", "2.5", "3", "4", "5", "6"} << "";
    QTest::newRow("blanks") << "1   2 3\n  4 5\t6" << first << false
                            << QStringList{"1", "2", "3", "4", "5", "6"} << "";
    QTest::newRow("printed rows") << "[ 1 2.50E-01 3 ]\n[ 4 5 -6.00E+00 ]" << first << false
                                  << QStringList{"1", "2.50E-01", "3", "4", "5", "-6.00E+00"} << "";
    // Three rows of four values pasted at (1, 1) fill the 2 x 3 grid; the 12 - 6 = 6 values
    // outside it are counted in the note.
    QTest::newRow("more rows and columns than the grid")
        << "1 2 3 4\n5 6 7 8\n9 10 11 12" << first << false << QStringList{"1", "2", "3", "5", "6", "7"}
        << "6 values fell outside the grid and were left out.";
    // From (2, 2), 7 and 8 fill the rest of the second row, and 9 would need a third row, so one
    // value is left out.
    QTest::newRow("from the current cell on, by the menu")
        << "7 8\n9" << QPoint(2, 2) << true << QStringList{".", ".", ".", ".", "7", "8"}
        << "1 value fell outside the grid and was left out.";
    QTest::newRow("an empty line") << "1 2 3\n\n4 5 6" << first << false
                                   << QStringList{"1", "2", "3", "4", "5", "6"} << "";
    QTest::newRow("empty spreadsheet cells")
        << "1\t\t3\n\t5\t" << first << false << QStringList{"1", "", "3", "", "5", ""} << "";
    QTest::newRow("a non-number") << "1 abc 3" << first << false
                                  << QStringList{"1", "abc", "3", ".", ".", "."} << "";
    // A single value, even with brackets and a line break, is inserted into the editor's text like
    // an ordinary paste, so it joins the "." already there and gives ".7".
    QTest::newRow("one value goes in at the cursor")
        << "[ 7 ]\n"
        << QPoint(3, 2) << false << QStringList{".", ".", ".", ".", ".", ".7"} << "";
    QTest::newRow("one value, by the menu")
        << "7" << QPoint(3, 2) << true << QStringList{".", ".", ".", ".", ".", ".7"} << "";
    // A paste with no values changes no cell and shows no note.
    QTest::newRow("nothing to paste") << " \n" << first << false << QStringList(6, ".") << "";
}

void DialogsTests::pasteFillsTheCellsFromTheCurrentOne()
{
    QFETCH(QString, clipboard);
    QFETCH(QPoint, start);
    QFETCH(bool, byMenu);
    QFETCH(QStringList, cells);
    QFETCH(QString, note);
    TEnterMatDlg& d = *FEnterMat;
    TMatrixGrid& grid = *d.MatrixGrid;
    // A note left from an earlier paste goes when the grid is readied.
    d.Prepare(1, 1);
    grid.PasteText(grid.CellEditor(1, 1), QStringLiteral("1 2"));
    QVERIFY(!d.PasteNote->text().isEmpty());
    d.Prepare(2, 3);
    QVERIFY(d.PasteNote->isHidden());
    QVERIFY(d.PasteNote->text().isEmpty());
    for (int row = 1; row <= 2; ++row)
        for (int col = 1; col <= 3; ++col)
            grid.SetCell(col, row, QStringLiteral("."));
    ShowActive(&d);
    QLineEdit* editor = grid.CellEditor(start.x(), start.y());
    editor->setFocus();
    QCOMPARE(d.focusWidget(), editor);

    QGuiApplication::clipboard()->setText(clipboard);
    if (byMenu) {
        // The test takes the menu that is returned and deletes it when this block ends.
        std::unique_ptr<QMenu> menu(grid.CreateCellMenu(editor));
        QAction* paste = nullptr;
        for (QAction* action : menu->actions())
            if (action->text().startsWith(QStringLiteral("&Paste")))
                paste = action;
        QVERIFY(paste);
        QCOMPARE(menu->actions().size(), 9);  // the line edit's own items, Paste included
        QVERIFY(paste->isEnabled());
        paste->trigger();
    } else {
        QTest::keySequence(editor, QKeySequence::Paste);
    }
    // Committing moves any text still in the editors into their cells before the cells are read.
    grid.CommitEditors();
    QStringList filled;
    for (int row = 1; row <= 2; ++row)
        for (int col = 1; col <= 3; ++col)
            filled << grid.Cell(col, row);
    QCOMPARE(filled, cells);
    QCOMPARE(d.PasteNote->text(), note);
    QCOMPARE(d.PasteNote->isVisibleTo(&d), !note.isEmpty());
    // The note must fit inside the dialog without resizing it; the dialog keeps the fixed 450 x
    // 201 size checked in captionSizeAndFont.
    QVERIFY(d.rect().contains(d.PasteNote->geometry()));
    // Pasting leaves the focus in the cell where the paste was made.
    QCOMPARE(d.focusWidget(), editor);
    QCOMPARE(d.size(), QSize(450, 201));
}

void DialogsTests::iconIs32By32InSixteenColours()
{
    const QImage icon = ProgramIconImage();
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.format(), QImage::Format_Indexed8);
    QCOMPARE(icon.colorCount(), 16);
    std::set<int> used;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            used.insert(icon.pixelIndex(x, y));
    // Every pixel must use one of the 16 palette entries, and at least three distinct entries must
    // appear.
    QVERIFY(*used.rbegin() < 16);
    QVERIFY(used.size() >= 3);
    // The 32 x 32 pixmap is stretched to fill the label, which controlGeometry places at 65 x 57.
    QVERIFY(FAbout->ProgramIcon->hasScaledContents());
    QCOMPARE(FAbout->ProgramIcon->pixmap().size(), QSize(32, 32));
    QCOMPARE(FAbout->ProgramIcon->parentWidget(), FAbout->Panel1);
}

QTEST_MAIN(DialogsTests)
#include "DialogsTests.moc"
