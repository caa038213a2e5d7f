/*
 * Checks how a table compares with its original text: which rows match, which cells differ, where
 * removed rows stood, and the walk and change log built on the result. A test loads the current
 * table into a LoadedTable and gives the original text to ComparisonOf, then calls Compare before
 * it reads any answer. Edits after that go to the grid first and are then reported to the
 * comparison, which is passed the table as it already stands after the edit. Coordinates are
 * column before row, and index 0 is the number row or column, so text starts at 1.
 */
#include "CellChanges.h"
#include "ChangeLog.h"
#include "Differences.h"
#include "PlainGrid.h"
#include "ShownTable.h"
#include "TableComparison.h"
#include "TableRules.h"

#include <QRandomGenerator>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

namespace {

// A table as the document loads it: rows, frozen header and name cells, numbers.
struct LoadedTable {
    PlainGrid grid{20, 20, 2, 3};

    // The order matters: the header is detected from rows already read, and numbering comes last,
    // over the finished grid.
    explicit LoadedTable(const std::string& text)
    {
        TableRules::ReadRows(grid, text);
        TableRules::DetectHeader(grid);
        TableRules::NumberRowsAndCols(grid);
    }
    const GridData& Data() const { return grid.Data(); }
};

std::unique_ptr<TableComparison> ComparisonOf(const std::string& original)
{
    // The text is copied into a shared string and handed over together with that owner, so the
    // characters can outlive both this function and the caller's argument.
    const auto bytes = std::make_shared<const std::string>(original);
    return std::make_unique<TableComparison>(TableRules::TableText{*bytes, bytes});
}

// The original row of every table row from 1 on, -1 for an added one.
QList<int> OriginalRows(const TableComparison& comparison, const GridData& table)
{
    QList<int> rows;
    // Row 0 holds the column numbers and has no counterpart in the original, so the list starts at
    // row 1 and its index is the table row minus one.
    for (int row = 1; row < table.RowCount(); ++row)
        rows << comparison.OriginalRow(row);
    return rows;
}

// Makes one edit in the grid and tells the comparison about it. Compare must have run before,
// since this only updates an existing result.
void WriteCell(LoadedTable& table, TableComparison& comparison, int col, int row,
               const std::string& text)
{
    CellChanges changes;
    // The old text has to be taken before WriteTo overwrites the cell.
    changes.Add(col, row, table.Data().Cell(col, row), text);
    changes.WriteTo(table.grid, CellChanges::Side::New);
    comparison.CellsWritten(table.Data(), changes, CellChanges::Side::New);
}

// Everything the comparison says, to hold an updated one against a fresh one.
QString Summary(const TableComparison& comparison, const GridData& table)
{
    QString text = QStringLiteral("%1 cells in %2 rows, %3 added, %4 removed;")
                       .arg(comparison.ChangedCells())
                       .arg(comparison.ChangedRows())
                       .arg(comparison.AddedRows())
                       .arg(comparison.RemovedRows());
    // One entry a row: table row, original row, number of changed cells, and "v" if removed rows
    // follow. So "5:3/2" is table row 5 matched to original row 3 with two cells changed. Two
    // comparisons with equal totals but different matches still give different strings.
    for (int row = 1; row < table.RowCount(); ++row) {
        text += QStringLiteral(" %1:%2/%3%4")
                    .arg(row)
                    .arg(comparison.OriginalRow(row))
                    .arg(comparison.ChangedCellCount(row))
                    .arg(comparison.RemovedRowsFollow(row) ? QStringLiteral("v") : QString());
    }
    return text;
}

// The tests count on these positions: the title is row 1, the header row 2, and the data rows are
// 3 to 6, with the repeated name Wolf in rows 3 and 5. A change here shifts the expected numbers
// in nearly every test below.
const std::string Creatures = "Creatures\n"
                              "Name\tLevel\tHP\n"
                              "Wolf\t1\t10\n"
                              "Bear\t3\t40\n"
                              "Wolf\t2\t15\n"
                              "Troll\t5\t90\n";

} // namespace

// Test data columns pass through Qt's meta-type system, and lists of this type are used as a
// column below. The macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(TGridCoord)

