/*
 * These tests check the six-byte Real format. Byte 0 is the exponent (one is stored as 129), bytes
 * 1 to 4 are fraction bytes from low to high, and byte 5 holds the top fraction bits with the sign
 * in 0x80. Stores keep 40 significant bits and round ties away from zero; magnitudes below 2^-128
 * become zero, and from 2^127 on they raise an overflow. The store table serves both the store
 * test and the load round trip. ReferenceStore restates the rule independently and is compared
 * with Real across exponents from -140 to 140, which covers both underflow and overflow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Kelvor.h"

using namespace Kelvor;
using Bytes = std::array<std::uint8_t, 6>;

namespace {

struct StoreCase {
    const char* Name;
    long double Value;
    Bytes Expected;
};

// 1 + 2^-39 has fraction 1; the largest Real has every fraction bit set.
const StoreCase StoreCases[] = {
    {"one", 1.0L, {129, 0, 0, 0, 0, 0}},
    {"minus one", -1.0L, {129, 0, 0, 0, 0, 0x80}},
    {"halfway rounds away from zero", 1.0L + std::ldexp(1.0L, -40), {129, 1, 0, 0, 0, 0}},
    {"negative halfway rounds away from zero", -(1.0L + std::ldexp(1.0L, -40)), {129, 1, 0, 0, 0, 0x80}},
    {"below halfway rounds down", 1.0L + std::ldexp(1.0L, -41), {129, 0, 0, 0, 0, 0}},
    {"bits below the first discarded one are ignored",
     1.0L + std::ldexp(1.0L, -40) - std::ldexp(1.0L, -63),
     {129, 0, 0, 0, 0, 0}},
    {"carry into the exponent", 2.0L - std::ldexp(1.0L, -40), {130, 0, 0, 0, 0, 0}},
    {"smallest magnitude", std::ldexp(1.0L, -128), {1, 0, 0, 0, 0, 0}},
    {"below the smallest becomes zero", std::ldexp(1.0L, -129), {0, 0, 0, 0, 0, 0}},
    {"negative below the smallest becomes zero", -std::ldexp(1.0L, -129), {0, 0, 0, 0, 0, 0}},
    {"just below the smallest does not round up to it",
     std::ldexp(1.0L, -128) - std::ldexp(1.0L, -180),
     {0, 0, 0, 0, 0, 0}},
    {"negative zero is six zero bytes", -0.0L, {0, 0, 0, 0, 0, 0}},
    {"largest", std::ldexp(2.0L - std::ldexp(1.0L, -39), 126), {255, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    {"fraction byte order",
     1.0L + std::ldexp(static_cast<long double>(0x0234567891ULL), -39),
     {129, 0x91, 0x78, 0x56, 0x34, 0x02}},
};

}  // namespace

// Each value is stored and compared byte for byte. The case name is printed on a mismatch.
TEST(RealStore, RoundsToFortyBitsAsSpecifiedOnTheSixBytes)
{
    for (const auto& c : StoreCases)
        EXPECT_EQ(Real(c.Value).Bytes(), c.Expected) << c.Name;
}

TEST(RealStore, OverflowBeforeOrAfterRoundingRaisesTheOverflowError)
{
    // The third case is 2^127 - 2^86, the tie between the largest Real (2^127 - 2^87) and 2^127.
    // Rounding it away from zero reaches 2^127, so the overflow comes only after rounding.
    const long double cases[] = {
        std::ldexp(1.0L, 127),
        -std::ldexp(1.0L, 127),
        std::ldexp(2.0L - std::ldexp(1.0L, -40), 126),  // rounds up to 2^127
        std::numeric_limits<long double>::infinity(),
        std::numeric_limits<long double>::max(),
    };
    for (long double v : cases) {
        try {
            // Construction alone must throw, so reaching ADD_FAILURE means no error was raised.
            Real r(v);
            ADD_FAILURE() << "no error for " << static_cast<double>(v);
        } catch (const EFloatingPointError& e) {
            EXPECT_EQ(e.Kind(), EFloatingPointError::TKind::Overflow);
            EXPECT_STREQ(e.what(), "Floating point overflow");
        }
    }
}

TEST(RealStore, NotANumberRaisesTheInvalidOperationError)
{
    try {
        Real r(std::numeric_limits<long double>::quiet_NaN());
        FAIL();
    } catch (const EFloatingPointError& e) {
        EXPECT_EQ(e.Kind(), EFloatingPointError::TKind::InvalidOp);
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
    // The ZeroDivide message is checked on a directly constructed error; no store here produces
    // it.
    EXPECT_STREQ(EFloatingPointError(EFloatingPointError::TKind::ZeroDivide).what(),
                 "Floating point division by zero");
}

TEST(RealLoad, IsExactAndExponentZeroMeansZero)
{
    // Loading each expected image and storing the result back must give the same bytes, so loads
    // lose nothing.
    for (const auto& c : StoreCases) {
        const Real r = Real::FromBytes(c.Expected);
        EXPECT_EQ(Real(static_cast<long double>(r)).Bytes(), c.Expected) << c.Name;
    }
    // Exponent byte 0 loads as 0 whatever the other bytes hold, and a sign bit with exponent 0
    // still loads as positive zero.
    EXPECT_EQ(static_cast<long double>(Real::FromBytes({0, 1, 2, 3, 4, 0x85})), 0.0L);
    EXPECT_FALSE(std::signbit(static_cast<long double>(Real::FromBytes({0, 0, 0, 0, 0, 0x80}))));
    // 0x40 in the last byte is the top fraction bit, worth 2^-1, giving 1.5.
    EXPECT_EQ(static_cast<long double>(Real::FromBytes({129, 0, 0, 0, 0, 0x40})), 1.5L);
    EXPECT_EQ(static_cast<long double>(Real::FromBytes({1, 0, 0, 0, 0, 0})), std::ldexp(1.0L, -128));
}

TEST(RealLayout, MatrixIsRowByRowAndOneBased)
{
    TMatrix m;
    // Rows are stored one after another with 30 cells each, so m(i, j) is Cells[(i - 1) * 30 + j -
    // 1]; m(30, 30) is Cells[899].
    EXPECT_EQ(&m(2, 1), &m(1, 30) + 1);
    EXPECT_EQ(&m(30, 30), &m.Cells[899]);
    // 900 cells of 6 bytes give 5400, and 30 elements of 6 bytes give 180, so no padding is
    // allowed.
    EXPECT_EQ(sizeof(TMatrix), 5400u);
    EXPECT_EQ(sizeof(TVector), 180u);
}

// An independent statement of the store rule: 40 significant bits, ties
// away from zero, zero below 2^-128, overflow from 2^127 on.
long double ReferenceStore(long double x, bool& overflow)
{
    overflow = false;
    const long double a = std::fabs(x);
    // The underflow test runs on the unrounded magnitude, so values just below 2^-128 become zero
    // instead of rounding up to it.
    if (a < std::ldexp(1.0L, -128))
        return 0.0L;
    int e = 0;
    const long double m = std::frexp(a, &e);  // a = m x 2^e, 0.5 <= m < 1
    // frexp gives m in [0.5, 1), so scaling by 2^40 puts exactly 40 significant bits in the
    // integer part. For 1 + 2^-40, scaled is 2^39 + 0.5; whole rounds to 2^39 + 1, and the result
    // is 1 + 2^-39, stored as {129, 1, 0, 0, 0, 0}.
    const long double scaled = std::ldexp(m, 40);
    long double whole = std::floor(scaled);
    if (scaled - whole >= 0.5L)
        whole += 1.0L;
    const long double r = std::ldexp(whole, e - 40);
    // The check follows rounding so that a carry reaching 2^127 counts as an overflow.
    if (r >= std::ldexp(1.0L, 127)) {
        overflow = true;
        return 0.0L;
    }
    return x < 0 ? -r : r;
}

TEST(RealStore, AgreesWithTheRuleAtEveryExponent)
{
    // Random significands at every exponent, plus exact ties and values just
    // below them, both signs, stored and loaded back.
    std::uint64_t state = 88172645463325252ULL;
    // A xorshift generator with a fixed seed keeps the values the same on every run.
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int e = -140; e <= 140; ++e) {
        for (int n = 0; n < 200; ++n) {
            // With the top bit set, sig has 64 significant bits, so x lies in [2^e, 2^(e+1)) and
            // 24 bits lie below the 40 kept.
            std::uint64_t sig = next() | (std::uint64_t{1} << 63);
            // Clearing the 24 discarded bits and setting bit 23, the highest of them, gives an
            // exact tie. Case 2 sets every bit below 23, just under the tie, which must round
            // down.
            if (n % 4 == 1)
                sig = (sig & ~((std::uint64_t{1} << 24) - 1)) | (std::uint64_t{1} << 23);  // a tie
            if (n % 4 == 2)
                sig = (sig & ~((std::uint64_t{1} << 24) - 1)) | ((std::uint64_t{1} << 23) - 1);
            // Only n of the form 8k + 3 reach this, so it never overlaps the tie cases. With all
            // 24 discarded bits set the value rounds up, and an all-ones kept part carries into
            // the exponent.
            if (n % 8 == 3)
                sig |= (std::uint64_t{1} << 24) - 1;  // all discarded bits set: carries
            long double x = std::ldexp(static_cast<long double>(sig), e - 63);
            if (n % 2)
                x = -x;
            bool overflow = false;
            const long double expected = ReferenceStore(x, overflow);
            // Above the range, both the constructor and Rounded must throw.
            if (overflow) {
                EXPECT_THROW(Real r(x), EFloatingPointError);
                EXPECT_THROW(Real::Rounded(x), EFloatingPointError);
                continue;
            }
            // ASSERT stops at the first mismatch. Rounded must give the same value as storing and
            // loading a Real.
            ASSERT_EQ(static_cast<long double>(Real(x)), expected)
                << "exponent " << e << " significand " << sig;
            ASSERT_EQ(Real::Rounded(x), expected) << "exponent " << e << " significand " << sig;
        }
    }
}
