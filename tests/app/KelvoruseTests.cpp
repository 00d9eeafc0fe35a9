// The main window driven through its menu: operands placed in the engine,
// fixed random draws, and the lines each command appends compared line for
// line; message boxes are recorded and answered without blocking.
#include <QtTest>
#include <QLineEdit>

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <stdexcept>

#include "Kelvoruse.h"
#include "StoredDescription.h"
#include "WindowHarness.h"

using Kelvor::Integer;
using Kelvor::MaxDim;
using Kelvor::TMatrix;

class KelvoruseTests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void startupWithFixedDraws();
    void startupShape();
    void windowLayout();
    void menu_data();
    void menu();
    void hint_data();
    void hint();

    void addedItemsRunTheirCommands();
    void fractionsItemTogglesTheExactRoute();
    void errors_data();
    void errors();

    void restoreProperties_data();
    void restoreProperties();
};

// Runs once before all the tests of this class.
void KelvoruseTests::initTestCase()
{
    // Number texts use the default locale's decimal separator.
    QLocale::setDefault(QLocale::c());
}

void KelvoruseTests::startupWithFixedDraws()
{
    // The queued draws: the first picks order 2, and the next four fill the matrix row by row as
    // [1 2; 3 4].
    Harness h({1, 1, 2, 3, 4});
    QCOMPARE(h.Lines(), QStringList({"A random matrix ", "[ 1 2 ]", "[ 3 4 ]"}));
    QCOMPARE(h.Engine().RowNr1, Integer(2));
    QCOMPARE(h.Engine().ColNr1, Integer(2));
    // All five draws were used, and no message box appeared.
    QVERIFY(h.Draws.isEmpty());
    QVERIFY(h.Messages.isEmpty());

    // The stored description restores the published properties.
    const QStringList expected = {"RowNr1",  "2",        "ColNr1",         "2", "RowNr2",  "1",
                                  "ColNr2",  "1",        "MatrixAccuracy", "3", "MatFunc", "fdDeterminant",
                                  "MatProc", "fdInverse"};
    // expected holds pairs of name and value, so k steps by two and k + 1 is the value.
    for (int k = 0; k < expected.size(); k += 2)
        QCOMPARE(QString::fromStdString(h.Engine().GetPropertyText(expected[k].toStdString())),
                 expected[k + 1]);
    QCOMPARE(h.Form.windowTitle(), QStringLiteral("Matrix application version 1.0"));
}

// With the window's own generator: a caption and n lines of n digits.
void KelvoruseTests::startupShape()
{
    // Twenty fresh windows each draw their own start-up matrix, so the shape is checked across
    // many draws.
    for (int run = 0; run < 20; ++run) {
        TMatrixForm form;
        const QStringList lines =
            Child<QPlainTextEdit>(form, QStringLiteral("Memo1"))->toPlainText().split(QLatin1Char('\n'));
        // The memo text has no trailing newline, so n rows remain after the caption line.
        const int n = lines.size() - 1;
        QVERIFY2(n >= 1 && n <= 5, qPrintable(lines.join('|')));
        QCOMPARE(lines[0], QStringLiteral("A random matrix "));
        // A row is n single digits, each followed by a space, between "[ " and "]".
        const QRegularExpression row(QStringLiteral("^\\[ ([0-9] ){%1}\\]$").arg(n));
        for (int i = 1; i <= n; ++i)
            QVERIFY2(row.match(lines[i]).hasMatch(), qPrintable(lines[i]));
        QCOMPARE(form.Engine().RowNr1, Integer(n));
        QCOMPARE(form.Engine().ColNr1, Integer(n));
    }
}