char* toString(const TGridCoord& cell)
{
    // QCOMPARE uses this to print cells when it fails. The returned buffer is allocated by
    // QTest::toString and freed by the test library.
    return QTest::toString(QStringLiteral("(%1, %2)").arg(cell.X).arg(cell.Y));
}

// Qt Test runs the private slots; where a slot has a partner ending in _data, that one runs first
// and the test is repeated for each row it added. The class has no fields, so the cases share
// nothing but the constant table.
class TestTableComparison : public QObject {
    Q_OBJECT

private slots:
    // Rows found by their names, repeated names in order, header rows by
    // position, and what differs.
    void rowsMatchByNameAndCellsByBytes_data()
    {
        QTest::addColumn<std::string>("original");
        QTest::addColumn<std::string>("table");
        QTest::addColumn<QList<int>>("originalRows");
        QTest::addColumn<int>("changedCells");
        QTest::addColumn<int>("changedRows");
        QTest::addColumn<int>("addedRows");
        QTest::addColumn<int>("removedRows");

        QTest::newRow("the same") << Creatures << Creatures << QList<int>{1, 2, 3, 4, 5, 6} << 0
                                  << 0 << 0 << 0;
        // Troll moves from row 6 to row 3 and the first Wolf from row 3 to row 5. Order alone is
        // not a difference, so the counts stay 0.
        QTest::newRow("reordered names")
            << Creatures
            << std::string("Creatures\nName\tLevel\tHP\nTroll\t5\t90\nBear\t3\t40\nWolf\t1\t10\n"
                           "Wolf\t2\t15\n")
            << QList<int>{1, 2, 6, 4, 3, 5} << 0 << 0 << 0 << 0;
        // Names pair up by occurrence, not by best fit: the first Wolf in the table (2, 15) meets
        // the first in the original (1, 10), and the second pair is crossed likewise, giving 4
        // cells in 2 rows although the same rows exist on both sides.
        QTest::newRow("repeated names in order of occurrence")
            << Creatures
            << std::string("Creatures\nName\tLevel\tHP\nWolf\t2\t15\nBear\t3\t40\nWolf\t1\t10\nTrol"
                           "l\t5\t90\n")
            << QList<int>{1, 2, 3, 4, 5, 6} << 4 << 2 << 0 << 0;
        // Warg has no namesake and gets -1. Bear is in the original only, so it counts as removed,
        // and Troll still finds row 6 past both.
        QTest::newRow("a renamed copy is added, a missing name removed")
            << Creatures
            << std::string("Creatures\nName\tLevel\tHP\nWolf\t1\t10\nWolf\t2\t15\nWarg\t2\t15\nTrol"
                           "l\t5\t90\n")
            << QList<int>{1, 2, 3, 5, -1, 6} << 0 << 0 << 1 << 1;
        QTest::newRow("a third Wolf is added")
            << Creatures
            << std::string("Creatures\nName\tLevel\tHP\nWolf\t1\t10\nBear\t3\t40\nWolf\t2\t15\n"
                           "Troll\t5\t90\nWolf\t2\t15\n")
            << QList<int>{1, 2, 3, 4, 5, 6, -1} << 0 << 0 << 1 << 0;
        // "1.0" against "1" and "40" with a trailing space against "40" both count, which makes 2
        // cells in 2 rows.
        QTest::newRow("bytes, not values")
            << Creatures
            << std::string("Creatures\nName\tLevel\tHP\nWolf\t1.0\t10\nBear\t3\t40 "
                           "\nWolf\t2\t15\nTroll\t5\t90\n")
            << QList<int>{1, 2, 3, 4, 5, 6} << 2 << 2 << 0 << 0;
        // The changed title and "Lvl" are edits of rows 1 and 2; matched by text, the title row
        // would be one added and one removed instead.
        QTest::newRow("header rows by position")
            << Creatures
            << std::string(
                   "Monsters\nName\tLvl\tHP\nWolf\t1\t10\nBear\t3\t40\nWolf\t2\t15\nTroll\t5\t90\n")
            << QList<int>{1, 2, 3, 4, 5, 6} << 2 << 2 << 0 << 0;
        // Only "Speed" in the header and "4" in the first Wolf row count; the other rows have no
        // text in that column on either side.
        QTest::newRow("a column more in the table")
            << Creatures
            << std::string("Creatures\nName\tLevel\tHP\tSpeed\nWolf\t1\t10\t4\nBear\t3\t40\nWolf\t2"
                           "\t15\nTroll\t5\t90\n")
            << QList<int>{1, 2, 3, 4, 5, 6} << 2 << 2 << 0 << 0;
        // The header and the four data rows lose their HP cell, 5 cells in 5 rows. The title row
        // never had one.
        QTest::newRow("a column fewer in the table")
            << Creatures
            << std::string("Creatures\nName\tLevel\nWolf\t1\nBear\t3\nWolf\t2\nTroll\t5\n")
            << QList<int>{1, 2, 3, 4, 5, 6} << 5 << 5 << 0 << 0;
        // Row 2 is compared with original row 2, so 5 and 6 differ from 3 and 4, and the third
        // original row is left over as removed.
        QTest::newRow("no name columns: by position")
            << std::string("1\t2\n3\t4\n5\t6\n") << std::string("1\t2\n5\t6\n") << QList<int>{1, 2}
            << 2 << 1 << 0 << 1;
        // Header rows can be added ones too, and an added row contributes no changed cells.
        QTest::newRow("an original without rows")
            << std::string() << Creatures << QList<int>{-1, -1, -1, -1, -1, -1} << 0 << 0 << 6 << 0;
    }
    void rowsMatchByNameAndCellsByBytes()
    {
        QFETCH(std::string, original);
        QFETCH(std::string, table);
        QFETCH(QList<int>, originalRows);
        QFETCH(int, changedCells);
        QFETCH(int, changedRows);
        QFETCH(int, addedRows);
        QFETCH(int, removedRows);
        const LoadedTable loaded(table);
        const auto comparison = ComparisonOf(original);
        comparison->Compare(loaded.Data());
        QCOMPARE(OriginalRows(*comparison, loaded.Data()), originalRows);
        QCOMPARE(comparison->ChangedCells(), changedCells);
        QCOMPARE(comparison->ChangedRows(), changedRows);
        QCOMPARE(comparison->AddedRows(), addedRows);
        QCOMPARE(comparison->RemovedRows(), removedRows);
    }

