/*
 * Drives a table document with real files: a mod is loaded, compared with its original, edited,
 * undone, saved, sorted, filtered and merged, and the outcome is read back as counts, shown names
 * or file bytes. The fixtures write their tables into a temporary folder and open them in the
 * order load, then compare, because loading a table drops its comparison; a merge comes after
 * both. Edits are built from the document's present rows and handed to Apply, which makes them
 * steps for Undo and Redo. Row numbers in the tests are grid rows and count the fixed rows above
 * the data.
 */
#include "CellEdit.h"
#include "CellFinder.h"
#include "ComparisonEdits.h"
#include "FileContents.h"
#include "TableComparison.h"
#include "TableDocument.h"
#include "TableLines.h"
#include "UndoHistory.h"
#include "ValueCondition.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Item i of these lists, counted from zero, is grid row i + 1: Wolf is item 2 and stands in row 3,
// Ghoul is item 6 and stands in row 7. The tests use such literal row numbers, so a line added or
// taken out here moves the rows they name.
const QByteArrayList OriginalLines = {"Creatures",     "Name\tLevel\tHP", "Wolf\t3\t90",
                                      "Bear\t5\t125",  "Goblin\t9\t198",  "Troll\t25\t750",
                                      "Ghoul\t21\t630"};

// A mod of it: Wolf's HP changed, Wolf duplicated and the copy renamed,
// Bear removed, Goblin's level and HP changed.
const QByteArrayList ModLines = {"Creatures",     "Name\tLevel\tHP", "Wolf\t3\t95",
                                 "Warg\t3\t95",   "Goblin\t10\t200", "Troll\t25\t750",
                                 "Ghoul\t21\t630"};

// Puts the four counts in one string, so that one check covers them together. Cells of added rows
// are not among the changed cells: in ModLines, Wolf gives 1 (HP) and Goblin 2 (Level and HP),
// which makes 3 cells in 2 rows, while Warg counts as added and Bear as removed.
QString Summary(const TableDocument& document)
{
    const TableComparison* comparison = document.Comparison();
    if (comparison == nullptr)
        return QStringLiteral("none");
    return QStringLiteral("%1 cells in %2 rows, %3 added, %4 removed")
        .arg(comparison->ChangedCells())
        .arg(comparison->ChangedRows())
        .arg(comparison->AddedRows())
        .arg(comparison->RemovedRows());
}

// The names of the data rows the view shows.
QByteArrayList ShownNames(const TableDocument& document)
{
    const ShownTable view = document.View();
    QByteArrayList names;
    for (int row = view.FixedRows(); row < view.RowCount(); ++row) {
        const std::string_view name = view.Cell(1, row);
        // The cell is a pointer with a length, not a terminated string. This constructor copies
        // the bytes, so the list may outlive the view.
        names << QByteArray(name.data(), qsizetype(name.size()));
    }
    return names;
}

// The mod loaded and compared with the original, both in a throw-away folder.
struct Fixture {
    // A QVERIFY in here would leave just the constructor and the test would go on, so the outcome
    // is kept in compared for the test to check.
    Fixture()
    {
        WriteContents(originalPath, Lines(OriginalLines));
        WriteContents(modPath, Lines(ModLines));
        compared = document.Load(modPath) == LoadStatus::Loaded &&
                   document.CompareWith(originalPath) == LoadStatus::Loaded;
    }
    // The corners are left, top, right, bottom, with the last two included, hence the - 1. For
    // ModLines the rows run from 3 to 7.
    TGridRect AllData() const
    {
        const GridData& data = document.Data();
        return {data.FixedCols(), data.FixedRows(), data.ColCount() - 1, data.RowCount() - 1};
    }

    // Must stay declared before the paths, whose initialisers call folder.filePath. Being first,
    // it is also destroyed last, after the document.
    QTemporaryDir folder;
    QString originalPath = folder.filePath(QStringLiteral("Creatures.org.txt"));
    QString modPath = folder.filePath(QStringLiteral("Creatures.txt"));
    TableDocument document;
    bool compared = false;
};

// Grid column of HP; the name stands in column 1 and Level in column 2.
constexpr int HP = 3;

