#pragma once

#include "MainForm.h"
#include "MainFormHarness.h"
#include "TStringGrid.h"

#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPoint>
#include <QTest>

// Helpers for the pixel tests of the table grid's backing image.
namespace GridPixels {

// A table with a title line, a line of field names and `dataRows` lines of
// numbers after a name: it loads with 2 fixed columns and 3 fixed rows.
inline QByteArray ItemTable(int dataRows, int dataCols)
{
    QByteArray table = "Items\r\nName";
    for (int col = 1; col <= dataCols; ++col)
        table += "\tField" + QByteArray::number(col);
    table += "\r\n";
    for (int row = 1; row <= dataRows; ++row) {
        table += "Item" + QByteArray::number(row);
        for (int col = 1; col <= dataCols; ++col)
            table += '\t' + QByteArray::number(row * 100 + col);
        table += "\r\n";
    }
    return table;
}

// A colour as the image holds it, 8 bits a channel, so that it compares
// equal to the pixels painted in it.
inline QColor AsPixel(const QColor& colour)
{
    return QColor(colour.rgb());
}

// Runs the events that show or hide the grid's scroll bars, which Qt queues,
// so that the grid's viewport and image keep their size from here on.
inline void SettleLayout(TStringGrid& grid)
{
    // Each round may queue the next change: stop after two rounds without one.
    for (int quietRounds = 0; quietRounds < 2;) {
        const QSize size = grid.viewport()->size();
        QCoreApplication::processEvents();
        quietRounds = size == grid.viewport()->size() ? quietRounds + 1 : 0;
    }
}

// Opens the table and lets the window lay it out.
inline void OpenTable(MainFormHarness& harness, const QByteArray& table)
{
    harness.OpenTable(table);
    SettleLayout(harness.Grid());
}

// The image's size in logical pixels, as the grid's coordinates count them.
inline QSize LogicalSize(const QImage& image)
{
    return image.deviceIndependentSize().toSize();
}

// The colour of logical pixel (x, y): the first of the image's pixels it covers.
inline QColor PixelAt(const QImage& image, int x, int y)
{
    const qreal ratio = image.devicePixelRatio();
    return QColor(image.pixel(qRound(x * ratio), qRound(y * ratio)));
}

inline QPoint CellCentre(const TStringGrid& grid, int col, int row)
{
    const TRect rect = grid.CellRect(col, row);
    return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
}

// A point of the cell that neither its text (drawn 2 pixels in from the
// top-left corner, 3 pixels short of the bottom) nor a focus mark covers,
// also in a cell cut off at the right edge.
inline QColor Background(const TStringGrid& grid, int col, int row)
{
    const TRect rect = grid.CellRect(col, row);
    return PixelAt(grid.Image(), rect.Left + 1, rect.Bottom - 2);
}

inline int LastFullyVisibleCol(const TStringGrid& grid)
{
    int last = grid.TopLeft().X;
    for (int col = grid.TopLeft().X; col < grid.ColCount(); ++col) {
        const TRect cell = grid.CellRect(col, 0);
        if (cell.IsEmpty() || cell.Right - cell.Left < grid.ColWidths(col))
            break;
        last = col;
    }
    return last;
}

inline int LastFullyVisibleRow(const TStringGrid& grid)
{
    int last = grid.TopLeft().Y;
    for (int row = grid.TopLeft().Y; row < grid.RowCount(); ++row) {
        const TRect cell = grid.CellRect(0, row);
        if (cell.IsEmpty() || cell.Bottom - cell.Top < grid.RowHeights(row))
            break;
        last = row;
    }
    return last;
}

// Makes the window half a cell smaller where the last cell on screen happens
// to fit exactly, so that a column and a row are cut off at the edge. Fails
// the test if that does not work.
inline void CutOffTheLastColumnAndRow(MainFormHarness& harness)
{
    TStringGrid& grid = harness.Grid();
    const int lastCol = LastFullyVisibleCol(grid);
    const int lastRow = LastFullyVisibleRow(grid);
    QSize shrink(0, 0);
    if (grid.CellRect(lastCol + 1, 0).IsEmpty())
        shrink.setWidth(grid.ColWidths(lastCol) / 2);
    if (grid.CellRect(0, lastRow + 1).IsEmpty())
        shrink.setHeight(grid.RowHeights(lastRow) / 2);
    harness.Form().resize(harness.Form().size() - shrink);
    SettleLayout(grid);
    QVERIFY(!grid.CellRect(LastFullyVisibleCol(grid) + 1, 0).IsEmpty());
    QVERIFY(!grid.CellRect(0, LastFullyVisibleRow(grid) + 1).IsEmpty());
}

// Sends a mouse move to the grid's viewport as the window system delivers
// it. (QTest::mouseMove moves the cursor instead, which ignores a move to
// where the cursor already is and takes the null point for the centre.)
inline void MoveMouse(TStringGrid& grid, QPoint point, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent move(QEvent::MouseMove, point, grid.viewport()->mapToGlobal(point), Qt::NoButton,
                     buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(grid.viewport(), &move);
}

} // namespace GridPixels
