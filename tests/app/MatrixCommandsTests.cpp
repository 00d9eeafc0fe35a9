// The computing commands driven without a window: operands placed in the
// engine, fixed random draws, and the lines each command writes compared
// line for line.
#include <QtTest>

#include <map>
#include <stdexcept>

#include "MatrixCommands.h"
#include "MatrixRows.h"

using Kelvor::Integer;
using Kelvor::TMatrix;

namespace {

// Builds a list holding `count` copies of `line`; a count of zero or less leaves the loop unrun
// and gives an empty list.
QStringList Repeated(const QString& line, int count)
{
    QStringList lines;
    for (int k = 0; k < count; ++k)
        lines << line;
    return lines;
}

// Gives `order` rows of `order` equal values, so Filled(5, 9) is a 5 x 5 matrix of nines.
TRows Filled(int order, double value)
{
    return TRows(order, QList<double>(order, value));
}

// An engine, the lines written, the draws to serve, and the commands.
class CommandHarness : private TLineSink {
public:
    // Hands the engine, this harness as the line sink, and a draw function to the commands. Each
    // draw records its range k in Ranges, then serves the front of Draws. If the queue is empty it
    // throws, so a command that draws more than a test queued ends in Error rather than reading
    // made-up values. Commands is declared after every field it is given, so C++ member order
    // builds those fields first.
    CommandHarness()
        : Commands(Engine, *this, [this](int k) {
              Ranges << k;
              if (Draws.isEmpty())
                  throw std::runtime_error("test draw sequence exhausted");
              return Draws.takeFirst();
          })
    {
    }

    // The `::` picks the free helper over this member of the same name; unqualified, the call
    // would recurse into itself. The same holds for CurrentMatrix.
    void SetMatrix(const TRows& rows) { ::SetMatrix(Engine, rows); }
    TRows CurrentMatrix() const { return ::CurrentMatrix(Engine); }

    // Runs the command of a menu item on no lines and returns what it wrote;
    // an error's text goes to Error.
    QStringList Run(const QString& item)
    {
        using C = TMatrixCommands;
        // The map is built once on the first Run and shared by every later call; it maps each menu
        // item name to the member function that handles it.
        static const std::map<QString, void (C::*)()> commands = {
            {"Randommatrix1", &C::Randommatrix1Click},
            {"Sum1", &C::Sum1Click},
            {"Subtraction1", &C::Subtraction1Click},
            {"Product1", &C::Product1Click},
            {"Scalarmult1", &C::Scalarmult1Click},
            {"MatrixtoPower1", &C::MatrixtoPower1Click},
            {"VectorDot1", &C::VectorDot1Click},
            {"VectorCross1", &C::VectorCross1Click},
            {"Absvalue1", &C::Absvalue1Click},
            {"Trace1", &C::Trace1Click},
            {"Determinant1", &C::Determinant1Click},
            {"Rank1", &C::Rank1Click},
            {"Chareq1", &C::Chareq1Click},
            {"Eigenvalues1", &C::Eigenvalues1Click},
            {"Inversematrix1", &C::Inversematrix1Click},
            {"Adjointmatrix1", &C::Adjointmatrix1Click},
            {"Transpose1", &C::Transpose1Click},
            {"Gauss1", &C::Gauss1Click},
            {"Hermite1", &C::Hermite1Click},
            {"LUFactorization1", &C::LUFactorization1Click},
            {"Identity1", &C::Identity1Click},
            {"Hilbert1", &C::Hilbert1Click},
            {"Vandermonde1", &C::Vandermonde1Click},
            {"Eigenvectors1", &C::Eigenvectors1Click},
            {"Sysofequations1", &C::Sysofequations1Click},
            {"QRFactorization1", &C::QRFactorization1Click},
        };
        const auto command = commands.find(item);
        // An unknown name throws outside the try below, so it escapes the test instead of landing
        // in Error.
        if (command == commands.end())
            throw std::runtime_error("no command " + item.toStdString());
        // Cleared so the result holds only this command's lines. Error is not reset here, but each
        // test builds a fresh harness.
        Lines.clear();
        // Any exception from the command, including an exhausted draw queue, is kept as text, and
        // the lines written before it are still returned.
        try {
            (Commands.*(command->second))();
        } catch (const std::exception& e) {
            Error = QString::fromUtf8(e.what());
        }
        return Lines;
    }

