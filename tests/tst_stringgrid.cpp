/*
 * Tests the string grid by itself, without the main form: where cells lie, which cell a point
 * hits, how keys, mouse and dragging move the selection, and in which order events and drawing
 * come. Most tests start from a Fixture, whose fixed sizes let pixel positions be worked out by
 * hand: a column takes 20 pixels plus a line of 1, a row 10 plus 1. Contents and counts are
 * changed through ShownCells, while sizes, scrolling and selection go through the grid. Input is
 * sent straight to the grid or its viewport, so its effect can be checked on the next line.
 */
#include "AllocationLimit.h"
#include "ShownCells.h"
#include "TStringGrid.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <new>
#include <vector>

namespace {

// Moves the pointer with the left button held. The event goes directly to the viewport and is
// handled before this returns, also for points outside it.
void MoveWithButton(TStringGrid& grid, QPoint point)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(point),
                     grid.viewport()->mapToGlobal(QPointF(point)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &move);
}

// Runs one round of the timer as its interval passing would.
void Tick(QTimer& timer)
{
    // QTimer emits its timeout only for an event that carries its own id, which it has only while
    // it runs, so the timer must be active.
    QTimerEvent event(timer.timerId());
    QCoreApplication::sendEvent(&timer, &event);
}

} // namespace

// The grid's geometry, point-to-cell rule, selection and event order.
class TestStringGrid : public QObject {
    Q_OBJECT

private:
    // 10 x 10 cells of 20 x 10 pixels, one fixed row and column, a 200 x 100 client.
    struct Fixture {
        // Declared before the grid and so destroyed after it: the grid never outlives the cells it
        // shows.
        ShownCells cells{10, 10, 1, 1};
        TStringGrid grid;
        Fixture()
        {
            cells.ShowIn(grid);
            // Ten columns need 10 * 21 = 210 pixels and ten rows 10 * 11 = 110, so in the 200 x
            // 100 client the last of each is cut.
            for (int i = 0; i < 10; ++i) {
                grid.SetColWidths(i, 20);
                grid.SetRowHeights(i, 10);
            }
            // Scroll bars or a frame would take pixels from the viewport and shift the expected
            // coordinates.
            grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            grid.setFrameShape(QFrame::NoFrame);
            grid.resize(200, 100);
            grid.show();
            // A constructor cannot fail a test and stop it, so a grid that does not appear ends
            // the program.
            if (!QTest::qWaitForWindowExposed(&grid))
                qFatal("grid not exposed");
        }
    };

private slots:
    // Rows in and out of the shown cells: heights follow their rows,
    // new ones as tall as the row they went before, and the current cell
    // stays inside the grid.
    void rowsInAndOutTakeTheirHeights()
    {
        Fixture f;
        // Two heights that differ from the usual 10 mark rows 5 and 9, so that their moves can be
        // followed.
        f.grid.SetRowHeights(5, 17);
        f.grid.SetRowHeights(9, 13);
        f.cells.SetCells(1, 5, "five");
        // The two new rows become 5 and 6 and copy the 17 of the old row 5, which moves to 7 with
        // its text; the old row 9 moves to 11.
        f.cells.InsertRows(5, RowBlock::Empty(2));
        QCOMPARE(f.grid.RowCount(), 12);
        QCOMPARE(f.grid.RowHeights(5), 17);
        QCOMPARE(f.grid.RowHeights(6), 17);
        QCOMPARE(f.grid.RowHeights(7), 17);
        QCOMPARE(f.grid.RowHeights(11), 13);
        QCOMPARE(f.grid.Cells(1, 7), "five");
        QCOMPARE(f.grid.FixedRows(), 1);

        f.grid.MoveCurrent(2, 11);
        // Takes rows 7 to 11, the current one among them. Rows 0 to 6 remain, so the current cell
        // goes to row 6 and keeps its column.
        const RowBlock removed = f.cells.RemoveRows(7, 5);
        QCOMPARE(removed.Count(), 5);
        QCOMPARE(f.grid.RowCount(), 7);
        QCOMPARE(f.grid.RowHeights(6), 17);
        QCOMPARE((TGridCoord{f.grid.Col(), f.grid.Row()}), (TGridCoord{2, 6}));
        // This would take all six data rows; nothing is removed and the block comes back empty.
        QCOMPARE(f.cells.RemoveRows(1, 6).Count(), 0);
    }

