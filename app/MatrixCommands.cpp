/*
 * Carries out the menu commands on the engine K. Each command sets the engine's fields (operands,
 * dimensions, MatProc or MatFunc) from the draw source or from the user's text, runs an engine
 * procedure or function, and writes captions and matrices through FOutput. Rational sends a
 * command either to its exact counterpart in FExact, when the exact route is active, or to the
 * decimal path, which is bracketed by BeforeDecimal and AfterDecimal. WithSteps attaches a steps
 * writer to the engine while one decimal computation runs. Commands share the engine's fields:
 * most of them work on the current matrix Matrix1 (RowNr1 x ColNr1) that earlier commands left
 * there.
 */
#include "MatrixCommands.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "ExactRounding.h"
#include "ExactText.h"
#include "TextToNumber.h"

using namespace Kelvor;

namespace {

constexpr long double TinyEigenPart = 1e-8L;  // real parts set to 0, as Language::ShownEigenvalues does

const QString NotSquareMessage = QStringLiteral("Matrix must be square to have eigenvalues!!!");
const QString NoConvergenceMessage =
    QStringLiteral("The eigenvalues could not be computed (no convergence).");

// A real part below the bound is shown and kept as 0.
void ZeroSmallRealPart(TComplex& Value)
{
    // For example, a real part of 3e-9 becomes 0, while -2e-8 is kept.
    if (std::fabs(static_cast<long double>(Value.Re)) < TinyEigenPart)
        Value.Re = Real();
}

}  // namespace

TMatrixCommands::TMatrixCommands(TKelvor& Engine, TLineSink& Sink, TDrawSource Draws)
    : K(Engine), FOutput(Engine, Sink), FExact(Engine, FOutput), FDraws(std::move(Draws))
{
    // FExact asks for its steps through this callback each time it needs them, so it sees this
    // object's state at that moment rather than at construction.
    FExact.SetSteps([this] { return ExactSteps(); });
}

// On the exact route only OnExact runs. Otherwise OnDecimal runs between BeforeDecimal and
// AfterDecimal. ChangesCurrent is passed as false by commands that only write a value or lines,
// such as Trace, Determinant, Rank, Dot, Cross, Char. eq. and the system solver.
void TMatrixCommands::Rational(const std::function<void()>& OnExact, const std::function<void()>& OnDecimal,
                               bool ChangesCurrent)
{
    if (FExact.ExactRoute()) {
        OnExact();
        return;
    }
    FExact.BeforeDecimal();
    OnDecimal();
    FExact.AfterDecimal(ChangesCurrent);
}

void TMatrixCommands::ClearOperands()
{
    // Both operands are zeroed over their first 10 rows and columns.
    ZeroMatrix(K.Matrix1, 10, 10);
    ZeroMatrix(K.Matrix2, 10, 10);
}

// --- Commands on random matrices ------------------------------------------

void TMatrixCommands::WriteRandomMatrix()
{
    FDraws.Randomize();
    // The order is n = Random(5) + 1, the matrix is square, and each element comes from
    // Random(10).
    const int n = FDraws.Random(5) + 1;
    K.RowNr1 = static_cast<Integer>(n);
    K.ColNr1 = K.RowNr1;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            K.Matrix1(i, j) = static_cast<long double>(FDraws.Random(10));
    // When OwnSource returns true, the exact side has taken the matrix under this caption, and the
    // decimal lines are skipped.
    if (FExact.OwnSource(QStringLiteral("A random matrix ")))
        return;
    FOutput.Write_Message(QStringLiteral("A random matrix "));
    FOutput.Write_Matrix(K.Matrix1, K.RowNr1, K.ColNr1);
}

void TMatrixCommands::Randommatrix1Click()
{
    WriteRandomMatrix();
}