    // The fields are public so tests can queue draws, set the engine's accuracy, and read back
    // lines, ranges and errors directly.
    Kelvor::TKelvor Engine{nullptr};
    // Every line the commands wrote through AppendLine since the last clear, in order.
    QStringList Lines;
    // Values to serve as draws, taken from the front.
    QList<int> Draws;
    // The range argument k of each draw that was asked for, in call order.
    QList<int> Ranges;
    // The what() text of the last exception Run caught; it stays empty while commands only write
    // lines.
    QString Error;
    TMatrixCommands Commands;

private:
    // The sink hook the commands write through; the private base keeps it callable only through
    // TLineSink.
    void AppendLine(const QString& line) override { Lines << line; }
};

}  // namespace

class MatrixCommandsTests : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void commands_data();
    void commands();
    void drawRanges_data();
    void drawRanges();
    void writeMatrix_data();
    void writeMatrix();
    void writeMessageCut();
};

// Runs once before every other slot, so all the rows below format numbers under the same locale
// whatever the system setting.
void MatrixCommandsTests::initTestCase()
{
    // Number texts use the default locale's decimal separator.
    QLocale::setDefault(QLocale::c());
}

// Each row gives a menu item, the starting matrix, the draw queue, the accuracy, the exact lines
// expected, and optionally the matrix expected afterwards.
void MatrixCommandsTests::commands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<TRows>("matrix");      // the current matrix before
    QTest::addColumn<QList<int>>("draws");  // every one must be used
    QTest::addColumn<int>("accuracy");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<TRows>("after");  // the current matrix after, when given

    const TRows m1234 = {{1, 2}, {3, 4}};
    const TRows singular = {{1, 2}, {2, 4}};
    // An empty matrix; it also stands for "no check" in the after column, because commands() skips
    // the final comparison when after is empty.
    const TRows none;
    // The arguments default to no after-check and accuracy 3. The lambda streams accuracy before
    // expected to match the column order above.
    auto add = [](const char* name, const char* item, const TRows& matrix, const QList<int>& draws,
                  const QStringList& expected, const TRows& after = {}, int accuracy = 3) {
        QTest::newRow(name) << QString::fromLatin1(item) << matrix << draws << accuracy << expected << after;
    };

    // Random matrix: n = draw + 1, then n x n digits row by row.
    add("random matrix", "Randommatrix1", none, {1, 1, 2, 3, 4}, {"A random matrix ", "[ 1 2 ]", "[ 3 4 ]"},
        m1234);
    // The first draw 4 gives order 4 + 1 = 5, and the next 25 draws fill every element with 9.
    add("random matrix of order 5", "Randommatrix1", none, QList<int>{4} + QList<int>(25, 9),
        QStringList{"A random matrix "} + Repeated("[ 9 9 9 9 9 ]", 5), Filled(5, 9));

    // A random second operand, printed as the engine uses it.
    add("sum", "Sum1", m1234, {0, 1, 1, 0},
        {"Another random matrix ", "[ 0 1 ]", "[ 1 0 ]", "Sum of both = ", "[ 1 3 ]", "[ 4 4 ]"},
        {{1, 3}, {4, 4}});
    // Drawn operand [[0,1],[1,0]], so m1234 minus it is [[1,1],[2,4]]. No after matrix is given,
    // so what becomes current is left unchecked.
    add("subtraction", "Subtraction1", m1234, {0, 1, 1, 0},
        {"Another random matrix ", "[ 0 1 ]", "[ 1 0 ]", "The first minus the second = ", "[ 1 1 ]",
         "[ 2 4 ]"});
    // [[1,2],[3,4]] times [[0,1],[1,0]] swaps the columns, giving [[2,1],[4,3]].
    add("product", "Product1", m1234, {0, 1, 1, 0},
        {"Another random matrix ", "[ 0 1 ]", "[ 1 0 ]", "Product of both = ", "[ 2 1 ]", "[ 4 3 ]"});
    // The drawn operand takes the current matrix's shape: three draws for a 1 x 3 row.
    add("sum with a row", "Sum1", {{1, 2, 3}}, {4, 5, 6},
        {"Another random matrix ", "[ 4 5 6 ]", "Sum of both = ", "[ 5 7 9 ]"}, {{5, 7, 9}});
    add("subtraction with a column", "Subtraction1", {{1}, {2}, {3}}, {1, 1, 1},
        {"Another random matrix ", "[ 1 ]", "[ 1 ]", "[ 1 ]", "The first minus the second = ", "[ 0 ]",
         "[ 1 ]", "[ 2 ]"});
    // For a 1 x 2 matrix the second operand is 2 x 2, taking four draws: [1 2] times [[1,2],[3,4]]
    // is [1*1+2*3, 1*2+2*4] = [7, 10].
    add("product with a row", "Product1", {{1, 2}}, {1, 2, 3, 4},
        {"Another random matrix ", "[ 1 2 ]", "[ 3 4 ]", "Product of both = ", "[ 7 10 ]"}, {{7, 10}});
    // A 2 x 1 matrix takes a 1 x 1 operand, so a single draw of 3 gives [[3],[6]].
    add("product with a column", "Product1", {{1}, {2}}, {3},
        {"Another random matrix ", "[ 3 ]", "Product of both = ", "[ 3 ]", "[ 6 ]"}, {{3}, {6}});

    // Random parameters shown in the caption.
    add("scalar 100", "Scalarmult1", {{1, 0.5}}, {99}, {"Matrix multiplied with 100 =", "[ 100 50 ]"});
    // The multiplier is the draw plus one, so draw 0 gives 1. A non-whole element prints in
    // scientific notation with three significant digits at accuracy 3.
    add("scalar 1", "Scalarmult1", {{0.25}}, {0}, {"Matrix multiplied with 1 =", "[ 2.50E-01 ]"});
    // The exponent is the draw itself, and power 0 gives the identity.
    add("power 0", "MatrixtoPower1", m1234, {0}, {"Matrix to power 0 =", "[ 1 0 ]", "[ 0 1 ]"});
    add("power 1", "MatrixtoPower1", m1234, {1}, {"Matrix to power 1 =", "[ 1 2 ]", "[ 3 4 ]"});
    // m1234 squared is [[7,10],[15,22]]; one more product gives [[37,54],[81,118]].
    add("power 3", "MatrixtoPower1", m1234, {3}, {"Matrix to power 3 =", "[ 37 54 ]", "[ 81 118 ]"});
    // Whole numbers beyond 32 bits print in scientific notation.
    add("power beyond 32 bits", "MatrixtoPower1", Filled(5, 9), {9},
        QStringList{"Matrix to power 9 ="} + Repeated("[ 1.51E+14 1.51E+14 1.51E+14 1.51E+14 1.51E+14 ]", 5));
    // The failure comes out as a written line, not an exception, since Error must stay empty, and
    // the current matrix keeps its value.
    add("power overflow", "MatrixtoPower1", {{1e20}}, {2}, {"Error occured!"}, {{1e20}});

    // Commands on the current matrix.
    add("transpose of a row", "Transpose1", {{1, 2, 3}}, {},
        {"Transposed matrix = ", "[ 1 ]", "[ 2 ]", "[ 3 ]"}, {{1}, {2}, {3}});
    // Scalar results print in scientific notation even when whole, unlike whole matrix elements.
    add("trace", "Trace1", m1234, {}, {"Trace of matrix = 5.00E+00"});

    // Accuracy decides the digits of every non-whole number.
    add("accuracy 1", "Transpose1", {{0.5}}, {}, {"Transposed matrix = ", "[ 5.0E-01 ]"}, {}, 1);
    // The rows give accuracy a - 1 decimals with at least one, so 1 and 2 both print 5.0E-01.
    add("accuracy 2", "Transpose1", {{0.5}}, {}, {"Transposed matrix = ", "[ 5.0E-01 ]"}, {}, 2);
    // Accuracy 4 gives three decimals.
    add("accuracy 4", "Transpose1", {{0.5}}, {}, {"Transposed matrix = ", "[ 5.000E-01 ]"}, {}, 4);
    // Accuracy 25 prints only 17 decimals.
    add("accuracy 25", "Transpose1", {{0.5}}, {}, {"Transposed matrix = ", "[ 5.00000000000000000E-01 ]"}, {},
        25);
    // Scalar results follow the accuracy too: det = 1*4 - 2*3 = -2 with three decimals.
    add("determinant at accuracy 4", "Determinant1", m1234, {}, {"Determinant of matrix = -2.000E+00"}, {},
        4);

    // Vector commands.
    add("dot of length 1", "VectorDot1", none, {0, 3, 4},
        {"First vector: ", "[ 3 ]", "Second vector: ", "[ 4 ]", "Dotproduct of both vectors = 1.20E+01"},
        {{3}});
    // A first draw of 1 gives length 2. The first vector becomes the current matrix as a column,
    // and 1*3 + 2*4 = 11.
    add("dot of length 2 in columns", "VectorDot1", none, {1, 1, 2, 3, 4},
        {"First vector: ", "[ 1 ]", "[ 2 ]", "Second vector: ", "[ 3 ]", "[ 4 ]",
         "Dotproduct of both vectors = 1.10E+01"},
        {{1}, {2}});
    // Length 3 vectors print as rows: 1*4 + 2*5 + 3*6 = 32.
    add("dot of length 3 in rows", "VectorDot1", none, {2, 1, 2, 3, 4, 5, 6},
        {"First vector: ", "[ 1 2 3 ]", "Second vector: ", "[ 4 5 6 ]",
         "Dotproduct of both vectors = 3.20E+01"});
    // Cross products draw no length, only six components. The result prints without inner spaces
    // and always in scientific form.
    add("cross of unit vectors", "VectorCross1", none, {1, 0, 0, 0, 1, 0},
        {"First vector: ", "[ 1 0 0 ]", "Second vector: ", "[ 0 1 0 ]",
         "Crossproduct (vector) of both vectors: ", "[0.00E+00 0.00E+00 1.00E+00]"},
        {{1, 0, 0}});
    // (2,3,4) x (5,6,7) = (3*7-4*6, 4*5-2*7, 2*6-3*5) = (-3, 6, -3).
    add("cross", "VectorCross1", none, {2, 3, 4, 5, 6, 7},
        {"First vector: ", "[ 2 3 4 ]", "Second vector: ", "[ 5 6 7 ]",
         "Crossproduct (vector) of both vectors: ", "[-3.00E+00 6.00E+00 -3.00E+00]"});
    // The norm replaces m1234 with a freshly drawn matrix (draw 1 gives order 2): sqrt(3*3 + 4*4)
    // = 5.
    add("norm of a fresh random matrix", "Absvalue1", m1234, {1, 3, 4, 0, 0},
        {"A random matrix ", "[ 3 4 ]", "[ 0 0 ]", "Absolute value (norm) of matrix (vector) = 5.00E+00"},
        {{3, 4}, {0, 0}});

    // Elimination commands.
    add("determinant", "Determinant1", m1234, {}, {"Determinant of matrix = -2.00E+00"});
    add("rank 3", "Rank1", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {}, {"Rank of matrix = 3"});
    // The second row is twice the first, so only one independent row remains.
    add("rank 1", "Rank1", singular, {}, {"Rank of matrix = 1"});
    // det = 4*6 - 7*2 = 10, so the inverse is [[6,-7],[-2,4]] / 10.
    add("inverse", "Inversematrix1", {{4, 7}, {2, 6}}, {},
        {"Inverse of matrix = ", "[ 6.00E-01 -7.00E-01 ]", "[ -2.00E-01 4.00E-01 ]"});
    // The inverse becomes the current matrix, and zero elements print as plain 0.
    add("inverse with whole elements", "Inversematrix1", {{2, 0}, {0, 4}}, {},
        {"Inverse of matrix = ", "[ 5.00E-01 0 ]", "[ 0 2.50E-01 ]"}, {{0.5, 0}, {0, 0.25}});
    // The singular case writes only the message and leaves the matrix unchanged.
    add("inverse of a singular matrix", "Inversematrix1", singular, {},
        {"Matrix is singular, no inverse available. "}, singular);
    add("gauss", "Gauss1", {{5}}, {}, {"Gaussreduced matrix = ", "[ 5 ]"});
    // The leading entry is scaled to 1, dividing the row by 2.
    add("hermite", "Hermite1", {{2, 4, 6}}, {}, {"Hermitereduced matrix = ", "[ 1 2 3 ]"}, {{1, 2, 3}});
    // L21 = 6 / 4 = 1.5, then U22 = 3 - 1.5*3 = -1.5.
    add("LU", "LUFactorization1", {{4, 3}, {6, 3}}, {},
        {"L matrix = ", "[ 1 0 ]", "[ 1.50E+00 1 ]", "U matrix = ", "[ 4 3 ]", "[ 0 -1.50E+00 ]"});
    add("LU of a singular matrix", "LUFactorization1", singular, {},
        {"Matrix is singular, not LU factorizable. "}, singular);

    // Spectral commands.
    add("adjoint", "Adjointmatrix1", m1234, {}, {"Adjointmatrix = ", "[ 4 -2 ]", "[ -3 1 ]"});
    // For order 2 the coefficients are minus the trace, 5, and the determinant, -2.
    add("char. eq. of order 2", "Chareq1", m1234, {},
        {"Characteristic equation: X^2 -5.00E+00*X^1 -2.00E+00 = 0"});
    // (X - 1)^3 expands to X^3 - 3X^2 + 3X - 1.
    add("char. eq. of the identity", "Chareq1", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {},
        {"Characteristic equation: X^3 -3.00E+00*X^2 +3.00E+00*X^1 -1.00E+00 = 0"});
    add("char. eq. of order 1", "Chareq1", {{5}}, {}, {"Characteristic equation: X^1 -5.00E+00 = 0"});
    // Without rows there is no coefficient in Vector to show.
    add("char. eq. of order 0", "Chareq1", none, {}, {"Characteristic equation: X^0 +0.00E+00 = 0"});
    add("eigenvalue of order 1", "Eigenvalues1", {{7}}, {}, {"Eigenvalue of matrix: 7.00E+00"});
    // (5 +- sqrt(33)) / 2 gives 5.37 and -0.372.
    add("real eigenvalues of order 2", "Eigenvalues1", m1234, {},
        {"Eigenvalue 1: 5.37E+00", "Eigenvalue 2: -3.72E-01"});
    add("complex eigenvalues of order 2", "Eigenvalues1", {{0, -1}, {1, 0}}, {},
        {"Eigenvalue 1: 0.00E+00 + i*(1.00E+00)", "Eigenvalue 2: 0.00E+00 + i*(-1.00E+00)"});
    // The eigenvalues are 3 + sqrt(3), 3 - sqrt(3) and 3, printed in that order rather than
    // sorted.
    add("real eigenvalues of order 3", "Eigenvalues1", {{2, 1, 0}, {1, 3, 1}, {0, 1, 4}}, {},
        {"Eigenvalue 1: 4.73E+00", "Eigenvalue 2: 1.27E+00", "Eigenvalue 3: 3.00E+00"});
    // The cyclic permutation's eigenvalues are the three cube roots of one.
    add("complex eigenvalues of order 3", "Eigenvalues1", {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {},
        {"Eigenvalue 1: 1.00E+00", "Eigenvalue 2: -5.00E-01 + i*(8.66E-01)",
         "Eigenvalue 3: -5.00E-01 + i*(-8.66E-01)"});
    add("eigenvalues of a non-square matrix", "Eigenvalues1", {{1, 2, 3}, {4, 5, 6}}, {},
        {"Matrix must be square to have eigenvalues!!!"});
    // Orders from 4 on: descending real parts, a complex pair together.
    const TRows blocks = {{2, 1, 0, 0}, {0, 3, 1, 0}, {0, 0, 1, -2}, {0, 0, 2, 1}};
    // The upper-left triangle gives 2 and 3; the block [[1,-2],[2,1]] gives 1 +- 2i.
    add("eigenvalues of order 4", "Eigenvalues1", blocks, {},
        {"Eigenvalue 1: 3.00E+00", "Eigenvalue 2: 2.00E+00", "Eigenvalue 3: 1.00E+00 + i*(2.00E+00)",
         "Eigenvalue 4: 1.00E+00 + i*(-2.00E+00)"},
        blocks);
    add("eigenvalues of a non-square matrix", "Eigenvalues1", {{1, 2, 3}}, {},
        {"Matrix must be square to have eigenvalues!!!"});
    // An empty matrix gets the order message, not the squareness one.
    add("eigenvalues of order 0", "Eigenvalues1", none, {},
        {"This program only calculates eigenvalues of matrices up to order 3!"});

    // Eigenvectors: unit vectors, the largest component positive.
    const TRows symmetric = {{2, 1, 0}, {1, 2, 0}, {0, 0, 5}};
    // The 2 x 2 block [[2,1],[1,2]] has eigenvalues 3 and 1 with vectors (1,1) and (1,-1) over
    // sqrt(2), and 5 belongs to the third axis. They are listed by descending eigenvalue.
    add("eigenvectors", "Eigenvectors1", symmetric, {},
        {"Eigenvalue 1: 5.00E+00", "Eigenvector 1 = ", "[ 0 0 1 ]", "Eigenvalue 2: 3.00E+00",
         "Eigenvector 2 = ", "[ 7.07E-01 7.07E-01 0 ]", "Eigenvalue 3: 1.00E+00",
         "Eigenvector 3 = ", "[ 7.07E-01 -7.07E-01 0 ]"},
        symmetric);
    // Only the real eigenvalues 3 and 2 get vectors; the complex pair writes nothing. (A - 3I)v =
    // 0 forces v1 = v2 with the rest zero.
    add("eigenvectors of real and complex eigenvalues", "Eigenvectors1", blocks, {},
        {"Eigenvalue 1: 3.00E+00", "Eigenvector 1 = ", "[ 7.07E-01 7.07E-01 0 0 ]", "Eigenvalue 2: 2.00E+00",
         "Eigenvector 2 = ", "[ 1 0 0 0 ]"});
    add("no real eigenvalues", "Eigenvectors1", {{0, -1}, {1, 0}}, {}, {"No real eigenvalues."});
    add("eigenvectors of a non-square matrix", "Eigenvectors1", {{1}, {2}}, {},
        {"Matrix must be square to have eigenvalues!!!"});

    // Linear systems as augmented matrices [A | b].
    const TRows system = {{2, 1, -1, 8}, {-3, -1, 2, -11}, {-2, 1, 2, -3}};
    // The elimination runs in extended precision, so the integer solution
    // comes out exact.
    add("system", "Sysofequations1", system, {},
        {"Solution of the system:", "x1 = 2", "x2 = 3", "x3 = -1"}, system);
    // The straight line through (0, 1), (1, 3), (2, 4), (3, 4) that fits best:
    // y = 1.5 + x, missing each point by 0.5.
    const TRows lineFit = {{1, 0, 1}, {1, 1, 3}, {1, 2, 4}, {1, 3, 4}};
    // More equations than unknowns gives a least-squares answer. The fitted values 1.5, 2.5, 3.5,
    // 4.5 miss by 0.5 each, so the residual norm is sqrt(4 * 0.25) = 1.
    add("line fit", "Sysofequations1", lineFit, {},
        {"Least-squares solution of the system:", "x1 = 1.50E+00", "x2 = 1", "Residual norm = 1.00E+00"},
        lineFit);
    add("singular system", "Sysofequations1", {{1, 2, 3}, {2, 4, 6}}, {},
        {"The system has no unique solution."}, {{1, 2, 3}, {2, 4, 6}});
    // Equal left sides with right sides 1 and 2 give no solution, and this reports the same
    // message as the singular case.
    add("inconsistent system", "Sysofequations1", {{1, 1, 1}, {1, 1, 2}}, {},
        {"The system has no unique solution."});
    const QString shape = "Enter the system as its augmented matrix [A | b]: one row per equation, "
                          "the right-hand side last.";
    // A single column leaves no unknowns, only a right-hand side, so the shape message is written.
    add("system without a right-hand side", "Sysofequations1", {{1}, {2}}, {}, {shape}, {{1}, {2}});
    // Three unknowns and only two equations.
    add("more unknowns than equations", "Sysofequations1", {{1, 2, 3, 4}, {5, 6, 7, 8}}, {}, {shape});

    // QR: Q orthogonal and the current matrix, R upper triangular.
    add("QR factorization", "QRFactorization1", {{3, 1}, {4, 2}}, {},
        {"Q matrix = ", "[ 6.00E-01 -8.00E-01 ]", "[ 8.00E-01 6.00E-01 ]", "R matrix = ", "[ 5 2.20E+00 ]",
         "[ 0 4.00E-01 ]"});
}

