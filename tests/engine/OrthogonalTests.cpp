// Q R factors and the solution of linear systems through the entry point:
// the factors' properties on random matrices of several shapes, solutions
// known exactly, the least-squares line, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "EngineFields.h"
#include "Kelvor.h"
#include "TestMatrices.h"

using namespace Kelvor;
using namespace Kelvor::Testing;

namespace {

long double L(const Real& r)
{
    return static_cast<long double>(r);
}

// A block that must hold only zero bytes.
bool ZeroOutside(const TMatrix& m, int rows, int cols)
{
    for (int i = 1; i <= MaxDim; ++i)
        for (int j = 1; j <= MaxDim; ++j)
            if ((i > rows || j > cols) && m(i, j).Bytes() != std::array<std::uint8_t, 6>{})
                return false;
    return true;
}

// --- Q R factors --------------------------------------------------------

struct TShape {
    const char* Name;
    int Rows;
    int Cols;
    int Rank;  // columns beyond it are combinations of the first ones
};

void PrintTo(const TShape& shape, std::ostream* os)
{
    *os << shape.Rows << " x " << shape.Cols << " of rank " << shape.Rank;
}

class QRFactors : public ::testing::TestWithParam<TShape> {};

// Q R = A and QᵀQ = I to the tolerances that the rounding of Q and R to
// the six-byte format allows, R triangular with a diagonal that is not
// negative, and nothing left outside the two blocks.
TEST_P(QRFactors, AreOrthogonalAndTriangularAndReproduceTheMatrix)
{
    const TShape shape = GetParam();
    const int m = shape.Rows;
    const int n = shape.Cols;
    IntegerSource source(static_cast<unsigned>(7919 * m + n));
    TKelvor k(nullptr);
    // Stale cells outside the operand, which the results must not keep.
    for (int i = 1; i <= MaxDim; ++i)
        for (int j = 1; j <= MaxDim; ++j) {
            k.Matrix1(i, j) = 99.0L;
            k.Matrix2(i, j) = -99.0L;
        }
    for (int i = 1; i <= m; ++i) {
        for (int j = 1; j <= std::min(n, shape.Rank); ++j)
            k.Matrix1(i, j) = source.Next(-999, 999) / 37.0L;
        // A dependent column: the sum of two earlier ones (or a copy).
        for (int j = shape.Rank + 1; j <= n; ++j)
            k.Matrix1(i, j) =
                L(k.Matrix1(i, (j - 1) % shape.Rank + 1)) + L(k.Matrix1(i, (j + 1) % shape.Rank + 1));
    }
    k.RowNr1 = static_cast<Integer>(m);
    k.ColNr1 = static_cast<Integer>(n);
    const TMatrix a = k.Matrix1;
    long double largest = 0.0L;
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= n; ++j)
            largest = std::max(largest, std::fabs(L(a(i, j))));

    k.ExecProcedure(fdQRFactor);
    ASSERT_FALSE(k.MatError);
    EXPECT_EQ(k.RowNr1, m);
    EXPECT_EQ(k.ColNr1, m);
    EXPECT_EQ(k.RowNr2, m);
    EXPECT_EQ(k.ColNr2, n);
    const TMatrix& q = k.Matrix1;
    const TMatrix& r = k.Matrix2;
    EXPECT_TRUE(ZeroOutside(q, m, m));
    EXPECT_TRUE(ZeroOutside(r, m, n));

    long double worstOrthogonality = 0.0L;
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= m; ++j) {
            long double sum = 0.0L;
            for (int t = 1; t <= m; ++t)
                sum += L(q(t, i)) * L(q(t, j));
            worstOrthogonality = std::max(worstOrthogonality, std::fabs(sum - (i == j)));
        }
    EXPECT_LT(worstOrthogonality, 1e-10L);

    long double worstProduct = 0.0L;
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= n; ++j) {
            long double sum = 0.0L;
            for (int t = 1; t <= m; ++t)
                sum += L(q(i, t)) * L(r(t, j));
            worstProduct = std::max(worstProduct, std::fabs(sum - L(a(i, j))));
        }
    EXPECT_LT(worstProduct, 1e-10L * largest);

    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= std::min(i, n); ++j) {
            if (j < i)
                EXPECT_EQ(r(i, j).Bytes(), (std::array<std::uint8_t, 6>{})) << i << ", " << j;
            else
                EXPECT_GE(L(r(i, i)), 0.0L) << i;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, QRFactors,
    ::testing::Values(TShape{"Order1", 1, 1, 1}, TShape{"Square5", 5, 5, 5}, TShape{"Square15", 15, 15, 15},
                      TShape{"Square30", 30, 30, 30}, TShape{"Tall7x3", 7, 3, 3},
                      TShape{"Tall30x12", 30, 12, 12}, TShape{"Column", 9, 1, 1}, TShape{"Wide3x7", 3, 7, 3},
                      TShape{"Row", 1, 6, 1}, TShape{"RankDeficientSquare", 6, 6, 4},
                      TShape{"RankDeficientTall", 8, 5, 2}, TShape{"RankDeficientWide", 4, 9, 2}),
    [](const ::testing::TestParamInfo<TShape>& info) { return std::string(info.param.Name); });

