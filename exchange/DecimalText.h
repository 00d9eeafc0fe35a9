// Decimal texts of six-byte reals: reading one as the program reads every
// number a user types, and the shortest text that reads back to the same
// six bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Real.h"

namespace Exchange {

// A floating-point text as the program reads it: only the first 63
// characters count; optional blanks (spaces), an optional sign, digits with
// an optional decimal separator and fraction digits (digits on at least one
// side), an optional exponent ("E" or "e", an optional sign, at least one
// digit), optional blanks, and nothing else. The value is the decimal number
// correctly rounded to long double; nothing when the text is anything else
// or its magnitude lies beyond the long double range.
// The decimal separator is tested where a separator may stand, after the
// blanks in front, so any character may serve as one. The UTF-16 form
// reads the texts the user types, 63 code units of them.
inline constexpr int DecimalTextLimit = 63;
std::optional<long double> ReadDecimal(std::string_view text, char decimalSeparator = '.');
std::optional<long double> ReadDecimal(std::u16string_view text, char16_t decimalSeparator);

// The shortest decimal text (at most 14 significant digits: 13 do not
// always tell 40-bit significands apart) that ReadDecimal reads back to a
// value that stores as exactly these six bytes. Positional ("0.1", "-2.5",
// "123456") for decimal exponents -5 to 14, else "1.5e-20", "1e20". Zero
// is "0".
std::string ShortestText(Kelvor::Real x);

// Significant digits d1 d2 ... (no trailing zeros) of a positive value
// d1.d2... x 10^Exponent.
struct TDigits {
    std::string Digits;
    int Exponent = 0;
};
// The complete decimal expansion of a finite positive value.
TDigits ExactDigits(long double value);

}  // namespace Exchange