void KelvoruseTests::windowLayout()
{
    Harness h;
    h.Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h.Form));
    QCOMPARE(h.Form.frameGeometry().size(), QSize(506, 386));

    // The status line runs along the bottom edge; the text area fills the rest.
    const QWidget* client = h.Form.centralWidget();
    const QRect status = Child<TStatusLine>(h.Form, "Statusline")->geometry();
    QCOMPARE(status.height(), 20);
    QCOMPARE(status.width(), client->width());
    // QRect::bottom is top + height - 1, hence the + 1 wherever one widget must begin on the next
    // pixel row.
    QCOMPARE(status.bottom(), client->rect().bottom());
    // The expression line lies between them.
    const QRect expression = Child<QLineEdit>(h.Form, "ExpressionLine")->geometry();
    QCOMPARE(h.Memo()->geometry().bottom() + 1, expression.top());
    QCOMPARE(expression.bottom() + 1, status.top());
    QCOMPARE(expression.width(), client->width());
    QCOMPARE(h.Memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(!h.Memo()->isReadOnly());
    QCOMPARE(h.Memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(h.Memo()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // New lines scroll into view.
    for (int k = 0; k < 200; ++k)
        h.Form.Write_Message(QStringLiteral("line %1").arg(k));
    // processEvents lets the scrolling take effect before the bar is read.
    QCoreApplication::processEvents();
    const QScrollBar* bar = h.Memo()->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
}

void KelvoruseTests::menu_data()
{
    QTest::addColumn<QString>("menu");
    // An item is written as its object name, caption and status tip joined by '|', and a separator
    // as "-"; titles in the menu bar have empty tips.
    QTest::addColumn<QStringList>("items");  // "name|caption|hint", or "-"

    QTest::newRow("menu bar") << "MainMenu1"
                              << QStringList{"File1|Fi&le|",
                                             "Edit1|&Edit|",
                                             "Matrixprocedures1|&Matrixprocedures|",
                                             "Matrixfunctions1|Matrix&functions|",
                                             "Arithmetic1|Ar&ithmetic|",
                                             "About1|&About|"};
    QTest::newRow("Edit") << "Edit1"
                          << QStringList{
                                 "Entermatrix1|Enter &matrix|Enter a new matrix",
                                 "Randommatrix1|&Random matrix|Generate a random matrix",
                                 "Specialmatrices1|&Special matrices|",
                                 "-",
                                 "Accuracy1|&Accuracy|Set accuracy of matrixcalculations",
                                 "Fractions1|Fractio&ns|Show exact fractions where a result is rational",
                                 "Showsteps1|Show s&teps|",
                                 "-",
                                 "Clear1|&Clear|Clear this memo",
                                 "Print1|&Print|Print the contents of this memo",
                                 "Copymatrix1|C&opy matrix|",
                                 "-",
                                 "Font1|&Font|Change the font of the memo",
                                 "Backgroundcolor1|&Background color|Set the backgroundcolor for the memo",
                                 "Workspacepanel1|&Workspace panel|Show or hide the names of the expression line",
                                 "-",
                                 "Exit1|&Exit|Shut this program down"};
    QTest::newRow("File")
        << "File1"
        << QStringList{"OpenWorkspace1|&Open Workspace...|Add the names of a workspace file to the workspace",
                       "SaveWorkspaceAs1|&Save Workspace As...|Write every name of the workspace to a file",
                       "-",
                       "ImportCSV1|&Import CSV...|Read a CSV file into a name or the current matrix",
                       "ExportCSV1|E&xport CSV...|Write the current matrix to a CSV file",
                       "-",
                       "SaveOutputAs1|Save O&utput As...|Save the lines of this memo as a text file"};
    QTest::newRow("Copy matrix")
        << "Copymatrix1"
        << QStringList{"CopyAsText1|Copy as &Text|Copy the current matrix as the memo shows it",
                       "CopyAsOctave1|Copy as &Octave|Copy the current matrix as [1 2; 3 4]",
                       "CopyAsCSV1|Copy as C&SV|Copy the current matrix as comma-separated values",
                       "CopyAsLaTeX1|Copy as &LaTeX|Copy the current matrix as a LaTeX bmatrix"};
    QTest::newRow("Special matrices") << "Specialmatrices1"
                                      << QStringList{"Identity1|&Identity|Build an identitymatrix",
                                                     "Hilbert1|&Hilbert|Build a Hilbertmatrix",
                                                     "Vandermonde1|&Vandermonde|Build a Vandermondematrix"};
    QTest::newRow("Show steps")
        << "Showsteps1"
        << QStringList{
               "StepsOff1|&Off|Write the results only",
               "StepsOperations1|O&perations|Write the row operations before the results",
               "StepsMatrices1|Operations &and matrices|Write the row operations and the matrix after "
               "each pivot column, at every order"};
    QTest::newRow("Matrixprocedures")
        << "Matrixprocedures1"
        << QStringList{"Inversematrix1|&Inverse matrix|Invert the current active matrix",
                       "Adjointmatrix1|&Adjoint matrix|Calculate the adjointmatrix",
                       "Transpose1|&Transpose|Transpose the current active matrix",
                       "-",
                       "Gauss1|&Gauss|Reduce the matrix to his (her?) Gaussnormalform",
                       "Hermite1|&Hermite|Reduce matrix to Hermitenormalform",
                       "-",
                       "LUFactorization1|&LU Factorization|Factorize matrix in L and U matrices",
                       "QRFactorization1|&QR Factorization|Factor the matrix into an orthogonal Q and an "
                       "upper triangular R"};
    QTest::newRow("Matrixfunctions")
        << "Matrixfunctions1"
        << QStringList{"Trace1|&Trace|Calculate the trace of the current active matrix",
                       "Determinant1|&Determinant|Find the determinant of the matrix",
                       "Rank1|&Rank|Find the rank of the matrix",
                       "-",
                       "Chareq1|&Char. eq.|Show the characteristic equation of the current matrix",
                       "Eigenvalues1|&Eigenvalues|Calculate the eigenvalues of the matrix",
                       "Eigenvectors1|Ei&genvectors|Calculate the eigenvectors of the matrix",
                       "-",
                       "VectorDot1|&Vector Dot|Calculate the scalarproduct of two vectors",
                       "VectorCross1|Vector Cr&oss|Calculate the crossproduct of 2 3-dimensional vectors",
                       "Absvalue1|&Abs. value|Calculate the absolute value (norm) of a matrix (vector)"};
    QTest::newRow("Arithmetic") << "Arithmetic1"
                                << QStringList{"Sum1|&Sum|Add 2 matrices",
                                               "Subtraction1|S&ubtraction|Subtract 2 matrices",
                                               "Product1|&Multiply|Multiply 2 matrices",
                                               "Scalarmult1|&Scalar mult.|multiply a matrix with a scalar",
                                               "MatrixtoPower1|Matrix to &Power|Raise a matrix to a power",
                                               "-",
                                               "Sysofequations1|Sys. of &equations|Solve the system whose "
                                               "augmented matrix [A | b] is the current matrix"};
    QTest::newRow("About") << "About1"
                           << QStringList{"Info1|&Info|Show Kelvor.txt", "-",
                                          "Author1|&Author|This program is made by..."};
}

void KelvoruseTests::menu()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    Harness h;
    // The container is found by object name anywhere under the window; for "MainMenu1", its
    // actions are the menu titles.
    const QWidget* container = h.Form.findChild<QWidget*>(menu);
    QVERIFY(container);
    QStringList actual;
    // actions() keeps menu order, so the comparison also checks order and where the separators
    // fall.
    for (const QAction* item : container->actions()) {
        if (item->isSeparator()) {
            actual << QStringLiteral("-");
            continue;
        }
        actual << item->objectName() + '|' + item->text() + '|' + item->statusTip();
        // Every item must be enabled and have no keyboard shortcut; only the & access keys remain.
        QVERIFY(item->isEnabled());
        QVERIFY(item->shortcut().isEmpty());
    }
    QCOMPARE(actual, items);
}

void KelvoruseTests::hint_data()
{
    QTest::addColumn<QStringList>("path");  // menus opened from the menu bar, then the item
    QTest::addColumn<QString>("expected");

    QTest::newRow("item with a hint") << QStringList{"Edit1", "Randommatrix1"} << "Generate a random matrix";
    QTest::newRow("item beyond the first set")
        << QStringList{"Matrixfunctions1", "Eigenvectors1"} << "Calculate the eigenvectors of the matrix";
    QTest::newRow("submenu item") << QStringList{"Edit1", "Specialmatrices1", "Hilbert1"}
                                  << "Build a Hilbertmatrix";
    QTest::newRow("submenu without a hint") << QStringList{"Edit1", "Specialmatrices1"} << "";
    QTest::newRow("menu bar title") << QStringList{"About1"} << "";
}

void KelvoruseTests::hint()
{
    QFETCH(QStringList, path);
    QFETCH(QString, expected);
    Harness h;
    h.Form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h.Form));
    // The status line is preset, so an empty expected value proves the hint cleared it rather than
    // leaving it unchanged.
    Child<TStatusLine>(h.Form, "Statusline")->setText(QStringLiteral("something else"));

    // Highlight each step of the path in turn, starting in the menu bar.
    QWidget* container = Child<QMenuBar>(h.Form, "MainMenu1");
    // Each name is activated in the container opened by the step before it; an item with a submenu
    // makes that submenu the next container.
    for (const QString& name : path) {
        QAction* item = h.Item(name);
        if (auto* bar = qobject_cast<QMenuBar*>(container))
            bar->setActiveAction(item);
        else
            static_cast<QMenu*>(container)->setActiveAction(item);
        // processEvents delivers the hover to the status line before the next step.
        QCoreApplication::processEvents();
        if (item->menu())
            container = item->menu();
    }
    QCOMPARE(Child<TStatusLine>(h.Form, "Statusline")->text(), expected);
    // Deactivating the menu bar closes the menus that were opened before the harness is destroyed.
    Child<QMenuBar>(h.Form, "MainMenu1")->setActiveAction(nullptr);
    QVERIFY(h.Messages.isEmpty());
}