// The signs that the non-negative diagonal fixes: a reflected column whose
// image comes out negative, and a last row that no reflection touches.
TEST(QRFactor, TurnsNegativeDiagonalEntriesWithTheirColumnOfQ)
{
    TKelvor k(nullptr);
    LoadRows(k.Matrix1, {{3}, {-4}});
    k.RowNr1 = 2;
    k.ColNr1 = 1;
    k.ExecProcedure(fdQRFactor);
    ASSERT_FALSE(k.MatError);
    EXPECT_NEAR(L(k.Matrix2(1, 1)), 5.0L, 1e-11L);
    EXPECT_EQ(L(k.Matrix2(2, 1)), 0.0L);
    EXPECT_NEAR(L(k.Matrix1(1, 1)), 0.6L, 1e-12L);
    EXPECT_NEAR(L(k.Matrix1(2, 1)), -0.8L, 1e-12L);

    TKelvor row(nullptr);
    LoadRows(row.Matrix1, {{-2, 3, 0}});
    row.RowNr1 = 1;
    row.ColNr1 = 3;
    row.ExecProcedure(fdQRFactor);
    ASSERT_FALSE(row.MatError);
    EXPECT_EQ(L(row.Matrix1(1, 1)), -1.0L);
    EXPECT_EQ(L(row.Matrix2(1, 1)), 2.0L);
    EXPECT_EQ(L(row.Matrix2(1, 2)), -3.0L);
}

// A zero matrix factors too: Q = I, R = 0.
TEST(QRFactor, FactorsAZeroMatrixAsTheIdentityTimesZero)
{
    TKelvor k(nullptr);
    k.RowNr1 = 3;
    k.ColNr1 = 2;
    k.ExecProcedure(fdQRFactor);
    ASSERT_FALSE(k.MatError);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(L(k.Matrix1(i, j)), i == j ? 1.0L : 0.0L);
    EXPECT_TRUE(ZeroOutside(k.Matrix2, 0, 0));
}

// --- Refusals and failures that leave every field ------------------------

// What a refused call leaves: the fields as they were, MatError set.
void ExpectRefusedUntouched(TKelvor& k, TMatrixProcedure procedure, const std::string& name)
{
    SCOPED_TRACE(name);
    k.Vector(1) = 123.0L;
    k.Vector(30) = 7.0L;
    k.MatOrder = 4;
    k.RowNr2 = 2;
    k.ColNr2 = 3;
    k.Matrix2(1, 1) = 5.0L;
    const TKelvorFields before = k;
    k.ExecProcedure(procedure);
    TKelvorFields expected = before;
    expected.MatError = true;
    ExpectSameFields(k, expected);
}

TEST(QRFactor, RefusesDimensionsBelowOne)
{
    const std::pair<int, int> dimensions[] = {
        {0, 3}, {3, 0}, {-1, 2}, {2, INT16_MIN}, {INT16_MIN, INT16_MIN}};
    for (auto [rows, cols] : dimensions) {
        TKelvor k(nullptr);
        LoadRows(k.Matrix1, {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}});
        k.RowNr1 = static_cast<Integer>(rows);
        k.ColNr1 = static_cast<Integer>(cols);
        ExpectRefusedUntouched(k, fdQRFactor, std::to_string(rows) + " x " + std::to_string(cols));
    }
}

struct TRefusal {
    const char* Name;
    int RowCount;
    int ColCount;
    Rows Augmented;
};

void PrintTo(const TRefusal& refusal, std::ostream* os)
{
    *os << refusal.RowCount << " x " << refusal.ColCount;
}

