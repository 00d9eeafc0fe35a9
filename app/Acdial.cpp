/*
 * Builds the accuracy dialog: a bevel framing a prompt and one line edit, with OK and Cancel below
 * it, at fixed positions in DialogFont. This constructor enforces no range; 1 to 5 is only stated
 * in the prompt and the edit's description.
 */
#include "Acdial.h"

#include "Accessibility.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TAccuracyDlg::TAccuracyDlg(QWidget* parent)
    : TFixedDialog(QStringLiteral("Enter calculation accuracy"), QSize(317, 131), DialogFont(), parent)
{
    setObjectName(QStringLiteral("AccuracyDlg"));
    Bevel1 = NewBevel(this, QStringLiteral("Bevel1"), QRect(8, 8, 300, 73));
    Label1 = NewLabel(this, QStringLiteral("Label1"), QPoint(48, 24),
                      QStringLiteral("Enter an integer value between 1 and 5:"));
    Edit1 = NewEdit(this, QStringLiteral("Edit1"), QRect(64, 48, 185, 20));
    OKBtn = NewOkButton(this, QStringLiteral("OKBtn"), QRect(64, 92, 77, 27));
    CancelBtn = NewCancelButton(this, QStringLiteral("CancelBtn"), QRect(172, 92, 77, 27));
    // The two calls chain Tab from OK to Cancel to the edit, while OK takes the opening focus.
    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, Edit1);
    FOpenFocus = OKBtn;

    setAccessibleDescription(QStringLiteral("Asks for the number of decimals that numbers show"));
    Describe(Bevel1, QStringLiteral("Accuracy"), QStringLiteral("Frames the accuracy field"));
    // The buddy ties the prompt label to the edit it asks about.
    Label1->setBuddy(Edit1);
    Describe(Edit1, QStringLiteral("Calculation accuracy"),
             QStringLiteral("A whole number from 1 to 5: the decimals that numbers show"));
    OKBtn->setAccessibleDescription(QStringLiteral("Sets the accuracy"));
    CancelBtn->setAccessibleDescription(QStringLiteral("Keeps the accuracy as it is"));
}
