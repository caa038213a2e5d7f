/*
 * Tests the text storage of a grid, from single rows up to commands that read whole blocks,
 * without opening a window. Rows come into being in two ways, built from separate cells or as
 * views of a loaded line, and many tests demand that both read alike. Helpers turn short texts
 * into grids, and brute-force loops or plain field cutting give the expected values. Rows that
 * view text depend on a shared owner handed over together with them, so several tests watch when
 * that owner dies. Each slot builds its own grid, so the tests share no state and may run in any
 * order; slots ending in _data supply the cases of the slot named before it.
 */
#include "BlockEdits.h"
#include "BlockText.h"
#include "ColumnWidths.h"
#include "CutField.h"
#include "DataEdge.h"
#include "GridData.h"
#include "HeapCounter.h"
#include "NumberTexts.h"
#include "SelectionModification.h"
#include "TableRules.h"

#include <QTest>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Qt Test keeps the values of a data table by meta-type, so a type used with addColumn and QFETCH
// is declared here, outside any namespace.
Q_DECLARE_METATYPE(GridRow::EndWidth)

// A command that reads a block of cells of a grid.
using BlockRead = std::function<void(const GridData&, const TGridRect&)>;
// Lets a data table hold a whole command, so that one test body can run many of them.
Q_DECLARE_METATYPE(BlockRead)

namespace {

// The cells a load makes of a line: column 0 empty, then the fields.
std::vector<std::string_view> CellsOfLine(std::string_view line)
{
    // The inner braces are one element, an empty view. The vector starts with one cell, not with
    // none.
    std::vector<std::string_view> cells{{}};
    // Each cut shortens the line from its front. For "a" and a final tab the first cut takes both,
    // the rest is empty and the loop ends, so a final tab adds no empty field.
    while (!line.empty())
        cells.push_back(CutField(line, '\t'));
    return cells;
}

// Advances that tell bytes apart: byte b is b + 1 wide.
ByteAdvances DistinctAdvances()
{
    // No byte is 0 wide, so a sum of 0 can only come from an empty text.
    ByteAdvances advances{};
    for (std::size_t byte = 0; byte < advances.size(); ++byte)
        advances[byte] = static_cast<std::int64_t>(byte) + 1;
    return advances;
}

std::int64_t AdvancesOf(std::string_view text, const ByteAdvances& advances)
{
    // The slow but plain sum that measured widths are compared with. It is 64 bits wide, like the
    // advances it adds.
    std::int64_t sum = 0;
    // The cast below matters for bytes from 0x80 on: where char is signed, 0xE4 would be a
    // negative index.
    for (const char byte : text)
        sum += advances[static_cast<unsigned char>(byte)];
    return sum;
}

// One fixed row and column around data rows given as text, "." an empty
// cell: "ab.c" fills columns 1, 2 and 4 of its row.
GridData DataOf(const std::vector<std::string>& rows)
{
    // The first row sets the column count, so `rows` must not be empty and no later row should be
    // longer. The 1 added is the fixed column.
    const int cols = static_cast<int>(rows.front().size()) + 1;
    GridData data(cols, static_cast<int>(rows.size()) + 1, 1, 1);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t col = 0; col < rows[row].size(); ++col) {
            // A "." is skipped and its cell is never written, so it stays as a new grid leaves it.
            if (rows[row][col] != '.')
                data.SetCell(static_cast<int>(col) + 1, static_cast<int>(row) + 1,
                             std::string(1, rows[row][col]));
        }
    }
    return data;
}

// A grid whose data rows view the lines of `text` in place, as a load leaves
// them, under a header row; the column count fits the widest line.
GridData DataOfLines(const std::shared_ptr<const std::string>& text)
{
    std::vector<GridRow> rows;
    // Starts at 1 for column 0, which is there even when the text has no lines.
    int cols = 1;
    // A view of the shared string and not of a copy, so that every row made below points into
    // bytes that `text` owns.
    std::string_view rest = *text;
    while (!rest.empty()) {
        // A final line break starts no further row, since nothing is left to cut after it. An
        // empty line in the middle does become a row.
        const std::string_view line = CutField(rest, '\n');
        rows.push_back(GridRow::OfLine(line));
        // CellCount includes column 0: a line of two filled fields asks for three columns.
        cols = std::max(cols, rows.back().CellCount());
    }
    // Takes the size of `rows` before the next line moves them away. The 1 added is the header
    // row.
    GridData data(cols, static_cast<int>(rows.size()) + 1, 1, 1);
    // Hands over a share of the text along with its views. Without it the rows would dangle once
    // the caller lets go of the text.
    data.AssignRows(1, std::move(rows), text);
    return data;
}

} // namespace