// Another mod of the original for merging: Bear's HP and Troll's loot
// changed, Wolf's HP as the mod has it, Imp added after Goblin, Ghoul and
// Ogre removed.
const QByteArrayList MergeOriginal = {
    "Creatures",      "Name\tLevel\tHP\tLoot", "Wolf\t3\t90\tBeast",     "Bear\t5\t125\tBeast",
    "Goblin\t9\t198", "Troll\t25\t750\tBoss",  "Ghoul\t21\t630\tUndead", "Ogre\t12\t300\tBrute"};
// Changes Wolf's HP and Goblin's Level, adds Warg and removes Ghoul. Goblin's line has three cells
// under four headings, here as in the original and in MergeTheirs, so a row shorter than its
// header goes through merging and saving too.
const QByteArrayList MergeMine = {
    "Creatures",           "Name\tLevel\tHP\tLoot", "Wolf\t3\t95\tBeast",   "Warg\t3\t95\tBeast",
    "Bear\t5\t125\tBeast", "Goblin\t10\t198",       "Troll\t25\t750\tBoss", "Ogre\t12\t300\tBrute"};
const QByteArrayList MergeTheirs = {
    "Creatures",      "Name\tLevel\tHP\tLoot", "Wolf\t3\t95\tBeast",   "Bear\t5\t130\tBeast",
    "Goblin\t9\t198", "Imp\t2\t20\tDemon",     "Troll\t25\t750\tElite"};

// This mod and the other one open, compared with their original.
struct MergeFixture {
    explicit MergeFixture(const QByteArrayList& mine = MergeMine,
                          const QByteArrayList& theirs = MergeTheirs)
    {
        WriteContents(originalPath, Lines(MergeOriginal));
        WriteContents(minePath, Lines(mine));
        WriteContents(theirsPath, Lines(theirs));
        compared = document.Load(minePath) == LoadStatus::Loaded &&
                   document.CompareWith(originalPath) == LoadStatus::Loaded;
    }
    TableDocument::MergeResult Merge() { return document.MergeFrom(theirsPath); }
    // Saves under a name of its own and returns the bytes on disk. A failed write gives an empty
    // array, which no expected file equals, so the check fails.
    QByteArray Saved()
    {
        const QString path = folder.filePath(QStringLiteral("saved.txt"));
        return document.SaveAs(path) == WriteStatus::Ok ? Contents(path) : QByteArray();
    }

    QTemporaryDir folder;
    QString originalPath = folder.filePath(QStringLiteral("original.txt"));
    QString minePath = folder.filePath(QStringLiteral("Creatures.txt"));
    QString theirsPath = folder.filePath(QStringLiteral("Theirs.txt"));
    TableDocument document;
    bool compared = false;
};

// Writes each conflict as name, column, original text and their text: with 9 in the original and
// 11 in theirs, Goblin's Level gives "Goblin 2: 9 / 11". A conflict over a whole row has column -1
// and two empty texts.
QString ConflictText(const TableDocument& document)
{
    QStringList texts;
    for (const MergeConflict& conflict : document.Conflicts().All()) {
        const std::string_view name = document.Data().Cell(1, conflict.row);
        texts << QStringLiteral("%1 %2: %3 / %4%5")
                     .arg(QLatin1String(name.data(), qsizetype(name.size())))
                     .arg(conflict.col)
                     .arg(QString::fromStdString(conflict.original),
                          QString::fromStdString(conflict.theirs),
                          conflict.inOriginal ? QString() : QStringLiteral(" (added)"));
    }
    return texts.join(QStringLiteral("; "));
}

} // namespace

// The open table against its original: kept through edits, undo, saves,
// filters and sorts; the rows it shows; taking the original's bytes back.
class TestComparison : public QObject {
    Q_OBJECT

private slots:
    void comparesTheOpenTable()
    {
        Fixture f;
        QVERIFY(f.compared);
        QCOMPARE(Summary(f.document), QStringLiteral("3 cells in 2 rows, 1 added, 1 removed"));
        const TableComparison& comparison = *f.document.Comparison();
        QCOMPARE(comparison.OriginalCell(HP, 3), std::string_view("90"));
        QVERIFY(comparison.IsAddedRow(4));
        // Bear stood right after Wolf in the original, so the gap is noted at Wolf in row 3 and
        // not at Warg in row 4, though Warg now stands between Wolf and Goblin.
        QVERIFY(comparison.RemovedRowsFollow(4) == false && comparison.RemovedRowsFollow(3));
        QCOMPARE(f.document.OriginalFileName(), f.originalPath);
    }