// The items added to the first set run their commands from the menu.
void KelvoruseTests::addedItemsRunTheirCommands()
{
    // Each item is paired with the first line it must write for the 2 x 2 identity.
    const QList<QPair<QString, QString>> items = {
        {"QRFactorization1", "Q matrix = "},
        {"Sysofequations1", "Least-squares solution of the system:"},
        {"Eigenvectors1", "Eigenvalue 1: 1.00E+00"}};
    for (const auto& [item, firstLine] : items) {
        // A fresh harness for each item keeps one command's result from becoming the next
        // command's operand.
        Harness h;
        h.SetMatrix({{1, 0}, {0, 1}});
        const QStringList lines = h.Run(item);
        QVERIFY(h.Messages.isEmpty());
        QVERIFY2(!lines.isEmpty() && lines[0] == firstLine, qPrintable(item + ": " + lines.join('|')));
    }
}

// Unchecked at start; checked, the start-up matrix (random digits, exact)
// takes the exact route; the setter keeps the item and the commands in step.
void KelvoruseTests::fractionsItemTogglesTheExactRoute()
{
    Harness h;
    auto* item = Child<QAction>(h.Form, "Fractions1");
    QVERIFY(item->isCheckable());
    QVERIFY(!item->isChecked());
    QVERIFY(!h.Form.Fractions());
    // The decimal route's determinant of the start-up matrix is kept for the comparisons below.
    const QStringList decimal = h.Run(QStringLiteral("Determinant1"));
    h.Run(QStringLiteral("Fractions1"));
    QVERIFY(h.Form.Fractions());
    // The exact route gives 0, where the decimal route wrote a different text.
    QCOMPARE(h.Run(QStringLiteral("Determinant1")), QStringList{"Determinant of matrix = 0"});
    QVERIFY(decimal != QStringList{"Determinant of matrix = 0"});
    // The setter unchecks the item and puts the commands back on the decimal route, so the earlier
    // decimal text returns.
    h.Form.SetFractions(false);
    QVERIFY(!item->isChecked());
    QCOMPARE(h.Run(QStringLiteral("Determinant1")), decimal);
}

