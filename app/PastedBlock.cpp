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

}  // namespace

QList<QStringList> SplitPastedBlock(const QString& text, QChar decimalSeparator)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const bool commaSeparates = decimalSeparator == u'.';
    QList<QStringList> rows;
    for (const QString& line : text.split(lineBreak)) {
        QStringView row = TrimBlanks(line);
        if (row.startsWith(u'['))
            row = row.mid(1);
        if (row.endsWith(u']'))
            row.chop(1);
        row = TrimBlanks(row);
        if (!row.isEmpty())
            rows << SplitPastedLine(row, commaSeparates);
    }
    return rows;
}
