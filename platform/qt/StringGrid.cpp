#include "platform/qt/StringGrid.h"

#include <QHeaderView>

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