void MatrixCommandsTests::commands()
{
    QFETCH(QString, item);
    QFETCH(TRows, matrix);
    QFETCH(QList<int>, draws);
    QFETCH(int, accuracy);
    QFETCH(QStringList, expected);
    QFETCH(TRows, after);

    CommandHarness h;
    h.SetMatrix(matrix);
    // The accuracy must be set before Run, since the command reads it while formatting.
    h.Engine.MatrixAccuracy = static_cast<Integer>(accuracy);
    h.Draws = draws;
    const QStringList lines = h.Run(item);
    QCOMPARE(h.Error, QString());
    QCOMPARE(lines, expected);
    // An empty queue proves each queued draw was used; a shortage would have shown up in Error
    // instead.
    QCOMPARE(h.Draws, QList<int>());
    // Rows with no after matrix skip this check.
    if (!after.isEmpty())
        QCOMPARE(h.CurrentMatrix(), AsStored(after));
}

// Checks the range k each draw is asked for, independent of the values served.
void MatrixCommandsTests::drawRanges_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QList<int>>("draws");
    QTest::addColumn<QList<int>>("ranges");  // k of every draw in 0..k-1

    // The order is drawn from 0..4; draw 0 gives order 1, so a single element follows from 0..9.
    QTest::newRow("random matrix") << "Randommatrix1" << QList<int>{0, 7} << QList<int>{5, 10};
    QTest::newRow("second operand") << "Sum1" << QList<int>{2} << QList<int>{10};
    QTest::newRow("scalar") << "Scalarmult1" << QList<int>{0} << QList<int>{100};
    QTest::newRow("power") << "MatrixtoPower1" << QList<int>{0} << QList<int>{10};
    // The vector length is drawn from 0..8, then one component for each of the two length-1
    // vectors.
    QTest::newRow("dot") << "VectorDot1" << QList<int>{0, 1, 2} << QList<int>{9, 10, 10};
    QTest::newRow("cross") << "VectorCross1" << QList<int>(6, 1) << QList<int>(6, 10);
}

