/*
 * Builds pixel-sized fonts and a base class for modal dialogs with a fixed client size, whose
 * factory helpers make child controls at absolute positions. The constructor sets the modality,
 * title, font, black text colours and size once. Each showing then re-centres the whole frame on
 * the dialog's screen and gives the focus to FOpenFocus, if a subclass has set it. The OK and
 * Cancel factories connect their buttons to accept and reject, so whoever runs the dialog learns
 * the outcome from the dialog's result code.
 */
#include "FixedDialog.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// Qt tries the families in the order listed, and the style hint steers its choice when none of
// them is installed. The size is set in pixels, not points, so text matches the fixed pixel layout
// of the controls.
QFont PixelFont(const QStringList& families, QFont::StyleHint hint, int pixels, bool bold)
{
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace

QFont DialogFont()
{
    return PixelFont({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial", "Helvetica"},
                     QFont::SansSerif, 11, true);
}

QFont SystemFont()
{
    return PixelFont({"System"}, QFont::System, 13, false);
}

TFixedDialog::TFixedDialog(const QString& caption, QSize clientSize, const QFont& font, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    setWindowTitle(caption);
    setFont(font);
    // Only the three text roles turn black; backgrounds and all other roles keep the style's
    // colours.
    QPalette black = palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        black.setColor(role, Qt::black);
    setPalette(black);
    // Fixes the client area only; the window frame comes on top of this size.
    setFixedSize(clientSize);
}

void TFixedDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs on every showing, so a dialog the user moved opens centred again. It uses frameGeometry
    // so that the frame, and not just the client area, is centred.
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // FOpenFocus is null by default, and then the focus is left to Qt.
    if (FOpenFocus)
        FOpenFocus->setFocus(Qt::OtherFocusReason);
}

QLabel* TFixedDialog::NewLabel(QWidget* parent, const QString& objectName, QPoint position,
                               const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->move(position);
    // Sizes the label to its text in the font it has now, so a text set later does not resize it.
    label->adjustSize();
    return label;
}

QFrame* TFixedDialog::NewBevel(QWidget* parent, const QString& objectName, const QRect& geometry)
{
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(objectName);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(geometry);
    return bevel;
}

QLineEdit* TFixedDialog::NewEdit(QWidget* parent, const QString& objectName, const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setGeometry(geometry);
    return edit;
}

QPushButton* TFixedDialog::NewOkButton(QWidget* parent, const QString& objectName, const QRect& geometry)
{
    // The icon comes from the current style, which may supply an empty one.
    auto* button = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), tr("OK"), parent);
    button->setObjectName(objectName);
    button->setGeometry(geometry);
    // Being the default button, it is pressed by Enter from any control of the dialog.
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
    return button;
}

QPushButton* TFixedDialog::NewCancelButton(QWidget* parent, const QString& objectName, const QRect& geometry)
{
    auto* button =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), tr("Cancel"), parent);
    button->setObjectName(objectName);
    button->setGeometry(geometry);
    connect(button, &QPushButton::clicked, this, &QDialog::reject);
    return button;
}
