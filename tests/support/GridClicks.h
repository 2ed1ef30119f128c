#pragma once
// A left click on a grid cell as the user gives it: a press and a release at
// the cell's centre, delivered to the grid's viewport.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTableWidget>

inline void clickCell(QTableWidget& grid, int row, int column)
{
    QWidget* viewport = grid.viewport();
    const QPointF at = grid.visualRect(grid.model()->index(row, column)).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    }
}
