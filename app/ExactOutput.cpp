/*
 * Turns exact rationals into the text of result lines. An element shows as its fraction text
 * unless that text is longer than MaxFractionLength; then a decimal computed from the exact value
 * stands in, and a flag is raised. The matrix and equation writers build whole lines from
 * ElementText and hand them to the matrix output. EndResult, called once a result is done, writes
 * the note if any element fell back and clears the flag.
 */
#include "ExactOutput.h"

#include "ExactRounding.h"

QString TExactOutput::ElementText(const Exact::TRational& X)
{
    const std::string text = X.ToText();
    if (static_cast<int>(text.size()) <= MaxFractionLength)
        return QString::fromStdString(text);
    FLong = true;
    const std::optional<long double> x = Exact::ToLongDouble(X);
    if (!x)  // beyond even the extended range: only the exact text can tell it
        return QString::fromStdString(text);
    // Integers take the output's element format and other values its scientific format, so a long
    // fraction never shows as a cut-off plain decimal.
    return X.IsInteger() ? FOutput.ElementText(*x) : FOutput.Format_Scientific(*x);
}

void TExactOutput::WriteMatrix(const Exact::TRationalMatrix& M)
{
    for (int i = 1; i <= M.Rows(); ++i) {
        QString line = QStringLiteral("[ ");
        for (int j = 1; j <= M.Cols(); ++j)
            line += ElementText(M.Get(i, j)) + QLatin1Char(' ');
        line += QLatin1Char(']');
        WriteLine(line);
    }
}

void TExactOutput::WriteCharacteristicEquation(const Exact::TRationalVector& C)
{
    const int n = static_cast<int>(C.size());
    // Each coefficient is written as its sign and its magnitude, so a negative one shows as "
    // -3/2" and never as " +-3/2".
    auto term = [this](const Exact::TRational& v) {
        return (v.Sign() >= 0 ? QStringLiteral(" +") : QStringLiteral(" -")) +
               ElementText(v.Sign() >= 0 ? v : -v);
    };
    QString line = QStringLiteral("Characteristic equation: X^") + QString::number(n);
    for (int i = 1; i <= n - 1; ++i)
        line += term(C[static_cast<std::size_t>(i - 1)]) + QStringLiteral("*X^") + QString::number(n - i);
    // With n = 2 and C = {-5, 6}, the line is "Characteristic equation: X^2 -5*X^1 +6 = 0", and
    // the constant term takes no power of X.
    line += term(C[static_cast<std::size_t>(n - 1)]) + QStringLiteral(" = 0");
    WriteLine(line);
}

void TExactOutput::WriteLine(const QString& Line)
{
    FOutput.Write_Whole(Line);
}

void TExactOutput::EndResult()
{
    if (FLong)
        WriteLine(QStringLiteral("(fractions longer than 40 characters are shown as decimals)"));
    FLong = false;
}
