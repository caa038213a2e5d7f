#include "DataEdge.h"
#include "GridData.h"

#include <QTest>
#include <cstdint>
#include <string>
#include <vector>

Q_DECLARE_METATYPE(GridRow::EndWidth)

namespace {

// One fixed row and column around data rows given as text, "." an empty
// cell: "ab.c" fills columns 1, 2 and 4 of its row.
GridData DataOf(const std::vector<std::string>& rows)
{
    const int cols = static_cast<int>(rows.front().size()) + 1;
    GridData data(cols, static_cast<int>(rows.size()) + 1, 1, 1);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t col = 0; col < rows[row].size(); ++col) {
            if (rows[row][col] != '.')
                data.SetCell(static_cast<int>(col) + 1, static_cast<int>(row) + 1,
                             std::string(1, rows[row][col]));
        }
    }
    return data;
}

} // namespace

// The counts and cells of the grid without a window.
class TestGridData : public QObject {
    Q_OBJECT

private slots:
    void loweringACountLowersItsFixedCount()
    {
        GridData data(20, 20, 2, 3);
        data.SetRowCount(2);
        QCOMPARE(data.FixedRows(), 1);
        data.SetColCount(2);
        QCOMPARE(data.FixedCols(), 1);
        data.SetRowCount(10);
        QCOMPARE(data.FixedRows(), 1);
    }

    void fixedCountsMustStayBelowTheirCounts()
    {
        GridData data(20, 20, 2, 3);
        QVERIFY(!data.SetFixedCols(20));
        QVERIFY(!data.SetFixedRows(25));
        QCOMPARE(data.FixedCols(), 2);
        QCOMPARE(data.FixedRows(), 3);
        QVERIFY(data.SetFixedCols(19));
        QCOMPARE(data.FixedCols(), 19);
    }

    void addedRowsAndColumnsStartEmpty()
    {
        GridData data(3, 3, 1, 1);
        data.SetCell(2, 2, "x");
        data.SetRowCount(2);
        data.SetColCount(2);
        data.SetRowCount(3);
        data.SetColCount(3);
        QVERIFY(data.Cell(2, 2).empty());
    }

    void cellsKeepTheirBytes()
    {
        GridData data(5, 2, 1, 1);
        const std::vector<std::string_view> cells{"", "a", "", "K\xe4lte",
                                                  std::string_view("\0z", 2)};
        data.AssignRow(1, cells);
        for (int col = 0; col < 5; ++col)
            QVERIFY(data.Cell(col, 1) == cells[static_cast<std::size_t>(col)]);
        data.SetCell(2, 1, "mid");
        data.SetCell(4, 1, "");
        QVERIFY(data.Cell(1, 1) == "a");
        QVERIFY(data.Cell(2, 1) == "mid");
        QVERIFY(data.Cell(3, 1) == "K\xe4lte");
        QVERIFY(data.Cell(4, 1).empty());
    }

    void rowsLongerThan64KiBKeepEveryCell()
    {
        GridData data(4, 2, 1, 1);
        const std::string big(70000, 'b');
        data.AssignRow(1, std::vector<std::string_view>{"", "a", big, "c"});
        QVERIFY(data.Cell(1, 1) == "a");
        QVERIFY(data.Cell(2, 1) == big);
        QVERIFY(data.Cell(3, 1) == "c");
        data.SetCell(2, 1, "small again");
        QVERIFY(data.Cell(2, 1) == "small again");
        QVERIFY(data.Cell(3, 1) == "c");
    }

