/*
 * Drives a TableDocument through filters, sorts, cell edits, undo and saves, then checks both what
 * its view shows and what the saved file holds. Tests that use a Fixture get their own small
 * table, written to a temporary folder and loaded from there, so they share no state; sorting,
 * block mapping and value conditions are also tested directly, without a file. Column turns the
 * shown rows into one string, so a single comparison covers which rows are shown and their order.
 * Two row numberings run through the tests: edits built on View() take shown rows, edits built on
 * Data() take table rows. A slot with a _data partner runs once for each row its partner adds.
 */
#include "BlockText.h"
#include "CellEdit.h"
#include "CellFinder.h"
#include "FileContents.h"
#include "SelectionModification.h"
#include "ShownRows.h"
#include "TableDocument.h"
#include "TableLines.h"
#include "UndoHistory.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

// Lets addColumn and QFETCH carry these enums inside a QVariant. The macro has to stand at global
// scope, so it comes before the unnamed namespace.
Q_DECLARE_METATYPE(SortDirection)
Q_DECLARE_METATYPE(ValueComparison)

namespace {

// Names and classes are fixed with the header (FixedCols 3, FixedRows 3):
// the data rows are table rows 3 to 6, numbered 1 to 4.
const QByteArrayList CreatureLines = {
    "Creatures",          "Name\tClass\tHP\tNote", "Wolf\tBeast\t10\tgrey",
    "Goblin\tBoss\t25\t", "Rat\tBeast\t2\tgrey",   "Troll\tBoss\t40\tslow"};

// Copies the cell by pointer and length, so the result does not depend on a terminating zero and
// outlives later changes to the table.
QByteArray CellOf(const ShownTable& view, int col, int row)
{
    const std::string_view cell = view.Cell(col, row);
    return QByteArray(cell.data(), qsizetype(cell.size()));
}

// The shown data rows' cells of one column, joined by '|'.
QByteArray Column(const ShownTable& view, int col)
{
    // An empty cell still gives an empty part: "slow||grey|" stands for four rows, the second and
    // the last of them empty.
    QByteArrayList cells;
    for (int row = view.FixedRows(); row < view.RowCount(); ++row)
        cells << CellOf(view, col, row);
    return cells.join('|');
}

struct Fixture {
    Fixture()
    {
        WriteContents(path, SavedFile(CreatureLines));
        // The result is kept for the test to check: a QVERIFY here would leave only the
        // constructor, and the test would go on.
        loaded = document.Load(path) == LoadStatus::Loaded;
    }

    // Must be declared before path, whose initializer asks it for the file name; members are
    // initialized in the order of their declaration. The folder and the file in it are deleted
    // with the fixture.
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("creatures.txt"));
    TableDocument document;
    bool loaded = false;
};

constexpr int NameCol = 1;
constexpr int ClassCol = 2;
constexpr int HpCol = 3;
constexpr int FirstDataRow = 3;

// A one-column table of the cells under a header row, the data from row 1.
GridData ColumnTable(const QByteArrayList& cells)
{
    // Two columns and one row more than there are cells: column 0 and row 0 are fixed, so cell i
    // of the list lands in column 1, row i + 1.
    GridData data(2, int(cells.size()) + 1, 1, 1);
    for (int i = 0; i < cells.size(); ++i) {
        const std::string_view cell(cells[i].constData(), std::size_t(cells[i].size()));
        data.SetCell(1, i + 1, cell);
    }
    return data;
}

} // namespace

// The rows a view shows, filtered and sorted, apart from any window: edits
// made in the view land on the table's rows, and saving writes the file's order.
class TestRowViews : public QObject {
    Q_OBJECT

private slots:
    void aFilterShowsTheMatchingRowsUnderTheHeader()
    {
        Fixture f;
        QVERIFY(f.loaded);
        QSignalSpy rows(&f.document, &TableDocument::RowsChanged);
        QVERIFY(f.document.FilterRows(CellFinder(QStringLiteral("boss"), {})));
        QCOMPARE(rows.count(), 1);
        // The view is a small handle used by value. Other tests take it once, before an edit, a
        // sort or a filter, and go on reading the new state through the same copy.
        const ShownTable view = f.document.View();
        QVERIFY(f.document.IsFiltered());
        QCOMPARE(view.RowCount(), FirstDataRow + 2);
        QCOMPARE(CellOf(view, NameCol, 2), QByteArray("Name"));
        QCOMPARE(Column(view, NameCol), QByteArray("Goblin|Troll"));
        // Each row keeps its number in the file.
        QCOMPARE(Column(view, 0), QByteArray("2|4"));
        // ShownRow goes from table row to shown row. Table row 5 is Rat, which the filter hides,
        // so the answer is -1; table row 6 is Troll, the second match, so it is shown row 4.
        QCOMPARE(view.ShownRow(5), -1);
        QCOMPARE(view.ShownRow(6), FirstDataRow + 1);

        f.document.ShowAllRows();
        QCOMPARE(Column(f.document.View(), NameCol), QByteArray("Wolf|Goblin|Rat|Troll"));
    }

