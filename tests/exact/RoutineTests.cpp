/*
 * Checks the exact matrix routines against hand-computed fractions and their TStatus results.
 * Before a call that must be refused, the tests fill the output with Unchanged and check
 * afterwards that it is left as it was. Several cases depend on exactness: a nearly singular
 * matrix still inverts, and Hilbert inverses up to order 30 come out as integers.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ExactRounding.h"
#include "ExactRoutines.h"
#include "ExactTesting.h"

using namespace Exact;
using Exact::Testing::FromTexts;
using Exact::Testing::Q;

namespace {

// Output sentinel: copied into an output before a refused call and compared with that output
// afterwards.
const TRationalMatrix Unchanged{{99}};  // what a refused routine must leave in its output

}  // namespace

TEST(ExactInverse, SmallCasesAreExactFractions)
{
    TRationalMatrix inverse;
    // det = 1*4 - 2*3 = -2, so the inverse is -1/2 times {{4, -2}, {-3, 1}}, that is {{-2, 1},
    // {3/2, -1/2}}.
    ASSERT_EQ(Inverse(TRationalMatrix{{1, 2}, {3, 4}}, inverse), TStatus::Done);
    EXPECT_EQ(inverse, FromTexts({{"-2", "1"}, {"3/2", "-1/2"}}));
    ASSERT_EQ(Inverse(TRationalMatrix{{4, 7}, {2, 6}}, inverse), TStatus::Done);
    EXPECT_EQ(inverse, FromTexts({{"3/5", "-7/10"}, {"-1/5", "2/5"}}));
    // Its decimal entries, from exact ones, as the engine's own would be.
    ASSERT_EQ(Inverse(FromTexts({{"0.1", "0.2"}, {"0.3", "0.5"}}), inverse), TStatus::Done);
    // The decimals are read as exact tenths, so det = 0.05 - 0.06 = -1/100, and dividing the
    // adjugate by it gives integer entries.
    EXPECT_EQ(inverse, FromTexts({{"-50", "20"}, {"30", "-10"}}));
}

TEST(ExactInverse, HilbertInversesAreIntegerUpToOrder30)
{
    for (int n = 1; n <= 30; ++n) {
        TRationalMatrix inverse;
        ASSERT_EQ(Inverse(HilbertMatrix(n), inverse), TStatus::Done);
        // For n = 2 the determinant is 1/12 and the inverse's (1,1) entry is 12 * 1/3 = 4 = n^2.
        EXPECT_TRUE(fmpq_mat_is_integral(inverse.Raw())) << n;
        // The (1,1) entry is n^2.
        EXPECT_EQ(inverse.Get(1, 1), TRational(n * n)) << n;
        TRationalMatrix product;
        ASSERT_EQ(Product(HilbertMatrix(n), inverse, product), TStatus::Done);
        EXPECT_EQ(product, IdentityMatrix(n)) << n;
        if (n == 30) {
            // Inverting the order-30 inverse must give back the Hilbert matrix exactly.
            TRationalMatrix back;
            ASSERT_EQ(Inverse(inverse, back), TStatus::Done);
            EXPECT_EQ(back, HilbertMatrix(30));
            // Its largest entries lie beyond the six-byte range.
            Kelvor::TMatrix stored{};
            EXPECT_FALSE(ToRealMatrix(inverse, stored));
            EXPECT_FALSE(ToReal(inverse.Get(15, 15)).has_value());
        }
    }
}

TEST(ExactInverse, SingularIsRefusedWithoutToleranceAndNearlySingularInverted)
{
    TRationalMatrix result = Unchanged;
    EXPECT_EQ(Inverse(TRationalMatrix{{1, 2}, {2, 4}}, result), TStatus::Singular);
    EXPECT_EQ(Inverse(TRationalMatrix{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, result), TStatus::Singular);
    EXPECT_EQ(Inverse(TRationalMatrix{{1, 2, 3}}, result), TStatus::NotSquare);
    EXPECT_EQ(result, Unchanged);
    // Determinant 10^-20: a decimal test would call it singular.
    const TRationalMatrix nearly = FromTexts({{"1", "1"}, {"1", "1.00000000000000000001"}});
    ASSERT_EQ(Inverse(nearly, result), TStatus::Done);
    EXPECT_EQ(result, FromTexts({{"100000000000000000001", "-1e20"}, {"-1e20", "1e20"}}));
    TRationalMatrix back;
    ASSERT_EQ(Inverse(result, back), TStatus::Done);
    EXPECT_EQ(back, nearly);
}

// Column k is pivoted at row k. In the second case column 1 has no pivot, yet row 3 is then
// reduced against row 2. Pivots are used as found rather than chosen by size: the 3 x 2 case keeps
// 1 as its first pivot and ends with rows {0, -2} and {0, 0}.
TEST(ExactGauss, EngineSearchIncludingTheInterchangeWithTheLastRow)
{
    const struct {
        TRationalMatrix In;
        TRationalMatrix Out;
    } cases[] = {
        // An exact zero where the engine keeps a residue.
        {{{3, 1}, {1, 2}}, FromTexts({{"3", "1"}, {"0", "5/3"}})},
        // Column 1 holds no pivot: rows 1 and 3 are interchanged all the same.
        {{{0, 1, 2}, {0, 3, 4}, {0, 5, 6}}, FromTexts({{"0", "5", "6"}, {"0", "3", "4"}, {"0", "0", "2/3"}})},
        // Zero pivots: the first non-zero entry below each.
        {{{0, 2, 1}, {0, 0, 1}, {3, 1, 1}}, {{3, 1, 1}, {0, 2, 1}, {0, 0, 1}}},
        {{{2, 4, 6}}, {{2, 4, 6}}},
        {{{1, 2}, {3, 4}, {5, 6}}, FromTexts({{"1", "2"}, {"0", "-2"}, {"0", "0"}})},
    };
    for (const auto& c : cases) {
        TRationalMatrix out;
        ASSERT_EQ(GaussForm(c.In, out), TStatus::Done);
        EXPECT_EQ(out, c.Out);
    }
}

// The pivots times the interchange sign must give the determinant. For {{2,1,1},{4,3,3},{8,7,9}},
// elimination leaves pivots 2, 1 and 2, whose product is 4. The second call gives no observer,
// only the pivot record.
TEST(ExactDeterminant, ValuesAndPivots)
{
    const struct {
        TRationalMatrix In;
        const char* Det;
    } cases[] = {
        {{{5}}, "5"},
        {{{1, 2}, {3, 4}}, "-2"},
        {{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, "-1"},
        {{{2, 1, 1}, {4, 3, 3}, {8, 7, 9}}, "4"},
        {{{0, 1, 2}, {0, 3, 4}, {0, 5, 6}}, "0"},
        {FromTexts({{"0.5", "1/3"}, {"2", "3"}}), "5/6"},
    };
    for (const auto& c : cases) {
        TRational plain, eliminated;
        TPivotProduct pivots;
        ASSERT_EQ(Determinant(c.In, plain), TStatus::Done);
        ASSERT_EQ(Determinant(c.In, eliminated, nullptr, &pivots), TStatus::Done);
        EXPECT_EQ(plain.ToText(), c.Det);
        EXPECT_EQ(eliminated, plain);
        TRational product = pivots.Negated ? -1 : 1;
        for (const TRational& p : pivots.Pivots)
            product *= p;
        EXPECT_EQ(product, plain);
    }
}

// Rank counts exact pivots, so the entry 1e-7 is non-zero and gives rank 3. In the fourth case
// column 2 yields no pivot after column 1, so the second pivot lands in column 3.
TEST(ExactHermiteAndRank, ReducedEchelonFormAndMathematicalRank)
{
    const struct {
        TRationalMatrix In;
        TRationalMatrix Out;
        int Rank;
    } cases[] = {
        {{{2, 4}, {1, 3}}, IdentityMatrix(2), 2},
        {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{1, 0, -1}, {0, 1, 2}, {0, 0, 0}}, 2},
        {{{0, 1}, {0, 0}}, {{0, 1}, {0, 0}}, 1},
        {{{1, 2, 3}, {2, 4, 7}, {0, 0, 1}}, {{1, 2, 0}, {0, 0, 1}, {0, 0, 0}}, 2},
        {{{3, 5, 7}, {1, 1, 1}, {4, 6, 8}}, {{1, 0, -1}, {0, 1, 2}, {0, 0, 0}}, 2},
        {FromTexts({{"1", "0", "0"}, {"0", "1e-7", "0"}, {"0", "0", "1"}}), IdentityMatrix(3), 3},
        {{{2, 4, 6}}, {{1, 2, 3}}, 1},
        {{{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}, 0},
    };
    for (const auto& c : cases) {
        TRationalMatrix out;
        int rank = -1;
        ASSERT_EQ(HermiteForm(c.In, out), TStatus::Done);
        ASSERT_EQ(Rank(c.In, rank), TStatus::Done);
        EXPECT_EQ(out, c.Out);
        EXPECT_EQ(rank, c.Rank);
    }
}

TEST(ExactLU, FactorsOrTheEnginesRefusals)
{
    TRationalMatrix l, u;
    // l21 = 6/4 = 3/2 and u22 = 3 - 3/2 * 3 = -3/2, so l * u gives back the input.
    ASSERT_EQ(LUFactors(TRationalMatrix{{4, 3}, {6, 3}}, l, u), TStatus::Done);
    EXPECT_EQ(l, FromTexts({{"1", "0"}, {"3/2", "1"}}));
    EXPECT_EQ(u, FromTexts({{"4", "3"}, {"0", "-3/2"}}));
    const TRationalMatrix a{{2, 1, 1, 0}, {4, 3, 3, 1}, {8, 7, 9, 5}, {6, 7, 9, 8}};
    ASSERT_EQ(LUFactors(a, l, u), TStatus::Done);
    EXPECT_EQ(l, (TRationalMatrix{{1, 0, 0, 0}, {2, 1, 0, 0}, {4, 3, 1, 0}, {3, 4, 1, 1}}));
    EXPECT_EQ(u, (TRationalMatrix{{2, 1, 1, 0}, {0, 1, 1, 1}, {0, 0, 2, 2}, {0, 0, 0, 2}}));
    l = Unchanged;
    u = Unchanged;
    // A zero leading pivot would need a row interchange, so the call reports Interchange. A
    // rank-deficient matrix reports Singular. Neither call touches l or u.
    EXPECT_EQ(LUFactors(TRationalMatrix{{0, 1}, {1, 0}}, l, u), TStatus::Interchange);
    EXPECT_EQ(LUFactors(TRationalMatrix{{1, 2}, {2, 4}}, l, u), TStatus::Singular);
    EXPECT_EQ(l, Unchanged);
    EXPECT_EQ(u, Unchanged);
}

TEST(ExactSpectral, CharacteristicPolynomialAndAdjoint)
{
    TRationalVector c;
    // The vector holds the coefficients below the leading x^n, highest power first: {{1,2},{3,4}}
    // has x^2 - 5x - 2, so the vector is {-5, -2}.
    ASSERT_EQ(CharacteristicPolynomial(TRationalMatrix{{1, 2}, {3, 4}}, c), TStatus::Done);
    EXPECT_EQ(c, (TRationalVector{-5, -2}));
    ASSERT_EQ(CharacteristicPolynomial(TRationalMatrix{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, c), TStatus::Done);
    EXPECT_EQ(c, (TRationalVector{0, 0, -1}));
    ASSERT_EQ(CharacteristicPolynomial(FromTexts({{"1/2", "0"}, {"0", "1/3"}}), c), TStatus::Done);
    EXPECT_EQ(c, (TRationalVector{Q("-5/6"), Q("1/6")}));

    // Adjoint is the adjugate, defined for singular inputs too. The rank-3 diagonal 4 x 4 matrix
    // keeps only the cofactor at (4,4), 1 * 2 * 3 = 6. A 1 x 1 input gives {{1}}.
    const struct {
        TRationalMatrix In;
        TRationalMatrix Adjoint;
    } cases[] = {
        {{{5}}, {{1}}},
        {{{1, 2}, {3, 4}}, {{4, -2}, {-3, 1}}},
        {{{1, 2, 3}, {0, 1, 4}, {5, 6, 0}}, {{-24, 18, 5}, {20, -15, -4}, {-5, 4, 1}}},
        {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{-3, 6, -3}, {6, -12, 6}, {-3, 6, -3}}},
        {{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}},
        {{{1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 0}},
         {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 6}}},
        {FromTexts({{"0.5", "0", "0"}, {"0", "1", "0"}, {"0", "0", "1"}}),
         FromTexts({{"1", "0", "0"}, {"0", "0.5", "0"}, {"0", "0", "0.5"}})},
    };
    for (const auto& k : cases) {
        TRationalMatrix adjoint;
        ASSERT_EQ(Adjoint(k.In, adjoint), TStatus::Done);
        EXPECT_EQ(adjoint, k.Adjoint);
    }
}

TEST(ExactElementary, ArithmeticPowersAndVectors)
{
    const TRationalMatrix a = FromTexts({{"1/2", "1"}, {"0", "2"}});
    TRationalMatrix r;
    // a has determinant 1 and inverse {{2, -1}, {0, 1/2}}; a^-2 is that inverse squared, {{4,
    // -5/2}, {0, 1/4}}.
    ASSERT_EQ(Power(a, 3, r), TStatus::Done);
    EXPECT_EQ(r, FromTexts({{"1/8", "21/4"}, {"0", "8"}}));
    ASSERT_EQ(Power(a, -2, r), TStatus::Done);
    EXPECT_EQ(r, FromTexts({{"4", "-5/2"}, {"0", "1/4"}}));
    ASSERT_EQ(Power(a, 0, r), TStatus::Done);
    EXPECT_EQ(r, IdentityMatrix(2));
    r = Unchanged;
    EXPECT_EQ(Power(TRationalMatrix{{1, 1}, {1, 1}}, -1, r), TStatus::Singular);
    // -32768 gets past the exponent check to the singularity test, while 32768 and INT_MIN are
    // refused as Exponent.
    EXPECT_EQ(Power(TRationalMatrix{{1, 1}, {1, 1}}, -32768, r), TStatus::Singular);
    EXPECT_EQ(Power(a, std::numeric_limits<int>::min(), r), TStatus::Exponent);
    EXPECT_EQ(Power(a, 32768, r), TStatus::Exponent);
    EXPECT_EQ(Sum(a, TRationalMatrix{{1, 2}}, r), TStatus::Mismatch);
    EXPECT_EQ(Product(TRationalMatrix{{1, 2}}, TRationalMatrix{{1, 2}}, r), TStatus::Mismatch);
    // 31 rows exceed the size limit and a 0 x 0 matrix is refused too, both as Dimension. r still
    // holds the sentinel after every refusal above.
    EXPECT_EQ(Transpose(TRationalMatrix(31, 1), r), TStatus::Dimension);
    EXPECT_EQ(Sum(TRationalMatrix(0, 0), TRationalMatrix(0, 0), r), TStatus::Dimension);
    EXPECT_EQ(r, Unchanged);

    ASSERT_EQ(Difference(a, a, r), TStatus::Done);
    EXPECT_EQ(r, TRationalMatrix(2, 2));
    ASSERT_EQ(ScalarMultiple(a, Q("-2/3"), r), TStatus::Done);
    EXPECT_EQ(r, FromTexts({{"-1/3", "-2/3"}, {"0", "-4/3"}}));
    TRational t;
    ASSERT_EQ(Trace(a, t), TStatus::Done);
    EXPECT_EQ(t, Q("5/2"));

    const TRationalVector u{Q("1/2"), 2, 3};
    const TRationalVector v{4, Q("-1/3"), 6};
    // 1/2*4 + 2*(-1/3) + 3*6 = 58/3. The cross product's first entry is 2*6 - 3*(-1/3) = 13.
    ASSERT_EQ(Dot(u, v, t), TStatus::Done);
    EXPECT_EQ(t, Q("58/3"));
    TRationalVector w;
    ASSERT_EQ(Cross(u, v, w), TStatus::Done);
    EXPECT_EQ(w, (TRationalVector{13, 9, Q("-49/6")}));
    EXPECT_EQ(Cross(TRationalVector{1, 2}, TRationalVector{3, 4}, w), TStatus::Mismatch);
    EXPECT_EQ(Dot(TRationalVector{1, 2}, TRationalVector{3}, t), TStatus::Mismatch);
}

TEST(ExactSystems, SquareAndLeastSquares)
{
    TRationalVector x;
    // The last column is the right-hand side: 2x + y = 3 and x + 3y = 5 give x = 4/5 and y = 7/5.
    ASSERT_EQ(SolveSystem(TRationalMatrix{{2, 1, 3}, {1, 3, 5}}, x), TStatus::Done);
    EXPECT_EQ(x, (TRationalVector{Q("4/5"), Q("7/5")}));
    // The line through (0, 1), (1, 2), (2, 4): y = 3/2 x + 5/6.
    ASSERT_EQ(SolveSystem(TRationalMatrix{{0, 1, 1}, {1, 1, 2}, {2, 1, 4}}, x), TStatus::Done);
    EXPECT_EQ(x, (TRationalVector{Q("3/2"), Q("5/6")}));
    x = {99};
    // Rank-deficient systems, a lone equation in two unknowns and a matrix with no unknown column
    // all give NotUnique, and x keeps its 99.
    EXPECT_EQ(SolveSystem(TRationalMatrix{{1, 2, 3}, {2, 4, 5}}, x), TStatus::NotUnique);
    EXPECT_EQ(SolveSystem(TRationalMatrix{{1, 2, 3}, {2, 4, 6}, {3, 6, 9}}, x), TStatus::NotUnique);
    EXPECT_EQ(SolveSystem(TRationalMatrix{{1, 2, 3}}, x), TStatus::NotUnique);
    EXPECT_EQ(SolveSystem(TRationalMatrix{{1}}, x), TStatus::NotUnique);
    EXPECT_EQ(x, TRationalVector{99});
}
