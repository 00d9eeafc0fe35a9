// The main window driven through its menu: operands placed in the engine,
// fixed random draws, and the lines each command appends compared line for
// line; message boxes are recorded and answered without blocking.
#include <QtTest>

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

namespace {

QStringList Repeated(const QString& line, int count)
{
    QStringList lines;
    for (int k = 0; k < count; ++k)
        lines << line;
    return lines;
}

TRows Filled(int order, double value)
{
    return TRows(order, QList<double>(order, value));
}

}  // namespace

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

    void commands_data();
    void commands();
    void drawRanges_data();
    void drawRanges();
    void writeMatrix_data();
    void writeMatrix();
    void writeMessageCut();
    void errors_data();
    void errors();

    void restoreProperties_data();
    void restoreProperties();
};

void KelvoruseTests::initTestCase()
{
    // Number texts use the default locale's decimal separator.
    QLocale::setDefault(QLocale::c());
}

void KelvoruseTests::startupWithFixedDraws()
{
    Harness h({1, 1, 2, 3, 4});
    QCOMPARE(h.Lines(), QStringList({"A random matrix ", "[ 1 2 ]", "[ 3 4 ]"}));
    QCOMPARE(h.Engine().RowNr1, Integer(2));
    QCOMPARE(h.Engine().ColNr1, Integer(2));
    QVERIFY(h.Draws.isEmpty());
    QVERIFY(h.Messages.isEmpty());

    // The stored description restores the published properties.
    const QStringList expected = {"RowNr1", "2", "ColNr1", "2", "RowNr2", "1", "ColNr2", "1",
                                  "MatrixAccuracy", "3", "MatFunc", "fdDeterminant",
                                  "MatProc", "fdInverse"};
    for (int k = 0; k < expected.size(); k += 2)
        QCOMPARE(QString::fromStdString(h.Engine().GetPropertyText(expected[k].toStdString())),
                 expected[k + 1]);
    QCOMPARE(h.Form.windowTitle(), QStringLiteral("Matrix application version 1.0"));
}

