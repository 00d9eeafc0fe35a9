// Gauss normal form, determinant, inverse, Hermite form, rank and LU factors:
// the exact digits of small worked cases, and the refusals of the inverse and
// LU entries.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Kelvor.h"
#include "FieldComparison.h"
#include "TestMatrices.h"

using namespace Kelvor;
using namespace Kelvor::Testing;

namespace {

const long double Third = Real(1.0L / 3.0L);  // the Real-rounded multiplier 1/3

// Every cell of the expected block, bit for bit (loads are exact, and a Real
// has no negative zero, so value equality is byte equality).
void ExpectBlock(const TMatrix& m, const Rows& expected, const std::string& name)
{
    for (std::size_t i = 0; i < expected.size(); ++i)
        for (std::size_t j = 0; j < expected[i].size(); ++j)
            EXPECT_EQ(static_cast<long double>(m(static_cast<int>(i + 1), static_cast<int>(j + 1))),
                      expected[i][j])
                << name << " at (" << i + 1 << ", " << j + 1 << ")";
}

void ExpectBlockNear(const TMatrix& m, const Rows& expected, long double tolerance, const std::string& name)
{
    for (std::size_t i = 0; i < expected.size(); ++i)
        for (std::size_t j = 0; j < expected[i].size(); ++j)
            EXPECT_NEAR(static_cast<double>(m(static_cast<int>(i + 1), static_cast<int>(j + 1))),
                        static_cast<double>(expected[i][j]), static_cast<double>(tolerance))
                << name << " at (" << i + 1 << ", " << j + 1 << ")";
}

// Cells that no case should read or clear unless it says so.
void FillWithMarkers(TMatrix& m)
{
    for (int i = 1; i <= MaxDim; ++i)
        for (int j = 1; j <= MaxDim; ++j)
            m(i, j) = 1000.0L + i + j / 100.0L;
}

// An engine holding `rows` in Matrix1 (dimensions from the table), with
// markers in every other cell of Matrix1 and Matrix2.
std::unique_ptr<TKelvor> EngineWith(const Rows& rows)
{
    auto k = std::make_unique<TKelvor>(nullptr);
    FillWithMarkers(k->Matrix1);
    FillWithMarkers(k->Matrix2);
    LoadRows(k->Matrix1, rows);
    k->RowNr1 = static_cast<Integer>(rows.size());
    k->ColNr1 = static_cast<Integer>(rows.empty() ? 0 : rows[0].size());
    return k;
}

// ---------------------------------------------------------------- Gauss form

struct FormCase {
    const char* Name;
    Rows Input;
    Rows Expected;
};

// Rows are interchanged only for a pivot that is zero or no larger than a
// rounding residue, the update starts at the pivot column (so the entry under
// a pivot keeps its residue), and nothing is scaled or eliminated above the
// diagonal.
const FormCase GaussCases[] = {
    {"residue under the pivot", {{3, 1}, {1, 2}}, {{3, 1}, {-std::ldexp(1.0L, -41), Real(2.0L - Third)}}},
    {"zero column interchanges rows 1 and n",
     {{0, 1, 2}, {0, 3, 4}, {0, 5, 6}},
     {{0, 5, 6}, {0, 3, 4}, {0, -std::ldexp(1.0L, -41), Real(2.0L - 4.0L * Third)}}},
    {"one row is left alone", {{2, 4, 6}}, {{2, 4, 6}}},
    {"exact multipliers", {{2, 1, 1}, {4, 3, 3}, {8, 7, 9}}, {{2, 1, 1}, {0, 1, 1}, {0, 0, 2}}},
    {"zero pivot found lower down", {{1, 1, 0}, {1, 1, 1}, {0, 1, 1}}, {{1, 1, 0}, {0, 1, 1}, {0, 0, 1}}},
    // Column 2 holds nothing above the residue bound from row 2 down, so the
    // first entry that is not exactly zero, a residue, is still the pivot.
    {"only a residue left in the column",
     {{3, 6, 1}, {0, 0, 1}, {1, 2, 1}},
     {{3, 6, 1}, {-std::ldexp(1.0L, -41), -std::ldexp(1.0L, -40), Real(1.0L - Third)}, {0, 0, 1}}},
};

TEST(EliminationGauss, ReducesWithFirstNonZeroPivotsAndKeepsResidues)
{
    for (const auto& c : GaussCases) {
        auto k = EngineWith(c.Input);
        const TMatrix before = k->Matrix1;
        k->ExecProcedure(fdGauss);
        ExpectBlock(k->Matrix1, c.Expected, c.Name);
        EXPECT_FALSE(k->MatError) << c.Name;
        // Cells beside the block are not written.
        const int right = static_cast<int>(c.Input[0].size()) + 1;
        EXPECT_TRUE(SameBytes(k->Matrix1(1, right), before(1, right))) << c.Name;
    }
}

TEST(EliminationGauss, SwapRowsExchangesTheAreaAndLeavesTheOldAreaInTheWorkMatrix)
{
    TMatrix a{}, w{}, before{};
    FillWithMarkers(a);
    LoadRows(a, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    before = a;
    SwapRows(a, w, 1, 3, 3, 2);
    ExpectBlock(a, {{7, 8, 3}, {4, 5, 6}, {1, 2, 9}}, "two columns interchanged");
    ExpectBlock(w, {{1, 2}, {4, 5}, {7, 8}}, "work matrix");
    EXPECT_EQ(static_cast<long double>(a(1, 4)), static_cast<long double>(before(1, 4)));

    // Rows outside the container are not interchanged.
    a = before;
    SwapRows(a, w, 0, 31, 3, 3);
    EXPECT_TRUE(SameMatrix(a, before));
}

// --------------------------------------------------------------- Determinant

struct DeterminantCase {
    const char* Name;
    Rows Input;
    long double Expected;
};

// 8192 x (1000/3 rounded to Real), itself a Real: the elimination's second
// pivot of [[3, 8192], [1000, D]] is exactly 0, the closed form is not (3 is
// the pivot: 1000 is within 2^10 times it).
const long double D = Real(8192.0L * static_cast<long double>(Real(1000.0L / 3.0L)));

const DeterminantCase DeterminantCases[] = {
    {"order 1", {{5}}, 5},
    {"closed form at order 2", {{1, 2}, {3, 4}}, -2},
    {"closed form differs from the pivot product",
     {{3, 8192}, {1000, D}},
     Real(3.0L * D - 8192.0L * 1000.0L)},
    {"one interchange negates", {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, -1},
    {"two interchanges keep the sign", {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, 1},
    {"no interchange", {{2, 1, 1}, {4, 3, 3}, {8, 7, 9}}, 4},
    {"zero first column", {{0, 1, 2}, {0, 3, 4}, {0, 5, 7}}, 0},
    // 27/13 x 63/4 is rounded before the third factor; one rounding at the
    // end would give a value 2^-35 larger.
    {"product rounded after every multiplication",
     {{Real(27.0L / 13.0L), 1, 1}, {0, 15.75L, 1}, {0, 0, Real(25.0L / 28.0L)}},
     std::ldexp(501767813907.0L, -34)},
};

TEST(EliminationDeterminant, ClosedFormsThenThePivotProductWithTheInterchangeSign)
{
    for (const auto& c : DeterminantCases) {
        auto k = EngineWith(c.Input);
        EXPECT_EQ(static_cast<long double>(k->ExecFunction(fdDeterminant)), c.Expected) << c.Name;
        EXPECT_FALSE(k->MatError) << c.Name;
    }
    EXPECT_NE(D, 0.0L);
    EXPECT_NE(DeterminantCases[2].Expected, 0.0L);
}

TEST(EliminationDeterminant, LeavesTheGaussFormFromOrderThreeAndOrdersOneAndTwoUnchanged)
{
    const Rows inputs[] = {{{7}},
                           {{3, 1}, {1, 2}},
                           {{0, 1, 2}, {1, 3, 4}, {5, 5, 6}},
                           {{3, 1, 4, 1}, {5, 9, 2, 6}, {5, 3, 5, 8}, {9, 7, 9, 3}}};
    for (const auto& rows : inputs) {
        auto viaDeterminant = EngineWith(rows);
        auto viaGauss = EngineWith(rows);
        const TMatrix before = viaDeterminant->Matrix1;
        viaDeterminant->ExecFunction(fdDeterminant);
        viaGauss->ExecProcedure(fdGauss);
        const TMatrix& expected = rows.size() >= 3 ? viaGauss->Matrix1 : before;
        EXPECT_TRUE(SameMatrix(viaDeterminant->Matrix1, expected)) << "order " << rows.size();
    }
}

TEST(EliminationDeterminant, EmptyMatrixHasDeterminantOne)
{
    TMatrix a{};
    EXPECT_EQ(static_cast<long double>(Determinant(a, 0, 0)), 1.0L);
    EXPECT_EQ(static_cast<long double>(Determinant(a, -3, 5)), 1.0L);
}

// ------------------------------------------------------------------- Inverse

struct InverseCase {
    const char* Name;
    Rows Input;
    Rows Expected;
};

const InverseCase ExactInverses[] = {
    {"order 2", {{2, 1}, {1, 1}}, {{1, -1}, {-1, 2}}},
    {"interchanged augmented rows", {{0, 1}, {1, 0}}, {{0, 1}, {1, 0}}},
    {"order 1", {{4}}, {{0.25L}}},
    {"order 3", {{2, 1, 1}, {4, 3, 3}, {8, 7, 9}}, {{1.5L, -0.5L, 0}, {-3, 2.5L, -0.5L}, {1, -1.5L, 0.5L}}},
};

TEST(EliminationInverse, InvertsExactlyAndClearsEverythingOutsideTheInverse)
{
    for (const auto& c : ExactInverses) {
        auto k = EngineWith(c.Input);
        k->ExecProcedure(fdInverse);
        ASSERT_FALSE(k->MatError) << c.Name;
        const int n = static_cast<int>(c.Input.size());
        for (int i = 1; i <= MaxDim; ++i)
            for (int j = 1; j <= MaxDim; ++j) {
                const long double expected = i <= n && j <= n ? c.Expected[i - 1][j - 1] : 0.0L;
                EXPECT_EQ(static_cast<long double>(k->Matrix1(i, j)), expected)
                    << c.Name << " at (" << i << ", " << j << ")";
            }
        EXPECT_EQ(k->RowNr1, n);
        EXPECT_EQ(k->ColNr1, n);
    }
}

TEST(EliminationInverse, InexactInverseIsCloseToTheTrueOne)
{
    auto k = EngineWith({{4, 7}, {2, 6}});
    k->ExecProcedure(fdInverse);
    ASSERT_FALSE(k->MatError);
    ExpectBlockNear(k->Matrix1, {{0.6L, -0.7L}, {-0.2L, 0.4L}}, 1e-11L, "[[4,7],[2,6]]");
}

struct RefusedInverse {
    const char* Name;
    Rows Input;
    Integer Rows1;
    Integer Cols1;
};

Rows Identity(int n)
{
    Rows rows(n, std::vector<long double>(n, 0.0L));
    for (int i = 0; i < n; ++i)
        rows[i][i] = 1;
    return rows;
}

const RefusedInverse RefusedInverses[] = {
    {"singular", {{1, 2}, {2, 4}}, 2, 2},
    {"more columns than rows", {{1, 0, 5}, {0, 1, 6}}, 2, 3},
    {"more rows than columns", {{1, 0}, {0, 1}, {0, 0}}, 3, 2},
    {"empty", {{9}}, 0, 0},
    {"negative order", {{9}}, -1, -1},
    {"order 16 does not fit the augmented matrix", Identity(16), 16, 16},
    // The closed form passes the engine's test, but the elimination's pivot
    // product is exactly 0 and the inversion stops half way.
    {"pivot product fails where the closed form passed", {{3, 8192}, {1000, D}}, 2, 2},
};

TEST(EliminationInverse, RefusalSetsTheErrorAndLeavesMatrix1Unchanged)
{
    for (const auto& c : RefusedInverses) {
        auto k = EngineWith(c.Input);
        k->RowNr1 = c.Rows1;
        k->ColNr1 = c.Cols1;
        const TMatrix before = k->Matrix1;
        k->ExecProcedure(fdInverse);
        EXPECT_TRUE(k->MatError) << c.Name;
        EXPECT_TRUE(SameMatrix(k->Matrix1, before)) << c.Name;
        EXPECT_EQ(k->RowNr1, c.Rows1) << c.Name;
        EXPECT_EQ(k->ColNr1, c.Cols1) << c.Name;
    }
}

TEST(EliminationInverse, InvertMatrixReportsItsOwnTestAndRefusesCountsItCannotHold)
{
    TMatrix a{};
    LoadRows(a, {{3, 8192}, {1000, D}});
    EXPECT_FALSE(InvertMatrix(a, 2, 2));

    const std::pair<Integer, Integer> counts[] = {{0, 0}, {16, 16}, {2, 16}, {16, 2}, {-1, 2}, {30, 30}};
    for (auto [rows, cols] : counts) {
        TMatrix m{};
        FillWithMarkers(m);
        const TMatrix before = m;
        EXPECT_FALSE(InvertMatrix(m, rows, cols)) << rows << " x " << cols;
        EXPECT_TRUE(SameMatrix(m, before)) << rows << " x " << cols;
    }
}

TEST(EliminationInverse, ExtractRightHalfCopiesOnlyTheRightHalf)
{
    TMatrix s{}, d{};
    FillWithMarkers(s);
    FillWithMarkers(d);
    const TMatrix before = d;
    ExtractRightHalf(s, d, 2, 3);
    for (int i = 1; i <= MaxDim; ++i)
        for (int j = 1; j <= MaxDim; ++j) {
            const Real& expected = i <= 2 && j <= 3 ? s(i, j + 3) : before(i, j);
            EXPECT_TRUE(SameBytes(d(i, j), expected)) << i << ", " << j;
        }
    // Halves reaching past the container copy what is there and stop.
    d = before;
    ExtractRightHalf(s, d, 1, 20);
    EXPECT_TRUE(SameBytes(d(1, 10), s(1, 30)));
    EXPECT_TRUE(SameBytes(d(1, 11), before(1, 11)));
}

// --------------------------------------------------------------- Hermite form

const FormCase HermiteCases[] = {
    {"identity", {{2, 4}, {1, 3}}, {{1, 0}, {0, 1}}},
    {"zero last pivot is neither eliminated above nor scaled", {{1, 2}, {2, 4}}, {{1, 2}, {0, 0}}},
    {"residue above a pivot",
     {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}},
     {{1, -std::ldexp(1.0L, -40), 0}, {0, 1, 0}, {0, 0, 1}}},
    {"one row", {{2, 4, 6}}, {{1, 2, 3}}},
    {"more rows than columns", {{1, 2}, {3, 4}, {5, 6}}, {{1, 0}, {0, 1}, {0, 0}}},
    {"small pivot before the last ends the run",
     {{1, 0, 0}, {0, 1e-7L, 0}, {0, 0, 1}},
     {{1, 0, 0}, {0, Real(1e-7L), 0}, {0, 0, 1}}},
    {"small last pivot is still scaled", {{1, 0}, {0, 1e-7L}}, {{1, 0}, {0, 1}}},
    {"zero column", {{0, 1}, {0, 0}}, {{0, 0}, {0, 1}}},
    {"pivot off the diagonal", {{1, 2, 3}, {2, 4, 7}, {0, 0, 1}}, {{1, 2, 3}, {0, 0, 1}, {0, 0, 1}}},
};

TEST(EliminationHermite, ScalesAndClearsAboveTheLeadingRunOfPivots)
{
    for (const auto& c : HermiteCases) {
        auto k = EngineWith(c.Input);
        k->ExecProcedure(fdHermite);
        ExpectBlock(k->Matrix1, c.Expected, c.Name);
    }
}

TEST(EliminationHermite, SingularMatricesReduceUpToRounding)
{
    const FormCase cases[] = {
        {"3 x 3 of rank 2", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{1, 0, -1}, {0, 1, 2}, {0, 0, 0}}},
        {"2 x 3", {{1, 2, 3}, {4, 5, 6}}, {{1, 0, -1}, {0, 1, 2}}},
    };
    for (const auto& c : cases) {
        auto k = EngineWith(c.Input);
        k->ExecProcedure(fdHermite);
        ExpectBlockNear(k->Matrix1, c.Expected, 1e-11L, c.Name);
    }
    // The last pivot of this singular matrix is a residue, scaled to 1; the
    // other one leaves an exact 0 there.
    auto residue = EngineWith({{3, 5, 7}, {1, 1, 1}, {4, 6, 8}});
    residue->ExecProcedure(fdHermite);
    EXPECT_EQ(static_cast<long double>(residue->Matrix1(3, 3)), 1.0L);
    auto exact = EngineWith({{3, 1, 2}, {1, 2, 3}, {4, 3, 5}});
    exact->ExecProcedure(fdHermite);
    EXPECT_EQ(static_cast<long double>(exact->Matrix1(3, 3)), 0.0L);
}

// ---------------------------------------------------------------------- Rank

struct RankCase {
    const char* Name;
    Rows Input;
    long double Expected;
};

// The last five were miscounted by reading the Hermite diagonal.
const RankCase RankCases[] = {
    {"regular 2 x 2", {{2, 4}, {1, 3}}, 2},
    {"singular 2 x 2", {{1, 2}, {2, 4}}, 1},
    {"regular 3 x 3 with a residue", {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}, 3},
    {"singular 3 x 3", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 2},
    {"one row", {{2, 4, 6}}, 1},
    {"3 x 2", {{1, 2}, {3, 4}, {5, 6}}, 2},
    {"2 x 3", {{1, 2, 3}, {4, 5, 6}}, 2},
    {"exact zero last pivot", {{3, 1, 2}, {1, 2, 3}, {4, 3, 5}}, 2},
    {"zero matrix", {{0, 0}, {0, 0}}, 0},
    {"small last pivot", {{1, 0}, {0, 1e-7L}}, 2},
    {"zero first column", {{0, 1}, {0, 0}}, 1},
    {"pivot off the diagonal", {{1, 2, 3}, {2, 4, 7}, {0, 0, 1}}, 2},
    {"residue in the last pivot", {{3, 5, 7}, {1, 1, 1}, {4, 6, 8}}, 2},
    {"small pivot before the last", {{1, 0, 0}, {0, 1e-7L, 0}, {0, 0, 1}}, 3},
    {"zero first column, later pivots", {{0, 2, 4}, {0, 1, 2}, {0, 3, 7}}, 2},
};

TEST(EliminationRank, IsTheMathematicalRankWhileMatrix1EndsInItsHermiteForm)
{
    for (const auto& c : RankCases) {
        auto viaRank = EngineWith(c.Input);
        auto viaHermite = EngineWith(c.Input);
        EXPECT_EQ(static_cast<long double>(viaRank->ExecFunction(fdRank)), c.Expected) << c.Name;
        viaHermite->ExecProcedure(fdHermite);
        EXPECT_TRUE(SameMatrix(viaRank->Matrix1, viaHermite->Matrix1)) << c.Name;
        EXPECT_FALSE(viaRank->MatError) << c.Name;
    }
}

TEST(EliminationRank, EmptyBlockHasRankZero)
{
    TMatrix a{};
    FillWithMarkers(a);
    EXPECT_EQ(MatrixRank(a, 0, 3), 0);
    EXPECT_EQ(MatrixRank(a, 3, 0), 0);
    EXPECT_EQ(MatrixRank(a, -2, -2), 0);
}

// ------------------------------------------------------------------------ LU

struct LUCase {
    const char* Name;
    Rows Input;
    Rows L;
    Rows U;
};

const LUCase LUCases[] = {
    {"order 2", {{4, 3}, {6, 3}}, {{1, 0}, {1.5L, 1}}, {{4, 3}, {0, -1.5L}}},
    {"order 4",
     {{2, 1, 1, 0}, {4, 3, 3, 1}, {8, 7, 9, 5}, {6, 7, 9, 8}},
     {{1, 0, 0, 0}, {2, 1, 0, 0}, {4, 3, 1, 0}, {3, 4, 1, 1}},
     {{2, 1, 1, 0}, {0, 1, 1, 1}, {0, 0, 2, 2}, {0, 0, 0, 2}}},
    {"order 1", {{5}}, {{1}}, {{5}}},
    // L comes from Doolittle's formula (a sum rounded after every term, the
    // difference kept extended, the quotient rounded), not from the
    // elimination's multipliers; U keeps the residues under its diagonal.
    {"Doolittle's rounding",
     {{7, 3, 5, 5}, {8, 5, 7, 1}, {6, 5, 8, 5}, {3, 8, 1, 2}},
     {{1, 0, 0, 0},
      {std::ldexp(628292358729.0L, -39), 1, 0, 0},
      {std::ldexp(471219269047.0L, -39), std::ldexp(424811310731.0L, -38), 1, 0},
      {std::ldexp(471219269047.0L, -40), std::ldexp(587239164835.0L, -37), std::ldexp(-528054926499.0L, -37),
       1}},
     {{7, 3, 5, 5},
      {std::ldexp(1.0L, -39), std::ldexp(863901993253.0L, -39), std::ldexp(706828903571.0L, -39),
       std::ldexp(-647926494939.0L, -37)},
      {std::ldexp(-1.0L, -39), std::ldexp(2832517.0L, -62), std::ldexp(237394555997.0L, -37),
       std::ldexp(1099511627775.0L, -37)},
      {std::ldexp(-1.0L, -40), std::ldexp(9096737.0L, -61), std::ldexp(-1786091.0L, -60),
       std::ldexp(27239134693.0L, -29)}}},
    {"U keeps the residue under its diagonal",
     {{3, 1}, {1, 2}},
     {{1, 0}, {Third, 1}},
     {{3, 1}, {-std::ldexp(1.0L, -41), Real(2.0L - Third)}}},
};

TEST(EliminationLU, FactorsIntoUnitLowerAndGaussUpperWithEverythingElseZero)
{
    for (const auto& c : LUCases) {
        auto k = EngineWith(c.Input);
        k->RowNr2 = 7;
        k->ColNr2 = 9;
        k->ExecProcedure(fdLUFactor);
        ASSERT_FALSE(k->MatError) << c.Name;
        const int n = static_cast<int>(c.Input.size());
        for (int i = 1; i <= MaxDim; ++i)
            for (int j = 1; j <= MaxDim; ++j) {
                const bool inside = i <= n && j <= n;
                EXPECT_EQ(static_cast<long double>(k->Matrix1(i, j)), inside ? c.L[i - 1][j - 1] : 0.0L)
                    << c.Name << " L at (" << i << ", " << j << ")";
                EXPECT_EQ(static_cast<long double>(k->Matrix2(i, j)), inside ? c.U[i - 1][j - 1] : 0.0L)
                    << c.Name << " U at (" << i << ", " << j << ")";
            }
        EXPECT_EQ(k->RowNr2, n) << c.Name;
        EXPECT_EQ(k->ColNr2, n) << c.Name;
        EXPECT_EQ(k->RowNr1, n) << c.Name;
    }
}

TEST(EliminationLU, WiderMatrixFactorsItsLeadingSquareBlock)
{
    auto k = EngineWith({{4, 3, 1}, {6, 3, 2}});
    k->ExecProcedure(fdLUFactor);
    ASSERT_FALSE(k->MatError);
    ExpectBlock(k->Matrix1, {{1, 0, 0}, {1.5L, 1, 0}}, "L");
    ExpectBlock(k->Matrix2, {{4, 3, 0}, {0, -1.5L, 0}, {0, 0, 0}}, "U");
    EXPECT_EQ(k->RowNr2, 2);
    EXPECT_EQ(k->ColNr2, 2);
    EXPECT_EQ(k->ColNr1, 3);
}

struct RefusedLU {
    const char* Name;
    Rows Input;
    Integer Rows1;
};

const RefusedLU RefusedLUs[] = {
    {"singular", {{1, 2}, {2, 4}}, 2},
    {"more rows than columns", {{1, 0}, {0, 1}, {0, 0}}, 3},
    // Regular, but the elimination interchanges rows: no factors without
    // pivoting exist.
    {"zero first pivot", {{0, 1}, {1, 0}}, 2},
    {"zero pivot further down", {{1, 1, 0}, {1, 1, 1}, {0, 1, 1}}, 3},
    {"empty", {{3}}, 0},
    {"negative order", {{3}}, -2},
};

TEST(EliminationLU, RefusalSetsTheErrorAndChangesNoResultField)
{
    for (const auto& c : RefusedLUs) {
        auto k = EngineWith(c.Input);
        k->RowNr1 = c.Rows1;
        k->RowNr2 = 7;
        k->ColNr2 = 9;
        const TMatrix before1 = k->Matrix1;
        const TMatrix before2 = k->Matrix2;
        k->ExecProcedure(fdLUFactor);
        EXPECT_TRUE(k->MatError) << c.Name;
        EXPECT_TRUE(SameMatrix(k->Matrix1, before1)) << c.Name;
        EXPECT_TRUE(SameMatrix(k->Matrix2, before2)) << c.Name;
        EXPECT_EQ(k->RowNr2, 7) << c.Name;
        EXPECT_EQ(k->ColNr2, 9) << c.Name;
    }
}

TEST(EliminationLU, LUFactorizeReportsAnInterchange)
{
    TMatrix a{}, l{}, u{};
    LoadRows(a, {{0, 1}, {1, 0}});
    EXPECT_FALSE(LUFactorize(a, l, u, 2));
    LoadRows(a, {{4, 3}, {6, 3}});
    EXPECT_TRUE(LUFactorize(a, l, u, 2));
}

// ------------------------------------------------- Residues under the pivot

// After the first step of this matrix the entry at the second pivot position
// is a rounding residue of 3 - (3/5) x 5, not 0. A pivot on it makes every
// later multiplier huge: the determinant came out near -179.2.
class ResiduePivot : public testing::Test {
protected:
    static constexpr long double ExactDeterminant = -1476.0L;
    const Rows Input = {{5, 5, 7, 2}, {3, 3, 7, 5}, {0, 8, 8, 6}, {8, 5, 0, 3}};
    std::unique_ptr<TKelvor> Engine = EngineWith(Input);
};

TEST_F(ResiduePivot, DeterminantIsRightAtEveryScale)
{
    // The residue bound follows the matrix's size: scaled by 2^20 the residue
    // is about 1e-6, far above any fixed bound.
    for (const int exponent : {-20, 0, 20}) {
        Rows scaled = Input;
        for (auto& row : scaled)
            for (auto& x : row)
                x = std::ldexp(x, exponent);
        auto k = EngineWith(scaled);
        const long double expected = std::ldexp(ExactDeterminant, 4 * exponent);
        const long double det = k->ExecFunction(fdDeterminant);
        EXPECT_NEAR(det / expected, 1.0L, 1e-9L) << "scaled by 2^" << exponent;
    }
}

TEST_F(ResiduePivot, InverseMultipliesBackToTheIdentity)
{
    Engine->ExecProcedure(fdInverse);
    ASSERT_FALSE(Engine->MatError);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            long double sum = 0.0L;
            for (int k = 1; k <= 4; ++k)
                sum += Input[i - 1][k - 1] * static_cast<long double>(Engine->Matrix1(k, j));
            EXPECT_NEAR(static_cast<double>(sum), i == j ? 1.0 : 0.0, 1e-9) << i << ", " << j;
        }
}

TEST_F(ResiduePivot, HermiteFormIsTheIdentity)
{
    Engine->ExecProcedure(fdHermite);
    ExpectBlockNear(Engine->Matrix1, Identity(4), 1e-9L, "Hermite form");
}

TEST_F(ResiduePivot, LUIsRefusedForTheInterchange)
{
    const TMatrix before = Engine->Matrix1;
    Engine->ExecProcedure(fdLUFactor);
    EXPECT_TRUE(Engine->MatError);
    EXPECT_TRUE(SameMatrix(Engine->Matrix1, before));
}

// ------------------------------------------------------------ Any counts

// A host may pass any counts: the routines must stay inside the containers
// (the sanitizer build checks every access). Floating-point errors are a
// legitimate outcome for such operands.
TEST(EliminationCounts, RoutinesStayInsideTheContainersForAnyCounts)
{
    const Integer counts[] = {-32768, -1, 0, 1, 2, 3, 15, 16, 29, 30, 31, 32767};
    auto a = std::make_unique<TMatrix>();
    auto w = std::make_unique<TMatrix>();
    auto l = std::make_unique<TMatrix>();
    for (Integer rows : counts)
        for (Integer cols : counts) {
            auto run = [&](auto&& routine) {
                FillWithMarkers(*a);
                try {
                    routine();
                } catch (const EFloatingPointError&) {
                }
            };
            run([&] { SwapRows(*a, *w, rows, cols, rows, cols); });
            run([&] { GaussReduce(*a, rows, cols); });
            run([&] { Determinant(*a, rows, cols); });
            run([&] { InvertMatrix(*a, rows, cols); });
            run([&] { ExtractRightHalf(*w, *a, rows, cols); });
            run([&] { HermiteReduce(*a, rows, cols); });
            run([&] { MatrixRank(*a, rows, cols); });
            run([&] { LUFactorize(*w, *l, *a, rows); });
        }
}

}  // namespace