    // Several name columns make one name together.
    void namesOfSeveralColumns()
    {
        const std::string original = "Kind\tName\tCost\nSword\tShort\t10\nAxe\tShort\t12\n";
        const LoadedTable table("Kind\tName\tCost\nAxe\tShort\t12\nSword\tShort\t11\n");
        // The number column counts as fixed, so 3 means two name columns, Kind and Name.
        QCOMPARE(table.Data().FixedCols(), 3);
        const auto comparison = ComparisonOf(original);
        comparison->Compare(table.Data());
        QCOMPARE(OriginalRows(*comparison, table.Data()), (QList<int>{1, 3, 2}));
        // Table row 3 is the Sword, matched to original row 2, so its cost 11 is held against 10.
        // OriginalCell takes table coordinates and follows the match itself.
        QVERIFY(comparison->IsChanged(table.Data(), 3, 3));
        QCOMPARE(comparison->OriginalCell(3, 3), std::string_view("10"));
        QVERIFY(!comparison->IsChanged(table.Data(), 3, 2));
    }

    // Removed original rows are found after the row that preceded them there.
    void removedRowsKeepTheirPlace_data()
    {
        QTest::addColumn<std::string>("table");
        QTest::addColumn<QList<int>>("runs"); // first original row, count, table row after
        QTest::addColumn<QList<int>>("rowsFollowed");

        QTest::newRow("none") << Creatures << QList<int>{} << QList<int>{};
        // Original row 3 is missing after the header, table row 2, and original row 5 after Bear,
        // now table row 3. That gives the runs 3, 1, 2 and 5, 1, 3.
        QTest::newRow("the first data row, after the header")
            << std::string("Creatures\nName\tLevel\tHP\nBear\t3\t40\nTroll\t5\t90\n")
            << QList<int>{3, 1, 2, 5, 1, 3} << QList<int>{2, 3};
        QTest::newRow("one in the middle")
            << std::string("Creatures\nName\tLevel\tHP\nWolf\t1\t10\nWolf\t2\t15\nTroll\t5\t90\n")
            << QList<int>{4, 1, 3} << QList<int>{3};
        QTest::newRow("two apart")
            << std::string("Creatures\nName\tLevel\tHP\nWolf\t1\t10\nWolf\t2\t15\n")
            << QList<int>{4, 1, 3, 6, 1, 4} << QList<int>{3, 4};
        // Neighbouring removed rows form one run: first original row 5, count 2, after table row
        // 4.
        QTest::newRow("the last two")
            << std::string("Creatures\nName\tLevel\tHP\nWolf\t1\t10\nBear\t3\t40\n")
            << QList<int>{5, 2, 4} << QList<int>{4};
    }
    void removedRowsKeepTheirPlace()
    {
        QFETCH(std::string, table);
        QFETCH(QList<int>, runs);
        QFETCH(QList<int>, rowsFollowed);
        const LoadedTable loaded(table);
        const auto comparison = ComparisonOf(Creatures);
        comparison->Compare(loaded.Data());
        QList<int> found;
        for (const TableComparison::RemovedRun& run : comparison->RemovedRuns())
            found << run.firstOriginalRow << run.count << run.afterTableRow;
        QCOMPARE(found, runs);
        QList<int> followed;
        // Starts at row 0 so that a run wrongly placed after the number row would show up as well.
        for (int row = 0; row < loaded.Data().RowCount(); ++row) {
            if (comparison->RemovedRowsFollow(row))
                followed << row;
        }
        QCOMPARE(followed, rowsFollowed);
    }

