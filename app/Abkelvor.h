// The about box.
#pragma once

#include "FixedDialog.h"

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