    void aFilterThatMatchesNoRowChangesNothing()
    {
        Fixture f;
        QVERIFY(f.document.FilterRows(CellFinder(QStringLiteral("beast"), {})));
        // The spy starts after the filter that works, so it counts only signals of the two that
        // fail. The second CellFinder option asks for the whole cell: without it "4" would be
        // found in Troll's "40", and the test could not show that the row number 4 is left out.
        QSignalSpy rows(&f.document, &TableDocument::RowsChanged);
        // Row 0 and column 0 hold the editor's numbers, which no filter finds.
        QVERIFY(!f.document.FilterRows(CellFinder(QStringLiteral("4"), {false, true})));
        QVERIFY(!f.document.FilterRows(CellFinder(QStringLiteral("dragon"), {})));
        QCOMPARE(rows.count(), 0);
        QCOMPARE(Column(f.document.View(), NameCol), QByteArray("Wolf|Rat"));
    }

    void editsWhileFilteredChangeOnlyTheShownRowsAndSaveInFileOrder()
    {
        Fixture f;
        QVERIFY(f.document.FilterRows(CellFinder(QStringLiteral("Boss"), {true, true})));
        const ShownTable view = f.document.View();
        // Modify of the whole shown column.
        const TGridRect column{HpCol, FirstDataRow, HpCol, view.RowCount() - 1};
        // Compute and Modify get the same view and block, so both mean shown rows 3 and 4, which
        // are table rows 4 and 6. Only Goblin's 25 and Troll's 40 are doubled; Wolf and Rat lie
        // between and around them in the file and must stay as they are.
        QVERIFY(f.document.Apply(CellEdits::Modify(
            view, column,
            *SelectionModification::Compute(view, column, ModifyOperationType::Multiply, 2))));
        QCOMPARE(Column(view, HpCol), QByteArray("50|80"));
        // Created after Apply, so that the one signal counted below comes from Undo.
        QSignalSpy shown(&f.document, &TableDocument::AreaToShow);
        f.document.Undo();
        QCOMPARE(Column(view, HpCol), QByteArray("25|40"));
        QCOMPARE(shown.count(), 1);
        // The area to show comes in shown rows (3 to 4), not in the table rows 4 to 6 that the
        // change spans, so the block selected before the edit can be selected again.
        QCOMPARE(shown.at(0).at(0).value<ShownBlock>().Area, column);
        f.document.Redo();
        QVERIFY(f.document.Apply(CellEdits::EditCell(view, 4, FirstDataRow, "mean")));

        f.document.ShowAllRows();
        QCOMPARE(Column(f.document.View(), HpCol), QByteArray("10|50|2|80"));
        QCOMPARE(f.document.Save(), WriteStatus::Ok);
        // The expected file starts from the original lines, so lines of rows that were hidden
        // during the edits are checked to be unchanged as well.
        QByteArrayList saved = CreatureLines;
        saved[3] = "Goblin\tBoss\t50\tmean";
        saved[5] = "Troll\tBoss\t80\tslow";
        QCOMPARE(Contents(f.path), SavedFile(saved));
    }