// Every command here starts from {{1}}, so Sum draws one element of the same 1 x 1 shape. An empty
// Error shows no command ran out of draws.
void MatrixCommandsTests::drawRanges()
{
    QFETCH(QString, item);
    QFETCH(QList<int>, draws);
    QFETCH(QList<int>, ranges);
    CommandHarness h;
    h.SetMatrix({{1}});
    h.Draws = draws;
    h.Run(item);
    QCOMPARE(h.Ranges, ranges);
    QCOMPARE(h.Error, QString());
}

// Rows and cols are passed apart from the matrix, so Write_Matrix can be asked for more or fewer
// than it holds. A non-empty after is compared with the matrix as Write_Matrix left it.
void MatrixCommandsTests::writeMatrix_data()
{
    QTest::addColumn<TRows>("matrix");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<TRows>("after");

    QTest::newRow("identity") << TRows{{1, 0}, {0, 1}} << 2 << 2 << QStringList{"[ 1 0 ]", "[ 0 1 ]"}
                              << TRows{{1, 0}, {0, 1}};
    QTest::newRow("mixed row") << TRows{{1, 0.5, 1.0 / 3}} << 1 << 3 << QStringList{"[ 1 5.00E-01 3.33E-01 ]"}
                               << TRows{};
    // Elements of magnitude 5e-11 print as 0 and are set to 0 in the matrix itself, while 2e-10 is
    // kept.
    QTest::newRow("tiny element is zeroed")
        << TRows{{5e-11, -5e-11, 2e-10}} << 1 << 3 << QStringList{"[ 0 0 2.00E-10 ]"} << TRows{{0, 0, 2e-10}};
    QTest::newRow("negative whole") << TRows{{-3}} << 1 << 1 << QStringList{"[ -3 ]"} << TRows{};
    QTest::newRow("32-bit ends") << TRows{{2147483647, -2147483648.0}} << 1 << 2
                                 << QStringList{"[ 2147483647 -2147483648 ]"} << TRows{};
    // 2147483648 is one past the largest 32-bit value and switches to scientific form.
    QTest::newRow("beyond 32 bits") << TRows{{2147483648.0, 3e9, -3e9}} << 1 << 3
                                    << QStringList{"[ 2.15E+09 3.00E+09 -3.00E+09 ]"} << TRows{};
    QTest::newRow("no rows") << TRows{{1}} << 0 << 1 << QStringList{} << TRows{};
    // A negative row count writes nothing, like zero rows.
    QTest::newRow("negative rows") << TRows{{1}} << -4 << 1 << QStringList{} << TRows{};
    QTest::newRow("no columns") << TRows{{1}, {2}} << 2 << 0 << QStringList{"[ ]", "[ ]"} << TRows{};
    // Asking for 40 x 31 writes only 30 rows of 30 zeros, so output stops at 30 rows and 30
    // columns.
    QTest::newRow("beyond the container")
        << TRows{} << 40 << 31 << Repeated("[ " + QString("0 ").repeated(30) + "]", 30) << TRows{};

    // Thirty elements of nine characters each, plus the brackets, make 273 characters, cut to the
    // first 255.
    const QString full = QStringLiteral("[ ") + QStringLiteral("5.00E-01 ").repeated(30) + ']';
    QTest::newRow("cut after 255 characters")
        << TRows{QList<double>(30, 0.5)} << 1 << 30 << QStringList{full.left(255)} << TRows{};
}

