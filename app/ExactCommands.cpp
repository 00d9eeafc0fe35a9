/*
 * Carries out matrix commands in exact rationals for the Fractions route, keeping an exact form of
 * the current matrix in FCurrent, read and set against the engine K. Each command takes that form
 * through CurrentForm, runs an Exact routine, stores the result back into K's six-byte fields
 * through Store and writes it through FOutput and FLines. BeforeDecimal and AfterDecimal bracket a
 * decimal command, refusing a form that Matrix1 cannot hold and dropping the exact form once
 * Matrix1 changes.
 */
#include "ExactCommands.h"

#include <cmath>

#include "ExactRounding.h"

using namespace Kelvor;

TExactCommands::TExactCommands(TKelvor& Engine, TMatrixOutput& Output)
    : K(Engine), FOutput(Output), FLines(Output)
{
}

bool TExactCommands::ExactRoute() const
{
    return Language::TakesExactRoute(FFractions, {FCurrent.Get(K).get()});
}

Exact::TRationalMatrix TExactCommands::CurrentForm() const
{
    return FCurrent.Get(K)->Matrix;
}

bool TExactCommands::Source(const Exact::TRationalMatrix& M, const QString& Caption)
{
    // The exact form is recorded whether or not Fractions is on; only the caption and the matrix
    // wait on FFractions, and the result says whether they were written.
    FCurrent.Set(K, std::make_shared<const Language::TExactForm>(Language::TExactForm{M, true}));
    if (!FFractions)
        return false;
    FOutput.Write_Message(Caption);
    FLines.WriteMatrix(M);
    FLines.EndResult();
    return true;
}

void TExactCommands::RecordOwn()
{
    // Copies K's own Matrix1 at its current dimensions into the exact form, writing nothing.
    FCurrent.Set(K, std::make_shared<const Language::TExactForm>(
                        Language::TExactForm{Exact::ExactMatrix(K.Matrix1, K.RowNr1, K.ColNr1), true}));
}

bool TExactCommands::OwnSource(const QString& Caption)
{
    return Source(Exact::ExactMatrix(K.Matrix1, K.RowNr1, K.ColNr1), Caption);
}

void TExactCommands::BeforeDecimal() const
{
    const auto form = FCurrent.Get(K);
    // InRange false means Matrix1 does not hold the true values; the throw stops the decimal
    // command before it uses them.
    if (form && !form->InRange)
        throw EFloatingPointError(EFloatingPointError::TKind::Overflow);
}

void TExactCommands::AfterDecimal(bool ChangedCurrent)
{
    // The exact copy is dropped only when the decimal command changed Matrix1, so it never stands
    // for an older matrix.
    if (ChangedCurrent)
        FCurrent.Clear();
    if (FFractions)
        FOutput.Write_Message(DecimalInputNote);
}

void TExactCommands::Store(const Exact::TRationalMatrix& M, TMatrix& Dest)
{
    // An element without a six-byte form is kept exactly only; its field
    // holds 0, and the decimal commands refuse it (BeforeDecimal).
    for (int i = 1; i <= M.Rows(); ++i)
        for (int j = 1; j <= M.Cols(); ++j)
            Dest(i, j) = Exact::ToReal(M.Get(i, j)).value_or(Real());
}

void TExactCommands::StoreCurrent(const Exact::TRationalMatrix& M)
{
    Store(M, K.Matrix1);
    // The counts come from the result, so a result of another shape resizes the current matrix.
    K.RowNr1 = static_cast<Integer>(M.Rows());
    K.ColNr1 = static_cast<Integer>(M.Cols());
    // Unlike Source, the form comes from Language::ExactValue instead of being marked InRange
    // outright.
    const Language::TValue value = Language::ExactValue(M);
    FCurrent.Set(K, value.Exact);
}

void TExactCommands::Transform(const TRoutine& Routine, const QString& Caption)
{
    Exact::TRationalMatrix r;
    if (Routine(CurrentForm(), r) != Exact::TStatus::Done)
        return;  // only dimensions beyond the container, which no command sets
    StoreCurrent(r);
    FOutput.Write_Message(Caption);
    FLines.WriteMatrix(r);
    FLines.EndResult();
}

void TExactCommands::Gauss(const QString& Caption)
{
    const auto steps = Steps();
    // The lambda captures steps by reference; it runs within Transform, while steps is still
    // alive.
    Transform([&](const Exact::TRationalMatrix& A,
                  Exact::TRationalMatrix& R) { return Exact::GaussForm(A, R, steps.get()); },
              Caption);
}

