/*
 * Plain long double versions of the engine entries, working on 0-based TPlain arrays whose order n
 * must not exceed Size. ResidueBound gives the tolerance tau and PivotRow picks each pivot.
 * ForwardEliminate clears below the diagonal and counts row interchanges, and PivotProduct turns
 * that count into the determinant's sign. Determinant, Gauss, Hermite, Inverse, LUFactor, Rank and
 * Solve build on that elimination. CharEq and Adjoint share Coefficients, which forms powers
 * through Multiply. QRFactor applies Householder reflections. Entries taking a non-const TPlain&
 * overwrite it.
 */
#include "Floors.h"

#include "Householder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace Kelvor::Floors {

namespace {

// Tau is max(rows, cols) times the largest absolute entry, scaled by 2^-32. For a 15 by 15 block
// whose largest entry is 45, that gives 675 · 2^-32 ≈ 1.6e-7. Pivots at or below it count as
// residues.
long double ResidueBound(const TPlain& a, int rows, int cols)
{
    long double largest = 0.0L;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            largest = std::max(largest, std::fabs(a[i][j]));
    return std::ldexp(std::max(rows, cols) * largest, -32);
}

// Returns the pivot row for column i, searching rows i to n-1. With largest set, it takes the
// first row holding the column's greatest absolute value. Otherwise it takes the first row above
// tau, subject to the share rule below.
int PivotRow(const TPlain& a, int i, int n, long double tau, bool largest = false)
{
    if (largest) {
        int p = i;
        for (int k = i + 1; k < n; ++k)
            if (std::fabs(a[k][i]) > std::fabs(a[p][i]))
                p = k;
        return p;
    }
    int first = i;
    while (first < n - 1 && !(std::fabs(a[first][i]) > tau))
        ++first;
    // No entry exceeds tau, so it falls back to the first nonzero entry, or to the last row if all
    // are zero.
    if (!(std::fabs(a[first][i]) > tau)) {
        first = i;
        while (a[first][i] == 0.0L && first < n - 1)
            ++first;
    }
    // A first pivot below 2^-10 of the column's largest entry moves down.
    long double share = 0.0L;
    for (int k = i; k < n; ++k)
        share = std::max(share, std::fabs(a[k][i]));
    share = std::ldexp(share, -10);
    if (!(std::fabs(a[first][i]) < share))
        return first;
    // When the column is all zero, share is 0 and the candidate above stands. Otherwise this loop
    // stops at the latest on the largest entry, which is at least share. For example, entries
    // 0.001 and 5 give share ≈ 0.0049, so the row holding 5 is chosen.
    int p = i;
    while (std::fabs(a[p][i]) < share)
        ++p;
    return p;
}

// Subtracts m times row p from row k over columns c to last-1, with m chosen to zero a[k][c].
// Columns left of c are not touched. The caller must ensure a[p][c] is nonzero.
void SubtractPivotRow(TPlain& a, int p, int c, int k, int last)
{
    const long double m = a[k][c] / a[p][c];
    for (int j = c; j < last; ++j)
        a[k][j] -= m * a[p][j];
}

// Only the first n-1 columns are pivoted. The width w bounds the swap, and c bounds the update, so
// an augmented block moves with its rows. Returns the number of interchanges.
int ForwardEliminate(TPlain& a, int n, int w, int c, long double tau, bool largest = false)
{
    int interchanges = 0;
    for (int i = 0; i < n - 1; ++i) {
        const int p = PivotRow(a, i, n, tau, largest);
        if (p != i) {
            ++interchanges;
            for (int j = 0; j < w; ++j)
                std::swap(a[i][j], a[p][j]);
        }
        // The column below is all zero after the swap, so it is skipped instead of dividing by
        // zero.
        if (a[i][i] == 0.0L)
            continue;
        for (int k = i + 1; k < n; ++k)
            SubtractPivotRow(a, i, i, k, c);
    }
    return interchanges;
}

// Each row swap flips the determinant's sign. For example, a diagonal of 2, 3, 4 after one
// interchange gives -24.
long double PivotProduct(const TPlain& a, int n, int interchanges)
{
    long double product = 1.0L;
    for (int i = 0; i < n; ++i)
        product *= a[i][i];
    return interchanges % 2 != 0 ? -product : product;
}

void ScaleByPivot(TPlain& a, int i, int last)
{
    // The pivot is read once before the loop, because a[i][i] is itself overwritten partway
    // through.
    const long double pivot = a[i][i];
    for (int j = 0; j < last; ++j)
        a[i][j] /= pivot;
}

void HermiteOf(TPlain& a, int n)
{
    ForwardEliminate(a, n, n, n, ResidueBound(a, n, n));
    // r marks the first near-zero pivot below 1e-6. For example, with n = 4 and a tiny a[2][2], r
    // is 2, so only rows 0 and 1 are cleared upward and scaled. A tiny first pivot still gives r =
    // 1.
    int r = n;
    for (int s = 0; s < n - 1; ++s)
        if (std::fabs(a[s][s]) < 1e-6L) {
            r = std::max(1, s);
            break;
        }
    for (int i = r - 1; i >= 1; --i) {
        if (a[i][i] == 0.0L)
            continue;
        for (int k = i - 1; k >= 0; --k)
            SubtractPivotRow(a, i, i, k, n);
    }
    for (int i = 0; i < r; ++i)
        if (a[i][i] != 0.0L)
            ScaleByPivot(a, i, n);
}

bool PassesDeterminantTest(const TPlain& a, int n)
{
    // Works on a copy because Determinant reduces its argument. Only the first n columns are
    // copied.
    TPlain copy;
    for (int i = 0; i < n; ++i)
        std::memcpy(copy[i], a[i], n * sizeof(long double));
    return std::fabs(Determinant(copy, n)) > 1e-8L;
}

}  // namespace