class SolveRefusal : public ::testing::TestWithParam<TRefusal> {};

TEST_P(SolveRefusal, SetsTheErrorAndChangesNothingElse)
{
    const TRefusal& c = GetParam();
    TKelvor k(nullptr);
    LoadRows(k.Matrix1, c.Augmented);
    k.RowNr1 = static_cast<Integer>(c.RowCount);
    k.ColNr1 = static_cast<Integer>(c.ColCount);
    ExpectRefusedUntouched(k, fdSolve, c.Name);
}

// 1 + 2^-35 leaves a second pivot of 2^-35, below tau = 2^-32 x 2 x (1 + 2^-35).
const long double NearOne = 1.0L + std::ldexp(1.0L, -35);

INSTANTIATE_TEST_SUITE_P(
    Systems, SolveRefusal,
    ::testing::Values(TRefusal{"Singular", 2, 3, {{1, 2, 3}, {2, 4, 6}}},
                      TRefusal{"Inconsistent", 2, 3, {{1, 1, 1}, {1, 1, 2}}},
                      TRefusal{"SingularOrder3", 3, 4, {{1, 2, 3, 1}, {4, 5, 6, 2}, {7, 8, 9, 3}}},
                      TRefusal{"PivotWithinTau", 2, 3, {{1, 1, 2}, {1, NearOne, 2}}},
                      TRefusal{"RankDeficientOverdetermined", 3, 3, {{1, 2, 1}, {2, 4, 0}, {3, 6, 5}}},
                      TRefusal{"ZeroMatrix", 3, 3, {{0, 0, 1}, {0, 0, 2}, {0, 0, 3}}},
                      TRefusal{"NoUnknown", 2, 1, {{1}, {2}}},
                      TRefusal{"FewerEquationsThanUnknowns", 2, 4, {{1, 0, 0, 1}, {0, 1, 0, 2}}},
                      TRefusal{"NoRows", 0, 3, {{1, 0, 1}, {0, 1, 1}}},
                      TRefusal{"NegativeRows", INT16_MIN, 3, {{1, 0, 1}, {0, 1, 1}}},
                      TRefusal{"NegativeColumns", 2, -1, {{1, 0, 1}, {0, 1, 1}}}),
    [](const ::testing::TestParamInfo<TRefusal>& info) { return std::string(info.param.Name); });