void KelvoruseTests::errors_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<TRows>("matrix");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QStringList>("expected");  // lines written before the error
    QTest::addColumn<QString>("message");

    // Draw 9 fills the second operand, which is written before the product 9e38 overflows the
    // engine's real type.
    QTest::newRow("product overflows after its operand is shown")
        << "Product1" << TRows{{1e38}} << QList<int>{9} << QStringList{"Another random matrix ", "[ 9 ]"}
        << "Floating point overflow";
    QTest::newRow("scalar multiple overflows")
        << "Scalarmult1" << TRows{{1e38}} << QList<int>{99} << QStringList{} << "Floating point overflow";
    // 1.7e38 + 1.7e38 overflows the same way, although each entry fits.
    QTest::newRow("trace overflows") << "Trace1" << TRows{{1.7e38, 0}, {0, 1.7e38}} << QList<int>{}
                                     << QStringList{} << "Floating point overflow";
    // Draw 1 gives order 2 and draw 0 gives order 1, so the range 0..4 gives orders 1 to 5; a draw
    // of 5 lies outside it.
    QTest::newRow("draw outside its range")
        << "Randommatrix1" << TRows{{1}} << QList<int>{5} << QStringList{} << "Random draw 5 outside 0..4";
}

// An error ends the command: earlier lines stay, its text reaches an error
// message box, and the window goes on working.
void KelvoruseTests::errors()
{
    QFETCH(QString, item);
    QFETCH(TRows, matrix);
    QFETCH(QList<int>, draws);
    QFETCH(QStringList, expected);
    QFETCH(QString, message);

    Harness h;
    h.SetMatrix(matrix);
    h.Draws = draws;
    // The memo's earlier text must survive the failed command.
    h.Memo()->setPlainText(QStringLiteral("earlier line"));
    h.Item(item)->trigger();
    QCOMPARE(h.Lines(), QStringList{"earlier line"} + expected);
    QCOMPARE(h.Messages.size(), 1);
    QCOMPARE(h.Messages[0].Kind, TMessageKind::Error);
    QCOMPARE(h.Messages[0].Text, message);
    // Exactly one box appears: an error box whose only button is OK.
    QCOMPARE(h.Messages[0].Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The engine leaves its fields as they were when an error leaves it.
    QCOMPARE(h.CurrentMatrix(), AsStored(matrix));

    // Draw 0 gives order 1 and draw 6 the single entry, so the last two lines show a 1 x 1 random
    // matrix.
    h.Draws = {0, 6};
    h.Item(QStringLiteral("Randommatrix1"))->trigger();
    QCOMPARE(h.Lines().mid(h.Lines().size() - 2), QStringList({"A random matrix ", "[ 6 ]"}));
}

void KelvoruseTests::restoreProperties_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("error");  // empty when the description is sound
    QTest::addColumn<QString>("accuracy");
    QTest::addColumn<QString>("procedure");

    // Comment lines and blank lines are skipped, the spaces around '=' are optional, and both
    // lines are applied.
    QTest::newRow("values") << "# comment\n\nKelvor1.MatrixAccuracy = 5\nKelvor1.MatProc=fdHermite\n"
                            << ""
                            << "5"
                            << "fdHermite";
    // A line for another component is skipped and leaves the defaults 3 and fdInverse.
    QTest::newRow("other components are ignored") << "Other1.MatrixAccuracy = 9\n"
                                                  << ""
                                                  << "3"
                                                  << "fdInverse";
    QTest::newRow("unknown property") << "Kelvor1.Colour = 5"
                                      << "line 1: unknown property Colour"
                                      << "3"
                                      << "fdInverse";
    QTest::newRow("bad value") << "\nKelvor1.MatrixAccuracy = many"
                               << "line 2: 'many' is not a valid"
                               << "3"
                               << "fdInverse";
    QTest::newRow("no equals sign") << "Kelvor1.MatrixAccuracy 5"
                                    << "line 1: expected Component.Property = Value"
                                    << "3"
                                    << "fdInverse";
}

void KelvoruseTests::restoreProperties()
{
    QFETCH(QString, description);
    QFETCH(QString, error);
    QFETCH(QString, accuracy);
    QFETCH(QString, procedure);

    // Each row starts from a fresh engine with its default properties.
    Kelvor::TKelvor engine(nullptr);
    QString thrown;
    // RestoreProperties reports a problem by throwing std::runtime_error, whose text is caught for
    // comparison.
    try {
        RestoreProperties(engine, QStringLiteral("Kelvor1"), description);
    } catch (const std::runtime_error& e) {
        thrown = QString::fromUtf8(e.what());
    }
    // A sound description must not throw; an unsound one must throw a message that contains the
    // expected part.
    QVERIFY2(error.isEmpty() ? thrown.isEmpty() : thrown.contains(error), qPrintable(thrown));
    // In every failing row, both properties still read as their defaults.
    QCOMPARE(QString::fromStdString(engine.GetPropertyText("MatrixAccuracy")), accuracy);
    QCOMPARE(QString::fromStdString(engine.GetPropertyText("MatProc")), procedure);
}

QTEST_MAIN(KelvoruseTests)
#include "KelvoruseTests.moc"