// The counts and cells of the grid without a window.
class TestGridData : public QObject {
    Q_OBJECT

private slots:
    // With 2 rows the 3 fixed ones no longer fit, so their count drops to 1, the most that leaves
    // a data row.
    void loweringACountLowersItsFixedCount()
    {
        GridData data(20, 20, 2, 3);
        data.SetRowCount(2);
        QCOMPARE(data.FixedRows(), 1);
        data.SetColCount(2);
        QCOMPARE(data.FixedCols(), 1);
        // Raising the count again does not bring the earlier 3 fixed rows back.
        data.SetRowCount(10);
        QCOMPARE(data.FixedRows(), 1);
    }

    void fixedCountsMustStayBelowTheirCounts()
    {
        GridData data(20, 20, 2, 3);
        // A refused count returns false and changes nothing, which the two comparisons below
        // check.
        QVERIFY(!data.SetFixedCols(20));
        QVERIFY(!data.SetFixedRows(25));
        QCOMPARE(data.FixedCols(), 2);
        QCOMPARE(data.FixedRows(), 3);
        // 19 of 20 is the highest count accepted, as it leaves one data column.
        QVERIFY(data.SetFixedCols(19));
        QCOMPARE(data.FixedCols(), 19);
    }

    void addedRowsAndColumnsStartEmpty()
    {
        GridData data(3, 3, 1, 1);
        data.SetCell(2, 2, "x");
        // Row 2, which holds the x, goes here with its text. The row that comes back at the same
        // index must be a new one and not the old one shown again.
        data.SetRowCount(2);
        data.SetColCount(2);
        data.SetRowCount(3);
        data.SetColCount(3);
        QVERIFY(data.Cell(2, 2).empty());
    }

    void cellsKeepTheirBytes()
    {
        GridData data(5, 2, 1, 1);
        // The escape in "K\xe4lte" ends before the l, which is no hex digit. The cell with a NUL
        // needs its length given, because a view made from a plain literal would end at the NUL
        // and be empty.
        const std::vector<std::string_view> cells{"", "a", "", "K\xe4lte",
                                                  std::string_view("\0z", 2)};
        data.AssignRow(1, cells);
        for (int col = 0; col < 5; ++col)
            QVERIFY(data.Cell(col, 1) == cells[static_cast<std::size_t>(col)]);
        // Fills an empty cell between others, so the text after it has to move while column 3
        // still reads the same.
        data.SetCell(2, 1, "mid");
        // Empties the last cell, which also holds a NUL, without touching the one before.
        data.SetCell(4, 1, "");
        QVERIFY(data.Cell(1, 1) == "a");
        QVERIFY(data.Cell(2, 1) == "mid");
        QVERIFY(data.Cell(3, 1) == "K\xe4lte");
        QVERIFY(data.Cell(4, 1).empty());
    }

    void rowsLongerThan64KiBKeepEveryCell()
    {
        GridData data(4, 2, 1, 1);
        // 70000 bytes are more than a 16-bit offset can reach, so cell 3, which starts behind
        // them, is found only with wider offsets.
        const std::string big(70000, 'b');
        data.AssignRow(1, std::vector<std::string_view>{"", "a", big, "c"});
        QVERIFY(data.Cell(1, 1) == "a");
        QVERIFY(data.Cell(2, 1) == big);
        QVERIFY(data.Cell(3, 1) == "c");
        // Shrinks the row below 64 KiB again. The cell behind the changed one must be found at its
        // new, much smaller offset.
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
        // The cases come in pairs around each limit: 65535 is the last total that 16 bits hold,
        // and 65536 the first that they do not.
        QTest::newRow("empty") << quint64{0} << GridRow::EndWidth::Bits16;
        QTest::newRow("64 KiB - 1") << quint64{UINT16_MAX} << GridRow::EndWidth::Bits16;
        // Widened before the addition, so the sum is made in 64 bits.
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
        // Only the byte count is passed, so the 4 GiB cases need no text of that size.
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
        // The texts add up to 306 bytes, which 16-bit offsets would hold. The wider formats come
        // into use only because the test asks for them.
        const std::vector<std::string_view> cells{"", "a",   long300, std::string_view("\0z", 2),
                                                  "", "end", "",      ""};
        GridRow row;
        row.Assign(cells, width);
        // Eight cells go in and six are counted, since the two empty ones at the end are dropped.
        // The empty cells 0 and 4 stay, as filled ones follow them.
        QCOMPARE(row.CellCount(), 6);
        // Runs on over the two dropped cells, which must still read as empty.
        for (int col = 0; col < 8; ++col)
            QVERIFY(row.Cell(col) == cells[static_cast<std::size_t>(col)]);
        // A column before the first reads as empty too, and not out of bounds.
        QVERIFY(row.Cell(-1).empty());

        // The source is a view into the row being changed, and 300 bytes before it shrink to 3.
        // SetCell must take the text before it moves or replaces the storage.
        row.SetCell(2, row.Cell(5));
        QVERIFY(row.Cell(1) == "a");
        QVERIFY(row.Cell(2) == "end");
        QVERIFY(row.Cell(3) == std::string_view("\0z", 2));
        QVERIFY(row.Cell(5) == "end");
        // Keeps columns 0 and 1 and cuts the rest, filled cells included.
        row.Truncate(2);
        QCOMPARE(row.CellCount(), 2);
        QVERIFY(row.Cell(1) == "a");
        QVERIFY(row.Cell(2).empty());
    }