    void followsEditsAndUndo()
    {
        Fixture f;
        QSignalSpy changed(&f.document, &TableDocument::ComparisonChanged);
        // Row 6 is Troll, equal to the original until now, so this makes a fourth changed cell in
        // a third row.
        QVERIFY(f.document.Apply(CellEdits::EditCell(f.document.Data(), HP, 6, "800")));
        QCOMPARE(Summary(f.document), QStringLiteral("4 cells in 3 rows, 1 added, 1 removed"));
        QVERIFY(!changed.isEmpty());
        // Takes out Warg. Goblin and Troll move up by one row, and their changed cells must still
        // be matched with the right original rows.
        QVERIFY(f.document.Apply(CellEdits::DeleteRows(f.document.Data(), {2, 4, 2, 4})));
        QCOMPARE(Summary(f.document), QStringLiteral("4 cells in 3 rows, 0 added, 1 removed"));
        QVERIFY(f.document.Apply(CellEdits::InsertRows(f.document.Data(), {2, 3, 2, 3})));
        QCOMPARE(Summary(f.document), QStringLiteral("4 cells in 3 rows, 1 added, 1 removed"));
        // Takes back the insertion, then the deletion. The counts are the same before and after
        // these two undos, so it is the check of row 4 below that shows Warg is back in its place.
        f.document.Undo();
        f.document.Undo();
        QCOMPARE(Summary(f.document), QStringLiteral("4 cells in 3 rows, 1 added, 1 removed"));
        QVERIFY(f.document.Comparison()->IsAddedRow(4));
        f.document.Undo();
        QCOMPARE(Summary(f.document), QStringLiteral("3 cells in 2 rows, 1 added, 1 removed"));
        f.document.Redo();
        QCOMPARE(Summary(f.document), QStringLiteral("4 cells in 3 rows, 1 added, 1 removed"));
    }

    // Saves, sorts and filters change nothing of it, and the original is never written.
    void lastsThroughSaveSortAndFilter()
    {
        Fixture f;
        QVERIFY(f.document.Apply(CellEdits::EditCell(f.document.Data(), HP, 6, "800")));
        QCOMPARE(f.document.Save(), WriteStatus::Ok);
        QCOMPARE(Summary(f.document), QStringLiteral("4 cells in 3 rows, 1 added, 1 removed"));
        f.document.SortRows(HP, SortDirection::Descending);
        // HP is ordered by number: 800, 630, 200, 95, 95. As text, 95 would come first. Wolf and
        // Warg tie and keep their order.
        QCOMPARE(ShownNames(f.document),
                 (QByteArrayList{"Troll", "Ghoul", "Goblin", "Wolf", "Warg"}));
        // Warg has no "o" and is hidden, yet the summary still counts it as added: the counts are
        // those of the whole table, not of the rows shown.
        QVERIFY(f.document.FilterRows(CellFinder(QStringLiteral("o"), {})));
        QCOMPARE(Summary(f.document), QStringLiteral("4 cells in 3 rows, 1 added, 1 removed"));
        QVERIFY(f.document.Comparison()->IsChanged(f.document.Data(), HP, 6));
        QCOMPARE(f.document.SaveAs(f.folder.filePath(QStringLiteral("other.txt"))),
                 WriteStatus::Ok);
        QCOMPARE(Summary(f.document), QStringLiteral("4 cells in 3 rows, 1 added, 1 removed"));
        QCOMPARE(Contents(f.originalPath), Lines(OriginalLines));
    }

