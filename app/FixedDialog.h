// The building blocks that all of the program's dialogs share: a fixed-size
// modal dialog centred on the screen, its fonts, labels and standard OK and
// Cancel buttons.
#pragma once

#include <QDialog>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

// "MS Sans Serif" bold, 11 pixels; the platform substitutes a sans-serif
// face when that one is missing.
QFont DialogFont();
// "System", 13 pixels, with the same kind of substitution.
QFont SystemFont();

// A modal dialog whose client area has a fixed size. Each time it opens it
// is centred on the screen and the control in FOpenFocus takes the focus.
// Controls are placed at fixed pixel positions; an instance is created once
// and shown again and again, so its controls keep what the user typed.
class TFixedDialog : public QDialog {
    Q_OBJECT
public:
    TFixedDialog(const QString& caption, QSize clientSize, const QFont& font, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

    // A label whose size follows its text.
    static QLabel* NewLabel(QWidget* parent, const QString& objectName, QPoint position, const QString& text);
    // A lowered frame around other controls (created first, so it lies below them).
    static QFrame* NewBevel(QWidget* parent, const QString& objectName, const QRect& geometry);
    static QLineEdit* NewEdit(QWidget* parent, const QString& objectName, const QRect& geometry);
    // Standard OK button, the dialog's default button; it accepts.
    QPushButton* NewOkButton(QWidget* parent, const QString& objectName, const QRect& geometry);
    // Standard Cancel button; it rejects.
    QPushButton* NewCancelButton(QWidget* parent, const QString& objectName, const QRect& geometry);

    QWidget* FOpenFocus = nullptr;
};
