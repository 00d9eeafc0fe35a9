#include "PastedBlock.h"

#include <QRegularExpression>
#include <QStringView>

namespace {

// Blanks are white space other than the tab, which separates cells.
bool IsBlank(QChar c)
{
    return c.isSpace() && c != u'\t';
}

QStringView TrimBlanks(QStringView text)
{
    while (!text.isEmpty() && IsBlank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && IsBlank(text.back()))
        text.chop(1);
    return text;
}

QStringList SplitPastedLine(QStringView line, bool commaSeparates)
{
    QStringList cells;
    QString cell;
    bool closedByBlanks = false;  // the last cell ended at a run of blanks
    for (QChar c : line) {
        if (c == u'\t' || c == u';' || (commaSeparates && c == u',')) {
            // Blanks before a separator belong to it.
            if (!closedByBlanks)
                cells << cell;
            cell.clear();
            closedByBlanks = false;
        } else if (IsBlank(c)) {
            if (!cell.isEmpty()) {
                cells << cell;
                cell.clear();
                closedByBlanks = true;
            }
        } else {
            cell += c;
            closedByBlanks = false;
        }
    }
    if (!closedByBlanks)
        cells << cell;
    return cells;
}

// A CSV field copied with its quotes: the quotes go, a doubled one inside
// stays as one.
QString Unquoted(const QString& cell)
{
    if (cell.size() < 2 || !cell.startsWith(u'"') || !cell.endsWith(u'"'))
        return cell;
    return cell.mid(1, cell.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

// The one-line form "[1 2; 3 4]": the whole text between one pair of
// brackets, holding a semicolon, or no comma (a printed row in a
// decimal-comma locale holds commas and never a semicolon).
bool IsBracketedMatrix(QStringView text)
{
    text = text.trimmed();
    if (!text.startsWith(u'[') || !text.endsWith(u']') || text.count(u'[') != 1 || text.count(u']') != 1)
        return false;
    return text.contains(u';') || !text.contains(u',');
}

// Its rows end at semicolons and line breaks; commas and blanks separate
// its elements, whose decimal separator is always a point and becomes the
// locale's, so that the grid reads them.
QList<QStringList> SplitBracketedMatrix(QStringView text, QChar decimalSeparator)
{
    text = text.trimmed();
    QString inside = text.mid(1, text.size() - 2).toString();
    inside.replace(u';', u'\n').replace(u'\r', u'\n');
    QList<QStringList> rows;
    for (const QString& part : inside.split(u'\n')) {
        const QStringView row = TrimBlanks(part);
        if (row.isEmpty())
            continue;
        QStringList cells = SplitPastedLine(row, true);
        for (QString& cell : cells)
            cell.replace(u'.', decimalSeparator);
        rows << cells;
    }
    return rows;
}

}  // namespace

QList<QStringList> SplitPastedBlock(const QString& text, QChar decimalSeparator)
{
    if (IsBracketedMatrix(text))
        return SplitBracketedMatrix(text, decimalSeparator);
    // Lines end at CR LF, CR or LF. Split by hand: a regular expression
    // matches nothing in text that is not valid UTF-16 (a lone surrogate).
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const bool commaSeparates = decimalSeparator == u'.';
    QList<QStringList> rows;
    for (const QString& line : lines.split(u'\n')) {
        QStringView row = TrimBlanks(line);
        if (row.startsWith(u'['))
            row = row.mid(1);
        if (row.endsWith(u']'))
            row.chop(1);
        row = TrimBlanks(row);
        if (row.isEmpty())
            continue;
        QStringList cells = SplitPastedLine(row, commaSeparates);
        for (QString& cell : cells)
            cell = Unquoted(cell);
        rows << cells;
    }
    return rows;
}

QString PastedExpression(const QString& text)
{
    if (!text.contains(u'\n') && !text.contains(u'\r') && !text.contains(u'\t'))
        return text;
    // The expression line holds one line: a run of line breaks becomes one
    // blank. By hand, not by a regular expression, which matches nothing in
    // text that is not valid UTF-16 (a lone surrogate) and so would keep the
    // breaks.
    QString flat;
    flat.reserve(text.size());
    bool afterBreak = false;
    for (const QChar c : text) {
        const bool lineBreak = c == u'\r' || c == u'\n';
        if (!lineBreak)
            flat += c;
        else if (!afterBreak)
            flat += u' ';
        afterBreak = lineBreak;
    }
    const bool decimalComma = text.contains(u';') && !text.trimmed().startsWith(u'[');
    const QList<QStringList> rows = SplitPastedBlock(text, decimalComma ? u',' : u'.');
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?(/[+-]?\\d+)?$"));
    QStringList literalRows;
    for (const QStringList& row : rows) {
        if (row.size() != rows[0].size())
            return flat.trimmed();
        QStringList cells;
        for (QString cell : row) {
            if (decimalComma)
                cell.replace(u',', u'.');
            if (!number.match(cell).hasMatch())
                return flat.trimmed();
            cells << cell;
        }
        literalRows << cells.join(u' ');
    }
    if (literalRows.isEmpty())
        return flat.trimmed();
    return QStringLiteral("[") + literalRows.join(QStringLiteral("; ")) + QStringLiteral("]");
}