// The second operand is drawn with the shape the operation needs, and the
// operand printed is exactly the one the engine uses.
void TMatrixCommands::RandomSecondOperand(Integer Rows, Integer Cols)
{
    FDraws.Randomize();
    K.RowNr2 = Rows;
    K.ColNr2 = Cols;
    // The loops are clamped to 0..MaxDim, so a requested shape beyond the containers writes no
    // element outside them, while RowNr2 and ColNr2 keep the requested values.
    for (int i = 1; i <= std::clamp<int>(K.RowNr2, 0, MaxDim); ++i)
        for (int j = 1; j <= std::clamp<int>(K.ColNr2, 0, MaxDim); ++j)
            K.Matrix2(i, j) = static_cast<long double>(FDraws.Random(10));
    FOutput.Write_Message(QStringLiteral("Another random matrix "));
    FOutput.Write_Matrix(K.Matrix2, K.RowNr2, K.ColNr2);
}

void TMatrixCommands::RunWithRandomOperand(TMatrixProcedure Operation, const QString& Caption, Integer Rows,
                                           Integer Cols)
{
    // The operand is drawn and printed before the route is chosen, so the exact and the decimal
    // routes work on the same Matrix2.
    RandomSecondOperand(Rows, Cols);
    Rational([&] { FExact.Arithmetic(Operation, Caption); },
             [&] {
                 // The engine's result replaces Matrix1, so it becomes the current matrix for the
                 // next command.
                 K.MatProc = Operation;
                 K.ExecProcedure(K.MatProc);
                 FOutput.Write_Message(Caption);
                 FOutput.Write_Matrix(K.Matrix1, K.RowNr1, K.ColNr1);
             });
}

// Sum and difference need the current matrix's shape.
void TMatrixCommands::Sum1Click()
{
    RunWithRandomOperand(fdAddition, QStringLiteral("Sum of both = "), K.RowNr1, K.ColNr1);
}

void TMatrixCommands::Subtraction1Click()
{
    RunWithRandomOperand(fdSubtraction, QStringLiteral("The first minus the second = "), K.RowNr1, K.ColNr1);
}

// A square right operand of order ColNr1 keeps the current matrix's shape.
void TMatrixCommands::Product1Click()
{
    RunWithRandomOperand(fdMultiplication, QStringLiteral("Product of both = "), K.ColNr1, K.ColNr1);
}

void TMatrixCommands::Scalarmult1Click()
{
    FDraws.Randomize();
    // The scalar is Random(100) + 1 and is formatted for the caption before either route runs.
    K.Scalar = static_cast<long double>(FDraws.Random(100) + 1);
    K.MatProc = fdScalarmult;
    const QString caption =
        QStringLiteral("Matrix multiplied with ") + FOutput.Format_General(K.Scalar) + QStringLiteral(" =");
    Rational([&] { FExact.Arithmetic(fdScalarmult, caption); },
             [&] {
                 K.ExecProcedure(K.MatProc);
                 FOutput.Write_Message(caption);
                 FOutput.Write_Matrix(K.Matrix1, K.RowNr1, K.ColNr1);
             });
}

// The one command that turns the floating-point errors into an output line.
void TMatrixCommands::MatrixtoPower1Click()
{
    FDraws.Randomize();
    // The power is taken straight from Random(10) and is also shown in the caption.
    K.MatPower = static_cast<Integer>(FDraws.Random(10));
    K.MatProc = fdMatrixpower;
    const QString caption =
        QStringLiteral("Matrix to power ") + QString::number(K.MatPower) + QStringLiteral(" =");
    try {
        Rational([&] { FExact.Arithmetic(fdMatrixpower, caption); },
                 [&] {
                     K.ExecProcedure(K.MatProc);
                     FOutput.Write_Message(caption);
                     FOutput.Write_Matrix(K.Matrix1, K.RowNr1, K.ColNr1);
                 });
    } catch (const EFloatingPointError&) {
        // Only EFloatingPointError is caught, whichever route raised it. The lines already
        // written, such as the second operand's, stay, and this line takes the place of the
        // result.
        FOutput.Write_Message(QStringLiteral("Error occured!"));
    }
}

// --- Vector commands -------------------------------------------------------

// Count random digits into the first row (AsRow) or first column of M.
void TMatrixCommands::RandomVector(TMatrix& M, int Count, bool AsRow)
{
    // Only Count elements of the first row or first column are written; the rest of M keeps its
    // old values.
    for (int k = 1; k <= Count; ++k) {
        Real& element = AsRow ? M(1, k) : M(k, 1);
        element = static_cast<long double>(FDraws.Random(10));
    }
}

