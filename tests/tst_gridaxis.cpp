/*
 * Checks how GridAxis turns column sizes, a fixed count, a first scrolled column and a client
 * extent into positions and back. The tests share one set of sizes and build a fresh axis for each
 * question, so no state passes between them. Expected numbers follow from that layout: scrolled
 * columns begin at 32 whatever the first one is.
 */
#include "GridAxis.h"

#include <QTest>
#include <vector>

Q_DECLARE_METATYPE(GridAxis::Span)

namespace {

// Two fixed columns of 10 and 20, then five of 30 each, each followed by a
// line of 1: the fixed part ends at 32; a client of 100 shows two scrolled
// columns in full (to 94) and a third cut off.
const std::vector<int> Sizes{10, 20, 30, 30, 30, 30, 30};

GridAxis Axis(int first, int clientExtent = 100)
{
    return GridAxis(Sizes, static_cast<int>(Sizes.size()), 2, first, clientExtent);
}

} // namespace

// One axis of the grid's geometry, without a widget.
class TestGridAxis : public QObject {
    Q_OBJECT

private slots:
    void coordinatesMapToColumns_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("coordinate");
        QTest::addColumn<int>("cell");
        QTest::newRow("first fixed") << 2 << 0 << 0;
        QTest::newRow("the line after a column is the column's") << 2 << 10 << 0;
        QTest::newRow("second fixed") << 2 << 11 << 1;
        QTest::newRow("first scrolled") << 2 << 32 << 2;
        QTest::newRow("scrolled on") << 4 << 32 << 4;
        // Column 6 comes first here, so it covers 32 to 62 and its line lies at 62. Coordinate 63
        // is inside the client but belongs to no column.
        QTest::newRow("last column's line") << 6 << 62 << 6;
        QTest::newRow("past the last column") << 6 << 63 << -1;
    }
    void coordinatesMapToColumns()
    {
        QFETCH(int, first);
        QFETCH(int, coordinate);
        QFETCH(int, cell);
        QCOMPARE(Axis(first).CellAt(coordinate), cell);
    }

    void columnsMapToTheirExtent_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::newRow("fixed") << 4 << 1 << 11 << 31;
        QTest::newRow("first shown") << 4 << 4 << 32 << 62;
        // Column 4 starts at 94 and would end at 124, so its end is cut to the client's 100.
        // Column 5 would start at 125, and a column that is not on screen gives the pair 0, 0.
        QTest::newRow("cut at the edge") << 2 << 4 << 94 << 100;
        QTest::newRow("past the edge") << 2 << 5 << 0 << 0;
        QTest::newRow("scrolled away") << 4 << 3 << 0 << 0;
        QTest::newRow("no such column") << 2 << 7 << 0 << 0;
    }
    void columnsMapToTheirExtent()
    {
        QFETCH(int, first);
        QFETCH(int, index);
        QFETCH(int, start);
        QFETCH(int, end);
        QCOMPARE(Axis(first).ExtentOnScreen(index), std::make_pair(start, end));
    }

    void spansAreTheColumnsOnScreen()
    {
        QCOMPARE(Axis(2).SpansOnScreen(),
                 (std::vector<GridAxis::Span>{
                     {0, 0, 10}, {1, 11, 31}, {2, 32, 62}, {3, 63, 93}, {4, 94, 100}}));
        QCOMPARE(Axis(2).FixedExtent(), 32);
        QCOMPARE(Axis(2).VisibleCount(), 2);
        // The fixed part leaves 8 of the 40, too little for a column of 30, yet the count stays at
        // 1.
        QCOMPARE(Axis(6, 40).VisibleCount(), 1); // never none, even cut off
    }

    // The first column that still shows the last one in full: scrolling
    // ends there.
    void scrollingStopsWhereTheLastColumnIsInView()
    {
        // 68 remain beside the fixed part: two columns with their line between them take 61, three
        // would take 92. A client of 1000 holds all of them, and the answer then stops at 2, the
        // first column that is not fixed.
        QCOMPARE(Axis(2).FirstToShowUpTo(6), 5);
        QCOMPARE(Axis(2).FirstToShowUpTo(2), 2);
        QCOMPARE(Axis(2, 1000).FirstToShowUpTo(6), 2);
    }

    void aDragPastAnEdgeReachesOneColumnBeyond_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("coordinate");
        QTest::addColumn<int>("cell");
        // A coordinate over the fixed columns means one column before the first shown, 4 to 3, but
        // never a fixed one, so 2 stays 2.
        QTest::newRow("into the fixed columns") << 4 << 5 << 3;
        QTest::newRow("into the fixed columns at the start") << 2 << 5 << 2;
        // Columns 2 and 3 are shown in full, so the target is 4. With 5 first, 6 is already the
        // last column and the target stays there.
        QTest::newRow("past the client's edge") << 2 << 100 << 4;
        QTest::newRow("past the client's edge at the end") << 5 << 150 << 6;
        QTest::newRow("inside") << 2 << 70 << 3;
        QTest::newRow("past the last column inside") << 6 << 90 << 6;
    }
    void aDragPastAnEdgeReachesOneColumnBeyond()
    {
        QFETCH(int, first);
        QFETCH(int, coordinate);
        QFETCH(int, cell);
        QCOMPARE(Axis(first).DragTarget(coordinate), cell);
    }
};

QTEST_APPLESS_MAIN(TestGridAxis)
#include "tst_gridaxis.moc"