// Orders 1 and 2 use closed forms and leave a as it was. From order 3 on, a is left reduced by
// elimination.
long double Determinant(TPlain& a, int n)
{
    if (n == 1)
        return a[0][0];
    if (n == 2)
        return a[0][0] * a[1][1] - a[0][1] * a[1][0];
    return PivotProduct(a, n, ForwardEliminate(a, n, n, n, ResidueBound(a, n, n)));
}

// Counts pivots above tau on a copy, using the largest pivot in each column. The array a itself is
// then reduced by HermiteOf.
int Rank(TPlain& a, int n)
{
    TPlain copy;
    for (int i = 0; i < n; ++i)
        std::memcpy(copy[i], a[i], n * sizeof(long double));
    const long double tau = ResidueBound(copy, n, n);
    int r = 0;
    for (int c = 0; c < n && r < n; ++c) {
        int p = r;
        for (int k = r + 1; k < n; ++k)
            if (std::fabs(copy[k][c]) > std::fabs(copy[p][c]))
                p = k;
        // A column with no pivot above tau is skipped without advancing r. For example, rows (1,
        // 2) and (2, 4) leave the second row as (0, 0), so r = 1.
        if (!(std::fabs(copy[p][c]) > tau))
            continue;
        for (int j = 0; j < n; ++j)
            std::swap(copy[r][j], copy[p][j]);
        for (int k = r + 1; k < n; ++k)
            SubtractPivotRow(copy, r, c, k, n);
        ++r;
    }
    HermiteOf(a, n);
    return r;
}

void Gauss(TPlain& a, int n)
{
    ForwardEliminate(a, n, n, n, ResidueBound(a, n, n));
}

void Hermite(TPlain& a, int n)
{
    HermiteOf(a, n);
}