void TExactCommands::Hermite(const QString& Caption)
{
    const auto steps = Steps();
    Transform([&](const Exact::TRationalMatrix& A,
                  Exact::TRationalMatrix& R) { return Exact::HermiteForm(A, R, steps.get()); },
              Caption);
}

void TExactCommands::Inverse()
{
    Exact::TRationalMatrix r;
    const auto steps = Steps();
    const Exact::TStatus status = Exact::Inverse(CurrentForm(), r, steps.get());
    // Every status other than Done is reported as a singular matrix.
    if (status != Exact::TStatus::Done) {
        FOutput.Write_Message(QStringLiteral("Matrix is singular, no inverse available. "));
        return;
    }
    StoreCurrent(r);
    FOutput.Write_Message(QStringLiteral("Inverse of matrix = "));
    FLines.WriteMatrix(r);
    FLines.EndResult();
}

// Refused as the engine refuses: a singular matrix, or an elimination that
// interchanges rows.
void TExactCommands::LUFactors()
{
    Exact::TRationalMatrix l;
    Exact::TRationalMatrix u;
    const auto steps = Steps();
    if (Exact::LUFactors(CurrentForm(), l, u, steps.get()) != Exact::TStatus::Done) {
        FOutput.Write_Message(QStringLiteral("Matrix is singular, not LU factorizable. "));
        return;
    }
    // L becomes the current matrix with its exact form; U goes only into Matrix2 and its counts,
    // with no exact copy.
    StoreCurrent(l);
    Store(u, K.Matrix2);
    K.RowNr2 = static_cast<Integer>(u.Rows());
    K.ColNr2 = static_cast<Integer>(u.Cols());
    FOutput.Write_Message(QStringLiteral("L matrix = "));
    FLines.WriteMatrix(l);
    FOutput.Write_Message(QStringLiteral("U matrix = "));
    FLines.WriteMatrix(u);
    FLines.EndResult();
}

void TExactCommands::Trace()
{
    Exact::TRational r;
    // A status other than Done writes nothing.
    if (Exact::Trace(CurrentForm(), r) == Exact::TStatus::Done) {
        FLines.WriteLine(QStringLiteral("Trace of matrix = ") + FLines.ElementText(r));
        FLines.EndResult();
    }
}

void TExactCommands::Determinant()
{
    const Exact::TRationalMatrix a = CurrentForm();
    // As the engine, the elimination shows from order 3 (orders 1 and 2 take
    // the closed form).
    const auto steps = a.Rows() >= 3 ? Steps() : nullptr;
    // Pivots are collected only when steps show, so a matrix of order 2 passes two null pointers.
    Exact::TPivotProduct pivots;
    Exact::TRational r;
    if (Exact::Determinant(a, r, steps.get(), steps ? &pivots : nullptr) == Exact::TStatus::Done) {
        if (steps)
            steps->WriteDeterminant(pivots, r);
        FLines.WriteLine(QStringLiteral("Determinant of matrix = ") + FLines.ElementText(r));
        FLines.EndResult();
    }
}

void TExactCommands::Rank()
{
    int r = 0;
    const auto steps = Steps();
    if (Exact::Rank(CurrentForm(), r, steps.get()) == Exact::TStatus::Done)
        FOutput.Write_Message(QStringLiteral("Rank of matrix = ") + QString::number(r));
}

void TExactCommands::CharacteristicEquation()
{
    Exact::TRationalVector c;
    if (Exact::CharacteristicPolynomial(CurrentForm(), c) != Exact::TStatus::Done)
        return;
    FLines.WriteCharacteristicEquation(c);
    FLines.EndResult();
}

