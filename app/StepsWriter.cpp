/*
 * Writes the steps of eliminations as text lines through a TMatrixOutput. TStepsWriter receives
 * the engine's floating-point steps through observer callbacks. Started decides once per
 * elimination whether working matrices are written, and ColumnFinished follows that decision.
 * TExactStepsWriter writes the steps of the exact rational routines and decides per column.
 * TObserverScope installs an observer on the engine for its own lifetime and then restores the
 * previous observer.
 */
#include "StepsWriter.h"

#include <algorithm>
#include <cmath>

using namespace Kelvor;

namespace {

QString Row(int k)
{
    return QStringLiteral("R") + QString::number(k);
}

// "R2 <- R2 - 3 R1"; the sign of the factor turns the minus into a plus, and
// a factor of magnitude 1 is not written.
QString SubtractionLine(int Target, int Source, bool Negative, bool One, const QString& Magnitude)
{
    // Subtracting a negative factor is written as an addition. For example, target 2, source 1 and
    // factor -3 give "R2 <- R2 + 3 R1".
    QString line = Row(Target) + QStringLiteral(" <- ") + Row(Target) +
                   (Negative ? QStringLiteral(" + ") : QStringLiteral(" - "));
    if (!One)
        line += Magnitude + QLatin1Char(' ');
    return line + Row(Source);
}

QString InterchangeLine(int Row1, int Row2)
{
    return Row(Row1) + QStringLiteral(" <-> ") + Row(Row2);
}

QString NoPivotLine(int Column)
{
    return QStringLiteral("Column %1: no pivot").arg(Column);
}

QString ColumnHeading(int Column)
{
    return QStringLiteral("After column %1:").arg(Column);
}

// An exact coefficient: integers plain, fractions in parentheses.
QString RationalText(const Exact::TRational& X)
{
    const QString text = QString::fromStdString(X.ToText());
    return X.IsInteger() ? text : QLatin1Char('(') + text + QLatin1Char(')');
}

}  // namespace

// --- The engine's steps --------------------------------------------------------

// A residue such as 1e-17 is written as it is, not as the 0 a matrix shows.
QString TStepsWriter::Number(long double X) const
{
    // Non-whole values always go to scientific notation, even below 1e-10, where ElementText would
    // print "0". Whole values print as integers, or in scientific notation outside the 32-bit
    // range.
    return X == std::trunc(X) ? FOutput.ElementText(X) : FOutput.Format_Scientific(X);
}

void TStepsWriter::Started(TEliminationKind, const TStepMatrix& Start)
{
    // FMatrices must be set here before any ColumnFinished call of the same elimination, because
    // it depends on the start matrix's row count.
    FMatrices = StepsShowMatrices(FChoice, Start.Rows());
}

void TStepsWriter::Interchanged(int Row1, int Row2)
{
    FOutput.Write_Message(InterchangeLine(Row1, Row2));
}

void TStepsWriter::RowSubtracted(int Target, int Source, long double Factor, int, int)
{
    // A zero factor leaves the row unchanged, so no line is written.
    if (Factor == 0)
        return;
    const long double magnitude = std::fabs(Factor);
    FOutput.Write_Message(SubtractionLine(Target, Source, Factor < 0, magnitude == 1, Number(magnitude)));
}

void TStepsWriter::RowDivided(int Row, long double Divisor, int, int)
{
    if (Divisor == 1)
        return;
    // A divisor of -4 gives "R3 <- (-1/4) R3". The sign stays outside the magnitude text.
    const QString scale = (Divisor < 0 ? QStringLiteral("(-1/") : QStringLiteral("(1/")) +
                          Number(std::fabs(Divisor)) + QLatin1Char(')');
    FOutput.Write_Message(::Row(Row) + QStringLiteral(" <- ") + scale + QLatin1Char(' ') + ::Row(Row));
}

void TStepsWriter::ColumnFinished(int Column, int, TEliminationPhase Phase, const TStepMatrix& Now)
{
    if (!FMatrices)
        return;
    // The Below phase gets the plain heading; any other phase is labelled as working above the
    // pivot.
    FOutput.Write_Message(Phase == TEliminationPhase::Below
                              ? ColumnHeading(Column)
                              : QStringLiteral("After column %1, above the pivot:").arg(Column));
    WriteMatrix(Now);
}

void TStepsWriter::NoPivot(int Column)
{
    FOutput.Write_Message(NoPivotLine(Column));
}

