/*
 * Checks the exact rational type and rational matrix: text in lowest terms with the sign on the
 * numerator, exact decimal arithmetic and ordering, and refusal of zero denominators and divisors.
 * It also covers deep copies, usable moved-from matrices, shape checks, and the Hilbert and
 * Vandermonde builders.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "ExactTesting.h"

using namespace Exact;
using Exact::Testing::Q;

TEST(Rational, TextIsLowestTermsWithPositiveDenominator)
{
    const struct {
        TRational Value;
        const char* Text;
    } cases[] = {
        {TRational(6, -4), "-3/2"}, {TRational(-6, -4), "3/2"}, {TRational(10, 5), "2"},
        {TRational(0, -7), "0"},    {TRational(-12), "-12"},    {Q("0.1") + Q("0.2"), "3/10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Value.ToText(), c.Text);
}

TEST(Rational, DecimalSumIsExact)
{
    EXPECT_EQ(Q("0.1") + Q("0.2"), Q("3/10"));
    EXPECT_EQ(Q("0.1") + Q("0.2"), Q("0.3"));
    // 1/3 lies below 0.3334 and its negation above -0.3334, so ordering compares exact values.
    EXPECT_LT(Q("1/3"), Q("0.3334"));
    EXPECT_GT(Q("-1/3"), Q("-0.3334"));
}

TEST(Rational, ZeroDenominatorAndDivisorAreRefused)
{
    EXPECT_THROW(TRational(1, 0), std::domain_error);
    TRational x = 1;
    EXPECT_THROW(x /= TRational(), std::domain_error);
    // x still equals 1 after the throw: the refused division leaves its left operand unchanged.
    EXPECT_EQ(x, 1);
}

TEST(RationalMatrix, CopiesAreDeepAndMovesLeaveValidValues)
{
    TRationalMatrix a{{1, Q("1/2")}, {Q("-2/3"), 4}};
    TRationalMatrix b = a;
    b.Set(1, 1, 7);
    EXPECT_EQ(a.Get(1, 1), 1);
    EXPECT_FALSE(a == b);
    TRationalMatrix c = std::move(b);
    EXPECT_EQ(c.Get(1, 1), 7);
    b = a;  // a moved-from matrix takes a new value
    EXPECT_EQ(b, a);
    // Same element count, different shape: not equal.
    EXPECT_FALSE(TRationalMatrix(2, 3) == TRationalMatrix(3, 2));
    EXPECT_THROW(TRationalMatrix(-1, 2), std::invalid_argument);
    EXPECT_THROW((TRationalMatrix{{1, 2}, {3}}), std::invalid_argument);
}

TEST(RationalMatrix, SpecialMatricesAreExact)
{
    EXPECT_EQ(HilbertMatrix(2), (TRationalMatrix{{1, Q("1/2")}, {Q("1/2"), Q("1/3")}}));
    // Powers of any size stay exact, and 0^0 is 1.
    EXPECT_EQ(VandermondeMatrix({0, Q("-1/2"), Q("1e9"), 2}),
              (TRationalMatrix{{1, 0, 0, 0},
                               {1, Q("-1/2"), Q("1/4"), Q("-1/8")},
                               {1, Q("1e9"), Q("1e18"), Q("1e27")},
                               {1, 2, 4, 8}}));
}