    void cellRectangles_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<TRect>("rect");
        QTest::newRow("fixed corner") << 0 << 0 << TRect{0, 0, 20, 10};
        // The fixed cell takes 20 x 10 and its line one more pixel each way, hence 21 and 11.
        // Column n starts at 21 * n and Right is exclusive: column 3 runs from 63 to 83.
        QTest::newRow("first data cell") << 1 << 1 << TRect{21, 11, 41, 21};
        QTest::newRow("third data column") << 3 << 1 << TRect{63, 11, 83, 21};
        // Column 9 starts at 9 * 21 = 189 and would end at 209, but is clipped to the client's
        // 200. In the same way row 9 starts at 99 and is clipped to 100.
        QTest::newRow("cut at the right edge") << 9 << 1 << TRect{189, 11, 200, 21};
        QTest::newRow("cut at the bottom edge") << 1 << 9 << TRect{21, 99, 41, 100};
        // Cells outside the grid give an empty rectangle, not an error.
        QTest::newRow("beyond the columns") << 10 << 1 << TRect{};
        QTest::newRow("negative") << -1 << 1 << TRect{};
    }
    void cellRectangles()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(TRect, rect);
        Fixture f;
        QCOMPARE(f.grid.CellRect(col, row), rect);
    }

    // A count that memory cannot hold leaves counts and sizes that agree, so
    // that the grid can be cleared and used on.
    void aCountMemoryCannotHoldLeavesTheGridUsable_data()
    {
        QTest::addColumn<bool>("columns");
        QTest::newRow("columns") << true;
        QTest::newRow("rows") << false;
    }
    void aCountMemoryCannotHoldLeavesTheGridUsable()
    {
        QFETCH(bool, columns);
        Fixture f;
        {
            // The limit ends with this block, so that the checks and the growth below can allocate
            // again.
            const AllocationLimit limit(1 << 20);
            if (columns)
                QVERIFY_THROWS_EXCEPTION(std::bad_alloc, f.cells.SetColCount(1000000));
            else
                QVERIFY_THROWS_EXCEPTION(std::bad_alloc, f.cells.SetRowCount(1000000));
        }
        // Neither the count nor the sizes may keep a part of the failed change.
        QCOMPARE(f.grid.ColCount(), 10);
        QCOMPARE(f.grid.RowCount(), 10);
        QCOMPARE(f.grid.ColWidths(9), 20);
        QCOMPARE(f.grid.RowHeights(9), 10);
        f.cells.SetColCount(12);
        f.cells.SetRowCount(12);
        // Columns and rows added through the counts get the default size, unlike inserted rows,
        // which copy a neighbour's height.
        QCOMPARE(f.grid.ColWidths(11), TStringGrid::DefaultColWidth);
        QCOMPARE(f.grid.RowHeights(11), TStringGrid::DefaultRowHeight);
        // Drawing goes through the cells on screen and so uses counts and sizes together.
        f.grid.Repaint();
    }

    void scrolledOutCellsHaveNoRectangle()
    {
        Fixture f;
        // Scrolling stops where the last column is in full view.
        f.grid.SetTopLeft({5, 2});
        // Eight columns fit beside the fixed one, so 2 to 9 is the last full view, and likewise
        // for the rows; the 5 is cut back to 2.
        QCOMPARE(f.grid.TopLeft(), (TGridCoord{2, 2}));
        QVERIFY(f.grid.CellRect(1, 2).IsEmpty());
        QVERIFY(f.grid.CellRect(2, 1).IsEmpty());
        // The cell at TopLeft takes the place right after the fixed cells, where (1, 1) was
        // before.
        QCOMPARE(f.grid.CellRect(2, 2), (TRect{21, 11, 41, 21}));
        // A fixed column does not scroll sideways, but its cells follow the rows.
        QCOMPARE(f.grid.CellRect(0, 2), (TRect{0, 11, 20, 21}));
    }

    void pointToCell_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<TGridCoord>("cell");
        QTest::newRow("inside fixed") << QPoint(5, 5) << TGridCoord{0, 0};
        // The line after a cell belongs to that cell: x 20 and y 10 still hit column 0 and row 0.
        QTest::newRow("on the line after a fixed cell") << QPoint(20, 10) << TGridCoord{0, 0};
        QTest::newRow("first data cell") << QPoint(21, 11) << TGridCoord{1, 1};
        QTest::newRow("on the line after a data cell") << QPoint(41, 21) << TGridCoord{1, 1};
        // Points before the grid are drawn in to its first cell, whereas points beyond the last
        // one hit nothing.
        QTest::newRow("left of and above the grid") << QPoint(-5, -5) << TGridCoord{0, 0};
        // x 30 lies in column 1, yet both coordinates become -1 as soon as one of them misses.
        QTest::newRow("beyond the last row") << QPoint(30, 5000) << TGridCoord{-1, -1};
    }
    void pointToCell()
    {
        QFETCH(QPoint, point);
        QFETCH(TGridCoord, cell);
        Fixture f;
        QCOMPARE(f.grid.MouseCoord(point.x(), point.y()), cell);
    }

    void visibleCountsCountWholeCellsOnly()
    {
        Fixture f;
        // Columns 1..8 end at 41, 62, ..., 188: eight fit, the ninth is cut.
        QCOMPARE(f.grid.VisibleColCount(), 8);
        // Row 8 ends at 8 * 11 + 10 = 98 and fits in 100; row 9 starts at 99 and is cut.
        QCOMPARE(f.grid.VisibleRowCount(), 8);
        // Column 1 now reaches from 21 to 521, far past the client, and is still counted: the
        // result is 1, not 0.
        f.grid.SetColWidths(1, 500);
        QCOMPARE(f.grid.VisibleColCount(), 1);
    }

    void changingAFixedCountCollapsesTheSelection()
    {
        Fixture f;
        f.grid.SetSelection({2, 2, 4, 5});
        f.grid.SetTopLeft({3, 3});
        f.cells.SetFixedRows(2);
        // Selection, current cell and TopLeft all return to the first data cell, which is (1, 2)
        // now that two rows are fixed.
        QCOMPARE(f.grid.Selection(), (TGridRect{1, 2, 1, 2}));
        QCOMPARE((TGridCoord{f.grid.Col(), f.grid.Row()}), (TGridCoord{1, 2}));
        QCOMPARE(f.grid.TopLeft(), (TGridCoord{1, 2}));
        // More fixed columns than the grid's ten are refused, and the old count stays.
        f.cells.SetFixedCols(20);
        QCOMPARE(f.grid.FixedCols(), 1);
    }

    // The expected selections assume that the test starts at column 3, row 4. They are given as
    // left, top, right, bottom.
    void keyboardMovesAndExtends_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<TGridRect>("selection");
        QTest::newRow("right") << int(Qt::Key_Right) << 0 << TGridRect{4, 4, 4, 4};
        // With Shift the start cell stays as the anchor and the selection grows from it.
        QTest::newRow("shift down")
            << int(Qt::Key_Down) << int(Qt::ShiftModifier) << TGridRect{3, 4, 3, 5};
        QTest::newRow("home") << int(Qt::Key_Home) << 0 << TGridRect{1, 4, 1, 4};
        QTest::newRow("end") << int(Qt::Key_End) << 0 << TGridRect{9, 4, 9, 4};
        QTest::newRow("ctrl home")
            << int(Qt::Key_Home) << int(Qt::ControlModifier) << TGridRect{1, 1, 1, 1};
        QTest::newRow("shift ctrl end")
            << int(Qt::Key_End) << int(Qt::ControlModifier | Qt::ShiftModifier)
            << TGridRect{3, 4, 9, 9};
        // Only five rows lie below row 4, fewer than the eight of a page, so the move ends at the
        // last row.
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << TGridRect{3, 9, 3, 9};
        QTest::newRow("tab") << int(Qt::Key_Tab) << 0 << TGridRect{4, 4, 4, 4};
        QTest::newRow("shift tab")
            << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << TGridRect{2, 4, 2, 4};
        // Every cell is empty: to the edge of the data cells.
        QTest::newRow("ctrl right")
            << int(Qt::Key_Right) << int(Qt::ControlModifier) << TGridRect{9, 4, 9, 4};
        // Row 1 is the edge, as row 0 is fixed; the anchor, row 4, becomes the bottom of the
        // selection.
        QTest::newRow("ctrl shift up")
            << int(Qt::Key_Up) << int(Qt::ControlModifier | Qt::ShiftModifier)
            << TGridRect{3, 1, 3, 4};
        // Whole rows and columns start after the fixed cells, at 1.
        QTest::newRow("shift space: the row")
            << int(Qt::Key_Space) << int(Qt::ShiftModifier) << TGridRect{1, 4, 9, 4};
        QTest::newRow("ctrl space: the column")
            << int(Qt::Key_Space) << int(Qt::ControlModifier) << TGridRect{3, 1, 3, 9};
        QTest::newRow("ctrl shift space: all")
            << int(Qt::Key_Space) << int(Qt::ControlModifier | Qt::ShiftModifier)
            << TGridRect{1, 1, 9, 9};
    }
    void keyboardMovesAndExtends()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(TGridRect, selection);
        Fixture f;
        f.grid.MoveCurrent(3, 4);
        QTest::keyClick(&f.grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.grid.Selection(), selection);
    }

    // Tab goes on at the first data column of the next row, and Shift+Tab at the last column of
    // the row before. At either end of the data cells the current cell stays.
    void tabWrapsAtTheEndsOfRows_data()
    {
        QTest::addColumn<TGridCoord>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<TGridCoord>("to");
        QTest::newRow("end of a row") << TGridCoord{9, 4} << true << TGridCoord{1, 5};
        QTest::newRow("start of a row") << TGridCoord{1, 5} << false << TGridCoord{9, 4};
        QTest::newRow("last cell stays") << TGridCoord{9, 9} << true << TGridCoord{9, 9};
        QTest::newRow("first data cell stays") << TGridCoord{1, 1} << false << TGridCoord{1, 1};
    }
    void tabWrapsAtTheEndsOfRows()
    {
        QFETCH(TGridCoord, from);
        QFETCH(bool, forward);
        QFETCH(TGridCoord, to);
        // Beside another control, which Tab would otherwise move the focus to.
        ShownCells cells(10, 10, 1, 1);
        // The window owns the grid and the line edit and deletes them. It is declared after the
        // cells, so they outlive the grid here too.
        QWidget window;
        auto* grid = new TStringGrid(&window);
        new QLineEdit(&window);
        cells.ShowIn(*grid);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The grid needs the focus first, or the check at the end could not tell whether Tab took
        // it away.
        grid->setFocus();
        grid->MoveCurrent(from.X, from.Y);
        if (forward)
            QTest::keyClick(grid, Qt::Key_Tab);
        else
            QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE((TGridCoord{grid->Col(), grid->Row()}), to);
        QCOMPARE(grid->Selection(), (TGridRect{to.X, to.Y, to.X, to.Y}));
        QVERIFY(grid->hasFocus());
    }

    void spaceWithShiftOrCtrlTypesNothing()
    {
        Fixture f;
        QByteArray typed;
        f.grid.OnKeyPress = [&typed](char& key) { typed += key; };
        QTest::keyClick(&f.grid, Qt::Key_Space, Qt::ShiftModifier);
        QTest::keyClick(&f.grid, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(typed, QByteArray());
        // A plain space does arrive, which shows that the handler works and the empty result above
        // means something.
        QTest::keyClick(&f.grid, Qt::Key_Space);
        QCOMPARE(typed, QByteArray(" "));
    }

    void movingTheCurrentCellScrollsItIntoView()
    {
        Fixture f;
        f.grid.MoveCurrent(9, 9);
        // The view scrolls just far enough: with TopLeft at 2, column 9 is the eighth after the
        // fixed one and ends at 21 + 7 * 21 + 20 = 188, inside the 200.
        QCOMPARE(f.grid.TopLeft(), (TGridCoord{2, 2}));
        QVERIFY(!f.grid.CellRect(9, 9).IsEmpty());
        QCOMPARE(f.grid.CellRect(9, 9).Right, 188);
        f.grid.MoveCurrent(1, 1);
        QCOMPARE(f.grid.TopLeft(), (TGridCoord{1, 1}));
    }

    void mouseSelectsDataCellsOnly()
    {
        Fixture f;
        // x 70 lies in column 3 (63 to 83) and y 15 in row 1 (11 to 21).
        QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, QPoint(70, 15));
        QCOMPARE(f.grid.Selection(), (TGridRect{3, 1, 3, 1}));
        // The anchor (3, 1) stays and the click hits (1, 3). The rectangle is put in order, so
        // left is the smaller column although the selection grew to the left.
        QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 35));
        QCOMPARE(f.grid.Selection(), (TGridRect{1, 1, 3, 3}));
        // A click on a fixed cell leaves the selection as it was, and so does the right button
        // below, here on (5, 5).
        QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, QPoint(5, 35));
        QCOMPARE(f.grid.Selection(), (TGridRect{1, 1, 3, 3}));
        QTest::mouseClick(f.grid.viewport(), Qt::RightButton, {}, QPoint(110, 55));
        QCOMPARE(f.grid.Selection(), (TGridRect{1, 1, 3, 3}));
    }

    void dragExtendsTheSelection()
    {
        Fixture f;
        // Press on (1, 1), then drag to x 70 and y 45, which is column 3, row 4.
        QTest::mousePress(f.grid.viewport(), Qt::LeftButton, {}, QPoint(25, 15));
        QMouseEvent move(QEvent::MouseMove, QPointF(70, 45),
                         f.grid.viewport()->mapToGlobal(QPointF(70, 45)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.grid.viewport(), &move);
        QTest::mouseRelease(f.grid.viewport(), Qt::LeftButton, {}, QPoint(70, 45));
        QCOMPARE(f.grid.Selection(), (TGridRect{1, 1, 3, 4}));
    }

    void dragOutsideTheCellsScrollsAndExtendsOnATimer_data()
    {
        // Where the pointer goes, as a cell offset from the client edges:
        // -1 before the scrollable cells, 1 past the client, 0 the pressed cell.
        QTest::addColumn<QPoint>("direction");
        // In pixels of the viewport. A 0 does not mean the edge here: the test puts the centre of
        // the pressed cell in its place.
        QTest::addColumn<QPoint>("where");
        QTest::newRow("above the grid") << QPoint(0, -1) << QPoint(0, -20);
        // A pointer over a fixed cell is still inside the client, but counts as before the
        // scrollable cells.
        QTest::newRow("over the fixed row") << QPoint(0, -1) << QPoint(0, 5);
        QTest::newRow("left of the grid") << QPoint(-1, 0) << QPoint(-20, 0);
        QTest::newRow("over the fixed column") << QPoint(-1, 0) << QPoint(5, 0);
        QTest::newRow("below the grid") << QPoint(0, 1) << QPoint(0, 130);
        QTest::newRow("right of the grid") << QPoint(1, 0) << QPoint(230, 0);
        QTest::newRow("above and left") << QPoint(-1, -1) << QPoint(-3, -3);
        QTest::newRow("below and right") << QPoint(1, 1) << QPoint(400, 400);
    }
    void dragOutsideTheCellsScrollsAndExtendsOnATimer()
    {
        QFETCH(QPoint, direction);
        QFETCH(QPoint, where);
        Fixture f;
        // Thirty each way leave room to scroll on both sides of TopLeft 10. The added columns and
        // rows have default sizes, so all are set again.
        f.cells.SetColCount(30);
        f.cells.SetRowCount(30);
        for (int i = 0; i < 30; ++i) {
            f.grid.SetColWidths(i, 20);
            f.grid.SetRowHeights(i, 10);
        }
        f.grid.SetTopLeft({10, 10});
        const TRect pressed = f.grid.CellRect(12, 12);
        const QPoint centre((pressed.Left + pressed.Right) / 2, (pressed.Top + pressed.Bottom) / 2);
        QTest::mousePress(f.grid.viewport(), Qt::LeftButton, {}, centre);

        const QPoint point(where.x() != 0 ? where.x() : centre.x(),
                           where.y() != 0 ? where.y() : centre.y());
        // Eight columns and rows fit from TopLeft on: one step beyond the
        // edge is column or row 9 going back and 18 going on.
        const auto expected = [&](int step) {
            // After three steps this gives 10 - 3 = 7 going back, 17 + 3 = 20 going on, and 12
            // along an axis on which the pointer stays level with the pressed cell.
            const auto along = [step](int d) { return d < 0 ? 10 - step : d > 0 ? 17 + step : 12; };
            return TGridCoord{along(direction.x()), along(direction.y())};
        };
        // The move itself takes the first step at once, without waiting for the timer.
        MoveWithButton(f.grid, point);
        QCOMPARE((TGridCoord{f.grid.Col(), f.grid.Row()}), expected(1));
        // Found by its object name, which the grid has to keep for this test.
        auto* timer = f.grid.findChild<QTimer*>(QStringLiteral("DragScrollTimer"));
        QVERIFY(timer != nullptr);
        QVERIFY(timer->isActive());
        // The ticks are sent by hand and no event loop runs in between, so the timer cannot add
        // steps of its own: one from the move and two from here make three.
        Tick(*timer);
        Tick(*timer);
        const TGridCoord current{f.grid.Col(), f.grid.Row()};
        QCOMPARE(current, expected(3));
        // Each step scrolled the new current cell into full view; the anchor stayed.
        const TRect rect = f.grid.CellRect(current.X, current.Y);
        // The full 20 x 10 shows that the cell is not cut at an edge.
        QCOMPARE(rect.Right - rect.Left, 20);
        QCOMPARE(rect.Bottom - rect.Top, 10);
        QVERIFY(f.grid.Selection().Contains(12, 12));
        QVERIFY(f.grid.Selection().Contains(current.X, current.Y));

        // Back over the cells the timer stops; so does letting go outside.
        MoveWithButton(f.grid, centre);
        QVERIFY(!timer->isActive());
        MoveWithButton(f.grid, point);
        QVERIFY(timer->isActive());
        // The timer was started again just before, so it is the release that stops it.
        QTest::mouseRelease(f.grid.viewport(), Qt::LeftButton, {}, point);
        QVERIFY(!timer->isActive());
    }

    // Column 1 spans x 21 to 40, its border line is x 41; the heading row is y 0 to 9.
    void draggingAHeadingBorderResizesTheColumn()
    {
        Fixture f;
        f.grid.MoveCurrent(5, 5);
        int presses = 0;
        f.grid.OnMouseDown = [&presses](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            ++presses;
        };
        // Two pixels beside the line at 41 are near enough to grab it. The new width is the
        // pointer's x less the column's left edge, 71 - 21 = 50; the two pixels are not carried
        // along.
        QTest::mousePress(f.grid.viewport(), Qt::LeftButton, {}, QPoint(43, 5));
        MoveWithButton(f.grid, QPoint(71, 5));
        QCOMPARE(f.grid.ColWidths(1), 50);
        QTest::mouseRelease(f.grid.viewport(), Qt::LeftButton, {}, QPoint(71, 5));
        // A press on a border only grabs it.
        QCOMPARE(f.grid.Selection(), (TGridRect{5, 5, 5, 5}));
        QCOMPARE(presses, 0);
        // After the release a move no longer resizes, even if it reports the button as held.
        MoveWithButton(f.grid, QPoint(150, 5));
        QCOMPARE(f.grid.ColWidths(1), 50);

        // Narrower, but never out of reach.
        QTest::mousePress(f.grid.viewport(), Qt::LeftButton, {}, QPoint(71, 5));
        // 0 - 21 would be negative; the width stops at 5, which leaves a border to grab.
        MoveWithButton(f.grid, QPoint(0, 5));
        QTest::mouseRelease(f.grid.viewport(), Qt::LeftButton, {}, QPoint(0, 5));
        QCOMPARE(f.grid.ColWidths(1), 5);

        // Inside a heading, and on a border below the headings, a press is a press.
        QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, QPoint(36, 5));
        QCOMPARE(presses, 1);
        // With column 1 at 5 pixels its line is at x 26. In row 3 that point is no handle, so the
        // press selects the cell the line belongs to.
        QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, QPoint(26, 35));
        QCOMPARE(presses, 2);
        QCOMPARE(f.grid.Selection(), (TGridRect{1, 3, 1, 3}));
        QCOMPARE(f.grid.ColWidths(1), 5);
    }

    void doubleClickOnAHeadingBorderAsksForAFit()
    {
        Fixture f;
        f.grid.MoveCurrent(5, 5);
        QList<int> fitted;
        int dblClicks = 0;
        f.grid.OnColBorderDblClick = [&fitted](int col) { fitted << col; };
        f.grid.OnDblClick = [&dblClicks] { ++dblClicks; };
        // Column 2 starts at 42, so x 62 is the line after it.
        QTest::mouseDClick(f.grid.viewport(), Qt::LeftButton, {}, QPoint(62, 3));
        QCOMPARE(fitted, QList<int>{2});
        QCOMPARE(dblClicks, 0);
        QCOMPARE(f.grid.Selection(), (TGridRect{5, 5, 5, 5}));
        // The grid only reports the column and leaves its width alone; fitting is up to the
        // handler.
        QCOMPARE(f.grid.ColWidths(2), 20);
        // The middle of the heading is no border, so the list does not grow.
        QTest::mouseDClick(f.grid.viewport(), Qt::LeftButton, {}, QPoint(52, 3));
        QCOMPARE(fitted, QList<int>{2});
    }

    void mouseDownIsReportedAfterTheGridActs()
    {
        Fixture f;
        // No cell and no result of MouseCoord has this value, so it would show that the handler
        // never ran.
        TGridCoord seen{-2, -2};
        f.grid.OnMouseDown = [&](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            seen = {f.grid.Col(), f.grid.Row()};
        };
        QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, QPoint(70, 15));
        QCOMPARE(seen, (TGridCoord{3, 1}));
    }

    void keyDownIsReportedBeforeTheGridActsAndKeyUpAfter()
    {
        Fixture f;
        f.grid.MoveCurrent(2, 2);
        TGridCoord atKeyDown{-2, -2};
        TGridCoord atKeyUp{-2, -2};
        // One key click sends a press and a release: the first handler still sees the old cell,
        // the second the new one.
        f.grid.OnKeyDown = [&](int&, Qt::KeyboardModifiers) {
            atKeyDown = {f.grid.Col(), f.grid.Row()};
        };
        f.grid.OnKeyUp = [&](int&, Qt::KeyboardModifiers) {
            atKeyUp = {f.grid.Col(), f.grid.Row()};
        };
        QTest::keyClick(&f.grid, Qt::Key_Right);
        QCOMPARE(atKeyDown, (TGridCoord{2, 2}));
        QCOMPARE(atKeyUp, (TGridCoord{3, 2}));
    }

    void everyCellOnScreenIsAskedFor()
    {
        Fixture f;
        std::vector<TGridCoord> asked;
        f.grid.OnDrawCell = [&](TStringGrid&, int col, int row, const TRect&, TGridDrawState) {
            asked.push_back({col, row});
        };
        f.grid.Repaint();
        // Ten columns and ten rows are at least partly on screen.
        QCOMPARE(asked.size(), std::size_t(100));
        // Fixed corner first, then the fixed row, the fixed column, the data cells.
        QCOMPARE(asked.front(), (TGridCoord{0, 0}));
        // The first ten calls are row 0 with the corner, the next nine are column 0 from row 1 on,
        // so the data cells begin at index 19; 10 + 9 + 81 = 100.
        QCOMPARE(asked[1], (TGridCoord{1, 0}));
        QCOMPARE(asked[10], (TGridCoord{0, 1}));
        QCOMPARE(asked[19], (TGridCoord{1, 1}));
    }

    void changedCellsOfARowRepaintTheRowFromTheLeftmostChange()
    {
        Fixture f;
        // Finishes any drawing still due, so that only the change below is recorded.
        f.grid.Repaint();
        std::vector<TGridCoord> asked;
        f.grid.OnDrawCell = [&](TStringGrid&, int col, int row, const TRect&, TGridDrawState) {
            asked.push_back({col, row});
        };
        // Column 6 is given before column 3 on purpose of the check: the leftmost change counts,
        // not the first in the list.
        f.cells.SetRowCells(2, std::vector<CellText>{{6, "x"}, {3, "a text running on"}});
        // This asks for the whole viewport, yet only the cells marked as changed are drawn again.
        f.grid.viewport()->repaint();
        // A text may run on into the cells to its right, so they are repainted too.
        std::vector<TGridCoord> expected;
        for (int col = 3; col < 10; ++col)
            expected.push_back({col, 2});
        // Comparing the lists whole also rules out other rows, repeated cells and another order
        // than left to right.
        QCOMPARE(asked, expected);
        QVERIFY(f.grid.Cells(3, 2) == "a text running on");
    }
};

QTEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"
