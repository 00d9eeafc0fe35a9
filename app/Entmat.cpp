/*
 * Builds the element entry dialog around a TMatrixGrid and readies it for each matrix. The
 * constructor lays out the prompt, the grid, OK and Cancel and a hidden note strip below the grid,
 * which the grid's ValuesLeftOut signal shows or hides. Prepare sets the counts, clears old data
 * and writes the headers for a new matrix; accept commits the cell being edited before the dialog
 * closes.
 */
#include "Entmat.h"

#include "Accessibility.h"

#include <QLabel>
#include <QPushButton>

#include <climits>

namespace {

// A grid count for a matrix dimension: the data cells plus the header.
int CountWithHeader(int dimension)
{
    // Examples: 3 gives 4, three data cells and the header; 0 or below gives 1, the header alone;
    // INT_MAX stays as it is so that adding 1 cannot overflow.
    return dimension < 1 ? 1 : dimension == INT_MAX ? INT_MAX : dimension + 1;
}

QString LeftOutNote(int count)
{
    if (count == 1)
        return QStringLiteral("1 value fell outside the grid and was left out.");
    return QStringLiteral("%1 values fell outside the grid and were left out.").arg(count);
}

}  // namespace

TEnterMatDlg::TEnterMatDlg(QWidget* parent)
    : TFixedDialog(QStringLiteral("Enter matrixdata"), QSize(450, 201), DialogFont(), parent)
{
    setObjectName(QStringLiteral("EnterMatDlg"));
    Label1 = NewLabel(this, QStringLiteral("Label1"), QPoint(24, 16),
                      QStringLiteral("Fill in the appropriate matrixelements below:"));
    MatrixGrid = new TMatrixGrid(this);
    MatrixGrid->setObjectName(QStringLiteral("MatrixGrid"));
    MatrixGrid->setGeometry(25, 48, 328, 129);
    BitBtn1 = NewOkButton(this, QStringLiteral("BitBtn1"), QRect(360, 8, 81, 25));
    CancelBtn = NewCancelButton(this, QStringLiteral("CancelBtn"), QRect(364, 40, 77, 27));
    setTabOrder(CancelBtn, MatrixGrid);
    setTabOrder(MatrixGrid, BitBtn1);
    FOpenFocus = MatrixGrid;
    // The strip below the grid is free.
    PasteNote = new QLabel(this);
    PasteNote->setObjectName(QStringLiteral("PasteNote"));
    PasteNote->setGeometry(25, 181, 416, 16);
    PasteNote->hide();
    PasteNote->setAccessibleDescription(QStringLiteral("How many pasted values did not fit in the grid"));
    // A count of 0 or less clears and hides the note, so a paste that fits removes an earlier
    // note.
    connect(MatrixGrid, &TMatrixGrid::ValuesLeftOut, this, [this](int count) {
        PasteNote->setText(count > 0 ? LeftOutNote(count) : QString());
        PasteNote->setVisible(count > 0);
    });

    Label1->setBuddy(MatrixGrid);
    Describe(MatrixGrid, QStringLiteral("Matrix elements"),
             QStringLiteral("One number per cell; Return moves to the next cell, Ctrl+V pastes rows of "
                            "numbers copied from a spreadsheet or a text"));
    BitBtn1->setAccessibleDescription(QStringLiteral("Reads the elements into the current matrix"));
    CancelBtn->setAccessibleDescription(
        QStringLiteral("Closes without reading the elements; the new dimensions stay"));
    setAccessibleDescription(QStringLiteral("Asks for the elements of the matrix, row by row"));
}

void TEnterMatDlg::Prepare(int RowNr, int ColNr)
{
    setWindowTitle(QStringLiteral("Enter matrix "));
    MatrixGrid->SetCell(0, 0, QStringLiteral("Row - Col"));
    MatrixGrid->SetColCount(CountWithHeader(ColNr));
    MatrixGrid->SetRowCount(CountWithHeader(RowNr));
    // The counts are read back from the grid, so the loops follow the sizes it actually took.
    const int cols = MatrixGrid->ColCount(), rows = MatrixGrid->RowCount();
    // Data cells are cleared first so nothing from the previous matrix stays; SetCell takes the
    // column before the row.
    for (int col = 1; col < cols; ++col)
        for (int row = 1; row < rows; ++row)
            MatrixGrid->SetCell(col, row, QString());
    for (int col = 1; col < cols; ++col)
        MatrixGrid->SetCell(col, 0, QStringLiteral("Col ") + QString::number(col));
    for (int row = 1; row < rows; ++row)
        MatrixGrid->SetCell(0, row, QStringLiteral("Row ") + QString::number(row));
    MatrixGrid->GoToFirstCell();
    // A note left from a paste into the previous matrix is cleared.
    PasteNote->clear();
    PasteNote->hide();
}

void TEnterMatDlg::accept()
{
    // The commit has to come before the base accept, which closes the dialog.
    MatrixGrid->CommitEditors();
    TFixedDialog::accept();
}
