// The about box, and the program's own 32 x 32 sixteen-colour icon.
#pragma once

#include "Dimdlg.h"

#include <QImage>

// A bracketed 3 x 3 identity matrix on white: 32 x 32 pixels, 8 bits per
// pixel indexing a palette of the 16 classic display colours. Also suits as
// the window icon of the program.
QImage ProgramIconImage();

class TAboutKelvorBox : public TFixedDialog {
    Q_OBJECT
public:
    explicit TAboutKelvorBox(QWidget* parent = nullptr);

    QFrame* Panel1;
    QLabel* ProgramIcon;  // the icon stretched to the label's size
    QLabel* ProductName;
    QLabel* Version;
    QPushButton* OKButton;
};
