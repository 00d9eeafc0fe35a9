// The accuracy dialog: asks for the number of decimals that numbers show.
#pragma once

#include "FixedDialog.h"

class TAccuracyDlg : public TFixedDialog {
    Q_OBJECT
public:
    explicit TAccuracyDlg(QWidget* parent = nullptr);

    QFrame* Bevel1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};