    void sortsTheRowsByTheColumn_data()
    {
        QTest::addColumn<QByteArrayList>("cells");
        QTest::addColumn<SortDirection>("direction");
        QTest::addColumn<QByteArray>("sorted");
        const auto up = SortDirection::Ascending;
        const auto down = SortDirection::Descending;
        QTest::newRow("numbers by value, not by text")
            << QByteArrayList{"10", "9", "-1.5", "100", "0"} << up << QByteArray("-1.5|0|9|10|100");
        QTest::newRow("numbers descending") << QByteArrayList{"10", "9", "-1.5", "100", "0"} << down
                                            << QByteArray("100|10|9|0|-1.5");
        QTest::newRow("percents by their number")
            << QByteArrayList{"45%", "5 %", "100%", "7"} << up << QByteArray("5 %|7|45%|100%");
        QTest::newRow("equal values keep the file order")
            << QByteArrayList{"1e1", "10", " 10 ", "10.0"} << up << QByteArray("1e1|10| 10 |10.0");
        // Descending is not the ascending result read backwards: that would turn "5|1e1|10" into
        // "10|1e1|5". The values are reversed, but the equal 1e1 and 10 stay in file order.
        QTest::newRow("equal values keep the file order descending too")
            << QByteArrayList{"1e1", "5", "10"} << down << QByteArray("1e1|10|5");
        // The expected string ends in '|' because the empty cell is last. Alpha and alpha, like
        // beta and BETA, count as equal and keep their file order.
        QTest::newRow("text without case, numbers first, empty cells last")
            << QByteArrayList{"beta", "", "Alpha", "12", "alpha", "BETA", "3"} << up
            << QByteArray("3|12|Alpha|alpha|beta|BETA|");
        QTest::newRow("descending turns text and numbers round, empty cells stay last")
            << QByteArrayList{"beta", "", "Alpha", "12", "3"} << down
            << QByteArray("beta|Alpha|12|3|");
        // The bytes are the single-byte codes of a and A with two dots. The first cell equals
        // "apfel" and so stays before it, as in the file; the third follows because r comes after
        // p, and it still comes before Zebra.
        QTest::newRow("letters of the code page with their base letters")
            << QByteArrayList{"\xe4pfel", "Zebra", "\xc4rger", "apfel"} << up
            << QByteArray("\xe4pfel|apfel|\xc4rger|Zebra");
        // The number in the text decides before what follows it: 02 and 2b both count as 2, and
        // the shorter text comes first. Compared by characters, "Troll 10" would come before
        // "troll 9".
        QTest::newRow("digits in texts by value")
            << QByteArrayList{"Troll 10", "troll 9", "Troll 2b", "Troll 02"} << up
            << QByteArray("Troll 02|Troll 2b|troll 9|Troll 10");
        QTest::newRow("a prefix comes first")
            << QByteArrayList{"wolfhound", "Wolf", "wol"} << up << QByteArray("wol|Wolf|wolfhound");
        // Past the few elements that standard sorts put in order by insertion
        // (16 and fewer), where merging must keep equal values in file order:
        // 40 cells of five values, each spelt with its own count of zeros.
        QByteArrayList many;
        // i * 3 % 5 runs through 0, 3, 1, 4, 2 and repeats, so each value occurs eight times,
        // spread over the list. Cell 0 is "0.0" and cell 5 is "0.000000": equal as numbers, yet
        // different as text, so any swap between them shows in the result.
        for (int i = 0; i < 40; ++i)
            many << QByteArray::number(i * 3 % 5) + '.' + QByteArray(i + 1, '0');
        // Builds the expected order without sorting: for each value in turn it picks the matching
        // cells in list order. The dot in the prefix ends the number, so only cells of exactly
        // that value match.
        const auto inOrder = [&many](const QList<int>& values) {
            QByteArrayList cells;
            for (const int value : values) {
                for (const QByteArray& cell : many) {
                    if (cell.startsWith(QByteArray::number(value) + '.'))
                        cells << cell;
                }
            }
            return cells.join('|');
        };
        QTest::newRow("40 rows, equal values in file order")
            << many << up << inOrder({0, 1, 2, 3, 4});
        QTest::newRow("40 rows descending, equal values in file order")
            << many << down << inOrder({4, 3, 2, 1, 0});
    }
    void sortsTheRowsByTheColumn()
    {
        QFETCH(QByteArrayList, cells);
        QFETCH(SortDirection, direction);
        QFETCH(QByteArray, sorted);
        const GridData data = ColumnTable(cells);
        std::vector<int> rows = ShownRows::All(data);
        // Sort reorders the list of row numbers and leaves the table alone. The list becomes a
        // RowOrder, through which the ShownTable reads the cells.
        ShownRows::Sort(data, rows, 1, direction);
        const RowOrder order(rows, data.RowCount());
        QCOMPARE(Column(ShownTable(data, order), 1), sorted);
    }

    // A block's rows, taken from the view it was made in, found in another:
    // one table row per data row 1 to 6, FixedRows 1.
    void aBlockIsFoundWhereItsRowsAreNow_data()
    {
        QTest::addColumn<QList<int>>("madeIn"); // the data rows shown then; empty: file order
        QTest::addColumn<TGridRect>("block");   // as made, in the rows shown then
        QTest::addColumn<QList<int>>("shownNow");
        QTest::addColumn<TGridRect>("area");
        QTest::addColumn<bool>("together");
        QTest::addColumn<int>("hidden");
        const QList<int> all{1, 2, 3, 4, 5, 6};
        // Shown row n is the n-th entry: shown rows 1 to 6 hold table rows 6, 4, 1, 2, 5, 3.
        const QList<int> sorted{6, 4, 1, 2, 5, 3};
        QTest::newRow("file order both times")
            << QList<int>() << TGridRect{1, 2, 1, 4} << QList<int>() << TGridRect{1, 2, 1, 4}
            << true << 0;
        // Shown rows 2 to 4 were table rows 4, 1 and 2. In file order row 4 no longer touches the
        // others, so Together is false and Area shrinks to the topmost of them, row 1.
        QTest::newRow("sorted, then file order: apart")
            << sorted << TGridRect{1, 2, 1, 4} << all << TGridRect{1, 1, 1, 1} << false << 0;
        // Shown rows 3 and 4 were table rows 1 and 2, which are neighbours in file order too.
        QTest::newRow("sorted, then file order: together in another order")
            << sorted << TGridRect{1, 3, 1, 4} << all << TGridRect{1, 1, 1, 2} << true << 0;
        // Table rows 1, 2 and 3 are now at shown rows 3, 4 and 6. The gap at 5 sets them apart,
        // and Area is the topmost one, shown row 3.
        QTest::newRow("file order, then sorted: apart")
            << QList<int>() << TGridRect{1, 1, 1, 3} << sorted << TGridRect{1, 3, 1, 3} << false
            << 0;
        // The block was table rows 6 and 4. Row 6 is now shown row 2 and row 4 is hidden; a hidden
        // row is counted but does not make the remaining ones apart.
        QTest::newRow("a filter hides one")
            << sorted << TGridRect{1, 1, 1, 2} << QList<int>{1, 6, 5} << TGridRect{1, 2, 1, 2}
            << true << 1;
        // Neither table row 2 nor 3 is shown. Area is still one existing row, here shown row 2, so
        // Together and the counts have to tell that nothing of the block is visible.
        QTest::newRow("a filter hides all")
            << QList<int>() << TGridRect{1, 2, 1, 3} << QList<int>{1, 6} << TGridRect{1, 2, 1, 2}
            << false << 2;
    }
    void aBlockIsFoundWhereItsRowsAreNow()
    {
        QFETCH(QList<int>, madeIn);
        QFETCH(TGridRect, block);
        QFETCH(QList<int>, shownNow);
        QFETCH(TGridRect, area);
        QFETCH(bool, together);
        QFETCH(int, hidden);
        const GridData data = ColumnTable({"a", "b", "c", "d", "e", "f"});
        // An empty list means the default RowOrder, which is file order, and not a view without
        // rows. The cases that pass all six rows check that a spelt-out file order acts the same
        // way.
        const auto view = [&data](const QList<int>& rows) {
            return rows.isEmpty()
                       ? RowOrder()
                       : RowOrder(std::vector<int>(rows.begin(), rows.end()), data.RowCount());
        };
        const RowOrder then = view(madeIn);
        const ShownTable before(data, then);
        // Only the old view knows which table rows lay under the block, so TableArea and BlockRows
        // are asked there. The new view gets just their results and looks up where those rows are
        // now.
        const TGridRect tableBlock = before.TableArea(block);
        const std::vector<int> rows = before.BlockRows(tableBlock);
        const RowOrder now = view(shownNow);
        const ShownBlock shown = ShownTable(data, now).ShownBlockOf(tableBlock, rows);
        QCOMPARE(shown.Area, area);
        QCOMPARE(shown.Together, together);
        QCOMPARE(shown.HiddenRows, hidden);
        QCOMPARE(shown.ShownRows, block.Bottom - block.Top + 1 - hidden);
    }