    // Only the changed and added rows, together with the row filter; edits
    // keep the rows shown, row steps show them anew.
    void showsOnlyChangedRows()
    {
        Fixture f;
        QVERIFY(f.document.ShowOnlyChangedRows(true));
        QCOMPARE(ShownNames(f.document), (QByteArrayList{"Wolf", "Warg", "Goblin"}));
        QVERIFY(f.document.FilterRows(CellFinder(QStringLiteral("o"), {})));
        QCOMPARE(ShownNames(f.document), (QByteArrayList{"Wolf", "Goblin"}));
        // Troll is equal to the original, so no row passes both the text filter and the choice of
        // changed rows, and the call returns false.
        QVERIFY(!f.document.FilterRows(CellFinder(QStringLiteral("Troll"), {})));
        // Drops the text filter; the choice of changed rows is a separate setting and stays on.
        f.document.ShowAllRows();
        QCOMPARE(ShownNames(f.document), (QByteArrayList{"Wolf", "Warg", "Goblin"}));
        // Taken back, Wolf still shows until the rows are shown anew.
        QVERIFY(f.document.Apply(CellEdits::EditCell(f.document.View(), HP, 3, "90")));
        QCOMPARE(ShownNames(f.document), (QByteArrayList{"Wolf", "Warg", "Goblin"}));
        QVERIFY(f.document.ShowOnlyChangedRows(true));
        QCOMPARE(ShownNames(f.document), (QByteArrayList{"Warg", "Goblin"}));
        f.document.Undo();
        QVERIFY(f.document.ShowOnlyChangedRows(true));
        QCOMPARE(ShownNames(f.document), (QByteArrayList{"Wolf", "Warg", "Goblin"}));
        QVERIFY(f.document.ShowOnlyChangedRows(false));
        QCOMPARE(ShownNames(f.document).size(), 5);
        QVERIFY(!f.document.ShowsOnlyChangedRows());
    }

    // Only the changed rows that the value conditions keep, whichever came first.
    void onlyChangedRowsAndValueConditionsShowTogether_data()
    {
        // QTest calls the function ending in _data first, then runs the test of the same name once
        // for each row added here.
        QTest::addColumn<bool>("conditionFirst");
        QTest::newRow("condition first") << true;
        QTest::newRow("changed rows first") << false;
    }
    void onlyChangedRowsAndValueConditionsShowTogether()
    {
        QFETCH(bool, conditionFirst);
        Fixture f;
        // Column 2 is Level. Goblin (10), Troll (25) and Ghoul (21) pass, and of these Goblin
        // alone differs from the original. The values must be compared as numbers: as text, 10
        // sorts before 5 and Goblin would drop out.
        const ValueCondition levelAbove5(2, ValueComparison::Greater, "5");
        if (conditionFirst) {
            QVERIFY(f.document.AddValueCondition(levelAbove5));
            QVERIFY(f.document.ShowOnlyChangedRows(true));
        }
        else {
            QVERIFY(f.document.ShowOnlyChangedRows(true));
            QVERIFY(f.document.AddValueCondition(levelAbove5));
        }
        QCOMPARE(ShownNames(f.document), QByteArrayList{"Goblin"});
    }

    // A row that an undo brings back is shown among the changed rows at its place.
    void onlyChangedRowsFollowRowsThatComeBack()
    {
        Fixture f;
        QVERIFY(f.document.Apply(CellEdits::DeleteRows(f.document.Data(), {1, 3, 1, 3})));
        QVERIFY(f.document.ShowOnlyChangedRows(true));
        QCOMPARE(ShownNames(f.document), (QByteArrayList{"Warg", "Goblin"}));
        // Taking back a row step renews the shown rows by itself, so ShowOnlyChangedRows is not
        // called again here, as it has to be after a cell edit.
        f.document.Undo();
        QCOMPARE(ShownNames(f.document), (QByteArrayList{"Wolf", "Warg", "Goblin"}));
        QCOMPARE(f.document.View().RowCount(), f.document.View().FixedRows() + 3);
    }