void TMatrixCommands::VectorDot1Click()
{
    FDraws.Randomize();
    const Integer n = static_cast<Integer>(FDraws.Random(9) + 1);
    // For example, n = 3 gives two 1x3 rows, and n = 4 gives two 4x1 columns.
    const bool asRow = n % 2 == 1;  // odd lengths are rows, even ones columns
    RandomVector(K.Matrix1, n, asRow);
    K.RowNr1 = asRow ? 1 : n;
    K.ColNr1 = asRow ? n : 1;
    FOutput.Write_Message(QStringLiteral("First vector: "));
    FOutput.Write_Matrix(K.Matrix1, K.RowNr1, K.ColNr1);
    RandomVector(K.Matrix2, n, asRow);
    K.RowNr2 = asRow ? 1 : n;
    K.ColNr2 = asRow ? n : 1;
    FOutput.Write_Message(QStringLiteral("Second vector: "));
    FOutput.Write_Matrix(K.Matrix2, K.RowNr2, K.ColNr2);
    // RecordOwn is called only after both vectors are drawn and written, so the exact side records
    // the same digits that were printed.
    FExact.RecordOwn();  // the drawn digits
    Rational([this] { FExact.Dot(); },
             [this] {
                 K.MatFunc = fdDotproduct;
                 const Real v = K.ExecFunction(K.MatFunc);
                 FOutput.Write_Message(QStringLiteral("Dotproduct of both vectors = ") +
                                       FOutput.Format_Scientific(v));
             },
             false);
}

void TMatrixCommands::VectorCross1Click()
{
    FDraws.Randomize();
    // Both vectors are fixed as 1x3 rows, the one shape this command draws.
    RandomVector(K.Matrix1, 3, true);
    K.RowNr1 = 1;
    K.ColNr1 = 3;
    FOutput.Write_Message(QStringLiteral("First vector: "));
    FOutput.Write_Matrix(K.Matrix1, 1, 3);
    RandomVector(K.Matrix2, 3, true);
    K.RowNr2 = 1;
    K.ColNr2 = 3;
    FOutput.Write_Message(QStringLiteral("Second vector: "));
    FOutput.Write_Matrix(K.Matrix2, 1, 3);
    FExact.RecordOwn();  // the drawn digits
    Rational([this] { FExact.Cross(); },
             [this] {
                 K.MatProc = fdCrossProduct;
                 K.ExecProcedure(K.MatProc);
                 FOutput.Write_Message(QStringLiteral("Crossproduct (vector) of both vectors: "));
                 // The engine leaves the cross product in Vector(1..3), which is written as one
                 // bracketed line.
                 FOutput.Write_Message(QStringLiteral("[") + FOutput.Format_Scientific(K.Vector(1)) +
                                       QLatin1Char(' ') + FOutput.Format_Scientific(K.Vector(2)) +
                                       QLatin1Char(' ') + FOutput.Format_Scientific(K.Vector(3)) +
                                       QStringLiteral("]"));
             },
             false);
}

void TMatrixCommands::Absvalue1Click()
{
    // A new random current matrix is drawn and written first. The norm is then computed by the
    // engine's function directly, without the Rational split.
    WriteRandomMatrix();
    K.MatFunc = fdAbsvalue;
    const Real v = K.ExecFunction(K.MatFunc);
    FOutput.Write_Message(QStringLiteral("Absolute value (norm) of matrix (vector) = ") +
                          FOutput.Format_Scientific(v));
}

// --- Commands on the current matrix ----------------------------------------

void TMatrixCommands::RunMatrixProcedure(TMatrixProcedure Operation, const QString& Caption)
{
    K.MatProc = Operation;
    K.ExecProcedure(K.MatProc);
    FOutput.Write_Message(Caption);
    FOutput.Write_Matrix(K.Matrix1, K.RowNr1, K.ColNr1);
}

