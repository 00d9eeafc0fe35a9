// A main window for the application tests: fixed random draws, recorded
// message boxes, and the current matrix read and written as rows of doubles.
#pragma once

#include <QAction>
#include <QList>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStringList>

#include <stdexcept>

#include "Kelvoruse.h"

using TRows = QList<QList<double>>;

struct TShownMessage {
    TMessageKind Kind;
    QString Title;
    QString Text;
    QMessageBox::StandardButtons Buttons;
};

// A window whose random draws come from Draws and whose message boxes are
// recorded in Messages and answered with Answer.
class Harness {
public:
    explicit Harness(QList<int> startupDraws = {0, 0})
        : Draws(std::move(startupDraws)),
          Form(nullptr, [this](int k) {
              Ranges << k;
              if (Draws.isEmpty())
                  throw std::runtime_error("test draw sequence exhausted");
              return Draws.takeFirst();
          })
    {
        Form.SetMessageBoxHandler([this](TMessageKind kind, const QString& title, const QString& text,
                                         QMessageBox::StandardButtons buttons) {
            Messages.append({kind, title, text, buttons});
            return Answer;
        });
        Ranges.clear();
    }

    Kelvor::TKelvor& Engine() { return *Form.Kelvor1; }

    // Makes `rows` the current matrix.
    void SetMatrix(const TRows& rows)
    {
        Engine().RowNr1 = static_cast<Kelvor::Integer>(rows.size());
        Engine().ColNr1 = static_cast<Kelvor::Integer>(rows.isEmpty() ? 0 : rows[0].size());
        for (int i = 0; i < rows.size(); ++i)
            for (int j = 0; j < rows[i].size(); ++j)
                Engine().Matrix1(i + 1, j + 1) = static_cast<long double>(rows[i][j]);
    }

    TRows CurrentMatrix()
    {
        TRows rows;
        for (int i = 1; i <= Engine().RowNr1; ++i) {
            rows.append(QList<double>());
            for (int j = 1; j <= Engine().ColNr1; ++j)
                rows.last().append(static_cast<double>(static_cast<long double>(Engine().Matrix1(i, j))));
        }
        return rows;
    }

    QStringList Lines() const
    {
        const QString text = Form.Memo1->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }

    // Triggers a menu item on an empty text area and returns what it wrote.
    QStringList Run(const QString& itemName)
    {
        Form.Memo1->clear();
        Item(itemName)->trigger();
        return Lines();
    }

    QAction* Item(const QString& name) const
    {
        QAction* item = Form.findChild<QAction*>(name);
        if (!item)
            throw std::runtime_error("no menu item " + name.toStdString());
        return item;
    }

    QList<int> Draws;
    QList<int> Ranges;
    QList<TShownMessage> Messages;
    QMessageBox::StandardButton Answer = QMessageBox::Ok;
    TMatrixForm Form;
};

// The values as the engine stores them.
inline TRows AsStored(TRows rows)
{
    for (QList<double>& row : rows)
        for (double& x : row)
            x = static_cast<double>(static_cast<long double>(Kelvor::Real(x)));
    return rows;
}