    // A cell edit re-compares that cell: back to the original's bytes is no change.
    void aCellEditFollowsTheOriginal()
    {
        LoadedTable table(Creatures);
        const auto comparison = ComparisonOf(Creatures);
        comparison->Compare(table.Data());
        WriteCell(table, *comparison, 3, 4, "41");
        QCOMPARE(comparison->ChangedCells(), 1);
        QVERIFY(comparison->IsChanged(table.Data(), 3, 4));
        WriteCell(table, *comparison, 2, 4, "4");
        QCOMPARE(comparison->ChangedCells(), 2);
        QCOMPARE(comparison->ChangedRows(), 1);
        WriteCell(table, *comparison, 3, 4, "40");
        WriteCell(table, *comparison, 2, 4, "3");
        QVERIFY(!comparison->HasDifferences());
    }

    // Renaming a row of a repeated name moves the matches of the names after it.
    void renamingMovesTheMatchesOfItsNames()
    {
        LoadedTable table(Creatures);
        const auto comparison = ComparisonOf(Creatures);
        comparison->Compare(table.Data());
        // Row 3 gives up original row 3, and the Wolf in row 5 becomes the first of its name and
        // takes it over. Original row 5 is then left without a partner and counts as removed.
        WriteCell(table, *comparison, 1, 3, "Warg");
        QCOMPARE(OriginalRows(*comparison, table.Data()), (QList<int>{1, 2, -1, 4, 3, 6}));
        QCOMPARE(comparison->ChangedCells(), 2); // the second Wolf against the first
        QCOMPARE(comparison->AddedRows(), 1);
        QCOMPARE(comparison->RemovedRows(), 1);
        WriteCell(table, *comparison, 1, 3, "Wolf");
        QCOMPARE(OriginalRows(*comparison, table.Data()), (QList<int>{1, 2, 3, 4, 5, 6}));
        QVERIFY(!comparison->HasDifferences());
    }