    void settingACellFromItsOwnRowIsSafe()
    {
        GridData data(4, 2, 1, 1);
        data.AssignRow(1, std::vector<std::string_view>{"", "alpha", "beta"});
        // Column 3 has no cell yet, so the row grows while its own "alpha" is being read.
        data.SetCell(3, 1, data.Cell(1, 1));
        // Now a longer text is replaced by a shorter one behind it. The row ends as empty, "beta",
        // "beta", "alpha".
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
        // No separators are put in, so the empty cell between "ab" and "c" leaves no trace.
        QVERIFY(data.Row(1).Text() == "abc");
        QVERIFY(data.Row(2).Text() == "x" + big + "y");
        // A row that was never assigned has an empty text, too.
        QVERIFY(data.Row(0).Text().empty());
    }

    void cellsBeyondTheGridAreEmpty()
    {
        GridData data(3, 3, 1, 1);
        data.AssignRow(1, std::vector<std::string_view>{"", "a", "b", "c", "d"});
        // The row was given five cells, but the grid ends at column 2.
        QVERIFY(data.Cell(3, 1).empty());
        QVERIFY(data.Cell(1, 7).empty());
        // A write past the last column is dropped; it does not widen the grid.
        data.SetCell(5, 1, "ignored");
        QVERIFY(data.Cell(5, 1).empty());
    }

