#include "MatrixGrid.h"

#include "Accessibility.h"
#include "TextToNumber.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <algorithm>
#include <climits>
#include <memory>

// Cell editors are plain frameless one-line edits that keep to their cell.
// The delegate's event filter is the first to see the editors' events; the
// grid decides about Tab, Shift+Tab, Return, Enter, Escape, paste and the
// context menu before the usual handling.
class TCellDelegate : public QStyledItemDelegate {
public:
    explicit TCellDelegate(TMatrixGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        return editor;
    }

    // Called when the grid is being destroyed: the editors' last events get
    // the usual handling only.
    void Detach() { FGrid = nullptr; }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        return (FGrid && FGrid->EditorEvent(editor, event)) ||
               QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    TMatrixGrid* FGrid;
};

TMatrixGrid::TMatrixGrid(QWidget* parent) : QTableWidget(parent), FDelegate(new TCellDelegate(this))
{
    setItemDelegate(FDelegate);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setTabKeyNavigation(false);  // Tab is handled by the cell editors
    setShowGrid(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    // The item views' usual 100-pixel columns would show only two and a half
    // columns in the dialog; these hold a number in scientific notation.
    horizontalHeader()->setDefaultSectionSize(64);
    // The corner of the two headers shows cell (0, 0).
    FCorner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (FCorner) {
        FCorner->installEventFilter(this);
        Describe(FCorner, QStringLiteral("Header corner"),
                 QStringLiteral("Where the column and row headers meet"));
    }
    FitCornerText();
    Describe(horizontalHeader(), QStringLiteral("Column headers"),
             QStringLiteral("Col 1 and on, left to right"));
    Describe(verticalHeader(), QStringLiteral("Row headers"), QStringLiteral("Row 1 and on, top to bottom"));
    DescribeScrollBars(this, QStringLiteral("Matrix elements"));
}

TMatrixGrid::~TMatrixGrid()
{
    FDelegate->Detach();
}

int TMatrixGrid::ColCount() const
{
    return columnCount() + 1;
}

int TMatrixGrid::RowCount() const
{
    return rowCount() + 1;
}

void TMatrixGrid::SetColCount(int count)
{
    const int oldCols = columnCount();
    const int cols = std::max(count, 1) - 1;
    setColumnCount(cols);
    for (int col = oldCols; col < cols; ++col) {
        setHorizontalHeaderItem(col, new QTableWidgetItem());
        for (int row = 0; row < rowCount(); ++row)
            OpenEditor(row, col);
    }
}

void TMatrixGrid::SetRowCount(int count)
{
    const int oldRows = rowCount();
    const int rows = std::max(count, 1) - 1;
    setRowCount(rows);
    for (int row = oldRows; row < rows; ++row) {
        setVerticalHeaderItem(row, new QTableWidgetItem());
        for (int col = 0; col < columnCount(); ++col)
            OpenEditor(row, col);
    }
}

QString TMatrixGrid::Cell(int col, int row) const
{
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return {};
    if (col == 0 && row == 0)
        return FCornerText;
    const QTableWidgetItem* cell = row == 0   ? horizontalHeaderItem(col - 1)
                                   : col == 0 ? verticalHeaderItem(row - 1)
                                              : item(row - 1, col - 1);
    return cell ? cell->text() : QString();
}

void TMatrixGrid::SetCell(int col, int row, const QString& text)
{
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return;
    if (col == 0 && row == 0) {
        FCornerText = text;
        FitCornerText();
        if (FCorner)
            FCorner->update();
        return;
    }
    QTableWidgetItem* cell = row == 0   ? horizontalHeaderItem(col - 1)
                             : col == 0 ? verticalHeaderItem(row - 1)
                                        : item(row - 1, col - 1);
    if (cell)
        cell->setText(text);
    // The editor may hold text that never reached the cell; it shows the
    // cell's new text all the same.
    if (QLineEdit* editor = CellEditor(col, row))
        editor->setText(text);
}

void TMatrixGrid::CommitEditors()
{
    for (int row = 0; row < rowCount(); ++row)
        for (int col = 0; col < columnCount(); ++col)
            if (QWidget* editor = indexWidget(model()->index(row, col)))
                commitData(editor);
}

QLineEdit* TMatrixGrid::CellEditor(int col, int row) const
{
    if (col < 1 || row < 1 || col >= ColCount() || row >= RowCount())
        return nullptr;
    return qobject_cast<QLineEdit*>(indexWidget(model()->index(row - 1, col - 1)));
}

void TMatrixGrid::GoToFirstCell()
{
    if (rowCount() > 0 && columnCount() > 0)
        setCurrentIndex(model()->index(0, 0));
}

void TMatrixGrid::PasteText(QLineEdit* editor, const QString& text)
{
    const QList<QStringList> block = SplitPastedBlock(text, LocaleDecimalSeparator());
    if (block.isEmpty())
        return;
    if (editor && block.size() == 1 && block[0].size() == 1) {
        editor->insert(block[0][0]);
        emit ValuesLeftOut(0);
        return;
    }
    // From the first data cell when no cell is current; a grid without data
    // cells leaves every value out and its headers as they are.
    const QModelIndex start = editor ? IndexOfEditor(editor) : currentIndex();
    const int col = start.isValid() ? start.column() + 1 : 1, row = start.isValid() ? start.row() + 1 : 1;
    emit ValuesLeftOut(PlaceBlock(block, col, row));
}

int TMatrixGrid::PlaceBlock(const QList<QStringList>& block, int col, int row)
{
    int leftOut = 0;
    for (qsizetype i = 0; i < block.size(); ++i)
        for (qsizetype j = 0; j < block[i].size(); ++j) {
            // Counted in 64 bits: a block may reach past the largest int.
            const qint64 targetRow = row + i, targetCol = col + j;
            if (targetRow < RowCount() && targetCol < ColCount())
                SetCell(static_cast<int>(targetCol), static_cast<int>(targetRow), block[i][j]);
            else if (!block[i][j].isEmpty())
                ++leftOut;
        }
    return leftOut;
}

QMenu* TMatrixGrid::CreateCellMenu(QLineEdit* editor)
{
    QMenu* menu = editor->createStandardContextMenu();
    auto paste = [this, editor] { PasteText(editor, QGuiApplication::clipboard()->text()); };
    for (QAction* action : menu->actions()) {
        // Recent toolkits name the item; older ones are known by its text,
        // translated as the line edit translates it.
        const bool isPaste = action->objectName() == QLatin1String("edit-paste") ||
                             action->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste");
        if (isPaste) {
            action->disconnect(editor);
            connect(action, &QAction::triggered, editor, paste);
            return menu;
        }
    }
    menu->addAction(QLineEdit::tr("&Paste"), editor, paste);
    return menu;
}

void TMatrixGrid::OpenEditor(int viewRow, int viewCol)
{
    auto* cell = new QTableWidgetItem();
    setItem(viewRow, viewCol, cell);
    openPersistentEditor(cell);
    if (QWidget* editor = indexWidget(model()->index(viewRow, viewCol))) {
        // Focus moves between the cells through this grid's own Tab
        // handling, so the window's tab chain passes the editors by.
        editor->setFocusPolicy(Qt::ClickFocus);
        const QString row = QString::number(viewRow + 1), col = QString::number(viewCol + 1);
        Describe(editor, QStringLiteral("Row %1, Col %2").arg(row, col),
                 QStringLiteral("Element in row %1, column %2 of the matrix").arg(row, col));
    }
}

QModelIndex TMatrixGrid::IndexOfEditor(const QObject* editor) const
{
    for (int row = 0; row < rowCount(); ++row)
        for (int col = 0; col < columnCount(); ++col) {
            const QModelIndex index = model()->index(row, col);
            if (indexWidget(index) == editor)
                return index;
        }
    return {};
}

void TMatrixGrid::MoveAlongCells(const QModelIndex& from, bool forward)
{
    const qint64 cols = columnCount();
    const qint64 next = from.row() * cols + from.column() + (forward ? 1 : -1);
    if (next < 0 || next >= rowCount() * cols) {
        LeaveGrid(forward);
        return;
    }
    const QModelIndex to = model()->index(static_cast<int>(next / cols), static_cast<int>(next % cols));
    setCurrentIndex(to);  // also scrolls the cell into view
    if (QWidget* editor = indexWidget(to))
        editor->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void TMatrixGrid::LeaveGrid(bool forward)
{
    auto step = [forward](QWidget* w) { return forward ? w->nextInFocusChain() : w->previousInFocusChain(); };
    for (QWidget* w = step(this); w != this; w = step(w)) {
        if (isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(window())) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool TMatrixGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FCorner && event->type() == QEvent::Paint) {
        PaintCorner();
        return true;
    }
    return QTableWidget::eventFilter(watched, event);
}

bool TMatrixGrid::EditorEvent(QObject* editor, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Keep the current cell on the cell being edited, so the arrow keys
        // move from there.
        const QModelIndex index = IndexOfEditor(editor);
        if (index.isValid() && index != currentIndex())
            setCurrentIndex(index);
        return false;
    }
    auto* lineEdit = qobject_cast<QLineEdit*>(editor);
    if (event->type() == QEvent::ContextMenu && lineEdit) {
        std::unique_ptr<QMenu> menu(CreateCellMenu(lineEdit));
        menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Paste) && lineEdit) {
        PasteText(lineEdit, QGuiApplication::clipboard()->text());
        return true;
    }
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (plain && (tab || enter)) {
        const QModelIndex index = IndexOfEditor(editor);
        if (!index.isValid())
            return false;
        commitData(static_cast<QWidget*>(editor));
        MoveAlongCells(index,
                       enter || (key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier)));
        return true;
    }
    // Escape belongs to the window (its Cancel button), and so do Return and
    // Enter with Ctrl or Alt: the item view would end the edit of a cell
    // whose editor stays open.
    if (enter) {
        commitData(static_cast<QWidget*>(editor));
        QCoreApplication::sendEvent(window(), event);
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        QCoreApplication::sendEvent(window(), event);
        return true;
    }
    return false;
}

