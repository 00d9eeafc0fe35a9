/*
 * Builds the copy texts for a matrix in four formats and the output pane's context menu that
 * offers them. WrittenMatrixAt finds the block of "[ ... ]" rows around a line of the output text,
 * and WrittenMatrixCopy turns those rows back into text, or through Exchange into Octave, CSV or
 * LaTeX. CurrentMatrixCopy instead reads Matrix1 from the engine and formats each element through
 * TMatrixOutput. CreateOutputMenu links the two: it finds the matrix under the click and gives
 * each copy action a text made in advance.
 */
#include "MatrixCopy.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>
#include <string>

#include "MatrixOutput.h"
#include "MatrixText.h"
#include "TextToNumber.h"

using namespace Kelvor;

namespace {

// The elements of a written row, or nothing when the line is not one.
std::optional<QStringList> RowElements(const QString& line)
{
    if (!line.startsWith(QLatin1String("[ ")) || !line.endsWith(u']'))
        return std::nullopt;
    // This drops the leading "[ " and the final "]". For example, "[ 1 2 ]" (size 7) gives mid(2,
    // 4) = "1 2 ", which splits into "1" and "2".
    return line.mid(2, line.size() - 3).split(u' ', Qt::SkipEmptyParts);
}

QString Lines(const QStringList& lines)
{
    // Every line ends with a newline, the last one included.
    return lines.join(u'\n') + u'\n';
}

QString Formatted(const Exchange::TMatrixData& data, TCopyFormat format)
{
    switch (format) {
    case TCopyFormat::Octave: return QString::fromStdString(Exchange::OctaveText(data));
    case TCopyFormat::Csv: return QString::fromStdString(Exchange::CsvText(data));
    case TCopyFormat::Latex: return QString::fromStdString(Exchange::LatexText(data));
    case TCopyFormat::Text: break;
    }
    // Text gives an empty string here, so callers handle Text before calling this.
    return {};
}

}  // namespace

std::optional<TWrittenMatrix> WrittenMatrixAt(const QStringList& Lines, int Index)
{
    if (Index < 0 || Index >= Lines.size() || !RowElements(Lines[Index]))
        return std::nullopt;
    // The row at Index fixes the width; a neighbour only joins the run if it has the same number
    // of elements.
    const qsizetype width = RowElements(Lines[Index])->size();
    auto isRow = [&](qsizetype k) {
        const std::optional<QStringList> elements = RowElements(Lines[k]);
        return elements && elements->size() == width;
    };
    qsizetype first = Index, last = Index;
    while (first > 0 && isRow(first - 1))
        --first;
    while (last + 1 < Lines.size() && isRow(last + 1))
        ++last;
    // A neighbouring line that starts a row but was cut short (or has
    // another width) leaves the matrix's extent in doubt.
    auto startsRow = [&](qsizetype k) { return k >= 0 && k < Lines.size() && Lines[k].startsWith(u'['); };
    // For example, a row "[ 1 2" that lost its "]" just above the run, or a row with three
    // elements next to a run of two, gives no matrix.
    if (startsRow(first - 1) || startsRow(last + 1))
        return std::nullopt;
    TWrittenMatrix matrix;
    for (qsizetype k = first; k <= last; ++k) {
        matrix.Lines << Lines[k];
        matrix.Elements << *RowElements(Lines[k]);
    }
    return matrix;
}

QString CurrentMatrixCopy(const TKelvor& Engine, const TMatrixOutput& Output, TCopyFormat Format)
{
    // Clamping keeps a negative or oversized count from driving the loops beyond 0..MaxDim.
    const int rows = std::clamp<int>(Engine.RowNr1, 0, MaxDim),
              cols = std::clamp<int>(Engine.ColNr1, 0, MaxDim);
    Exchange::TMatrixData data{rows, cols, {}, {}};
    QStringList lines;
    for (int i = 1; i <= rows; ++i) {
        QString line = QStringLiteral("[ ");
        for (int j = 1; j <= cols; ++j) {
            const QString text = Output.ElementText(Engine.Matrix1(i, j));
            line += text + u' ';
            data.Values.push_back(Engine.Matrix1(i, j));
            // LaTeX shows the elements as written.
            if (Format == TCopyFormat::Latex)
                data.Texts.push_back(text.toStdString());
        }
        // The cut is made after "]" is added, so a row longer than MaxLineLength loses its "]",
        // just as it does in the output.
        lines << (line + u']').left(TMatrixOutput::MaxLineLength);
    }
    if (Format == TCopyFormat::Text)
        return Lines(lines);
    return Formatted(data, Format);
}

QString WrittenMatrixCopy(const TWrittenMatrix& Matrix, TCopyFormat Format, QChar DecimalSeparator)
{
    if (Format == TCopyFormat::Text)
        return Lines(Matrix.Lines);
    const int rows = static_cast<int>(Matrix.Elements.size());
    const int cols = rows > 0 ? static_cast<int>(Matrix.Elements[0].size()) : 0;
    // Values holds rows*cols zeros; the elements reach the formatter only as Texts.
    Exchange::TMatrixData data{rows, cols, std::vector<Real>(static_cast<std::size_t>(rows * cols)), {}};
    for (const QStringList& row : Matrix.Elements)
        for (QString text : row) {
            if (Format != TCopyFormat::Latex)
                text.replace(DecimalSeparator, u'.');
            data.Texts.push_back(text.toStdString());
        }
    return Formatted(data, Format);
}

QMenu* CreateOutputMenu(QPlainTextEdit& Output, const QPoint& Pos)
{
    QMenu* menu = Output.createStandardContextMenu(Pos);
    const QString text = Output.toPlainText();
    const std::optional<TWrittenMatrix> matrix =
        WrittenMatrixAt(text.split(u'\n'), Output.cursorForPosition(Pos).blockNumber());
    if (!matrix)
        return menu;
    menu->addSeparator();
    const struct {
        const char* Name;
        const char* Caption;
        TCopyFormat Format;
    } items[] = {
        {"OutputCopyAsText", "Copy as Te&xt", TCopyFormat::Text},
        {"OutputCopyAsOctave", "Copy as &Octave", TCopyFormat::Octave},
        {"OutputCopyAsCSV", "Copy as C&SV", TCopyFormat::Csv},
        {"OutputCopyAsLaTeX", "Copy as &LaTeX", TCopyFormat::Latex},
    };
    for (const auto& item : items) {
        QAction* action = menu->addAction(QString::fromLatin1(item.Caption));
        action->setObjectName(QString::fromLatin1(item.Name));
        QObject::connect(action, &QAction::triggered, menu,
                         [copy = WrittenMatrixCopy(*matrix, item.Format, LocaleDecimalSeparator())] {
                             QGuiApplication::clipboard()->setText(copy);
                         });
    }
    return menu;
}
