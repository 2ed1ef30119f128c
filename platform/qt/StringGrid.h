#pragma once
// The class library's string grid: cells addressed (column, row), with the
// first row and the first column fixed (headers drawn like buttons, not
// editable, not selectable).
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

    // Lets the user type into the non-fixed cells.
    void SetEditable(bool editable);
    // Selects whole rows, several at a time.
    void SetRowSelect(bool rowSelect);

private:
    void styleFixedCell(QTableWidgetItem& item, int col, int row) const;
};

}  // namespace platform