// The pivots as the determinant's factors, each as the steps write numbers,
// and the value as the Determinant command writes it.
void TStepsWriter::DeterminantFound(const TStepMatrix& Reduced, int Interchanges, long double Value)
{
    QString line = QStringLiteral("det = ");
    // An odd number of interchanges negates the product of the diagonal pivots, taken over
    // min(rows, cols) entries.
    if (Interchanges % 2 != 0)
        line += QLatin1Char('-');
    for (int i = 1; i <= std::min(Reduced.Rows(), Reduced.Cols()); ++i)
        line += QLatin1Char('(') + Number(Reduced(i, i)) + QLatin1Char(')');
    FOutput.Write_Message(line + QStringLiteral(" = ") + FOutput.Format_Scientific(Value));
}

// Write_Matrix sets tiny elements to 0 in what it writes: it writes a copy,
// so the engine's working matrix stays as the elimination left it.
void TStepsWriter::WriteMatrix(const TStepMatrix& M)
{
    TMatrix copy{};
    // The sizes are capped at MaxDim, as Write_Matrix also clamps, so elements beyond that limit
    // are neither copied nor written.
    const int rows = std::min(M.Rows(), MaxDim);
    const int cols = std::min(M.Cols(), MaxDim);
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j)
            copy(i, j) = M(i, j);
    FOutput.Write_Matrix(copy, static_cast<Integer>(rows), static_cast<Integer>(cols));
}

// --- The exact routines' steps ---------------------------------------------------

void TExactStepsWriter::Interchange(int First, int Second)
{
    FOutput.Write_Message(InterchangeLine(First, Second));
}

void TExactStepsWriter::RowUpdate(int Target, const Exact::TRational& Factor, int Source)
{
    if (Factor.IsZero())
        return;
    // The sign goes into the plus or minus of the line. A magnitude equal to 1 drops the
    // coefficient: "R2 <- R2 - R1".
    const Exact::TRational magnitude = Factor.Sign() < 0 ? -Factor : Factor;
    FOutput.Write_Message(SubtractionLine(Target, Source, Factor.Sign() < 0, magnitude == Exact::TRational(1),
                                          RationalText(magnitude)));
}

void TExactStepsWriter::Scaling(int Row, const Exact::TRational& Factor)
{
    FOutput.Write_Message(::Row(Row) + QStringLiteral(" <- ") + RationalText(Factor) + QLatin1Char(' ') +
                          ::Row(Row));
}

void TExactStepsWriter::ColumnFinished(int Column, const Exact::TRationalMatrix& Working)
{
    // This is decided on each call from the working matrix's rows, since there is no Started
    // callback here.
    if (!StepsShowMatrices(FChoice, Working.Rows()))
        return;
    FOutput.Write_Message(ColumnHeading(Column));
    for (int i = 1; i <= Working.Rows(); ++i) {
        QString line = QStringLiteral("[ ");
        for (int j = 1; j <= Working.Cols(); ++j)
            line += QString::fromStdString(Working.Get(i, j).ToText()) + QLatin1Char(' ');
        FOutput.Write_Message(line + QLatin1Char(']'));
    }
}

void TExactStepsWriter::NoPivot(int Column, const Exact::TRationalMatrix&)
{
    FOutput.Write_Message(NoPivotLine(Column));
}

void TExactStepsWriter::WriteDeterminant(const Exact::TPivotProduct& Pivots, const Exact::TRational& Value)
{
    // With fewer than three pivots, the determinant line is not written.
    if (Pivots.Pivots.size() < 3)
        return;
    QString line = QStringLiteral("det = ");
    if (Pivots.Negated)
        line += QLatin1Char('-');
    for (const Exact::TRational& p : Pivots.Pivots)
        line += QLatin1Char('(') + QString::fromStdString(p.ToText()) + QLatin1Char(')');
    FOutput.Write_Message(line + QStringLiteral(" = ") + QString::fromStdString(Value.ToText()));
}

std::unique_ptr<TExactStepsWriter> MakeExactStepsWriter(TMatrixOutput& Output, TStepsChoice Choice)
{
    // Callers get nullptr for Off and must check for it before attaching the writer.
    if (Choice == TStepsChoice::Off)
        return nullptr;
    return std::make_unique<TExactStepsWriter>(Output, Choice);
}

// --- Attaching -------------------------------------------------------------------

TObserverScope::TObserverScope(TKelvor& Engine, TEliminationObserver* Observer)
    : FEngine(Engine), FPrevious(Engine.EliminationObserver())
{
    // The previous observer was taken in the initializer before this replacement. The destructor
    // puts it back, so scopes can nest.
    FEngine.SetEliminationObserver(Observer);
}

TObserverScope::~TObserverScope()
{
    FEngine.SetEliminationObserver(FPrevious);
}