bool Inverse(TPlain& a, int n)
{
    // Refuses when |det| ≤ 1e-8, and again below when the pivot product of [A | I] is at most
    // 1e-10.
    if (!PassesDeterminantTest(a, n))
        return false;
    TPlain w;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < 2 * n; ++j)
            w[i][j] = j < n ? a[i][j] : j == i + n ? 1.0L : 0.0L;
    // Tau is taken from a alone, so the identity's ones do not raise it.
    const int interchanges = ForwardEliminate(w, n, 2 * n, 2 * n, ResidueBound(a, n, n));
    if (!(std::fabs(PivotProduct(w, n, interchanges)) > 1e-10L))
        return false;
    // Every pivot is nonzero here, so back elimination clears above each diagonal without a zero
    // test.
    for (int i = n - 1; i >= 1; --i)
        for (int k = i - 1; k >= 0; --k)
            SubtractPivotRow(w, i, i, k, 2 * n);
    for (int i = 0; i < n; ++i)
        ScaleByPivot(w, i, 2 * n);
    for (int i = 0; i < n; ++i)
        std::memcpy(a[i], w[i] + n, n * sizeof(long double));
    return true;
}

bool LUFactor(const TPlain& a, TPlain& l, TPlain& u, int n)
{
    if (!PassesDeterminantTest(a, n))
        return false;
    for (int i = 0; i < n; ++i)
        std::memcpy(u[i], a[i], n * sizeof(long double));
    // Any interchange makes it refuse, since no permutation is returned with the factors.
    if (ForwardEliminate(u, n, n, n, ResidueBound(u, n, n)) != 0)
        return false;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            l[i][j] = 0.0L;
    // The first column of l is a over u[0][0]. Later columns subtract the earlier products. The
    // loop over j ends at n-2, because column n-1 has no entries below the diagonal.
    for (int k = 1; k < n; ++k)
        l[k][0] = a[k][0] / u[0][0];
    for (int j = 1; j < n - 1; ++j)
        for (int i = j + 1; i < n; ++i) {
            long double sum = 0.0L;
            for (int k = 0; k < j; ++k)
                sum += l[i][k] * u[k][j];
            l[i][j] = (a[i][j] - sum) / u[j][j];
        }
    // The unit diagonal is written last.
    for (int i = 0; i < n; ++i)
        l[i][i] = 1.0L;
    return true;
}

void Multiply(TPlain& result, const TPlain& left, const TPlain& right, int n)
{
    for (int i = 0; i < n; ++i) {
        // Row i is collected in sums and copied into result only when complete. Because of this,
        // result may be the same array as left, but not as right.
        long double sums[Size] = {};
        for (int k = 0; k < n; ++k) {
            const long double x = left[i][k];
            for (int j = 0; j < n; ++j)
                sums[j] += x * right[k][j];
        }
        std::memcpy(result[i], sums, n * sizeof(long double));
    }
}

// Multiplies by the untouched copy base exponent - 1 times, so exponent 9 makes 8 products. An
// exponent of 1 or less leaves a unchanged.
void Power(TPlain& a, int n, int exponent)
{
    TPlain base;
    TPlain next;
    for (int i = 0; i < n; ++i)
        std::memcpy(base[i], a[i], n * sizeof(long double));
    for (int k = 1; k <= exponent - 1; ++k) {
        Multiply(next, a, base, n);
        for (int i = 0; i < n; ++i)
            std::memcpy(a[i], next[i], n * sizeof(long double));
    }
}

namespace {

// Power[k-1] holds A^k. C[1..n] holds the characteristic coefficients below the leading 1.
struct TPowers {
    TPlain Power[Size];
    long double C[Size + 1];
};

// The powers A^1..A^n, the power sums and Newton's identities.
void Coefficients(const TPlain& a, int n, TPowers& w)
{
    long double s[Size + 1] = {};
    for (int i = 0; i < n; ++i)
        std::memcpy(w.Power[0][i], a[i], n * sizeof(long double));
    for (int k = 1; k <= n; ++k) {
        if (k > 1)
            Multiply(w.Power[k - 1], w.Power[k - 2], w.Power[0], n);
        long double trace = 0.0L;
        for (int i = 0; i < n; ++i)
            trace += w.Power[k - 1][i][i];
        s[k] = trace;
    }
    w.C[1] = -s[1];
    for (int k = 2; k <= n; ++k) {
        long double sum = 0.0L;
        for (int i = 1; i <= k - 1; ++i)
            sum = w.C[i] * s[k - i] + sum;
        // Newton's identity gives c_k = -(s_k + Σ c_i s_{k-i}) / k. For diag(1, 2): s1 = 3 and s2
        // = 5, so c1 = -3 and c2 = -(5 - 9)/2 = 2.
        w.C[k] = (sum + s[k]) * -(1.0L / k);
    }
}

}  // namespace