    // The differences in the order shown, from a cell on, wrapping: changed
    // cells, added rows, and the row below removed ones (the last row, for
    // removed rows at the end).
    void differencesGoRoundInOrder_data()
    {
        QTest::addColumn<std::string>("table");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QList<TGridCoord>>("visited");
        QTest::newRow("changed cells")
            << std::string("Creatures\nName\tLevel\tHP\nWolf\t1\t11\nBear\t3\t40\nWolf\t2\t15\n"
                           "Troll\t6\t91\n")
            << true << QList<TGridCoord>{{3, 3}, {2, 6}, {3, 6}, {3, 3}};
        QTest::newRow("backwards")
            << std::string("Creatures\nName\tLevel\tHP\nWolf\t1\t11\nBear\t3\t40\nWolf\t2\t15\n"
                           "Troll\t6\t91\n")
            << false << QList<TGridCoord>{{3, 6}, {2, 6}, {3, 3}, {3, 6}};
        // Imp in row 4 is the added row. The missing Wolf and Troll follow Bear in row 5 with no
        // row below them, so row 5 itself stands for them.
        QTest::newRow("an added row and removed ones at the end")
            << std::string("Creatures\nName\tLevel\tHP\nWolf\t1\t10\nImp\t1\t1\nBear\t3\t40\n")
            << true << QList<TGridCoord>{{2, 4}, {2, 5}, {2, 4}};
        // The start cell is itself a difference, yet row 4 comes first: the search begins behind
        // the given cell and reaches row 3 only after wrapping.
        QTest::newRow("removed after the header and after a row")
            << std::string("Creatures\nName\tLevel\tHP\nBear\t3\t40\nTroll\t5\t90\n") << true
            << QList<TGridCoord>{{2, 4}, {2, 3}, {2, 4}};
    }
    void differencesGoRoundInOrder()
    {
        QFETCH(std::string, table);
        QFETCH(bool, forward);
        QFETCH(QList<TGridCoord>, visited);
        const LoadedTable loaded(table);
        const auto comparison = ComparisonOf(Creatures);
        comparison->Compare(loaded.Data());
        TGridCoord at{2, 3};
        QList<TGridCoord> found;
        for (qsizetype i = 0; i < visited.size(); ++i) {
            const std::optional<TGridCoord> next =
                Differences::Next(loaded.Data(), *comparison, at, forward);
            // Stops the test before an empty result is dereferenced.
            QVERIFY(next.has_value());
            found << *next;
            at = *next;
        }
        QCOMPARE(found, visited);
    }

    void noDifferenceIsNone()
    {
        const LoadedTable loaded(Creatures);
        const auto comparison = ComparisonOf(Creatures);
        comparison->Compare(loaded.Data());
        QVERIFY(!Differences::Next(loaded.Data(), *comparison, {2, 3}, true));
        QVERIFY(!Differences::Next(loaded.Data(), *comparison, {2, 3}, false));
    }

    // Rows by their names (several name columns joined, "line N" without),
    // columns by the nearest header cell above the data, "column N" without.
    void theChangeLogNamesRowsAndFields_data()
    {
        QTest::addColumn<std::string>("original");
        QTest::addColumn<std::string>("table");
        QTest::addColumn<std::string>("lines");
        // An emptied cell still gets its field, so the HP line ends in a tab. The removed Troll
        // comes last, after the lines for table rows.
        QTest::newRow("names and fields")
            << Creatures
            << std::string("Creatures\nName\tLevel\tHP\nWolf\t1\t10\nBear\t4\t\nWolf\t2\t15\n"
                           "Imp\t1\t1\n")
            << std::string("T.txt\tBear\tLevel\t3\t4\nT.txt\tBear\tHP\t40\t\n"
                           "T.txt\tImp\tadded\nT.txt\tTroll\tremoved\n");
        // The second header row is empty above Cost, so the name comes from row 1; above Weight it
        // holds "kg", which is nearer and wins.
        QTest::newRow("two name columns, a field name two rows up")
            << std::string("Kind\tName\tCost\tWeight\n\t\t\tkg\nSword\tShort\t10\t3\n")
            << std::string("Kind\tName\tCost\tWeight\n\t\t\tkg\nSword\tShort\t11\t4\n")
            << std::string("T.txt\tSword Short\tCost\t10\t11\nT.txt\tSword Short\tkg\t3\t4\n");
        QTest::newRow("no names, no header")
            << std::string("1\t2\n3\t4\n") << std::string("1\t5\n")
            << std::string("T.txt\tline 1\tcolumn 2\t2\t5\nT.txt\tline 2\tremoved\n");
    }
    void theChangeLogNamesRowsAndFields()
    {
        QFETCH(std::string, original);
        QFETCH(std::string, table);
        QFETCH(std::string, lines);
        const LoadedTable loaded(table);
        const auto comparison = ComparisonOf(original);
        comparison->Compare(loaded.Data());
        QCOMPARE(ChangeLog::Lines("T.txt", loaded.Data(), *comparison), lines);
    }

