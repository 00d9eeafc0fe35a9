// What the main window asks of its surroundings: random draws, message
// boxes, modal dialogs, the standard font, colour, print and file dialogs,
// and the settings kept between runs. The program leaves every one but the
// settings empty and gets the window's own, the standard services below; a
// test gives its own before the window is created, so that even the first
// random matrix and the first message box go through it. Without a settings
// source the window keeps nothing and starts from the defaults, which is
// what every test that does not give one wants.
#pragma once

#include <QColor>
#include <QFont>
#include <QMessageBox>
#include <QSettings>
#include <QString>

#include <functional>
#include <optional>

#include "RandomSource.h"

#include <memory>

class QDialog;
class QPrinter;
class QWidget;

// The kinds of modal message box the window shows.
enum class TMessageKind { Warning, Error };

// Shows a modal message box and returns the button that closed it.
using TMessageBoxHandler = std::function<QMessageBox::StandardButton(
    TMessageKind Kind, const QString& Title, const QString& Text, QMessageBox::StandardButtons Buttons)>;

// Shows one of the window's own dialogs modally and returns how it closed,
// QDialog::Accepted or QDialog::Rejected.
using TDialogRunner = std::function<int(QDialog& Dialog)>;

// The standard font and colour dialogs: given the dialog's current choice,
// return the choice the user confirms, or nothing when the user cancels.
using TFontChooser = std::function<std::optional<QFont>(const QFont& Current)>;
using TColorChooser = std::function<std::optional<QColor>(const QColor& Current)>;

// The print dialog: sets up the printer (or a file to print to) and returns
// false when the user cancels.
using TPrintSetup = std::function<bool(QPrinter& Printer)>;

// The file dialogs: given a caption and a name filter, the file the user
// chooses, or nothing when the user cancels.
using TFileChooser = std::function<std::optional<QString>(const QString& Caption, const QString& Filter)>;

// A one-line question: given a caption and a label, the text the user
// confirms (perhaps empty), or nothing when the user cancels.
using TTextAsker = std::function<std::optional<QString>(const QString& Caption, const QString& Label)>;

// Where the settings kept between runs are read and written.
using TSettingsSource = std::function<std::unique_ptr<QSettings>()>;

struct TWindowServices {
    TDrawSource DrawSource;
    TMessageBoxHandler ShowMessage;
    TDialogRunner RunDialog;
    TFontChooser ChooseFont;
    TColorChooser ChooseColor;
    TPrintSetup SetUpPrinter;
    TFileChooser ChooseOpenFile;
    TFileChooser ChooseSaveFile;
    TTextAsker AskText;
    TSettingsSource OpenSettings;
};

// The window's own services: the toolkit's message box (with "&OK" and
// "&Cancel"), the dialog's own exec(), and the standard font, colour, print
// and file dialogs, each modal over Parent; and the user's settings under
// the program's organisation and name, which the program gives the window.
namespace StandardServices {
QMessageBox::StandardButton ShowMessage(QWidget* Parent, TMessageKind Kind, const QString& Title,
                                        const QString& Text, QMessageBox::StandardButtons Buttons);
int RunDialog(QDialog& Dialog);
std::optional<QFont> ChooseFont(QWidget* Parent, const QFont& Current);
std::optional<QColor> ChooseColor(QWidget* Parent, const QColor& Current);
bool SetUpPrinter(QWidget* Parent, QPrinter& Printer);
std::optional<QString> ChooseOpenFile(QWidget* Parent, const QString& Caption, const QString& Filter);
std::optional<QString> ChooseSaveFile(QWidget* Parent, const QString& Caption, const QString& Filter);
std::optional<QString> AskText(QWidget* Parent, const QString& Caption, const QString& Label);
std::unique_ptr<QSettings> OpenSettings();
}  // namespace StandardServices