    // Reverting every row, restoring the removed one and deleting the added
    // one gives the original's bytes; each is one step that undo takes back.
    void revertAndRestoreGiveTheOriginalBack()
    {
        Fixture f;
        // Nothing is sorted or filtered, so AllData, which is measured on the document's data,
        // covers the same rows in this view.
        const ShownTable view = f.document.View();
        CellEdit revert =
            ComparisonEdits::RevertToOriginal(view, f.AllData(), *f.document.Comparison());
        // The three are Wolf's HP and Goblin's Level and HP. Warg has no original row to go back
        // to and stays as it is.
        QCOMPARE(revert.written, 3);
        QVERIFY(f.document.Apply(std::move(revert)));
        QCOMPARE(Summary(f.document), QStringLiteral("0 cells in 0 rows, 1 added, 1 removed"));
        // Bear goes back right after Wolf, ahead of Warg. That moves Warg from row 4 to row 5, the
        // row deleted below.
        QVERIFY(f.document.Apply(
            ComparisonEdits::RestoreRemovedRows(f.document.Data(), *f.document.Comparison())));
        QCOMPARE(Summary(f.document), QStringLiteral("0 cells in 0 rows, 1 added, 0 removed"));
        QCOMPARE(f.document.History().UndoText(), QStringLiteral("Restore Removed Rows"));
        QCOMPARE(ShownNames(f.document),
                 (QByteArrayList{"Wolf", "Bear", "Warg", "Goblin", "Troll", "Ghoul"}));
        QVERIFY(f.document.Apply(CellEdits::DeleteRows(f.document.Data(), {2, 5, 2, 5})));
        QVERIFY(!f.document.Comparison()->HasDifferences());
        QCOMPARE(f.document.Save(), WriteStatus::Ok);
        // Files the document has written are compared with SavedFile, files the tests wrote
        // themselves with Lines.
        QCOMPARE(Contents(f.modPath), SavedFile(OriginalLines));

        // Saving keeps the undo history: these two steps take back the deletion and the restored
        // row, and the undo text then names the revert as the next one.
        f.document.Undo();
        f.document.Undo();
        QCOMPARE(Summary(f.document), QStringLiteral("0 cells in 0 rows, 1 added, 1 removed"));
        QCOMPARE(f.document.History().UndoText(), QStringLiteral("Revert to Original"));
        f.document.Undo();
        QCOMPARE(f.document.SaveAs(f.folder.filePath(QStringLiteral("undone.txt"))),
                 WriteStatus::Ok);
        QCOMPARE(Contents(f.folder.filePath(QStringLiteral("undone.txt"))), SavedFile(ModLines));
    }

    // Removed rows go back where they stood, in the original's order, also
    // several runs in one step.
    void restoresRunsAtTheirPlaces_data()
    {
        QTest::addColumn<QByteArrayList>("mod");
        QTest::addColumn<QByteArrayList>("restored");
        // Wolf and Bear have no kept row above them, so they go in directly below the fixed rows.
        QTest::newRow("the first data rows")
            << QByteArrayList{"Creatures", "Name\tLevel\tHP", "Goblin\t9\t198", "Troll\t25\t750",
                              "Ghoul\t21\t630"}
            << QByteArrayList{"Wolf", "Bear", "Goblin", "Troll", "Ghoul"};
        // Bear goes between Wolf and Goblin, and Troll and Ghoul go after the last row. One Apply
        // brings back both runs, so a single undo must remove both.
        QTest::newRow("two runs and the last row")
            << QByteArrayList{"Creatures", "Name\tLevel\tHP", "Wolf\t3\t90", "Goblin\t9\t198"}
            << QByteArrayList{"Wolf", "Bear", "Goblin", "Troll", "Ghoul"};
        // Ghoul has moved to the front and counts as present. Bear, Goblin and Troll go after
        // Wolf, the row they followed in the original, and before New, which the original does not
        // have.
        QTest::newRow("after moved rows")
            << QByteArrayList{"Creatures", "Name\tLevel\tHP", "Ghoul\t21\t630", "Wolf\t3\t90",
                              "New\t1\t1"}
            << QByteArrayList{"Ghoul", "Wolf", "Bear", "Goblin", "Troll", "New"};
    }
    void restoresRunsAtTheirPlaces()
    {
        QFETCH(QByteArrayList, mod);
        QFETCH(QByteArrayList, restored);
        Fixture f;
        // Replaces the mod on disk; the document holds the old rows until the Load below. That
        // drops the comparison, so CompareWith has to be called again.
        WriteContents(f.modPath, Lines(mod));
        QCOMPARE(f.document.Load(f.modPath), LoadStatus::Loaded);
        QVERIFY(f.document.Comparison() == nullptr);
        QCOMPARE(f.document.CompareWith(f.originalPath), LoadStatus::Loaded);
        QVERIFY(f.document.Apply(
            ComparisonEdits::RestoreRemovedRows(f.document.Data(), *f.document.Comparison())));
        QCOMPARE(ShownNames(f.document), restored);
        QCOMPARE(f.document.Comparison()->RemovedRows(), 0);
        f.document.Undo();
        QCOMPARE(f.document.Save(), WriteStatus::Ok);
        QCOMPARE(Contents(f.modPath), SavedFile(mod));
    }

