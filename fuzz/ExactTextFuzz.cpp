// Feeds random text to the exact number readers and holds them to the
// application's decimal conversions: a text has an exact value exactly when
// the conversion accepts it (but for the refused ends of the range), the
// exact value rounded once is the conversion's value, and an exact value's
// own text reads back as that value.
//
// Input: one byte chooses the reader (its value modulo 4), the next is the
// decimal separator (ASCII, else "."), the rest is the text, one character
// per byte.
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ExactRounding.h"
#include "ExactText.h"
#include "TextToNumber.h"

using namespace Exact;

namespace {

[[noreturn]] void Fail(const char* what, const std::u16string& text)
{
    std::string shown;  // printable ASCII as it is, everything else as \xXX
    for (const char16_t c : text) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(c));
        shown += c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c)) : std::string(escaped);
    }
    std::fprintf(stderr, "ExactTextFuzz: %s: [%s]\n", what, shown.c_str());
    std::abort();
}

QString Qt(const std::u16string& text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

void CheckDecimal(const std::u16string& text, char16_t separator)
{
    const TTextValue exact = ReadDecimal(text, separator);
    long double converted = 0.0L;
    bool accepted = true;
    try {
        converted = TextToFloat(Qt(text), QChar(separator));
    } catch (const EConvertError&) {
        accepted = false;
    }
    switch (exact.Status) {
    case TTextStatus::Exact: {
        if (!accepted)
            Fail("an exact value for a text the conversion refuses", text);
        const auto rounded = ToLongDouble(exact.Value);
        if (!rounded || *rounded != converted)
            Fail("the exact value rounds to another value than the conversion's", text);
        break;
    }
    case TTextStatus::Invalid:
        if (accepted)
            Fail("no exact value for a text the conversion accepts", text);
        break;
    case TTextStatus::OutOfRange:
        if (accepted && converted != 0.0L)
            Fail("out of range, yet the conversion gives a non-zero value", text);
        break;
    }
}

void CheckInteger(const std::u16string& text)
{
    const TTextValue exact = ReadInteger(text);
    try {
        const std::int32_t converted = TextToInteger(Qt(text));
        if (exact.Status != TTextStatus::Exact || exact.Value != TRational(converted))
            Fail("the exact integer differs from the conversion's", text);
    } catch (const EConvertError&) {
        if (exact.Status != TTextStatus::Invalid)
            Fail("an exact integer for a text the conversion refuses", text);
    }
}

// An exact value's text ("p/q" or "p") reads back as the same value.
void CheckRoundTrip(const std::u16string& text, char16_t separator)
{
    const TTextValue exact = ReadFraction(text, separator);
    if (exact.Status != TTextStatus::Exact)
        return;
    const TTextValue back = ReadFraction(exact.Value.ToText());
    if (back.Status != TTextStatus::Exact || back.Value != exact.Value)
        Fail("an exact value's text does not read back as the value", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size < 2)
        return 0;
    const char16_t separator = bytes[1] < 0x80 ? bytes[1] : u'.';
    const std::u16string text(bytes + 2, bytes + size);
    switch (bytes[0] % 4) {
    case 0: CheckDecimal(text, separator); break;
    case 1: CheckInteger(text); break;
    case 2: CheckRoundTrip(text, separator); break;
    default: {
        // A number text is a decimal one, else an integer one.
        const TTextValue number = ReadNumber(text, separator);
        const TTextValue decimal = ReadDecimal(text, separator);
        const TTextValue integer = ReadInteger(text);
        const TTextValue& expected = decimal.Status != TTextStatus::Invalid ? decimal : integer;
        if (number.Status != expected.Status || number.Value != expected.Value)
            Fail("a number text is read neither as decimal nor as integer", text);
        break;
    }
    }
    return 0;
}