    // A row takes offsets wide enough for all of its text: a cell after one of
    // 4 GiB + 16 bytes must not wrap around to offset 16.
    void rowOffsetsHoldTheWholeText_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<GridRow::EndWidth>("width");
        constexpr quint64 FourGiB = quint64{1} << 32;
        QTest::newRow("empty") << quint64{0} << GridRow::EndWidth::Bits16;
        QTest::newRow("64 KiB - 1") << quint64{UINT16_MAX} << GridRow::EndWidth::Bits16;
        QTest::newRow("64 KiB") << quint64{UINT16_MAX} + 1 << GridRow::EndWidth::Bits32;
        QTest::newRow("4 GiB - 1") << FourGiB - 1 << GridRow::EndWidth::Bits32;
        QTest::newRow("4 GiB") << FourGiB << GridRow::EndWidth::Bits64;
        QTest::newRow("a 4 GiB + 16 byte cell, then 3 bytes")
            << FourGiB + 16 + 3 << GridRow::EndWidth::Bits64;
    }
    void rowOffsetsHoldTheWholeText()
    {
        QFETCH(quint64, bytes);
        QFETCH(GridRow::EndWidth, width);
        QCOMPARE(GridRow::EndWidthFor(bytes), width);
    }

    // Every offset width, tried on small rows by asking for at least that width.
    void everyOffsetWidthKeepsTheCells_data()
    {
        QTest::addColumn<GridRow::EndWidth>("width");
        QTest::newRow("16-bit") << GridRow::EndWidth::Bits16;
        QTest::newRow("32-bit") << GridRow::EndWidth::Bits32;
        QTest::newRow("64-bit") << GridRow::EndWidth::Bits64;
    }
    void everyOffsetWidthKeepsTheCells()
    {
        QFETCH(GridRow::EndWidth, width);
        const std::string long300(300, 'l');
        const std::vector<std::string_view> cells{"", "a",   long300, std::string_view("\0z", 2),
                                                  "", "end", "",      ""};
        GridRow row;
        row.Assign(cells, width);
        QCOMPARE(row.CellCount(), 6);
        for (int col = 0; col < 8; ++col)
            QVERIFY(row.Cell(col) == cells[static_cast<std::size_t>(col)]);
        QVERIFY(row.Cell(-1).empty());

        row.SetCell(2, row.Cell(5));
        QVERIFY(row.Cell(1) == "a");
        QVERIFY(row.Cell(2) == "end");
        QVERIFY(row.Cell(3) == std::string_view("\0z", 2));
        QVERIFY(row.Cell(5) == "end");
        row.Truncate(2);
        QCOMPARE(row.CellCount(), 2);
        QVERIFY(row.Cell(1) == "a");
        QVERIFY(row.Cell(2).empty());
    }

    void settingACellFromItsOwnRowIsSafe()
    {
        GridData data(4, 2, 1, 1);
        data.AssignRow(1, std::vector<std::string_view>{"", "alpha", "beta"});
        data.SetCell(3, 1, data.Cell(1, 1));
        data.SetCell(1, 1, data.Cell(2, 1));
        QVERIFY(data.Cell(1, 1) == "beta");
        QVERIFY(data.Cell(3, 1) == "alpha");
    }

    void aRowsTextIsItsCellsOneAfterTheOther()
    {
        GridData data(5, 3, 1, 1);
        const std::string big(70000, 'b');
        data.AssignRow(1, std::vector<std::string_view>{"", "ab", "", "c"});
        data.AssignRow(2, std::vector<std::string_view>{"x", big, "y"});
        QVERIFY(data.Row(1).Text() == "abc");
        QVERIFY(data.Row(2).Text() == "x" + big + "y");
        QVERIFY(data.Row(0).Text().empty());
    }

    void cellsBeyondTheGridAreEmpty()
    {
        GridData data(3, 3, 1, 1);
        data.AssignRow(1, std::vector<std::string_view>{"", "a", "b", "c", "d"});
        QVERIFY(data.Cell(3, 1).empty());
        QVERIFY(data.Cell(1, 7).empty());
        data.SetCell(5, 1, "ignored");
        QVERIFY(data.Cell(5, 1).empty());
    }

    void severalCellsOfARowAtOnce()
    {
        GridData data(6, 3, 1, 1);
        data.AssignRow(1, std::vector<std::string_view>{"", "a", "b", "c"});
        data.SetRowCells(1, std::vector<CellText>{
                                {1, data.Cell(3, 1)}, {3, ""}, {4, "new"}, {6, "x"}, {-1, "x"}});
        QVERIFY(data.Cell(1, 1) == "c");
        QVERIFY(data.Cell(2, 1) == "b");
        QVERIFY(data.Cell(3, 1).empty());
        QVERIFY(data.Cell(4, 1) == "new");
        QVERIFY(data.Cell(6, 1).empty());
        // Emptied cells at the end are not kept.
        data.SetRowCells(1, std::vector<CellText>{{4, ""}});
        QCOMPARE(data.Row(1).CellCount(), 3);
        data.SetRowCells(3, std::vector<CellText>{{1, "beyond the last row"}});
        QCOMPARE(data.RowCount(), 3);
    }

    // Ctrl+Arrow's target, from data cell (col, row) one step (dx, dy) at a time.
    void dataEdges_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<int>("toCol");
        QTest::addColumn<int>("toRow");
        // Row 1: "abc..de.", the other rows empty but one.
        QTest::newRow("filled run: its last cell") << 1 << 1 << 1 << 0 << 3 << 1;
        QTest::newRow("end of a run: the next filled cell") << 3 << 1 << 1 << 0 << 6 << 1;
        QTest::newRow("empty cell: the next filled one") << 4 << 1 << 1 << 0 << 6 << 1;
        QTest::newRow("nothing filled after: the last cell") << 7 << 1 << 1 << 0 << 8 << 1;
        QTest::newRow("leftward over a gap") << 6 << 1 << -1 << 0 << 3 << 1;
        QTest::newRow("leftward in a run: its first cell") << 3 << 1 << -1 << 0 << 1 << 1;
        QTest::newRow("first data column stays") << 1 << 1 << -1 << 0 << 1 << 1;
        QTest::newRow("down an empty column: the last row") << 2 << 1 << 0 << 1 << 2 << 4;
        QTest::newRow("down to a filled cell") << 1 << 1 << 0 << 1 << 1 << 3;
        QTest::newRow("up never into the fixed row") << 4 << 3 << 0 << -1 << 4 << 1;
        QTest::newRow("last row stays") << 1 << 4 << 0 << 1 << 1 << 4;
    }
    void dataEdges()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(int, toCol);
        QFETCH(int, toRow);
        GridData data = DataOf({"abc..de.", "........", "f.......", "........"});
        // Fixed cells hold texts too, and are never reached.
        data.SetCell(4, 0, "Name");
        data.SetCell(0, 1, "1");
        QCOMPARE(DataEdge(data, {col, row}, dx, dy), (TGridCoord{toCol, toRow}));
    }
};

QTEST_APPLESS_MAIN(TestGridData)
#include "tst_griddata.moc"