    // An original that cannot be read leaves the comparison there was.
    void anUnreadableOriginalChangesNothing()
    {
        Fixture f;
        QCOMPARE(f.document.CompareWith(f.folder.filePath(QStringLiteral("missing.txt"))),
                 LoadStatus::OpenFailed);
        QCOMPARE(f.document.CompareWith(f.folder.path()), LoadStatus::OpenFailed);
        QCOMPARE(Summary(f.document), QStringLiteral("3 cells in 2 rows, 1 added, 1 removed"));
        // Created after the failed calls, so the count of 1 belongs to StopComparing alone.
        QSignalSpy changed(&f.document, &TableDocument::ComparisonChanged);
        f.document.StopComparing();
        QCOMPARE(Summary(f.document), QStringLiteral("none"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!f.document.ShowOnlyChangedRows(true));
    }
    // Cells and rows only the other mod changed come in, the rest stays:
    // byte for byte the file merged by hand; undo gives the mod back.
    void mergesWithoutConflicts()
    {
        MergeFixture f;
        QVERIFY(f.compared);
        const TableDocument::MergeResult result = f.Merge();
        QCOMPARE(int(result.status), int(TableDocument::MergeStatus::Merged));
        // The cells are Bear's HP and Troll's Loot, the rows Imp added and Ogre removed. Wolf's 95
        // and the missing Ghoul are the same on both sides, and Goblin's 10 was changed here
        // alone, so none of these is counted or in conflict.
        QCOMPARE(result.cells, 2);
        QCOMPARE(result.rows, 2);
        QCOMPARE(result.conflicts, 0);
        QCOMPARE(f.document.History().UndoText(), QStringLiteral("Merge"));
        QCOMPARE(f.Saved(),
                 SavedFile({"Creatures", "Name\tLevel\tHP\tLoot", "Wolf\t3\t95\tBeast",
                            "Warg\t3\t95\tBeast", "Bear\t5\t130\tBeast", "Goblin\t10\t198",
                            "Imp\t2\t20\tDemon", "Troll\t25\t750\tElite"}));
        QCOMPARE(Contents(f.theirsPath), Lines(MergeTheirs));
        QCOMPARE(Contents(f.originalPath), Lines(MergeOriginal));
        f.document.Undo();
        QCOMPARE(f.Saved(), SavedFile(MergeMine));
        f.document.Redo();
        QCOMPARE(ShownNames(f.document),
                 (QByteArrayList{"Wolf", "Warg", "Bear", "Goblin", "Imp", "Troll"}));
    }

    // Each kind of conflict keeps this table's text; Take Theirs and Keep
    // Mine resolve it, each one step.
    void conflictsAreKeptAndResolved_data()
    {
        QTest::addColumn<QByteArrayList>("mine");
        QTest::addColumn<QByteArrayList>("theirs");
        QTest::addColumn<QString>("conflicts");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArrayList>("theirsTaken");

        // The original with Goblin's Level raised from 9 to 10, from which the cases below are
        // made. Goblin is item 4 and stands in row 5.
        const QByteArrayList mine = {"Creatures",
                                     "Name\tLevel\tHP\tLoot",
                                     "Wolf\t3\t90\tBeast",
                                     "Bear\t5\t125\tBeast",
                                     "Goblin\t10\t198",
                                     "Troll\t25\t750\tBoss",
                                     "Ghoul\t21\t630\tUndead",
                                     "Ogre\t12\t300\tBrute"};
        QByteArrayList theirs = mine;
        theirs[4] = "Goblin\t11\t198";
        QByteArrayList theirsTaken = mine;
        theirsTaken[4] = "Goblin\t11\t198";
        QTest::newRow("both changed a cell differently")
            << mine << theirs << QStringLiteral("Goblin 2: 9 / 11") << 2 << 5 << theirsTaken;

        theirs = mine;
        theirs.removeAt(4);
        // The conflict is over the whole row, hence column -1, yet it is resolved through a cell
        // of that row, here column 2. Taking theirs removes the row, which leaves exactly their
        // table.
        QTest::newRow("they removed a row changed here")
            << mine << theirs << QStringLiteral("Goblin -1:  / ") << 2 << 5 << theirs;

        QByteArrayList bothAdded = mine;
        bothAdded.insert(5, "Imp\t2\t20\tDemon");
        theirs = mine;
        theirs.insert(5, "Imp\t2\t25\tDemon");
        // Imp's Level and Loot agree, so HP is the one conflict, 20 here against 25 there. With no
        // original row, the part before the slash is empty.
        QTest::newRow("both added a row of one name")
            << bothAdded << theirs << QStringLiteral("Imp 3:  / 25 (added)") << 3 << 6 << theirs;
    }
    void conflictsAreKeptAndResolved()
    {
        QFETCH(QByteArrayList, mine);
        QFETCH(QByteArrayList, theirs);
        QFETCH(QString, conflicts);
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QByteArrayList, theirsTaken);
        MergeFixture f(mine, theirs);
        QVERIFY(f.compared);
        QCOMPARE(f.Merge().conflicts, 1);
        QCOMPARE(ConflictText(f.document), conflicts);
        QCOMPARE(f.Saved(), SavedFile(mine));

        QVERIFY(f.document.TakeTheirs(col, row));
        QVERIFY(f.document.Conflicts().IsEmpty());
        QCOMPARE(f.document.History().UndoText(), QStringLiteral("Take Theirs"));
        QCOMPARE(f.Saved(), SavedFile(theirsTaken));
        f.document.Undo();
        QCOMPARE(ConflictText(f.document), conflicts);
        QCOMPARE(f.Saved(), SavedFile(mine));

        // Changes no cell but is still an undo step of its own. The second KeepMine finds no
        // conflict and returns false without adding a step, so the undo after it brings the
        // conflict back.
        QVERIFY(f.document.KeepMine(col, row));
        QVERIFY(f.document.Conflicts().IsEmpty());
        QCOMPARE(f.Saved(), SavedFile(mine));
        QVERIFY(!f.document.KeepMine(col, row));
        f.document.Undo();
        QCOMPARE(ConflictText(f.document), conflicts);
        // Undoing the merge takes its conflicts too.
        f.document.Undo();
        QVERIFY(f.document.Conflicts().IsEmpty());
        f.document.Redo();
        QCOMPARE(ConflictText(f.document), conflicts);
    }

