// Number texts. Rounding works on the exact decimal expansion of the binary
// value (glibc's printf prints every digit exactly when asked for enough of
// them), so a value that lies exactly halfway rounds away from zero and one
// just below halfway rounds down, whatever the printf rounding mode.
#include "NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "DecimalText.h"

namespace {

// A finite positive value rounded to `count` significant digits, halfway
// cases away from zero; a carry out of the first digit raises the exponent.
Exchange::TDigits RoundedDecimal(long double value, int count)
{
    Exchange::TDigits exact = Exchange::ExactDigits(value);
    Exchange::TDigits result{exact.Digits.substr(0, static_cast<std::size_t>(count)), exact.Exponent};
    result.Digits.resize(static_cast<std::size_t>(count), '0');
    if (exact.Digits.size() > static_cast<std::size_t>(count) && exact.Digits[count] >= '5') {
        int k = count - 1;
        for (; k >= 0 && result.Digits[k] == '9'; --k)
            result.Digits[k] = '0';
        if (k >= 0) {
            ++result.Digits[k];
        } else {
            result.Digits.insert(result.Digits.begin(), '1');
            result.Digits.pop_back();
            ++result.Exponent;
        }
    }
    return result;
}

QString NonFiniteText(long double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString ExponentText(int exponent, bool plusSign, int minimumDigits)
{
    QString text = exponent < 0 ? QStringLiteral("-") : (plusSign ? QStringLiteral("+") : QString());
    return text + QString::number(std::abs(exponent)).rightJustified(minimumDigits, QLatin1Char('0'));
}

}  // namespace

QString Format_Scientific(long double Value, int Accuracy, const QString& DecimalSeparator)
{
    if (!std::isfinite(Value))
        return NonFiniteText(Value);
    const int digits = std::clamp(Accuracy, 2, 18);
    Exchange::TDigits d;
    if (Value == 0)
        d = {std::string(static_cast<std::size_t>(digits), '0'), 0};
    else
        d = RoundedDecimal(std::fabs(Value), digits);
    QString text = Value < 0 ? QStringLiteral("-") : QString();
    text += QLatin1Char(d.Digits[0]);
    text += DecimalSeparator;
    text += QString::fromLatin1(d.Digits.data() + 1, digits - 1);
    text += QLatin1Char('E');
    text += ExponentText(d.Exponent, true, 2);
    return text;
}

QString Format_General(long double Value, const QString& DecimalSeparator)
{
    if (!std::isfinite(Value))
        return NonFiniteText(Value);
    if (Value == std::trunc(Value) && std::fabs(Value) < 1e15L)
        return QString::number(static_cast<qlonglong>(Value));

    constexpr int GeneralDigits = 15;
    Exchange::TDigits d = RoundedDecimal(std::fabs(Value), GeneralDigits);
    while (d.Digits.size() > 1 && d.Digits.back() == '0')
        d.Digits.pop_back();
    const QString digits = QString::fromStdString(d.Digits);
    QString text = Value < 0 ? QStringLiteral("-") : QString();
    if (d.Exponent < -5 || d.Exponent >= GeneralDigits) {
        text += digits.left(1);
        if (digits.size() > 1)
            text += DecimalSeparator + digits.mid(1);
        return text + QLatin1Char('E') + ExponentText(d.Exponent, false, 1);
    }
    if (d.Exponent < 0)
        return text + QLatin1Char('0') + DecimalSeparator + QString(-d.Exponent - 1, QLatin1Char('0')) +
               digits;
    const int whole = d.Exponent + 1;
    text += digits.left(whole).leftJustified(whole, QLatin1Char('0'));
    if (digits.size() > whole)
        text += DecimalSeparator + digits.mid(whole);
    return text;
}