void TMatrixCommands::WriteScalarFunction(TMatrixFunction Function, const QString& Caption, bool WholeNumber)
{
    K.MatFunc = Function;
    const Real v = K.ExecFunction(K.MatFunc);
    // WholeNumber chooses Format_General, which Rank uses, over Format_Scientific.
    FOutput.Write_Message(Caption + (WholeNumber ? FOutput.Format_General(v) : FOutput.Format_Scientific(v)));
}

void TMatrixCommands::WithSteps(const std::function<void()>& Command)
{
    // With steps Off the command runs bare. Otherwise the writer lives on this stack frame, and
    // the scope object keeps it attached to K while Command runs.
    if (FSteps == TStepsChoice::Off) {
        Command();
        return;
    }
    TStepsWriter writer(FOutput, FSteps);
    TObserverScope attached(K, &writer);
    Command();
}

void TMatrixCommands::Transpose1Click()
{
    const QString caption = QStringLiteral("Transposed matrix = ");
    Rational([&] { FExact.Transform(&Exact::Transpose, caption); },
             [&] { RunMatrixProcedure(fdTranspose, caption); });
}

void TMatrixCommands::Trace1Click()
{
    Rational([this] { FExact.Trace(); },
             [this] { WriteScalarFunction(fdTrace, QStringLiteral("Trace of matrix = "), false); }, false);
}

void TMatrixCommands::Determinant1Click()
{
    Rational(
        [this] { FExact.Determinant(); },
        [this] {
            // Steps are shown only on the decimal route.
            WithSteps(
                [this] { WriteScalarFunction(fdDeterminant, QStringLiteral("Determinant of matrix = "), false); });
        },
        false);
}

void TMatrixCommands::Rank1Click()
{
    Rational([this] { FExact.Rank(); },
             [this] { WithSteps([this] { WriteScalarFunction(fdRank, QStringLiteral("Rank of matrix = "), true); }); },
             false);
}

void TMatrixCommands::Gauss1Click()
{
    const QString caption = QStringLiteral("Gaussreduced matrix = ");
    Rational([&] { FExact.Gauss(caption); }, [&] { WithSteps([&] { RunMatrixProcedure(fdGauss, caption); }); });
}

void TMatrixCommands::Hermite1Click()
{
    const QString caption = QStringLiteral("Hermitereduced matrix = ");
    Rational([&] { FExact.Hermite(caption); }, [&] { WithSteps([&] { RunMatrixProcedure(fdHermite, caption); }); });
}

void TMatrixCommands::Inversematrix1Click()
{
    Rational([this] { FExact.Inverse(); },
             [this] {
                 K.MatProc = fdInverse;
                 WithSteps([this] { K.ExecProcedure(K.MatProc); });
                 // MatError is read right after the procedure; for a singular matrix only the
                 // message is written, and Matrix1 is not printed.
                 if (K.MatError) {
                     FOutput.Write_Message(QStringLiteral("Matrix is singular, no inverse available. "));
                     return;
                 }
                 FOutput.Write_Message(QStringLiteral("Inverse of matrix = "));
                 FOutput.Write_Matrix(K.Matrix1, K.RowNr1, K.ColNr1);
             });
}

void TMatrixCommands::LUFactorization1Click()
{
    Rational([this] { FExact.LUFactors(); },
             [this] {
                 K.MatProc = fdLUFactor;
                 WithSteps([this] { K.ExecProcedure(K.MatProc); });
                 if (K.MatError) {
                     FOutput.Write_Message(QStringLiteral("Matrix is singular, not LU factorizable. "));
                     return;
                 }
                 // The engine leaves L in Matrix1 and U in Matrix2, each with its own dimensions.
                 WriteFactors(Language::TFactorization::LU, K.Matrix1, K.RowNr1, K.ColNr1, K.Matrix2,
                              K.RowNr2, K.ColNr2);
             });
}