void CharEq(const TPlain& a, long double* c, int n)
{
    TPowers w;
    Coefficients(a, n, w);
    // The leading coefficient 1 is not stored, so c receives exactly n values.
    for (int k = 1; k <= n; ++k)
        c[k - 1] = w.C[k];
}

// Cayley–Hamilton: the adjoint is (-1)^(n-1) times (A^(n-1) + c1 A^(n-2) + … + c_(n-1) I). For n =
// 2 this reduces to trace · I − A.
void Adjoint(TPlain& a, int n)
{
    TPowers w;
    Coefficients(a, n, w);
    TPlain b;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            b[i][j] = i == j ? w.C[n - 1] : 0.0L;
    for (int p = 2; p <= n - 1; ++p) {
        const long double factor = w.C[n - p];
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                b[i][j] += w.Power[p - 2][i][j] * factor;
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            a[i][j] = n % 2 == 0 ? -(b[i][j] + w.Power[n - 2][i][j]) : b[i][j] + w.Power[n - 2][i][j];
}

bool Solve(TPlain& a, long double* x, int n)
{
    // Tau comes from the n by n coefficient block only, not from the right-hand column.
    const long double tau = ResidueBound(a, n, n);
    ForwardEliminate(a, n, n + 1, n + 1, tau, true);
    // Any diagonal at or below tau means no unique solution, and x is left unwritten.
    for (int i = 0; i < n; ++i)
        if (!(std::fabs(a[i][i]) > tau))
            return false;
    for (int i = n - 1; i >= 0; --i) {
        long double sum = a[i][n];
        for (int j = i + 1; j < n; ++j)
            sum -= a[i][j] * x[j];
        x[i] = sum / a[i][i];
    }
    return true;
}

// The engine's own reflections, on a plain array (stride Size).
void QRFactor(TPlain& a, TPlain& q, int n)
{
    long double beta[Size] = {};
    long double diagonal[Size] = {};
    // There is no reflection for the last column, so its diagonal is read directly at 794.
    const int steps = n - 1;
    for (int k = 0; k < steps; ++k) {
        const Householder::TReflection h = Householder::MakeReflection(&a[k][k], n - k, Size);
        beta[k] = h.Beta;
        diagonal[k] = h.Alpha;
        for (int j = k + 1; j < n; ++j)
            Householder::Reflect(&a[k][k], Size, h.Beta, &a[k][j], Size, n - k);
    }
    diagonal[n - 1] = a[n - 1][n - 1];
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            q[i][j] = i == j ? 1.0L : 0.0L;
    // Q = H0 … H(n-2) is built by applying the reflections to the identity in reverse order.
    // Columns left of k are still zero in rows k and below, so reflecting them is skipped.
    for (int k = steps - 1; k >= 0; --k)
        for (int j = k; j < n; ++j)
            Householder::Reflect(&a[k][k], Size, beta[k], &q[k][j], Size, n - k);
    for (int i = 0; i < n; ++i) {
        // A negative Alpha flips column i of Q and row i of R together, so R's diagonal ends
        // nonnegative and the product QR is kept. Cells below the diagonal, which carried the
        // reflection vectors, are cleared.
        const bool negate = diagonal[i] < 0.0L;
        for (int r = 0; r < n; ++r)
            q[r][i] = negate ? -q[r][i] : q[r][i];
        a[i][i] = std::fabs(diagonal[i]);
        for (int j = i + 1; j < n; ++j)
            a[i][j] = negate ? -a[i][j] : a[i][j];
        for (int r = i + 1; r < n; ++r)
            a[r][i] = 0.0L;
    }
}

}  // namespace Kelvor::Floors
