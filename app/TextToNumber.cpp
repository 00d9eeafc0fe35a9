/*
 * Converts typed text to 32-bit integers and long doubles. Integers are parsed by hand here;
 * floats go to Exchange::ReadDecimal with the separator given by the caller or the locale. Every
 * refusal throws EConvertError, whose message quotes the whole text.
 */
#include "TextToNumber.h"

#include <QLocale>
#include <optional>
#include <string_view>

#include "DecimalText.h"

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
    // Only the first character of the locale's separator is used.
    return separator.isEmpty() ? QChar(u'.') : separator.front();
}

namespace {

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
    // Letters above the base count as non-digits: 'a' is 10 and is refused in base 10, ending the
    // digit loop.
    return value < base ? value : -1;
}

}  // namespace

std::int32_t TextToInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    // Only blanks before the sign are skipped, so "- 5" is refused.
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
        // "-2147483648" passes with magnitude 2147483648, while "2147483648" exceeds its bound of
        // 2147483647 and is refused. For "$", nine significant digits exceed 0xFFFFFFFF.
        if (magnitude > bound)
            RefuseInteger(text);
    }
    // No digits at all ("", "-", "$") or anything after them, trailing blanks included, is
    // refused.
    if (i == firstDigit || i != text.size())
        RefuseInteger(text);
    std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    // "-$10" gives 0 - 16 = 0xFFFFFFF0, read as -16; "-2147483648" gives 0x80000000, which stays
    // 0x80000000 after negation.
    if (negative)
        bits = 0u - bits;  // two's complement, also for the bit patterns of "$" texts
    return static_cast<std::int32_t>(bits);
}

long double TextToFloat(const QString& text, QChar decimalSeparator)
{
    // The exchange formats read numbers by the same rules, so the grammar
    // lives there.
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                    static_cast<std::size_t>(text.size()));
    const std::optional<long double> value = Exchange::ReadDecimal(units, decimalSeparator.unicode());
    // ReadDecimal returns nothing for any text its grammar refuses or whose value is out of range.
    if (!value)
        RefuseFloat(text);
    return *value;
}
