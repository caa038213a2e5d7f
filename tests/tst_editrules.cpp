/*
 * Checks how block edits are computed and written, on small grids held in memory. BlockText splits
 * pasted text into rows, BlockEdits and SelectionModification turn them or an operation into
 * CellChanges, and WriteTo then puts the new or the old side into the grid. Since computing and
 * writing are separate steps, the tests can look at the grid in between. Results are mostly
 * compared as the text of the whole grid, fixed cells included, so a stray write anywhere fails
 * the test.
 */
#include "BlockEdits.h"
#include "BlockText.h"
#include "CellChanges.h"
#include "ChangeMarks.h"
#include "GridData.h"
#include "PlainGrid.h"
#include "SelectionModification.h"
#include "TextAmongNumbers.h"

#include <QTest>
#include <string>
#include <tuple>
#include <vector>

// Makes the types known to Qt's meta-type system, which the columns of a test table use. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(TGridRect)
Q_DECLARE_METATYPE(ModifyOperationType)

namespace {

// Rows of tab-separated cells, from column 0 on.
using GridText = QStringList;

// A grid as a table loads: column 0 and row 0 hold the numbers, then one
// frozen name column and one frozen field-name row; the data cells are
// columns 2-4 of rows 2-4.
PlainGrid SampleGrid(const GridText& rows = {QStringLiteral("\t\t\t\t"),
                                             QStringLiteral("\tName\tHP\tDmg\tClass"),
                                             QStringLiteral("\tWolf\t10\t5%\tBeast"),
                                             QStringLiteral("\tOrc\t20\t7.5\tBoss"),
                                             QStringLiteral("\tBat\t\t1\tBeast")})
{
    // Five columns, of which two are fixed, and two fixed rows. A row may have fewer cells than
    // five but not more. Splitting keeps empty parts, so Bat's row gives five cells with an empty
    // HP in column 2, row 4.
    PlainGrid grid(5, static_cast<int>(rows.size()), 2, 2);
    for (int row = 0; row < rows.size(); ++row) {
        const QStringList cells = rows[row].split(QLatin1Char('\t'));
        for (int col = 0; col < cells.size(); ++col)
            grid.SetCells(col, row, cells[col].toStdString());
    }
    return grid;
}

// The reverse of SampleGrid: cells joined by tabs, fixed ones included, so Wolf's row starts with
// a tab for its empty number cell.
GridText TextOf(const GridData& cells)
{
    GridText rows;
    for (int row = 0; row < cells.RowCount(); ++row) {
        QStringList line;
        for (int col = 0; col < cells.ColCount(); ++col)
            line << QString::fromStdString(std::string(cells.Cell(col, row)));
        rows << line.join(QLatin1Char('\t'));
    }
    return rows;
}

// The grid's text with some cells replaced: "col,row=text" each.
GridText Changed(const GridData& cells, const QByteArrayList& edits)
{
    // Works on a copy, so the grid passed in stays as it is. An edit such as 3,2=8% puts 8% into
    // column 3, row 2. The first equals sign ends the place, so the text may contain more of them,
    // and 2,2= empties the cell.
    PlainGrid copy = SampleGrid(TextOf(cells));
    for (const QByteArray& edit : edits) {
        const qsizetype equals = edit.indexOf('=');
        const QByteArrayList place = edit.left(equals).split(',');
        copy.SetCells(place[0].toInt(), place[1].toInt(), edit.mid(equals + 1).toStdString());
    }
    return TextOf(copy.Data());
}

// The cells are views into the text that was split, so that text must still exist here; the result
// holds copies.
QList<QStringList> RowsOf(const std::vector<std::vector<std::string_view>>& rows)
{
    QList<QStringList> result;
    for (const auto& row : rows) {
        QStringList cells;
        for (const std::string_view cell : row)
            cells << QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
        result << cells;
    }
    return result;
}

} // namespace