    void editsAndUndoWhileSortedAndASaveInFileOrder()
    {
        Fixture f;
        const QByteArray original = Contents(f.path);
        f.document.SortRows(HpCol, SortDirection::Descending);
        // Taken after the sort, but it keeps following the document: the same view is read below
        // after edits, undo, a new sort and the return to file order.
        const ShownTable view = f.document.View();
        QVERIFY(f.document.IsSorted());
        QCOMPARE(Column(view, NameCol), QByteArray("Troll|Goblin|Wolf|Rat"));
        QCOMPARE(Column(view, 0), QByteArray("4|2|1|3"));
        // Saving a sorted table unchanged writes the file as it was.
        QCOMPARE(f.document.Save(), WriteStatus::Ok);
        QCOMPARE(Contents(f.path), original);

        // An edit of the third shown row is one of Wolf's cells; the rows stay
        // where they are until sorted again.
        QVERIFY(f.document.Apply(CellEdits::EditCell(view, HpCol, FirstDataRow + 2, "99")));
        QCOMPARE(Column(view, HpCol), QByteArray("40|25|99|2"));
        // Shown row 6 is Rat. Delete empties its HP and Note cells and leaves the row in place,
        // which is why Note still has four parts and ends in an empty one.
        QVERIFY(f.document.Apply(
            CellEdits::Delete(view, {HpCol, FirstDataRow + 3, 4, FirstDataRow + 3})));
        QCOMPARE(Column(view, 4), QByteArray("slow||grey|"));
        f.document.Undo();
        QCOMPARE(Column(view, 4), QByteArray("slow||grey|grey"));
        // Saved while still sorted: only Wolf's 99 differs from the original file, since the
        // deletion was undone, and the lines stay in file order.
        QCOMPARE(f.document.Save(), WriteStatus::Ok);
        QByteArrayList saved = CreatureLines;
        saved[2] = "Wolf\tBeast\t99\tgrey";
        QCOMPARE(Contents(f.path), SavedFile(saved));

        // A block over rows that are not in file order is one step too.
        const TGridRect column{HpCol, FirstDataRow, HpCol, view.RowCount() - 1};
        QVERIFY(f.document.Apply(CellEdits::Modify(
            view, column,
            *SelectionModification::Compute(view, column, ModifyOperationType::Multiply, 2))));
        QCOMPARE(Column(view, HpCol), QByteArray("80|50|198|4"));
        // In file order: Wolf, Goblin, Rat, Troll.
        QCOMPARE(Column(ShownTable(f.document.Data()), HpCol), QByteArray("198|50|4|80"));
        f.document.Undo();
        QCOMPARE(Column(view, HpCol), QByteArray("40|25|99|2"));

        // The same column and direction as before, yet the call is needed: Wolf's HP became 99
        // after the first sort, and an edit alone does not move a row. Now 99, 40, 25, 2 puts Wolf
        // first.
        f.document.SortRows(HpCol, SortDirection::Descending);
        QCOMPARE(Column(view, NameCol), QByteArray("Wolf|Troll|Goblin|Rat"));
        f.document.ShowFileOrder();
        QVERIFY(!f.document.IsSorted());
        QCOMPARE(Column(view, NameCol), QByteArray("Wolf|Goblin|Rat|Troll"));
    }

