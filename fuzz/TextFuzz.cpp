// Feeds random text to the integer and floating-point conversions and random
// values and accuracies to the number formats. A conversion either returns or
// throws its conversion error, with the message that quotes the whole text;
// it accepts exactly the texts of its grammar; and the number texts have
// their shape and stand for the value within half a unit of their last digit.
// Pasted blocks split into cells that hold no separator and lose nothing
// but separators, blanks, the brackets around rows and CSV quotes.
#include <fuzzer/FuzzedDataProvider.h>

#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "NumberFormat.h"
#include "PastedBlock.h"
#include "TextToNumber.h"

namespace {

[[noreturn]] void Fail(const char* what, const QString& detail)
{
    std::string shown;  // printable ASCII as it is, everything else as \uXXXX
    for (const QChar c : detail) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            shown += static_cast<char>(c.unicode());
        else
            shown += QString::asprintf("\\u%04X", c.unicode()).toStdString();
    }
    std::fprintf(stderr, "TextFuzz: %s: [%s]\n", what, shown.c_str());
    std::abort();
}

// A long double printed by the C library (Qt's own printf has no long double).
QString Printed(const char* format, long double value)
{
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return QString::fromLatin1(text);
}

// Mostly short ASCII texts with the characters that matter, sometimes any
// UTF-16 code units (lone surrogates included), sometimes long texts.
QString AnyText(FuzzedDataProvider& data)
{
    static const char16_t Alphabet[] = u" +-$0123456789abcdefABCDEFeE.,x\t";
    QString text;
    const std::size_t length = data.ConsumeIntegralInRange<std::size_t>(0, 80);
    const int kind = data.ConsumeIntegralInRange(0, 3);
    for (std::size_t k = 0; k < length && data.remaining_bytes() > 0; ++k) {
        if (kind == 0)
            text += QChar(data.ConsumeIntegral<char16_t>());
        else
            text += QChar(Alphabet[data.ConsumeIntegralInRange<std::size_t>(0, std::size(Alphabet) - 2)]);
    }
    return text;
}

QChar AnySeparator(FuzzedDataProvider& data)
{
    switch (data.ConsumeIntegralInRange(0, 4)) {
    case 0: return QChar(u'.');
    case 1: return QChar(u',');
    case 2: return QChar(u'\x066B');  // Arabic decimal separator
    default: {
        // Any character of the basic plane; regional settings never name a
        // half of a surrogate pair.
        const QChar c(data.ConsumeIntegral<char16_t>());
        return c.isSurrogate() ? QChar(u'.') : c;
    }
    }
}

// Any long double that arithmetic can produce: zero, subnormals, normal
// values over the whole range, infinities and NaN.
long double AnyValue(FuzzedDataProvider& data)
{
    switch (data.ConsumeIntegralInRange(0, 9)) {
    case 0: return 0.0L;
    case 1: return std::numeric_limits<long double>::infinity();
    case 2: return std::numeric_limits<long double>::quiet_NaN();
    case 3: return static_cast<long double>(data.ConsumeIntegral<std::int32_t>()) / 8;
    default: break;
    }
    const auto mantissa = data.ConsumeIntegral<std::uint64_t>();
    const int exponent = data.ConsumeIntegralInRange(-16500, 16450);
    const long double value = std::ldexp(static_cast<long double>(mantissa), exponent);
    return data.ConsumeBool() ? -value : value;
}

template <typename F>
bool Refused(F f, const QString& expectedMessage)
{
    try {
        f();
    } catch (const EConvertError& e) {
        // The error keeps its message in UTF-8, so a lone surrogate of the
        // text comes back as a replacement character: compare in UTF-8.
        if (e.Message() != QString::fromStdString(expectedMessage.toStdString()))
            Fail("wrong message", e.Message() + QStringLiteral(" instead of ") + expectedMessage);
        return true;
    }
    return false;
}

