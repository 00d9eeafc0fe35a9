// Eigenvalues of any order by balancing, Householder reduction to Hessenberg
// form and the implicit double-shift QR iteration, eigenvectors of the real
// eigenvalues by inverse iteration, and the check that guards the closed
// form of order 3. Everything runs on extended-precision copies of the
// elements as stored; results are rounded only where they are stored.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>
#include <memory>

#include "Entries.h"
#include "Householder.h"

namespace Kelvor {

namespace {

constexpr long double Epsilon = LDBL_EPSILON;  // 2^-63

// One eigenvalue in extended precision, and the parts it is stored as.
struct TEigenvalue {
    long double Re;
    long double Im;
    Real StoredRe;
    Real StoredIm;
};

struct TEigenWork {
    TExtendedWork A;                 // the matrix scaled by a power of two, then balanced
    TExtendedWork H;                 // its Hessenberg form, then the QR iterates
    TWorkVector Balance;             // A = D^-1 (2^-Exponent M) D for D = diag(Balance)
    bool Balanced = false;           // some element of Balance is not 1
    TEigenvalue Values[MaxDim + 1];  // 1..n
    int Exponent = 0;                // A before balancing = 2^-Exponent times the matrix as stored
    long double Norm = 0.0L;         // largest row sum of |A|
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
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            w.A(i, j) = std::ldexp(static_cast<long double>(M(i, j)), -w.Exponent);
}

// Balancing (Parlett and Reinsch) by powers of two, so every step is exact:
// row i is divided and column i multiplied by the power of two f that brings
// the column's off-diagonal sum c nearest the row's r. A badly scaled matrix
// then rounds like the well-scaled one it is similar to. A step is taken only
// when it cuts c + r by more than 5%, so a matrix that is balanced already
// stays exactly as it was, and so do its results.
void Balance(TEigenWork& w, int n)
{
    constexpr long double Radix = 2.0L;
    for (int i = 1; i <= n; ++i)
        w.Balance[i] = 1.0L;
    w.Balanced = false;
    bool changed = true;
    while (changed) {
        changed = false;
        for (int i = 1; i <= n; ++i) {
            long double column = 0.0L;
            long double row = 0.0L;
            for (int j = 1; j <= n; ++j)
                if (j != i) {
                    column += std::fabs(w.A(j, i));
                    row += std::fabs(w.A(i, j));
                }
            if (column == 0.0L || row == 0.0L)
                continue;  // a scaling would not bring the two any nearer
            const long double sum = column + row;
            long double f = 1.0L;
            while (column < row / Radix) {
                f *= Radix;
                column *= Radix * Radix;
            }
            while (column >= row * Radix) {
                f /= Radix;
                column /= Radix * Radix;
            }
            if ((column + row) / f >= 0.95L * sum)
                continue;
            changed = w.Balanced = true;
            w.Balance[i] *= f;
            for (int j = 1; j <= n; ++j) {
                w.A(i, j) /= f;
                w.A(j, i) *= f;
            }
        }
    }
    w.Norm = 0.0L;
    for (int i = 1; i <= n; ++i) {
        long double row = 0.0L;
        for (int j = 1; j <= n; ++j)
            row += std::fabs(w.A(i, j));
        w.Norm = std::max(w.Norm, row);
    }
}

// Reduces H to upper Hessenberg form by the similarity H := Q H Q with one
// reflection per column; the eigenvalues are unchanged. The reflection's
// vector is built in place of the column it clears, which neither side's
// update reads.
void ReduceToHessenberg(TExtendedWork& H, int n)
{
    for (int k = 1; k + 2 <= n; ++k) {
        const int length = n - k;
        long double* v = &H(k + 1, k);
        const Householder::TReflection r = Householder::MakeReflection(v, length, MaxDim);
        if (r.Beta == 0.0L)
            continue;  // column k is already zero below the subdiagonal
        for (int j = k + 1; j <= n; ++j)
            Householder::Reflect(v, MaxDim, r.Beta, &H(k + 1, j), MaxDim, length);
        for (int i = 1; i <= n; ++i)
            Householder::Reflect(v, MaxDim, r.Beta, &H(i, k + 1), 1, length);
        H(k + 1, k) = r.Alpha;
        for (int i = 1; i < length; ++i)
            H(k + 1 + i, k) = 0.0L;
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

// The reflection I - (1, u2, u3)ᵀ (tau1, tau2, tau3) that maps (v1, v2, v3)
// onto a multiple of e1, for a column (v1, v2, v3) already divided by its
// scale; Norm is its length with the sign of v1, and 0 when the column is.
struct TBulgeReflection {
    long double Norm;
    long double Tau1, Tau2, Tau3;
    long double U2, U3;
};

TBulgeReflection BulgeReflection(long double v1, long double v2, long double v3)
{
    TBulgeReflection h{};
    h.Norm = std::sqrt(v1 * v1 + v2 * v2 + v3 * v3);
    if (v1 < 0.0L)
        h.Norm = -h.Norm;
    if (h.Norm == 0.0L)
        return h;
    const long double head = v1 + h.Norm;
    h.Tau1 = head / h.Norm;
    h.Tau2 = v2 / h.Norm;
    h.Tau3 = v3 / h.Norm;
    h.U2 = v2 / head;
    h.U3 = v3 / head;
    return h;
}

// The eigenvalues of the Hessenberg matrix a by the Francis double-shift QR
// iteration with deflation, into values[1..n] (Re, Im only). At most
// budget iterations in all; returns false when they do not suffice.
bool FrancisQR(TExtendedWork& a, int n, TEigenvalue* values, long budget)
{
    long double norm = 0.0L;
    for (int i = 1; i <= n; ++i)
        for (int j = std::max(i - 1, 1); j <= n; ++j)
            norm += std::fabs(a(i, j));

    long spent = 0;
    long double shiftSum = 0.0L;  // the sum of the exceptional shifts taken
    int last = n;                 // the last row of the active block
    while (last >= 1) {
        int iterationsHere = 0;  // spent on the eigenvalue at the bottom
        int first;               // the first row of the active block
        do {
            // The active block starts after the last negligible subdiagonal.
            for (first = last; first >= 2; --first)
                if (Negligible(a(first, first - 1), a(first - 1, first - 1), a(first, first), norm)) {
                    a(first, first - 1) = 0.0L;
                    break;
                }
            // The trailing 2 x 2 block [above, *; *, bottom] sets the shifts:
            // their sum is above + bottom, their product above bottom - offProduct.
            long double bottom = a(last, last);
            if (first == last) {  // one real eigenvalue deflates
                values[last].Re = bottom + shiftSum;
                values[last].Im = 0.0L;
                --last;
                continue;
            }
            long double above = a(last - 1, last - 1);
            long double offProduct = a(last, last - 1) * a(last - 1, last);
            if (first == last - 1) {  // a 2 x 2 block deflates
                const long double halfGap = 0.5L * (above - bottom);
                const long double discriminant = halfGap * halfGap + offProduct;
                long double root = std::sqrt(std::fabs(discriminant));
                const long double centre = bottom + shiftSum;
                if (discriminant >= 0.0L) {
                    // A real pair: the larger root from the sum of like
                    // signs, the other from the product, free of
                    // cancellation.
                    const long double larger = halfGap + (halfGap < 0.0L ? -root : root);
                    values[last - 1].Re = centre + larger;
                    values[last].Re = larger != 0.0L ? centre - offProduct / larger : centre + larger;
                    values[last - 1].Im = values[last].Im = 0.0L;
                } else {
                    values[last - 1].Re = values[last].Re = centre + halfGap;
                    values[last - 1].Im = root;
                    values[last].Im = -root;
                }
                last -= 2;
                continue;
            }
            if (spent >= budget)
                return false;
            if (iterationsHere > 0 && iterationsHere % 10 == 0) {
                // An exceptional shift breaks the cycles that the standard
                // shifts can fall into.
                shiftSum += bottom;
                for (int i = 1; i <= last; ++i)
                    a(i, i) -= bottom;
                const long double s = std::fabs(a(last, last - 1)) + std::fabs(a(last - 1, last - 2));
                bottom = above = 0.75L * s;
                offProduct = -0.4375L * s * s;
            }
            ++iterationsHere;
            ++spent;

            // The first column of (H - s1 I)(H - s2 I) starting at row start
            // is (v1, v2, v3, 0, ...); the bulge may start at the lowest row
            // whose subdiagonal makes it negligible to start higher up.
            int start;
            long double v1 = 0.0L, v2 = 0.0L, v3 = 0.0L;
            for (start = last - 2; start >= first; --start) {
                const long double diagonal = a(start, start);
                const long double fromBottom = bottom - diagonal;
                const long double fromAbove = above - diagonal;
                v1 = (fromBottom * fromAbove - offProduct) / a(start + 1, start) + a(start, start + 1);
                v2 = a(start + 1, start + 1) - diagonal - fromBottom - fromAbove;
                v3 = a(start + 2, start + 1);
                const long double scale = std::fabs(v1) + std::fabs(v2) + std::fabs(v3);
                v1 /= scale;
                v2 /= scale;
                v3 /= scale;
                if (start == first)
                    break;
                const long double lost = std::fabs(a(start, start - 1)) * (std::fabs(v2) + std::fabs(v3));
                const long double kept =
                    std::fabs(v1) * (std::fabs(a(start - 1, start - 1)) + std::fabs(diagonal) +
                                     std::fabs(a(start + 1, start + 1)));
                if (lost <= Epsilon * kept)
                    break;
            }
            for (int i = start + 2; i <= last; ++i) {
                a(i, i - 2) = 0.0L;
                if (i != start + 2)
                    a(i, i - 3) = 0.0L;
            }
            // Chase the bulge down with 3-element reflections; the last one
            // has two elements.
            for (int k = start; k <= last - 1; ++k) {
                const bool three = k + 1 != last;
                long double scale = 0.0L;
                if (k != start) {
                    v1 = a(k, k - 1);
                    v2 = a(k + 1, k - 1);
                    v3 = three ? a(k + 2, k - 1) : 0.0L;
                    scale = std::fabs(v1) + std::fabs(v2) + std::fabs(v3);
                    if (scale != 0.0L) {
                        v1 /= scale;
                        v2 /= scale;
                        v3 /= scale;
                    }
                }
                const TBulgeReflection h = BulgeReflection(v1, v2, v3);
                if (h.Norm == 0.0L)
                    continue;
                if (k == start) {
                    if (first != start)
                        a(k, k - 1) = -a(k, k - 1);
                } else {
                    a(k, k - 1) = -h.Norm * scale;
                }
                for (int j = k; j <= last; ++j) {  // rows k..k+2
                    long double t = a(k, j) + h.U2 * a(k + 1, j);
                    if (three) {
                        t += h.U3 * a(k + 2, j);
                        a(k + 2, j) -= t * h.Tau3;
                    }
                    a(k + 1, j) -= t * h.Tau2;
                    a(k, j) -= t * h.Tau1;
                }
                const int lastRow = std::min(last, k + 3);
                for (int i = first; i <= lastRow; ++i) {  // columns k..k+2
                    long double t = h.Tau1 * a(i, k) + h.Tau2 * a(i, k + 1);
                    if (three) {
                        t += h.Tau3 * a(i, k + 2);
                        a(i, k + 2) -= t * h.U3;
                    }
                    a(i, k + 1) -= t * h.U2;
                    a(i, k) -= t;
                }
            }
        } while (last >= 1 && first < last - 1);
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
// converge within its budget, iterationsPerValue x max(10, n) in all, or
// yields a value that is not finite.
bool ComputeEigenvalues(const TMatrix& M, int n, long iterationsPerValue, TEigenWork& w)
{
    LoadScaled(M, n, w);
    Balance(w, n);
    w.H = w.A;
    ReduceToHessenberg(w.H, n);
    if (!FrancisQR(w.H, n, w.Values, iterationsPerValue * std::max(10, n)))
        return false;
    for (int k = 1; k <= n; ++k)
        if (!std::isfinite(w.Values[k].Re) || !std::isfinite(w.Values[k].Im))
            return false;
    for (int k = 1; k <= n; ++k) {
        TEigenvalue& v = w.Values[k];
        v.StoredRe = std::ldexp(v.Re, w.Exponent);
        v.StoredIm = std::ldexp(std::fabs(v.Im), w.Exponent);
        if (v.Im < 0.0L)
            v.StoredIm = -static_cast<long double>(v.StoredIm);  // exact: conjugates match
    }
    std::stable_sort(w.Values + 1, w.Values + n + 1, StoredBefore);
    return true;
}

// --- Inverse iteration -----------------------------------------------------
//
// The iteration runs on the balanced matrix A; its vector y is the vector
// D y of the matrix as stored. The vectors found are kept as the stored
// matrix's, of unit length, and are compared there.

struct TVectorWork {
    TExtendedWork LU;       // A - lambda I factorized with partial pivoting
    int Pivot[MaxDim + 1];  // row interchanged with row k at step k
    TWorkVector X;          // the iterate
};

// Factorizes A - lambda I. A pivot smaller than eps times the norm is
// raised to that size: the same as moving lambda by a tiny amount, which
// keeps the solves finite at an eigenvalue that is exact.
void FactorShifted(const TEigenWork& e, int n, long double lambda, TVectorWork& w)
{
    const long double floor = Epsilon * (e.Norm > 0.0L ? e.Norm : 1.0L);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            w.LU(i, j) = e.A(i, j) - (i == j ? lambda : 0.0L);
    for (int k = 1; k <= n; ++k) {
        int p = k;
        for (int i = k + 1; i <= n; ++i)
            if (std::fabs(w.LU(i, k)) > std::fabs(w.LU(p, k)))
                p = i;
        w.Pivot[k] = p;
        if (p != k)
            for (int j = 1; j <= n; ++j)
                std::swap(w.LU(k, j), w.LU(p, j));
        if (std::fabs(w.LU(k, k)) < floor)
            w.LU(k, k) = w.LU(k, k) < 0.0L ? -floor : floor;
        for (int i = k + 1; i <= n; ++i) {
            const long double f = w.LU(i, k) / w.LU(k, k);
            w.LU(i, k) = f;
            for (int j = k + 1; j <= n; ++j)
                w.LU(i, j) -= f * w.LU(k, j);
        }
    }
}

// Solves (A - lambda I) x = b in place. With upperOnly the solve skips L,
// which amounts to a start vector that need not be formed: the classical
// start, which almost always converges at once.
void SolveShifted(const TVectorWork& w, int n, long double* b, bool upperOnly)
{
    if (!upperOnly) {
        for (int k = 1; k <= n; ++k) {
            std::swap(b[k], b[w.Pivot[k]]);
            for (int i = k + 1; i <= n; ++i)
                b[i] -= w.LU(i, k) * b[k];
        }
    }
    for (int i = n; i >= 1; --i) {
        long double s = b[i];
        for (int j = i + 1; j <= n; ++j)
            s -= w.LU(i, j) * b[j];
        b[i] = s / w.LU(i, i);
    }
}

// Scales v[1..n] to Euclidean norm 1; false when v is zero or not finite.
bool Normalize(long double* v, int n)
{
    long double scale = 0.0L;
    for (int i = 1; i <= n; ++i)
        scale = std::max(scale, std::fabs(v[i]));
    if (!(scale > 0.0L) || !std::isfinite(scale))
        return false;
    long double sum = 0.0L;
    for (int i = 1; i <= n; ++i) {
        v[i] /= scale;
        sum += v[i] * v[i];
    }
    const long double norm = std::sqrt(sum);
    for (int i = 1; i <= n; ++i)
        v[i] /= norm;
    return true;
}

// Largest component of |A v - lambda v|.
long double Residual(const TEigenWork& e, int n, long double lambda, const long double* v)
{
    long double largest = 0.0L;
    for (int i = 1; i <= n; ++i) {
        long double s = -lambda * v[i];
        for (int j = 1; j <= n; ++j)
            s += e.A(i, j) * v[j];
        largest = std::max(largest, std::fabs(s));
    }
    return largest;
}

// The vectors already found for an eigenvalue equal to the one at hand, an
// orthonormal set (of the matrix as stored) that the next vector must be
// orthogonal to.
struct TBasis {
    const long double* Vectors[MaxDim];
    int Count = 0;
};

// Removes from the iterate y its components along the basis, twice for an
// orthogonal result in rounded arithmetic. Returns false, y unchanged, when
// what is left is shorter than 1 / (2 sqrt(n)) of what was there: then the
// remainder is mostly rounding error that still points along the basis, and
// normalising it would only blow that up. A direction orthogonal to the basis
// has a component of at least 1 / sqrt(n) along some unit vector, so one of
// the unit start vectors keeps more than that.
bool Orthogonalize(long double* y, int n, const TWorkVector& d, const TBasis& basis)
{
    if (basis.Count == 0)
        return true;
    TWorkVector x;
    long double before = 0.0L;
    for (int i = 1; i <= n; ++i) {
        x[i] = y[i] * d[i];
        before += x[i] * x[i];
    }
    for (int pass = 0; pass < 2; ++pass)
        for (int c = 0; c < basis.Count; ++c) {
            const long double* q = basis.Vectors[c];
            long double dot = 0.0L;
            for (int i = 1; i <= n; ++i)
                dot += q[i] * x[i];
            for (int i = 1; i <= n; ++i)
                x[i] -= dot * q[i];
        }
    long double after = 0.0L;
    for (int i = 1; i <= n; ++i)
        after += x[i] * x[i];
    if (!(after * (4.0L * n) >= before))
        return false;
    for (int i = 1; i <= n; ++i)
        y[i] = x[i] / d[i];
    return true;
}

// Inverse iteration for the real eigenvalue lambda, each iterate kept
// orthogonal to the basis, from start vector start: 0 for the classical
// one, k = 1..n for the unit vector e_k. Returns the smallest residual among
// its unit iterates, with that iterate in out, or a negative value when it
// formed none.
long double InverseIteration(const TEigenWork& e, TVectorWork& w, int n, long double lambda,
                             const TBasis& basis, int start, long double* out)
{
    constexpr int MaxSteps = 6;
    long double* x = w.X;
    for (int i = 1; i <= n; ++i)
        x[i] = start == 0 || i == start ? 1.0L : 0.0L;
    long double best = -1.0L;
    const long double enough = 4.0L * n * Epsilon * (e.Norm > 0.0L ? e.Norm : 1.0L);
    for (int step = 0; step < MaxSteps; ++step) {
        SolveShifted(w, n, x, step == 0 && start == 0);
        if (!Orthogonalize(x, n, e.Balance, basis) || !Normalize(x, n))
            break;
        const long double r = Residual(e, n, lambda, x);
        if (best < 0.0L || r < best) {
            best = r;
            std::copy(x + 1, x + n + 1, out + 1);
        }
        if (r <= enough)
            break;
    }
    return best;
}

// The vector y (balanced coordinates, unit length there) of least
// |(A - lambda I) y| among those whose vector of the stored matrix is
// orthogonal to the basis; returns its residual. Inverse iteration cannot
// reach it where a Jordan chain of the same eigenvalue swamps every start
// vector: the chain's head grows by 1/eps^2 per solve, the vector wanted by
// 1/eps, and projecting out the head leaves too little. Here Q holds an
// orthonormal basis of the complement (from the reflections that triangularize
// the basis), C = (D A D^-1 - lambda I) Q is triangularized to R, and inverse
// iteration on R^T R gives C's smallest right singular vector z; y = D^-1 Q z.
long double ComplementNullVector(const TEigenWork& e, int n, long double lambda, const TBasis& basis,
                                 long double* y)
{
    const int m = basis.Count;
    const int free = n - m;
    if (free < 1)
        return -1.0L;
    auto q = std::make_unique<TExtendedWork>();
    auto c = std::make_unique<TExtendedWork>();
    TWorkVector beta{};
    for (int j = 1; j <= m; ++j)
        for (int i = 1; i <= n; ++i)
            (*c)(i, j) = basis.Vectors[j - 1][i];
    for (int k = 1; k <= m; ++k) {
        const Householder::TReflection h = Householder::MakeReflection(&(*c)(k, k), n - k + 1, MaxDim);
        beta[k] = h.Beta;
        for (int j = k + 1; j <= m; ++j)
            Householder::Reflect(&(*c)(k, k), MaxDim, h.Beta, &(*c)(k, j), MaxDim, n - k + 1);
    }
    // Q = H_1 ... H_m, columns m+1..n.
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            (*q)(i, j) = i == j ? 1.0L : 0.0L;
    for (int k = m; k >= 1; --k)
        for (int j = 1; j <= n; ++j)
            Householder::Reflect(&(*c)(k, k), MaxDim, beta[k], &(*q)(k, j), MaxDim, n - k + 1);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= free; ++j) {
            long double sum = 0.0L;
            for (int l = 1; l <= n; ++l)
                sum += (e.A(i, l) * e.Balance[i] / e.Balance[l] - (i == l ? lambda : 0.0L)) * (*q)(l, m + j);
            (*c)(i, j) = sum;
        }
    TWorkVector diagonal{};
    for (int k = 1; k <= free; ++k) {
        const Householder::TReflection h = Householder::MakeReflection(&(*c)(k, k), n - k + 1, MaxDim);
        for (int j = k + 1; j <= free; ++j)
            Householder::Reflect(&(*c)(k, k), MaxDim, h.Beta, &(*c)(k, j), MaxDim, n - k + 1);
        // A diagonal entry below eps times the norm is raised to it, as the
        // pivots of the shifted factorization are.
        const long double floor = Epsilon * (e.Norm > 0.0L ? e.Norm : 1.0L);
        diagonal[k] = std::fabs(h.Alpha) < floor ? floor : h.Alpha;
    }
    auto r = [&c, &diagonal](int i, int j) { return i == j ? diagonal[i] : (*c)(i, j); };
    TWorkVector z;
    for (int i = 1; i <= free; ++i)
        z[i] = 1.0L;
    for (int step = 0; step < 3; ++step) {
        for (int i = 1; i <= free; ++i) {  // R^T w = z
            long double s = z[i];
            for (int l = 1; l < i; ++l)
                s -= r(l, i) * z[l];
            z[i] = s / r(i, i);
        }
        for (int i = free; i >= 1; --i) {  // R z = w
            long double s = z[i];
            for (int l = i + 1; l <= free; ++l)
                s -= r(i, l) * z[l];
            z[i] = s / r(i, i);
        }
        if (!Normalize(z, free))
            return -1.0L;
    }
    for (int i = 1; i <= n; ++i) {
        long double sum = 0.0L;
        for (int j = 1; j <= free; ++j)
            sum += (*q)(i, m + j) * z[j];
        y[i] = sum / e.Balance[i];
    }
    if (!Normalize(y, n))
        return -1.0L;
    return Residual(e, n, lambda, y);
}

// Unit eigenvectors of the real eigenvalues among e.Values[1..n], as the
// stored matrix's, into vectors[0], vectors[1], ... (elements 1..n) in
// extended precision. Returns their number, or -1 when no start vector gives
// an eigenvalue a vector within the residual bound.
int RealEigenvectors(const TEigenWork& e, int n, long double (*vectors)[MaxDim + 1])
{
    auto w = std::make_unique<TVectorWork>();
    const long double norm = e.Norm > 0.0L ? e.Norm : 1.0L;
    // Eigenvalues this close are taken as one repeated eigenvalue.
    const long double near = 1e-8L * norm;
    // No vector y (of unit length) is returned unless |A y - lambda y|, its
    // largest component, is at most 32 n unit roundoffs (2^-64) of |A|, the
    // largest row sum of the balanced matrix: what a backward stable
    // eigenvalue leaves for its inverse iteration.
    const long double bound = 16.0L * n * Epsilon * norm;
    auto within = [bound](long double residual) { return residual >= 0.0L && residual <= bound; };
    auto real = [&e](int k) { return static_cast<long double>(e.Values[k].StoredIm) == 0.0L; };

    bool spans[MaxDim] = {};  // vector c is orthogonal to the earlier ones of its eigenvalue
    int count = 0;
    for (int k = 1; k <= n; ++k) {
        if (!real(k))
            continue;  // complex eigenvalues get no vector
        const long double lambda = e.Values[k].Re;
        FactorShifted(e, n, lambda, *w);
        // Equal eigenvalues are adjacent after sorting.
        TBasis basis;
        bool repeated = false;
        for (int j = k - 1, c = count - 1; j >= 1 && c >= 0; --j) {
            if (!real(j))
                continue;
            if (std::fabs(e.Values[j].Re - lambda) > near)
                break;
            repeated = true;
            if (spans[c])
                basis.Vectors[basis.Count++] = vectors[c];
            --c;
        }
        for (int j = k + 1; j <= n && !repeated; ++j)
            if (real(j)) {
                repeated = std::fabs(e.Values[j].Re - lambda) <= near;
                break;
            }

        // A simple eigenvalue starts from the classical vector; a repeated
        // one from the unit vectors in turn, so that the identity and every
        // diagonal matrix give theirs.
        long double* result = vectors[count];
        bool found = false;
        for (int start = repeated ? 1 : 0; start <= n && !found; ++start)
            found = within(InverseIteration(e, *w, n, lambda, basis, start, result));
        if (!found && basis.Count > 0)
            found = within(ComplementNullVector(e, n, lambda, basis, result));
        spans[count] = found;
        // A defective eigenvalue has fewer independent vectors than it has
        // repeats: once none is left, the nearest to one repeats.
        for (int start = 0; start <= n && !found && basis.Count > 0; ++start)
            found = within(InverseIteration(e, *w, n, lambda, TBasis{}, start, result));
        if (!found)
            return -1;
        if (e.Balanced) {
            for (int i = 1; i <= n; ++i)
                result[i] *= e.Balance[i];
            Normalize(result, n);
        }
        ++count;
    }
    return count;
}

// The largest absolute row sum of the leading n by n block.
long double RowSumNorm(const TMatrix& M, int n)
{
    long double norm = 0.0L;
    for (int i = 1; i <= n; ++i) {
        long double row = 0.0L;
        for (int j = 1; j <= n; ++j)
            row += std::fabs(static_cast<long double>(M(i, j)));
        norm = std::max(norm, row);
    }
    return norm;
}

long double Distance(const TComplex& z, const TComplex& w)
{
    return std::hypot(static_cast<long double>(z.Re) - static_cast<long double>(w.Re),
                      static_cast<long double>(z.Im) - static_cast<long double>(w.Im));
}

// Whether each of the three roots lies within tolerance of a different one of
// the three values.
bool MatchDistinct(const TComplex (&roots)[3], const TComplexVector& values, long double tolerance)
{
    int order[3] = {1, 2, 3};
    do {
        if (Distance(roots[0], values(order[0])) <= tolerance &&
            Distance(roots[1], values(order[1])) <= tolerance &&
            Distance(roots[2], values(order[2])) <= tolerance)
            return true;
    } while (std::next_permutation(order, order + 3));
    return false;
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
        Values(k) = {w->Values[k].StoredRe, w->Values[k].StoredIm};
    return true;
}

bool Eigensystem(const TMatrix& A, const Integer& N, TComplexVector& Values, TMatrix& Vectors,
                 Integer& VectorCount, const Integer& IterationsPerValue)
{
    const int n = Bounded(N);
    auto w = std::make_unique<TEigenWork>();
    if (!ComputeEigenvalues(A, n, IterationsPerValue, *w))
        return false;
    auto vectors = std::make_unique<long double[][MaxDim + 1]>(MaxDim);
    const int count = RealEigenvectors(*w, n, vectors.get());
    if (count < 0)
        return false;

    // Round everything before storing anything, so that an overflow leaves
    // the outputs as they were.
    auto stored = std::make_unique<TMatrix>();
    for (int c = 0; c < count; ++c) {
        // The largest component as stored, the first on ties, is made
        // positive; rounding is symmetric, so the flip commutes with it.
        int largest = 1;
        long double magnitude = -1.0L;
        for (int i = 1; i <= n; ++i) {
            const long double m = std::fabs(static_cast<long double>(Real(vectors[c][i])));
            if (m > magnitude) {
                magnitude = m;
                largest = i;
            }
        }
        const long double sign = vectors[c][largest] < 0.0L ? -1.0L : 1.0L;
        for (int i = 1; i <= n; ++i)
            (*stored)(i, c + 1) = sign * vectors[c][i];
    }
    for (int k = 1; k <= n; ++k)
        Values(k) = {w->Values[k].StoredRe, w->Values[k].StoredIm};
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

void GuardCubicRoots(TKelvorFields& K, const TCoefficients& A, const TComplex (&Roots)[3],
                     const std::exception_ptr& Failure)
{
    TComplexVector values{};
    const Integer order = 3;
    if (!HessenbergEigenvalues(K.Matrix1, order, values)) {
        if (Failure)
            std::rethrow_exception(Failure);
        for (int k = 1; k <= 3; ++k)
            K.Eigen(k) = Roots[k - 1];  // the closed form stands when the iteration fails
        return;
    }
    const long double tolerance = 1e-9L * RowSumNorm(K.Matrix1, order);
    // Both checks must pass: agreement with the iteration alone admits roots
    // off by about the tolerance when one entry dominates |A|, which the
    // coefficients' own check rejects.
    const bool closedFormHolds = !Failure && MatchDistinct(Roots, values, tolerance) &&
                                 RootsReproduceCoefficients(A, Roots[0], Roots[1], Roots[2]);
    for (int k = 1; k <= 3; ++k)
        K.Eigen(k) = closedFormHolds ? Roots[k - 1] : values(k);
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
