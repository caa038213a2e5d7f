/*
 * Sends simulated mouse moves to the main form's grid and compares pictures of it pixel by pixel,
 * to pin down where two dashed lines are drawn and how they are erased. Each test opens a table
 * through a harness, repaints the grid and takes its expected positions from the grid's own cell
 * rectangles. The helpers turn a named position into a point, a point back into a column or row,
 * and two images into the pixels that differ. The order of mouse moves matters, because moving
 * away repaints cells and so changes the picture a later one is compared with.
 */
#include "GridPixels.h"
#include "MainForm.h"
#include "MainFormHarness.h"
#include "SystemColors.h"
#include "TStringGrid.h"

#include <QAction>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <utility>

using namespace GridPixels;

namespace {

// Positions in these tests are counted from these two numbers, so they have to agree with the
// fixed columns and rows of the form's grid.
constexpr int FixedCols = 2;
constexpr int FixedRows = 3;
// Long enough to hold a gap between two dashes.
constexpr int DashedLength = 40;

const QByteArray SmallTable = ItemTable(6, 4);   // narrower and lower than the window
const QByteArray LargeTable = ItemTable(60, 30); // wider and higher than the window

enum class Position {
    DataCell,
    RowNumber,
    FieldName,
    BeyondTheLastColumn,
    BelowTheLastRow,
    PartlyVisibleColumn,
    PartlyVisibleRow,
};

// The column whose cell, or the line after it, holds x; left of the grid, column 0.
int ColumnAt(const TStringGrid& grid, int x)
{
    // The walk covers what is on screen from left to right. With 2 fixed columns and the grid
    // scrolled to column 5 it visits 0, 1, 5, 6 and so on; the jump happens once, because later
    // columns no longer equal FixedCols().
    for (int col = 0; col < grid.ColCount(); ++col) {
        if (col == grid.FixedCols())
            col = grid.TopLeft().X;
        // Right is included, so a point on the line that closes a cell still belongs to that cell
        // and not to the next.
        if (x <= grid.CellRect(col, 0).Right)
            return col;
    }
    // Past the last column there is no match, and -1 makes a comparison with a real column index
    // fail.
    return -1;
}

// Walks the rows as ColumnAt walks the columns: the fixed ones first, then from the top visible
// row down, with the line below a cell counted as part of it.
int RowAt(const TStringGrid& grid, int y)
{
    for (int row = 0; row < grid.RowCount(); ++row) {
        if (row == grid.FixedRows())
            row = grid.TopLeft().Y;
        if (y <= grid.CellRect(0, row).Bottom)
            return row;
    }
    return -1;
}

// The point depends on the current scroll position and window size, so ask for it after the table
// is open and the window has its final size.
QPoint PointAt(const TStringGrid& grid, Position position)
{
    const int dataCol = FixedCols + 1;
    const int dataRow = FixedRows + 2;
    switch (position) {
    case Position::DataCell:
        return CellCentre(grid, dataCol, dataRow);
    case Position::RowNumber:
        return CellCentre(grid, 0, dataRow);
    case Position::FieldName:
        return CellCentre(grid, dataCol, FixedRows - 1);
    case Position::BeyondTheLastColumn:
        // This lies in empty space only when the table ends inside the window, which is why its
        // row uses the small table.
        return {grid.CellRect(grid.ColCount() - 1, 0).Right + 15, CellCentre(grid, 0, dataRow).y()};
    case Position::BelowTheLastRow:
        return {CellCentre(grid, dataCol, 0).x(),
                grid.CellRect(0, grid.RowCount() - 1).Bottom + 15};
    case Position::PartlyVisibleColumn:
        // Three pixels inside the first column that does not fit whole: still over a real cell,
        // but to the right of the place where the lines must stop.
        return {grid.CellRect(LastFullyVisibleCol(grid) + 1, 0).Left + 3,
                CellCentre(grid, 0, dataRow).y()};
    case Position::PartlyVisibleRow:
        return {CellCentre(grid, dataCol, 0).x(),
                grid.CellRect(0, LastFullyVisibleRow(grid) + 1).Top + 3};
    }
    return {};
}

// What a pixel becomes under the pen in not-xor mode.
QColor NotXor(const QColor& pen, const QColor& pixel)
{
    // Drawing twice restores the pixel, since the second not-xor cancels the first. Per channel, a
    // pen of F0 on a pixel of FF gives ~(F0 ^ FF) = F0, and the pen on that F0 gives ~(F0 ^ F0) =
    // FF again.
    return QColor(~(pen.rgb() ^ pixel.rgb()));
}

// The pixels where two images differ.
QList<QPoint> Differences(const QImage& before, const QImage& after)
{
    // The size comes from the first image alone, so both have to be of the same grid at the same
    // size.
    QList<QPoint> points;
    const QSize size = LogicalSize(before);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            if (PixelAt(before, x, y) != PixelAt(after, x, y))
                points.append({x, y});
        }
    }
    return points;
}

} // namespace