void TMatrixCommands::WriteFactors(Language::TFactorization Kind, TMatrix& First, Integer FirstRows,
                                   Integer FirstCols, TMatrix& Second, Integer SecondRows, Integer SecondCols)
{
    const bool lu = Kind == Language::TFactorization::LU;
    FOutput.Write_Message(lu ? QStringLiteral("L matrix = ") : QStringLiteral("Q matrix = "));
    FOutput.Write_Matrix(First, FirstRows, FirstCols);
    FOutput.Write_Message(lu ? QStringLiteral("U matrix = ") : QStringLiteral("R matrix = "));
    FOutput.Write_Matrix(Second, SecondRows, SecondCols);
}

void TMatrixCommands::Adjointmatrix1Click()
{
    const QString caption = QStringLiteral("Adjointmatrix = ");
    Rational([&] { FExact.Transform(&Exact::Adjoint, caption); },
             [&] { RunMatrixProcedure(fdAdjoint, caption); });
}

// X^n +c1*X^n-1 ... +cn = 0 with the coefficients that the engine leaves in
// Vector. A coefficient outside Vector (an order below 1 or above the
// container size) reads as 0.
void TMatrixCommands::Chareq1Click()
{
    Rational([this] { FExact.CharacteristicEquation(); },
             [this] {
                 K.MatProc = fdCharEq;
                 K.ExecProcedure(K.MatProc);
                 // The order is RowNr1, but at most MaxDim coefficients are read from Vector.
                 const int n = K.RowNr1;
                 std::vector<long double> coefficients;
                 for (int k = 1; k <= std::min(n, MaxDim); ++k)
                     coefficients.push_back(K.Vector(k));
                 WriteCharacteristicEquation(n, coefficients);
             },
             false);
}

void TMatrixCommands::WriteCharacteristicEquation(int Order, const std::vector<long double>& Coefficients)
{
    const int n = Order;
    // An index outside 1..size reads as 0, so a short or empty list still gives a complete line.
    auto coefficient = [&Coefficients](int k) -> long double {
        return k >= 1 && k <= static_cast<int>(Coefficients.size()) ? Coefficients[static_cast<std::size_t>(k - 1)]
                                                                     : 0.0L;
    };
    auto term = [this](long double v) {
        return (v >= 0 ? QStringLiteral(" +") : QStringLiteral(" -")) +
               FOutput.Format_Scientific(std::fabs(v));
    };
    // For example, order 2 with the coefficients {-5, 6} gives "Characteristic equation: X^2
    // -5*X^1 +6 = 0", with each number in the scientific format. Order 1 gives "X^1" and the
    // constant term only.
    QString line = QStringLiteral("Characteristic equation: X^") + QString::number(n);
    // Terms past the line's cut cannot show.
    for (int i = 1; i <= n - 1 && line.size() <= TMatrixOutput::MaxLineLength; ++i)
        line += term(coefficient(i)) + QStringLiteral("*X^") + QString::number(n - i);
    // The constant term is always appended, even after the loop has stopped at the length cut.
    line += term(coefficient(n)) + QStringLiteral(" = 0");
    FOutput.Write_Message(line);
}

QString TMatrixCommands::EigenvalueLine(int k, long double Re, long double Im, bool Complex) const
{
    QString line = QStringLiteral("Eigenvalue %1: ").arg(k) + FOutput.Format_Scientific(Re);
    // Complex adds the imaginary part in parentheses; a real value shows only its real part.
    if (Complex)
        line += QStringLiteral(" + i*(") + FOutput.Format_Scientific(Im) + QStringLiteral(")");
    return line;
}

