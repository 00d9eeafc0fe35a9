// Hard input for the eliminations: pivots far smaller than the entries
// below them, determinants outside the six-byte range or tiny only because
// the entries are, and square systems whose solutions are integers. The
// expected values are exact (rational arithmetic on the entries).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "EngineFields.h"
#include "FieldComparison.h"
#include "Kelvor.h"
#include "TestMatrices.h"

using namespace Kelvor;
using namespace Kelvor::Testing;

namespace {

long double L(const Real& r)
{
    return static_cast<long double>(r);
}

std::unique_ptr<TKelvor> EngineWith(const Rows& rows)
{
    auto k = std::make_unique<TKelvor>(nullptr);
    LoadRows(k->Matrix1, rows);
    k->RowNr1 = static_cast<Integer>(rows.size());
    k->ColNr1 = static_cast<Integer>(rows[0].size());
    return k;
}

long double Largest(const Rows& rows)
{
    long double largest = 0.0L;
    for (const auto& row : rows)
        for (long double x : row)
            largest = std::max(largest, std::fabs(x));
    return largest;
}

// A first pivot that is no residue but far smaller than the entries below
// it: its multipliers of 1e8..1e9 would carry the six-byte rounding of the
// pivot row into every other row.
struct TTinyPivotCase {
    const char* Name;
    Rows Input;
    long double Determinant;
    Rows Inverse;
};

const TTinyPivotCase TinyPivotCases[] = {
    {"order 4, condition 27",
     {{1, 2, 3, 4}, {2, 4.00000001L, 1, 3}, {3, 1, 2, 2}, {4, 3, 1, 1}},
     24.99999995L,
     {{-0.4000000008000000016L, 0.2000000004000000008L, 0.6000000016000000032L, -0.2000000012000000024L},
      {0.4000000008000000016L, -0.2000000004000000008L, -0.8000000016000000032L, 0.6000000012000000024L},
      {1.000000004000000008L, -1.000000002000000004L, -1.000000008000000016L, 1.000000006000000012L},
      {-0.6000000032000000064L, 0.8000000016000000032L, 1.0000000064000000128L, -1.0000000048000000096L}}},
    {"order 3, condition 9.6",
     {{1e-9L, 1, 0.3L}, {1, 0.7L, 0.1L}, {0.2L, 0.9L, 0.5L}},
     -0.25199999974L,
     {{-1.031746032810531621154L, 0.9126984136400856648668L, 0.4365079369583018397189L},
      {1.904761906727135300591L, 0.2380952363567649263998L, -1.190476191307634165635L},
      {-3.015873018984630892603L, -0.7936507908982111334664L, 3.968253969570420762255L}}},
};

TEST(EliminationAccuracy, TinyPivotsGiveTheDeterminantAndInverseToNineDigits)
{
    for (const auto& c : TinyPivotCases) {
        SCOPED_TRACE(c.Name);
        auto d = EngineWith(c.Input);
        const long double det = d->ExecFunction(fdDeterminant);
        EXPECT_NEAR(det, c.Determinant, 1e-9L * std::fabs(c.Determinant));

        auto k = EngineWith(c.Input);
        k->ExecProcedure(fdInverse);
        ASSERT_FALSE(k->MatError);
        const long double tolerance = 1e-9L * Largest(c.Inverse);
        for (std::size_t i = 0; i < c.Inverse.size(); ++i)
            for (std::size_t j = 0; j < c.Inverse.size(); ++j)
                EXPECT_NEAR(L(k->Matrix1(static_cast<int>(i + 1), static_cast<int>(j + 1))), c.Inverse[i][j],
                            tolerance)
                    << "(" << i + 1 << ", " << j + 1 << ")";
    }
}

// The tiny pivot moves down as an interchange, so the Gauss form starts with
// the row that reaches the share, and LU, which allows no interchange, now
// refuses the matrix it would have factored on a pivot of 1e-9.
TEST(EliminationAccuracy, ATinyPivotIsInterchangedAndLURefusesIt)
{
    auto g = EngineWith({{1e-9L, 1, 0.3L}, {1, 0.7L, 0.1L}, {0.2L, 0.9L, 0.5L}});
    g->ExecProcedure(fdGauss);
    EXPECT_EQ(L(g->Matrix1(1, 1)), 1.0L);
    EXPECT_EQ(L(g->Matrix1(1, 2)), L(Real(0.7L)));

    auto lu = EngineWith({{1e-9L, 1}, {1, 1}});
    const TKelvorFields before = *lu;
    lu->ExecProcedure(fdLUFactor);
    EXPECT_TRUE(lu->MatError);
    TKelvorFields expected = before;
    expected.MatError = true;
    ExpectSameFields(*lu, expected);

    // A pivot within the share stays where the first entry is.
    auto kept = EngineWith({{1, 2}, {1000, 1}});
    kept->ExecProcedure(fdGauss);
    EXPECT_EQ(L(kept->Matrix1(1, 1)), 1.0L);
}

// --- Singularity relative to scale -------------------------------------

// A well-conditioned integer matrix of order 8 (diagonally dominant), scaled.
Rows WellConditioned(long double scale)
{
    Rows rows(8, std::vector<long double>(8));
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            rows[i][j] = scale * (i == j ? 10 + i : (i * 3 + j * 5) % 7 - 3);
    return rows;
}

Rows Scaled(Rows rows, long double scale)
{
    for (auto& row : rows)
        for (long double& x : row)
            x *= scale;
    return rows;
}

struct TScaleCase {
    std::string Name;
    Rows Input;
    bool Invertible;
};

std::vector<TScaleCase> ScaleCases()
{
    std::vector<TScaleCase> cases = {
        {"0.001 I of order 3", Scaled({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1e-3L), true},
        {"diag(1e-5, 1e-4)", {{1e-5L, 0}, {0, 1e-4L}}, true},
        {"1e-6 x order 8 (determinant below the six-byte range)", WellConditioned(1e-6L), true},
        {"1e5 x order 8 (determinant above the six-byte range)", WellConditioned(1e5L), true},
        {"1e-30 x order 8", WellConditioned(1e-30L), true},
    };
    for (long double scale : {1e-30L, 1e-6L, 1.0L, 1e6L, 1e30L}) {
        const std::string at = " at scale " + std::to_string(static_cast<double>(scale));
        cases.push_back({"zero row" + at, Scaled({{1, 2, 3}, {0, 0, 0}, {4, 5, 7}}, scale), false});
        cases.push_back(
            {"two equal rows" + at,
             Scaled({{1.25L, 2.5L, 3.75L, 1}, {7, 1, 2, 3}, {1.25L, 2.5L, 3.75L, 1}, {2, 9, 4, 4}}, scale),
             false});
        cases.push_back({"two equal rows of order 8" + at,
                         [&] {
                             Rows rows = WellConditioned(scale);
                             rows[5] = rows[2];
                             return rows;
                         }(),
                         false});
    }
    return cases;
}

// The product A X, for checking an inverse against the identity.
long double DistanceOfProductFromIdentity(const Rows& a, const TMatrix& x)
{
    const std::size_t n = a.size();
    long double worst = 0.0L;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            long double sum = 0.0L;
            for (std::size_t k = 0; k < n; ++k)
                sum += a[i][k] * L(x(static_cast<int>(k + 1), static_cast<int>(j + 1)));
            worst = std::max(worst, std::fabs(sum - (i == j ? 1.0L : 0.0L)));
        }
    return worst;
}

TEST(EliminationAccuracy, SingularityIsJudgedRelativeToTheScaleOfTheRows)
{
    for (const auto& c : ScaleCases()) {
        SCOPED_TRACE(c.Name);
        auto k = EngineWith(c.Input);
        const TKelvorFields before = *k;
        ASSERT_NO_THROW(k->ExecProcedure(fdInverse));
        EXPECT_EQ(k->MatError, !c.Invertible);
        if (c.Invertible)
            EXPECT_LT(DistanceOfProductFromIdentity(c.Input, k->Matrix1), 1e-9L);
        else
            EXPECT_TRUE(SameMatrix(k->Matrix1, before.Matrix1));

        // LU shares the test: U's entries hold the scale, L's do not.
        auto lu = EngineWith(c.Input);
        ASSERT_NO_THROW(lu->ExecProcedure(fdLUFactor));
        EXPECT_EQ(lu->MatError, !c.Invertible);
    }
}

// The Determinant command still stores its result as a six-byte value.
TEST(EliminationAccuracy, DeterminantOutsideTheRangeStillOverflows)
{
    auto k = EngineWith(WellConditioned(1e5L));
    const TKelvorFields before = *k;
    try {
        k->ExecFunction(fdDeterminant);
        ADD_FAILURE() << "no overflow";
    } catch (const EFloatingPointError& e) {
        EXPECT_EQ(e.Kind(), EFloatingPointError::TKind::Overflow);
    }
    ExpectSameFields(*k, before);
}

// --- Square systems in extended precision -----------------------------

TEST(EliminationAccuracy, SquareSystemsWithIntegerSolutionsComeOutExact)
{
    auto k = EngineWith({{2, 1, -1, 8}, {-3, -1, 2, -11}, {-2, 1, 2, -3}});
    k->ExecProcedure(fdSolve);
    ASSERT_FALSE(k->MatError);
    EXPECT_EQ(L(k->Vector(1)), 2.0L);
    EXPECT_EQ(L(k->Vector(2)), 3.0L);
    EXPECT_EQ(L(k->Vector(3)), -1.0L);

    // Random integer systems of orders 2..15 with solutions in -50..50: the
    // extended elimination leaves errors far below half a six-byte unit, so
    // every non-zero unknown rounds to its integer.
    std::mt19937 random(4711);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int n = 2; n <= 15; ++n)
        for (int trial = 0; trial < 20; ++trial) {
            Rows rows(static_cast<std::size_t>(n), std::vector<long double>(static_cast<std::size_t>(n + 1)));
            std::vector<long double> x(static_cast<std::size_t>(n));
            for (auto& v : x)
                v = pick(-50, 50);
            for (auto& row : rows) {
                long double b = 0.0L;
                for (int j = 0; j < n; ++j) {
                    row[j] = pick(-9, 9);
                    b += row[j] * x[j];
                }
                row[n] = b;
            }
            auto s = EngineWith(rows);
            s->ExecProcedure(fdSolve);
            if (s->MatError)
                continue;  // singular draws
            // A zero unknown keeps the elimination's tiny remainder.
            for (int i = 1; i <= n; ++i) {
                const long double expected = x[static_cast<std::size_t>(i - 1)];
                if (expected == 0.0L)
                    ASSERT_LT(std::fabs(L(s->Vector(i))), 1e-15L) << "order " << n << ", x" << i;
                else
                    ASSERT_EQ(L(s->Vector(i)), expected)
                        << "order " << n << ", trial " << trial << ", x" << i;
            }
        }
}

}  // namespace
