// Properties of the determinant, the inverse, the LU factors and the rank on
// random integer matrices of every working order, drawn from a fixed seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <utility>

#include "Kelvor.h"
#include "TestMatrices.h"

using namespace Kelvor;
using namespace Kelvor::Testing;

namespace {

void FillRandom(TMatrix& m, int rows, int cols, IntegerSource& source, int lo, int hi)
{
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            m(i, j) = static_cast<long double>(source.Next(lo, hi));
}

// Exact products of the integer matrices used here (small integers); the
// residual checks sum in extended precision.
long double ProductEntry(const TMatrix& a, const TMatrix& b, int i, int j, int inner)
{
    long double sum = 0.0L;
    for (int k = 1; k <= inner; ++k)
        sum += static_cast<long double>(a(i, k)) * static_cast<long double>(b(k, j));
    return sum;
}

// A random integer matrix with a dominant diagonal, so that no pivot of the
// elimination (which takes the first entry above a small residue bound)
// comes near 0 and the results can be judged against exact arithmetic.
void FillDominant(TMatrix& m, int n, IntegerSource& source)
{
    FillRandom(m, n, n, source, -9, 9);
    for (int i = 1; i <= n; ++i)
        m(i, i) = static_cast<long double>(10 * n * (source.Next(0, 1) ? 1 : -1));
}

// The exact determinant of the leading n x n block of an integer matrix by
// fraction-free elimination: every stored value is a minor of the matrix, so
// for entries 0..9 and n <= 15 it stays within Hadamard's bound
// (9 sqrt(15))^15 < 2^77. The cross products of one step can exceed 128 bits
// in the worst case, so they are checked; ok is cleared if one did not fit.
__int128 ExactDeterminant(const TMatrix& a, int n, bool& ok)
{
    __int128 m[WorkingOrder][WorkingOrder];
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m[i][j] = static_cast<__int128>(static_cast<long double>(a(i + 1, j + 1)));
    ok = true;
    __int128 previous = 1;
    int sign = 1;
    for (int k = 0; k < n - 1; ++k) {
        if (m[k][k] == 0) {
            int p = k + 1;
            while (p < n && m[p][k] == 0)
                ++p;
            if (p == n)
                return 0;
            std::swap(m[k], m[p]);
            sign = -sign;
        }
        for (int i = k + 1; i < n; ++i)
            for (int j = k + 1; j < n; ++j) {
                __int128 x;
                __int128 y;
                if (__builtin_mul_overflow(m[i][j], m[k][k], &x) ||
                    __builtin_mul_overflow(m[i][k], m[k][j], &y)) {
                    ok = false;
                    return 0;
                }
                m[i][j] = (x - y) / previous;  // exact
            }
        previous = m[k][k];
    }
    return sign * m[n - 1][n - 1];
}

TEST(EliminationProperties, DeterminantOfRandomDigitMatricesIsTheExactOne)
{
    // Digits 0..9 as the Random matrix command draws them. Their eliminations
    // often leave a rounding residue where a pivot would be; a pivot on it
    // took the determinant off by 10% to 100x. Six-byte numbers lose digits
    // on ill-conditioned matrices, hence the loose relative bound. Small
    // orders get more draws, since that is where such matrices turn out
    // singular; those must fall under the entries' singularity bound.
    IntegerSource source(20240612);
    int singular = 0;
    for (int n = 3; n <= WorkingOrder; ++n) {
        const int draws = n <= 4 ? 150 : 30;
        for (int draw = 1; draw <= draws; ++draw) {
            auto k = std::make_unique<TKelvor>(nullptr);
            FillRandom(k->Matrix1, n, n, source, 0, 9);
            k->RowNr1 = k->ColNr1 = static_cast<Integer>(n);
            bool ok = false;
            const __int128 exact = ExactDeterminant(k->Matrix1, n, ok);
            ASSERT_TRUE(ok) << "order " << n << ", draw " << draw;
            const long double det = k->ExecFunction(fdDeterminant);
            if (exact == 0) {
                ++singular;
                EXPECT_LE(std::fabs(det), 1e-8L) << "order " << n << ", draw " << draw;
            } else {
                const long double e = static_cast<long double>(exact);
                EXPECT_LT(std::fabs(det - e) / std::fabs(e), 1e-6L)
                    << "order " << n << ", draw " << draw << ": " << det << " for " << e;
            }
        }
    }
    EXPECT_GT(singular, 0);  // the singular branch was exercised
}

TEST(EliminationProperties, MatrixTimesInverseIsCloseToTheIdentity)
{
    IntegerSource source(20240601);
    for (int n = 1; n <= WorkingOrder; ++n) {
        TKelvor k(nullptr);
        FillDominant(k.Matrix1, n, source);
        if (n % 3 == 0) {
            // Rows 1 and 2 exchanged, with a zero first entry on top: the
            // elimination has to interchange the augmented rows back.
            k.Matrix1(2, 1) = 0.0L;
            for (int j = 1; j <= n; ++j)
                std::swap(k.Matrix1(1, j), k.Matrix1(2, j));
        }
        k.RowNr1 = k.ColNr1 = static_cast<Integer>(n);
        const TMatrix a = k.Matrix1;
        k.ExecProcedure(fdInverse);
        ASSERT_FALSE(k.MatError) << "order " << n;
        long double worst = 0.0L;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                worst = std::max(worst, std::fabs(ProductEntry(a, k.Matrix1, i, j, n) - (i == j)));
        EXPECT_LT(worst, 1e-10L) << "order " << n;
    }
}

TEST(EliminationProperties, LowerTimesUpperIsTheMatrixWhenNoRowsAreInterchanged)
{
    // With a dominant diagonal no interchange occurs, so the factors exist.
    IntegerSource source(77);
    for (int n = 1; n <= WorkingOrder; ++n) {
        TKelvor k(nullptr);
        FillDominant(k.Matrix1, n, source);
        k.RowNr1 = k.ColNr1 = static_cast<Integer>(n);
        const TMatrix a = k.Matrix1;
        k.ExecProcedure(fdLUFactor);
        ASSERT_FALSE(k.MatError) << "order " << n;
        const TMatrix& l = k.Matrix1;
        const TMatrix& u = k.Matrix2;
        long double worst = 0.0L;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j) {
                if (j >= i) {
                    EXPECT_EQ(static_cast<long double>(l(i, j)), i == j ? 1.0L : 0.0L)
                        << n << ": L(" << i << ", " << j << ")";
                }
                worst = std::max(worst,
                                 std::fabs(ProductEntry(l, u, i, j, n) - static_cast<long double>(a(i, j))));
            }
        EXPECT_LT(worst, 1e-9L) << "order " << n;
    }
}

