/*
 * Tests the exact rationals' conversions. ToReal rounds once, half away from zero, into the
 * six-byte Real; it flushes magnitudes below 2^-128 to zero and refuses values that round past the
 * largest. ToLongDouble rounds to nearest even and keeps subnormals. Exact values round-trip, and
 * a matrix store writes all entries or none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ExactRounding.h"
#include "ExactTesting.h"

using namespace Exact;
using Exact::Testing::Q;

namespace {

// 2^e exactly.
TRational PowerOfTwo(long e)
{
    // FLINT takes the exponent unsigned, so its sign picks multiplying or dividing: e = -3 divides
    // 1 by 2^3, giving 1/8.
    TRational r = 1;
    if (e >= 0)
        fmpq_mul_2exp(r.Raw(), r.Raw(), static_cast<ulong>(e));
    else
        fmpq_div_2exp(r.Raw(), r.Raw(), static_cast<ulong>(-e));
    return r;
}

struct RoundingCase {
    const char* Name;
    TRational Value;
    long double Expected;
};

}  // namespace

TEST(ExactRounding, ToRealRoundsOnceByTheStoreRule)
{
    const TRational one = 1;
    // Near 1 the Real's spacing is 2^-39, so 1 + 2^-40 is exactly halfway, and a 2^-400 nudge
    // either way picks the side. 2 - 2^-41 lies within half a spacing of 2, so rounding up carries
    // into the exponent.
    const RoundingCase cases[] = {
        {"halfway rounds away from zero", one + PowerOfTwo(-40), 1.0L + std::ldexp(1.0L, -39)},
        {"negative halfway rounds away from zero", -(one + PowerOfTwo(-40)), -(1.0L + std::ldexp(1.0L, -39))},
        {"just below halfway rounds down", one + PowerOfTwo(-40) - PowerOfTwo(-400), 1.0L},
        {"just above halfway rounds up", one + PowerOfTwo(-40) + PowerOfTwo(-400),
         1.0L + std::ldexp(1.0L, -39)},
        {"a third", Q("1/3"), Kelvor::Real::Rounded(1.0L / 3.0L)},
        {"a tenth", Q("0.1"), Kelvor::Real::Rounded(0.1L)},
        {"carry into the exponent", PowerOfTwo(1) - PowerOfTwo(-41), 2.0L},
        {"smallest", PowerOfTwo(-128), std::ldexp(1.0L, -128)},
        {"just below the smallest becomes zero", PowerOfTwo(-128) - PowerOfTwo(-300), 0.0L},
        {"negative tiny becomes zero", -PowerOfTwo(-129), 0.0L},
        {"largest", PowerOfTwo(127) - PowerOfTwo(87), std::ldexp(2.0L - std::ldexp(1.0L, -39), 126)},
        {"just below the largest's rounding boundary", PowerOfTwo(127) - PowerOfTwo(86) - PowerOfTwo(-10),
         std::ldexp(2.0L - std::ldexp(1.0L, -39), 126)},
    };
    for (const RoundingCase& c : cases) {
        const auto real = ToReal(c.Value);
        ASSERT_TRUE(real.has_value()) << c.Name;
        EXPECT_EQ(static_cast<long double>(*real), c.Expected) << c.Name;
    }
}

// The largest Real is 2^127 - 2^87. The midpoint 2^127 - 2^86 rounds away from zero to 2^127,
// which has no six-byte form.
TEST(ExactRounding, BeyondTheLargestRealHasNoSixByteForm)
{
    // The largest's halfway point rounds away from zero, past the range.
    EXPECT_FALSE(ToReal(PowerOfTwo(127) - PowerOfTwo(86)).has_value());
    EXPECT_FALSE(ToReal(-PowerOfTwo(127)).has_value());
    EXPECT_FALSE(ToReal(Q("1e40")).has_value());
}

TEST(ExactRounding, ExactValuesRoundTrip)
{
    const long double values[] = {1.0L,
                                  -0.1L,
                                  std::ldexp(1.0L, -16445),
                                  std::numeric_limits<long double>::max(),
                                  std::numeric_limits<long double>::min(),
                                  12345.678L};
    for (const long double x : values) {
        const auto back = ToLongDouble(ExactValue(x));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, x);
    }
    const Kelvor::Real r = 0.1L;
    EXPECT_EQ(ToReal(ExactValue(r))->Bytes(), r.Bytes());
    EXPECT_THROW(ExactValue(std::numeric_limits<long double>::infinity()), std::domain_error);
}

// At 1 the long double's spacing is 2^-63. 1 + 2^-64 ties toward the even neighbour 1. 1 + 2^-63 +
// 2^-64 ties between an odd and an even neighbour and goes to 1 + 2^-62.
TEST(ExactRounding, ToLongDoubleRoundsToNearestEven)
{
    const TRational one = 1;
    const RoundingCase cases[] = {
        {"tie to even stays", one + PowerOfTwo(-64), 1.0L},
        {"tie to even goes up", one + PowerOfTwo(-63) + PowerOfTwo(-64), 1.0L + std::ldexp(1.0L, -62)},
        {"a tenth", Q("0.1"), 0.1L},
        {"a third", Q("-1/3"), -1.0L / 3.0L},
        {"subnormal", PowerOfTwo(-16440) + PowerOfTwo(-16445), std::ldexp(33.0L, -16445)},
        {"half the smallest subnormal is a tie to zero", PowerOfTwo(-16446), 0.0L},
        {"above half the smallest subnormal", PowerOfTwo(-16446) + PowerOfTwo(-16500),
         std::ldexp(1.0L, -16445)},
    };
    for (const RoundingCase& c : cases) {
        const auto value = ToLongDouble(c.Value);
        ASSERT_TRUE(value.has_value()) << c.Name;
        EXPECT_EQ(*value, c.Expected) << c.Name;
    }
    // The largest long double, 2^16384 - 2^16320, ends in an odd bit, so the tie just above it
    // goes up to infinity and is refused.
    EXPECT_FALSE(ToLongDouble(PowerOfTwo(16384)).has_value());
    EXPECT_FALSE(ToLongDouble(PowerOfTwo(16384) - PowerOfTwo(16319)).has_value());  // the tie goes up
    EXPECT_TRUE(ToLongDouble(PowerOfTwo(16384) - PowerOfTwo(16319) - 1).has_value());
}

TEST(ExactRounding, MatrixStoreIsAllOrNothing)
{
    Kelvor::TMatrix dest{};
    dest(1, 1) = 5.0L;
    // 1e50 lies beyond the Real's range, so the store fails and dest(1,1) keeps its 5.
    TRationalMatrix m{{Q("1/4"), Q("1e50")}};
    EXPECT_FALSE(ToRealMatrix(m, dest));
    EXPECT_EQ(static_cast<long double>(dest(1, 1)), 5.0L);
    m.Set(1, 2, Q("-3/8"));
    ASSERT_TRUE(ToRealMatrix(m, dest));
    EXPECT_EQ(ExactMatrix(dest, 1, 2), m);
}
