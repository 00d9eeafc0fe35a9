#include "TextToNumber.h"

#include <QLocale>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

EConvertError::EConvertError(const QString& message) : FMessage(message.toStdString()) {}

const char* EConvertError::what() const noexcept
{
    return FMessage.c_str();
}

QString EConvertError::Message() const
{
    return QString::fromStdString(FMessage);
}

QChar LocaleDecimalSeparator()
{
    const QString separator = QLocale().decimalPoint();
    return separator.isEmpty() ? QChar(u'.') : separator.front();
}

namespace {

constexpr int FloatTextLimit = 63;  // characters of a floating-point text that are read

[[noreturn]] void RefuseInteger(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

[[noreturn]] void RefuseFloat(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

// Value of an ASCII digit in the given base, or -1.
int DigitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    return value < base ? value : -1;
}

bool IsDecimalDigit(QChar c)
{
    return DigitValue(c, 10) >= 0;
}

// Reads decimal digits from position i on and returns them as ASCII.
std::string TakeDigits(const QString& text, qsizetype& i)
{
    std::string digits;
    while (i < text.size() && IsDecimalDigit(text[i]))
        digits += static_cast<char>(text[i++].unicode());
    return digits;
}

// Decimal text of plain ASCII converted in the "C" locale, whatever the
// process locale says the decimal point is.
long double ParseAsciiDecimal(const std::string& ascii, bool& overflow)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    errno = 0;
    const long double value = strtold_l(ascii.c_str(), nullptr, cLocale);
    overflow = errno == ERANGE && std::isinf(value);
    return value;
}

}  // namespace

std::int32_t TextToInteger(const QString& text)
{
    qsizetype i = 0;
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
    // The bound is checked after every digit, so the accumulator never
    // exceeds 16 * 0xFFFFFFFF + 15 and cannot overflow.
    const std::uint64_t bound = base == 16 ? 0xFFFFFFFFu : negative ? 2147483648u : 2147483647u;
    std::uint64_t magnitude = 0;
    const qsizetype firstDigit = i;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0)
            break;
        magnitude = magnitude * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        if (magnitude > bound)
            RefuseInteger(text);
    }
    if (i == firstDigit || i != text.size())
        RefuseInteger(text);
    std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    if (negative)
        bits = 0u - bits;  // two's complement, also for the bit patterns of "$" texts
    return static_cast<std::int32_t>(bits);
}

long double TextToFloat(const QString& text, QChar decimalSeparator)
{
    const QString read = text.left(FloatTextLimit);
    qsizetype i = 0;
    while (i < read.size() && read[i] == u' ')
        ++i;
    std::string ascii;
    if (i < read.size() && (read[i] == u'+' || read[i] == u'-'))
        ascii += static_cast<char>(read[i++].unicode());
    const std::string whole = TakeDigits(read, i);
    std::string fraction;
    if (i < read.size() && read[i] == decimalSeparator) {
        ++i;
        fraction = TakeDigits(read, i);
    }
    if (whole.empty() && fraction.empty())
        RefuseFloat(text);
    ascii += (whole.empty() ? std::string("0") : whole) + '.' + fraction;
    if (i < read.size() && (read[i] == u'E' || read[i] == u'e')) {
        ++i;
        ascii += 'e';
        if (i < read.size() && (read[i] == u'+' || read[i] == u'-'))
            ascii += static_cast<char>(read[i++].unicode());
        const std::string exponent = TakeDigits(read, i);
        if (exponent.empty())
            RefuseFloat(text);
        ascii += exponent;
    }
    while (i < read.size() && read[i] == u' ')
        ++i;
    if (i != read.size())
        RefuseFloat(text);
    bool overflow = false;
    const long double value = ParseAsciiDecimal(ascii, overflow);
    if (overflow)
        RefuseFloat(text);
    return value;
}
