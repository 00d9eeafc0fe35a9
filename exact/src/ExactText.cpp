#include "ExactText.h"

#include <cstdint>
#include <string>

namespace Exact {

namespace {

constexpr std::size_t DecimalTextLimit = 63;  // characters of a decimal text that are read

// The decimal value's order of magnitude bounds the work: beyond these
// powers of ten the value is certainly outside the extended range, and no
// exponent larger than this is ever materialised.
constexpr long MagnitudeAbove = 4934;   // 10^4933 > the largest extended value
constexpr long MagnitudeBelow = -4952;  // 10^-4952 < half the smallest one
constexpr long ExponentCap = 1000000;   // saturates an exponent's digits

// Value of an ASCII digit in the given base, or -1.
int DigitValue(char16_t c, int base)
{
    int value = -1;
    if (c >= u'0' && c <= u'9')
        value = c - u'0';
    else if (c >= u'a' && c <= u'f')
        value = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        value = c - u'A' + 10;
    return value < base ? value : -1;
}

std::string TakeDigits(std::u16string_view text, std::size_t& i)
{
    std::string digits;
    while (i < text.size() && DigitValue(text[i], 10) >= 0)
        digits += static_cast<char>(text[i++]);
    return digits;
}

TTextValue Invalid()
{
    return {};
}

TTextValue OutOfRange()
{
    return {TTextStatus::OutOfRange, {}};
}

TTextValue ExactValue(TRational value)
{
    return {TTextStatus::Exact, std::move(value)};
}

// Whether |x| lies where the extended conversion neither overflows nor
// gives zero: below 2^16384 - 2^16319 (from there on, rounding to nearest
// gives infinity) and above 2^-16446 (half the smallest subnormal, which
// rounds to zero).
bool WithinExtendedRange(const TRational& x)
{
    TRational magnitude = x.Sign() < 0 ? -x : x;
    TRational top;
    fmpz_one(fmpq_numref(top.Raw()));
    fmpz_mul_2exp(fmpq_numref(top.Raw()), fmpq_numref(top.Raw()), 16384);
    TRational below = 1;
    fmpz_mul_2exp(fmpq_numref(below.Raw()), fmpq_numref(below.Raw()), 16319);
    top -= below;
    TRational bottom;
    fmpq_set_si(bottom.Raw(), 1, 1);
    fmpq_div_2exp(bottom.Raw(), bottom.Raw(), 16446);
    return magnitude < top && magnitude > bottom;
}

// sign x digits x 10^exponent, digits without leading zeros.
TTextValue ScaledDecimal(bool negative, const std::string& digits, long exponent)
{
    if (digits.empty())
        return ExactValue(0);
    const long magnitude = exponent + static_cast<long>(digits.size());
    if (magnitude > MagnitudeAbove || magnitude < MagnitudeBelow)
        return OutOfRange();
    TRational value;
    fmpz_set_str(fmpq_numref(value.Raw()), digits.c_str(), 10);
    fmpz_t power;
    fmpz_init(power);
    fmpz_set_ui(power, 10);
    fmpz_pow_ui(power, power, static_cast<ulong>(exponent < 0 ? -exponent : exponent));
    if (exponent < 0)
        fmpz_set(fmpq_denref(value.Raw()), power);
    else
        fmpz_mul(fmpq_numref(value.Raw()), fmpq_numref(value.Raw()), power);
    fmpz_clear(power);
    fmpq_canonicalise(value.Raw());
    if (negative)
        value = -value;
    if (!WithinExtendedRange(value))
        return OutOfRange();
    return ExactValue(std::move(value));
}

// An exponent's digits as a number, saturated at the cap.
long ExponentValue(const std::string& digits)
{
    long value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > ExponentCap)
            return ExponentCap;
    }
    return value;
}

std::u16string Widened(std::string_view text)
{
    std::u16string wide;
    wide.reserve(text.size());
    for (const char c : text)
        wide += static_cast<char16_t>(static_cast<unsigned char>(c));
    return wide;
}

char16_t Widened(char c)
{
    return static_cast<char16_t>(static_cast<unsigned char>(c));
}