// With the window's own generator: a caption and n lines of n digits.
void KelvoruseTests::startupShape()
{
    for (int run = 0; run < 20; ++run) {
        TMatrixForm form;
        const QStringList lines = Child<QPlainTextEdit>(form, QStringLiteral("Memo1"))->toPlainText().split(QLatin1Char('\n'));
        const int n = lines.size() - 1;
        QVERIFY2(n >= 1 && n <= 5, qPrintable(lines.join('|')));
        QCOMPARE(lines[0], QStringLiteral("A random matrix "));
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
    QCOMPARE(status.bottom(), client->rect().bottom());
    QCOMPARE(h.Memo()->geometry().bottom() + 1, status.top());
    QCOMPARE(h.Memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
    QVERIFY(!h.Memo()->isReadOnly());
    QCOMPARE(h.Memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(h.Memo()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // New lines scroll into view.
    for (int k = 0; k < 200; ++k)
        h.Form.Write_Message(QStringLiteral("line %1").arg(k));
    QCoreApplication::processEvents();
    const QScrollBar* bar = h.Memo()->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
}

void KelvoruseTests::menu_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("items");  // "name|caption|hint", or "-"

    QTest::newRow("menu bar") << "MainMenu1"
                              << QStringList{"Edit1|&Edit|", "Matrixprocedures1|&Matrixprocedures|",
                                             "Matrixfunctions1|Matrix&functions|",
                                             "Arithmetic1|Ar&ithmetic|", "About1|&About|"};
    QTest::newRow("Edit") << "Edit1"
                          << QStringList{"Entermatrix1|Enter &matrix|Enter a new matrix",
                                         "Randommatrix1|&Random matrix|Generate a random matrix",
                                         "Specialmatrices1|&Special matrices|",
                                         "-",
                                         "Accuracy1|&Accuracy|Set accuracy of matrixcalculations",
                                         "-",
                                         "Clear1|&Clear|Clear this memo",
                                         "Print1|&Print|Print the contents of this memo",
                                         "-",
                                         "Font1|&Font|Change the font of the memo",
                                         "Backgroundcolor1|&Background color|Set the backgroundcolor for the memo",
                                         "-",
                                         "Exit1|&Exit|Shut this program down"};
    QTest::newRow("Special matrices")
        << "Specialmatrices1"
        << QStringList{"Identity1|&Identity|Build an identitymatrix",
                       "Hilbert1|&Hilbert|Build a Hilbertmatrix",
                       "Vandermonde1|&Vandermonde|Build a Vandermondematrix"};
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
                       "QRFactorization1|&QR Factorization|Not implemented"};
    QTest::newRow("Matrixfunctions")
        << "Matrixfunctions1"
        << QStringList{"Trace1|&Trace|Calculate the trace of the current active matrix",
                       "Determinant1|&Determinant|Find the determinant of the matrix",
                       "Rank1|&Rank|Find the rank of the matrix",
                       "-",
                       "Chareq1|&Char. eq.|Show the characteristic equation of the current matrix",
                       "Eigenvalues1|&Eigenvalues|Calculate the eigenvalues of the matrix",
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
                                               "Sysofequations1|Sys. of &equations|Not implemented"};
    QTest::newRow("About") << "About1"
                           << QStringList{"Info1|&Info|Show Kelvor.txt", "-",
                                          "Author1|&Author|This program is made by..."};
}

void KelvoruseTests::menu()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    Harness h;
    const QWidget* container = h.Form.findChild<QWidget*>(menu);
    QVERIFY(container);
    QStringList actual;
    for (const QAction* item : container->actions()) {
        if (item->isSeparator()) {
            actual << QStringLiteral("-");
            continue;
        }
        actual << item->objectName() + '|' + item->text() + '|' + item->statusTip();
        QVERIFY(item->isEnabled());
        QVERIFY(item->shortcut().isEmpty());
    }
    QCOMPARE(actual, items);
}

void KelvoruseTests::hint_data()
{
    QTest::addColumn<QStringList>("path");  // menus opened from the menu bar, then the item
    QTest::addColumn<QString>("expected");

    QTest::newRow("item with a hint") << QStringList{"Edit1", "Randommatrix1"}
                                      << "Generate a random matrix";
    QTest::newRow("not implemented") << QStringList{"Matrixprocedures1", "QRFactorization1"}
                                     << "Not implemented";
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
    Child<TStatusLine>(h.Form, "Statusline")->setText(QStringLiteral("something else"));

    // Highlight each step of the path in turn, starting in the menu bar.
    QWidget* container = Child<QMenuBar>(h.Form, "MainMenu1");
    for (const QString& name : path) {
        QAction* item = h.Item(name);
        if (auto* bar = qobject_cast<QMenuBar*>(container))
            bar->setActiveAction(item);
        else
            static_cast<QMenu*>(container)->setActiveAction(item);
        QCoreApplication::processEvents();
        if (item->menu())
            container = item->menu();
    }
    QCOMPARE(Child<TStatusLine>(h.Form, "Statusline")->text(), expected);
    Child<QMenuBar>(h.Form, "MainMenu1")->setActiveAction(nullptr);
    QVERIFY(h.Messages.isEmpty());
}

void KelvoruseTests::commands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<TRows>("matrix");      // the current matrix before
    QTest::addColumn<QList<int>>("draws");  // every one must be used
    QTest::addColumn<int>("accuracy");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<TRows>("after");       // the current matrix after, when given

    const TRows m1234 = {{1, 2}, {3, 4}};
    const TRows singular = {{1, 2}, {2, 4}};
    const TRows none;
    auto add = [](const char* name, const char* item, const TRows& matrix, const QList<int>& draws,
                  const QStringList& expected, const TRows& after = {}, int accuracy = 3) {
        QTest::newRow(name) << QString::fromLatin1(item) << matrix << draws << accuracy << expected
                            << after;
    };

    // Random matrix: n = draw + 1, then n x n digits row by row.
    add("random matrix", "Randommatrix1", none, {1, 1, 2, 3, 4},
        {"A random matrix ", "[ 1 2 ]", "[ 3 4 ]"}, m1234);
    add("random matrix of order 5", "Randommatrix1", none, QList<int>{4} + QList<int>(25, 9),
        QStringList{"A random matrix "} + Repeated("[ 9 9 9 9 9 ]", 5), Filled(5, 9));

    // A random second operand, printed as the engine uses it.
    add("sum", "Sum1", m1234, {0, 1, 1, 0},
        {"Another random matrix ", "[ 0 1 ]", "[ 1 0 ]", "Sum of both = ", "[ 1 3 ]", "[ 4 4 ]"},
        {{1, 3}, {4, 4}});
    add("subtraction", "Subtraction1", m1234, {0, 1, 1, 0},
        {"Another random matrix ", "[ 0 1 ]", "[ 1 0 ]", "The first minus the second = ",
         "[ 1 1 ]", "[ 2 4 ]"});
    add("product", "Product1", m1234, {0, 1, 1, 0},
        {"Another random matrix ", "[ 0 1 ]", "[ 1 0 ]", "Product of both = ", "[ 2 1 ]",
         "[ 4 3 ]"});
    add("sum with a row", "Sum1", {{1, 2, 3}}, {4, 5, 6},
        {"Another random matrix ", "[ 4 5 6 ]", "Sum of both = ", "[ 5 7 9 ]"}, {{5, 7, 9}});
    add("subtraction with a column", "Subtraction1", {{1}, {2}, {3}}, {1, 1, 1},
        {"Another random matrix ", "[ 1 ]", "[ 1 ]", "[ 1 ]", "The first minus the second = ",
         "[ 0 ]", "[ 1 ]", "[ 2 ]"});
    add("product with a row", "Product1", {{1, 2}}, {1, 2, 3, 4},
        {"Another random matrix ", "[ 1 2 ]", "[ 3 4 ]", "Product of both = ", "[ 7 10 ]"},
        {{7, 10}});
    add("product with a column", "Product1", {{1}, {2}}, {3},
        {"Another random matrix ", "[ 3 ]", "Product of both = ", "[ 3 ]", "[ 6 ]"}, {{3}, {6}});

    // Random parameters shown in the caption.
    add("scalar 100", "Scalarmult1", {{1, 0.5}}, {99},
        {"Matrix multiplied with 100 =", "[ 100 50 ]"});
    add("scalar 1", "Scalarmult1", {{0.25}}, {0}, {"Matrix multiplied with 1 =", "[ 2.50E-01 ]"});
    add("power 0", "MatrixtoPower1", m1234, {0}, {"Matrix to power 0 =", "[ 1 0 ]", "[ 0 1 ]"});
    add("power 1", "MatrixtoPower1", m1234, {1}, {"Matrix to power 1 =", "[ 1 2 ]", "[ 3 4 ]"});
    add("power 3", "MatrixtoPower1", m1234, {3},
        {"Matrix to power 3 =", "[ 37 54 ]", "[ 81 118 ]"});
    // Whole numbers beyond 32 bits print in scientific notation.
    add("power beyond 32 bits", "MatrixtoPower1", Filled(5, 9), {9},
        QStringList{"Matrix to power 9 ="} +
            Repeated("[ 1.51E+14 1.51E+14 1.51E+14 1.51E+14 1.51E+14 ]", 5));
    add("power overflow", "MatrixtoPower1", {{1e20}}, {2}, {"Error occured!"}, {{1e20}});

    // Commands on the current matrix.
    add("transpose of a row", "Transpose1", {{1, 2, 3}}, {},
        {"Transposed matrix = ", "[ 1 ]", "[ 2 ]", "[ 3 ]"}, {{1}, {2}, {3}});
    add("trace", "Trace1", m1234, {}, {"Trace of matrix = 5.00E+00"});

    // Accuracy decides the digits of every non-whole number.
    add("accuracy 1", "Transpose1", {{0.5}}, {}, {"Transposed matrix = ", "[ 5.0E-01 ]"}, {}, 1);
    add("accuracy 2", "Transpose1", {{0.5}}, {}, {"Transposed matrix = ", "[ 5.0E-01 ]"}, {}, 2);
    add("accuracy 4", "Transpose1", {{0.5}}, {}, {"Transposed matrix = ", "[ 5.000E-01 ]"}, {}, 4);
    add("accuracy 25", "Transpose1", {{0.5}}, {},
        {"Transposed matrix = ", "[ 5.00000000000000000E-01 ]"}, {}, 25);
    add("determinant at accuracy 4", "Determinant1", m1234, {},
        {"Determinant of matrix = -2.000E+00"}, {}, 4);

    // Vector commands.
    add("dot of length 1", "VectorDot1", none, {0, 3, 4},
        {"First vector: ", "[ 3 ]", "Second vector: ", "[ 4 ]",
         "Dotproduct of both vectors = 1.20E+01"},
        {{3}});
    add("dot of length 2 in columns", "VectorDot1", none, {1, 1, 2, 3, 4},
        {"First vector: ", "[ 1 ]", "[ 2 ]", "Second vector: ", "[ 3 ]", "[ 4 ]",
         "Dotproduct of both vectors = 1.10E+01"},
        {{1}, {2}});
    add("dot of length 3 in rows", "VectorDot1", none, {2, 1, 2, 3, 4, 5, 6},
        {"First vector: ", "[ 1 2 3 ]", "Second vector: ", "[ 4 5 6 ]",
         "Dotproduct of both vectors = 3.20E+01"});
    add("cross of unit vectors", "VectorCross1", none, {1, 0, 0, 0, 1, 0},
        {"First vector: ", "[ 1 0 0 ]", "Second vector: ", "[ 0 1 0 ]",
         "Crossproduct (vector) of both vectors: ", "[0.00E+00 0.00E+00 1.00E+00]"},
        {{1, 0, 0}});
    add("cross", "VectorCross1", none, {2, 3, 4, 5, 6, 7},
        {"First vector: ", "[ 2 3 4 ]", "Second vector: ", "[ 5 6 7 ]",
         "Crossproduct (vector) of both vectors: ", "[-3.00E+00 6.00E+00 -3.00E+00]"});
    add("norm of a fresh random matrix", "Absvalue1", m1234, {1, 3, 4, 0, 0},
        {"A random matrix ", "[ 3 4 ]", "[ 0 0 ]",
         "Absolute value (norm) of matrix (vector) = 5.00E+00"},
        {{3, 4}, {0, 0}});

    // Elimination commands.
    add("determinant", "Determinant1", m1234, {}, {"Determinant of matrix = -2.00E+00"});
    add("rank 3", "Rank1", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {}, {"Rank of matrix = 3"});
    add("rank 1", "Rank1", singular, {}, {"Rank of matrix = 1"});
    add("inverse", "Inversematrix1", {{4, 7}, {2, 6}}, {},
        {"Inverse of matrix = ", "[ 6.00E-01 -7.00E-01 ]", "[ -2.00E-01 4.00E-01 ]"});
    add("inverse with whole elements", "Inversematrix1", {{2, 0}, {0, 4}}, {},
        {"Inverse of matrix = ", "[ 5.00E-01 0 ]", "[ 0 2.50E-01 ]"}, {{0.5, 0}, {0, 0.25}});
    add("inverse of a singular matrix", "Inversematrix1", singular, {},
        {"Matrix is singular, no inverse available. "}, singular);
    add("gauss", "Gauss1", {{5}}, {}, {"Gaussreduced matrix = ", "[ 5 ]"});
    add("hermite", "Hermite1", {{2, 4, 6}}, {}, {"Hermitereduced matrix = ", "[ 1 2 3 ]"},
        {{1, 2, 3}});
    add("LU", "LUFactorization1", {{4, 3}, {6, 3}}, {},
        {"L matrix = ", "[ 1 0 ]", "[ 1.50E+00 1 ]", "U matrix = ", "[ 4 3 ]", "[ 0 -1.50E+00 ]"});
    add("LU of a singular matrix", "LUFactorization1", singular, {},
        {"Matrix is singular, not LU factorizable. "}, singular);

    // Spectral commands.
    add("adjoint", "Adjointmatrix1", m1234, {}, {"Adjointmatrix = ", "[ 4 -2 ]", "[ -3 1 ]"});
    add("char. eq. of order 2", "Chareq1", m1234, {},
        {"Characteristic equation: X^2 -5.00E+00*X^1 -2.00E+00 = 0"});
    add("char. eq. of the identity", "Chareq1", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {},
        {"Characteristic equation: X^3 -3.00E+00*X^2 +3.00E+00*X^1 -1.00E+00 = 0"});
    add("char. eq. of order 1", "Chareq1", {{5}}, {},
        {"Characteristic equation: X^1 -5.00E+00 = 0"});
    // Without rows there is no coefficient in Vector to show.
    add("char. eq. of order 0", "Chareq1", none, {},
        {"Characteristic equation: X^0 +0.00E+00 = 0"});
    add("eigenvalue of order 1", "Eigenvalues1", {{7}}, {}, {"Eigenvalue of matrix: 7.00E+00"});
    add("real eigenvalues of order 2", "Eigenvalues1", m1234, {},
        {"Eigenvalue 1: 5.37E+00", "Eigenvalue 2: -3.72E-01"});
    add("complex eigenvalues of order 2", "Eigenvalues1", {{0, -1}, {1, 0}}, {},
        {"Eigenvalue 1: 0.00E+00 + i*(1.00E+00)", "Eigenvalue 2: 0.00E+00 + i*(-1.00E+00)"});
    add("real eigenvalues of order 3", "Eigenvalues1", {{2, 1, 0}, {1, 3, 1}, {0, 1, 4}}, {},
        {"Eigenvalue 1: 4.73E+00", "Eigenvalue 2: 1.27E+00", "Eigenvalue 3: 3.00E+00"});
    add("complex eigenvalues of order 3", "Eigenvalues1", {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {},
        {"Eigenvalue 1: 1.00E+00", "Eigenvalue 2: -5.00E-01 + i*(8.66E-01)",
         "Eigenvalue 3: -5.00E-01 + i*(-8.66E-01)"});
    add("eigenvalues of a non-square matrix", "Eigenvalues1", {{1, 2, 3}, {4, 5, 6}}, {},
        {"Matrix must be square to have eigenvalues!!!"});
    add("eigenvalues of order 4", "Eigenvalues1", Filled(4, 1), {},
        {"This program only calculates eigenvalues of matrices up to order 3!"});
    add("eigenvalues of order 0", "Eigenvalues1", none, {},
        {"This program only calculates eigenvalues of matrices up to order 3!"});

    // Items without a command.
    add("QR factorization", "QRFactorization1", m1234, {}, {}, m1234);
    add("system of equations", "Sysofequations1", m1234, {}, {}, m1234);
}

void KelvoruseTests::commands()
{
    QFETCH(QString, item);
    QFETCH(TRows, matrix);
    QFETCH(QList<int>, draws);
    QFETCH(int, accuracy);
    QFETCH(QStringList, expected);
    QFETCH(TRows, after);

    Harness h;
    h.SetMatrix(matrix);
    h.Engine().MatrixAccuracy = static_cast<Integer>(accuracy);
    h.Draws = draws;
    const QStringList lines = h.Run(item);
    for (const TShownMessage& m : h.Messages)
        qWarning("message box: %s", qPrintable(m.Text));
    QCOMPARE(lines, expected);
    QVERIFY(h.Messages.isEmpty());
    QCOMPARE(h.Draws, QList<int>());
    if (!after.isEmpty())
        QCOMPARE(h.CurrentMatrix(), AsStored(after));
}

void KelvoruseTests::drawRanges_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QList<int>>("ranges");  // k of every draw in 0..k-1

    QTest::newRow("random matrix") << "Randommatrix1" << QList<int>{0, 7} << QList<int>{5, 10};
    QTest::newRow("second operand") << "Sum1" << QList<int>{2} << QList<int>{10};
    QTest::newRow("scalar") << "Scalarmult1" << QList<int>{0} << QList<int>{100};
    QTest::newRow("power") << "MatrixtoPower1" << QList<int>{0} << QList<int>{10};
    QTest::newRow("dot") << "VectorDot1" << QList<int>{0, 1, 2} << QList<int>{9, 10, 10};
    QTest::newRow("cross") << "VectorCross1" << QList<int>(6, 1) << QList<int>(6, 10);
}

