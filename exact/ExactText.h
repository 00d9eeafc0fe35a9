// Exact values of the number texts a user types: the entry grid's decimal
// texts, the "$" hexadecimal integers of the integer fields, and the "p/q"
// fractions of the expression line. Nothing is rounded: "0.1" is 1/10,
// "1e-3" is 1/1000, "$1F" is 31, "2/3" is 2/3.
//
// The grammars are those of the application's text conversions, character
// for character, so a text is accepted here exactly when the decimal
// conversion accepts it:
// - decimal: only the first 63 characters are read; optional blanks (the
//   space character), an optional sign, digits with an optional separator
//   and fraction digits (digits on at least one side), an optional exponent
//   ("E" or "e", an optional sign, at least one digit), optional blanks;
// - integer: leading blanks, an optional sign, decimal digits or "$" and
//   hexadecimal digits, nothing after them; decimal values within 32 bits,
//   hexadecimal ones a 32-bit pattern ("$FFFFFFFF" is -1, "-$10" is -16).
//
// Texts are UTF-16 code units, as the toolkit's strings hold them; the
// narrow overloads read each byte as one unit (exact for ASCII; any other
// byte is refused as no part of a number).
#pragma once

#include <string_view>

#include "ExactRational.h"

namespace Exact {

enum class TTextStatus : std::uint8_t {
    Exact,       // Value holds the text's exact value
    Invalid,     // not a number of the grammar, or a fraction over zero
    OutOfRange,  // a number beyond the extended range: the decimal conversion refuses it when too
                 // large and reads it as 0 when too small; no exact value is kept
};

struct TTextValue {
    TTextStatus Status = TTextStatus::Invalid;
    TRational Value;  // zero unless Status is Exact
};

// The decimal grammar with the given separator.
TTextValue ReadDecimal(std::u16string_view text, char16_t separator = u'.');
TTextValue ReadDecimal(std::string_view text, char separator = '.');

// The integer grammar.
TTextValue ReadInteger(std::u16string_view text);
TTextValue ReadInteger(std::string_view text);

// A decimal text, or else an integer text ("$1F").
TTextValue ReadNumber(std::u16string_view text, char16_t separator = u'.');
TTextValue ReadNumber(std::string_view text, char separator = '.');

// A number text, or two number texts around one "/" ("2/3", " -1.5 / 4 "):
// their quotient. Plain integers (blanks, a sign, digits) are read in full,
// however long, so every value's own text ("p/q" or "p") reads back as that
// value; other texts follow ReadNumber. A zero divisor makes the text
// Invalid.
TTextValue ReadFraction(std::u16string_view text, char16_t separator = u'.');
TTextValue ReadFraction(std::string_view text, char separator = '.');

}  // namespace Exact
