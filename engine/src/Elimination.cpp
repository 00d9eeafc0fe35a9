// Elimination: Gauss normal form, determinant, inverse, Hermite form, rank and
// LU factors, all resting on one forward elimination that takes the first
// entry of a column above the rounding-residue bound as its pivot.
//
// Every expression is evaluated in extended precision from elements loaded
// exactly; a value is rounded to the six-byte format exactly where it is
// stored into a Real (an element, a multiplier, a running product).
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "Entries.h"

namespace Kelvor {

namespace {

// The extended constants nearest to the decimal bounds.
constexpr long double EngineSingularBound = 1e-8L;  // the entries' determinant test
constexpr long double InnerSingularBound = 1e-10L;  // InvertMatrix's pivot-product test
constexpr long double HermiteTolerance = 1e-6L;     // length of the leading pivot run

// Inversion augments n columns with n more, so the order must leave room
// for 2n columns in the container.
constexpr int LargestInvertibleOrder = MaxDim / 2;

// row(k) := row(k) - multiplier x row(p) over columns c..last, the multiplier
// being A[k,c] / A[p,c] rounded to Real. The caller has checked that the
// pivot A[p,c] is not zero. The pivot row itself is not touched.
void SubtractPivotRow(TMatrix& A, int p, int c, int k, int last)
{
    const Real multiplier = static_cast<long double>(A(k, c)) / static_cast<long double>(A(p, c));
    const long double m = multiplier;
    for (int j = c; j <= last; ++j)
        A(k, j) = static_cast<long double>(A(k, j)) - m * static_cast<long double>(A(p, j));
}

// Divides row i over columns 1..last by its pivot as it stood before the row
// changed; the pivot itself becomes exactly 1.
void ScaleByPivot(TMatrix& A, int i, int last)
{
    const long double pivot = A(i, i);
    for (int j = 1; j <= last; ++j)
        A(i, j) = static_cast<long double>(A(i, j)) / pivot;
}

// The bound below which an entry may be a rounding residue of the elimination
// rather than a true non-zero: 2^-32 x max(rows, cols) x the largest magnitude
// in the rows x cols block, in extended precision.
long double ResidueBound(const TMatrix& A, int rows, int cols)
{
    rows = Bounded(rows);
    cols = Bounded(cols);
    long double largest = 0.0L;
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            largest = std::max(largest, std::fabs(static_cast<long double>(A(i, j))));
    return std::ldexp(std::max(rows, cols) * largest, -32);
}

// The pivot row for position i: row i when its entry in column i is above
// tau, else the first row below it whose entry is. A pivot on a residue would
// make every multiplier below it huge and the rest of the elimination noise.
// When no entry from row i down is above tau, the first entry not exactly
// zero is taken, and the search stops at row n whatever it holds there.
int PivotRow(const TMatrix& A, int i, int n, long double tau)
{
    for (int p = i; p <= n; ++p)
        if (std::fabs(static_cast<long double>(A(p, i))) > tau)
            return p;
    int p = i;
    while (static_cast<long double>(A(p, i)) == 0.0L && p < n)
        ++p;
    return p;
}

// The forward elimination on rows 1..n: for each pivot position i the pivot
// row of PivotRow (tau being the caller's residue bound for the matrix as it
// was on entry) is interchanged with row i over columns 1..w when they
// differ, and every row below is updated over columns i..c unless the pivot
// is exactly zero. The entry under the pivot is computed like the others and
// may keep a rounding residue. Returns the number of interchanges.
int ForwardEliminate(TMatrix& A, int n, int w, int c, long double tau)
{
    n = Bounded(n);
    c = Bounded(c);
    const Integer rows = static_cast<Integer>(n);
    const Integer width = static_cast<Integer>(Bounded(w));
    auto work = std::make_unique<TMatrix>();
    int interchanges = 0;
    for (int i = 1; i <= n - 1; ++i) {
        const int p = PivotRow(A, i, n, tau);
        if (p != i) {
            ++interchanges;
            const Integer r1 = static_cast<Integer>(i);
            const Integer r2 = static_cast<Integer>(p);
            SwapRows(A, *work, r1, r2, rows, width);
        }
        if (static_cast<long double>(A(i, i)) == 0.0L)
            continue;
        for (int k = i + 1; k <= n; ++k)
            SubtractPivotRow(A, i, i, k, c);
    }
    return interchanges;
}

// The forward elimination of the rows x cols block in place, with the residue
// bound of that block.
int ForwardEliminateBlock(TMatrix& A, int rows, int cols)
{
    return ForwardEliminate(A, rows, cols, cols, ResidueBound(A, rows, cols));
}

// The product of the diagonal entries 1..n, rounded to Real after every
// multiplication, negated when the interchanges were odd in number.
Real PivotProduct(const TMatrix& A, int n, int interchanges)
{
    Real product = 1.0L;
    for (int i = 1; i <= n; ++i)
        product = static_cast<long double>(product) * static_cast<long double>(A(i, i));
    if (interchanges % 2 != 0)
        product = -static_cast<long double>(product);
    return product;
}

// The Gauss normal form, reporting how many interchanges it took.
int GaussReduceCounting(TMatrix& A, int rows, int cols)
{
    return ForwardEliminateBlock(A, rows, cols);
}

// The mathematical rank of the rows x cols block: row-echelon elimination with
// partial pivoting and column skipping on a copy, an entry counting as zero
// when its magnitude is not above tau = 2^-32 x max(rows, cols) x the largest
// magnitude in the block (ResidueBound).
int NumericalRank(const TMatrix& Source, int rows, int cols)
{
    rows = Bounded(rows);
    cols = Bounded(cols);
    auto copy = std::make_unique<TMatrix>(Source);
    TMatrix& A = *copy;
    const long double tau = ResidueBound(A, rows, cols);
    int r = 0;
    for (int c = 1; c <= cols && r < rows; ++c) {
        int p = r + 1;
        for (int k = r + 2; k <= rows; ++k)
            if (std::fabs(static_cast<long double>(A(k, c))) >
                std::fabs(static_cast<long double>(A(p, c))))
                p = k;
        if (!(std::fabs(static_cast<long double>(A(p, c))) > tau))
            continue;
        ++r;
        for (int j = 1; j <= cols; ++j)
            std::swap(A(r, j), A(p, j));
        for (int k = r + 1; k <= rows; ++k)
            SubtractPivotRow(A, r, c, k, cols);
    }
    return r;
}

}  // namespace

void SwapRows(TMatrix& A, TMatrix& W, const Integer& R1, const Integer& R2, const Integer& Rows,
              const Integer& Cols)
{
    CopyMatrix(A, W, Rows, Cols);
    // Rows outside the container name nothing that could be interchanged.
    if (R1 < 1 || R1 > MaxDim || R2 < 1 || R2 > MaxDim)
        return;
    const int cols = Bounded(Cols);
    for (int j = 1; j <= cols; ++j) {
        A(R1, j) = A(R2, j);
        A(R2, j) = W(R1, j);
    }
}

void GaussReduce(TMatrix& A, const Integer& Rows, const Integer& Cols)
{
    GaussReduceCounting(A, Rows, Cols);
}

Real Determinant(TMatrix& A, const Integer& Rows, const Integer& Cols)
{
    if (Rows == 1)
        return A(1, 1);
    if (Rows == 2)
        return static_cast<long double>(A(1, 1)) * static_cast<long double>(A(2, 2)) -
               static_cast<long double>(A(1, 2)) * static_cast<long double>(A(2, 1));
    const int interchanges = GaussReduceCounting(A, Rows, Cols);
    return PivotProduct(A, Bounded(Rows), interchanges);
}

bool InvertMatrix(TMatrix& A, const Integer& Rows, const Integer& Cols)
{
    // Orders the augmented matrix cannot hold are refused untouched.
    if (Rows < 1 || Rows > LargestInvertibleOrder || Cols < 1 || Cols > LargestInvertibleOrder)
        return false;
    const int n = Rows;
    const int m = Cols;
    // The residue bound is that of the n x n matrix, without the identity.
    const long double tau = ResidueBound(A, n, n);
    for (int i = 1; i <= n; ++i)
        for (int j = n + 1; j <= 2 * n; ++j)
            A(i, j) = j == i + n ? Real(1.0L) : Real();

    const int interchanges = ForwardEliminate(A, n, 2 * n, 2 * m, tau);
    // A non-zero product means no pivot is zero, so the divisions below are safe.
    const Real product = PivotProduct(A, n, interchanges);
    if (!(std::fabs(static_cast<long double>(product)) > InnerSingularBound))
        return false;

    for (int i = n; i >= 2; --i)
        for (int k = i - 1; k >= 1; --k)
            SubtractPivotRow(A, i, i, k, 2 * m);
    for (int i = 1; i <= n; ++i)
        ScaleByPivot(A, i, 2 * m);

    // The receiving matrix starts cleared, so every cell outside the inverse
    // is 0 once it replaces A.
    auto inverse = std::make_unique<TMatrix>();
    ExtractRightHalf(A, *inverse, Rows, Cols);
    A = *inverse;
    return true;
}

void ExtractRightHalf(const TMatrix& S, TMatrix& D, const Integer& Rows, const Integer& Half)
{
    const int rows = Bounded(Rows);
    const int half = Half;
    const int last = std::min(2 * half, MaxDim);
    for (int i = 1; i <= rows; ++i)
        for (int j = half + 1; j <= last; ++j)
            D(i, j - half) = S(i, j);
}

void HermiteReduce(TMatrix& A, const Integer& Rows, const Integer& Cols)
{
    ForwardEliminateBlock(A, Rows, Cols);
    const int cols = Bounded(Cols);
    const int m = std::min(Bounded(Rows), cols);

    // The leading run of pivots: it ends before the first of the diagonal
    // entries 1..m-1 below the tolerance (but is at least 1); the last
    // diagonal entry is never tested.
    int r = m;
    for (int s = 1; s <= m - 1; ++s)
        if (std::fabs(static_cast<long double>(A(s, s))) < HermiteTolerance) {
            r = std::max(1, s - 1);
            break;
        }

    for (int i = r; i >= 2; --i) {
        if (static_cast<long double>(A(i, i)) == 0.0L)
            continue;
        for (int k = i - 1; k >= 1; --k)
            SubtractPivotRow(A, i, i, k, cols);
    }
    for (int i = 1; i <= r; ++i)
        if (static_cast<long double>(A(i, i)) != 0.0L)
            ScaleByPivot(A, i, cols);
}

Integer MatrixRank(TMatrix& A, const Integer& Rows, const Integer& Cols)
{
    // The rank comes from the matrix as it was on entry; A itself is still
    // left in its Hermite normal form.
    const int rank = NumericalRank(A, Rows, Cols);
    HermiteReduce(A, Rows, Cols);
    return static_cast<Integer>(rank);
}

bool LUFactorize(const TMatrix& A, TMatrix& L, TMatrix& U, const Integer& N)
{
    U = TMatrix{};
    L = TMatrix{};
    CopyMatrix(A, U, N, N);
    // U is the Gauss normal form. An interchange means the factors without
    // pivoting do not exist or would rest on a rounding residue; without
    // one, every pivot but the last is non-zero (a zero pivot above row N
    // forces an interchange), so the divisors below are safe.
    if (GaussReduceCounting(U, N, N) != 0)
        return false;
    const int n = Bounded(N);

    for (int k = 2; k <= n; ++k)
        L(k, 1) = static_cast<long double>(A(k, 1)) / static_cast<long double>(U(1, 1));
    for (int j = 2; j <= n - 1; ++j)
        for (int i = j + 1; i <= n; ++i) {
            Real sum;
            for (int k = 1; k <= j - 1; ++k)
                sum = static_cast<long double>(sum) +
                      static_cast<long double>(L(i, k)) * static_cast<long double>(U(k, j));
            L(i, j) = (static_cast<long double>(A(i, j)) - static_cast<long double>(sum)) /
                      static_cast<long double>(U(j, j));
        }
    for (int i = 1; i <= n; ++i)
        L(i, i) = 1.0L;
    return true;
}

namespace Entries {

namespace {

// The entries' singularity test: the determinant of a copy of Matrix1 in
// Scratch1 must exceed the bound in magnitude.
bool PassesDeterminantTest(const TKelvorFields& K, TScratch& S)
{
    CopyMatrix(K.Matrix1, S.Scratch1, K.RowNr1, K.ColNr1);
    const Real det = Determinant(S.Scratch1, K.RowNr1, K.ColNr1);
    return std::fabs(static_cast<long double>(det)) > EngineSingularBound;
}

}  // namespace

Real Determinant(TKelvorFields& K)
{
    return Kelvor::Determinant(K.Matrix1, K.RowNr1, K.ColNr1);
}

Real Rank(TKelvorFields& K)
{
    return static_cast<long double>(MatrixRank(K.Matrix1, K.RowNr1, K.ColNr1));
}

void Gauss(TKelvorFields& K)
{
    GaussReduce(K.Matrix1, K.RowNr1, K.ColNr1);
}

void Inverse(TKelvorFields& K, TScratch& S)
{
    const bool square = K.RowNr1 == K.ColNr1 && K.RowNr1 >= 1 && K.RowNr1 <= LargestInvertibleOrder;
    if (!square || !PassesDeterminantTest(K, S)) {
        K.MatError = true;
        return;
    }
    // Invert a copy: when the pivot-product test fails the copy is left
    // half reduced, and Matrix1 must keep the matrix.
    S.Scratch2 = K.Matrix1;
    if (!InvertMatrix(S.Scratch2, K.RowNr1, K.ColNr1)) {
        K.MatError = true;
        return;
    }
    K.Matrix1 = S.Scratch2;
}

void Hermite(TKelvorFields& K)
{
    HermiteReduce(K.Matrix1, K.RowNr1, K.ColNr1);
}

void LUFactor(TKelvorFields& K, TScratch& S)
{
    if (K.RowNr1 < 1 || !PassesDeterminantTest(K, S) ||
        !LUFactorize(K.Matrix1, S.Scratch2, S.Scratch3, K.RowNr1)) {
        K.MatError = true;
        return;
    }
    K.RowNr2 = K.RowNr1;
    K.ColNr2 = K.RowNr1;
    K.Matrix1 = S.Scratch2;
    K.Matrix2 = S.Scratch3;
}

}  // namespace Entries
}  // namespace Kelvor