// The integer grammar, told independently of the converter: the value by
// Qt's own 64-bit conversion.
void CheckInteger(const QString& text)
{
    static const QRegularExpression Decimal(QStringLiteral("^ *([+-]?)([0-9]+)\\z"));
    static const QRegularExpression Hex(QStringLiteral("^ *([+-]?)\\$([0-9A-Fa-f]+)\\z"));
    bool valid = false;
    std::int32_t expected = 0;
    if (const auto m = Decimal.match(text); m.hasMatch()) {
        bool ok = false;
        const qlonglong v = (m.captured(1) + m.captured(2)).toLongLong(&ok);
        valid = ok && v >= INT32_MIN && v <= INT32_MAX;
        expected = static_cast<std::int32_t>(v);
    } else if (const auto h = Hex.match(text); h.hasMatch()) {
        bool ok = false;
        const qulonglong bits = h.captured(2).toULongLong(&ok, 16);
        valid = ok && bits <= 0xFFFFFFFFu;
        std::uint32_t pattern = static_cast<std::uint32_t>(bits);
        if (h.captured(1) == QLatin1String("-"))
            pattern = 0u - pattern;
        expected = static_cast<std::int32_t>(pattern);
    }
    std::int32_t got = 0;
    const QString message = QStringLiteral("'%1' is not a valid integer value").arg(text);
    const bool refused = Refused([&] { got = TextToInteger(text); }, message);
    if (refused == valid)
        Fail(valid ? "integer refused" : "integer accepted", text);
    if (valid && got != expected)
        Fail("integer value", text + QStringLiteral(" gave ") + QString::number(got));
}

void CheckFloat(const QString& text, QChar separator)
{
    const QString read = text.left(63);
    const QString sep = QRegularExpression::escape(QString(separator));
    const QRegularExpression grammar(
        QStringLiteral("^ *[+-]?([0-9]+(%1[0-9]*)?|%1[0-9]+)([eE][+-]?[0-9]+)? *\\z").arg(sep));
    const bool valid = grammar.match(read).hasMatch();
    long double got = 0;
    const QString message = QStringLiteral("'%1' is not a valid floating point value").arg(text);
    const bool refused = Refused([&] { got = TextToFloat(text, separator); }, message);
    // A valid text may still be refused when its magnitude is out of range.
    if (!valid && !refused)
        Fail("float accepted", text);
    if (!refused && !std::isfinite(got))
        Fail("float not finite", text);
}

// The text of a value with enough digits to identify it converts back to it.
void CheckFloatRoundTrip(long double value, QChar separator, int blanks)
{
    if (!std::isfinite(value))
        return;
    QString text = Printed("%.20Le", value);
    text.replace(u'.', separator);
    text = QString(blanks, u' ') + text + QString(blanks, u' ');
    if (text.size() > 63)
        return;
    long double back = 0;
    try {
        back = TextToFloat(text, separator);
    } catch (const EConvertError&) {
        if (separator.isDigit())
            return;  // a digit separator is read as a digit
        Fail("round trip refused", text);
    }
    if (back != value && !separator.isDigit())
        Fail("round trip value", text + Printed(" gave %.20Le", back));
}

// The number a number text stands for, read with '.' in the C locale.
long double ValueOf(QString text, const QString& separator)
{
    if (!separator.isEmpty())
        text.replace(separator, QStringLiteral("."));
    return std::strtold(text.toLatin1().constData(), nullptr);
}

void CheckScientific(long double value, int accuracy, const QString& separator)
{
    const QString text = Format_Scientific(value, accuracy, separator);
    if (!std::isfinite(value)) {
        const QString expected = std::isnan(value) ? QStringLiteral("NAN")
                                 : value < 0       ? QStringLiteral("-INF")
                                                   : QStringLiteral("INF");
        if (text != expected)
            Fail("non-finite text", text);
        return;
    }
    const int digits = std::clamp(accuracy, 2, 18);
    // The separator (any text) is taken out before the rest is matched.
    const qsizetype at = text.startsWith(u'-') ? 2 : 1;
    if (text.mid(at, separator.size()) != separator)
        Fail("scientific separator", text);
    static const QRegularExpression Shape(QStringLiteral("^(-?)([0-9])([0-9]*)E([+-])([0-9]{2,})\\z"));
    const auto m = Shape.match(text.left(at) + text.mid(at + separator.size()));
    if (!m.hasMatch() || m.capturedLength(3) != digits - 1)
        Fail("scientific shape", text);
    if ((m.captured(1) == QLatin1String("-")) != (value < 0))
        Fail("scientific sign", text);
    if (value == 0) {
        if (text != QStringLiteral("0%1%2E+00").arg(separator, QString(digits - 1, u'0')))
            Fail("scientific zero", text);
        return;
    }
    if (m.captured(2) == QLatin1String("0"))
        Fail("scientific leading zero", text);
    // Within half a unit in the last place, checked in extended precision
    // with a margin for the reading of the text and the subtraction.
    const int exponent = (m.captured(4) == QLatin1String("-") ? -1 : 1) * m.captured(5).toInt();
    const long double halfUnit = 0.5L * std::pow(10.0L, static_cast<long double>(exponent - digits + 1));
    const long double shown = ValueOf(m.captured(2) + u'.' + m.captured(3), QString()) *
                              std::pow(10.0L, static_cast<long double>(exponent));
    if (std::isfinite(shown) && std::isnormal(halfUnit) &&
        std::fabs(shown - std::fabs(value)) > halfUnit * (1 + 1e-15L) + std::fabs(shown) * 1e-17L)
        Fail("scientific value", text + Printed(" for %.21Le", value));
}

