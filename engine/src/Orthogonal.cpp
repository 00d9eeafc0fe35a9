// Orthogonal factorization and linear systems: Q R by Householder
// reflections, and the solution of a system given by its augmented matrix,
// square by elimination with partial pivoting, overdetermined by least
// squares through Q R.
//
// Both work on an extended copy of the operand and round nothing on the way:
// what is stored, and so rounded to the six-byte format, is the result (the
// elements of Q and R, the unknowns x).
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "EliminationWork.h"
#include "Householder.h"

namespace Kelvor {

namespace {

bool Fits(int dimension) noexcept
{
    return dimension >= 1 && dimension <= MaxDim;
}

long double At(const TMatrix& A, int i, int j) noexcept
{
    return static_cast<long double>(A(i, j));
}

void LoadExtended(TExtendedWork& W, const TMatrix& A, int rows, int cols)
{
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            W(i, j) = At(A, i, j);
}

// Reflects rows k..rows of W, for k = 1..steps, so that column k vanishes
// below the diagonal; each reflection is applied to columns k+1..cols. Then
// W(k..rows, k) holds the vector of reflection k, Beta[k] its factor and
// Diagonal[k] R's diagonal entry (of either sign); W above the diagonal is R.
void Triangularize(TExtendedWork& W, int rows, int cols, int steps, TWorkVector& Beta, TWorkVector& Diagonal)
{
    for (int k = 1; k <= steps; ++k) {
        const int length = rows - k + 1;
        const Householder::TReflection h = Householder::MakeReflection(&W(k, k), length, MaxDim);
        Beta[k] = h.Beta;
        Diagonal[k] = h.Alpha;
        for (int j = k + 1; j <= cols; ++j)
            Householder::Reflect(&W(k, k), MaxDim, h.Beta, &W(k, j), MaxDim, length);
    }
}

// Back substitution on an upper triangle U(i, j), j >= i, with right-hand side
// U(i, n + 1). Every diagonal entry has passed the tau test, so no divisor is
// zero. Each unknown is stored (rounded) as it is found, and the rows above
// use it as stored; the sums run in extended precision.
template <typename TUpper>
void BackSubstitute(const TUpper& U, int n, TVector& X)
{
    long double stored[MaxDim + 1];
    for (int i = n; i >= 1; --i) {
        long double sum = U(i, n + 1);
        for (int j = i + 1; j <= n; ++j)
            sum -= U(i, j) * stored[j];
        stored[i] = Real::Rounded(sum / U(i, i));
    }
    for (int i = 1; i <= n; ++i)
        X(i) = stored[i];
}

// n equations in n unknowns: Gauss-Jordan elimination of [A | b] with
// partial pivoting (the largest magnitude in the column, the first such row
// on ties) in extended precision, rounding only the unknowns as they are
// stored. Returns false when a pivot's magnitude is not above tau, the
// residue bound of A. The pivots are tested after the forward elimination:
// whatever they are, no multiplier exceeds 1 in magnitude and a zero pivot
// updates nothing.
bool SolveSquare(const TMatrix& Augmented, TVector& X, int n, TEliminationObserver* observer)
{
    TExtendedWork W;
    LoadExtended(W, Augmented, n, n + 1);
    const TStepMatrix shown(W.Cells, n, n + 1, MaxDim);
    if (observer)
        observer->Started(TEliminationKind::Solve, shown);
    // row(k) -= factor x row(i) over columns first..n + 1.
    auto subtract = [&](int k, int i, long double factor, int first) {
        if (observer) [[unlikely]]
            observer->RowSubtracted(k, i, factor, first, n + 1);
        for (int j = first; j <= n + 1; ++j)
            W(k, j) -= factor * W(i, j);
    };

    long double largest = 0.0L;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            largest = std::max(largest, std::fabs(W(i, j)));
    // A matrix of zeros gives tau = 0, which no pivot exceeds.
    const long double tau = ResidueBound(largest, n, n);
    for (int i = 1; i <= n - 1; ++i) {
        int p = i;
        for (int k = i + 1; k <= n; ++k)
            if (std::fabs(W(k, i)) > std::fabs(W(p, i)))
                p = k;
        if (p != i) {
            if (observer) [[unlikely]]
                observer->Interchanged(i, p);
            for (int j = 1; j <= n + 1; ++j)
                std::swap(W(i, j), W(p, j));
        }
        if (W(i, i) == 0.0L) {
            if (observer) [[unlikely]]
                observer->NoPivot(i);
            continue;
        }
        for (int k = i + 1; k <= n; ++k)
            subtract(k, i, W(k, i) / W(i, i), i);
        if (observer) [[unlikely]]
            observer->ColumnFinished(i, i, TEliminationPhase::Below, shown);
    }
    for (int i = 1; i <= n; ++i)
        if (!(std::fabs(W(i, i)) > tau))
            return false;

    // Above each pivot from the last: row i then holds its pivot and the
    // right-hand side alone, so the update needs only those two columns.
    for (int i = n; i >= 1; --i) {
        const long double pivot = W(i, i);
        if (observer) [[unlikely]]
            observer->RowDivided(i, pivot, i, n + 1);
        W(i, i) = 1.0L;
        W(i, n + 1) /= pivot;
        for (int k = i - 1; k >= 1; --k) {
            const long double factor = W(k, i);
            if (observer) [[unlikely]]
                observer->RowSubtracted(k, i, factor, i, n + 1);
            W(k, i) = 0.0L;
            W(k, n + 1) -= factor * W(i, n + 1);
        }
        if (observer && i >= 2) [[unlikely]]
            observer->ColumnFinished(i, i, TEliminationPhase::Above, shown);
    }
    for (int i = 1; i <= n; ++i) {
        W(i, n + 1) = Real::Rounded(W(i, n + 1));
        X(i) = W(i, n + 1);
    }
    if (observer)
        observer->Finished(shown);
    return true;
}

// m > n equations: reflections reduce [A | b] to [R | Qᵀb] in extended
// precision, and R x = (Qᵀb)(1..n) gives the least-squares solution.
// Returns false when a diagonal entry of R is not above tau, the residue bound
// of A, in magnitude.
bool SolveLeastSquares(const TMatrix& Augmented, TVector& X, int m, int n)
{
    TExtendedWork W;
    LoadExtended(W, Augmented, m, n + 1);
    long double largest = 0.0L;
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= n; ++j)
            largest = std::max(largest, std::fabs(W(i, j)));
    const long double tau = ResidueBound(largest, m, n);
    TWorkVector beta{};
    TWorkVector diagonal{};
    Triangularize(W, m, n + 1, n, beta, diagonal);
    for (int i = 1; i <= n; ++i)
        if (!(std::fabs(diagonal[i]) > tau))
            return false;
    // W's diagonal holds the reflections' heads; R's diagonal is apart.
    BackSubstitute([&W, &diagonal](int i, int j) { return j == i ? diagonal[i] : W(i, j); }, n, X);
    return true;
}

}  // namespace

