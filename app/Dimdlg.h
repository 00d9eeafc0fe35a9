// The dimension dialog.
#pragma once

#include "FixedDialog.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the number of rows and columns of the matrix to enter.
class TDimensionDlg : public TFixedDialog {
    Q_OBJECT
public:
    explicit TDimensionDlg(QWidget* parent = nullptr);

    QFrame* Bevel1;
    QLabel* Label1;
    QLineEdit* RowEdit;
    QLabel* Label2;
    QLineEdit* ColEdit;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};