void TMatrixGrid::focusInEvent(QFocusEvent* event)
{
    QTableWidget::focusInEvent(event);
    QModelIndex current = currentIndex();
    if (!current.isValid())
        current = model()->index(0, 0);
    if (QWidget* editor = indexWidget(current))
        editor->setFocus(event->reason());
}

void TMatrixGrid::changeEvent(QEvent* event)
{
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FitCornerText();
}

void TMatrixGrid::PaintCorner()
{
    QPainter painter(FCorner);
    QStyleOptionHeader option;
    option.initFrom(FCorner);
    option.state |= QStyle::State_Enabled | QStyle::State_Raised;
    option.rect = FCorner->rect();
    option.position = QStyleOptionHeader::Beginning;  // with its separator to the column headers
    option.text = FCornerText;
    option.textAlignment = Qt::AlignCenter;
    FCorner->style()->drawControl(QStyle::CE_Header, &option, &painter, FCorner);
}

// The header column is at least as wide as the corner's text needs, with a
// header margin to spare on either side.
void TMatrixGrid::FitCornerText()
{
    QHeaderView* header = verticalHeader();
    QStyleOptionHeader option;
    option.initFrom(header);
    option.text = FCornerText;
    const QStyle* style = header->style();
    const int width = style->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width() +
                      2 * style->pixelMetric(QStyle::PM_HeaderMargin, &option, header);
    header->setMinimumWidth(width);
}