bool QRFactorize(const TMatrix& A, TMatrix& Q, TMatrix& R, const Integer& Rows, const Integer& Cols)
{
    if (!Fits(Rows) || !Fits(Cols))
        return false;
    const int m = Rows;
    const int n = Cols;
    // A is read once into the working copy, so Q or R may be A itself.
    TExtendedWork W;
    LoadExtended(W, A, m, n);
    TWorkVector beta{};
    TWorkVector diagonal{};
    // The last row has nothing below its diagonal entry to eliminate.
    const int steps = std::min(m - 1, n);
    Triangularize(W, m, n, steps, beta, diagonal);
    const int p = std::min(m, n);
    for (int i = steps + 1; i <= p; ++i)
        diagonal[i] = W(i, i);

    // Q = H_1 ... H_steps applied to I from the last reflection back, so that
    // reflection k meets only rows and columns k..m.
    TExtendedWork P;
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= m; ++j)
            P(i, j) = i == j ? 1.0L : 0.0L;
    for (int k = steps; k >= 1; --k)
        for (int j = k; j <= m; ++j)
            Householder::Reflect(&W(k, k), MaxDim, beta[k], &P(k, j), MaxDim, m - k + 1);

    // A negative diagonal entry of R turns with its row of R and its column
    // of Q: (Q D)(D R) = Q R for D = diag(+-1). Every value is rounded before
    // Q or R is written, so an overflow leaves both as they were.
    bool negate[MaxDim + 1] = {};
    for (int i = 1; i <= p; ++i)
        negate[i] = diagonal[i] < 0.0L;
    double q[MaxDim][MaxDim];
    double r[MaxDim][MaxDim];
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= m; ++j)
            q[i - 1][j - 1] = static_cast<double>(Real::Rounded(negate[j] ? -P(i, j) : P(i, j)));
    for (int i = 1; i <= p; ++i) {
        r[i - 1][i - 1] = static_cast<double>(Real::Rounded(std::fabs(diagonal[i])));
        for (int j = i + 1; j <= n; ++j)
            r[i - 1][j - 1] = static_cast<double>(Real::Rounded(negate[i] ? -W(i, j) : W(i, j)));
    }
    Q = TMatrix{};
    R = TMatrix{};
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= m; ++j)
            Q(i, j) = Real::FromExact(q[i - 1][j - 1]);
    for (int i = 1; i <= p; ++i)
        for (int j = i; j <= n; ++j)
            R(i, j) = Real::FromExact(r[i - 1][j - 1]);
    return true;
}

namespace {

bool ObservedSolveSystem(const TMatrix& Augmented, TVector& X, int Rows, int Cols,
                         TEliminationObserver* observer)
{
    const int m = Rows;
    const int n = Cols - 1;
    if (!Fits(m) || !Fits(Cols) || n < 1 || m < n)
        return false;
    TVector x{};
    const bool solved =
        m == n ? SolveSquare(Augmented, x, n, observer) : SolveLeastSquares(Augmented, x, m, n);
    if (!solved)
        return false;
    X = x;
    return true;
}

}  // namespace

bool SolveSystem(const TMatrix& Augmented, TVector& X, const Integer& Rows, const Integer& Cols)
{
    return ObservedSolveSystem(Augmented, X, Rows, Cols, nullptr);
}

namespace Entries {

// Both change the fields only after every value has been rounded.
void QRFactor(TKelvorFields& K)
{
    if (!QRFactorize(K.Matrix1, K.Matrix1, K.Matrix2, K.RowNr1, K.ColNr1)) {
        K.MatError = true;
        return;
    }
    K.RowNr2 = K.RowNr1;
    K.ColNr2 = K.ColNr1;
    K.ColNr1 = K.RowNr1;
}

void Solve(TKelvorFields& K, TEliminationObserver* Observer)
{
    TVector x;
    if (!ObservedSolveSystem(K.Matrix1, x, K.RowNr1, K.ColNr1, Observer)) {
        K.MatError = true;
        return;
    }
    K.Vector = x;
    K.MatOrder = static_cast<Integer>(K.ColNr1 - 1);
}

}  // namespace Entries
}  // namespace Kelvor
