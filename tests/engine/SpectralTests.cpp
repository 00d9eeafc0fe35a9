/*
 * Tests the characteristic-equation and adjoint procedures, both through ExecProcedure and through
 * CharEquation and AdjointMatrix directly, and checks that an overflowing run changes nothing.
 * Load surrounds the square block with Outside and sets ColNr1 two above RowNr1. Matching results
 * therefore show both that only the block was touched and that RowNr1 alone gives the order.
 * Coefficients are compared byte for byte with worked values and with ReferenceCoefficients, which
 * rebuilds them from freshly formed powers. A snapshot of all fields checked with ExpectSameFields
 * shows that nothing else changed. Adjoints are checked against worked values and against A adj(A)
 * = adj(A) A = det(A) I, using an exact integer determinant.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "EngineFields.h"
#include "Kelvor.h"
#include "TestMatrices.h"

using namespace Kelvor;
using namespace Kelvor::Testing;

namespace {

// Every element of Matrix1 holds Outside, then the block holds the rows: an
// element read or written outside the block shows in the result.
constexpr long double Outside = 3.0L;

// Unlike the eigenvalue tests, this Load leaves Vector, Eigen and EigenValue as they are; each
// test sets what it needs.
void Load(TKelvor& k, const Rows& rows)
{
    for (int i = 1; i <= MaxDim; ++i)
        for (int j = 1; j <= MaxDim; ++j)
            k.Matrix1(i, j) = Outside;
    const int n = static_cast<int>(rows.size());
    LoadRows(k.Matrix1, rows);
    k.RowNr1 = static_cast<Integer>(n);
    k.ColNr1 = static_cast<Integer>(n + 2);  // not square: only RowNr1 counts
}

// Square rows with d on the diagonal and zeros elsewhere; an empty d gives the empty order-0
// matrix.
Rows Diagonal(const std::vector<long double>& d)
{
    Rows rows(d.size(), std::vector<long double>(d.size(), 0.0L));
    for (std::size_t i = 0; i < d.size(); ++i)
        rows[i][i] = d[i];
    return rows;
}

// The characteristic coefficients as the routine is described step by step:
// every power formed afresh by MatrixPower from a restored copy, the traces
// by MatrixTrace, Newton's identities with a Real running sum.
TVector ReferenceCoefficients(const TMatrix& a, int n)
{
    auto power = std::make_unique<TMatrix>();
    auto work = std::make_unique<TMatrix>();
    TVector s{};
    TVector c{};
    const Integer order = static_cast<Integer>(n);
    // s(k) is the trace of A^k and c(k) the coefficient of x^(n-k). c(1) = -s(1) needs no power,
    // so the power loop starts at 2.
    s(1) = MatrixTrace(a, order);
    c(1) = -static_cast<long double>(s(1));
    for (int k = 2; k <= n; ++k) {
        *power = a;
        MatrixPower(*power, *work, static_cast<Integer>(k), order);
        s(k) = MatrixTrace(*power, order);
    }
    // Newton's identities: c(k) = -(1/k) (s(k) + c(1) s(k-1) + ... + c(k-1) s(1)), summed from i =
    // 1 upward and multiplied by -(1/k) rather than divided. The order of these steps matters
    // because results are compared bit for bit. For diag(1, 2, 3), s = 6, 14, 36 gives c(2) =
    // -(1/2)(14 - 36) = 11 and c(3) = -(1/3)(36 - 84 + 66) = -6.
    for (int k = 2; k <= n; ++k) {
        Real sum;
        for (int i = 1; i < k; ++i)
            sum = static_cast<long double>(c(i)) * static_cast<long double>(s(k - i)) +
                  static_cast<long double>(sum);
        c(k) = (static_cast<long double>(sum) + static_cast<long double>(s(k))) * -(1.0L / k);
    }
    return c;
}

}  // namespace

TEST(CharEq, WorkedMatricesGiveExactCoefficientsAndLeaveMatrix1Alone)
{
    struct Case {
        const char* Name;
        Rows Matrix;
        std::vector<long double> Coefficients;
    };
    // For diag(0.5, 1, 1) the traces are 2.5, 2.25 and 2.125. So c(2) = -(1/2)(2.25 - 6.25) = 2
    // and c(3) = -(1/3)(2.125 - 5.625 + 5) = 1.5 x -(1/3), which must still come out as exactly
    // -0.5.
    const Case cases[] = {
        {"order 1", {{7}}, {-7}},
        {"order 2: c_2 is the determinant", {{1, 2}, {3, 4}}, {-5, -2}},
        {"diagonal 1, 2, 3", Diagonal({1, 2, 3}), {-6, 11, -6}},
        {"cyclic permutation", {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 0, -1}},
        {"zero matrix", Diagonal({0, 0, 0}), {0, 0, 0}},
        {"diagonal 0.5, 1, 1: c_3 from 1.5 x -(1/3)", Diagonal({0.5L, 1, 1}), {-2.5L, 2, -0.5L}},
        {"order 0", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TKelvor k(nullptr);
        Load(k, c.Matrix);
        // Vector starts at 9 everywhere, so every element after c(n) can be seen to be cleared to
        // a default Real; for order 0 that is all of them.
        for (int i = 1; i <= MaxDim; ++i)
            k.Vector(i) = 9.0L;
        const TKelvorFields before = k;
        k.ExecProcedure(fdCharEq);
        const int n = static_cast<int>(c.Coefficients.size());
        for (int i = 1; i <= n; ++i)
            EXPECT_EQ(k.Vector(i).Bytes(), Real(c.Coefficients[i - 1]).Bytes()) << "c_" << i;
        for (int i = n + 1; i <= MaxDim; ++i)
            EXPECT_EQ(k.Vector(i).Bytes(), Real().Bytes()) << "element " << i;
        k.Vector = before.Vector;  // all else, Matrix1 in all 900 elements included, is as before
        ExpectSameFields(k, before);
    }
}

TEST(CharEq, CarriedPowersMatchPowersFormedAfresh)
{
    // Fractional entries make every term round; entries 1 and +-2^-20 make
    // exact halfway cases (1 + 2^-40 must become 1 + 2^-39, away from zero).
    std::mt19937 random(20240607);
    std::uniform_int_distribution<int> digit(-99, 99);
    std::uniform_int_distribution<int> pick(0, 3);
    const long double tiny = std::ldexp(1.0L, -20);
    const long double halfwayEntries[] = {1, -1, tiny, -tiny};
    // Forty trials cycle through orders 1 to 8, five each. Even trials draw multiples of 1/7
    // between -99/7 and 99/7; odd trials draw each entry from 1, -1, 2^-20 and -2^-20.
    for (int trial = 0; trial < 40; ++trial) {
        const int n = 1 + trial % 8;
        auto a = std::make_unique<TMatrix>();
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                (*a)(i, j) = trial % 2 == 0 ? digit(random) / 7.0L : halfwayEntries[pick(random)];
        const TMatrix original = *a;
        TVector c{};
        // CharEquation is given *a itself, and the check after the comparison requires a to be as
        // before once it returns.
        CharEquation(*a, c, static_cast<Integer>(n));
        const TVector expected = ReferenceCoefficients(original, n);
        // All MaxDim coefficients are compared, so the elements beyond n must be zero in both
        // results.
        for (int k = 1; k <= MaxDim; ++k)
            ASSERT_EQ(c(k).Bytes(), expected(k).Bytes()) << "trial " << trial << ", c_" << k;
        ASSERT_TRUE(SameMatrix(*a, original)) << "trial " << trial;
    }
}

TEST(CharEq, HalfwayTermsRoundAwayFromZero)
{
    // A^2 (1, 1) = 1 + 2^-40 rounds to 1 + 2^-39; so s_2 = 2 + 2^-38 and
    // c_2 = (-4 + s_2) x -(1/2) = 1 - 2^-39.
    const long double tiny = std::ldexp(1.0L, -20);
    TKelvor k(nullptr);
    Load(k, {{1, tiny}, {tiny, 1}});
    k.ExecProcedure(fdCharEq);
    EXPECT_EQ(static_cast<long double>(k.Vector(1)), -2.0L);
    EXPECT_EQ(static_cast<long double>(k.Vector(2)), 1.0L - std::ldexp(1.0L, -39));
}

TEST(CharEq, OrdersOutsideTheContainersReadNothingBeyondThem)
{
    auto a = std::make_unique<TMatrix>();
    IdentityMatrix(*a, MaxDim);
    TVector c{};
    // Orders above 30 count as 30: the coefficients of (x - 1)^30.
    CharEquation(*a, c, 40);
    // c(k) = (-1)^k C(30, k), for example C(30, 2) = 435 and C(30, 15) = 155117520, all exact.
    EXPECT_EQ(static_cast<long double>(c(1)), -30.0L);
    EXPECT_EQ(static_cast<long double>(c(2)), 435.0L);
    EXPECT_EQ(static_cast<long double>(c(15)), -155117520.0L);
    EXPECT_EQ(static_cast<long double>(c(30)), 1.0L);
    // Each non-positive order, down to -32768, must replace every 9 with a default Real, clearing
    // the whole vector.
    for (const Integer order : {0, -1, -32768}) {
        for (int i = 1; i <= MaxDim; ++i)
            c(i) = 9.0L;
        CharEquation(*a, c, order);
        for (int i = 1; i <= MaxDim; ++i)
            EXPECT_EQ(c(i).Bytes(), Real().Bytes()) << "order " << order << ", element " << i;
    }
}

TEST(SpectralOverflow, LeavesEveryFieldAsBefore)
{
    // The square of an element near 1e30 exceeds the Real range. The
    // eigenvalues of that matrix fit (the iteration gives them when the
    // closed form overflows), those of 1e38 times a matrix of ones do not.
    struct Case {
        TMatrixProcedure Procedure;
        Rows Matrix;
    };
    const Rows squareOverflows = {{1e30L, 2, 3}, {4, 1e30L, 6}, {7, 8, 1e30L}};
    const Case cases[] = {{fdCharEq, squareOverflows},
                          {fdAdjoint, squareOverflows},
                          {fdEigenvalue, Rows(3, std::vector<long double>(3, 1e38L))}};
    for (const auto& [p, matrix] : cases) {
        SCOPED_TRACE(ProcedureName(p));
        TKelvor k(nullptr);
        Load(k, matrix);
        // Vector, Eigen(2) and EigenValue get distinct values, so a field changed by the failed
        // run shows.
        for (int i = 1; i <= MaxDim; ++i)
            k.Vector(i) = i;
        k.Eigen(2) = {5.0L, 6.0L};
        k.EigenValue = 8.0L;
        ExpectOverflowLeavesFields(k, p);
    }
}

TEST(Adjoint, WorkedMatricesGiveExactAdjointsAndLeaveTheRestAlone)
{
    struct Case {
        const char* Name;
        Rows Matrix;
        Rows Adjoint;
    };
    // The first order-3 matrix has determinant 1, so its adjoint equals its inverse; diag(1, 2, 3,
    // 4) has determinant 24 and adjoint diag(24, 12, 8, 6). Bytes are compared, so the
    // off-diagonal zeros of the order-2 diagonal case must match Real(0) exactly.
    const Case cases[] = {
        {"order 1 stays", {{5}}, {{5}}},
        {"order 2 closed form", {{1, 2}, {3, 4}}, {{4, -2}, {-3, 1}}},
        {"order 2: negated zeros stay zero", {{2, 0}, {0, 3}}, {{3, 0}, {0, 2}}},
        {"order 3", {{1, 2, 3}, {0, 1, 4}, {5, 6, 0}}, {{-24, 18, 5}, {20, -15, -4}, {-5, 4, 1}}},
        {"order 3, singular", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{-3, 6, -3}, {6, -12, 6}, {-3, 6, -3}}},
        {"permutation with determinant -1",
         {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
         {{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}},
        {"order 3, determinant below 1", Diagonal({0.5L, 1, 1}), Diagonal({1, 0.5L, 0.5L})},
        {"order 4", Diagonal({1, 2, 3, 4}), Diagonal({24, 12, 8, 6})},
        {"order 4, singular", Diagonal({1, 2, 3, 0}), Diagonal({0, 0, 0, 6})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TKelvor k(nullptr);
        Load(k, c.Matrix);
        const TKelvorFields before = k;
        k.ExecProcedure(fdAdjoint);
        const int n = static_cast<int>(c.Matrix.size());
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                EXPECT_EQ(k.Matrix1(i, j).Bytes(), Real(c.Adjoint[i - 1][j - 1]).Bytes()) << i << "," << j;
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                k.Matrix1(i, j) = before.Matrix1(i, j);
        ExpectSameFields(k, before);  // outside the block, and every other field
    }
}

TEST(Adjoint, OrdersOutsideTheContainersReadNothingBeyondThem)
{
    for (const Integer order : {0, -1, -32768}) {
        auto a = std::make_unique<TMatrix>();
        // The entries i * 100 + j are all distinct, so any element that a non-positive order moved
        // or rewrote would show.
        for (int i = 1; i <= MaxDim; ++i)
            for (int j = 1; j <= MaxDim; ++j)
                (*a)(i, j) = i * 100 + j;
        const TMatrix before = *a;
        AdjointMatrix(*a, order);
        EXPECT_TRUE(SameMatrix(*a, before)) << "order " << order << " changes nothing";
    }
    // Orders above 30 count as 30; the adjoint of the identity is itself,
    // here -B with B = (1 - 30 + 435 - ... - 30) I = -I.
    auto a = std::make_unique<TMatrix>();
    IdentityMatrix(*a, MaxDim);
    const TMatrix identity = *a;
    AdjointMatrix(*a, 40);
    EXPECT_TRUE(SameMatrix(*a, identity));
}

namespace {

// Laplace expansion along the first row, recursing on each minor with signs alternating by column.
// It is exact in long long and takes about n! steps, which is enough for the orders 3 to 6 used
// here.
long long DeterminantByCofactors(const std::vector<std::vector<long long>>& m)
{
    const std::size_t n = m.size();
    if (n == 1)
        return m[0][0];
    long long det = 0;
    for (std::size_t col = 0; col < n; ++col) {
        std::vector<std::vector<long long>> minor;
        for (std::size_t i = 1; i < n; ++i) {
            std::vector<long long> row;
            for (std::size_t j = 0; j < n; ++j)
                if (j != col)
                    row.push_back(m[i][j]);
            minor.push_back(row);
        }
        const long long term = m[0][col] * DeterminantByCofactors(minor);
        det += col % 2 == 0 ? term : -term;
    }
    return det;
}

}  // namespace

TEST(Adjoint, TimesTheMatrixGivesTheDeterminantTimesTheIdentity)
{
    // Integer entries keep every intermediate an exact integer within the
    // 40 bits of a Real, so the products must hold exactly. Each order gets
    // a singular matrix (a repeated row) besides the random ones.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> entry(-4, 4);
    for (int n = 3; n <= 6; ++n)
        for (int trial = 0; trial < 6; ++trial) {
            std::vector<std::vector<long long>> m(n, std::vector<long long>(n));
            for (auto& row : m)
                for (auto& x : row)
                    x = entry(random);
            // Trial 0 copies the first row into the last, so det = 0 and both products must be the
            // zero matrix.
            if (trial == 0)
                m[n - 1] = m[0];
            const long long det = DeterminantByCofactors(m);
            TKelvor k(nullptr);
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j)
                    k.Matrix1(i, j) = static_cast<long double>(m[i - 1][j - 1]);
            // Square here, unlike Load; the rest of Matrix1 keeps whatever a new TKelvor holds.
            k.RowNr1 = k.ColNr1 = static_cast<Integer>(n);
            k.ExecProcedure(fdAdjoint);
            for (int i = 1; i <= n; ++i)
                for (int j = 1; j <= n; ++j) {
                    // Both products are checked, since an adjoint commutes with its matrix. Each
                    // sum is of exact integers, so ASSERT_EQ compares them with no tolerance.
                    long double left = 0;   // A x adj(A)
                    long double right = 0;  // adj(A) x A
                    for (int t = 1; t <= n; ++t) {
                        left += m[i - 1][t - 1] * static_cast<long double>(k.Matrix1(t, j));
                        right += static_cast<long double>(k.Matrix1(i, t)) * m[t - 1][j - 1];
                    }
                    const long double expected = i == j ? static_cast<long double>(det) : 0.0L;
                    ASSERT_EQ(left, expected)
                        << "order " << n << ", trial " << trial << ", " << i << "," << j;
                    ASSERT_EQ(right, expected)
                        << "order " << n << ", trial " << trial << ", " << i << "," << j;
                }
        }
}