void MatrixCommandsTests::writeMatrix()
{
    QFETCH(TRows, matrix);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QStringList, expected);
    QFETCH(TRows, after);

    CommandHarness h;
    // The matrix is value-initialized, so unset elements are zero; elements are indexed from 1.
    TMatrix m{};
    for (int i = 0; i < matrix.size(); ++i)
        for (int j = 0; j < matrix[i].size(); ++j)
            m(i + 1, j + 1) = static_cast<long double>(matrix[i][j]);
    h.Lines.clear();
    // The writer is called directly, with no command around it.
    h.Commands.Output().Write_Matrix(m, static_cast<Integer>(rows), static_cast<Integer>(cols));
    QCOMPARE(h.Lines, expected);
    const TRows stored = AsStored(after);
    // Reads elements back to show that Write_Matrix changed the matrix in place.
    for (int i = 0; i < stored.size(); ++i)
        for (int j = 0; j < stored[i].size(); ++j)
            QCOMPARE(static_cast<double>(static_cast<long double>(m(i + 1, j + 1))), stored[i][j]);
}

// A 255-character message passes whole, while a 300-character one keeps only its first 255
// characters.
void MatrixCommandsTests::writeMessageCut()
{
    CommandHarness h;
    h.Lines.clear();
    h.Commands.Output().Write_Message(QString(255, 'a'));
    h.Commands.Output().Write_Message(QString(300, 'b'));
    QCOMPARE(h.Lines, QStringList({QString(255, 'a'), QString(255, 'b')}));
}

QTEST_MAIN(MatrixCommandsTests)
#include "MatrixCommandsTests.moc"
