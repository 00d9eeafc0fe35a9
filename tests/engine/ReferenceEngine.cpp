// The reference path of the equivalence tests: the straightforward loops on
// six-byte elements that the engine's eliminations, products and spectral
// routines once ran, kept here unchanged, with the frame of the entry points
// that took a snapshot of every field and cleared scratch for every call.
// The engine must give exactly what these give, byte for byte.
#include "ReferenceEngine.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace Kelvor::Reference {

namespace {

int Bounded(int count) noexcept
{
    return count < 0 ? 0 : count < MaxDim ? count : MaxDim;
}

}  // namespace

void MultiplyMatrices(TMatrix& Result, const TMatrix& Left, const TMatrix& Right, const Integer& M,
                      const Integer& N, const Integer& P, Integer& ResultRows, Integer& ResultCols)
{
    const Integer resultRows = M;
    const Integer resultCols = P;
    const int m = Bounded(M);
    const int n = Bounded(N);
    const int p = Bounded(P);
    // Row by row, with the k loop outside the j loop: the sums of a row's
    // elements advance side by side, each still in k order and rounded after
    // every term. Independent sums keep the processor busy where one long
    // chain of roundings would stall it. Sums and the right factor are held
    // as doubles (every Real is one exactly), which load far more cheaply
    // than six-byte values.
    double right[MaxDim][MaxDim];
    for (int k = 1; k <= n; ++k)
        for (int j = 1; j <= p; ++j)
            right[k - 1][j - 1] = static_cast<double>(static_cast<long double>(Right(k, j)));
    double sums[MaxDim];
    for (int i = 1; i <= m; ++i) {
        for (int j = 1; j <= p; ++j)
            sums[j - 1] = static_cast<double>(static_cast<long double>(Result(i, j)));
        for (int k = 1; k <= n; ++k) {
            const long double left = Left(i, k);
            const double* row = right[k - 1];
            for (int j = 0; j < p; ++j)
                sums[j] = static_cast<double>(Real::Rounded(sums[j] + left * row[j]));
        }
        for (int j = 1; j <= p; ++j)
            Result(i, j) = sums[j - 1];
    }
    ResultRows = resultRows;
    ResultCols = resultCols;
}

void MatrixPower(TMatrix& R, TMatrix& W, const Integer& Exponent, const Integer& Order)
{
    const Integer n = static_cast<Integer>(Bounded(Order));
    const int e = Exponent;
    ZeroMatrix(W, n, n);
    if (e == 0) {
        IdentityMatrix(R, n);
        return;
    }
    if (e == 1) {
        W = R;
        return;
    }
    // The power is built as (previous power) x base, the base kept in T.
    auto base = std::make_unique<TMatrix>();
    CopyMatrix(R, *base, n, n);
    Integer rows = n;
    Integer cols = n;
    for (int k = 1; k <= e - 1; ++k) {
        Reference::MultiplyMatrices(W, R, *base, n, n, n, rows, cols);
        R = W;
        ZeroMatrix(W, n, n);
    }
}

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
int FirstAboveResidue(const TMatrix& A, int i, int n, long double tau)
{
    for (int p = i; p <= n; ++p)
        if (std::fabs(static_cast<long double>(A(p, i))) > tau)
            return p;
    int p = i;
    while (static_cast<long double>(A(p, i)) == 0.0L && p < n)
        ++p;
    return p;
}