// The unknowns one per line; the residual norm of a least-squares solution
// is irrational in general, so it shows in decimals, from the exact
// residual.
void TExactCommands::System()
{
    const Exact::TRationalMatrix a = CurrentForm();
    const int m = a.Rows();
    // The last column is the right-hand side: a 4 by 4 augmented matrix gives m 4 and n 3
    // unknowns, a least-squares problem; 3 by 4 is square and shows steps.
    const int n = a.Cols() - 1;
    Exact::TRationalVector x;
    // Steps for square systems only, as the engine shows them.
    const auto steps = m == n ? Steps() : nullptr;
    if (Exact::SolveSystem(a, x, steps.get()) != Exact::TStatus::Done) {
        FOutput.Write_Message(QStringLiteral("The system has no unique solution."));
        return;
    }
    FOutput.Write_Message(m > n ? QStringLiteral("Least-squares solution of the system:")
                                : QStringLiteral("Solution of the system:"));
    for (int j = 1; j <= n; ++j) {
        const Exact::TRational& v = x[static_cast<std::size_t>(j - 1)];
        // Each unknown also goes into K.Vector, as 0 when it has no six-byte form.
        K.Vector(j) = Exact::ToReal(v).value_or(Real());
        FLines.WriteLine(QStringLiteral("x%1 = ").arg(j) + FLines.ElementText(v));
    }
    if (m > n) {
        Exact::TRational squares;
        for (int i = 1; i <= m; ++i) {
            // The residual A x - b is built row by row and summed as exact squares; only the root
            // is decimal. Residuals 1/2 and -1/2 give squares 1/2 and a norm of about 0.7071.
            Exact::TRational r = -a.Get(i, n + 1);
            for (int j = 1; j <= n; ++j)
                r += a.Get(i, j) * x[static_cast<std::size_t>(j - 1)];
            squares += r * r;
        }
        const long double s = Exact::ToLongDouble(squares).value_or(0.0L);
        FOutput.Write_Message(QStringLiteral("Residual norm = ") + FOutput.Format_Scientific(std::sqrt(s)));
    }
    FLines.EndResult();
}

void TExactCommands::Arithmetic(TMatrixProcedure Operation, const QString& Caption)
{
    const Exact::TRationalMatrix a = CurrentForm();
    Exact::TRationalMatrix r;
    Exact::TStatus status = Exact::TStatus::Done;
    if (Operation == fdScalarmult) {
        // The scalar comes from K.Scalar and the power from K.MatPower; the current form is the
        // left operand.
        status = Exact::ScalarMultiple(a, Exact::ExactValue(K.Scalar), r);
    } else if (Operation == fdMatrixpower) {
        status = Exact::Power(a, K.MatPower, r);
    } else {
        // The other operations read the second operand from Matrix2 at its stored dimensions; any
        // operation but addition and subtraction becomes a product.
        const Exact::TRationalMatrix b = Exact::ExactMatrix(K.Matrix2, K.RowNr2, K.ColNr2);
        if (Operation == fdAddition)
            status = Exact::Sum(a, b, r);
        else if (Operation == fdSubtraction)
            status = Exact::Difference(a, b, r);
        else
            status = Exact::Product(a, b, r);
    }
    // On failure the current matrix is left unchanged.
    if (status != Exact::TStatus::Done) {
        FOutput.Write_Message(QStringLiteral("Error occured!"));
        return;
    }
    StoreCurrent(r);
    FOutput.Write_Message(Caption);
    FLines.WriteMatrix(r);
    FLines.EndResult();
}

Exact::TRationalVector TExactCommands::VectorOf(const TMatrix& M, int Count, bool AsRow) const
{
    Exact::TRationalVector v;
    // AsRow reads along the first row, otherwise down the first column, from index 1.
    for (int k = 1; k <= Count; ++k)
        v.push_back(Exact::ExactValue(AsRow ? M(1, k) : M(k, 1)));
    return v;
}

void TExactCommands::Dot()
{
    // A one-row Matrix1 is read as a row of ColNr1 entries, any other shape as a column of RowNr1
    // entries, and Matrix2 is read the same way and length: 1 by 3 gives a row of three, 3 by 1 a
    // column of three.
    const bool asRow = K.RowNr1 == 1;
    const int n = asRow ? K.ColNr1 : K.RowNr1;
    Exact::TRational r;
    if (Exact::Dot(VectorOf(K.Matrix1, n, asRow), VectorOf(K.Matrix2, n, asRow), r) != Exact::TStatus::Done)
        return;
    FLines.WriteLine(QStringLiteral("Dotproduct of both vectors = ") + FLines.ElementText(r));
    FLines.EndResult();
}

void TExactCommands::Cross()
{
    Exact::TRationalVector w;
    // Both operands are read as the first three entries of their first row, whatever their
    // dimensions.
    if (Exact::Cross(VectorOf(K.Matrix1, 3, true), VectorOf(K.Matrix2, 3, true), w) != Exact::TStatus::Done)
        return;
    for (int k = 1; k <= 3; ++k)
        K.Vector(k) = Exact::ToReal(w[static_cast<std::size_t>(k - 1)]).value_or(Real());
    FOutput.Write_Message(QStringLiteral("Crossproduct (vector) of both vectors: "));
    // Written as "[a b c]", each component through ElementText.
    FLines.WriteLine(QStringLiteral("[") + FLines.ElementText(w[0]) + QLatin1Char(' ') +
                     FLines.ElementText(w[1]) + QLatin1Char(' ') + FLines.ElementText(w[2]) +
                     QStringLiteral("]"));
    FLines.EndResult();
}
