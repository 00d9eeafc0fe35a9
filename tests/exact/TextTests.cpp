/*
 * Checks the text readers ReadDecimal, ReadInteger, ReadFraction and ReadNumber. Each gives a
 * status of exact, invalid or out of range and, when exact, the rational read. The cases pin down
 * the accepted grammars, the range ends and the 63-character reading limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "ExactText.h"

using namespace Exact;

namespace {

struct TextCase {
    const char* Text;
    TTextStatus Status;
    const char* Value;  // the exact value's text when Status is Exact
};

// Value is compared only for Exact results, so the empty Value texts of refused cases are never
// checked.
void ExpectRead(const TTextValue& read, const TextCase& c)
{
    EXPECT_EQ(read.Status, c.Status) << '"' << c.Text << '"';
    if (c.Status == TTextStatus::Exact) {
        EXPECT_EQ(read.Value.ToText(), c.Value) << '"' << c.Text << '"';
    }
}

constexpr auto Ok = TTextStatus::Exact;
constexpr auto No = TTextStatus::Invalid;
constexpr auto Far = TTextStatus::OutOfRange;

}  // namespace

TEST(ExactText, DecimalGrammar)
{
    // Blanks around a number are allowed, but a tab is not. A zero with a huge exponent is still
    // exactly 0, while a huge exponent on a non-zero value is out of range.
    const TextCase cases[] = {
        {"0.1", Ok, "1/10"},
        {"1e-3", Ok, "1/1000"},
        {"  -2.50E+2  ", Ok, "-250"},
        {"+.5", Ok, "1/2"},
        {"5.", Ok, "5"},
        {"007.250", Ok, "29/4"},
        {"-0", Ok, "0"},
        {"0e999999999999999999999", Ok, "0"},
        {"1.5e0", Ok, "3/2"},
        {"123456789012345678901234567890.5", Ok, "246913578024691357802469135781/2"},
        {"", No, ""},
        {"   ", No, ""},
        {".", No, ""},
        {"-", No, ""},
        {"1e", No, ""},
        {"1e+", No, ""},
        {"e5", No, ""},
        {"1,5", No, ""},
        {"1 5", No, ""},
        {"--1", No, ""},
        {"$1F", No, ""},
        {"1.5.2", No, ""},
        {"\t1", No, ""},
        {"1/2", No, ""},
        {"1e4933", Far, ""},
        {"-1e5000", Far, ""},
        {"1e-5000", Far, ""},
        {"1e-999999999999", Far, ""},
    };
    for (const TextCase& c : cases)
        ExpectRead(ReadDecimal(c.Text), c);
}

TEST(ExactText, RangeEndsAreThoseOfTheExtendedConversion)
{
    // Just inside: below the largest extended value, above half the smallest.
    EXPECT_EQ(ReadDecimal("1.18e4932").Status, Ok);
    EXPECT_EQ(ReadDecimal("-1.18e4932").Status, Ok);
    EXPECT_EQ(ReadDecimal("1.9e-4951").Status, Ok);
    // Just outside: rounds to infinity, or to zero.
    EXPECT_EQ(ReadDecimal("1.19e4932").Status, Far);
    EXPECT_EQ(ReadDecimal("1.8e-4951").Status, Far);
}

// "1." plus 61 fives is exactly 63 characters, so junk after it is never read, while junk in front
// is.
TEST(ExactText, DecimalReadsOnlyTheFirst63Characters)
{
    // 63 characters of a number, then anything: the rest is not read.
    const std::string number = "1." + std::string(61, '5');
    EXPECT_EQ(ReadDecimal(number + "junk").Status, Ok);
    EXPECT_EQ(ReadDecimal(number + "junk").Value, ReadDecimal(number).Value);
    EXPECT_EQ(ReadDecimal(" junk" + number).Status, No);
}

TEST(ExactText, SeparatorIsTheGivenCharacter)
{
    EXPECT_EQ(ReadDecimal("1,25", ',').Value.ToText(), "5/4");
    EXPECT_EQ(ReadDecimal("1.25", ',').Status, No);
    // A separator beyond ASCII, as a regional setting may give.
    EXPECT_EQ(ReadDecimal(u"3\u066B5", u'\u066B').Value.ToText(), "7/2");
}

TEST(ExactText, IntegerGrammar)
{
    // A $ prefix reads 32 hexadecimal bits as a signed integer, so $FFFFFFFF is -1. Decimal text
    // must lie within the signed 32-bit range, and trailing blanks are refused.
    const TextCase cases[] = {
        {"$1F", Ok, "31"},
        {"  -$10", Ok, "-16"},
        {"$FFFFFFFF", Ok, "-1"},
        {"$80000000", Ok, "-2147483648"},
        {"2147483647", Ok, "2147483647"},
        {"-2147483648", Ok, "-2147483648"},
        {"+0042", Ok, "42"},
        {"2147483648", No, ""},
        {"$100000000", No, ""},
        {"$", No, ""},
        {"$1G", No, ""},
        {"12 ", No, ""},
        {"1.0", No, ""},
        {"", No, ""},
    };
    for (const TextCase& c : cases)
        ExpectRead(ReadInteger(c.Text), c);
}

TEST(ExactText, NumbersAndFractions)
{
    // Each side of the slash may be a decimal or a $ integer, and the quotient is reduced: 1.5/0.5
    // = 3 and $10/4 = 16/4 = 4. A zero denominator is invalid.
    const TextCase cases[] = {
        {"$1F", Ok, "31"},    {"0.25", Ok, "1/4"}, {"2/3", Ok, "2/3"}, {" -4 / 6 ", Ok, "-2/3"},
        {"1.5/0.5", Ok, "3"}, {"$10/4", Ok, "4"},  {"1/0", No, ""},    {"1/0.0", No, ""},
        {"/2", No, ""},       {"2/", No, ""},      {"1/2/3", No, ""},  {"1e5000/2", Far, ""},
    };
    for (const TextCase& c : cases)
        ExpectRead(ReadFraction(c.Text), c);
    EXPECT_EQ(ReadNumber("2/3").Status, No);
}

TEST(ExactText, LongIntegersOfAFractionAreReadInFull)
{
    // The decimal grammar reads only 63 characters; a value's own text is
    // read whole.
    const std::string digits = "1" + std::string(99, '0');
    EXPECT_EQ(ReadFraction("-" + digits + "/3").Value.ToText(), "-" + digits + "/3");
    EXPECT_EQ(ReadFraction(digits).Value.ToText(), digits);
    // ReadNumber keeps the 63-character limit, so only the 1 and the first 62 zeros are read.
    EXPECT_EQ(ReadNumber(digits).Value.ToText(), digits.substr(0, 63));
}