// That row, unless its entry is below 2^-10 of the largest magnitude from
// row i down: then the first row whose entry reaches that share.
int PivotRow(const TMatrix& A, int i, int n, long double tau)
{
    const int first = FirstAboveResidue(A, i, n, tau);
    long double largest = 0.0L;
    for (int k = i; k <= n; ++k)
        largest = std::max(largest, std::fabs(static_cast<long double>(A(k, i))));
    const long double share = largest / 1024.0L;
    if (!(std::fabs(static_cast<long double>(A(first, i))) < share))
        return first;
    for (int p = i; p <= n; ++p)
        if (std::fabs(static_cast<long double>(A(p, i))) >= share)
            return p;
    return first;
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

// The singularity tests: the determinant as the product of the pivots, in
// extended precision and unrounded, passes when it is above the bound, or
// above the bound times the product of the Euclidean norms of the n x n
// block's rows (Hadamard's bound) as they were before the elimination.
long double ExtendedPivotProduct(const TMatrix& A, int n, int interchanges)
{
    long double product = 1.0L;
    for (int i = 1; i <= n; ++i)
        product *= static_cast<long double>(A(i, i));
    return interchanges % 2 != 0 ? -product : product;
}

long double HadamardBound(const TMatrix& A, int n)
{
    long double bound = 1.0L;
    for (int i = 1; i <= n; ++i) {
        long double squares = 0.0L;
        for (int j = 1; j <= n; ++j)
            squares += static_cast<long double>(A(i, j)) * static_cast<long double>(A(i, j));
        bound *= std::sqrt(squares);
    }
    return bound;
}

bool NotSingular(long double det, long double hadamard, long double bound)
{
    return std::fabs(det) > bound || std::fabs(det) > bound * hadamard;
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
            if (std::fabs(static_cast<long double>(A(k, c))) > std::fabs(static_cast<long double>(A(p, c))))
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
    const long double hadamard = HadamardBound(A, n);
    for (int i = 1; i <= n; ++i)
        for (int j = n + 1; j <= 2 * n; ++j)
            A(i, j) = j == i + n ? Real(1.0L) : Real();

    const int interchanges = ForwardEliminate(A, n, 2 * n, 2 * m, tau);
    // A non-zero product means no pivot is zero, so the divisions below are safe.
    if (!NotSingular(ExtendedPivotProduct(A, n, interchanges), hadamard, InnerSingularBound))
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
    Reference::HermiteReduce(A, Rows, Cols);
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

namespace {

// The powers A^1, A^2, ... of the leading n by n block of a matrix, each
// kept once formed. Each is the previous power times A, formed by
// MultiplyMatrices into a cleared matrix exactly as MatrixPower forms it, so
// carrying the power over gives the same values as forming it afresh, with
// one product per power instead of k - 1.
class TPowers {
public:
    void Start(const TMatrix& A, Integer n)
    {
        FOrder = n;
        FHighest = 1;
        CopyMatrix(A, FPowers[0], FOrder, FOrder);
    }

    // Forms the next power; at most MaxDim powers are kept.
    void Advance()
    {
        TMatrix& next = FPowers[FHighest];
        ZeroMatrix(next, FOrder, FOrder);
        Integer rows = FOrder;
        Integer cols = FOrder;
        Reference::MultiplyMatrices(next, FPowers[FHighest - 1], FPowers[0], FOrder, FOrder, FOrder, rows,
                                    cols);
        ++FHighest;
    }

    // A^e for e from 1 up to the highest power formed.
    const TMatrix& Power(int e) const { return FPowers[e - 1]; }
    const TMatrix& Highest() const { return FPowers[FHighest - 1]; }

private:
    Integer FOrder = 0;
    int FHighest = 0;
    TMatrix FPowers[MaxDim];
};

// Work storage of the characteristic coefficients and the adjoint.
struct TSpectralWork {
    TPowers Powers;
    TVector S;       // power sums s_k = trace(A^k)
    TVector C;       // coefficients, for the adjoint
    TMatrix B;       // the adjoint up to its sign
    TMatrix Scaled;  // one scaled power of A
};

// The characteristic coefficients c_1..c_n of A into C, elements n + 1..30
// zero, from the power sums by Newton's identities; the work's powers end up
// holding A^1..A^n.
void Coefficients(const TMatrix& A, Integer n, TVector& C, TSpectralWork& Work)
{
    TVector& S = Work.S;
    for (int k = 1; k <= MaxDim; ++k) {
        S(k) = Real();
        C(k) = Real();
    }
    S(1) = MatrixTrace(A, n);
    C(1) = -static_cast<long double>(S(1));
    Work.Powers.Start(A, n);
    for (int k = 2; k <= n; ++k) {
        Work.Powers.Advance();
        S(k) = MatrixTrace(Work.Powers.Highest(), n);
    }

    // k c_k = -(s_k + c_1 s_(k-1) + ... + c_(k-1) s_1); the sum is a Real.
    for (int k = 2; k <= n; ++k) {
        Real sum;
        for (int i = 1; i <= k - 1; ++i)
            sum = static_cast<long double>(C(i)) * static_cast<long double>(S(k - i)) +
                  static_cast<long double>(sum);
        const long double reciprocal = -(1.0L / static_cast<long double>(k));
        C(k) = (static_cast<long double>(sum) + static_cast<long double>(S(k))) * reciprocal;
    }
}

// The adjoint of order 2 in closed form; the negations are products with -1,
// which are exact and leave a zero as six zero bytes.
void AdjointOfOrderTwo(TMatrix& A)
{
    const Real a = A(1, 1);
    const Real b = A(1, 2);
    const Real c = A(2, 1);
    const Real d = A(2, 2);
    A(1, 1) = d;
    A(1, 2) = static_cast<long double>(b) * -1.0L;
    A(2, 1) = static_cast<long double>(c) * -1.0L;
    A(2, 2) = a;
}

// Cardano's method works with these constants. The right angle is the Real
}  // namespace

void CharEquation(TMatrix& A, TVector& C, const Integer& N)
{
    // A is only read: the powers are formed in work storage of their own.
    auto work = std::make_unique<TSpectralWork>();
    Coefficients(A, static_cast<Integer>(Bounded(N)), C, *work);
}

void AdjointMatrix(TMatrix& A, const Integer& N)
{
    const int n = Bounded(N);
    if (n <= 1)
        return;  // order 1: the matrix itself; below 1: nothing to do
    if (n == 2) {
        AdjointOfOrderTwo(A);
        return;
    }
    auto work = std::make_unique<TSpectralWork>();
    Coefficients(A, static_cast<Integer>(n), work->C, *work);

    // B = c_(n-1) I + c_(n-2) A + ... + c_1 A^(n-2) + A^(n-1), in this order.
    const Integer order = static_cast<Integer>(n);
    TMatrix& B = work->B;
    TMatrix& scaled = work->Scaled;
    ZeroMatrix(B, order, order);
    for (int i = 1; i <= n - 1; ++i) {
        if (i == 1)
            IdentityMatrix(scaled, order);
        else
            CopyMatrix(work->Powers.Power(i - 1), scaled, order, order);
        ScalarMultiply(scaled, order, order, work->C(n - i));
        AddMatrices(B, B, scaled, order, order);
    }
    AddMatrices(B, B, work->Powers.Power(n - 1), order, order);

    // By Cayley-Hamilton the adjoint is (-1)^(n-1) B, whatever the
    // determinant; the negation is exact, and a zero stays six zero bytes.
    if (n % 2 == 0)
        ScalarMultiply(B, order, order, Real(-1.0L));
    CopyMatrix(B, A, order, order);
}

namespace {

constexpr int LargestInvertible = MaxDim / 2;

void ReadVector(const TMatrix& M, Integer rows, int count, TVector& V)
{
    for (int k = 1; k <= count; ++k)
        V(k) = rows == 1 ? M(1, k) : M(k, 1);
}

bool PassesDeterminantTest(const TKelvorFields& K, TScratch& S)
{
    TMatrix& A = S.Scratch1;
    CopyMatrix(K.Matrix1, A, K.RowNr1, K.ColNr1);
    const int n = K.RowNr1;
    const long double hadamard = HadamardBound(A, n);
    long double det;
    if (n == 1)
        det = A(1, 1);
    else if (n == 2)
        det = static_cast<long double>(A(1, 1)) * static_cast<long double>(A(2, 2)) -
              static_cast<long double>(A(1, 2)) * static_cast<long double>(A(2, 1));
    else
        det = ExtendedPivotProduct(A, n, GaussReduceCounting(A, n, K.ColNr1));
    return NotSingular(det, hadamard, EngineSingularBound);
}

bool Fits(const TKelvorFields& K)
{
    for (Integer d : {K.RowNr1, K.ColNr1, K.RowNr2, K.ColNr2, K.MatOrder})
        if (d > MaxDim)
            return false;
    return true;
}

Real RunFunction(TKelvorFields& K, TMatrixFunction f, TScratch& S)
{
    switch (f) {
    case fdDeterminant: return Reference::Determinant(K.Matrix1, K.RowNr1, K.ColNr1);
    case fdRank: return static_cast<long double>(Reference::MatrixRank(K.Matrix1, K.RowNr1, K.ColNr1));
    case fdTrace: return MatrixTrace(K.Matrix1, K.RowNr1);
    case fdDotproduct: {
        ReadVector(K.Matrix1, K.RowNr1, K.RowNr1 == 1 ? K.ColNr1 : K.RowNr1, S.ScratchVector1);
        ReadVector(K.Matrix2, K.RowNr2, K.RowNr2 == 1 ? K.ColNr2 : K.RowNr2, S.ScratchVector2);
        const Integer length = K.ColNr1 == 1 ? K.RowNr1 : K.ColNr1;
        return DotProduct(S.ScratchVector1, S.ScratchVector2, length);
    }
    case fdAbsvalue: return AbsValue(K.Matrix1, K.RowNr1, K.ColNr1);
    }
    return Real();
}

void RunProcedure(TKelvorFields& K, TMatrixProcedure p, TScratch& S)
{
    switch (p) {
    case fdInverse: {
        const bool square = K.RowNr1 == K.ColNr1 && K.RowNr1 >= 1 && K.RowNr1 <= LargestInvertible;
        if (!square || !PassesDeterminantTest(K, S)) {
            K.MatError = true;
            return;
        }
        S.Scratch2 = K.Matrix1;
        if (!Reference::InvertMatrix(S.Scratch2, K.RowNr1, K.ColNr1)) {
            K.MatError = true;
            return;
        }
        K.Matrix1 = S.Scratch2;
        return;
    }
    case fdGauss: Reference::GaussReduce(K.Matrix1, K.RowNr1, K.ColNr1); return;
    case fdHermite: Reference::HermiteReduce(K.Matrix1, K.RowNr1, K.ColNr1); return;
    case fdLUFactor:
        if (K.RowNr1 < 1 || !PassesDeterminantTest(K, S) ||
            !Reference::LUFactorize(K.Matrix1, S.Scratch2, S.Scratch3, K.RowNr1)) {
            K.MatError = true;
            return;
        }
        K.RowNr2 = K.RowNr1;
        K.ColNr2 = K.RowNr1;
        K.Matrix1 = S.Scratch2;
        K.Matrix2 = S.Scratch3;
        return;
    case fdMultiplication:
        Reference::MultiplyMatrices(S.Scratch1, K.Matrix1, K.Matrix2, K.RowNr1, K.ColNr1, K.ColNr2, K.RowNr1,
                                    K.ColNr2);
        K.Matrix1 = S.Scratch1;
        return;
    case fdMatrixpower:
        CopyMatrix(K.Matrix1, S.Scratch1, K.RowNr1, K.ColNr1);
        Reference::MatrixPower(K.Matrix1, S.Scratch1, K.MatPower, K.RowNr1);
        return;
    case fdCharEq: Reference::CharEquation(K.Matrix1, K.Vector, K.RowNr1); return;
    case fdAdjoint: Reference::AdjointMatrix(K.Matrix1, K.RowNr1); return;
    default: return;
    }
}

}  // namespace

Real ExecFunction(TKelvorFields& K, TMatrixFunction f)
{
    auto scratch = std::make_unique<TScratch>();
    const TKelvorFields before = K;
    K.MatError = false;
    if (!Fits(K)) {
        K.MatError = true;
        return Real();
    }
    try {
        return RunFunction(K, f, *scratch);
    } catch (...) {
        K = before;
        throw;
    }
}

void ExecProcedure(TKelvorFields& K, TMatrixProcedure p)
{
    auto scratch = std::make_unique<TScratch>();
    const TKelvorFields before = K;
    K.MatError = false;
    if (!Fits(K)) {
        K.MatError = true;
        return;
    }
    try {
        RunProcedure(K, p, *scratch);
    } catch (...) {
        K = before;
        throw;
    }
}

}  // namespace Kelvor::Reference