void KelvoruseTests::drawRanges()
{
    QFETCH(QString, item);
    QFETCH(QList<int>, draws);
    QFETCH(QList<int>, ranges);
    Harness h;
    h.SetMatrix({{1}});
    h.Draws = draws;
    h.Run(item);
    QCOMPARE(h.Ranges, ranges);
    QVERIFY(h.Messages.isEmpty());
}

void KelvoruseTests::writeMatrix_data()
{
    QTest::addColumn<TRows>("matrix");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<TRows>("after");

    QTest::newRow("identity") << TRows{{1, 0}, {0, 1}} << 2 << 2
                              << QStringList{"[ 1 0 ]", "[ 0 1 ]"} << TRows{{1, 0}, {0, 1}};
    QTest::newRow("mixed row") << TRows{{1, 0.5, 1.0 / 3}} << 1 << 3
                               << QStringList{"[ 1 5.00E-01 3.33E-01 ]"} << TRows{};
    QTest::newRow("tiny element is zeroed") << TRows{{5e-11, -5e-11, 2e-10}} << 1 << 3
                                            << QStringList{"[ 0 0 2.00E-10 ]"}
                                            << TRows{{0, 0, 2e-10}};
    QTest::newRow("negative whole") << TRows{{-3}} << 1 << 1 << QStringList{"[ -3 ]"} << TRows{};
    QTest::newRow("32-bit ends") << TRows{{2147483647, -2147483648.0}} << 1 << 2
                                 << QStringList{"[ 2147483647 -2147483648 ]"} << TRows{};
    QTest::newRow("beyond 32 bits") << TRows{{2147483648.0, 3e9, -3e9}} << 1 << 3
                                    << QStringList{"[ 2.15E+09 3.00E+09 -3.00E+09 ]"} << TRows{};
    QTest::newRow("no rows") << TRows{{1}} << 0 << 1 << QStringList{} << TRows{};
    QTest::newRow("negative rows") << TRows{{1}} << -4 << 1 << QStringList{} << TRows{};
    QTest::newRow("no columns") << TRows{{1}, {2}} << 2 << 0 << QStringList{"[ ]", "[ ]"} << TRows{};
    QTest::newRow("beyond the container") << TRows{} << 40 << 31 << Repeated("[ " + QString("0 ").repeated(30) + "]", 30)
                                          << TRows{};

    const QString full = QStringLiteral("[ ") + QStringLiteral("5.00E-01 ").repeated(30) + ']';
    QTest::newRow("cut after 255 characters") << TRows{QList<double>(30, 0.5)} << 1 << 30
                                              << QStringList{full.left(255)} << TRows{};
}