void TMatrixCommands::Eigenvalues1Click()
{
    if (K.RowNr1 != K.ColNr1) {
        FOutput.Write_Message(NotSquareMessage);
        return;
    }
    const int n = K.RowNr1;
    // An order of 0 or less gets a message and never reaches the engine.
    if (n < 1) {
        FOutput.Write_Message(
            QStringLiteral("This program only calculates eigenvalues of matrices up to order 3!"));
        return;
    }
    FExact.BeforeDecimal();
    K.MatProc = fdEigenvalue;
    K.ExecProcedure(K.MatProc);
    if (n == 1) {
        // Order 1 reads its value from EigenValue, with an imaginary part of 0.
        WriteEigenvalues(Language::ShownEigenvalues({TComplex{K.EigenValue, Real()}}));
        return;
    }
    // MatError is checked only for order 4 and above; orders 2 and 3 go on to print.
    if (n >= 4 && K.MatError) {
        FOutput.Write_Message(NoConvergenceMessage);
        return;
    }
    // Order 2 and 3 keep their roots in Eigen, every higher order in
    // Spectrum; the real parts shown as 0 are kept as 0.
    auto value = [this, n](int k) -> TComplex& { return n <= 3 ? K.Eigen(k) : K.Spectrum(k); };
    std::vector<TComplex> roots;
    for (int k = 1; k <= n; ++k)
        roots.push_back(value(k));
    const std::vector<Language::TShownEigenvalue> shown = Language::ShownEigenvalues(roots);
    for (int k = 1; k <= n; ++k)
        if (shown[static_cast<std::size_t>(k - 1)].Re == 0.0L)
            value(k).Re = Real();
    WriteEigenvalues(shown);
}

// Order 1 has a line of its own.
void TMatrixCommands::WriteEigenvalues(const std::vector<Language::TShownEigenvalue>& Values)
{
    // One value gets a single line without an index; more values get one numbered line each.
    if (Values.size() == 1) {
        FOutput.Write_Message(QStringLiteral("Eigenvalue of matrix: ") + FOutput.Format_Scientific(Values[0].Re));
        return;
    }
    for (std::size_t k = 0; k < Values.size(); ++k)
        FOutput.Write_Message(EigenvalueLine(static_cast<int>(k) + 1, Values[k].Re, Values[k].Im, Values[k].Complex));
}

// For each real eigenvalue, counted among the real ones only: the value as
// Eigenvalues writes it, then its unit vector as one row. The engine marks a
// real eigenvalue by an imaginary part of exactly 0 and gives its vector in
// the next column of Matrix2.
void TMatrixCommands::Eigenvectors1Click()
{
    if (K.RowNr1 != K.ColNr1) {
        FOutput.Write_Message(NotSquareMessage);
        return;
    }
    const int n = K.RowNr1;
    if (n < 1) {
        FOutput.Write_Message(QStringLiteral("No real eigenvalues."));
        return;
    }
    FExact.BeforeDecimal();
    K.MatProc = fdEigenvector;
    K.ExecProcedure(K.MatProc);
    if (K.MatError) {
        FOutput.Write_Message(NoConvergenceMessage);
        return;
    }
    // column counts only the real eigenvalues, and it both numbers the output and picks the column
    // of Matrix2. For example, a spectrum {2, 1+i, 1-i} prints eigenvalue 1 = 2 and its vector
    // from column 1 only.
    int column = 0;
    for (int k = 1; k <= n; ++k) {
        TComplex& value = K.Spectrum(k);
        if (static_cast<long double>(value.Im) != 0.0L)
            continue;
        ++column;
        // The rounding changes the engine's Spectrum entry in place, not just the printed text.
        ZeroSmallRealPart(value);
        FOutput.Write_Message(EigenvalueLine(column, value.Re, value.Im, false));
        FOutput.Write_Message(QStringLiteral("Eigenvector %1 = ").arg(column));
        TMatrix row{};
        // Column `column` of Matrix2 is copied into a 1xn row, so the vector prints as a single
        // line.
        for (int i = 1; i <= n; ++i)
            row(1, i) = K.Matrix2(i, column);
        FOutput.Write_Matrix(row, 1, static_cast<Integer>(n));
    }
    if (column == 0)
        FOutput.Write_Message(QStringLiteral("No real eigenvalues."));
}

// The unknowns one per line, and for more equations than unknowns the
// Euclidean norm of A x - b, formed in extended precision from the stored
// solution. The engine leaves the current matrix as it was.
void TMatrixCommands::Sysofequations1Click()
{
    const int m = K.RowNr1;
    const int n = K.ColNr1 - 1;
    // The unknowns are n = ColNr1 - 1 and the equations m = RowNr1. For example, 3x4 gives a
    // square system of 3 unknowns, and 4x3 gives 4 equations in 2 unknowns, solved by least
    // squares. Fewer equations than unknowns, or no unknown, gets the hint.
    if (n < 1 || n > m) {
        FOutput.Write_Message(QStringLiteral("Enter the system as its augmented matrix [A | b]: one row per "
                                             "equation, the right-hand side last."));
        return;
    }
    Rational([this] { FExact.System(); }, [this] { DecimalSystem(); }, false);
}