    // Whatever the edits, the comparison kept up to date says what a fresh
    // one of the same table says.
    void followingEditsAgreesWithComparingAnew_data()
    {
        QTest::addColumn<std::string>("original");
        QTest::addColumn<quint32>("seed");
        std::string named = "Title\nName\tA\tB\n";
        // Names run from n0 to n11, so each occurs two or three times and a rename can move the
        // matches of later rows.
        for (int i = 0; i < 30; ++i)
            named.append("n")
                .append(std::to_string(i % 12))
                .append("\t")
                .append(std::to_string(i))
                .append("\tx\n");
        std::string numbered;
        for (int i = 0; i < 30; ++i)
            numbered += std::to_string(i) + "\t" + std::to_string(i % 3) + "\n";
        QTest::newRow("repeated names") << named << 17u;
        QTest::newRow("repeated names, other edits") << named << 2027u;
        QTest::newRow("by position") << numbered << 5u;
    }
    void followingEditsAgreesWithComparingAnew()
    {
        QFETCH(std::string, original);
        QFETCH(quint32, seed);
        // A fixed seed repeats the same edits on every run, so a failure can be reproduced.
        QRandomGenerator random(seed);
        LoadedTable table(original);
        const auto comparison = ComparisonOf(original);
        comparison->Compare(table.Data());
        // Rows are picked from here on, which keeps the edits out of the header.
        const int fixedRows = table.Data().FixedRows();
        for (int step = 0; step < 300; ++step) {
            const int dataRows = table.Data().RowCount() - fixedRows;
            const int row = fixedRows + random.bounded(dataRows);
            const int action = random.bounded(10);
            if (action < 6) {
                CellChanges changes;
                for (int col = 1; col < 4; ++col) {
                    // Each column is skipped half the time, so a step may change several cells at
                    // once or none.
                    if (random.bounded(2) == 0)
                        continue;
                    // The original has no n12 or n13, so some renames turn a row into an added
                    // one.
                    const std::string text =
                        col == 1 ? std::string("n").append(std::to_string(random.bounded(14)))
                                 : std::to_string(random.bounded(30));
                    changes.Add(col, row, table.Data().Cell(col, row), text);
                }
                const bool undo = random.bounded(3) == 0;
                // Written as an undo writes its old side.
                if (undo) {
                    // Old and new text are swapped and the old side is written, so the grid ends
                    // up as in the other branch while the comparison is told of Side::Old.
                    CellChanges reversed;
                    changes.ForEach(
                        [&](int col, int r, std::string_view oldText, std::string_view newText) {
                            reversed.Add(col, r, newText, oldText);
                        });
                    reversed.WriteTo(table.grid, CellChanges::Side::Old);
                    comparison->CellsWritten(table.Data(), reversed, CellChanges::Side::Old);
                }
                else {
                    changes.WriteTo(table.grid, CellChanges::Side::New);
                    comparison->CellsWritten(table.Data(), changes, CellChanges::Side::New);
                }
            }
            else if (action < 8) {
                RowBlock copies = table.Data().CopyRows(fixedRows + random.bounded(dataRows),
                                                        1 + random.bounded(3));
                // Read before the block is moved away, and taken from the block itself because the
                // copy may start close to the last row.
                const int count = copies.Count();
                table.grid.InsertRows(row, std::move(copies));
                comparison->RowsInserted(table.Data(), row, count);
            }
            else if (dataRows > 3) {
                // Removes one to three rows and only runs with more than three present, so a data
                // row is left for the next step to pick.
                const int count = 1 + random.bounded(std::min(3, dataRows - 1));
                // Pulls the start back so the range ends inside the table: with 10 rows, row 9 and
                // count 3, rows 7 to 9 go.
                const int first = std::min(row, table.Data().RowCount() - count);
                table.grid.RemoveRows(first, count);
                comparison->RowsRemoved(table.Data(), first, count);
            }
            // Checked after every step, so a mismatch shows up at the edit that caused it and not
            // after later ones have covered it.
            const auto fresh = ComparisonOf(original);
            fresh->Compare(table.Data());
            QCOMPARE(Summary(*comparison, table.Data()), Summary(*fresh, table.Data()));
        }
    }
};

// The tests need no application object. The moc file is included below because the Q_OBJECT class
// is defined in a source file.
QTEST_APPLESS_MAIN(TestTableComparison)
#include "tst_tablecomparison.moc"