void KelvoruseTests::writeMatrix()
{
    QFETCH(TRows, matrix);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QStringList, expected);
    QFETCH(TRows, after);

    Harness h;
    TMatrix m{};
    for (int i = 0; i < matrix.size(); ++i)
        for (int j = 0; j < matrix[i].size(); ++j)
            m(i + 1, j + 1) = static_cast<long double>(matrix[i][j]);
    h.Memo()->clear();
    h.Form.Write_Matrix(m, static_cast<Integer>(rows), static_cast<Integer>(cols));
    QCOMPARE(h.Lines(), expected);
    const TRows stored = AsStored(after);
    for (int i = 0; i < stored.size(); ++i)
        for (int j = 0; j < stored[i].size(); ++j)
            QCOMPARE(static_cast<double>(static_cast<long double>(m(i + 1, j + 1))), stored[i][j]);
}

void KelvoruseTests::writeMessageCut()
{
    Harness h;
    h.Memo()->clear();
    h.Form.Write_Message(QString(255, 'a'));
    h.Form.Write_Message(QString(300, 'b'));
    QCOMPARE(h.Lines(), QStringList({QString(255, 'a'), QString(255, 'b')}));
}

void KelvoruseTests::errors_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<TRows>("matrix");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QStringList>("expected");  // lines written before the error
    QTest::addColumn<QString>("message");

    QTest::newRow("product overflows after its operand is shown")
        << "Product1" << TRows{{1e38}} << QList<int>{9}
        << QStringList{"Another random matrix ", "[ 9 ]"} << "Floating point overflow";
    QTest::newRow("scalar multiple overflows") << "Scalarmult1" << TRows{{1e38}} << QList<int>{99}
                                               << QStringList{} << "Floating point overflow";
    QTest::newRow("trace overflows") << "Trace1" << TRows{{1.7e38, 0}, {0, 1.7e38}} << QList<int>{}
                                     << QStringList{} << "Floating point overflow";
    QTest::newRow("draw outside its range") << "Randommatrix1" << TRows{{1}} << QList<int>{5}
                                            << QStringList{} << "Random draw 5 outside 0..4";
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
    h.Memo()->setPlainText(QStringLiteral("earlier line"));
    h.Item(item)->trigger();
    QCOMPARE(h.Lines(), QStringList{"earlier line"} + expected);
    QCOMPARE(h.Messages.size(), 1);
    QCOMPARE(h.Messages[0].Kind, TMessageKind::Error);
    QCOMPARE(h.Messages[0].Text, message);
    QCOMPARE(h.Messages[0].Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The engine leaves its fields as they were when an error leaves it.
    QCOMPARE(h.CurrentMatrix(), AsStored(matrix));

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

    QTest::newRow("values") << "# comment\n\nKelvor1.MatrixAccuracy = 5\nKelvor1.MatProc=fdHermite\n"
                            << "" << "5" << "fdHermite";
    QTest::newRow("other components are ignored") << "Other1.MatrixAccuracy = 9\n"
                                                  << "" << "3" << "fdInverse";
    QTest::newRow("unknown property") << "Kelvor1.Colour = 5"
                                      << "line 1: unknown property Colour" << "3" << "fdInverse";
    QTest::newRow("bad value") << "\nKelvor1.MatrixAccuracy = many"
                               << "line 2: 'many' is not a valid" << "3" << "fdInverse";
    QTest::newRow("no equals sign") << "Kelvor1.MatrixAccuracy 5"
                                    << "line 1: expected Component.Property = Value" << "3"
                                    << "fdInverse";
}

void KelvoruseTests::restoreProperties()
{
    QFETCH(QString, description);
    QFETCH(QString, error);
    QFETCH(QString, accuracy);
    QFETCH(QString, procedure);

    Kelvor::TKelvor engine(nullptr);
    QString thrown;
    try {
        RestoreProperties(engine, QStringLiteral("Kelvor1"), description);
    } catch (const std::runtime_error& e) {
        thrown = QString::fromUtf8(e.what());
    }
    QVERIFY2(error.isEmpty() ? thrown.isEmpty() : thrown.contains(error), qPrintable(thrown));
    QCOMPARE(QString::fromStdString(engine.GetPropertyText("MatrixAccuracy")), accuracy);
    QCOMPARE(QString::fromStdString(engine.GetPropertyText("MatProc")), procedure);
}

QTEST_MAIN(KelvoruseTests)
#include "KelvoruseTests.moc"
