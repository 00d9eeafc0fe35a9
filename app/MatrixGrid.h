// The text grid in which the user types the elements of a matrix.
#pragma once

#include "PastedBlock.h"

#include <QTableWidget>

class QAbstractButton;
class QLineEdit;
class QMenu;
class TCellDelegate;

// A text grid with one fixed header row and one fixed header column that
// stay in view when the cells scroll. Cells are addressed (column, row)
// from 0: row 0 and column 0 are the headers, cell (0, 0) the corner.
// Counts include the header row and column. (The inherited item-view
// interface counts and indexes the data cells only.)
//
// Every data cell shows its one-line editor at all times. Tab and Shift+Tab
// move from cell to cell in reading order and leave the grid after the last
// or before the first cell; Return and Enter move to the next cell to the
// right, then to the start of the next row, and from the last cell to the
// next control; Escape is passed on to the window. Ctrl+V (and Paste in a
// cell's context menu) pastes a block of text into the cells from the
// current cell on. Text typed in an editor reaches the cell when the editor
// loses the focus, on Return or Tab, or on CommitEditors().
class TMatrixGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TMatrixGrid(QWidget* parent = nullptr);
    ~TMatrixGrid() override;

    int ColCount() const;
    int RowCount() const;
    // A count below 1 counts as 1. Cells that remain keep their texts; new
    // cells are empty.
    void SetColCount(int count);
    void SetRowCount(int count);

    // The empty text outside the grid.
    QString Cell(int col, int row) const;
    // Ignored outside the grid.
    void SetCell(int col, int row, const QString& text);

    // Stores the text of every open cell editor in its cell.
    void CommitEditors();
    // The editor of a data cell; nullptr for header cells and outside.
    QLineEdit* CellEditor(int col, int row) const;

    // Makes the first data cell the current one (none when there is none).
    void GoToFirstCell();

    // Pastes `text` as the user does with the cell `editor` current: a
    // single value goes into the editor at its cursor, as a one-line edit
    // pastes; a block of values fills the cells to the right and below,
    // replacing their texts. Values outside the grid are left out and
    // counted in ValuesLeftOut (0 when all fit).
    void PasteText(QLineEdit* editor, const QString& text);
    // The editor's standard context menu, whose Paste pastes the clipboard's
    // text as PasteText does. The caller owns the menu.
    QMenu* CreateCellMenu(QLineEdit* editor);

signals:
    void ValuesLeftOut(int count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class TCellDelegate;
    // The grid's own handling of an editor's event; true when it is done.
    bool EditorEvent(QObject* editor, QEvent* event);
    void OpenEditor(int viewRow, int viewCol);
    QModelIndex IndexOfEditor(const QObject* editor) const;
    void MoveAlongCells(const QModelIndex& from, bool forward);
    // Places the block with its first value in data cell (col, row) and
    // returns how many non-empty texts fell outside the grid.
    int PlaceBlock(const QList<QStringList>& block, int col, int row);
    void LeaveGrid(bool forward);
    void PaintCorner();
    void FitCornerText();

    TCellDelegate* FDelegate;
    QString FCornerText;
    QAbstractButton* FCorner;
};
