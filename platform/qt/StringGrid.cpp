/*
 * Builds the class library's string grid on QTableWidget. Every cell gets an item, and creating
 * one in row 0 or column 0 styles it as a fixed header. Each text written widens its column to
 * fit. moveCursor keeps the keyboard off the fixed row and column, and mousePressEvent swallows
 * clicks on the fixed row.
 */
#include "platform/qt/StringGrid.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace platform {

StringGrid::StringGrid(int colCount, int rowCount, QWidget* parent) : QTableWidget(rowCount, colCount, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    for (int row = 0; row < rowCount; ++row)
        for (int col = 0; col < colCount; ++col)
            SetCells(col, row, {});
}

QString StringGrid::Cells(int col, int row) const
{
    const QTableWidgetItem* cell = item(row, col);
    // A cell outside the grid has no item and reads as an empty string.
    return cell ? cell->text() : QString();
}

void StringGrid::SetCells(int col, int row, const QString& text)
{
    QTableWidgetItem* cell = item(row, col);
    // Since the constructor fills the grid, a missing item only occurs in rows or columns added
    // later.
    if (!cell) {
        cell = new QTableWidgetItem;
        styleFixedCell(*cell, col, row);
        setItem(row, col, cell);
    }
    cell->setText(text);
    widenColumnFor(*cell);
}

void StringGrid::widenColumnFor(const QTableWidgetItem& cell)
{
    const int needed = cellWidthFor(cell.text());
    // Only widens: a shorter text leaves the column as it is, so the column fits the widest text
    // written so far.
    if (needed > columnWidth(cell.column()))
        setColumnWidth(cell.column(), needed);
}

// What the cell's text, its margins and the column's grid line take.
int StringGrid::cellWidthFor(const QString& text) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.text = text;
    option.features |= QStyleOptionViewItem::HasDisplay;
    // The extra pixel makes room for the grid line drawn at the column's edge.
    const int gridLine = showGrid() ? 1 : 0;
    return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width() + gridLine;
}

void StringGrid::SizeColumnFor(int col, const QString& widestText)
{
    // Unlike SetCells, this can also narrow the column.
    setColumnWidth(col, cellWidthFor(widestText));
}

int StringGrid::WidthShowingColumns() const
{
    int columns = 0;
    for (int col = 0; col < columnCount(); ++col)
        columns += columnWidth(col);
    // The scroll bar's width is counted whether it shows or not, so the result does not change as
    // rows are added.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    return 2 * frameWidth() + columns + scrollBar;
}

QModelIndex StringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex target = QTableWidget::moveCursor(action, modifiers);
    // With fewer than two rows or columns there is no non-fixed cell, so the cursor does not move.
    if (!target.isValid() || rowCount() < 2 || columnCount() < 2)
        return {};
    // A move that would land in row 0 or column 0 is pulled to 1; Home, for example, lands in
    // column 1 instead of column 0.
    return model()->index(std::max(target.row(), 1), std::max(target.column(), 1));
}

void StringGrid::mousePressEvent(QMouseEvent* event)
{
    // Clicks in column 0 still pass through, but its items cannot be selected.
    if (rowAt(event->position().toPoint().y()) == 0) {
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void StringGrid::styleFixedCell(QTableWidgetItem& cell, int col, int row) const
{
    if (row != 0 && col != 0)
        return;
    // Only ItemIsEnabled is set, so fixed cells stay read-only and unselectable even after
    // SetEditable(true).
    cell.setFlags(Qt::ItemIsEnabled);
    cell.setBackground(palette().button());
    cell.setTextAlignment(Qt::AlignCenter);
}

void StringGrid::SetEditable(bool editable)
{
    setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
}

void StringGrid::SetRowSelect(bool rowSelect)
{
    setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setSelectionMode(rowSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

}  // namespace platform
