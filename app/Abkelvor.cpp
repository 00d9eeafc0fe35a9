/*
 * Builds the about box: a bevelled panel with the program icon and two lines of text, and an OK
 * button below it, all at fixed positions in a 298 by 213 dialog. Each part then gets an
 * accessible name or description, so a screen reader can tell the icon, the text and the button
 * apart.
 */
#include "Abkelvor.h"

#include "Accessibility.h"
#include "ProgramIcon.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

TAboutKelvorBox::TAboutKelvorBox(QWidget* parent)
    : TFixedDialog(QStringLiteral("About..."), QSize(298, 213), SystemFont(), parent)
{
    setObjectName(QStringLiteral("AboutKelvorBox"));
    Panel1 = NewBevel(this, QStringLiteral("Panel1"), QRect(8, 8, 281, 161));
    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 65, 57);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(QPixmap::fromImage(ProgramIconImage()));
    ProductName =
        NewLabel(Panel1, QStringLiteral("ProductName"), QPoint(90, 16), QStringLiteral("Demo program for"));
    Version = NewLabel(Panel1, QStringLiteral("Version"), QPoint(97, 40), QStringLiteral("TKelvor."));
    // The two labels change to DialogFont while the dialog keeps SystemFont; adjustSize comes
    // after the font change so that each label fits its text in the new font.
    for (QLabel* label : {ProductName, Version}) {
        label->setFont(DialogFont());
        label->adjustSize();
    }
    OKButton = NewOkButton(this, QStringLiteral("OKButton"), QRect(111, 178, 77, 27));
    OKButton->setFont(DialogFont());
    FOpenFocus = OKButton;

    setAccessibleDescription(QStringLiteral("Names the program"));
    Describe(Panel1, QStringLiteral("Program"), QStringLiteral("The program's icon and name"));
    // The icon has no text of its own, so its description tells what the picture shows.
    Describe(ProgramIcon, QStringLiteral("Program icon"),
             QStringLiteral("A 3 x 3 identity matrix between brackets"));
    ProductName->setAccessibleDescription(QStringLiteral("What the program is"));
    Version->setAccessibleDescription(QStringLiteral("The engine that the program demonstrates"));
    OKButton->setAccessibleDescription(QStringLiteral("Closes the about box"));
}
