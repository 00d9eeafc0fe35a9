// Elimination: Gauss normal form, determinant, inverse, Hermite form, rank and
// LU factors, all resting on one forward elimination that takes the first
// entry of a column above the rounding-residue bound as its pivot, unless it
// is far smaller than the largest entry below it.
//
// Every expression is evaluated in extended precision from elements loaded
// exactly; a value is rounded to the six-byte format exactly where it is
// stored into a Real (an element, a multiplier, a running product).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "EliminationWork.h"

namespace Kelvor {

namespace {

// The extended constants nearest to the decimal bounds. Each singularity
// bound holds for the determinant itself and, so that no scale of the
// entries decides, for its ratio to Hadamard's bound (NotSingular).
constexpr long double EngineSingularBound = 1e-8L;  // the entries' determinant test
constexpr long double InnerSingularBound = 1e-10L;  // InvertMatrix's pivot-product test
constexpr long double HermiteTolerance = 1e-6L;     // length of the leading pivot run

// Inversion augments n columns with n more, so the order must leave room
// for 2n columns in the container.
constexpr int LargestInvertibleOrder = MaxDim / 2;

// The stored value of x: a Real store rounds, and every Real is exactly a
// double.
inline double Stored(long double x)
{
    return static_cast<double>(Real::Rounded(x));
}

// Columns first..last as bits 0..29 of a row's mask; none when last < first.
inline std::uint32_t Columns(int first, int last)
{
    return last < first ? 0u : ((std::uint32_t{1} << last) - 1) & ~((std::uint32_t{1} << (first - 1)) - 1);
}

// Writes the work back into Dest, whose elements were those of Source (the
// same matrix, or a copy of its block): what the arithmetic stored, and the
// six bytes of every element an interchange moved.
void Store(const TWork& W, const TMatrix& Source, TMatrix& Dest)
{
    bool moved = false;
    for (int i = 1; i <= W.Rows; ++i)
        moved = moved || W.Origin[i - 1] != i;
    // Moved elements come from rows the writing may already have replaced.
    std::unique_ptr<TMatrix> original;
    if (moved && &Source == &Dest)
        original = std::make_unique<TMatrix>(Source);
    const TMatrix& from = original ? *original : Source;
    for (int i = 1; i <= W.Rows; ++i) {
        const std::uint32_t written = W.Written[i - 1];
        const int origin = W.Origin[i - 1];
        for (int j = 1; j <= W.Cols; ++j) {
            if (written >> (j - 1) & 1)
                Dest(i, j) = Real::FromExact(W(i, j));
            else if (origin != i && j <= W.Width)
                Dest(i, j) = from(origin, j);
        }
    }
}

void Interchange(TWork& W, int r1, int r2, int width)
{
    if (W.Observer) [[unlikely]]
        W.Observer->Interchanged(r1, r2);
    W.Width = std::max(W.Width, width);
    const std::uint32_t moving = Columns(1, width);
    std::uint32_t& m1 = W.Written[r1 - 1];
    std::uint32_t& m2 = W.Written[r2 - 1];
    const std::uint32_t a = m1;
    m1 = (m1 & ~moving) | (m2 & moving);
    m2 = (m2 & ~moving) | (a & moving);
    std::swap(W.Origin[r1 - 1], W.Origin[r2 - 1]);
    for (int j = 1; j <= width; ++j)
        std::swap(W(r1, j), W(r2, j));
}

// row(k) := row(k) - multiplier x row(p) over columns c..last, the multiplier
// being A[k,c] / A[p,c] rounded to Real. The caller has checked that the
// pivot A[p,c] is not zero. The pivot row itself is not touched.
void SubtractPivotRow(TWork& A, int p, int c, int k, int last)
{
    const long double m = Real::Rounded(static_cast<long double>(A(k, c)) / A(p, c));
    if (A.Observer) [[unlikely]]
        A.Observer->RowSubtracted(k, p, m, c, last);
    double* row = A.V[k - 1];
    const double* pivotRow = A.V[p - 1];
    for (int j = c; j <= last; ++j)
        row[j - 1] = Stored(row[j - 1] - m * pivotRow[j - 1]);
    A.Written[k - 1] |= Columns(c, last);
}

// Divides row i over columns 1..last by its pivot as it stood before the row
// changed; the pivot itself becomes exactly 1.
void ScaleByPivot(TWork& A, int i, int last)
{
    const long double pivot = A(i, i);
    if (A.Observer) [[unlikely]]
        A.Observer->RowDivided(i, pivot, 1, last);
    for (int j = 1; j <= last; ++j)
        A(i, j) = Stored(A(i, j) / pivot);
    A.Written[i - 1] |= Columns(1, last);
}

// The first row from row i down whose entry in column i is above tau; when
// none is, the first entry not exactly zero, the search stopping at row n
// whatever it holds there. A pivot on a residue would make every multiplier
// below it huge and the rest of the elimination noise.
int FirstAboveResidue(const TWork& A, int i, int n, long double tau)
{
    for (int p = i; p <= n; ++p)
        if (std::fabs(A(p, i)) > tau)
            return p;
    int p = i;
    while (A(p, i) == 0.0 && p < n)
        ++p;
    return p;
}

// The pivot row for position i: the first entry above the residue bound,
// unless it is below 2^-10 of the largest magnitude from row i down; then
// the first entry that reaches that share. A multiplier of 1e8 would carry
// the pivot row's rounding errors, 2^-40 of its six-byte values, into every
// row below at that size; the share bounds the multipliers by 2^10 and
// leaves every other choice as the first entry makes it.
int PivotRow(const TWork& A, int i, int n, long double tau)
{
    const int first = FirstAboveResidue(A, i, n, tau);
    double largest = 0.0;
    for (int k = i; k <= n; ++k)
        largest = std::max(largest, std::fabs(A(k, i)));
    const double share = std::ldexp(largest, -10);
    if (!(std::fabs(A(first, i)) < share))
        return first;
    int p = i;
    while (std::fabs(A(p, i)) < share)
        ++p;
    return p;
}

}  // namespace

// Loads rows 1..rows, columns 1..cols of A (both bounded); elements outside
// the source block given by within (rows, columns) load as zero.
void Load(TWork& W, const TMatrix& A, int rows, int cols, int withinRows, int withinCols)
{
    W.Rows = Bounded(rows);
    W.Cols = Bounded(cols);
    W.Width = 0;
    W.Observer = nullptr;
    W.ShownCols = W.Cols;
    for (int i = 1; i <= W.Rows; ++i) {
        W.Written[i - 1] = 0;
        W.Origin[i - 1] = static_cast<std::uint8_t>(i);
        for (int j = 1; j <= W.Cols; ++j)
            W(i, j) = i <= withinRows && j <= withinCols ? A(i, j).AsDouble() : 0.0;
    }
}

long double ResidueBound(const TWork& A, int rows, int cols)
{
    rows = Bounded(rows);
    cols = Bounded(cols);
    double largest = 0.0;
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            largest = std::max(largest, std::fabs(A(i, j)));
    return ResidueBound(largest, rows, cols);
}

long double ResidueBound(long double Largest, int Rows, int Cols)
{
    return std::ldexp(std::max(Rows, Cols) * Largest, -32);
}

// The forward elimination on rows 1..n: for each pivot position i the pivot
// row of PivotRow (tau being the caller's residue bound for the matrix as it
// was on entry) is interchanged with row i over columns 1..w when they
// differ, and every row below is updated over columns i..c unless the pivot
// is exactly zero. The entry under the pivot is computed like the others and
// may keep a rounding residue. Returns the number of interchanges. The work
// holds rows 1..n and columns 1..max(n, w, c).
int ForwardEliminate(TWork& A, int n, int w, int c, long double tau)
{
    n = Bounded(n);
    c = Bounded(c);
    w = Bounded(w);
    int interchanges = 0;
    for (int i = 1; i <= n - 1; ++i) {
        const int p = PivotRow(A, i, n, tau);
        if (p != i) {
            ++interchanges;
            Interchange(A, i, p, w);
        }
        // Positions beyond the shown columns only move rows.
        const bool shown = A.Observer && i <= A.ShownCols;
        if (A(i, i) == 0.0) {
            if (shown) [[unlikely]]
                A.Observer->NoPivot(i);
            continue;
        }
        for (int k = i + 1; k <= n; ++k)
            SubtractPivotRow(A, i, i, k, c);
        if (shown) [[unlikely]]
            A.Observer->ColumnFinished(i, i, TEliminationPhase::Below, Shown(A));
    }
    return interchanges;
}

void Observe(TWork& W, TEliminationObserver* Observer, TEliminationKind Kind, int shownCols)
{
    W.Observer = Observer;
    W.ShownCols = shownCols;
    if (Observer)
        Observer->Started(Kind, Shown(W));
}

TStepMatrix Shown(const TWork& W)
{
    return TStepMatrix(&W.V[0][0], W.Rows, W.ShownCols, MaxDim);
}

namespace {

// The work for the forward elimination of the rows x cols block of A.
void LoadBlock(TWork& W, const TMatrix& A, int rows, int cols, int withinRows = MaxDim,
               int withinCols = MaxDim)
{
    Load(W, A, rows, std::max(Bounded(rows), Bounded(cols)), withinRows, withinCols);
}

// The forward elimination of the rows x cols block in place, with the residue
// bound of that block.
int ForwardEliminateBlock(TWork& A, int rows, int cols)
{
    return ForwardEliminate(A, rows, cols, cols, ResidueBound(A, rows, cols));
}

// The product of the diagonal entries 1..n, rounded to Real after every
// multiplication, negated when the interchanges were odd in number.
long double PivotProduct(const TWork& A, int n, int interchanges)
{
    long double product = 1.0L;
    for (int i = 1; i <= n; ++i)
        product = Real::Rounded(product * A(i, i));
    if (interchanges % 2 != 0)
        product = -product;
    return product;
}

// The determinant of orders 1 and 2 in closed form, from the work's values,
// in extended precision.
long double ExtendedClosedFormDeterminant(const TWork& A, int rows)
{
    if (rows == 1)
        return A(1, 1);
    return static_cast<long double>(A(1, 1)) * A(2, 2) - static_cast<long double>(A(1, 2)) * A(2, 1);
}

// The same, rounded to Real as the determinant stores it.
long double ClosedFormDeterminant(const TWork& A, int rows)
{
    return Real::Rounded(ExtendedClosedFormDeterminant(A, rows));
}

// The product of the pivots 1..n with the sign of the interchanges in
// extended precision, rounded nowhere: a test on it neither overflows nor
// underflows the six-byte range (n <= 30 pivots of at most 2^127 each).
long double ExtendedPivotProduct(const TWork& A, int n, int interchanges)
{
    long double product = 1.0L;
    for (int i = 1; i <= n; ++i)
        product *= A(i, i);
    return interchanges % 2 != 0 ? -product : product;
}

// Hadamard's bound on the determinant of the n x n block: the product of the
// Euclidean norms of its rows, in extended precision.
long double HadamardBound(const TWork& A, int n)
{
    long double bound = 1.0L;
    for (int i = 1; i <= n; ++i) {
        long double squares = 0.0L;
        for (int j = 1; j <= n; ++j)
            squares += static_cast<long double>(A(i, j)) * A(i, j);
        bound *= std::sqrt(squares);
    }
    return bound;
}

// A determinant counts as not singular when it is above the bound in
// magnitude, or above the bound times Hadamard's bound: the second test is
// the same for every scale of the matrix (both sides scale as s^n), so a
// well-conditioned matrix of small entries passes it, and an exactly
// singular one (determinant 0) fails both at every scale.
bool NotSingular(long double det, long double hadamard, long double bound)
{
    const long double magnitude = std::fabs(det);
    return magnitude > bound || magnitude > bound * hadamard;
}

// The mathematical rank of the rows x cols block: row-echelon elimination with
// partial pivoting and column skipping on a copy, an entry counting as zero
// when its magnitude is not above tau = 2^-32 x max(rows, cols) x the largest
// magnitude in the block (ResidueBound). This elimination decides the count,
// so it is the one the observer is shown.
int NumericalRank(const TWork& Source, int rows, int cols, TEliminationObserver* observer)
{
    rows = Bounded(rows);
    cols = Bounded(cols);
    TWork A;
    A.Rows = rows;
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            A(i, j) = Source(i, j);
    Observe(A, observer, TEliminationKind::Rank, cols);
    const long double tau = ResidueBound(A, rows, cols);
    int r = 0;
    for (int c = 1; c <= cols && r < rows; ++c) {
        int p = r + 1;
        for (int k = r + 2; k <= rows; ++k)
            if (std::fabs(A(k, c)) > std::fabs(A(p, c)))
                p = k;
        if (!(std::fabs(A(p, c)) > tau)) {
            if (observer) [[unlikely]]
                observer->NoPivot(c);
            continue;
        }
        ++r;
        if (p != r) {
            if (observer) [[unlikely]]
                observer->Interchanged(r, p);
            for (int j = 1; j <= cols; ++j)
                std::swap(A(r, j), A(p, j));
        }
        for (int k = r + 1; k <= rows; ++k)
            SubtractPivotRow(A, r, c, k, cols);
        if (observer) [[unlikely]]
            observer->ColumnFinished(c, r, TEliminationPhase::Below, Shown(A));
    }
    if (observer)
        observer->Finished(Shown(A));
    return r;
}

// The Hermite normal form of the loaded rows x cols block.
void HermiteReduceWork(TWork& A, int rows, int cols)
{
    ForwardEliminateBlock(A, rows, cols);
    cols = Bounded(cols);
    const int m = std::min(Bounded(rows), cols);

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
        if (A(i, i) == 0.0)
            continue;
        for (int k = i - 1; k >= 1; --k)
            SubtractPivotRow(A, i, i, k, cols);
        if (A.Observer) [[unlikely]]
            A.Observer->ColumnFinished(i, i, TEliminationPhase::Above, Shown(A));
    }
    for (int i = 1; i <= r; ++i)
        if (A(i, i) != 0.0)
            ScaleByPivot(A, i, cols);
    if (A.Observer)
        A.Observer->Finished(Shown(A));
}

// Inverts the n x n block loaded with 2 max(n, m) columns, augmented in the
// work; on success the inverse is in columns m+1..2m. Returns false when the
// pivot-product test fails, the work augmented and half reduced.
bool InvertWork(TWork& A, int n, int m, TEliminationObserver* observer = nullptr)
{
    // The residue bound is that of the n x n matrix, without the identity.
    const long double tau = ResidueBound(A, n, n);
    const long double hadamard = HadamardBound(A, n);
    for (int i = 1; i <= n; ++i) {
        for (int j = n + 1; j <= 2 * n; ++j)
            A(i, j) = j == i + n ? 1.0 : 0.0;
        A.Written[i - 1] |= Columns(n + 1, 2 * n);
    }
    Observe(A, observer, TEliminationKind::Inverse, std::min(2 * m, MaxDim));

    const int interchanges = ForwardEliminate(A, n, 2 * n, 2 * m, tau);
    // A non-zero product means no pivot is zero, so the divisions below are safe.
    if (!NotSingular(ExtendedPivotProduct(A, n, interchanges), hadamard, InnerSingularBound))
        return false;

    for (int i = n; i >= 2; --i) {
        for (int k = i - 1; k >= 1; --k)
            SubtractPivotRow(A, i, i, k, 2 * m);
        if (observer) [[unlikely]]
            observer->ColumnFinished(i, i, TEliminationPhase::Above, Shown(A));
    }
    for (int i = 1; i <= n; ++i)
        ScaleByPivot(A, i, 2 * m);
    if (observer)
        observer->Finished(Shown(A));
    return true;
}

// The inverse in columns m+1..2m of the work replaces Dest: columns 1..m of
// rows 1..n, every other element 0.
void StoreInverse(const TWork& A, TMatrix& Dest, int n, int m)
{
    Dest = TMatrix{};
    const int last = std::min(2 * m, MaxDim);
    for (int i = 1; i <= n; ++i)
        for (int j = m + 1; j <= last; ++j)
            Dest(i, j - m) = Real::FromExact(A(i, j));
}

// The entries' singularity test on the rows x cols block of M (what lies
// outside it counting as zero): its determinant, by the same elimination as
// Determinant but in extended precision and never stored, must not count as
// singular against the bound and the rows x rows block's Hadamard bound.
bool PassesDeterminantTest(const TMatrix& M, int rows, int cols)
{
    TWork W;
    const int withinRows = Bounded(rows);
    const int withinCols = Bounded(cols);
    if (rows == 1 || rows == 2) {
        Load(W, M, 2, 2, withinRows, withinCols);
        return NotSingular(ExtendedClosedFormDeterminant(W, rows), HadamardBound(W, rows),
                           EngineSingularBound);
    }
    LoadBlock(W, M, rows, cols, withinRows, withinCols);
    const long double hadamard = HadamardBound(W, withinRows);
    const int interchanges = ForwardEliminateBlock(W, rows, cols);
    return NotSingular(ExtendedPivotProduct(W, withinRows, interchanges), hadamard, EngineSingularBound);
}

// The Doolittle factors of the n x n block of A: U, the Gauss normal form,
// from the work, which is reduced; L into l (rows of MaxDim). Returns false,
// l untouched, when the elimination interchanged rows.
bool Doolittle(const TMatrix& A, TWork& U, double (*l)[MaxDim], int n,
               TEliminationObserver* observer = nullptr)
{
    // An interchange means the factors without pivoting do not exist or
    // would rest on a rounding residue or a tiny pivot; without one, every
    // pivot but the last is non-zero (a zero pivot above row n forces an
    // interchange), so the divisors below are safe.
    LoadBlock(U, A, n, n, Bounded(n), Bounded(n));
    Observe(U, observer, TEliminationKind::LUFactor, Bounded(n));
    if (ForwardEliminateBlock(U, n, n) != 0)
        return false;
    if (observer)
        observer->Finished(Shown(U));
    n = Bounded(n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            l[i - 1][j - 1] = 0.0;
    for (int k = 2; k <= n; ++k)
        l[k - 1][0] = Stored(static_cast<long double>(A(k, 1)) / U(1, 1));
    for (int j = 2; j <= n - 1; ++j)
        for (int i = j + 1; i <= n; ++i) {
            long double sum = 0.0L;
            for (int k = 1; k <= j - 1; ++k)
                sum = Real::Rounded(sum + static_cast<long double>(l[i - 1][k - 1]) * U(k, j));
            l[i - 1][j - 1] = Stored((static_cast<long double>(A(i, j)) - sum) / U(j, j));
        }
    for (int i = 1; i <= n; ++i)
        l[i - 1][i - 1] = 1.0;
    return true;
}

// U from the work and A, then L (n x n) from its values, each into a cleared
// matrix; L may be A itself, which U reads first.
void StoreFactors(const double (*l)[MaxDim], const TWork& U, const TMatrix& A, TMatrix& L, TMatrix& UDest,
                  int n)
{
    n = Bounded(n);
    UDest = TMatrix{};
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            UDest(i, j) = A(i, j);  // what the elimination leaves unstored
    Store(U, A, UDest);
    L = TMatrix{};
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            L(i, j) = Real::FromExact(l[i - 1][j - 1]);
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

namespace {

void ObservedGaussReduce(TMatrix& A, int Rows, int Cols, TEliminationObserver* observer)
{
    TWork work;
    LoadBlock(work, A, Rows, Cols);
    Observe(work, observer, TEliminationKind::Gauss, Bounded(Cols));
    ForwardEliminateBlock(work, Rows, Cols);
    if (observer)
        observer->Finished(Shown(work));
    Store(work, A, A);
}

Real ObservedDeterminant(TMatrix& A, int Rows, int Cols, TEliminationObserver* observer)
{
    if (Rows == 1)
        return A(1, 1);
    TWork W;
    if (Rows == 2) {
        Load(W, A, 2, 2);
        return ClosedFormDeterminant(W, 2);
    }
    LoadBlock(W, A, Rows, Cols);
    Observe(W, observer, TEliminationKind::Determinant, Bounded(Cols));
    const int interchanges = ForwardEliminateBlock(W, Rows, Cols);
    const long double det = PivotProduct(W, Bounded(Rows), interchanges);
    if (observer) {
        observer->DeterminantFound(Shown(W), interchanges, det);
        observer->Finished(Shown(W));
    }
    Store(W, A, A);
    return det;
}

void ObservedHermiteReduce(TMatrix& A, int Rows, int Cols, TEliminationObserver* observer)
{
    TWork work;
    LoadBlock(work, A, Rows, Cols);
    Observe(work, observer, TEliminationKind::Hermite, Bounded(Cols));
    HermiteReduceWork(work, Rows, Cols);
    Store(work, A, A);
}

int ObservedRank(TMatrix& A, int Rows, int Cols, TEliminationObserver* observer)
{
    // The rank comes from the matrix as it was on entry; A itself is still
    // left in its Hermite normal form.
    TWork work;
    LoadBlock(work, A, Rows, Cols);
    const int rank = NumericalRank(work, Rows, Cols, observer);
    HermiteReduceWork(work, Rows, Cols);
    Store(work, A, A);
    return rank;
}

}  // namespace

void GaussReduce(TMatrix& A, const Integer& Rows, const Integer& Cols)
{
    ObservedGaussReduce(A, Rows, Cols, nullptr);
}

Real Determinant(TMatrix& A, const Integer& Rows, const Integer& Cols)
{
    return ObservedDeterminant(A, Rows, Cols, nullptr);
}

bool InvertMatrix(TMatrix& A, const Integer& Rows, const Integer& Cols)
{
    // Orders the augmented matrix cannot hold are refused untouched.
    if (Rows < 1 || Rows > LargestInvertibleOrder || Cols < 1 || Cols > LargestInvertibleOrder)
        return false;
    const int n = Rows;
    const int m = Cols;
    TWork W;
    Load(W, A, n, 2 * std::max(n, m));
    if (!InvertWork(W, n, m)) {
        Store(W, A, A);
        return false;
    }
    StoreInverse(W, A, n, m);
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
    ObservedHermiteReduce(A, Rows, Cols, nullptr);
}

Integer MatrixRank(TMatrix& A, const Integer& Rows, const Integer& Cols)
{
    return static_cast<Integer>(ObservedRank(A, Rows, Cols, nullptr));
}

bool LUFactorize(const TMatrix& A, TMatrix& L, TMatrix& U, const Integer& N)
{
    TWork work;
    double l[MaxDim][MaxDim];
    const bool factored = Doolittle(A, work, l, N);
    if (!factored) {
        // U is the reduced block, L cleared.
        for (int i = 1; i <= work.Rows; ++i)
            for (int j = 1; j <= work.Cols; ++j)
                l[i - 1][j - 1] = 0.0;
        StoreFactors(l, work, A, L, U, N);
        return false;
    }
    StoreFactors(l, work, A, L, U, N);
    return true;
}

namespace Entries {

Real Determinant(TKelvorFields& K, TEliminationObserver* Observer)
{
    return ObservedDeterminant(K.Matrix1, K.RowNr1, K.ColNr1, Observer);
}

Real Rank(TKelvorFields& K, TEliminationObserver* Observer)
{
    return static_cast<long double>(ObservedRank(K.Matrix1, K.RowNr1, K.ColNr1, Observer));
}

void Gauss(TKelvorFields& K, TEliminationObserver* Observer)
{
    ObservedGaussReduce(K.Matrix1, K.RowNr1, K.ColNr1, Observer);
}

void Inverse(TKelvorFields& K, TEliminationObserver* Observer)
{
    const bool square = K.RowNr1 == K.ColNr1 && K.RowNr1 >= 1 && K.RowNr1 <= LargestInvertibleOrder;
    if (!square || !PassesDeterminantTest(K.Matrix1, K.RowNr1, K.ColNr1)) {
        K.MatError = true;
        return;
    }
    // The inversion runs on the work alone: when the pivot-product test
    // fails, Matrix1 keeps the matrix.
    const int n = K.RowNr1;
    TWork work;
    Load(work, K.Matrix1, n, 2 * n);
    if (!InvertWork(work, n, n, Observer)) {
        K.MatError = true;
        return;
    }
    StoreInverse(work, K.Matrix1, n, n);
}

void Hermite(TKelvorFields& K, TEliminationObserver* Observer)
{
    ObservedHermiteReduce(K.Matrix1, K.RowNr1, K.ColNr1, Observer);
}

void LUFactor(TKelvorFields& K, TEliminationObserver* Observer)
{
    if (K.RowNr1 < 1 || !PassesDeterminantTest(K.Matrix1, K.RowNr1, K.ColNr1)) {
        K.MatError = true;
        return;
    }
    TWork work;
    double l[MaxDim][MaxDim];
    if (!Doolittle(K.Matrix1, work, l, K.RowNr1, Observer)) {
        K.MatError = true;
        return;
    }
    StoreFactors(l, work, K.Matrix1, K.Matrix1, K.Matrix2, K.RowNr1);
    K.RowNr2 = K.RowNr1;
    K.ColNr2 = K.RowNr1;
}

}  // namespace Entries
}  // namespace Kelvor
