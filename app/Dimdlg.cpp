/*
 * Builds the dimension dialog: a bevel on the left holding a prompt and line edit for the rows and
 * another pair for the columns, with OK and Cancel stacked at its right, in DialogFont at fixed
 * positions. OK takes the opening focus; the stated range of 1 to 15 is not enforced in this
 * constructor.
 */
#include "Dimdlg.h"

#include "Accessibility.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TDimensionDlg::TDimensionDlg(QWidget* parent)
    : TFixedDialog(QStringLiteral("Matrix dimensions"), QSize(388, 179), DialogFont(), parent)
{
    setObjectName(QStringLiteral("DimensionDlg"));
    // The bevel ends at x 289, so the buttons at x 300 sit outside it.
    Bevel1 = NewBevel(this, QStringLiteral("Bevel1"), QRect(8, 8, 281, 161));
    Label1 =
        NewLabel(this, QStringLiteral("Label1"), QPoint(24, 24), QStringLiteral("Enter number of rows:"));
    RowEdit = NewEdit(this, QStringLiteral("RowEdit"), QRect(24, 48, 121, 20));
    Label2 =
        NewLabel(this, QStringLiteral("Label2"), QPoint(24, 104), QStringLiteral("Enter number of columns:"));
    ColEdit = NewEdit(this, QStringLiteral("ColEdit"), QRect(24, 128, 121, 20));
    OKBtn = NewOkButton(this, QStringLiteral("OKBtn"), QRect(300, 8, 77, 27));
    CancelBtn = NewCancelButton(this, QStringLiteral("CancelBtn"), QRect(300, 40, 77, 27));
    // Tab runs OK, Cancel, rows, columns: each call places its second widget right after its
    // first.
    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, RowEdit);
    setTabOrder(RowEdit, ColEdit);
    FOpenFocus = OKBtn;

    setAccessibleDescription(
        QStringLiteral("Asks for the number of rows and columns of the matrix to enter"));
    Describe(Bevel1, QStringLiteral("Dimensions"), QStringLiteral("Frames the two dimension fields"));
    // Each prompt label is tied to the edit it asks about.
    Label1->setBuddy(RowEdit);
    Label2->setBuddy(ColEdit);
    Describe(RowEdit, QStringLiteral("Number of rows"), QStringLiteral("A whole number from 1 to 15"));
    Describe(ColEdit, QStringLiteral("Number of columns"), QStringLiteral("A whole number from 1 to 15"));
    OKBtn->setAccessibleDescription(QStringLiteral("Goes on to the elements of the matrix"));
    CancelBtn->setAccessibleDescription(QStringLiteral("Closes without changing the matrix"));
}