    // Each sort keeps the order of the sorts before among its equal cells, as
    // far back as File Order; a column sorted again decides first.
    void aSortKeepsThePreviousOrderAmongEqualCells()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("levels.txt"));
        WriteContents(path, SavedFile({"Name\tLevel\tHP", "A\t5\t10", "B\t3\t20", "C\t5\t30",
                                       "D\t3\t10", "E\t5\t20"}));
        TableDocument document;
        QCOMPARE(document.Load(path), LoadStatus::Loaded);
        constexpr int LevelCol = 2;
        constexpr int HitPointsCol = 3;
        const ShownTable view = document.View();
        // The HP values are 30, 20, 20, 10, 10. B and E are equal, as are A and D, and with no
        // earlier sort each pair stays in file order.
        document.SortRows(HitPointsCol, SortDirection::Descending);
        QCOMPARE(Column(view, 1), QByteArray("C|B|E|A|D"));
        // Level 5 holds C, E and A, level 3 holds B and D, each group in the order the HP sort
        // left. By file order alone the first group would be A, C, E.
        document.SortRows(LevelCol, SortDirection::Descending);
        QCOMPARE(Column(view, 1), QByteArray("C|E|A|B|D"));
        QCOMPARE(document.SortKeys().size(), std::size_t(2));
        // The newest key is at the back of the list and decides first.
        QCOMPARE(document.SortKeys().back().col, LevelCol);

        // Rows that come and go make the view anew with every sort.
        QVERIFY(document.Apply(CellEdits::EditCell(view, HitPointsCol, 4, "40")));
        // There is no title line here, so data starts at row 2. The edit before went through the
        // view, where row 4 is A; this one goes through Data(), where A is table row 2. With HP
        // 40, A now leads level 5, but it only moves there once the row change makes both sorts
        // run again.
        QVERIFY(document.Apply(CellEdits::DuplicateRows(document.Data(), {1, 2, 1, 2})));
        QCOMPARE(Column(view, 1), QByteArray("A|A|C|E|B|D"));
        document.Undo();
        QCOMPARE(Column(view, 1), QByteArray("A|C|E|B|D"));

        // Hit points again: they decide first now, the level after them.
        document.SortRows(HitPointsCol, SortDirection::Ascending);
        // HP is 10 for D, 20 for B and E, 30 for C and 40 for A. The tie goes to E because the
        // level sort, still descending, puts 5 before 3.
        QCOMPARE(Column(view, 1), QByteArray("D|E|B|C|A"));
        // A column sorted again moves its key to the back instead of adding a second one.
        QCOMPARE(document.SortKeys().size(), std::size_t(2));
        QCOMPARE(document.SortKeys().back().col, HitPointsCol);

        // File Order forgets them all.
        document.ShowFileOrder();
        QVERIFY(document.SortKeys().empty());
        // This shows that the HP key is really gone: if it were kept, D with 10 would come before
        // B with 20. File order puts B first.
        document.SortRows(LevelCol, SortDirection::Ascending);
        QCOMPARE(Column(view, 1), QByteArray("B|D|A|C|E"));
    }

    void aValueConditionComparesNumbersTextsAndEmptyCells_data()
    {
        QTest::addColumn<ValueComparison>("comparison");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("cell");
        QTest::addColumn<bool>("holds");
        using C = ValueComparison;
        // The cell is the left side of the comparison: Less with value 5 and cell 3 asks whether 3
        // < 5. Value and cell are passed as arguments, not built into the format, so a '%' in them
        // does no harm.
        const auto row = [](C comparison, const char* value, const char* cell, bool holds) {
            QTest::addRow("%d %s on [%s]", int(comparison), value, cell)
                << comparison << QByteArray(value) << QByteArray(cell) << holds;
        };
        // Numbers by value, percents by their number; texts and empty cells
        // are never equal to a number, less or greater.
        row(C::Equal, "5", "5", true);
        row(C::Equal, "5", "5.0", true);
        row(C::Equal, "5", " 5 ", true);
        row(C::Equal, "5", "5%", true);
        row(C::Equal, "5", "7", false);
        row(C::Equal, "5", "five", false);
        row(C::Equal, "5", "", false);
        row(C::NotEqual, "5", "5.00", false);
        row(C::NotEqual, "5", "7", true);
        row(C::NotEqual, "5", "five", true);
        row(C::NotEqual, "5", "", true);
        row(C::Less, "5", "3", true);
        row(C::Less, "5", "-1e3", true);
        row(C::Less, "5", "5", false);
        row(C::Less, "5", "10", false);
        row(C::Less, "5", "abc", false);
        row(C::Less, "5", "", false);
        row(C::LessOrEqual, "5", "5", true);
        row(C::LessOrEqual, "5", "4.99", true);
        row(C::LessOrEqual, "5", "5.01", false);
        row(C::Greater, "5", "10", true);
        row(C::Greater, "5", "5", false);
        row(C::Greater, "5", "zzz", false);
        row(C::Greater, "5", "", false);
        row(C::GreaterOrEqual, "5", "5", true);
        row(C::GreaterOrEqual, "5", "1e1", true);
        row(C::GreaterOrEqual, "5", "4.99", false);
        row(C::GreaterOrEqual, "10%", "34%", true);
        row(C::GreaterOrEqual, "10%", "9", false);
        row(C::Equal, "10%", "10", true);
        row(C::Less, "-0.5", "-1", true);
        // Texts in the sort's order: without case and accents, digits by value.
        row(C::Equal, "Wolf", "wolf", true);
        row(C::Equal, "Wolf", "W\xf6lf", true);
        row(C::Equal, "Wolf", "Wolfhound", false);
        // An empty cell meets NotEqual but none of the ordered comparisons: it is neither less nor
        // greater than a text, although sorting gives it a place at the end.
        row(C::Equal, "Wolf", "", false);
        row(C::NotEqual, "Wolf", "WOLF", false);
        row(C::NotEqual, "Wolf", "", true);
        row(C::Less, "Wolf", "Bear", true);
        row(C::Less, "Wolf", "Zebra", false);
        row(C::Less, "Wolf", "", false);
        row(C::LessOrEqual, "Wolf", "wolf", true);
        row(C::Greater, "Troll 9", "Troll 10", true);
        row(C::Greater, "Wolf", "", false);
        row(C::GreaterOrEqual, "b", "B", true);
        row(C::GreaterOrEqual, "b", "a", false);
        row(C::Contains, "ol", "Wolf", true);
        row(C::Contains, "ol", "TROLL", true);
        row(C::Contains, "ol", "Bear", false);
        row(C::Contains, "ol", "", false);
        // The cell is split into two literals because F and E are hexadecimal digits and would
        // otherwise be read as part of the escape.
        row(C::Contains, "\xe4",
            "K\xc4"
            "FER",
            true);
        // Contains looks at the characters even when the value is a number: 150 is not equal to 5,
        // but its text has a 5 in it.
        row(C::Contains, "5", "150", true);
        row(C::IsEmpty, "", "", true);
        // A blank counts as content here, although blanks around a number are ignored when it is
        // compared.
        row(C::IsEmpty, "", " ", false);
        row(C::IsEmpty, "", "0", false);
        row(C::IsNotEmpty, "", "", false);
        row(C::IsNotEmpty, "", "x", true);
    }
    void aValueConditionComparesNumbersTextsAndEmptyCells()
    {
        QFETCH(ValueComparison, comparison);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, cell);
        QFETCH(bool, holds);
        // Holds is given the cell's text directly, so the comparison is tested without a table or
        // a document.
        const ValueCondition condition(1, comparison, value.toStdString());
        QCOMPARE(condition.Holds(std::string_view(cell.constData(), std::size_t(cell.size()))),
                 holds);
    }

    // Conditions on different columns all hold for a shown row, and with the
    // text filter too; one on a column replaces the one there was.
    void valueConditionsCombineWithEachOtherAndTheTextFilter()
    {
        Fixture f;
        constexpr int NoteCol = 4;
        // Taken before any filter is set; every later check reads the current rows through it.
        const ShownTable view = f.document.View();
        QVERIFY(f.document.AddValueCondition({HpCol, ValueComparison::GreaterOrEqual, "10"}));
        QCOMPARE(Column(view, NameCol), QByteArray("Wolf|Goblin|Troll"));
        QVERIFY(f.document.IsFiltered());
        QVERIFY(!f.document.IsTextFiltered());
        QVERIFY(f.document.AddValueCondition({NoteCol, ValueComparison::IsNotEmpty, ""}));
        QCOMPARE(Column(view, NameCol), QByteArray("Wolf|Troll"));
        QVERIFY(f.document.FilterRows(CellFinder(QStringLiteral("boss"), {})));
        QCOMPARE(Column(view, NameCol), QByteArray("Troll"));
        // Rat matches the text but has HP 2, which fails the condition of at least 10. With no row
        // left the new text is refused and the "boss" filter stays in force.
        QVERIFY(!f.document.FilterRows(CellFinder(QStringLiteral("rat"), {})));
        QCOMPARE(Column(view, NameCol), QByteArray("Troll"));
        // Ends only the text filter. Both value conditions stay, so Goblin, whose note is empty,
        // remains hidden.
        f.document.EndTextFilter();
        QCOMPARE(Column(view, NameCol), QByteArray("Wolf|Troll"));

        // No row left: nothing changes.
        QVERIFY(!f.document.AddValueCondition({HpCol, ValueComparison::Greater, "40"}));
        // The refused condition is on HP too, so it would have replaced the one of at least 10.
        // That one has to survive the refusal, or Rat would appear here.
        QCOMPARE(Column(view, NameCol), QByteArray("Wolf|Troll"));
        QCOMPARE(f.document.ValueConditions().size(), std::size_t(2));
        // The new condition is tried on all table rows, not just the shown ones: Rat was hidden
        // before and comes back with HP 2. The old HP condition is dropped, so there are still
        // two, with the new one at the back.
        QVERIFY(f.document.AddValueCondition({HpCol, ValueComparison::Less, "20"}));
        QCOMPARE(Column(view, NameCol), QByteArray("Wolf|Rat"));
        QCOMPARE(f.document.ValueConditions().size(), std::size_t(2));
        QCOMPARE(f.document.ValueConditions().back().Col(), HpCol);

        // Edits change the shown rows, which stay until filtered again.
        const TGridRect shownHp{HpCol, FirstDataRow, HpCol, view.RowCount() - 1};
        // Wolf goes from 10 to 25 and Rat from 2 to 17. Wolf no longer meets "less than 20", but
        // an edit of cells does not filter again, so the row does not vanish while it is being
        // worked on.
        QVERIFY(f.document.Apply(CellEdits::Modify(
            view, shownHp,
            *SelectionModification::Compute(view, shownHp, ModifyOperationType::Add, 15))));
        QCOMPARE(Column(view, HpCol), QByteArray("25|17"));
        QCOMPARE(Column(ShownTable(f.document.Data()), HpCol), QByteArray("25|25|17|40"));
        f.document.Undo();
        QCOMPARE(Column(ShownTable(f.document.Data()), HpCol), QByteArray("10|25|2|40"));
        QVERIFY(f.document.Apply(CellEdits::EditCell(view, NoteCol, FirstDataRow, "")));
        QCOMPARE(Column(view, NameCol), QByteArray("Wolf|Rat"));
        // Rows that come and go filter anew: Wolf's note is empty now.
        QVERIFY(f.document.Apply(CellEdits::DuplicateRows(f.document.Data(), {1, 5, 1, 5})));
        QCOMPARE(Column(view, NameCol), QByteArray("Rat|Rat"));
        // Taking the copy out is a row change too, so the filter runs again; Wolf's note is still
        // empty at that point.
        f.document.Undo();
        QCOMPARE(Column(view, NameCol), QByteArray("Rat"));
        // Wolf's note comes back, and Wolf with the next filter.
        f.document.Undo();
        QCOMPARE(Column(view, NameCol), QByteArray("Rat"));
        // Replaces the condition on the note. Both "grey" notes contain an e and both HP values
        // are below 20, while Troll fails on either count.
        QVERIFY(f.document.AddValueCondition({NoteCol, ValueComparison::Contains, "e"}));
        QCOMPARE(Column(view, NameCol), QByteArray("Wolf|Rat"));

        f.document.ShowAllRows();
        QVERIFY(!f.document.IsFiltered());
        QVERIFY(f.document.ValueConditions().empty());
        QCOMPARE(Column(view, NameCol), QByteArray("Wolf|Goblin|Rat|Troll"));
    }

    // Filter and sort are dropped separately: ShowFileOrder keeps the filter and ShowAllRows keeps
    // the sort. Only loading a table ends both.
    void aFilterAndASortWorkTogether()
    {
        Fixture f;
        f.document.SortRows(HpCol, SortDirection::Ascending);
        QVERIFY(f.document.FilterRows(CellFinder(QStringLiteral("beast"), {})));
        QCOMPARE(Column(f.document.View(), NameCol), QByteArray("Rat|Wolf"));
        f.document.ShowFileOrder();
        QCOMPARE(Column(f.document.View(), NameCol), QByteArray("Wolf|Rat"));
        f.document.SortRows(NameCol, SortDirection::Descending);
        f.document.ShowAllRows();
        QCOMPARE(Column(f.document.View(), NameCol), QByteArray("Wolf|Troll|Rat|Goblin"));
        // A new table is shown whole and in file order.
        QVERIFY(f.document.FilterRows(CellFinder(QStringLiteral("beast"), {})));
        QCOMPARE(f.document.Load(f.path), LoadStatus::Loaded);
        QVERIFY(!f.document.IsFiltered());
        QVERIFY(!f.document.IsSorted());
        QVERIFY(f.document.View().IsFileOrder());
    }

    void rowsThatComeAndGoMakeTheViewAnew_data()
    {
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<QByteArray>("names");
        QTest::newRow("filtered") << false << QByteArray("Goblin|Troll");
        QTest::newRow("filtered and sorted") << true << QByteArray("Troll|Goblin");
    }
    void rowsThatComeAndGoMakeTheViewAnew()
    {
        QFETCH(bool, sorted);
        QFETCH(QByteArray, names);
        Fixture f;
        // Troll's row goes in file order; the view is made while it is gone.
        QVERIFY(f.document.Apply(CellEdits::DeleteRows(f.document.Data(), {1, 6, 1, 6})));
        if (sorted)
            f.document.SortRows(HpCol, SortDirection::Descending);
        QVERIFY(f.document.FilterRows(CellFinder(QStringLiteral("boss"), {})));
        const ShownTable view = f.document.View();
        QCOMPARE(Column(view, NameCol), QByteArray("Goblin"));
        // With a filter on, a returning row may land anywhere in the view or not be shown at all.
        // Undo therefore reports one RowsChanged for the whole view and no RowsInserted.
        QSignalSpy rows(&f.document, &TableDocument::RowsChanged);
        QSignalSpy inserted(&f.document, &TableDocument::RowsInserted);
        f.document.Undo();
        QCOMPARE(Column(view, NameCol), names);
        QCOMPARE(rows.count(), 1);
        QCOMPARE(inserted.count(), 0);
        f.document.Redo();
        QCOMPARE(Column(view, NameCol), QByteArray("Goblin"));
    }

    void aFilterWithNoRowLeftShowsEveryRow()
    {
        Fixture f;
        // The new empty row becomes table row 3, ahead of Wolf. Nothing is filtered yet, so the
        // same number addresses it in the view for the next edit.
        QVERIFY(f.document.Apply(CellEdits::InsertRows(f.document.Data(), {1, 3, 1, 3})));
        QVERIFY(f.document.Apply(CellEdits::EditCell(f.document.View(), NameCol, 3, "Dragon")));
        QVERIFY(f.document.FilterRows(CellFinder(QStringLiteral("dragon"), {})));
        QCOMPARE(Column(f.document.View(), NameCol), QByteArray("Dragon"));
        f.document.Undo();
        // The first Undo takes the name back, the second removes the row. That row change filters
        // again and finds no match, so the filter is ended rather than leaving a table without
        // data rows.
        f.document.Undo();
        QVERIFY(!f.document.IsFiltered());
        QCOMPARE(Column(f.document.View(), NameCol), QByteArray("Wolf|Goblin|Rat|Troll"));
    }

    void pastedRowsPastTheLastShownRowAreLeftOut()
    {
        Fixture f;
        QVERIFY(f.document.FilterRows(CellFinder(QStringLiteral("beast"), {})));
        const ShownTable view = f.document.View();
        // The shown rows are Wolf at 3 and Rat at 4. Pasting three lines from row 4 finds room for
        // the first only; the other two neither reach hidden rows nor add new ones.
        CellEdit paste = CellEdits::Paste(view, {HpCol, FirstDataRow + 1, HpCol, FirstDataRow + 1},
                                          BlockText::Split("7\n8\n9\n"));
        // These fields are read before the edit is moved into Apply and must not be used after it.
        // Total counts the cells offered, written those that fit.
        QCOMPARE(paste.written, 1);
        QCOMPARE(paste.total, 3);
        QCOMPARE(paste.rowChange.Count(), 0);
        QVERIFY(f.document.Apply(std::move(paste)));
        QCOMPARE(f.document.Data().RowCount(), 7);
        QCOMPARE(Column(view, HpCol), QByteArray("10|7"));
    }

    void replaceIsOneStepOverTheShownCells_data()
    {
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<TGridRect>("block");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wholeCell");
        QTest::addColumn<QByteArray>("replacement");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<int>("replaced");
        // Starts at row 0 and column 0 on purpose, so the editor's numbers lie inside the block
        // and Replace has to skip them by itself.
        const TGridRect table{0, 0, 19, 6};
        QByteArrayList beasts = CreatureLines;
        beasts[2] = "Wolf\tAnimal\t10\tgrey";
        beasts[4] = "Rat\tAnimal\t2\tgrey";
        QTest::newRow("fixed cells too, in the whole table")
            << false << table << QStringLiteral("beast") << false << QByteArray("Animal") << beasts
            << 2;
        // Row number 1 in column 0 and column number 1 in row 0 would match as well; only the 1 in
        // Wolf's HP of 10 counts.
        QByteArrayList ones = CreatureLines;
        ones[2] = "Wolf\tBeast\tX0\tgrey";
        QTest::newRow("the editor's numbers are not the table's")
            << false << table << QStringLiteral("1") << false << QByteArray("X") << ones << 1;
        // The block covers HP and Note of table row 5, which is Rat. Wolf has the same note but
        // lies outside and keeps it.
        QByteArrayList block = CreatureLines;
        block[4] = "Rat\tBeast\t2\tGREY";
        QTest::newRow("only in the block")
            << false << TGridRect{3, 5, 4, 5} << QStringLiteral("grey") << true
            << QByteArray("GREY") << block << 1;
        // The header is always shown, so Note changes along with the two bosses: one cell there,
        // two in Goblin's row and three in Troll's make 6. Wolf has an o too, but is hidden.
        QByteArrayList bosses = CreatureLines;
        bosses[1] = "Name\tClass\tHP\tN0te";
        bosses[3] = "G0blin\tB0ss\t25\t";
        bosses[5] = "Tr0ll\tB0ss\t40\tsl0w";
        QTest::newRow("only in the shown rows")
            << true << table << QStringLiteral("o") << false << QByteArray("0") << bosses << 6;
    }
    void replaceIsOneStepOverTheShownCells()
    {
        QFETCH(bool, filtered);
        QFETCH(TGridRect, block);
        QFETCH(QString, text);
        QFETCH(bool, wholeCell);
        QFETCH(QByteArray, replacement);
        QFETCH(QByteArrayList, lines);
        QFETCH(int, replaced);
        Fixture f;
        if (filtered)
            QVERIFY(f.document.FilterRows(CellFinder(QStringLiteral("boss"), {})));
        CellEdit edit =
            CellEdits::Replace(f.document.View(), block, CellFinder(text, {false, wholeCell}),
                               replacement.toStdString());
        QCOMPARE(edit.written, replaced);
        QVERIFY(f.document.Apply(std::move(edit)));
        QCOMPARE(f.document.History().UndoText(), QStringLiteral("Replace"));
        QCOMPARE(f.document.Save(), WriteStatus::Ok);
        QCOMPARE(Contents(f.path), SavedFile(lines));
        f.document.Undo();
        // Nothing is left to undo after one step, which proves that all the replaced cells went in
        // as a single edit.
        QVERIFY(!f.document.History().CanUndo());
        QCOMPARE(f.document.Save(), WriteStatus::Ok);
        QCOMPARE(Contents(f.path), SavedFile(CreatureLines));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because a Q_OBJECT class defined in a source file needs it in the same translation unit.
QTEST_GUILESS_MAIN(TestRowViews)
#include "tst_rowviews.moc"
