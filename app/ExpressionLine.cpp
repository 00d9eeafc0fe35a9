/*
 * Keeps the submitted lines and a position among them, where FHistory.size() stands for the line
 * being typed. Up and Down move that position through Recall; submitting appends the line and
 * sends the position back to the end. The paste key and the context menu's Paste both go through
 * PasteText, so a pasted block of numbers arrives as a matrix literal.
 */
#include "ExpressionLine.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

#include <memory>

#include "Accessibility.h"
#include "PastedBlock.h"

TExpressionLine::TExpressionLine(QWidget* parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("ExpressionLine"));
    setPlaceholderText(QStringLiteral("Type an expression, e.g. A = [1 2; 3 4] or inv(A)*B"));
    Describe(this, QStringLiteral("Expression"),
             QStringLiteral("A line of the expression language; Return evaluates it, Up and Down recall "
                            "earlier lines, Escape clears it"));
}

void TExpressionLine::InsertAtCursor(const QString& Text)
{
    insert(Text);
    setFocus();
}

void TExpressionLine::SetHistory(const QStringList& Lines)
{
    FHistory = Lines;
    // Starting at the end means the first Up recalls the newest line, and any half-typed text is
    // dropped.
    FPosition = FHistory.size();
    FTyped.clear();
}

void TExpressionLine::PasteText(const QString& Text)
{
    insert(PastedExpression(Text));
}

void TExpressionLine::contextMenuEvent(QContextMenuEvent* e)
{
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        // Recent toolkits name the item; older ones are known by its text.
        if (action->objectName() == QLatin1String("edit-paste") ||
            action->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste")) {
            // The item's own link to the widget's paste is cut, so a click pastes once, through
            // PasteText.
            action->disconnect(this);
            connect(action, &QAction::triggered, this,
                    [this] { PasteText(QGuiApplication::clipboard()->text()); });
            break;
        }
    }
    menu->exec(e->globalPos());
}

void TExpressionLine::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste)) {
        PasteText(QGuiApplication::clipboard()->text());
        return;
    }
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const QString line = text();
        // A blank line is neither submitted nor added to the history.
        if (line.trimmed().isEmpty())
            return;
        FHistory.append(line);
        FPosition = FHistory.size();
        FTyped.clear();
        clear();
        emit Submitted(line);
        return;
    }
    case Qt::Key_Up: Recall(-1); return;
    case Qt::Key_Down: Recall(+1); return;
    case Qt::Key_Escape:
        clear();
        FPosition = FHistory.size();
        return;
    default: QLineEdit::keyPressEvent(e);
    }
}

void TExpressionLine::Recall(int Step)
{
    const qsizetype next = FPosition + Step;
    // Up at the oldest line, or Down on the line being typed, does nothing.
    if (next < 0 || next > FHistory.size())
        return;
    // Leaving the end saves the unfinished line, so stepping down past the newest entry brings it
    // back.
    if (FPosition == FHistory.size())
        FTyped = text();
    FPosition = next;
    setText(FPosition == FHistory.size() ? FTyped : FHistory[FPosition]);
}