void TMatrixCommands::DecimalSystem()
{
    const int m = K.RowNr1;
    const int n = K.ColNr1 - 1;
    K.MatProc = fdSolve;
    WithSteps([this] { K.ExecProcedure(K.MatProc); });
    if (K.MatError) {
        FOutput.Write_Message(QStringLiteral("The system has no unique solution."));
        return;
    }
    FOutput.Write_Message(m > n ? QStringLiteral("Least-squares solution of the system:")
                                : QStringLiteral("Solution of the system:"));
    for (int j = 1; j <= n; ++j)
        FOutput.Write_Message(QStringLiteral("x%1 = ").arg(j) + FOutput.ElementText(K.Vector(j)));
    if (m == n)
        return;
    long double squares = 0.0L;
    // Each r_i = sum_j A_ij x_j - b_i is formed in long double from Matrix1, whose last column is
    // b, and the norm is the square root of the sum of the r_i squared.
    for (int i = 1; i <= m; ++i) {
        long double r = -static_cast<long double>(K.Matrix1(i, n + 1));
        for (int j = 1; j <= n; ++j)
            r += static_cast<long double>(K.Matrix1(i, j)) * static_cast<long double>(K.Vector(j));
        squares += r * r;
    }
    FOutput.Write_Message(QStringLiteral("Residual norm = ") + FOutput.Format_Scientific(std::sqrt(squares)));
}

void TMatrixCommands::QRFactorization1Click()
{
    // QR has no exact counterpart, so it always takes the decimal path.
    FExact.BeforeDecimal();
    FExact.Current().Clear();  // Q replaces the current matrix
    K.MatProc = fdQRFactor;
    K.ExecProcedure(K.MatProc);
    if (K.MatError)
        return;  // only dimensions beyond the containers, which no command sets
    WriteFactors(Language::TFactorization::QR, K.Matrix1, K.RowNr1, K.ColNr1, K.Matrix2, K.RowNr2, K.ColNr2);
}

// --- Matrix entry and special matrices ---------------------------------------

namespace {

// Dimensions reach the engine only within its working order, so the grid and
// every later command stay inside the containers and the scratch the engine
// clears.
void RequireWorkingDimension(std::int32_t Dimension)
{
    if (Dimension < 1 || Dimension > WorkingOrder)
        throw std::runtime_error("Dimensions must lie between 1 and " + std::to_string(WorkingOrder));
}

}  // namespace

void TMatrixCommands::EnterDimensions(const QString& RowText, const QString& ColText)
{
    // The row text is converted and range-checked before the column text is read.
    const std::int32_t rows = TextToInteger(RowText);
    RequireWorkingDimension(rows);
    std::int32_t cols = 0;
    try {
        cols = TextToInteger(ColText);
    } catch (const EConvertError&) {
        // The row count is stored before the column text is read.
        K.RowNr1 = static_cast<Integer>(rows);
        throw;
    }
    // A column count out of range throws before RowNr1 or ColNr1 is written.
    RequireWorkingDimension(cols);
    K.RowNr1 = static_cast<Integer>(rows);
    K.ColNr1 = static_cast<Integer>(cols);
}