// The dashed lines that follow the mouse from the row and column headers.
class TestCrossLines : public QObject {
    Q_OBJECT

private slots:
    void linesFollowTheMouseAndAreErasedByTheNextMove_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<Position>("position");
        QTest::newRow("data cell") << SmallTable << Position::DataCell;
        QTest::newRow("row number") << SmallTable << Position::RowNumber;
        QTest::newRow("field name") << SmallTable << Position::FieldName;
        QTest::newRow("beyond the last column") << SmallTable << Position::BeyondTheLastColumn;
        QTest::newRow("below the last row") << SmallTable << Position::BelowTheLastRow;
        // The last two rows need a table larger than the window, or no column or row would be cut
        // off at its edge.
        QTest::newRow("partly visible column") << LargeTable << Position::PartlyVisibleColumn;
        QTest::newRow("partly visible row") << LargeTable << Position::PartlyVisibleRow;
    }
    void linesFollowTheMouseAndAreErasedByTheNextMove()
    {
        QFETCH(QByteArray, table);
        QFETCH(Position, position);
        MainFormHarness harness;
        OpenTable(harness, table);
        TStringGrid& grid = harness.Grid();
        if (table == LargeTable) {
            CutOffTheLastColumnAndRow(harness);
            // A failed check inside a helper returns from the helper alone, so the test has to
            // stop here by itself.
            if (QTest::currentTestFailed())
                return;
        }
        grid.Repaint();
        const QPoint mouse = PointAt(grid, position);

        // The corner is clamped to the line after the last fully visible column and row.
        const int cornerX = std::min(mouse.x(), grid.CellRect(LastFullyVisibleCol(grid), 0).Right);
        const int cornerY = std::min(mouse.y(), grid.CellRect(0, LastFullyVisibleRow(grid)).Bottom);
        // Makes sure these cases really reach the clamp; without it they could pass with the
        // corner at the mouse.
        if (position == Position::BeyondTheLastColumn || position == Position::PartlyVisibleColumn)
            QVERIFY(cornerX < mouse.x());
        if (position == Position::BelowTheLastRow || position == Position::PartlyVisibleRow)
            QVERIFY(cornerY < mouse.y());

        // A move to the top-left corner draws lines of no length; moving
        // there once first leaves the column and row under the mouse as
        // their own repaint draws them.
        MoveMouse(grid, mouse);
        MoveMouse(grid, QPoint(0, 0));
        const QImage clean = grid.Image();

        MoveMouse(grid, mouse);
        const QImage withLines = grid.Image();
        // The form has to remember the cell of the clamped corner, which for the clamped cases is
        // not the place under the mouse.
        QCOMPARE(harness.Form().State().CrossCol, ColumnAt(grid, cornerX));
        QCOMPARE(harness.Form().State().CrossRow, RowAt(grid, cornerY));

        // From the left edge along the corner's row, then up its column to row 1.
        int horizontalDashes = 0;
        int verticalDashes = 0;
        const QColor pen = SystemColors::clInactiveCaption();
        for (const QPoint& point : Differences(clean, withLines)) {
            // The corner pixel counts as vertical, so no pixel is counted twice. For a corner at
            // (50, 40) the horizontal part is x 0 to 49, 50 pixels, and the vertical part is y 1
            // to 40, 40 pixels: exactly cornerX and cornerY.
            const bool horizontal = point.y() == cornerY && point.x() < cornerX;
            const bool vertical = point.x() == cornerX && point.y() >= 1 && point.y() <= cornerY;
            QVERIFY2(
                horizontal || vertical,
                qPrintable(
                    QStringLiteral("(%1, %2) is off the lines").arg(point.x()).arg(point.y())));
            QCOMPARE(PixelAt(withLines, point.x(), point.y()),
                     NotXor(pen, PixelAt(clean, point.x(), point.y())));
            ++(horizontal ? horizontalDashes : verticalDashes);
        }
        // A dashed line changes more than half of its pixels but not all: at length 40, between 21
        // and 39. Shorter lines are left out, as they may end before the first gap.
        for (const auto& [drawn, length] :
             {std::pair{horizontalDashes, cornerX}, std::pair{verticalDashes, cornerY}}) {
            if (length >= DashedLength) {
                QVERIFY(drawn > length / 2);
                QVERIFY(drawn < length);
            }
        }

        // The lines must be gone without a full repaint of the grid.
        MoveMouse(grid, QPoint(0, 0));
        QCOMPARE(grid.Image(), clean);
    }

    void aMoveWithinOneCellRedrawsTheLines()
    {
        MainFormHarness harness;
        OpenTable(harness, SmallTable);
        TStringGrid& grid = harness.Grid();
        grid.Repaint();
        const QPoint first = CellCentre(grid, FixedCols + 1, FixedRows + 1);
        // A small step from the centre, so that the column and row stay the same while the lines
        // have to shift by 2 and 1 pixels.
        const QPoint second = first + QPoint(2, 1);
        MoveMouse(grid, first);
        MoveMouse(grid, QPoint(0, 0));
        MoveMouse(grid, second);
        // The reference for the second point, reached from the top-left corner so that no lines
        // from the first point can be in it.
        const QImage secondOnly = grid.Image();

        // Going straight from first to second must give the same picture. If the form redrew only
        // on a change of cell, the lines would stay at the first point and the images would
        // differ.
        MoveMouse(grid, first);
        MoveMouse(grid, second);
        QCOMPARE(harness.Form().State().CrossCol, FixedCols + 1);
        QCOMPARE(harness.Form().State().CrossRow, FixedRows + 1);
        QCOMPARE(grid.Image(), secondOnly);
    }

    void linesFollowTheMouseWhileTheSelectionIsDragged()
    {
        MainFormHarness harness;
        OpenTable(harness, SmallTable);
        TStringGrid& grid = harness.Grid();
        grid.setFocus();
        grid.Repaint();
        const QImage before = grid.Image();

        // The press fixes one corner of the selection, and the move with the button held sets the
        // opposite one.
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {},
                          CellCentre(grid, FixedCols, FixedRows + 1));
        const QPoint end = CellCentre(grid, FixedCols + 2, FixedRows + 3);
        MoveMouse(grid, end, Qt::LeftButton);
        QCOMPARE(grid.Selection(),
                 (TGridRect{FixedCols, FixedRows + 1, FixedCols + 2, FixedRows + 3}));
        QCOMPARE(harness.Form().State().CrossCol, FixedCols + 2);
        QCOMPARE(harness.Form().State().CrossRow, FixedRows + 3);

        // The grid's own paint of the newly selected cells leaves the lines
        // elsewhere in place.
        grid.viewport()->repaint();
        // This cell is inside the selection but in neither the column nor the row of the mouse, so
        // its colour shows the selection paint alone.
        QCOMPARE(Background(grid, FixedCols + 1, FixedRows + 2),
                 AsPixel(SystemColors::clInactiveCaption()));
        // Both header cells lie outside the selection, so a change in them since the first picture
        // comes from the lines and not from selecting.
        const TRect rowNumber = grid.CellRect(0, FixedRows + 3);
        const TRect fieldName = grid.CellRect(FixedCols + 2, FixedRows - 1);
        const auto changed = [&](const QList<QPoint>& points) {
            return std::count_if(points.begin(), points.end(), [&](const QPoint& point) {
                return PixelAt(grid.Image(), point.x(), point.y()) !=
                       PixelAt(before, point.x(), point.y());
            });
        };
        QList<QPoint> acrossRowNumber;
        for (int x = rowNumber.Left; x < rowNumber.Right; ++x)
            acrossRowNumber.append({x, end.y()});
        QList<QPoint> upFieldName;
        for (int y = fieldName.Top; y < fieldName.Bottom; ++y)
            upFieldName.append({end.x(), y});
        // One changed pixel is enough, because gaps between dashes leave some pixels as they were.
        QVERIFY(changed(acrossRowNumber) > 0);
        QVERIFY(changed(upFieldName) > 0);
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, end);
    }

    void erasingRepaintsTheFixedCellsOfTheColumnLast()
    {
        MainFormHarness harness;
        OpenTable(harness, LargeTable);
        TStringGrid& grid = harness.Grid();
        grid.verticalScrollBar()->setValue(FixedRows + 5);
        grid.Repaint();
        const int col = FixedCols + 2;
        const int top = grid.TopLeft().Y;
        // The single pixel row between the fixed rows and the first visible data row.
        const int headerLine = grid.CellRect(col, top).Top - 1;
        const int overCol = CellCentre(grid, col, top).x();
        const int overNextCol = CellCentre(grid, col + 1, top).x();
        const QColor grey = AsPixel(SystemColors::clActiveBorder());
        // Grey at the start, so that black after the moves can come only from the erasing.
        QCOMPARE(PixelAt(grid.Image(), overCol, headerLine), grey);

        // Scrolled down, the line under the header is grey over the scrollable
        // columns; the black frames of the column's fixed cells, repainted
        // after its other cells, take that line over the column.
        MoveMouse(grid, CellCentre(grid, col, top + 2));
        MoveMouse(grid, QPoint(0, 0));
        QCOMPARE(PixelAt(grid.Image(), overCol, headerLine), AsPixel(SystemColors::clBlack()));
        // The neighbouring column keeps its grey line, which shows that the repaint was limited to
        // the column under the mouse.
        QCOMPARE(PixelAt(grid.Image(), overNextCol, headerLine), grey);
    }

    void switchingOffRemovesTheLinesAtOnce()
    {
        MainFormHarness harness;
        OpenTable(harness, SmallTable);
        TStringGrid& grid = harness.Grid();
        QAction& crossLines = harness.Action("CrossLinesMenuItem");
        grid.Repaint();
        const QImage plain = grid.Image();
        const QPoint mouse = CellCentre(grid, FixedCols + 1, FixedRows + 1);
        MoveMouse(grid, mouse);
        QVERIFY(grid.Image() != plain);

        // The mouse does not move between this and the comparison, so the switch itself has to
        // erase the lines.
        crossLines.trigger();
        QVERIFY(!crossLines.isChecked());
        QVERIFY(!harness.Form().State().CrossLinesOn);
        QCOMPARE(grid.Image(), plain);
        MoveMouse(grid, mouse + QPoint(5, 5));
        QCOMPARE(grid.Image(), plain);

        // Switching back on draws nothing yet; the lines return with the next mouse move.
        crossLines.trigger();
        QVERIFY(harness.Form().State().CrossLinesOn);
        QCOMPARE(grid.Image(), plain);
        MoveMouse(grid, mouse);
        QVERIFY(grid.Image() != plain);
    }
};

QTEST_MAIN(TestCrossLines)
#include "tst_crosslines.moc"
