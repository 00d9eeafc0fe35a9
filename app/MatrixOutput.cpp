/*
 * Turns engine values into output lines that are handed to a line sink. Write_Message cuts each
 * line at MaxLineLength, while Write_Whole passes it on uncut. Write_Matrix writes one bracketed
 * line per row, with the element texts from ElementText. It also sets tiny non-whole elements to 0
 * in the caller's matrix. The number texts come from the free formatting functions, using the
 * engine's MatrixAccuracy and the locale's decimal separator.
 */
#include "MatrixOutput.h"

#include <algorithm>
#include <cmath>

#include "NumberFormat.h"
#include "TextToNumber.h"

using namespace Kelvor;

namespace {

constexpr long double TinyElement = 1e-10L;  // printed and stored as 0

}  // namespace

TMatrixOutput::TMatrixOutput(const TKelvor& Engine, TLineSink& Sink) : FEngine(Engine), FSink(Sink) {}

void TMatrixOutput::Write_Message(const QString& S)
{
    FSink.AppendLine(S.left(MaxLineLength));
}

void TMatrixOutput::Write_Whole(const QString& S)
{
    FSink.AppendLine(S);
}

void TMatrixOutput::Write_Matrix(TMatrix& M, Integer Rows, Integer Cols)
{
    // Negative counts write no rows, and counts above MaxDim are cut to MaxDim.
    const int rows = std::clamp<int>(Rows, 0, MaxDim);
    const int cols = std::clamp<int>(Cols, 0, MaxDim);
    for (int i = 1; i <= rows; ++i) {
        QString line = QStringLiteral("[ ");
        for (int j = 1; j <= cols; ++j) {
            const long double x = M(i, j);
            // Whole values are never changed. A value such as 5e-11 is stored as 0, and
            // ElementText also prints it as "0", so the text and the stored value agree.
            if (x != std::trunc(x) && std::fabs(x) < TinyElement)
                M(i, j) = Real();
            line += ElementText(x);
            line += QLatin1Char(' ');
        }
        line += QLatin1Char(']');
        Write_Message(line);
    }
}

QString TMatrixOutput::ElementText(long double X) const
{
    if (X == std::trunc(X)) {
        // Whole numbers beyond the 32-bit range are valid results too (powers
        // grow fast); they print like any other large value.
        if (X >= -2147483648.0L && X <= 2147483647.0L)
            return QString::number(static_cast<long long>(X));
        return Format_Scientific(X);
    }
    if (std::fabs(X) < TinyElement)
        return QStringLiteral("0");
    return Format_Scientific(X);
}

QString TMatrixOutput::Format_Scientific(long double X) const
{
    return ::Format_Scientific(X, FEngine.MatrixAccuracy, QString(LocaleDecimalSeparator()));
}

QString TMatrixOutput::Format_General(long double X) const
{
    return ::Format_General(X, QString(LocaleDecimalSeparator()));
}