// Column by column; a bad cell ends the command, and the cells read before
// it keep their new values.
void TMatrixCommands::EnterElements(const std::function<QString(int Row, int Col)>& Cell)
{
    // Each text is read exactly too, with the same separator; the matrix is
    // exact when every text is.
    Exact::TRationalMatrix exact(K.RowNr1, K.ColNr1);
    // Once a cell is not exact, allExact stays false and no later cell is stored in exact.
    bool allExact = true;
    FExact.Current().Clear();
    for (int c = 1; c <= K.ColNr1; ++c)
        for (int r = 1; r <= K.RowNr1; ++r) {
            const QString text = Cell(r, c);
            // TextToFloat converts the cell for Matrix1; ReadDecimal below reads the same text
            // exactly, with the locale's decimal separator.
            K.Matrix1(r, c) = TextToFloat(text);
            const Exact::TTextValue value =
                Exact::ReadDecimal(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                       static_cast<std::size_t>(text.size())),
                                   static_cast<char16_t>(LocaleDecimalSeparator().unicode()));
            allExact = allExact && value.Status == Exact::TTextStatus::Exact;
            if (allExact)
                exact.Set(r, c, value.Value);
        }
    // The exact form is offered only when every cell was exact; otherwise, or when Source
    // declines, the decimal lines are written.
    if (allExact && FExact.Source(exact, QStringLiteral("Entered matrix: ")))
        return;
    FOutput.Write_Message(QStringLiteral("Entered matrix: "));
    FOutput.Write_Matrix(K.Matrix1, K.RowNr1, K.ColNr1);
}

// The sum is formed in 64 bits and kept within the field's range.
void TMatrixCommands::SetAccuracy(const QString& DecimalsText)
{
    // One is added to the number typed; for example, "4" is stored as 5. The sum is clamped to
    // Integer's range instead of wrapping.
    const std::int64_t digits = std::int64_t{TextToInteger(DecimalsText)} + 1;
    K.MatrixAccuracy = static_cast<Integer>(std::clamp<std::int64_t>(
        digits, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
}

// A special matrix has a random order from 1 to 9.
void TMatrixCommands::DrawSpecialOrder(TMatrixProcedure Operation)
{
    FDraws.Randomize();
    K.MatOrder = static_cast<Integer>(FDraws.Random(9) + 1);
    K.MatProc = Operation;
}

void TMatrixCommands::WriteSpecialMatrix(const QString& Name, const Exact::TRationalMatrix& Form)
{
    // For example, Name "Identity" and order 4 give the caption "Identitymatrix of order 4 =".
    const QString caption =
        Name + QStringLiteral("matrix of order ") + QString::number(K.MatOrder) + QStringLiteral(" =");
    // The engine builds Matrix1 from MatProc and MatOrder. Form is the exact counterpart handed to
    // Source, and when Source returns true the decimal lines are skipped.
    K.ExecProcedure(K.MatProc);
    if (FExact.Source(Form, caption))
        return;
    FOutput.Write_Message(caption);
    FOutput.Write_Matrix(K.Matrix1, K.RowNr1, K.ColNr1);
}

void TMatrixCommands::Identity1Click()
{
    DrawSpecialOrder(fdIdentity);
    WriteSpecialMatrix(QStringLiteral("Identity"), Exact::IdentityMatrix(K.MatOrder));
}

void TMatrixCommands::Hilbert1Click()
{
    DrawSpecialOrder(fdHilbert);
    WriteSpecialMatrix(QStringLiteral("Hilbert"), Exact::HilbertMatrix(K.MatOrder));
}

// The elements are random whole numbers 1..5, listed before the matrix.
void TMatrixCommands::Vandermonde1Click()
{
    DrawSpecialOrder(fdVandermonde);
    // The nodes go into Vector(1..MatOrder), from which the engine builds the matrix.
    for (int k = 1; k <= K.MatOrder; ++k)
        K.Vector(k) = static_cast<long double>(FDraws.Random(5) + 1);
    FOutput.Write_Message(QStringLiteral("List of Vandermonde elements: "));
    for (int k = 1; k <= K.MatOrder; ++k)
        FOutput.Write_Message(QStringLiteral("Vandermonde element ") + QString::number(k) +
                              QStringLiteral(": ") + FOutput.Format_General(K.Vector(k)));
    Exact::TRationalVector nodes;
    // Each node is turned into an exact value, so the exact Vandermonde matrix uses the same nodes
    // as the decimal one.
    for (int k = 1; k <= K.MatOrder; ++k)
        nodes.push_back(Exact::ExactValue(K.Vector(k)));
    WriteSpecialMatrix(QStringLiteral("Vandermonde"), Exact::VandermondeMatrix(nodes));
}
