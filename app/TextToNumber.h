// Conversions from the texts the user types (dialog fields, grid cells) to
// numbers, with the program's two conversion error messages.
//
// A blank is the space character; no other white space is accepted.
//
// Integer text: leading blanks, an optional "+" or "-", then either decimal
// digits or "$" followed by hexadecimal digits (either case), and nothing
// after them. Decimal values must lie in -2147483648..2147483647. A
// hexadecimal text denotes a 32-bit pattern of at most eight significant
// digits ("$FFFFFFFF" is -1, "$80000000" is -2147483648); a "-" in front
// negates that pattern in 32-bit two's complement ("-$10" is -16).
// Leading zeros are allowed in any number.
//
// Floating-point text: only the first 63 characters are read (a text that is
// longer is judged and converted by those alone). Optional blanks, an
// optional sign, digits with an optional decimal separator and fraction
// digits, an optional exponent ("E" or "e", an optional sign, at least one
// digit), optional blanks. Digits may be missing on one side of the
// separator ("5." is 5, ".5" is 0.5) but not on both. The value is the
// decimal number correctly rounded to long double. A magnitude beyond the
// long double range is refused; one below it becomes the nearest
// representable value (a subnormal or zero).
//
// Every refusal throws EConvertError; its message quotes the whole text as
// given, including the part beyond the 63rd character and any blanks.
#pragma once

#include <QChar>
#include <QString>
#include <cstdint>
#include <exception>
#include <string>

class EConvertError : public std::exception {
public:
    explicit EConvertError(const QString& message);
    const char* what() const noexcept override;  // the message in UTF-8
    QString Message() const;

private:
    std::string FMessage;
};

// The decimal separator of the user's regional settings ("." when the
// locale has none).
QChar LocaleDecimalSeparator();

// "'%s' is not a valid integer value" on any other text.
std::int32_t TextToInteger(const QString& text);

// "'%s' is not a valid floating point value" on any other text.
long double TextToFloat(const QString& text, QChar decimalSeparator = LocaleDecimalSeparator());
