// The grid dialog in which the user types the elements of a matrix.
#pragma once

#include "FixedDialog.h"
#include "MatrixGrid.h"

class QLabel;
class QPushButton;

class TEnterMatDlg : public TFixedDialog {
    Q_OBJECT
public:
    explicit TEnterMatDlg(QWidget* parent = nullptr);

    // Readies the dialog for a matrix of the given dimensions: caption
    // "Enter matrix ", corner "Row - Col", the counts, empty data cells,
    // then headers "Col 1".. and "Row 1".. (a dimension below 1 gives no
    // data cells); the first data cell becomes current and takes the focus
    // when the dialog opens, so that the user can type right away.
    void Prepare(int RowNr, int ColNr);

    // Commits the cell being edited before closing with OK.
    void accept() override;

    QLabel* Label1;
    // Below the grid, shown after a paste that left values out: says how many.
    QLabel* PasteNote;
    TMatrixGrid* MatrixGrid;
    QPushButton* BitBtn1;
    QPushButton* CancelBtn;
};
