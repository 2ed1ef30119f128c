#pragma once
// The class library's string grid: cells addressed (column, row), with the
// first row and the first column fixed (headers drawn like buttons, not
// editable, not selectable, never reached with the keyboard; a click on the
// first row does nothing). A column is widened when a text needs more room
// in the grid's font, never narrowed.
#include <QTableWidget>

namespace platform {

class StringGrid : public QTableWidget {
    Q_OBJECT
public:
    StringGrid(int colCount, int rowCount, QWidget* parent = nullptr);

    int ColCount() const { return columnCount(); }
    int RowCount() const { return rowCount(); }
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);

    // Makes the column exactly as wide as a cell showing the text needs.
    void SizeColumnFor(int col, const QString& widestText);
    // The grid's width at which every column shows whole beside the vertical
    // scroll bar, which appears once the rows outgrow the grid.
    int WidthShowingColumns() const;

    // Lets the user type into the non-fixed cells.
    void SetEditable(bool editable);
    // Selects whole rows, several at a time.
    void SetRowSelect(bool rowSelect);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void styleFixedCell(QTableWidgetItem& item, int col, int row) const;
    void widenColumnFor(const QTableWidgetItem& cell);
    int cellWidthFor(const QString& text) const;
};

}  // namespace platform
