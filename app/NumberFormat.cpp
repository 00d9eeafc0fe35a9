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

namespace {

// Significant decimal digits d1 d2 ... of a positive value d1.d2... x 10^Exponent.
struct TDecimal {
    std::string Digits;
    int Exponent = 0;
};

// The complete decimal expansion of a finite positive value.
TDecimal ExactDecimal(long double value)
{
    // value = M x 2^t with an integer M < 2^64. M x 2^t has at most
    // 20.3 + 0.302 t significant digits when t >= 0, and M x 5^-t / 10^-t at
    // most 20.3 + 0.699 |t| when t < 0; asking for more leaves only zeros at
    // the end, so the printed digits are exact.
    int binaryExponent = 0;
    std::frexp(value, &binaryExponent);
    const int t = binaryExponent - std::numeric_limits<long double>::digits;
    const int precision = 25 + std::abs(t) * 7 / 10;
    std::vector<char> text(static_cast<std::size_t>(precision) + 32);
    std::snprintf(text.data(), text.size(), "%.*Le", precision, value);

    // The text reads d.ddd...e+XX.
    TDecimal result;
    const char* p = text.data();
    result.Digits.reserve(static_cast<std::size_t>(precision) + 1);
    for (; *p != 'e' && *p != '\0'; ++p)
        if (*p >= '0' && *p <= '9')
            result.Digits.push_back(*p);
    if (*p == 'e')
        result.Exponent = std::atoi(p + 1);
    return result;
}

// A finite positive value rounded to `count` significant digits, halfway
// cases away from zero; a carry out of the first digit raises the exponent.
TDecimal RoundedDecimal(long double value, int count)
{
    TDecimal exact = ExactDecimal(value);
    TDecimal result{exact.Digits.substr(0, static_cast<std::size_t>(count)), exact.Exponent};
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
    TDecimal d;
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
    TDecimal d = RoundedDecimal(std::fabs(Value), GeneralDigits);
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
