// The shortest texts of six-byte reals: each reads back bit for bit, none
// has a shorter text that would, and some need all 14 digits.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "DecimalText.h"

using Exchange::ReadDecimal;
using Exchange::ShortestText;
using Kelvor::Real;

namespace {

// Builds a Real from its six bytes. Byte 0 is the exponent. Bytes 1 to 5 take the low 40 bits of
// fraction, low byte first. For example, the fraction (1 << 39) - 1 gives 0xFF in bytes 1 to 4 and
// 0x7F in byte 5.
Real FromBits(std::uint8_t exponent, std::uint64_t fraction, bool negative)
{
    std::array<std::uint8_t, 6> bytes{};
    bytes[0] = exponent;
    for (int k = 0; k < 5; ++k)
        bytes[1 + k] = static_cast<std::uint8_t>(fraction >> (8 * k));
    // Bit 7 of byte 5 is the sign, so it overwrites bit 39 of fraction. Only 39 fraction bits
    // survive, which is why the tests below never pass more than that.
    bytes[5] = static_cast<std::uint8_t>((bytes[5] & 0x7F) | (negative ? 0x80 : 0));
    return Real::FromBytes(bytes);
}

// A text reads back only if ReadDecimal accepts it and the Real made from the result has exactly
// the bytes of x. Being close in value is not enough.
bool ReadsBack(const std::string& text, Real x)
{
    const std::optional<long double> value = ReadDecimal(text);
    if (!value)
        return false;
    // The Real constructor can throw for a value outside the six-byte range. Such a text cannot
    // read back, so the throw becomes a plain false rather than failing the test.
    try {
        return SameBytes(Real(*value), x);
    } catch (const Kelvor::EFloatingPointError&) {
        return false;
    }
}

// Counts the digits of the significand only, stopping at 'e' and skipping the sign and the decimal
// point. Leading and trailing zeros are trimmed, so "-0.0012300" counts 3 and "100000000000000"
// counts 1.
int SignificantDigits(const std::string& text)
{
    std::string digits;
    for (char c : text) {
        if (c == 'e')
            break;
        if (c >= '0' && c <= '9')
            digits += c;
    }
    const std::size_t first = digits.find_first_not_of('0');
    // A text made only of zeros, such as "0", has no significant digit and counts 0.
    if (first == std::string::npos)
        return 0;
    const std::size_t last = digits.find_last_not_of('0');
    return static_cast<int>(last - first + 1);
}

// The k-digit decimals around x (the nearest, and one unit of its last
// digit either side) in exponent form.
std::array<std::string, 3> Neighbours(Real x, int k)
{
    char text[64];
    // "%.*Le" with k - 1 digits after the point prints |x| rounded to k significant digits. The
    // sign is dropped here and put back at the end.
    std::snprintf(text, sizeof text, "%.*Le", k - 1, std::fabs(static_cast<long double>(x)));
    std::string mantissa;
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            mantissa += *p;
    // The point is removed from the mantissa, so the exponent is lowered by k - 1 to keep m *
    // 10^exponent equal to the printed value. For example, 1/3 with k = 13 prints
    // 3.333333333335e-01, giving m = 3333333333335 and exponent -13.
    const int exponent = std::atoi(p + 1) - (k - 1);
    const long long m = std::stoll(mantissa);
    const std::string sign = static_cast<long double>(x) < 0 ? "-" : "";
    std::array<std::string, 3> result;
    // d runs over -1, 0 and +1, giving m - 1, m and m + 1, each with the same exponent.
    for (int d = -1; d <= 1; ++d)
        result[d + 1] = sign + std::to_string(m + d) + "e" + std::to_string(exponent);
    return result;
}

// Checks the three properties of one value and returns its digit count.
int CheckShortest(Real x)
{
    const std::string text = ShortestText(x);
    EXPECT_TRUE(ReadsBack(text, x)) << text;
    // The digit count is measured on the text ShortestText chose, not on any rounding of x.
    const int n = SignificantDigits(text);
    EXPECT_LE(n, 14) << text;
    // A one-digit text has no shorter nonzero form, so only texts of two or more digits are
    // checked against their (n - 1)-digit neighbours.
    if (n > 1) {
        for (const std::string& shorter : Neighbours(x, n - 1))
            EXPECT_FALSE(ReadsBack(shorter, x)) << text << " has a shorter text " << shorter;
    }
    return n;
}

}  // namespace