void CheckGeneral(long double value, const QString& separator)
{
    const QString text = Format_General(value, separator);
    if (!std::isfinite(value))
        return;
    if (value == std::trunc(value) && std::fabs(value) < 1e15L) {
        if (text != QString::number(static_cast<qlonglong>(value)))
            Fail("general whole number", text);
        return;
    }
    // Read back when the separator cannot be mistaken for a part of the number.
    if (separator.size() == 1 && !QStringLiteral("0123456789eE+-").contains(separator)) {
        const long double shown = ValueOf(text, separator);
        if (std::isnormal(value) && std::isfinite(shown) &&
            std::fabs(shown - value) > std::fabs(value) * 1e-14L)
            Fail("general value", text + Printed(" for %.21Le", value));
    }
}

// Mostly the characters that shape a pasted block, sometimes any UTF-16 code
// units.
QString AnyPastedText(FuzzedDataProvider& data)
{
    static const char16_t Alphabet[] = u" \t\r\n;,[]0123456789.-eEx\u00a0\u2028";
    QString text;
    const std::size_t length = data.ConsumeIntegralInRange<std::size_t>(0, 200);
    const bool any = data.ConsumeIntegralInRange(0, 3) == 0;
    for (std::size_t k = 0; k < length && data.remaining_bytes() > 0; ++k) {
        if (any)
            text += QChar(data.ConsumeIntegral<char16_t>());
        else
            text += QChar(Alphabet[data.ConsumeIntegralInRange<std::size_t>(0, std::size(Alphabet) - 2)]);
    }
    return text;
}

void CheckPastedBlock(const QString& text, QChar separator)
{
    const bool commaSeparates = separator == u'.';
    auto separates = [&](QChar c) {
        return c.isSpace() || c == u';' || (commaSeparates && c == u',');  // tabs and line breaks are spaces
    };
    // What the cells must hold between them: every other character, the
    // brackets apart, which are dropped only around rows, and CSV quotes.
    // With a decimal comma the one-line matrix form turns its points into
    // commas and its commas into separators, so neither is compared there.
    auto compared = [&](QChar c) {
        return c != u'[' && c != u']' && c != u'"' && (commaSeparates || (c != u'.' && c != u','));
    };
    QString kept;
    for (QChar c : text)
        if (!separates(c) && compared(c))
            kept += c;
    QString inCells;
    for (const QStringList& row : SplitPastedBlock(text, separator)) {
        if (row.isEmpty())
            Fail("empty row", text);
        for (const QString& cell : row) {
            for (QChar c : cell)
                if (separates(c))
                    Fail("separator in a cell", text);
            for (QChar c : cell)
                if (compared(c))
                    inCells += c;
        }
    }
    if (inCells != kept)
        Fail("characters lost or added", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    switch (data.ConsumeIntegralInRange(0, 4)) {
    case 0: CheckInteger(AnyText(data)); break;
    case 1: {
        const QChar separator = AnySeparator(data);
        CheckFloat(AnyText(data), separator);
        break;
    }
    case 2: {
        const QChar separator = AnySeparator(data);
        const int blanks = data.ConsumeIntegralInRange(0, 12);
        CheckFloatRoundTrip(AnyValue(data), separator, blanks);
        break;
    }
    case 3: {
        const QChar separator = data.ConsumeBool() ? QChar(u'.') : QChar(u',');
        const QString text = AnyPastedText(data);
        CheckPastedBlock(text, separator);
        // The expression line holds one line.
        const QString expression = PastedExpression(text);
        if (expression.contains(u'\n') || expression.contains(u'\r'))
            Fail("a line break in what the expression line takes", text);
        break;
    }
    default: {
        const int accuracy = data.ConsumeIntegral<int>();
        QString separator = data.ConsumeBool() ? QStringLiteral(".") : AnyText(data).left(2);
        if (separator.isEmpty() || !separator.isValidUtf16())
            separator = QStringLiteral(",");
        const long double value = AnyValue(data);
        CheckScientific(value, accuracy, separator);
        CheckGeneral(value, separator);
        break;
    }
    }
    return 0;
}
