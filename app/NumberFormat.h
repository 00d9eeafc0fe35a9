// The number texts of the main window's output: scientific notation with a
// chosen number of significant digits, and the general form for whole
// numbers. Free functions, so that they can be exercised without a window.
#pragma once

#include <QString>

// Scientific notation with `Accuracy` significant digits (bounded to 2..18),
// rounded from the exact decimal value of `Value`, halfway cases away from
// zero: "-1.23E+03", "5.00E-01", "0.00E+00". The exponent has at least two
// digits.
QString Format_Scientific(long double Value, int Accuracy, const QString& DecimalSeparator);

// The general form: the digits of a whole number below 10^15 in magnitude
// ("57", "-3"). Other values show at most 15 significant digits without
// trailing zeros, in exponent form ("1.5E20", "2E-7") when the decimal
// exponent is below -5 or above 14.
QString Format_General(long double Value, const QString& DecimalSeparator);
