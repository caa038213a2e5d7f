#include "BlockText.h"
#include "CellEdit.h"
#include "CellFinder.h"
#include "FileContents.h"
#include "SelectionModification.h"
#include "ShownRows.h"
#include "TableDocument.h"
#include "UndoHistory.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

Q_DECLARE_METATYPE(SortDirection)

namespace {

// Every line as a save writes it: 19 fields and CR LF.
QByteArray Padded(const QByteArrayList& lines)
{
    QByteArray file;
    for (const QByteArray& line : lines)
        file += line + QByteArray(18 - line.count('\t'), '\t') + "\r\n";
    return file;
}

// Names and classes are fixed with the header (FixedCols 3, FixedRows 3):
// the data rows are table rows 3 to 6, numbered 1 to 4.
const QByteArrayList CreatureLines = {
    "Creatures",          "Name\tClass\tHP\tNote", "Wolf\tBeast\t10\tgrey",
    "Goblin\tBoss\t25\t", "Rat\tBeast\t2\tgrey",   "Troll\tBoss\t40\tslow"};

QByteArray CellOf(const TableView& view, int col, int row)
{
    const std::string_view cell = view.Cell(col, row);
    return QByteArray(cell.data(), qsizetype(cell.size()));
}

// The shown data rows' cells of one column, joined by '|'.
QByteArray Column(const TableView& view, int col)
{
    QByteArrayList cells;
    for (int row = view.FixedRows(); row < view.RowCount(); ++row)
        cells << CellOf(view, col, row);
    return cells.join('|');
}

struct Fixture {
    Fixture()
    {
        WriteContents(path, Padded(CreatureLines));
        loaded = document.Load(path) == LoadStatus::Loaded;
    }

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
        const TableView view = f.document.View();
        QVERIFY(f.document.IsFiltered());
        QCOMPARE(view.RowCount(), FirstDataRow + 2);
        QCOMPARE(CellOf(view, NameCol, 2), QByteArray("Name"));
        QCOMPARE(Column(view, NameCol), QByteArray("Goblin|Troll"));
        // Each row keeps its number in the file.
        QCOMPARE(Column(view, 0), QByteArray("2|4"));
        QCOMPARE(view.ShownRow(5), -1);
        QCOMPARE(view.ShownRow(6), FirstDataRow + 1);

        f.document.ShowAllRows();
        QCOMPARE(Column(f.document.View(), NameCol), QByteArray("Wolf|Goblin|Rat|Troll"));
    }

