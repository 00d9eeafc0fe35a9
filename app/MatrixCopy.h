// Copy as Text, Octave, CSV and LaTeX: the texts of the current matrix, or
// of a matrix as the output shows it, and the output's context menu that
// offers them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "Kelvor.h"

class QMenu;
class QPlainTextEdit;
class QPoint;
class TMatrixOutput;

enum class TCopyFormat { Text, Octave, Csv, Latex };

// A matrix as Write_Matrix wrote it: its lines, and each row's element texts.
struct TWrittenMatrix {
    QStringList Lines;
    QList<QStringList> Elements;
};

// The written matrix whose rows include line `Index` of `Lines`: the run of
// lines around it that each read "[ ... ]" with the same number of
// elements. Nothing when that line is not such a row, or a row of the run
// was cut short (it lacks its "]").
std::optional<TWrittenMatrix> WrittenMatrixAt(const QStringList& Lines, int Index);

// The current matrix (Matrix1, RowNr1 x ColNr1) in a format: Text its lines
// as Write_Matrix writes them and LaTeX its elements as written (at the
// current accuracy); Octave and CSV the shortest texts that read back to
// the same six-byte values. Nothing in the engine changes.
QString CurrentMatrixCopy(const Kelvor::TKelvor& Engine, const TMatrixOutput& Output, TCopyFormat Format);

// A written matrix in a format. Its texts as written are all there is to
// copy (they may be rounded to the accuracy of their time and need not be
// the current matrix), so Octave and CSV carry them too, with a decimal
// point in place of `DecimalSeparator`.
QString WrittenMatrixCopy(const TWrittenMatrix& Matrix, TCopyFormat Format, QChar DecimalSeparator);

// The output's context menu at `Pos` (in its viewport): its standard items,
// and when the line under Pos is a row of a written matrix, "Copy as Text",
// "Copy as Octave", "Copy as CSV" and "Copy as LaTeX", which put that
// matrix on the clipboard. The caller owns the menu.
QMenu* CreateOutputMenu(QPlainTextEdit& Output, const QPoint& Pos);
