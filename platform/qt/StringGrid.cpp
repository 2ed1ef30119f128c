#include "platform/qt/StringGrid.h"

#include <QHeaderView>
#include <QMouseEvent>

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
    return cell ? cell->text() : QString();
}

void StringGrid::SetCells(int col, int row, const QString& text)
{
    QTableWidgetItem* cell = item(row, col);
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
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int gridLine = showGrid() ? 1 : 0;
    const int needed = itemDelegate()->sizeHint(option, indexFromItem(&cell)).width() + gridLine;
    if (needed > columnWidth(cell.column()))
        setColumnWidth(cell.column(), needed);
}

QModelIndex StringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex target = QTableWidget::moveCursor(action, modifiers);
    if (!target.isValid() || rowCount() < 2 || columnCount() < 2)
        return {};
    return model()->index(std::max(target.row(), 1), std::max(target.column(), 1));
}

void StringGrid::mousePressEvent(QMouseEvent* event)
{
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