// The rules behind Paste, Delete, Modify, undo and the change marks, on a
// plain grid without a window.
class TestEditRules : public QObject {
    Q_OBJECT

private slots:
    void pastedTextSplitsAtEveryLineEnd_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<QStringList>>("rows");
        const QStringList ab{QStringLiteral("a"), QStringLiteral("b")};
        const QStringList a{QStringLiteral("a")};
        const QStringList b{QStringLiteral("b")};
        const QStringList empty{QString()};
        // A line end closes a row and does not open another, so text that ends in one gives no
        // extra empty row: two line ends here, two rows.
        QTest::newRow("cells and rows") << QByteArray("a\tb\na\tb\n") << QList<QStringList>{ab, ab};
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << QList<QStringList>{a, b};
        // Two different line-end characters in a row count as one end, in either order. The same
        // character twice is two ends, which is why a, LF, LF, b has an empty row in the middle.
        QTest::newRow("LF CR is one line end") << QByteArray("a\n\rb") << QList<QStringList>{a, b};
        QTest::newRow("CR") << QByteArray("a\rb") << QList<QStringList>{a, b};
        QTest::newRow("an empty row between")
            << QByteArray("a\n\nb") << QList<QStringList>{a, empty, b};
        QTest::newRow("an empty last row")
            << QByteArray("a\r\n\r\n") << QList<QStringList>{a, empty};
        QTest::newRow("empty cells")
            << QByteArray("\t\n") << QList<QStringList>{QStringList{QString(), QString()}};
        // No text gives no rows at all, unlike a lone line end, which closes a row.
        QTest::newRow("nothing") << QByteArray() << QList<QStringList>{};
    }
    void pastedTextSplitsAtEveryLineEnd()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<QStringList>, rows);
        QCOMPARE(RowsOf(BlockText::Split(std::string_view(text.constData(), text.size()))), rows);
    }

    void copiedTextJoinsTheBlock()
    {
        // The rectangle covers columns 1 to 3 of rows 2 and 3, so the frozen name column is copied
        // although a paste does not write there. Even a single cell ends in LF, which Split takes
        // back without an extra row.
        const PlainGrid grid = SampleGrid();
        QCOMPARE(BlockText::Join(grid.Data(), {1, 2, 3, 3}),
                 std::string("Wolf\t10\t5%\nOrc\t20\t7.5\n"));
        QCOMPARE(BlockText::Join(grid.Data(), {4, 4, 4, 4}), std::string("Beast\n"));
    }

    void pasteWritesDataCellsOnly_data()
    {
        QTest::addColumn<TGridRect>("selection");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArrayList>("edits");
        QTest::addColumn<TGridRect>("area");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("total");
        QTest::newRow("a block from the current cell")
            << TGridRect{2, 2, 2, 2} << QByteArray("1\t2\n3\t4")
            << QByteArrayList{"2,2=1", "3,2=2", "2,3=3", "3,3=4"} << TGridRect{2, 2, 3, 3} << 4
            << 4;
        // A block of several values is placed once, from the first data cell inside the selection,
        // and is not repeated to fill it: 25 cells are selected and two are written.
        QTest::newRow("from the selection's first data cell")
            << TGridRect{0, 0, 4, 4} << QByteArray("x\ty") << QByteArrayList{"2,2=x", "3,2=y"}
            << TGridRect{2, 2, 3, 2} << 2 << 2;
        // Column 4 is the last, so y and w have no place. They still count in total, which gives 2
        // written of 4, and the area covers just the cells that were reached.
        QTest::newRow("past the last column is left out")
            << TGridRect{4, 3, 4, 3} << QByteArray("x\ty\nz\tw") << QByteArrayList{"4,3=x", "4,4=z"}
            << TGridRect{4, 3, 4, 4} << 2 << 4;
        // The selection starts in frozen column 1, which is skipped: columns 2 and 3 of rows 3 and
        // 4 make four cells.
        QTest::newRow("one value fills the selection's data cells")
            << TGridRect{1, 3, 3, 4} << QByteArray("0")
            << QByteArrayList{"2,3=0", "3,3=0", "2,4=0", "3,4=0"} << TGridRect{2, 3, 3, 4} << 4
            << 4;
        QTest::newRow("one value on one cell")
            << TGridRect{3, 4, 3, 4} << QByteArray("9") << QByteArrayList{"3,4=9"}
            << TGridRect{3, 4, 3, 4} << 1 << 1;
    }
    void pasteWritesDataCellsOnly()
    {
        QFETCH(TGridRect, selection);
        QFETCH(QByteArray, text);
        QFETCH(QByteArrayList, edits);
        QFETCH(TGridRect, area);
        QFETCH(int, written);
        QFETCH(int, total);
        PlainGrid grid = SampleGrid();
        const GridText before = TextOf(grid.Data());
        const GridText expected = Changed(grid.Data(), edits);

        const BlockEdits::Paste paste = BlockEdits::PasteRows(
            grid.Data(), selection,
            BlockText::Split(std::string_view(text.constData(), text.size())));
        QCOMPARE(paste.area, area);
        QCOMPARE(paste.written, written);
        QCOMPARE(paste.total, total);
        QCOMPARE(TextOf(grid.Data()), before); // computed, not yet written

        paste.changes.WriteTo(grid, CellChanges::Side::New);
        QCOMPARE(TextOf(grid.Data()), expected);
        // Writing the old side must restore the grid exactly, which is what undo rests on.
        paste.changes.WriteTo(grid, CellChanges::Side::Old);
        QCOMPARE(TextOf(grid.Data()), before);
    }

    // A spreadsheet gives numbers back in its own forms; one equal in value
    // to the cell's leaves the cell's bytes, no change and no mark.
    void pastedNumbersEqualInValueKeepTheCellsBytes_data()
    {
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<QByteArray>("pasted");
        QTest::addColumn<QByteArray>("written");
        const auto row = [](const char* name, const char* cell, const char* pasted,
                            const char* written) {
            QTest::newRow(name) << QByteArray(cell) << QByteArray(pasted) << QByteArray(written);
        };
        // Equality is judged by the number, not its spelling, and the spelling in the cell wins:
        // 34.00% pasted on 34% leaves 34%.
        row("percent with decimals", "34%", "34.00%", "34%");
        row("trailing zero", "1.2", "1.20", "1.2");
        row("integer as decimal", "2", "2.0", "2");
        row("exponent", "1e2", "100", "1e2");
        row("negative zero", "-0", "0", "-0");
        row("blanks around", "7", " 7 ", "7");
        row("a different number", "2", "2.5", "2.5");
        row("a different percent", "34%", "35.00%", "35.00%");
        // The percent sign is part of the value, so 34 and 34% differ and the pasted form is
        // stored.
        row("a percent on a plain number", "34", "34%", "34%");
        row("a plain number on a percent", "34%", "34", "34");
        row("a number on a text", "x", "1", "1");
        row("a number on an empty cell", "", "0", "0");
        row("a text on a number", "1.2", "one", "one");
    }
    void pastedNumbersEqualInValueKeepTheCellsBytes()
    {
        QFETCH(QByteArray, cell);
        QFETCH(QByteArray, pasted);
        QFETCH(QByteArray, written);
        PlainGrid grid = SampleGrid();
        grid.SetCells(2, 3, cell.toStdString());
        const BlockEdits::Paste paste = BlockEdits::PasteRows(
            grid.Data(), {2, 3, 2, 3},
            BlockText::Split(std::string_view(pasted.constData(), pasted.size())));
        // The count of written cells tells what the paste reached, not what it altered: a cell
        // that keeps its bytes still counts as 1 here, while the changes hold nothing for it.
        QCOMPARE(paste.written, 1);
        QCOMPARE(paste.changes.Count(), std::size_t(written == cell ? 0 : 1));
        paste.changes.WriteTo(grid, CellChanges::Side::New);
        QCOMPARE(QByteArray::fromStdString(std::string(grid.Data().Cell(2, 3))), written);
    }
    // The same for one value that fills a selection and for a block.
    void equalNumbersKeepTheirBytesInFillsAndBlocks()
    {
        PlainGrid grid = SampleGrid();
        // The four cells hold 10, 5%, 20 and 7.5. Only the 10 equals 10.0 and keeps its spelling,
        // so three changes are expected although four cells are written.
        const BlockEdits::Paste fill =
            BlockEdits::PasteRows(grid.Data(), {2, 2, 3, 3}, BlockText::Split("10.0"));
        QCOMPARE(fill.written, 4);
        fill.changes.WriteTo(grid, CellChanges::Side::New);
        QCOMPARE(TextOf(grid.Data()),
                 Changed(SampleGrid().Data(), QByteArrayList{"3,2=10.0", "2,3=10.0", "3,3=10.0"}));

        PlainGrid blockGrid = SampleGrid();
        // All four values equal what the cells hold (10, 5%, 20 and 7.5), so nothing is left to
        // write or undo.
        const BlockEdits::Paste block = BlockEdits::PasteRows(
            blockGrid.Data(), {2, 2, 2, 2}, BlockText::Split("10.00\t5.0%\n20\t7.50\n"));
        QCOMPARE(block.written, 4);
        QVERIFY(block.changes.IsEmpty());
    }

    // A text among numbers is counted; the sample's HP column holds numbers
    // and an empty cell, Dmg a percent and numbers, Class texts.
    void textsWrittenAmongNumbersAreCounted_data()
    {
        QTest::addColumn<QByteArrayList>("writes");
        QTest::addColumn<QByteArray>("counts");
        // The expected text lists column:count pairs. After this write HP holds 10, abc and an
        // empty cell: one number is left, so the one text counts.
        QTest::newRow("a text among numbers and an empty cell")
            << QByteArrayList{"2,3=abc"} << QByteArray("2:1");
        QTest::newRow("among percents") << QByteArrayList{"3,4=x"} << QByteArray("3:1");
        QTest::newRow("two in one column, one in another")
            << QByteArrayList{"3,2=a", "3,3=b", "2,3=c"} << QByteArray("2:1 3:2");
        QTest::newRow("a number is no text") << QByteArrayList{"2,3=12%"} << QByteArray();
        QTest::newRow("nor is an empty cell") << QByteArrayList{"3,3="} << QByteArray();
        QTest::newRow("a text among texts") << QByteArrayList{"4,2=Bird"} << QByteArray();
        // HP is left with a, b and an empty cell. With no number remaining, the column has become
        // one of texts and nothing is counted.
        QTest::newRow("the column's numbers all replaced")
            << QByteArrayList{"2,2=a", "2,3=b"} << QByteArray();
        QTest::newRow("a frozen name cell") << QByteArrayList{"1,2=10"} << QByteArray();
        QTest::newRow("a text over the only number")
            << QByteArrayList{"2,2=x", "2,3="} << QByteArray();
    }
    void textsWrittenAmongNumbersAreCounted()
    {
        QFETCH(QByteArrayList, writes);
        QFETCH(QByteArray, counts);
        PlainGrid grid = SampleGrid();
        CellChanges changes;
        for (const QByteArray& write : writes) {
            const qsizetype equals = write.indexOf('=');
            const QByteArrayList place = write.left(equals).split(',');
            const int col = place[0].toInt();
            const int row = place[1].toInt();
            const std::string text = write.mid(equals + 1).toStdString();
            // The old text is read from the grid while it is still unwritten, so the change holds
            // both sides.
            changes.Add(col, row, grid.Data().Cell(col, row), text);
        }
        // The cells with new texts are picked from the changes before the write, but Count has to
        // run after it: it judges the columns as they stand in the grid. Run earlier, it would
        // still find 10 and 20 in HP when both are about to be replaced.
        const std::vector<TGridCoord> texts =
            TextAmongNumbers::WrittenTexts(changes, grid.Data().FixedCols());
        changes.WriteTo(grid, CellChanges::Side::New);
        QByteArrayList found;
        // The counts come in column order, whatever order the writes had: column 3 is written
        // first in one row, and 2:1 is still expected before 3:2.
        for (const auto& [col, count] : TextAmongNumbers::Count(grid.Data(), texts))
            found << QByteArray::number(col) + ':' + QByteArray::number(count);
        QCOMPARE(found.join(' '), counts);
    }

    void deleteEmptiesDataCellsOnly()
    {
        PlainGrid grid = SampleGrid();
        TGridRect area;
        // The selection takes in fixed columns 0 and 1 and fixed row 1. It is cut down to the data
        // cells, column 2 of rows 2 to 4, and that smaller rectangle is handed back through the
        // last argument.
        const CellChanges changes = BlockEdits::Clear(grid.Data(), {0, 1, 2, 4}, area);
        QCOMPARE(area, (TGridRect{2, 2, 2, 4}));
        QCOMPARE(changes.Count(), std::size_t(2)); // Bat's empty HP is no change
        changes.WriteTo(grid, CellChanges::Side::New);
        QCOMPARE(TextOf(grid.Data()), Changed(SampleGrid().Data(), QByteArrayList{"2,2=", "2,3="}));
    }

    void changesKeepBothSidesExactly()
    {
        PlainGrid grid = SampleGrid();
        CellChanges changes;
        changes.Add(2, 2, "10", std::string(70000, '7')); // longer than any small buffer
        changes.Add(3, 2, "5%", "5%");                    // unchanged: not kept
        changes.Add(4, 4, "Beast", "");
        QCOMPARE(changes.Count(), std::size_t(2));
        changes.WriteTo(grid, CellChanges::Side::New);
        QCOMPARE(grid.Data().Cell(2, 2), std::string_view(std::string(70000, '7')));
        QCOMPARE(grid.Data().Cell(4, 4), std::string_view());
        // Neither the unusual length nor the empty new text may disturb the way back: the grid
        // must equal a fresh sample again.
        changes.WriteTo(grid, CellChanges::Side::Old);
        QCOMPARE(TextOf(grid.Data()), TextOf(SampleGrid().Data()));
        changes.Release();
        QVERIFY(changes.IsEmpty());
    }

    // Edits add cells row by row and left to right, but the cells keep any
    // order they are given in: columns to the left, a row met again. Short
    // and long texts, next to the column before or not, read back alike.
    void changesKeepTheOrderCellsCameIn()
    {
        CellChanges changes;
        // The first five entries break the usual order: a step to the left, a far column, a row
        // above, and column 2, row 3 met a second time, which is kept as an entry of its own and
        // not merged. In row 5 the lengths 7 and 15 are followed by 8 for the old text and 16 for
        // the new, each exceeded alone, and the last entry skips column 4.
        const std::vector<std::tuple<int, int, std::string, std::string>> cells{
            {4, 3, "Boss", "Beast"},
            {2, 3, "20", ""},
            {1000000, 3, "", "far"},
            {3, 2, "5%", std::string(300, 'x')},
            {2, 3, "", "again"},
            // The next column with short texts takes the short form, up to its limits.
            {0, 5, "a", "b"},
            {1, 5, "1234567", "123456789012345"},
            {2, 5, "12345678", "b"},
            {3, 5, "a", "1234567890123456"},
            {5, 5, "a", "b"}};
        for (const auto& [col, row, oldText, newText] : cells)
            changes.Add(col, row, oldText, newText);
        std::vector<std::tuple<int, int, std::string, std::string>> seen;
        changes.ForEach(
            [&seen](int col, int row, std::string_view oldText, std::string_view newText) {
                // The texts arrive as views and are copied, because they are compared after the
                // callback has returned.
                seen.emplace_back(col, row, std::string(oldText), std::string(newText));
            });
        QVERIFY(seen == cells);
        QCOMPARE(changes.Count(), cells.size());
    }

    void marksCompareWithTheSavedBytes()
    {
        ChangeMarks marks;
        QVERIFY(!marks.IsChanged(2, 2, "10"));
        CellChanges first;
        first.Add(2, 2, "10", "15");
        // Side::New says that the new texts are the ones now in the grid, so the saved bytes are
        // taken from the old side, here 10. The second change has 15 as its old text, which must
        // not replace that 10.
        marks.Touch(first, CellChanges::Side::New);
        CellChanges second;
        second.Add(2, 2, "15", "20");
        marks.Touch(second, CellChanges::Side::New); // a later write keeps the saved bytes
        QVERIFY(marks.IsChanged(2, 2, "15"));
        QVERIFY(!marks.IsChanged(2, 2, "10"));       // back to the saved bytes
        QVERIFY(marks.IsChanged(2, 2, "10.0"));      // the same number is other bytes
        QVERIFY(!marks.IsChanged(3, 2, "anything")); // never touched
        // Forgets the saved bytes, so 15, which was a change a moment ago, no longer counts as
        // one.
        marks.Clear();
        QVERIFY(marks.IsEmpty());
        QVERIFY(!marks.IsChanged(2, 2, "15"));
    }

    void modifyComputesEveryNumberBeforeWriting_data()
    {
        QTest::addColumn<TGridRect>("selection");
        QTest::addColumn<ModifyOperationType>("operation");
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArrayList>("edits");
        QTest::addColumn<int>("visited");
        QTest::addColumn<int>("modified");
        // 10, 20 and 7.5 become 15, 30 and 11.25. 5% gives 7.5%, but a whole percent stays whole,
        // and the tie goes to the even 8%. 7.5 already had decimals and keeps them.
        QTest::newRow("integers and percents stay so, ties to even")
            << TGridRect{2, 2, 3, 3} << ModifyOperationType::Multiply << 1.5
            << QByteArrayList{"2,2=15", "3,2=8%", "2,3=30", "3,3=11.25"} << 4 << 4;
        // The three cells are Bat's empty HP, the 1 and the text Beast. All are visited; just the
        // 1 is a number and becomes 3.
        QTest::newRow("text and empty cells are visited, not changed")
            << TGridRect{2, 4, 4, 4} << ModifyOperationType::Set << 3.0 << QByteArrayList{"3,4=3"}
            << 3 << 1;
        // 1 divided by 1 is 1 again. It counts as modified because it took part in the operation,
        // yet it yields no change to write.
        QTest::newRow("a number that stays is modified without a change")
            << TGridRect{3, 4, 3, 4} << ModifyOperationType::Divide << 1.0 << QByteArrayList{} << 1
            << 1;
    }
    void modifyComputesEveryNumberBeforeWriting()
    {
        QFETCH(TGridRect, selection);
        QFETCH(ModifyOperationType, operation);
        QFETCH(double, value);
        QFETCH(QByteArrayList, edits);
        QFETCH(int, visited);
        QFETCH(int, modified);
        PlainGrid grid = SampleGrid();
        const std::optional<SelectionModification> modification =
            SelectionModification::Compute(grid.Data(), selection, operation, value);
        QVERIFY(modification);
        QCOMPARE(modification->VisitedCount(), visited);
        QCOMPARE(modification->ModifiedCount(), modified);
        // The grid still holds its former texts here, since Compute gives a result without
        // writing. Results equal to the cell's text drop out, so the number of changes may be
        // lower than ModifiedCount().
        const CellChanges changes = modification->Changes(grid.Data());
        QCOMPARE(changes.Count(), std::size_t(edits.size()));
        changes.WriteTo(grid, CellChanges::Side::New);
        QCOMPARE(TextOf(grid.Data()), Changed(SampleGrid().Data(), edits));
    }

    void oneResultOutOfRangeModifiesNothing()
    {
        const PlainGrid grid = SampleGrid();
        // One failing cell makes Compute return nothing for the whole selection, so no half-done
        // edit can be written. Here every number in the selection would be divided by zero.
        QVERIFY(!SelectionModification::Compute(grid.Data(), {2, 2, 3, 4},
                                                ModifyOperationType::Divide, 0.0L));
        // Where long double has 80 bits, 1e4900 and ten times it are still finite, though far
        // above a double's limit of about 1.8e308. Such a result has to be refused too.
        QVERIFY(!SelectionModification::Compute(grid.Data(), {2, 2, 3, 4},
                                                ModifyOperationType::Multiply, 1e4900L));
    }
};

// The slots run in the order they are declared, and each builds its own grid, so none depends on
// what another left behind.
QTEST_MAIN(TestEditRules)
#include "tst_editrules.moc"
