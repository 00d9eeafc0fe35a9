// The one-line input of the expression language under the text area: Return
// hands the line on, Up and Down walk the lines handed on in this run, Escape
// clears the line.
#pragma once

#include <QLineEdit>
#include <QStringList>

class TExpressionLine : public QLineEdit {
    Q_OBJECT

public:
    explicit TExpressionLine(QWidget* parent = nullptr);

    // Puts Text in at the cursor and gives the line the focus.
    void InsertAtCursor(const QString& Text);
    // Inserts a pasted text, a block of numbers as a matrix literal
    // (PastedExpression); the paste key and the context menu's Paste come here.
    void PasteText(const QString& Text);

    // The lines handed on, oldest first; a new history starts the walk at
    // its end.
    const QStringList& History() const { return FHistory; }
    void SetHistory(const QStringList& Lines);

signals:
    void Submitted(const QString& Line);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void Recall(int Step);

    QStringList FHistory;
    qsizetype FPosition = 0;  // FHistory.size() is the line being typed
    QString FTyped;           // what was typed before Up was first pressed
};