    void aFilterThatMatchesNoRowChangesNothing()
    {
        Fixture f;
        QVERIFY(f.document.FilterRows(CellFinder(QStringLiteral("beast"), {})));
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
        const TableView view = f.document.View();
        // Modify of the whole shown column.
        const TGridRect column{HpCol, FirstDataRow, HpCol, view.RowCount() - 1};
        QVERIFY(f.document.Apply(CellEdits::Modify(
            view, column,
            *SelectionModification::Compute(view, column, ModifyOperationType::Multiply, 2))));
        QCOMPARE(Column(view, HpCol), QByteArray("50|80"));
        QSignalSpy shown(&f.document, &TableDocument::AreaToShow);
        f.document.Undo();
        QCOMPARE(Column(view, HpCol), QByteArray("25|40"));
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).value<TGridRect>(), column);
        f.document.Redo();
        QVERIFY(f.document.Apply(CellEdits::EditCell(view, 4, FirstDataRow, "mean")));

        f.document.ShowAllRows();
        QCOMPARE(Column(f.document.View(), HpCol), QByteArray("10|50|2|80"));
        QCOMPARE(f.document.Save(), WriteStatus::Ok);
        QByteArrayList saved = CreatureLines;
        saved[3] = "Goblin\tBoss\t50\tmean";
        saved[5] = "Troll\tBoss\t80\tslow";
        QCOMPARE(Contents(f.path), Padded(saved));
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
        QTest::newRow("equal values keep the file order descending too")
            << QByteArrayList{"1e1", "5", "10"} << down << QByteArray("1e1|10|5");
        QTest::newRow("text without case, numbers first, empty cells last")
            << QByteArrayList{"beta", "", "Alpha", "12", "alpha", "BETA", "3"} << up
            << QByteArray("3|12|Alpha|alpha|beta|BETA|");
        QTest::newRow("descending turns text and numbers round, empty cells stay last")
            << QByteArrayList{"beta", "", "Alpha", "12", "3"} << down
            << QByteArray("beta|Alpha|12|3|");
        QTest::newRow("letters of the code page without case")
            << QByteArrayList{"\xe4pfel", "Zebra", "\xc4rger", "apfel"} << up
            << QByteArray("apfel|Zebra|\xe4pfel|\xc4rger");
        QTest::newRow("a prefix comes first")
            << QByteArrayList{"wolfhound", "Wolf", "wol"} << up << QByteArray("wol|Wolf|wolfhound");
        // Past the few elements that standard sorts put in order by insertion
        // (16 and fewer), where merging must keep equal values in file order:
        // 40 cells of five values, each spelt with its own count of zeros.
        QByteArrayList many;
        for (int i = 0; i < 40; ++i)
            many << QByteArray::number(i * 3 % 5) + '.' + QByteArray(i + 1, '0');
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
        ShownRows::Sort(data, rows, 1, direction);
        const RowOrder order(rows, data.RowCount());
        QCOMPARE(Column(TableView(data, order), 1), sorted);
    }

    void editsAndUndoWhileSortedAndASaveInFileOrder()
    {
        Fixture f;
        const QByteArray original = Contents(f.path);
        f.document.SortRows(HpCol, SortDirection::Descending);
        const TableView view = f.document.View();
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
        QVERIFY(f.document.Apply(
            CellEdits::Delete(view, {HpCol, FirstDataRow + 3, 4, FirstDataRow + 3})));
        QCOMPARE(Column(view, 4), QByteArray("slow||grey|"));
        f.document.Undo();
        QCOMPARE(Column(view, 4), QByteArray("slow||grey|grey"));
        QCOMPARE(f.document.Save(), WriteStatus::Ok);
        QByteArrayList saved = CreatureLines;
        saved[2] = "Wolf\tBeast\t99\tgrey";
        QCOMPARE(Contents(f.path), Padded(saved));

        // A block over rows that are not in file order is one step too.
        const TGridRect column{HpCol, FirstDataRow, HpCol, view.RowCount() - 1};
        QVERIFY(f.document.Apply(CellEdits::Modify(
            view, column,
            *SelectionModification::Compute(view, column, ModifyOperationType::Multiply, 2))));
        QCOMPARE(Column(view, HpCol), QByteArray("80|50|198|4"));
        // In file order: Wolf, Goblin, Rat, Troll.
        QCOMPARE(Column(TableView(f.document.Data()), HpCol), QByteArray("198|50|4|80"));
        f.document.Undo();
        QCOMPARE(Column(view, HpCol), QByteArray("40|25|99|2"));

        f.document.SortRows(HpCol, SortDirection::Descending);
        QCOMPARE(Column(view, NameCol), QByteArray("Wolf|Troll|Goblin|Rat"));
        f.document.ShowFileOrder();
        QVERIFY(!f.document.IsSorted());
        QCOMPARE(Column(view, NameCol), QByteArray("Wolf|Goblin|Rat|Troll"));
    }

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
        const TableView view = f.document.View();
        QCOMPARE(Column(view, NameCol), QByteArray("Goblin"));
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
        QVERIFY(f.document.Apply(CellEdits::InsertRows(f.document.Data(), {1, 3, 1, 3})));
        QVERIFY(f.document.Apply(CellEdits::EditCell(f.document.View(), NameCol, 3, "Dragon")));
        QVERIFY(f.document.FilterRows(CellFinder(QStringLiteral("dragon"), {})));
        QCOMPARE(Column(f.document.View(), NameCol), QByteArray("Dragon"));
        f.document.Undo();
        f.document.Undo();
        QVERIFY(!f.document.IsFiltered());
        QCOMPARE(Column(f.document.View(), NameCol), QByteArray("Wolf|Goblin|Rat|Troll"));
    }

    void pastedRowsPastTheLastShownRowAreLeftOut()
    {
        Fixture f;
        QVERIFY(f.document.FilterRows(CellFinder(QStringLiteral("beast"), {})));
        const TableView view = f.document.View();
        CellEdit paste = CellEdits::Paste(view, {HpCol, FirstDataRow + 1, HpCol, FirstDataRow + 1},
                                          BlockText::Split("7\n8\n9\n"));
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
        const TGridRect table{0, 0, 19, 6};
        QByteArrayList beasts = CreatureLines;
        beasts[2] = "Wolf\tAnimal\t10\tgrey";
        beasts[4] = "Rat\tAnimal\t2\tgrey";
        QTest::newRow("fixed cells too, in the whole table")
            << false << table << QStringLiteral("beast") << false << QByteArray("Animal") << beasts
            << 2;
        QByteArrayList ones = CreatureLines;
        ones[2] = "Wolf\tBeast\tX0\tgrey";
        QTest::newRow("the editor's numbers are not the table's")
            << false << table << QStringLiteral("1") << false << QByteArray("X") << ones << 1;
        QByteArrayList block = CreatureLines;
        block[4] = "Rat\tBeast\t2\tGREY";
        QTest::newRow("only in the block")
            << false << TGridRect{3, 5, 4, 5} << QStringLiteral("grey") << true
            << QByteArray("GREY") << block << 1;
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
        QCOMPARE(Contents(f.path), Padded(lines));
        f.document.Undo();
        QVERIFY(!f.document.History().CanUndo());
        QCOMPARE(f.document.Save(), WriteStatus::Ok);
        QCOMPARE(Contents(f.path), Padded(CreatureLines));
    }
};

QTEST_GUILESS_MAIN(TestRowViews)
#include "tst_rowviews.moc"