// Blanks, an optional sign, decimal digits of any number, blanks: the
// integer's exact value; Invalid for any other text.
TTextValue WholeInteger(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    const std::string digits = TakeDigits(text, i);
    while (i < text.size() && text[i] == u' ')
        ++i;
    if (digits.empty() || i != text.size())
        return Invalid();
    TRational value;
    fmpz_set_str(fmpq_numref(value.Raw()), digits.c_str(), 10);
    return ExactValue(negative ? -value : value);
}

// A plain integer in full, else a number text.
TTextValue FractionPart(std::u16string_view text, char16_t separator)
{
    TTextValue value = WholeInteger(text);
    if (value.Status == TTextStatus::Invalid)
        value = ReadNumber(text, separator);
    return value;
}

}  // namespace

TTextValue ReadDecimal(std::u16string_view text, char16_t separator)
{
    const std::u16string_view read = text.substr(0, DecimalTextLimit);
    std::size_t i = 0;
    while (i < read.size() && read[i] == u' ')
        ++i;
    bool negative = false;
    if (i < read.size() && (read[i] == u'+' || read[i] == u'-'))
        negative = read[i++] == u'-';
    const std::string whole = TakeDigits(read, i);
    std::string fraction;
    if (i < read.size() && read[i] == separator) {
        ++i;
        fraction = TakeDigits(read, i);
    }
    if (whole.empty() && fraction.empty())
        return Invalid();
    long exponent = 0;
    if (i < read.size() && (read[i] == u'E' || read[i] == u'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < read.size() && (read[i] == u'+' || read[i] == u'-'))
            negativeExponent = read[i++] == u'-';
        const std::string digits = TakeDigits(read, i);
        if (digits.empty())
            return Invalid();
        exponent = negativeExponent ? -ExponentValue(digits) : ExponentValue(digits);
    }
    while (i < read.size() && read[i] == u' ')
        ++i;
    if (i != read.size())
        return Invalid();
    std::string digits = whole + fraction;
    digits.erase(0, digits.find_first_not_of('0'));
    return ScaledDecimal(negative, digits, exponent - static_cast<long>(fraction.size()));
}

TTextValue ReadInteger(std::u16string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    int base = 10;
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    }
    // Checked after every digit, so the accumulator stays far below 2^64.
    const std::uint64_t bound = base == 16 ? 0xFFFFFFFFu : negative ? 2147483648u : 2147483647u;
    std::uint64_t magnitude = 0;
    const std::size_t firstDigit = i;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0)
            break;
        magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (magnitude > bound)
            return Invalid();
    }
    if (i == firstDigit || i != text.size())
        return Invalid();
    // Two's complement over 32 bits, also for the bit patterns of "$" texts.
    std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    if (negative)
        bits = 0u - bits;
    return ExactValue(static_cast<std::int64_t>(static_cast<std::int32_t>(bits)));
}

TTextValue ReadNumber(std::u16string_view text, char16_t separator)
{
    TTextValue value = ReadDecimal(text, separator);
    if (value.Status == TTextStatus::Invalid)
        value = ReadInteger(text);
    return value;
}

TTextValue ReadFraction(std::u16string_view text, char16_t separator)
{
    const std::size_t slash = text.find(u'/');
    if (slash == std::u16string_view::npos)
        return FractionPart(text, separator);
    TTextValue numerator = FractionPart(text.substr(0, slash), separator);
    const TTextValue denominator = FractionPart(text.substr(slash + 1), separator);
    if (numerator.Status == TTextStatus::Invalid || denominator.Status == TTextStatus::Invalid ||
        (denominator.Status == TTextStatus::Exact && denominator.Value.IsZero()))
        return Invalid();
    if (numerator.Status != TTextStatus::Exact || denominator.Status != TTextStatus::Exact)
        return OutOfRange();
    numerator.Value /= denominator.Value;
    return numerator;
}

TTextValue ReadDecimal(std::string_view text, char separator)
{
    return ReadDecimal(Widened(text), Widened(separator));
}

TTextValue ReadInteger(std::string_view text)
{
    return ReadInteger(Widened(text));
}

TTextValue ReadNumber(std::string_view text, char separator)
{
    return ReadNumber(Widened(text), Widened(separator));
}

TTextValue ReadFraction(std::string_view text, char separator)
{
    return ReadFraction(Widened(text), Widened(separator));
}

}  // namespace Exact
