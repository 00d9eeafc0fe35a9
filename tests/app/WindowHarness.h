// A main window for the application tests: fixed random draws, recorded
// message boxes, and the current matrix read and written as rows of doubles.
#pragma once

#include <QAction>
#include <QList>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStringList>

#include <optional>
#include <stdexcept>

#include "Accessibility.h"
#include "Kelvoruse.h"
#include "MatrixRows.h"

struct TShownMessage {
    TMessageKind Kind;
    QString Title;
    QString Text;
    QMessageBox::StandardButtons Buttons;
};

// A found child of a window or dialog; throws when there is none.
template <typename T>
T* Child(const QObject& parent, const QString& name)
{
    T* child = parent.findChild<T*>(name);
    if (!child)
        throw std::runtime_error("no child " + name.toStdString());
    return child;
}

// A window whose random draws come from Draws and whose message boxes are
// recorded in Messages and answered with Answer (or, with RecordMessages
// false, shown as the window's own). Dialogs, font, colour and print dialogs
// go through the answers installed below, or are the window's own; the file
// dialogs answer with OpenPath and SavePath (nothing: cancelled). The window
// keeps no settings, so every test starts from the defaults.
class Harness {
public:
    explicit Harness(QList<int> startupDraws = {0, 0}) : Draws(std::move(startupDraws)), Form(Services())
    {
        Ranges.clear();
    }

    Kelvor::TKelvor& Engine() { return Form.Engine(); }
    QPlainTextEdit* Memo() const { return Child<QPlainTextEdit>(Form, QStringLiteral("Memo1")); }

    void SetMatrix(const TRows& rows) { ::SetMatrix(Engine(), rows); }
    TRows CurrentMatrix() { return ::CurrentMatrix(Engine()); }

    QStringList Lines() const
    {
        const QString text = Memo()->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }

    // Triggers a menu item on an empty text area and returns what it wrote.
    QStringList Run(const QString& itemName)
    {
        Memo()->clear();
        Item(itemName)->trigger();
        return Lines();
    }

    QAction* Item(const QString& name) const { return Child<QAction>(Form, name); }

    QList<int> Draws;
    QList<int> Ranges;
    QList<TShownMessage> Messages;
    QMessageBox::StandardButton Answer = QMessageBox::Ok;
    bool RecordMessages = true;
    TDialogRunner DialogRunner;
    TFontChooser FontChooser;
    TColorChooser ColorChooser;
    TPrintSetup PrintSetup;
    std::optional<QString> OpenPath;
    std::optional<QString> SavePath;
    // The answer to a one-line question (Import CSV's name): empty by default.
    std::optional<QString> TextAnswer = QString();
    TMatrixForm Form;

private:
    TWindowServices Services()
    {
        TWindowServices s;
        s.DrawSource = [this](int k) {
            Ranges << k;
            if (Draws.isEmpty())
                throw std::runtime_error("test draw sequence exhausted");
            return Draws.takeFirst();
        };
        s.ShowMessage = [this](TMessageKind kind, const QString& title, const QString& text,
                               QMessageBox::StandardButtons buttons) {
            if (!RecordMessages)
                return StandardServices::ShowMessage(&Form, kind, title, text, buttons);
            Messages.append({kind, title, text, buttons});
            return Answer;
        };
        s.RunDialog = [this](QDialog& d) {
            return DialogRunner ? DialogRunner(d) : StandardServices::RunDialog(d);
        };
        s.ChooseFont = [this](const QFont& f) {
            return FontChooser ? FontChooser(f) : StandardServices::ChooseFont(&Form, f);
        };
        s.ChooseColor = [this](const QColor& c) {
            return ColorChooser ? ColorChooser(c) : StandardServices::ChooseColor(&Form, c);
        };
        s.SetUpPrinter = [this](QPrinter& p) {
            return PrintSetup ? PrintSetup(p) : StandardServices::SetUpPrinter(&Form, p);
        };
        s.ChooseOpenFile = [this](const QString&, const QString&) { return OpenPath; };
        s.ChooseSaveFile = [this](const QString&, const QString&) { return SavePath; };
        s.AskText = [this](const QString&, const QString&) { return TextAnswer; };
        return s;
    }
};
