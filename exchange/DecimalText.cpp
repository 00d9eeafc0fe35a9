/*
 * Reads and writes decimal texts for Kelvor::Real values. ReadAnyDecimal serves both the narrow
 * and the UTF-16 forms: it checks the text's form itself, rebuilds it as ASCII with a point and
 * leaves the rounding to strtold_l in the "C" locale. ExactDigits prints a positive long double's
 * full expansion through snprintf. ShortestText cuts those digits to growing lengths, rounds each
 * length down and up, and formats the candidates with Compose. It keeps the first candidate that
 * ReadDecimal and the Real conversion bring back to the same bytes.
 */
#include "DecimalText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <vector>

namespace Exchange {

namespace {

template <typename TChar>
bool IsDigit(TChar c)
{
    return c >= '0' && c <= '9';
}

// Decimal text of plain ASCII converted in the "C" locale, whatever the
// process locale says the decimal point is.
long double ParseAsciiDecimal(const std::string& ascii, bool& overflow)
{
    // Created once on the first call and kept for the life of the process.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    errno = 0;
    const long double value = strtold_l(ascii.c_str(), nullptr, cLocale);
    // Only overflow to infinity is refused; ERANGE from underflow keeps the tiny or zero value
    // strtold_l gives.
    overflow = errno == ERANGE && std::isinf(value);
    return value;
}

std::string Compose(bool negative, TDigits d)
{
    while (d.Digits.size() > 1 && d.Digits.back() == '0')
        d.Digits.pop_back();
    const int count = static_cast<int>(d.Digits.size());
    std::string text = negative ? "-" : "";
    // Digits "15" with Exponent -20 give "1.5e-20"; exponents -5 to 14 stay positional.
    if (d.Exponent < -5 || d.Exponent >= 15) {
        text += d.Digits[0];
        if (count > 1)
            text += '.' + d.Digits.substr(1);
        return text + 'e' + std::to_string(d.Exponent);
    }
    if (d.Exponent < 0)
        return text + "0." + std::string(static_cast<std::size_t>(-d.Exponent - 1), '0') + d.Digits;
    const int whole = d.Exponent + 1;
    // Digits "12" with Exponent 3: whole is 4, so two zeros are appended and the text is "1200".
    if (count <= whole)
        return text + d.Digits + std::string(static_cast<std::size_t>(whole - count), '0');
    return text + d.Digits.substr(0, static_cast<std::size_t>(whole)) + '.' +
           d.Digits.substr(static_cast<std::size_t>(whole));
}

bool ReadsBackTo(const std::string& text, Kelvor::Real x)
{
    const std::optional<long double> value = ReadDecimal(text);
    if (!value)
        return false;
    try {
        // Compares the stored bytes, not long double values, because several long doubles store as
        // the same Real.
        return SameBytes(Kelvor::Real(*value), x);
    } catch (const Kelvor::EFloatingPointError&) {
        return false;  // rounded up beyond the largest Real
    }
}

template <typename TChar>
std::optional<long double> ReadAnyDecimal(std::basic_string_view<TChar> text, TChar decimalSeparator)
{
    // Characters past the limit are ignored, not refused.
    const std::basic_string_view<TChar> read = text.substr(0, DecimalTextLimit);
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < read.size() && read[i] == ' ')
            ++i;
    };
    auto takeDigits = [&] {
        const std::size_t start = i;
        while (i < read.size() && IsDigit(read[i]))
            ++i;
        std::string digits;
        for (std::size_t k = start; k < i; ++k)
            digits += static_cast<char>(read[k]);
        return digits;
    };
    skipBlanks();
    std::string ascii;
    if (i < read.size() && (read[i] == '+' || read[i] == '-'))
        ascii += static_cast<char>(read[i++]);
    const std::string whole = takeDigits();
    std::string fraction;
    if (i < read.size() && read[i] == decimalSeparator) {
        ++i;
        fraction = takeDigits();
    }
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    // An empty whole part becomes "0", so ".5" is passed on as "0.5".
    ascii += (whole.empty() ? std::string("0") : whole) + '.' + fraction;
    if (i < read.size() && (read[i] == 'E' || read[i] == 'e')) {
        ++i;
        ascii += 'e';
        if (i < read.size() && (read[i] == '+' || read[i] == '-'))
            ascii += static_cast<char>(read[i++]);
        const std::string exponent = takeDigits();
        if (exponent.empty())
            return std::nullopt;
        ascii += exponent;
    }
    skipBlanks();
    if (i != read.size())
        return std::nullopt;
    bool overflow = false;
    const long double value = ParseAsciiDecimal(ascii, overflow);
    if (overflow)
        return std::nullopt;
    return value;
}

}  // namespace

