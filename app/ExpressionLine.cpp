#include "ExpressionLine.h"

#include <QKeyEvent>

#include "Accessibility.h"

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

void TExpressionLine::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const QString line = text();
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
    if (next < 0 || next > FHistory.size())
        return;
    if (FPosition == FHistory.size())
        FTyped = text();
    FPosition = next;
    setText(FPosition == FHistory.size() ? FTyped : FHistory[FPosition]);
}