    void severalCellsOfARowAtOnce()
    {
        GridData data(6, 3, 1, 1);
        data.AssignRow(1, std::vector<std::string_view>{"", "a", "b", "c"});
        // Column 1 takes the "c" of column 3, which the same call empties, so the texts must be
        // read before any of them is replaced. Columns 6 and -1 lie outside the grid and are
        // passed over.
        data.SetRowCells(1, std::vector<CellText>{
                                {1, data.Cell(3, 1)}, {3, ""}, {4, "new"}, {6, "x"}, {-1, "x"}});
        QVERIFY(data.Cell(1, 1) == "c");
        QVERIFY(data.Cell(2, 1) == "b");
        QVERIFY(data.Cell(3, 1).empty());
        QVERIFY(data.Cell(4, 1) == "new");
        QVERIFY(data.Cell(6, 1).empty());
        // Emptied cells at the end are not kept.
        data.SetRowCells(1, std::vector<CellText>{{4, ""}});
        // Column 3 was emptied by the first call and column 4 by the second, so columns 0 to 2 are
        // left.
        QCOMPARE(data.Row(1).CellCount(), 3);
        // Valid rows end at 2. The call changes nothing and adds no row.
        data.SetRowCells(3, std::vector<CellText>{{1, "beyond the last row"}});
        QCOMPARE(data.RowCount(), 3);
    }
    // A row that views a line in place reads exactly as the row built from
    // the line's fields.
    void aLineReadInPlaceHasTheCellsOfItsFields_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one field") << QByteArray("a");
        QTest::newRow("only a tab") << QByteArray("\t");
        QTest::newRow("only tabs") << QByteArray("\t\t\t");
        QTest::newRow("final tab") << QByteArray("a\t");
        QTest::newRow("final empty fields") << QByteArray("a\tb\t\t");
        QTest::newRow("inner and leading empty fields") << QByteArray("\ta\t\tb");
        QTest::newRow("8-bit and NUL bytes") << QByteArray("K\xe4lte\t1.5\t\0z\t15%", 15);
    }
    void aLineReadInPlaceHasTheCellsOfItsFields()
    {
        QFETCH(QByteArray, line);
        const std::string_view text(line.constData(), static_cast<std::size_t>(line.size()));
        // The reference comes from cutting the line field by field, so it does not rest on the
        // code that reads a line in place.
        const std::vector<std::string_view> fields = CellsOfLine(text);
        GridRow built;
        built.Assign(fields);
        const GridRow inPlace = GridRow::OfLine(text);

        QCOMPARE(inPlace.CellCount(), built.CellCount());
        // Starts one column before the row and goes past its end, where both kinds must agree as
        // well.
        for (int col = -1; col < static_cast<int>(fields.size()) + 2; ++col)
            QVERIFY(inPlace.Cell(col) == built.Cell(col));
        std::vector<std::string_view> inPlaceCells;
        std::vector<std::string_view> builtCells;
        inPlace.Cells(inPlaceCells);
        built.Cells(builtCells);
        QVERIFY(inPlaceCells == builtCells);
        // The end column is exclusive: 1 asks for no cells at all, and 8 lies beyond every line of
        // the table.
        for (const int end : {1, 2, 3, 8}) {
            std::string inPlaceSaved;
            std::string builtSaved;
            inPlace.AppendCells(1, end, '\t', inPlaceSaved);
            built.AppendCells(1, end, '\t', builtSaved);
            QCOMPARE(inPlaceSaved, builtSaved);
        }
        // The lines of the table have a "b" in column 2 or in column 4. A search from column 3
        // misses the first and finds the second, so both results are compared.
        const auto isB = [](std::string_view cell) { return cell == "b"; };
        QCOMPARE(inPlace.FindCell(0, 8, isB), built.FindCell(0, 8, isB));
        QCOMPARE(inPlace.FindCell(3, 8, isB), built.FindCell(3, 8, isB));
        // WidenColumns raises the values it is given, so both rows start from zeros, with more
        // columns than any line here has.
        std::vector<std::int64_t> inPlaceWidest(8, 0);
        std::vector<std::int64_t> builtWidest(8, 0);
        inPlace.WidenColumns(DistinctAdvances(), inPlaceWidest);
        built.WidenColumns(DistinctAdvances(), builtWidest);
        QCOMPARE(inPlaceWidest, builtWidest);
        // The text of a viewed line need only contain each cell. It is not compared with the built
        // row's text, in which the cells follow each other without separators.
        for (const std::string_view cell : builtCells)
            QVERIFY(inPlace.Text().find(cell) != std::string_view::npos);
    }

    void writingACellOfALineRowKeepsTheOthers()
    {
        const std::string line = "Wolf\t10\t\t15%";
        GridRow row = GridRow::OfLine(line);
        // Set before the write, to show that a row keeps its number when it changes from viewing a
        // line to holding its own text, and when it is cut.
        row.SetNumber(7);
        // Copies column 4 over column 2 of the same row, so source and target are both part of the
        // viewed line.
        row.SetCell(2, row.Cell(4));
        QVERIFY(row.Cell(1) == "Wolf");
        QVERIFY(row.Cell(2) == "15%");
        QVERIFY(row.Cell(3).empty());
        QVERIFY(row.Cell(4) == "15%");
        QCOMPARE(row.Number(), 7);
        // The write went to storage of the row's own; the bytes it viewed are unchanged. Other
        // rows may view the same text.
        QCOMPARE(line, std::string("Wolf\t10\t\t15%"));
        row.Truncate(2);
        QCOMPARE(row.CellCount(), 2);
        QCOMPARE(row.Number(), 7);
    }

    // The loaded bytes stay alive while rows view them, and no longer.
    void rowsKeepTheirLinesAlive()
    {
        GridData data(4, 3, 1, 1);
        // Watches the bytes without keeping them alive, so expired() tells whether any real owner
        // is left.
        std::weak_ptr<const std::string> watched;
        {
            const auto bytes = std::make_shared<const std::string>("a\tb\nc");
            watched = bytes;
            std::vector<GridRow> rows;
            // The first line is the 3 bytes before the break, and the second starts at offset 4.
            rows.push_back(GridRow::OfLine(std::string_view(*bytes).substr(0, 3)));
            rows.push_back(GridRow::OfLine(std::string_view(*bytes).substr(4)));
            // One row more than fits: from row 1 on, a grid of 3 rows takes two.
            rows.push_back(GridRow::OfLine("beyond the grid"));
            data.AssignRows(1, std::move(rows), bytes);
        }
        // The local owner went at the brace above, so the grid alone now keeps the bytes.
        QVERIFY(!watched.expired());
        QVERIFY(data.Cell(2, 1) == "b");
        QVERIFY(data.Cell(1, 2) == "c");
        // Clearing must drop the owner as well as the cells, or a closed table's text would stay
        // in memory.
        data.ClearCells();
        QVERIFY(watched.expired());
        QVERIFY(data.Cell(1, 1).empty());
    }

    void numberedRowsShowTheirNumbersUntilColumn0IsWritten()
    {
        GridData data(3, 14, 1, 2);
        data.AssignRow(2, std::vector<std::string_view>{"old", "x"});
        data.AssignRow(3, std::vector<std::string_view>{"", "y"});
        // Numbering starts at row 2 with 1, so row r shows r - 1: row 11 reads "10" and row 13
        // reads "12". It replaces the "old" of row 2, and the fixed rows above get no number.
        data.NumberRows(2);
        QVERIFY(data.Cell(0, 1).empty());
        QVERIFY(data.Cell(0, 2) == "1");
        QVERIFY(data.Cell(1, 2) == "x");
        QVERIFY(data.Cell(0, 11) == "10");
        QVERIFY(data.Cell(0, 13) == "12");
        std::vector<std::string_view> cells;
        data.RowCells(3, cells);
        QVERIFY((cells == std::vector<std::string_view>{"2", "y"}));
        // A row without any text still gives its number as its one cell. The vector's earlier
        // contents are replaced, not added to.
        data.RowCells(5, cells);
        QVERIFY((cells == std::vector<std::string_view>{"4"}));

        // Writing another column leaves the number in place.
        data.SetCell(1, 3, "z");
        QVERIFY(data.Cell(0, 3) == "2");
        // Even an empty text counts as a write to column 0 and ends the number.
        data.SetCell(0, 3, "");
        QVERIFY(data.Cell(0, 3).empty());
        data.SetRowCells(4, std::vector<CellText>{{0, "own"}});
        QVERIFY(data.Cell(0, 4) == "own");
        // Assigning replaces the whole row, its number included.
        data.AssignRow(5, std::vector<std::string_view>{"", "w"});
        QVERIFY(data.Cell(0, 5).empty());
        // Rows added later stay without numbers until NumberRows runs again, which then gives row
        // 19 its 18.
        data.SetRowCount(20);
        QVERIFY(data.Cell(0, 15).empty());
        data.NumberRows(2);
        QVERIFY(data.Cell(0, 19) == "18");
    }

    // Five rows viewing lines "a" to "e" below `fixedRows` fixed rows, then
    // the edit, described by a letter: i (insert empty rows), d (remove),
    // c (duplicate below). Each data row reads as its number and its text.
    void rowsMoveInAndOutWithTheirNumbers_data()
    {
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<char>("edit");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArrayList>("rows");
        QTest::newRow("insert at the first data row")
            << 1 << 'i' << 1 << 1 << QByteArrayList{"1", "2a", "3b", "4c", "5d", "6e"};
        // With three fixed rows, lines "a" and "b" sit in fixed rows and "c" is the first data
        // row. Two empty rows go in before "e", which moves from number 3 to 5.
        QTest::newRow("insert before the last row, three fixed rows")
            << 3 << 'i' << 5 << 2 << QByteArrayList{"1c", "2d", "3", "4", "5e"};
        // Row 6 is the row count itself, the highest index at which rows can go in.
        QTest::newRow("append after the last row")
            << 2 << 'i' << 6 << 1 << QByteArrayList{"1b", "2c", "3d", "4e", "5"};
        QTest::newRow("remove the first data row")
            << 1 << 'd' << 1 << 1 << QByteArrayList{"1b", "2c", "3d", "4e"};
        QTest::newRow("remove the last two rows") << 3 << 'd' << 4 << 2 << QByteArrayList{"1c"};
        // At least one data row has to stay, so the request is refused as a whole.
        QTest::newRow("removing every data row removes none")
            << 3 << 'd' << 3 << 3 << QByteArrayList{"1c", "2d", "3e"};
        // Rows 4 to 6 are asked for but the last is 5. The request is refused and not shortened to
        // the rows that exist.
        QTest::newRow("removing past the last row removes none")
            << 1 << 'd' << 4 << 3 << QByteArrayList{"1a", "2b", "3c", "4d", "5e"};
        // Copies of "b" and "c" go in below the originals, at row 2 + 2 = 4.
        QTest::newRow("duplicate the middle rows")
            << 1 << 'c' << 2 << 2 << QByteArrayList{"1a", "2b", "3c", "4b", "5c", "6d", "7e"};
        QTest::newRow("duplicate the last row")
            << 2 << 'c' << 5 << 1 << QByteArrayList{"1b", "2c", "3d", "4e", "5e"};
    }
    void rowsMoveInAndOutWithTheirNumbers()
    {
        QFETCH(int, fixedRows);
        QFETCH(char, edit);
        QFETCH(int, row);
        QFETCH(int, count);
        QFETCH(QByteArrayList, rows);
        const auto lines = std::make_shared<const std::string>("a\nb\nc\nd\ne");
        GridData data(3, 6, 1, fixedRows);
        std::vector<GridRow> lineRows;
        // Each line is one letter and a break, so line i starts at 2 * i.
        for (std::size_t i = 0; i < 5; ++i)
            lineRows.push_back(GridRow::OfLine(std::string_view(*lines).substr(2 * i, 1)));
        data.AssignRows(1, std::move(lineRows), lines);
        data.AssignRow(0, std::vector<std::string_view>{"", "head"});
        data.NumberRows(fixedRows);

        // An insert and a duplicate end in the same call. They differ in the block passed and in
        // where it goes, below the originals for a duplicate.
        if (edit == 'i')
            data.InsertRows(row, RowBlock::Empty(count));
        else if (edit == 'c')
            data.InsertRows(row + count, data.CopyRows(row, count));
        else
            data.RemoveRows(row, count);

        QByteArrayList shown;
        // Number and text are joined, so an inserted empty row shows as its number alone, such as
        // "3".
        for (int r = fixedRows; r < data.RowCount(); ++r)
            shown << QByteArray::fromStdString(std::string(data.Cell(0, r)) +
                                               std::string(data.Cell(1, r)));
        QCOMPARE(shown, rows);
        QCOMPARE(data.RowCount(), fixedRows + rows.size());
        QCOMPARE(data.FixedRows(), fixedRows);
        // The rows above the data rows stay as they are.
        QVERIFY(data.Cell(1, 0) == "head");
        // Renumbering after an edit must start below the fixed rows.
        for (int r = 1; r < fixedRows; ++r)
            QVERIFY(data.Cell(0, r).empty());
    }

    void removedRowsKeepTheirBytesAndGoBackAsTheyWere()
    {
        GridData data(4, 5, 1, 1);
        std::weak_ptr<const std::string> watched;
        {
            const auto bytes = std::make_shared<const std::string>("a\tb\nc\td\ne");
            watched = bytes;
            std::vector<GridRow> rows;
            rows.push_back(GridRow::OfLine(std::string_view(*bytes).substr(0, 3)));
            rows.push_back(GridRow::OfLine(std::string_view(*bytes).substr(4, 3)));
            rows.push_back(GridRow::OfLine(std::string_view(*bytes).substr(8)));
            data.AssignRows(1, std::move(rows), bytes);
        }
        // The one row that holds its own text. It must close up behind the removed rows and take
        // the number 2.
        data.AssignRow(4, std::vector<std::string_view>{"", "own", "row"});
        data.NumberRows(1);

        RowBlock removed = data.RemoveRows(2, 2);
        QCOMPARE(removed.Count(), 2);
        QVERIFY(data.Cell(1, 2) == "own");
        QVERIFY(data.Cell(0, 2) == "2");
        // The block holds the rows themselves: a view of the text and no copy.
        QCOMPARE(removed.ByteSize(),
                 removed.rows.capacity() * sizeof(GridRow) +
                     removed.lineOwners.capacity() * sizeof(std::shared_ptr<const void>));
        // Takes away the grid's share of the bytes. The removed block has its own, so its rows
        // stay readable.
        data.ClearCells();
        QVERIFY(!watched.expired());
        QVERIFY(removed.rows[0].Cell(2) == "d");

        data.AssignRow(1, std::vector<std::string_view>{"", "x"});
        // Moving the block in passes its rows and its share of the bytes back to the grid.
        data.InsertRows(2, std::move(removed));
        QVERIFY(data.Cell(1, 2) == "c");
        QVERIFY(data.Cell(2, 2) == "d");
        QVERIFY(data.Cell(1, 3) == "e");
        std::string line;
        // Columns 1 to 3 are written. The line ends after "d", so the empty third column shows as
        // a final tab.
        data.Row(2).AppendCells(1, data.ColCount(), '\t', line);
        QCOMPARE(line, std::string("c\td\t"));
        data.ClearCells();
        // Fails if the moved block or the grid still held a share of the bytes.
        QVERIFY(watched.expired());
    }

    // A grid that held a large table and is made small, as for the next
    // table, gives the large one's rows back.
    void fewerRowsGiveTheirMemoryBack()
    {
        GridData data(2, 2, 1, 1);
        // Counts only the row objects, as these rows hold no text.
        constexpr std::size_t RowsBytes = 1'000'000 * sizeof(GridRow);
        // Later readings are compared with this one, so memory already in use does not count.
        const std::size_t before = LiveHeapBytes();
        data.SetRowCount(1'000'000);
        // Half the expected size is enough here. This only proves that the counter sees the rows,
        // without which the next check would mean nothing.
        QVERIFY(LiveHeapBytes() > before + RowsBytes / 2);
        data.SetRowCount(2);
        // Destroying the rows is not enough: a vector keeps its capacity when it shrinks, so the
        // storage itself has to be given up.
        QVERIFY(LiveHeapBytes() < before + RowsBytes / 100);
    }

    void numberTextsOfEveryLength()
    {
        NumberTexts numbers;
        // Starts small on purpose, so that the second Reserve has to extend texts that are already
        // there.
        numbers.Reserve(9);
        QVERIFY(numbers.Text(9) == "9");
        numbers.Reserve(123456);
        // Covers every length from 1 to 6 digits and each change of length, such as 9 to 10 and
        // 99999 to 100000.
        for (std::uint32_t number = 1; number <= 123456; ++number) {
            if (numbers.Text(number) != std::to_string(number))
                QFAIL(qPrintable(QString::number(number)));
        }
    }

    void widestTextsOfEveryKindOfRow()
    {
        GridData data(5, 5, 1, 1);
        const std::string lines = "ab\t\tWWW\nz\t\t\t\t";
        std::vector<GridRow> rows;
        rows.push_back(GridRow::OfLine(std::string_view(lines).substr(0, 7)));
        rows.push_back(GridRow::OfLine(std::string_view(lines).substr(8)));
        // No owner is passed, so `lines` must stay unchanged for as long as these cells are read.
        data.AssignRows(1, std::move(rows), {});
        // A row built from cells beside the two that view lines. Row 4 is left without text and
        // has only its number.
        data.AssignRow(3, std::vector<std::string_view>{"", "abc", "", "", "q"});
        data.NumberRows(1);
        const ByteAdvances advances = DistinctAdvances();
        const std::vector<std::int64_t> widest = WidestCellTexts(data, advances);
        QCOMPARE(widest.size(), std::size_t{5});
        // The expected width is the maximum over the cells as they read. In column 1 it is "abc"
        // with 98 + 99 + 100 = 297, ahead of "ab" with 197.
        for (int col = 0; col < 5; ++col) {
            std::int64_t expected = 0;
            for (int row = 0; row < data.RowCount(); ++row)
                expected = std::max(expected, AdvancesOf(data.Cell(col, row), advances));
            QCOMPARE(widest[static_cast<std::size_t>(col)], expected);
        }
        QCOMPARE(widest[0], AdvancesOf("4", advances));
        // No row has text in column 2, so its width stays 0.
        QCOMPARE(widest[2], std::int64_t{0});
    }

    // The numbers of column 0 are measured without their texts.
    void widestNumberOfManyRows()
    {
        GridData data(2, 12346, 1, 1);
        // Row 0 is fixed, so the numbers run from 1 to 12345.
        data.NumberRows(1);
        const ByteAdvances advances = DistinctAdvances();
        // Reads the grid anew at each call, so it can be used again after the cells change.
        const auto widestNumber = [&] {
            std::int64_t widest = 0;
            for (int row = 0; row < data.RowCount(); ++row)
                widest = std::max(widest, AdvancesOf(data.Cell(0, row), advances));
            return widest;
        };
        // The widest number is not the last one. A digit d is 49 + d wide, so 11999 takes 5 * 49 +
        // 29 = 274 and 12345 only 260.
        const std::int64_t widest = widestNumber();
        QCOMPARE(WidestCellTexts(data, advances).front(), widest);
        // Rows without their numbers leave gaps in the count.
        for (int row = 1; row < data.RowCount(); ++row) {
            // Emptying column 0 ends a row's number, which takes 11999 out of the count. The
            // widest are then numbers such as 10999 with 273.
            if (AdvancesOf(data.Cell(0, row), advances) == widest)
                data.SetCell(0, row, "");
        }
        QVERIFY(widestNumber() < widest);
        QCOMPARE(WidestCellTexts(data, advances).front(), widestNumber());
    }

    // Reads that jump about a line, on and back, near and far, find the
    // cells its fields hold.
    void cellsOfALineInAnyOrder()
    {
        const auto text = std::make_shared<const std::string>("\tb\t\tdd\te\t\t\th\ti\t\n1\t2");
        const GridData data = DataOfLines(text);
        const GridRow& row = data.Row(1);
        std::vector<std::string_view> cells;
        // One pass over the line gives the reference for the reads in mixed order below.
        row.Cells(cells);
        // Columns past the last cell count as empty, so the reads may go beyond the line.
        const auto cellAt = [&cells](int col) {
            return col < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(col)]
                                                        : std::string_view();
        };
        // The order mixes single steps, long jumps, a repeat of column 7 and columns past the end,
        // each followed by a way back. A place remembered from one read must not mislead the next.
        for (const int col : {3, 4, 2, 1, 5, 9, 8, 12, 11, 6, 0, 10, 9, 1, 7, 7, 2, 13, 1}) {
            QVERIFY2(data.Cell(col, 1) == cellAt(col), qPrintable(QString::number(col)));
            // The next row's reads keep their own place.
            QVERIFY(data.Cell(2, 2) == "2");
        }
        // One object serves all the reads below, also when a column lies before the last one read,
        // as with 1 after 9.
        LineFields fields;
        for (const int col : {9, 1, 10, 4, 5, 3})
            QVERIFY(row.Cell(col, fields) == cellAt(col));
    }

    // Commands that read a block of rows that still view their lines read
    // each line once, whatever its width: a read of every cell from the
    // line's first field took the square of the width.
    void blockCommandsWalkEachLineOnce_data()
    {
        QTest::addColumn<BlockRead>("read");
        QTest::newRow("copy") << BlockRead(
            [](const GridData& data, const TGridRect& block) { BlockText::Join(data, block); });
        QTest::newRow("copy with names")
            << BlockRead([](const GridData& data, const TGridRect& block) {
                   BlockText::JoinWithNames(data, block);
               });
        // The grid is const, so this works out the edit without making it. The result is dropped,
        // as only the reads count.
        QTest::newRow("delete") << BlockRead([](const GridData& data, const TGridRect& block) {
            TGridRect area;
            BlockEdits::Clear(data, block, area);
        });
        // The pasted rows are Right - Left cells wide, one less than the block, so its last column
        // gets no text from them.
        QTest::newRow("paste") << BlockRead([](const GridData& data, const TGridRect& block) {
            const std::vector<std::vector<std::string_view>> rows(
                static_cast<std::size_t>(block.Bottom - block.Top + 1),
                std::vector<std::string_view>(static_cast<std::size_t>(block.Right - block.Left),
                                              "7"));
            BlockEdits::PasteRows(data, block, rows);
        });
        QTest::newRow("modify") << BlockRead([](const GridData& data, const TGridRect& block) {
            const std::optional<SelectionModification> modification =
                SelectionModification::Compute(data, block, ModifyOperationType::Multiply, 2);
            // On failure this leaves the lambda before the empty optional is used. The failure is
            // recorded, while the test function itself goes on.
            QVERIFY(modification);
            modification->Changes(data);
        });
        QTest::newRow("Ctrl+Right and Ctrl+Left")
            << BlockRead([](const GridData& data, const TGridRect& block) {
                   for (int row = block.Top; row <= block.Bottom; ++row) {
                       // Every field is filled, so one jump crosses the whole line and the next
                       // comes all the way back. This is the case that needs two walks.
                       const TGridCoord right = DataEdge(data, {block.Left, row}, 1, 0);
                       QCOMPARE(right.X, block.Right);
                       QCOMPARE(DataEdge(data, right, -1, 0).X, block.Left);
                   }
               });
        QTest::newRow("cells right to left")
            << BlockRead([](const GridData& data, const TGridRect& block) {
                   // Going backwards is where a restart at the first field costs most: reading
                   // field n would pass n fields each time.
                   for (int row = block.Top; row <= block.Bottom; ++row)
                       for (int col = block.Right; col >= block.Left; --col)
                           QVERIFY(!data.Cell(col, row).empty());
               });
        // Cross lines repaint a column of the rows on screen.
        QTest::newRow("column by column")
            << BlockRead([](const GridData& data, const TGridRect& block) {
                   // Each read is in another row than the one before. A single remembered place
                   // for the whole grid would be lost at every step, so each row needs its own.
                   for (int col = block.Left; col <= block.Right; ++col)
                       for (int row = block.Top; row <= block.Bottom; ++row)
                           QVERIFY(!data.Cell(col, row).empty());
               });
    }
    void blockCommandsWalkEachLineOnce()
    {
        QFETCH(BlockRead, read);
        constexpr int Rows = 3;
        constexpr int Fields = 2000;
        std::string lines;
        for (int row = 0; row < Rows; ++row) {
            lines += "name";
            // Every field holds text, which the jumps and the checks for filled cells rely on, and
            // after the first field it is a number.
            for (int field = 1; field < Fields; ++field)
                lines += '\t' + std::to_string(field % 97);
            lines += '\n';
        }
        const GridData data = DataOfLines(std::make_shared<const std::string>(lines));
        // The 2000 fields and column 0.
        QCOMPARE(data.ColCount(), Fields + 1);
        // The block covers every data cell. The limit below is 2 * 3 * 2000 = 12000 fields, while
        // starting over for each cell would pass about 6 million.
        read(data, {1, 1, Fields, Rows});
        // There and back at most: a quadratic walk is about Fields / 4 times more.
        QVERIFY2(data.FieldsWalked() <= std::uint64_t{2} * Rows * Fields,
                 qPrintable(QString::number(data.FieldsWalked())));
    }

    // The last row with text ends a save; rows that look empty may hold text
    // in their last field only.
    void lastRowWithTextLooksAtEveryField()
    {
        // The second line has two empty fields before its "z", and the third has tabs but no text.
        // A look at the first fields alone would stop at row 1, and counting any line that is not
        // empty would give 3.
        const auto text = std::make_shared<const std::string>("a\n\t\tz\n\t\t\n");
        const GridData data = DataOfLines(text);
        QCOMPARE(TableRules::LastRowWithText(data), 2);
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
        // Column 7 ends the run "de" and only the empty column 8 follows, so the jump goes to the
        // edge of the grid.
        QTest::newRow("nothing filled after: the last cell") << 7 << 1 << 1 << 0 << 8 << 1;
        QTest::newRow("leftward over a gap") << 6 << 1 << -1 << 0 << 3 << 1;
        QTest::newRow("leftward in a run: its first cell") << 3 << 1 << -1 << 0 << 1 << 1;
        QTest::newRow("first data column stays") << 1 << 1 << -1 << 0 << 1 << 1;
        // Column 2 is filled in row 1 alone, so nothing stops the way down before row 4.
        QTest::newRow("down an empty column: the last row") << 2 << 1 << 0 << 1 << 2 << 4;
        QTest::newRow("down to a filled cell") << 1 << 1 << 0 << 1 << 1 << 3;
        // Column 4 is empty in rows 1 to 3, so the jump ends at row 1, just below the text in the
        // fixed row.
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
        // In row 1 this cell touches the run "abc". If column 0 counted, the leftward jumps from
        // columns 3 and 1 would end here and not at column 1.
        data.SetCell(0, 1, "1");
        QCOMPARE(DataEdge(data, {col, row}, dx, dy), (TGridCoord{toCol, toRow}));
    }
};

// Runs the tests without an application object, so none of them may need a window or an event
// loop. The include below brings in the meta-object code that a Q_OBJECT class defined in a source
// file needs.
QTEST_APPLESS_MAIN(TestGridData)
#include "tst_griddata.moc"