TEST(EliminationProperties, RankOfAProductIsItsInnerDimension)
{
    // B (rows x r) times C (r x cols) has rank r for random integer factors;
    // the entries stay small integers, so the product is exact.
    IntegerSource source(4242);
    for (int rows = 1; rows <= WorkingOrder; ++rows) {
        const int cols = source.Next(1, WorkingOrder);
        const int r = source.Next(0, std::min(rows, cols));
        auto b = std::make_unique<TMatrix>();
        auto c = std::make_unique<TMatrix>();
        FillRandom(*b, rows, r, source, -5, 5);
        FillRandom(*c, r, cols, source, -5, 5);
        TKelvor k(nullptr);
        for (int i = 1; i <= rows; ++i)
            for (int j = 1; j <= cols; ++j)
                k.Matrix1(i, j) = ProductEntry(*b, *c, i, j, r);
        k.RowNr1 = static_cast<Integer>(rows);
        k.ColNr1 = static_cast<Integer>(cols);
        TKelvor hermite(nullptr);
        static_cast<TKelvorFields&>(hermite) = k;
        EXPECT_EQ(static_cast<long double>(k.ExecFunction(fdRank)), r)
            << rows << " x " << cols << " of rank " << r;
        // The matrix is still left in its Hermite normal form.
        hermite.ExecProcedure(fdHermite);
        for (int i = 1; i <= rows; ++i)
            for (int j = 1; j <= cols; ++j)
                ASSERT_TRUE(SameBytes(k.Matrix1(i, j), hermite.Matrix1(i, j)))
                    << rows << " x " << cols << " at (" << i << ", " << j << ")";
    }
}

}  // namespace
