/*
 * Supplies the window's standard services as thin wrappers over the toolkit's modal dialogs, each
 * blocking until the dialog closes. Every wrapper turns the dialog's cancel outcome into
 * std::nullopt, false or the closing button, so callers never inspect toolkit details.
 */
#include "WindowServices.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QSettings>

namespace StandardServices {

QMessageBox::StandardButton ShowMessage(QWidget* Parent, TMessageKind Kind, const QString& Title,
                                        const QString& Text, QMessageBox::StandardButtons Buttons)
{
    // Any kind other than Warning shows the critical icon.
    QMessageBox box(Kind == TMessageKind::Warning ? QMessageBox::Warning : QMessageBox::Critical, Title, Text,
                    Buttons, Parent);
    // button() gives null for buttons not in Buttons, so only the ones present are relabelled; '&'
    // marks the keyboard mnemonic.
    if (QAbstractButton* ok = box.button(QMessageBox::Ok))
        ok->setText(QStringLiteral("&OK"));
    if (QAbstractButton* cancel = box.button(QMessageBox::Cancel))
        cancel->setText(QStringLiteral("&Cancel"));
    // With standard buttons, exec() returns the clicked button's StandardButton value.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

int RunDialog(QDialog& Dialog)
{
    return Dialog.exec();
}

std::optional<QFont> ChooseFont(QWidget* Parent, const QFont& Current)
{
    bool confirmed = false;
    const QFont font = QFontDialog::getFont(&confirmed, Current, Parent);
    // On cancel the returned font is discarded, so nothing distinguishes it from the current one.
    return confirmed ? std::optional<QFont>(font) : std::nullopt;
}

std::optional<QColor> ChooseColor(QWidget* Parent, const QColor& Current)
{
    const QColor chosen = QColorDialog::getColor(Current, Parent);
    // The colour dialog signals cancel with an invalid colour.
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}

bool SetUpPrinter(QWidget* Parent, QPrinter& Printer)
{
    // The temporary dialog configures Printer in place; only acceptance counts as success.
    return QPrintDialog(&Printer, Parent).exec() == QDialog::Accepted;
}

std::optional<QString> ChooseOpenFile(QWidget* Parent, const QString& Caption, const QString& Filter)
{
    const QString name = QFileDialog::getOpenFileName(Parent, Caption, QString(), Filter);
    // An empty name is the dialog's cancel result.
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

std::optional<QString> ChooseSaveFile(QWidget* Parent, const QString& Caption, const QString& Filter)
{
    const QString name = QFileDialog::getSaveFileName(Parent, Caption, QString(), Filter);
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

std::optional<QString> AskText(QWidget* Parent, const QString& Caption, const QString& Label)
{
    bool confirmed = false;
    const QString text =
        QInputDialog::getText(Parent, Caption, Label, QLineEdit::Normal, QString(), &confirmed);
    // The confirmed flag separates OK with an empty text from cancel.
    return confirmed ? std::optional<QString>(text) : std::nullopt;
}

std::unique_ptr<QSettings> OpenSettings()
{
    // A default QSettings uses the organisation and application name set on the application
    // object.
    return std::make_unique<QSettings>();
}

}  // namespace StandardServices