// The complete decimal expansion of a finite positive value: M x 2^t with
// M < 2^64 has at most 20.3 + 0.699 |t| significant digits, and glibc's
// printf prints them exactly when asked for that many.
TDigits ExactDigits(long double value)
{
    int binaryExponent = 0;
    std::frexp(value, &binaryExponent);
    // t is the power of two of the significand's lowest bit. With 64 significand bits and a value
    // of 1, frexp gives 1, so t is -63 and precision is 25 + 44 = 69, above the bound of about
    // 64.3 digits.
    const int t = binaryExponent - std::numeric_limits<long double>::digits;
    const int precision = 25 + std::abs(t) * 7 / 10;
    std::vector<char> text(static_cast<std::size_t>(precision) + 32);
    std::snprintf(text.data(), text.size(), "%.*Le", precision, value);
    TDigits result;
    const char* p = text.data();
    // Takes every digit before the exponent and skips the point; the digits after 'e' become
    // Exponent.
    for (; *p != 'e' && *p != '\0'; ++p)
        if (IsDigit(*p))
            result.Digits.push_back(*p);
    if (*p == 'e')
        result.Exponent = std::atoi(p + 1);
    while (result.Digits.size() > 1 && result.Digits.back() == '0')
        result.Digits.pop_back();
    return result;
}

std::optional<long double> ReadDecimal(std::string_view text, char decimalSeparator)
{
    return ReadAnyDecimal(text, decimalSeparator);
}

std::optional<long double> ReadDecimal(std::u16string_view text, char16_t decimalSeparator)
{
    return ReadAnyDecimal(text, decimalSeparator);
}

std::string ShortestText(Kelvor::Real x)
{
    const long double value = x;
    // Negative zero compares equal to zero and also yields "0".
    if (value == 0)
        return "0";
    const bool negative = value < 0;
    const TDigits exact = ExactDigits(std::fabs(value));
    // The texts that read back to x form an interval around it, not always
    // centred on it (the binade's lower end, the rounding through long
    // double), so both neighbours of each length are tried, the nearer
    // first.
    for (std::size_t n = 1; n <= exact.Digits.size(); ++n) {
        TDigits down{exact.Digits.substr(0, n), exact.Exponent};
        // At full length the digits are the exact value and need no test.
        if (n == exact.Digits.size())
            return Compose(negative, down);  // every digit: x itself
        TDigits up = down;
        std::size_t k = n;
        // A carry through nines: for 9.96 cut to two digits, "99" becomes "00", then "100" with
        // its last digit dropped, which is "10" with the exponent raised to 1.
        while (k > 0 && up.Digits[k - 1] == '9')
            up.Digits[--k] = '0';
        if (k > 0) {
            ++up.Digits[k - 1];
        } else {
            up.Digits.insert(up.Digits.begin(), '1');
            up.Digits.pop_back();
            ++up.Exponent;
        }
        // The first dropped digit decides which neighbour is tried first; the other one is still
        // tried if the first fails.
        const bool upNearer = exact.Digits[n] >= '5';
        const std::string first = Compose(negative, upNearer ? up : down);
        if (ReadsBackTo(first, x))
            return first;
        const std::string second = Compose(negative, upNearer ? down : up);
        if (ReadsBackTo(second, x))
            return second;
    }
    return Compose(negative, exact);
}

}  // namespace Exchange