TEST(ShortestText, HardCasesReadBackAndAreShortest)
{
    const struct {
        Real X;
        const char* Text;
    } cases[] = {
        {Real(), "0"},
        {Real(1.0L), "1"},
        {Real(-3.0L), "-3"},
        {Real(0.5L), "0.5"},
        {Real(0.1L), "0.1"},
        {Real(1.0L / 3), "0.3333333333335"},  // the stored value is 0.333333333333481...
        {Real(-2.5e-20L), "-2.5e-20"},
        {Real(1e20L), "1e20"},
        {Real(123456.0L), "123456"},
        {Real(0.00001L), "0.00001"},
        {Real(0.000001L), "1e-6"},
        {Real(1e14L), "100000000000000"},
        {Real(1e15L), "1e15"},
        {Real(1099511627775.0L), "1099511627775"},  // 2^40 - 1, the widest whole significand
    };
    for (const auto& c : cases) {
        // The exact spelling is checked first. The property check then follows, because a right
        // spelling could still fail to read back.
        EXPECT_EQ(ShortestText(c.X), c.Text);
        CheckShortest(c.X);
    }
    // The ends of the range and of every binade, where the texts that read
    // back lie unevenly around the value.
    for (int exponent = 1; exponent <= 255; ++exponent)
        for (std::uint64_t fraction : {std::uint64_t{0}, std::uint64_t{1}, (std::uint64_t{1} << 39) - 1})
            for (bool negative : {false, true})
                CheckShortest(FromBits(static_cast<std::uint8_t>(exponent), fraction, negative));
}

TEST(ShortestText, RandomBitPatternsReadBackAndSomeNeedFourteenDigits)
{
    std::mt19937_64 generator(20261213);
    int fourteen = 0;
    for (int k = 0; k < 20000; ++k) {
        const std::uint64_t bits = generator();
        // bits % 255 lies in 0..254, so the exponent lies in 1..255, the same range the loop above
        // covers.
        const auto exponent = static_cast<std::uint8_t>(1 + bits % 255);
        // The fraction takes bits 8 to 46, masked to 39 bits, and the sign takes bit 60. None of
        // these overlap.
        const Real x = FromBits(exponent, (bits >> 8) & ((std::uint64_t{1} << 39) - 1), (bits >> 60) & 1);
        if (CheckShortest(x) == 14) {
            ++fourteen;
            // The correctly rounded 13-digit text is not enough.
            char text[64];
            // "%.12Le" is the correctly rounded 13-digit text. For a value needing 14 digits it
            // must fail to read back, which repeats the middle neighbour from CheckShortest
            // through a second formatting path.
            std::snprintf(text, sizeof text, "%.12Le", static_cast<long double>(x));
            EXPECT_FALSE(ReadsBack(text, x)) << text;
        }
    }
    // With 20000 fixed-seed draws, at least one value must need all 14 digits, or the 14-digit
    // case goes untested.
    EXPECT_GT(fourteen, 0);
}

// The reading rules every typed number follows.
TEST(ReadDecimal, AcceptsTheProgramsFloatingPointTextsOnly)
{
    // Each row gives a text, the decimal separator to read it with, whether it must be accepted,
    // and the value it must then give. The rows show that spaces around the number are allowed but
    // a tab is not. The separator must match the one passed in, and an exponent needs digits. Hex,
    // "inf" and out-of-range values are refused.
    const struct {
        const char* Text;
        char Separator;
        bool Accepted;
        long double Value;
    } cases[] = {
        {"1.5", '.', true, 1.5L}, {"  -2e3 ", '.', true, -2000.0L},
        {"5.", '.', true, 5.0L},  {".5", '.', true, 0.5L},
        {"1,5", ',', true, 1.5L}, {"+1E-2", '.', true, 0.01L},
        {"1,5", '.', false, 0},   {"1.5", ',', false, 0},
        {"", '.', false, 0},      {".", '.', false, 0},
        {"1e", '.', false, 0},    {"1e5x", '.', false, 0},
        {"\t1", '.', false, 0},   {"1e99999", '.', false, 0},
        {"0x10", '.', false, 0},  {"inf", '.', false, 0},
        {"1 2", '.', false, 0},   {"--1", '.', false, 0},
    };
    for (const auto& c : cases) {
        const std::optional<long double> value = ReadDecimal(c.Text, c.Separator);
        EXPECT_EQ(value.has_value(), c.Accepted) << c.Text;
        // The value is compared only when the text was accepted as expected. A rejected row's zero
        // is never checked.
        if (value && c.Accepted) {
            EXPECT_EQ(*value, c.Value) << c.Text;
        }
    }
    // Only the first 63 characters count.
    EXPECT_EQ(ReadDecimal(std::string(63, '1') + "x"), ReadDecimal(std::string(63, '1')));
    // Here the 'x' is the 63rd character. It falls inside the part that is read, so the text is
    // refused.
    EXPECT_FALSE(ReadDecimal(std::string(62, '1') + "x"));
}