    // Conflicts follow their rows.
    void conflictsFollowTheirRows()
    {
        QByteArrayList theirs = MergeMine;
        // Goblin is item 5 of MergeMine and stands in row 6, with Level 10 here and 11 there.
        // Warg, added on both sides with equal cells, raises no conflict.
        theirs[5] = "Goblin\t11\t198";
        MergeFixture f(MergeMine, theirs);
        QCOMPARE(f.Merge().conflicts, 1);
        QVERIFY(f.document.Conflicts().Find(2, 6) != nullptr);
        // The new row in row 3 pushes Goblin to row 7, and its conflict must be found there and no
        // longer in row 6.
        QVERIFY(f.document.Apply(CellEdits::InsertRows(f.document.Data(), {2, 3, 2, 3})));
        QVERIFY(f.document.Conflicts().Find(2, 6) == nullptr);
        QVERIFY(f.document.TakeTheirs(2, 7));
        QCOMPARE(f.document.Data().Cell(2, 7), std::string_view("11"));
    }

    // A table that is not a mod of the same original, or cannot be read, is refused.
    void foreignOrMissingTablesAreRefused()
    {
        MergeFixture f(MergeMine, {"Weapons", "Weapon\tClass\tDamage", "Sword\tBlade\t20"});
        QCOMPARE(int(f.Merge().status), int(TableDocument::MergeStatus::NoCommonRows));
        QVERIFY(!f.document.History().CanUndo());
        QCOMPARE(int(f.document.MergeFrom(f.folder.filePath(QStringLiteral("missing.txt"))).status),
                 int(TableDocument::MergeStatus::OpenFailed));
    }
};

// Starts a QCoreApplication, so nothing here may need a GUI. The moc output is included because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestComparison)
#include "tst_comparison.moc"
