// Eigenvalues of any order by Householder reduction to Hessenberg form and
// the implicit double-shift QR iteration, eigenvectors of the real
// eigenvalues by inverse iteration, and the check that guards the closed
// form of order 3. Everything runs on extended-precision copies of the
// elements as stored; results are rounded only where they are stored.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "Entries.h"
#include "Householder.h"

namespace Kelvor {

namespace {

using TWorkMatrix = long double[MaxDim][MaxDim];

constexpr long double Epsilon = LDBL_EPSILON;  // 2^-63

// One eigenvalue in extended precision, and the parts it is stored as.
struct TEigenvalue {
    long double Re;
    long double Im;
    Real StoredRe;
    Real StoredIm;
};

struct TEigenWork {
    TWorkMatrix A;  // the matrix, scaled by a power of two
    TWorkMatrix H;  // its Hessenberg form, then the QR iterates
    TEigenvalue Values[MaxDim];
    int Exponent = 0;         // A = 2^-Exponent times the matrix as stored
    long double Norm = 0.0L;  // largest row sum of |A|
};

// Copies the leading n by n block scaled by a power of two that brings the
// largest element into [0.5, 1): exact, and it keeps every intermediate far
// from the ends of the extended range.
void LoadScaled(const TMatrix& M, int n, TEigenWork& w)
{
    long double largest = 0.0L;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            largest = std::max(largest, std::fabs(static_cast<long double>(M(i, j))));
    w.Exponent = 0;
    if (largest > 0.0L)
        std::frexp(largest, &w.Exponent);
    w.Norm = 0.0L;
    for (int i = 0; i < n; ++i) {
        long double row = 0.0L;
        for (int j = 0; j < n; ++j) {
            w.A[i][j] = std::ldexp(static_cast<long double>(M(i + 1, j + 1)), -w.Exponent);
            row += std::fabs(w.A[i][j]);
        }
        w.Norm = std::max(w.Norm, row);
    }
}

// Reduces H to upper Hessenberg form by the similarity H := Q H Q with one
// reflection per column; the eigenvalues are unchanged. The reflection's
// vector is built in place of the column it clears, which neither side's
// update reads.
void ReduceToHessenberg(TWorkMatrix& H, int n)
{
    for (int k = 0; k + 2 < n; ++k) {
        const int length = n - k - 1;
        long double* v = &H[k + 1][k];
        const Householder::TReflection r = Householder::MakeReflection(v, length, MaxDim);
        if (r.Beta == 0.0L)
            continue;  // column k is already zero below the subdiagonal
        for (int j = k + 1; j < n; ++j)
            Householder::Reflect(v, MaxDim, r.Beta, &H[k + 1][j], MaxDim, length);
        for (int i = 0; i < n; ++i)
            Householder::Reflect(v, MaxDim, r.Beta, &H[i][k + 1], 1, length);
        H[k + 1][k] = r.Alpha;
        for (int i = 1; i < length; ++i)
            H[k + 1 + i][k] = 0.0L;
    }
}

// A subdiagonal element is negligible against its two diagonal neighbours;
// where both are zero the norm of the matrix stands in for them.
bool Negligible(long double sub, long double diag1, long double diag2, long double norm)
{
    long double s = std::fabs(diag1) + std::fabs(diag2);
    if (s == 0.0L)
        s = norm;
    return std::fabs(sub) <= Epsilon * s;
}

// The eigenvalues of the Hessenberg matrix H by the Francis double-shift QR
// iteration with deflation, into values[0..n-1] (Re, Im only). At most
// budget iterations in all; returns false when they do not suffice.
bool FrancisQR(TWorkMatrix& a, int n, TEigenvalue* values, long budget)
{
    long double norm = 0.0L;
    for (int i = 0; i < n; ++i)
        for (int j = std::max(i - 1, 0); j < n; ++j)
            norm += std::fabs(a[i][j]);

    long spent = 0;
    long double shift = 0.0L;  // the sum of the exceptional shifts taken
    int nn = n - 1;            // the last row of the active block
    while (nn >= 0) {
        int its = 0;  // iterations spent on the eigenvalue at the bottom
        int l;
        do {
            // The active block starts after the last negligible subdiagonal.
            for (l = nn; l >= 1; --l)
                if (Negligible(a[l][l - 1], a[l - 1][l - 1], a[l][l], norm)) {
                    a[l][l - 1] = 0.0L;
                    break;
                }
            long double x = a[nn][nn];
            if (l == nn) {  // one real eigenvalue deflates
                values[nn].Re = x + shift;
                values[nn].Im = 0.0L;
                --nn;
                continue;
            }
            long double y = a[nn - 1][nn - 1];
            long double w = a[nn][nn - 1] * a[nn - 1][nn];
            if (l == nn - 1) {  // a 2 x 2 block deflates
                const long double p = 0.5L * (y - x);
                const long double q = p * p + w;
                long double z = std::sqrt(std::fabs(q));
                x += shift;
                if (q >= 0.0L) {
                    // A real pair: the larger root from the sum of like
                    // signs, the other from the product, free of
                    // cancellation.
                    z = p + (p < 0.0L ? -z : z);
                    values[nn - 1].Re = x + z;
                    values[nn].Re = z != 0.0L ? x - w / z : x + z;
                    values[nn - 1].Im = values[nn].Im = 0.0L;
                } else {
                    values[nn - 1].Re = values[nn].Re = x + p;
                    values[nn - 1].Im = z;
                    values[nn].Im = -z;
                }
                nn -= 2;
                continue;
            }
            if (spent >= budget)
                return false;
            if (its > 0 && its % 10 == 0) {
                // An exceptional shift breaks the cycles that the standard
                // shifts can fall into.
                shift += x;
                for (int i = 0; i <= nn; ++i)
                    a[i][i] -= x;
                const long double s = std::fabs(a[nn][nn - 1]) + std::fabs(a[nn - 1][nn - 2]);
                x = y = 0.75L * s;
                w = -0.4375L * s * s;
            }
            ++its;
            ++spent;

            // Look for two consecutive small subdiagonals from which the
            // bulge may start; p, q, r start the first reflection.
            int m;
            long double p = 0.0L, q = 0.0L, r = 0.0L, z = 0.0L;
            for (m = nn - 2; m >= l; --m) {
                z = a[m][m];
                r = x - z;
                const long double s0 = y - z;
                p = (r * s0 - w) / a[m + 1][m] + a[m][m + 1];
                q = a[m + 1][m + 1] - z - r - s0;
                r = a[m + 2][m + 1];
                const long double s = std::fabs(p) + std::fabs(q) + std::fabs(r);
                p /= s;
                q /= s;
                r /= s;
                if (m == l)
                    break;
                const long double u = std::fabs(a[m][m - 1]) * (std::fabs(q) + std::fabs(r));
                const long double v =
                    std::fabs(p) * (std::fabs(a[m - 1][m - 1]) + std::fabs(z) + std::fabs(a[m + 1][m + 1]));
                if (u <= Epsilon * v)
                    break;
            }
            for (int i = m + 2; i <= nn; ++i) {
                a[i][i - 2] = 0.0L;
                if (i != m + 2)
                    a[i][i - 3] = 0.0L;
            }
            // Chase the bulge down with 3-element reflections.
            for (int k = m; k <= nn - 1; ++k) {
                if (k != m) {
                    p = a[k][k - 1];
                    q = a[k + 1][k - 1];
                    r = k + 1 != nn ? a[k + 2][k - 1] : 0.0L;
                    x = std::fabs(p) + std::fabs(q) + std::fabs(r);
                    if (x != 0.0L) {
                        p /= x;
                        q /= x;
                        r /= x;
                    }
                }
                long double s = std::sqrt(p * p + q * q + r * r);
                if (p < 0.0L)
                    s = -s;
                if (s == 0.0L)
                    continue;
                if (k == m) {
                    if (l != m)
                        a[k][k - 1] = -a[k][k - 1];
                } else {
                    a[k][k - 1] = -s * x;
                }
                p += s;
                x = p / s;
                y = q / s;
                z = r / s;
                q /= p;
                r /= p;
                for (int j = k; j <= nn; ++j) {  // rows k..k+2
                    long double t = a[k][j] + q * a[k + 1][j];
                    if (k + 1 != nn) {
                        t += r * a[k + 2][j];
                        a[k + 2][j] -= t * z;
                    }
                    a[k + 1][j] -= t * y;
                    a[k][j] -= t * x;
                }
                const int last = std::min(nn, k + 3);
                for (int i = l; i <= last; ++i) {  // columns k..k+2
                    long double t = x * a[i][k] + y * a[i][k + 1];
                    if (k + 1 != nn) {
                        t += z * a[i][k + 2];
                        a[i][k + 2] -= t * r;
                    }
                    a[i][k + 1] -= t * q;
                    a[i][k] -= t;
                }
            }
        } while (nn >= 0 && l < nn - 1);
    }
    return true;
}

// Sorted by the values as stored: real part descending, then imaginary
// part descending, so a + bi comes just before a - bi.
bool StoredBefore(const TEigenvalue& a, const TEigenvalue& b)
{
    const long double ar = a.StoredRe, br = b.StoredRe;
    if (ar != br)
        return ar > br;
    return static_cast<long double>(a.StoredIm) > static_cast<long double>(b.StoredIm);
}

// The eigenvalues of the leading n by n block of M, scaled back, rounded
// and sorted in w.Values. Returns false when the iteration does not
// converge within its budget or yields a value that is not finite.
bool ComputeEigenvalues(const TMatrix& M, int n, long iterationsPerValue, TEigenWork& w)
{
    LoadScaled(M, n, w);
    std::copy(&w.A[0][0], &w.A[0][0] + MaxDim * MaxDim, &w.H[0][0]);
    ReduceToHessenberg(w.H, n);
    if (!FrancisQR(w.H, n, w.Values, iterationsPerValue * n))
        return false;
    for (int k = 0; k < n; ++k)
        if (!std::isfinite(w.Values[k].Re) || !std::isfinite(w.Values[k].Im))
            return false;
    for (int k = 0; k < n; ++k) {
        TEigenvalue& v = w.Values[k];
        v.StoredRe = std::ldexp(v.Re, w.Exponent);
        v.StoredIm = std::ldexp(std::fabs(v.Im), w.Exponent);
        if (v.Im < 0.0L)
            v.StoredIm = -static_cast<long double>(v.StoredIm);  // exact: conjugates match
    }
    std::stable_sort(w.Values, w.Values + n, StoredBefore);
    return true;
}

// --- Inverse iteration -----------------------------------------------------

struct TVectorWork {
    TWorkMatrix LU;                  // A - lambda I factorized with partial pivoting
    int Pivot[MaxDim];               // row interchanged with row k at step k
    long double X[MaxDim];           // the iterate
    long double Orthogonal[MaxDim];  // a vector kept orthogonal to others
};

// Factorizes A - lambda I. A pivot smaller than eps times the norm is
// raised to that size: the same as moving lambda by a tiny amount, which
// keeps the solves finite at an eigenvalue that is exact.
void FactorShifted(const TEigenWork& e, int n, long double lambda, TVectorWork& w)
{
    const long double floor = Epsilon * (e.Norm > 0.0L ? e.Norm : 1.0L);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            w.LU[i][j] = e.A[i][j] - (i == j ? lambda : 0.0L);
    for (int k = 0; k < n; ++k) {
        int p = k;
        for (int i = k + 1; i < n; ++i)
            if (std::fabs(w.LU[i][k]) > std::fabs(w.LU[p][k]))
                p = i;
        w.Pivot[k] = p;
        if (p != k)
            for (int j = 0; j < n; ++j)
                std::swap(w.LU[k][j], w.LU[p][j]);
        if (std::fabs(w.LU[k][k]) < floor)
            w.LU[k][k] = w.LU[k][k] < 0.0L ? -floor : floor;
        for (int i = k + 1; i < n; ++i) {
            const long double f = w.LU[i][k] / w.LU[k][k];
            w.LU[i][k] = f;
            for (int j = k + 1; j < n; ++j)
                w.LU[i][j] -= f * w.LU[k][j];
        }
    }
}

// Solves (A - lambda I) x = b in place; the first step of the iteration
// skips L, which amounts to a start vector that need not be formed.
void SolveShifted(const TVectorWork& w, int n, long double* b, bool upperOnly)
{
    if (!upperOnly) {
        for (int k = 0; k < n; ++k) {
            std::swap(b[k], b[w.Pivot[k]]);
            for (int i = k + 1; i < n; ++i)
                b[i] -= w.LU[i][k] * b[k];
        }
    }
    for (int i = n - 1; i >= 0; --i) {
        long double s = b[i];
        for (int j = i + 1; j < n; ++j)
            s -= w.LU[i][j] * b[j];
        b[i] = s / w.LU[i][i];
    }
}

// Scales v to Euclidean norm 1; false when v is zero or not finite.
bool Normalize(long double* v, int n)
{
    long double scale = 0.0L;
    for (int i = 0; i < n; ++i)
        scale = std::max(scale, std::fabs(v[i]));
    if (!(scale > 0.0L) || !std::isfinite(scale))
        return false;
    long double sum = 0.0L;
    for (int i = 0; i < n; ++i) {
        v[i] /= scale;
        sum += v[i] * v[i];
    }
    const long double norm = std::sqrt(sum);
    for (int i = 0; i < n; ++i)
        v[i] /= norm;
    return true;
}

// Largest component of |A v - lambda v|.
long double Residual(const TEigenWork& e, int n, long double lambda, const long double* v)
{
    long double largest = 0.0L;
    for (int i = 0; i < n; ++i) {
        long double s = -lambda * v[i];
        for (int j = 0; j < n; ++j)
            s += e.A[i][j] * v[j];
        largest = std::max(largest, std::fabs(s));
    }
    return largest;
}

// Removes from v its components along the given unit vectors, twice for
// an orthogonal result in rounded arithmetic.
void Orthogonalize(long double* v, int n, const long double (*against)[MaxDim], int count)
{
    for (int pass = 0; pass < 2; ++pass)
        for (int c = 0; c < count; ++c) {
            long double d = 0.0L;
            for (int i = 0; i < n; ++i)
                d += against[c][i] * v[i];
            for (int i = 0; i < n; ++i)
                v[i] -= d * against[c][i];
        }
}

// Inverse iteration for the real eigenvalue lambda from the start vector x
// into out, a unit vector; with earlier vectors of the same eigenvalue,
// each iterate is kept orthogonal to them. Returns the residual of the
// result, or a negative value when no vector was found.
long double InverseIteration(const TEigenWork& e, const TVectorWork& w, int n, long double lambda,
                             const long double (*against)[MaxDim], int count, long double* x,
                             long double* out)
{
    constexpr int MaxSteps = 6;
    long double best = -1.0L;
    const long double enough = 4.0L * n * Epsilon * (e.Norm > 0.0L ? e.Norm : 1.0L);
    for (int step = 0; step < MaxSteps; ++step) {
        SolveShifted(w, n, x, step == 0);
        Orthogonalize(x, n, against, count);
        if (!Normalize(x, n))
            break;
        const long double r = Residual(e, n, lambda, x);
        if (best < 0.0L || r < best) {
            best = r;
            std::copy(x, x + n, out);
        }
        if (r <= enough)
            break;
    }
    return best;
}

// Unit eigenvectors of the real eigenvalues among e.Values[0..n-1] into
// vectors[0], vectors[1], ... in extended precision. Returns their number,
// or -1 when the solves break down.
int RealEigenvectors(const TEigenWork& e, int n, long double (*vectors)[MaxDim])
{
    auto w = std::make_unique<TVectorWork>();
    const long double near = 1e-8L * (e.Norm > 0.0L ? e.Norm : 1.0L);
    int count = 0;
    for (int k = 0; k < n; ++k) {
        if (static_cast<long double>(e.Values[k].StoredIm) != 0.0L)
            continue;  // complex eigenvalues get no vector
        const long double lambda = e.Values[k].Re;
        FactorShifted(e, n, lambda, *w);
        // Vectors of earlier equal eigenvalues; sorting made them adjacent.
        int first = count;
        for (int j = k - 1; j >= 0 && first > 0; --j) {
            if (static_cast<long double>(e.Values[j].StoredIm) != 0.0L)
                continue;
            if (std::fabs(e.Values[j].Re - lambda) > near)
                break;
            --first;
        }
        long double* result = vectors[count];
        std::fill(w->X, w->X + n, 1.0L);
        const long double plain = InverseIteration(e, *w, n, lambda, nullptr, 0, w->X, result);
        if (plain < 0.0L)
            return -1;
        // A repeated eigenvalue gets a vector orthogonal to the earlier ones
        // when the matrix has one, started from the ones vector, then from
        // each unit vector until one leaves something orthogonal. A
        // defective matrix has none, and the residual tells: then the plain
        // vector stands.
        const long double accepted = 1000.0L * std::max(plain, Epsilon * e.Norm);
        for (int start = -1; first < count && start < n; ++start) {
            for (int i = 0; i < n; ++i)
                w->X[i] = start < 0 ? 1.0L : i == start ? 1.0L : 0.0L;
            const long double orthogonal =
                InverseIteration(e, *w, n, lambda, vectors + first, count - first, w->X, w->Orthogonal);
            if (orthogonal >= 0.0L && orthogonal <= accepted) {
                std::copy(w->Orthogonal, w->Orthogonal + n, result);
                break;
            }
        }
        ++count;
    }
    return count;
}

}  // namespace

bool HessenbergEigenvalues(const TMatrix& A, const Integer& N, TComplexVector& Values,
                           const Integer& IterationsPerValue)
{
    const int n = Bounded(N);
    auto w = std::make_unique<TEigenWork>();
    if (!ComputeEigenvalues(A, n, IterationsPerValue, *w))
        return false;
    for (int k = 1; k <= n; ++k)
        Values(k) = {w->Values[k - 1].StoredRe, w->Values[k - 1].StoredIm};
    return true;
}

bool Eigensystem(const TMatrix& A, const Integer& N, TComplexVector& Values, TMatrix& Vectors,
                 Integer& VectorCount, const Integer& IterationsPerValue)
{
    const int n = Bounded(N);
    auto w = std::make_unique<TEigenWork>();
    if (!ComputeEigenvalues(A, n, IterationsPerValue, *w))
        return false;
    auto vectors = std::make_unique<long double[][MaxDim]>(MaxDim);
    const int count = RealEigenvectors(*w, n, vectors.get());
    if (count < 0)
        return false;

    // Round everything before storing anything, so that an overflow leaves
    // the outputs as they were.
    auto stored = std::make_unique<TMatrix>();
    for (int c = 0; c < count; ++c) {
        // The largest component as stored, the first on ties, is made
        // positive; rounding is symmetric, so the flip commutes with it.
        int largest = 0;
        long double magnitude = -1.0L;
        for (int i = 0; i < n; ++i) {
            const long double m = std::fabs(static_cast<long double>(Real(vectors[c][i])));
            if (m > magnitude) {
                magnitude = m;
                largest = i;
            }
        }
        const long double sign = vectors[c][largest] < 0.0L ? -1.0L : 1.0L;
        for (int i = 0; i < n; ++i)
            (*stored)(i + 1, c + 1) = sign * vectors[c][i];
    }
    for (int k = 1; k <= n; ++k)
        Values(k) = {w->Values[k - 1].StoredRe, w->Values[k - 1].StoredIm};
    for (int i = 1; i <= n; ++i)
        for (int c = 1; c <= count; ++c)
            Vectors(i, c) = (*stored)(i, c);
    VectorCount = static_cast<Integer>(count);
    return true;
}

bool RootsReproduceCoefficients(const TCoefficients& A, const TComplex& Root1, const TComplex& Root2,
                                const TComplex& Root3)
{
    struct TZ {
        long double Re, Im;
    };
    auto mul = [](TZ x, TZ y) { return TZ{x.Re * y.Re - x.Im * y.Im, x.Re * y.Im + x.Im * y.Re}; };
    auto add = [](TZ x, TZ y) { return TZ{x.Re + y.Re, x.Im + y.Im}; };
    auto size = [](TZ z) { return std::fabs(z.Re) + std::fabs(z.Im); };
    const TZ r1{Root1.Re, Root1.Im};
    const TZ r2{Root2.Re, Root2.Im};
    const TZ r3{Root3.Re, Root3.Im};
    const TZ e1 = add(add(r1, r2), r3);
    const TZ e2 = add(add(mul(r1, r2), mul(r1, r3)), mul(r2, r3));
    const TZ e3 = mul(mul(r1, r2), r3);
    const long double m = std::max({1.0L, size(r1), size(r2), size(r3)});
    constexpr long double Tau = 0x1p-20L;
    const long double a1 = A(1), a2 = A(2), a3 = A(3);
    return size(add(e1, {a1, 0.0L})) <= Tau * m && size(add(e2, {-a2, 0.0L})) <= Tau * m * m &&
           size(add(e3, {a3, 0.0L})) <= Tau * m * m * m;
}

namespace Entries {

bool EigenvaluesOfAnyOrder(TKelvorFields& K)
{
    if (K.RowNr1 < 4 || K.RowNr1 > MaxDim || K.ColNr1 != K.RowNr1)
        return false;
    if (!HessenbergEigenvalues(K.Matrix1, K.RowNr1, K.Spectrum))
        K.MatError = true;
    return true;
}

void GuardCubicRoots(TKelvorFields& K, const TCoefficients& A)
{
    if (RootsReproduceCoefficients(A, K.Eigen(1), K.Eigen(2), K.Eigen(3)))
        return;
    TComplexVector values{};
    const Integer order = 3;
    if (!HessenbergEigenvalues(K.Matrix1, order, values))
        return;  // the closed form stands when the iteration fails too
    for (int k = 1; k <= 3; ++k)
        K.Eigen(k) = values(k);
}

void Eigenvector(TKelvorFields& K)
{
    if (K.RowNr1 < 1 || K.RowNr1 > WorkingOrder || K.ColNr1 != K.RowNr1) {
        K.MatError = true;
        return;
    }
    Integer count = 0;
    if (!Eigensystem(K.Matrix1, K.RowNr1, K.Spectrum, K.Matrix2, count)) {
        K.MatError = true;
        return;
    }
    K.RowNr2 = K.RowNr1;
    K.ColNr2 = count;
}

}  // namespace Entries
}  // namespace Kelvor