// An overflow in the middle of a call reaches the caller with every field as
// it was.
TEST(OrthogonalFailures, OverflowLeavesEveryFieldAsItWas)
{
    struct TCase {
        const char* Name;
        TMatrixProcedure Procedure;
        int Rows;
        int Cols;
    };
    const TCase cases[] = {
        {"R's first entry, the column's norm, beyond the range", fdQRFactor, 30, 2},
        {"x = 1e38 / 1e-30 from a square system", fdSolve, 1, 2},
        {"x = 1e38 / 1e-30 by least squares", fdSolve, 30, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TKelvor k(nullptr);
        k.RowNr1 = static_cast<Integer>(c.Rows);
        k.ColNr1 = static_cast<Integer>(c.Cols);
        for (int i = 1; i <= c.Rows; ++i) {
            k.Matrix1(i, 1) = c.Procedure == fdQRFactor ? 1.7e38L : 1e-30L;
            k.Matrix1(i, 2) = 1e38L;
        }
        const TKelvorFields before = k;
        EXPECT_THROW(k.ExecProcedure(c.Procedure), EFloatingPointError);
        ExpectSameFields(k, before);
    }
}

// --- Solutions -----------------------------------------------------------

// x within 1e-9 of the expected value, relative to its magnitude (at least 1).
void ExpectSolution(const TKelvor& k, const std::vector<long double>& x, const std::string& name)
{
    SCOPED_TRACE(name);
    ASSERT_FALSE(k.MatError);
    EXPECT_EQ(k.MatOrder, static_cast<Integer>(x.size()));
    for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_NEAR(L(k.Vector(static_cast<int>(i + 1))), x[i], 1e-9L * std::max(1.0L, std::fabs(x[i])))
            << "x" << i + 1;
    for (int i = static_cast<int>(x.size()) + 1; i <= MaxDim; ++i)
        EXPECT_EQ(L(k.Vector(i)), 0.0L) << "element " << i;
}

TEST(Solve, FindsTheIntegerSolutionOfAThreeByThreeSystemAndKeepsTheMatrix)
{
    TKelvor k(nullptr);
    LoadRows(k.Matrix1, {{2, 1, -1, 8}, {-3, -1, 2, -11}, {-2, 1, 2, -3}});
    k.RowNr1 = 3;
    k.ColNr1 = 4;
    k.Vector(20) = 5.0L;
    const TMatrix a = k.Matrix1;
    k.ExecProcedure(fdSolve);
    ExpectSolution(k, {2, 3, -1}, "3 x 4");
    EXPECT_TRUE(SameMatrix(k.Matrix1, a));
    EXPECT_EQ(k.RowNr1, 3);
    EXPECT_EQ(k.ColNr1, 4);
}

// Random integer systems with integer solutions, square of every size class
// and overdetermined (consistent, so the least-squares solution is exact).
TEST(Solve, FindsIntegerSolutionsOfRandomSystems)
{
    IntegerSource source(20240614);
    const std::pair<int, int> shapes[] = {{1, 1}, {2, 2},  {4, 4},   {9, 9},   {15, 15}, {29, 29},
                                          {3, 2}, {10, 6}, {30, 15}, {30, 29}, {7, 1}};
    for (auto [m, n] : shapes) {
        TKelvor k(nullptr);
        std::vector<long double> x(static_cast<std::size_t>(n));
        for (auto& v : x)
            v = source.Next(-50, 50);
        for (int i = 1; i <= m; ++i) {
            long double b = 0.0L;  // exact: small integers
            for (int j = 1; j <= n; ++j) {
                const int aij = source.Next(-9, 9);
                k.Matrix1(i, j) = static_cast<long double>(aij);
                b += aij * x[static_cast<std::size_t>(j - 1)];
            }
            k.Matrix1(i, n + 1) = b;
        }
        k.RowNr1 = static_cast<Integer>(m);
        k.ColNr1 = static_cast<Integer>(n + 1);
        k.ExecProcedure(fdSolve);
        ExpectSolution(k, x, std::to_string(m) + " x " + std::to_string(n + 1));
    }
}

// Fitting y = c0 + c1 t through (0, 1), (1, 3), (2, 4), (3, 4): the normal
// equations give c0 = 1.5, c1 = 1.
TEST(Solve, FitsAStraightLineByLeastSquares)
{
    TKelvor k(nullptr);
    LoadRows(k.Matrix1, {{1, 0, 1}, {1, 1, 3}, {1, 2, 4}, {1, 3, 4}});
    k.RowNr1 = 4;
    k.ColNr1 = 3;
    k.ExecProcedure(fdSolve);
    ExpectSolution(k, {1.5L, 1.0L}, "line fit");
}

// Pivots that taking the first non-zero entry would get wrong: a zero
// leading entry, and a tiny one whose multiplier of 1e12 wipes out the
// second equation in the six-byte rounding.
TEST(Solve, PivotsOnTheLargestEntryOfTheColumn)
{
    TKelvor zero(nullptr);
    LoadRows(zero.Matrix1, {{0, 2, 4}, {3, 1, 5}});
    zero.RowNr1 = 2;
    zero.ColNr1 = 3;
    zero.ExecProcedure(fdSolve);
    ExpectSolution(zero, {1, 2}, "zero leading entry");

    // x1 = 1 / (1 - 1e-12), x2 = (1 - 2e-12) / (1 - 1e-12).
    TKelvor tiny(nullptr);
    LoadRows(tiny.Matrix1, {{1e-12L, 1, 1}, {1, 1, 2}});
    tiny.RowNr1 = 2;
    tiny.ColNr1 = 3;
    tiny.ExecProcedure(fdSolve);
    ExpectSolution(tiny, {1.0L + 1e-12L, 1.0L - 1e-12L}, "tiny leading entry");
}

// Just above the tau bound a small pivot is accepted: 1 + 2^-30 leaves a
// pivot of 2^-30 against tau of about 2^-31.
TEST(Solve, AcceptsAPivotJustAboveTau)
{
    TKelvor k(nullptr);
    const long double e = std::ldexp(1.0L, -30);
    LoadRows(k.Matrix1, {{1, 1, 2}, {1, 1 + e, 2 + e}});
    k.RowNr1 = 2;
    k.ColNr1 = 3;
    k.ExecProcedure(fdSolve);
    ExpectSolution(k, {1, 1}, "pivot 2^-30");
}

}  // namespace
