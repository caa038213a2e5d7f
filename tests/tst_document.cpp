/*
 * Runs TableDocument through its public calls and checks cell bytes, saved files, undo steps,
 * change marks and signals. A test writes a small table into a temporary folder, loads it, has
 * CellEdits build an edit from the current grid data and passes that edit to Apply, which makes it
 * one undo step. Undo, Redo, Save and SaveAs then move the table between states, and the same
 * cells, marks or files are read again after them. Grid coordinates are column first, and the
 * lines of the file start at row 1 and column 1, because row 0 and column 0 belong to the grid
 * itself. The expected numbers depend on the exact contents of the small tables, so changing a
 * table means tracing its tests again.
 */
#include "BlockText.h"
#include "ChangeMarks.h"
#include "FileContents.h"
#include "SavedHeader.h"
#include "SelectionModification.h"
#include "TableDocument.h"
#include "TableLines.h"
#include "UndoBudget.h"
#include "UndoHistory.h"

#include <QPoint>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Loads with 2 fixed columns and 2 fixed rows: the data starts at column 2, row 2.
const QByteArray ItemsTable = "Name\tAttack\tNote\r\n"
                              "Sword\t12\tsharp\r\n"
                              "Axe\t20\t\r\n"
                              "Bow\t8\tx\r\n";

// Copies the bytes out of the view, so a result taken before an edit can still be compared after
// it.
QByteArray CellOf(const TableDocument& document, int col, int row)
{
    const std::string_view cell = document.Data().Cell(col, row);
    return QByteArray(cell.data(), qsizetype(cell.size()));
}

// Covers the columns that ItemsTable fills. The grid is wider than that: a saved line carries 16
// further tabs, which Cells leaves out to keep the expected texts short.
constexpr int TableCols = 3;

// The cells of the table's rows and columns, a row to a line, joined by '|'.
QByteArray Cells(const TableDocument& document)
{
    QByteArray text;
    // Starting at row 1 and column 1 leaves out the grid's own row and its row numbers. The loaded
    // table gives "Name|Attack|Note", then "Sword|12|sharp", "Axe|20|" and "Bow|8|x", each ended
    // by a line break.
    for (int row = 1; row < document.Data().RowCount(); ++row) {
        for (int col = 1; col <= TableCols; ++col) {
            text += CellOf(document, col, row);
            text += col < TableCols ? "|" : "\n";
        }
    }
    return text;
}

// The data functions store these as int and the tests cast them back, so the values need no
// registration with Qt's type system.
enum class Kind { EditCell, PasteRows, PasteFill, Delete, Modify };

// The edit is worked out from the data as it stands at the call, so build it right before Apply;
// one built earlier would describe an older table.
CellEdit MakeEdit(const TableDocument& document, Kind kind)
{
    const GridData& data = document.Data();
    switch (kind) {
    case Kind::EditCell:
        // Column 3, row 3 is the empty Note of Axe.
        return CellEdits::EditCell(data, 3, 3, "blunt");
    case Kind::PasteRows:
        // Rectangles are left, top, right, bottom. Three lines pasted at row 3 need rows 3 to 5,
        // but the table ends at row 4, so this edit both overwrites cells and adds a row.
        return CellEdits::Paste(data, {2, 3, 2, 3}, BlockText::Split("1\t2\n3\t4\n5\t6\n"));
    case Kind::PasteFill:
        // A single value fills the whole selection. Of columns 1 to 2 and rows 1 to 3, only column
        // 2 in rows 2 and 3 lies outside the fixed cells, so 12 and 20 become 7.
        return CellEdits::Paste(data, {1, 1, 2, 3}, BlockText::Split("7"));
    case Kind::Delete:
        // The block starts in the grid's own corner and reaches row 2, so only Sword's 12 and
        // "sharp" can be cleared; the rest of it is fixed.
        return CellEdits::Delete(data, {0, 0, 3, 2});
    case Kind::Modify:
        break;
    }
    // Spans the three data rows with their names and notes, so that 12, 20 and 8 double to 24, 40
    // and 16 while texts and the empty note must stay as they are.
    const TGridRect block{1, 2, 3, 4};
    return CellEdits::Modify(
        data, block,
        *SelectionModification::Compute(data, block, ModifyOperationType::Multiply, 2));
}

// A loaded ItemsTable in a throw-away folder.
struct Fixture {
    // The load result is kept in a member, because a failed check inside a constructor would not
    // end the test that uses it.
    Fixture()
    {
        WriteContents(path, ItemsTable);
        loaded = document.Load(path) == LoadStatus::Loaded;
    }

    // The folder must be declared before the path, whose initializer asks it for a file name.
    // Members are destroyed in reverse order, so the document goes before its folder is removed.
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("items.txt"));
    TableDocument document;
    bool loaded = false;
};

} // namespace

// The open table without a window: loading and saving, every edit as one
// undo step, the saved state, the change marks and what the views hear.
class TestDocument : public QObject {
    Q_OBJECT

private slots:
    // What the header rule makes of the table when it is opened again, for
    // each way an edit can move the first number, and where to look.
    void aSaveNamesAChangeOfTheHeader_data()
    {
        QTest::addColumn<QByteArray>("table");
        // Each edit reads "column,row=text", and the text may be empty. An insertRowAt of -1
        // inserts nothing, and an empty change means that the header must stay as it is, in which
        // case the cell is not compared.
        QTest::addColumn<QByteArrayList>("edits");
        QTest::addColumn<int>("insertRowAt");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QPoint>("cell");
        // The expected results fit a search for the first number that goes down column 1, then
        // down column 2, and so on. Here it stops at Wolf's 3 in column 2, row 3, which gives 2
        // fixed columns and 3 fixed rows.
        const QByteArray creatures = "Creatures\r\n"
                                     "Name\tLevel\tHit points\r\n"
                                     "Wolf\t3\t90\r\n"
                                     "Bear\t7\t300\r\n";
        // The 2004 in column 2, row 1 is the first number, so this table loads with one fixed row
        // and the line of column names counts as data.
        const QByteArray weapons = "Weapons\t2004\r\n"
                                   "Weapon\tClass\tDamage\r\n"
                                   "Sword\tBlade\t20\r\n";
        // The inserted row pushes Wolf's 3 from row 3 to row 4, so a fourth row would be fixed.
        // The text calls it row 1 because data rows are numbered from the first one below the
        // header.
        QTest::newRow("an empty row above the first data row")
            << creatures << QByteArrayList{} << 3
            << u"After saving, the empty row 1 becomes a header row because it comes before the "
               u"first number."_s
            << QPoint(2, 3);
        QTest::newRow("a name replaced by a number")
            << creatures << QByteArrayList{"1,3=1234"} << -1
            << u"After saving, the Name column is no longer frozen because the Name in row 1 "
               u"(1234) is a number."_s
            << QPoint(1, 3);
        // The 90 to the right of the replaced 3 does not count, because column 2 still holds
        // Bear's 7. The first number is now in row 4, and only the row count changes.
        QTest::newRow("the first number replaced by a text")
            << creatures << QByteArrayList{"2,3=x"} << -1
            << u"After saving, Wolf's row becomes a header row because the Level in Wolf's row "
               u"(x) is no number."_s
            << QPoint(2, 3);
        // With both levels gone, column 2 holds no number and the search reaches the 90 in column
        // 3, row 3. The row stays the same and one more column is fixed.
        QTest::newRow("a column without numbers")
            << creatures << QByteArrayList{"2,3=", "2,4=high"} << -1
            << u"After saving, the Level column is frozen as a name column because the Level in "
               u"Wolf's row is empty."_s
            << QPoint(2, 3);
        // Without 2004, column 2 has no number left and the first one is the 20 in column 3, row
        // 3. Both counts change, from 2 columns and 1 row to 3 and 3, so the text names both.
        QTest::newRow("a number in a header row replaced by a text")
            << weapons << QByteArrayList{"2,1=MMIV"} << -1
            << u"After saving, 2 rows from Weapons's row on become header rows and the Class "
               u"column is frozen as a name column because the Class in Weapons's row (MMIV) is "
               u"no number."_s
            << QPoint(2, 1);
        QTest::newRow("a number in a header row")
            << creatures << QByteArrayList{"2,2=100"} << -1
            << u"After saving, header row 2 becomes a data row because column 2 of header row 2 "
               u"(100) is a number."_s
            << QPoint(2, 2);
        // Both edits leave Wolf's 3 in place. The new number in column 3 comes later in the
        // search, and so does the text that replaces Bear's 7.
        QTest::newRow("a number after the first")
            << creatures << QByteArrayList{"2,4=x", "3,3=1"} << -1 << QString() << QPoint();
        QTest::newRow("a text elsewhere")
            << weapons << QByteArrayList{"3,3=many"} << -1 << QString() << QPoint();
    }
    void aSaveNamesAChangeOfTheHeader()
    {
        QFETCH(QByteArray, table);
        QFETCH(QByteArrayList, edits);
        QFETCH(int, insertRowAt);
        QFETCH(QString, change);
        QFETCH(QPoint, cell);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"table.txt"_s);
        QVERIFY(WriteContents(path, table));
        TableDocument document;
        QCOMPARE(document.Load(path), LoadStatus::Loaded);
        // A freshly loaded table must foretell no change; otherwise a change found below could not
        // be put down to the edits.
        QVERIFY(!SavedHeaderChange(document.Data()));
        for (const QByteArray& edit : edits) {
            // The text is cut at the first equals sign, so "2,3=" gives column 2, row 3 and an
            // empty text.
            const qsizetype equals = edit.indexOf('=');
            const QByteArrayList place = edit.left(equals).split(',');
            QVERIFY(document.Apply(CellEdits::EditCell(document.Data(), place[0].toInt(),
                                                       place[1].toInt(),
                                                       edit.mid(equals + 1).toStdString())));
        }
        if (insertRowAt >= 0) {
            QVERIFY(document.Apply(
                CellEdits::InsertRows(document.Data(), {2, insertRowAt, 2, insertRowAt})));
        }
        // Asked before the save, since the answer is meant to foretell what the saved file will
        // do.
        const std::optional<HeaderChange> found = SavedHeaderChange(document.Data());
        QCOMPARE(found ? found->text : QString(), change);
        if (found)
            QCOMPARE(QPoint(found->cell.X, found->cell.Y), cell);

        // What the question foretells is what opening the saved table finds.
        QCOMPARE(document.Save(), WriteStatus::Ok);
        // The open table keeps the header it was loaded with, even after saving. With 1234 in the
        // name column it still has 2 fixed columns, while the reopened one has 1, and that
        // difference is what the question had to announce.
        const int fixedCols = document.Data().FixedCols();
        const int fixedRows = document.Data().FixedRows();
        TableDocument reopened;
        QCOMPARE(reopened.Load(path), LoadStatus::Loaded);
        QCOMPARE(reopened.Data().FixedCols() != fixedCols ||
                     reopened.Data().FixedRows() != fixedRows,
                 found.has_value());
    }

    void loadsTheTableWithItsHeader()
    {
        Fixture f;
        QVERIFY(f.loaded);
        QVERIFY(f.document.IsLoaded());
        QVERIFY(!f.document.IsModified());
        QCOMPARE(f.document.FileName(), f.path);
        // The two fixed columns are the row numbers and Name, and the two fixed rows are row 0 and
        // the line of column names. With four lines in the file, RowCount is 5.
        QCOMPARE(f.document.Data().FixedCols(), 2);
        QCOMPARE(f.document.Data().FixedRows(), 2);
        QCOMPARE(f.document.Data().RowCount(), 5);
        // Data rows are numbered from 1, starting at the first row below the header, so row 3
        // shows 2.
        QCOMPARE(CellOf(f.document, 0, 3), QByteArray("2"));
    }

    void loadFailuresLeaveNoTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::newRow("missing file")
            << QStringLiteral("missing.txt") << int(LoadStatus::OpenFailed);
        QTest::newRow("a folder") << QString() << int(LoadStatus::OpenFailed);
    }
    void loadFailuresLeaveNoTable()
    {
        QFETCH(QString, name);
        QFETCH(int, status);
        Fixture f;
        // Gives the failing load something to clear: without this edit there would be no step, no
        // mark and no modified state, and the checks below would hold anyway.
        f.document.Apply(MakeEdit(f.document, Kind::EditCell));
        QSignalSpy layout(&f.document, &TableDocument::LayoutChanged);

        QCOMPARE(int(f.document.Load(f.folder.filePath(name))), status);
        QVERIFY(!f.document.IsLoaded());
        QVERIFY(!f.document.IsModified());
        QVERIFY(!f.document.History().CanUndo());
        QVERIFY(f.document.Marks().IsEmpty());
        // Only separators may remain in the text, which holds whether the grid kept empty rows or
        // has none.
        const QByteArray cells = Cells(f.document);
        QVERIFY(
            std::all_of(cells.begin(), cells.end(), [](char c) { return c == '|' || c == '\n'; }));
        // Views must hear of the failed load too, or they would go on showing the old table.
        QVERIFY(!layout.isEmpty());
    }

    // Each row costs memory beside its bytes, so a file of short lines far
    // within the limit may still hold more rows than fit: the load fails
    // before it makes them, as a failed read does.
    void rowsBeyondTheMemoryLimitFailTheLoad_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("rows");
        QTest::newRow("empty lines") << QByteArray(1000, '\n') << 1000;
        // CR LF ends one row, so 1400 bytes make 700 rows and not 1400.
        QTest::newRow("empty CR LF lines") << QByteArray("\r\n").repeated(700) << 700;
        // The final "c" has no line end but still needs a row, which makes 301.
        QTest::newRow("short rows, the last unterminated")
            << QByteArray("a\tb\r\n").repeated(300) + "c" << 301;
        // The 100000 bytes after the Ctrl+Z still count towards the file size, but only the 100
        // lines before it count as rows.
        QTest::newRow("lines after a Ctrl+Z are no rows")
            << QByteArray(100, '\n') + '\x1a' + QByteArray(100000, '\n') << 100;
    }
    void rowsBeyondTheMemoryLimitFailTheLoad()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, rows);
        Fixture f;
        const QString path = f.folder.filePath(QStringLiteral("short.txt"));
        WriteContents(path, file);
        // The exact need is the bytes of the file plus a fixed cost for each row. Testing one byte
        // below it and then the value itself pins the limit as inclusive, and a row counted
        // wrongly would show at once.
        const std::uint64_t needed =
            static_cast<std::uint64_t>(file.size()) + rows * TableDocument::MemoryPerRow;

        f.document.SetMemoryLimit(needed - 1);
        QCOMPARE(f.document.Load(path), LoadStatus::ReadFailed);
        QVERIFY(!f.document.IsLoaded());
        f.document.SetMemoryLimit(needed);
        QCOMPARE(f.document.Load(path), LoadStatus::Loaded);
        // One more than the rows of the file, for the grid's own row 0.
        QCOMPARE(f.document.Data().RowCount(), rows + 1);
    }

    void everyEditIsOneStepThatUndoAndRedoTakeBack_data()
    {
        QTest::addColumn<int>("kind");
        // Written in the form that Cells returns, so a row added by an edit shows up as a further
        // line.
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QString>("caption");
        QTest::newRow("edit cell") << int(Kind::EditCell)
                                   << QByteArray("Name|Attack|Note\nSword|12|sharp\nAxe|20|blunt\n"
                                                 "Bow|8|x\n")
                                   << QStringLiteral("Edit Cell");
        QTest::newRow("paste rows beyond the last row")
            << int(Kind::PasteRows)
            << QByteArray("Name|Attack|Note\nSword|12|sharp\nAxe|1|2\nBow|3|4\n|5|6\n")
            << QStringLiteral("Paste");
        QTest::newRow("paste one value over a block, fixed cells kept")
            << int(Kind::PasteFill)
            << QByteArray("Name|Attack|Note\nSword|7|sharp\nAxe|7|\nBow|8|x\n")
            << QStringLiteral("Paste");
        QTest::newRow("delete, fixed cells kept")
            << int(Kind::Delete) << QByteArray("Name|Attack|Note\nSword||\nAxe|20|\nBow|8|x\n")
            << QStringLiteral("Delete");
        QTest::newRow("modify the numbers only")
            << int(Kind::Modify)
            << QByteArray("Name|Attack|Note\nSword|24|sharp\nAxe|40|\nBow|16|x\n")
            << QStringLiteral("Modify");
    }
    void everyEditIsOneStepThatUndoAndRedoTakeBack()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, after);
        QFETCH(QString, caption);
        Fixture f;
        const QByteArray before = Cells(f.document);

        QVERIFY(f.document.Apply(MakeEdit(f.document, Kind(kind))));
        QCOMPARE(Cells(f.document), after);
        QCOMPARE(f.document.History().UndoText(), caption);

        f.document.Undo();
        QCOMPARE(Cells(f.document), before);
        // A single Undo must empty the history, even for the paste that writes cells and adds a
        // row together.
        QVERIFY(!f.document.History().CanUndo());
        QCOMPARE(f.document.History().RedoText(), caption);

        f.document.Redo();
        QCOMPARE(Cells(f.document), after);
        // A second round shows that Redo puts back a step that can be undone again, with the old
        // bytes still intact.
        f.document.Undo();
        QCOMPARE(Cells(f.document), before);
    }

    // Tables that share an undo budget lose their oldest steps first,
    // whichever table they are of; each keeps its newest step.
    void anUndoBudgetDropsTheOldestStepsOfAnyTable()
    {
        Fixture a;
        Fixture b;
        UndoBudget budget(TableDocument::UndoByteLimit);
        a.document.ShareUndoBudget(budget);
        b.document.ShareUndoBudget(budget);
        // Counts by undoing to the end and then redoing exactly as many steps. The table ends
        // where it was, and steps that were already undone before the call stay undone.
        const auto undoable = [](TableDocument& document) {
            int steps = 0;
            for (; document.History().CanUndo(); ++steps)
                document.Undo();
            for (int step = 0; step < steps; ++step)
                document.Redo();
            return steps;
        };
        const auto edit = [](TableDocument& document, int row, const char* text) {
            return document.Apply(CellEdits::EditCell(document.Data(), 2, row, text));
        };
        QVERIFY(edit(a.document, 2, "13"));
        // The size of one small edit serves as the unit. The edits up to "15" all replace one
        // Attack value with two digits and take the same space, so the limits below can be given
        // in steps.
        const std::size_t step = budget.ByteSize();
        QVERIFY(edit(b.document, 2, "14"));
        QVERIFY(edit(a.document, 3, "21"));
        QCOMPARE(budget.ByteSize(), 3 * step);

        // Three steps fit exactly. The fourth, made in b, pushes out the oldest of both tables,
        // which is the "13" of a; that leaves a with "21" and b with "14" and "22".
        budget.SetByteLimit(3 * step);
        QSignalSpy aDropped(&a.document, &TableDocument::OldestStepsDropped);
        QVERIFY(edit(b.document, 3, "22"));
        QCOMPARE(aDropped.size(), 1);
        QCOMPARE(undoable(a.document), 1);
        QCOMPARE(undoable(b.document), 2);
        // Now the "14" of b is the oldest and goes, although the edit is made in a. That leaves
        // "21" and "15" in a and "22" in b.
        QVERIFY(edit(a.document, 2, "15"));
        QCOMPARE(undoable(a.document), 2);
        QCOMPARE(undoable(b.document), 1);
        QCOMPARE(budget.ByteSize(), 3 * step);

        // Steps undone stay to be redone; the newest of each table stays.
        a.document.Undo();
        // No step fits a limit of 0, so after the next edit b keeps only its newest step, the "9".
        // In a the "21" can no longer be undone, but the "15" taken back just before can still be
        // redone.
        budget.SetByteLimit(0);
        QVERIFY(edit(b.document, 4, "9"));
        QCOMPARE(undoable(b.document), 1);
        QCOMPARE(undoable(a.document), 0);
        QVERIFY(a.document.History().CanRedo());
        a.document.Redo();
        QCOMPARE(a.document.Data().Cell(2, 2), std::string_view("15"));
        QCOMPARE(undoable(a.document), 1);
    }

    void anEditThatChangesNothingIsNoStep()
    {
        Fixture f;
        QSignalSpy history(&f.document, &TableDocument::HistoryChanged);
        QSignalSpy cells(&f.document, &TableDocument::CellsChanged);
        // Sword's Attack is 12 already. Apply refuses an edit without effect, so it must neither
        // add a step nor send a signal.
        QVERIFY(!f.document.Apply(CellEdits::EditCell(f.document.Data(), 2, 2, "12")));
        QVERIFY(!f.document.History().CanUndo());
        QVERIFY(!f.document.IsModified());
        QVERIFY(history.isEmpty());
        QVERIFY(cells.isEmpty());
    }

    void modifiedFollowsTheSavedState()
    {
        Fixture f;
        QSignalSpy state(&f.document, &TableDocument::StateChanged);
        f.document.Apply(MakeEdit(f.document, Kind::EditCell));
        QVERIFY(f.document.IsModified());
        QVERIFY(!state.isEmpty());
        f.document.Undo();
        QVERIFY(!f.document.IsModified());
        f.document.Redo();
        QVERIFY(f.document.IsModified());

        const QString copy = f.folder.filePath(QStringLiteral("copy.txt"));
        // Saving under a new name moves both the file name and the saved point. From here on
        // "unmodified" means equal to the copy, not to the file that was loaded.
        QCOMPARE(f.document.SaveAs(copy), WriteStatus::Ok);
        QVERIFY(!f.document.IsModified());
        QCOMPARE(f.document.FileName(), copy);
        QCOMPARE(Contents(copy), SavedFile({"Name\tAttack\tNote", "Sword\t12\tsharp",
                                            "Axe\t20\tblunt", "Bow\t8\tx"}));
        // Undoing past the save modifies the table again.
        f.document.Undo();
        QVERIFY(f.document.IsModified());
        f.document.Redo();
        QVERIFY(!f.document.IsModified());
    }

    void aFailedSaveKeepsTheTableModified()
    {
        Fixture f;
        f.document.Apply(MakeEdit(f.document, Kind::EditCell));
        // The folders in this path do not exist, so the file cannot be created. The table must
        // then keep its old name, its marks and its modified state, and the old file its bytes.
        const QString nowhere = f.folder.filePath(QStringLiteral("no/such/folder/t.txt"));
        QCOMPARE(f.document.SaveAs(nowhere), WriteStatus::CreateFailed);
        QVERIFY(f.document.IsModified());
        QCOMPARE(f.document.FileName(), f.path);
        QVERIFY(f.document.Marks().IsChanged(3, 3, "blunt"));
        QCOMPARE(Contents(f.path), ItemsTable);
    }

    // A cell is marked while its bytes differ from the saved ones, whatever
    // the steps between.
    void marksFollowTheSavedBytes()
    {
        Fixture f;
        QSignalSpy cleared(&f.document, &TableDocument::MarksCleared);
        f.document.Apply(MakeEdit(f.document, Kind::Modify));
        // The reference is held through undo, redo, save and close, so each check reads the
        // current marks. IsChanged is given the bytes the cell holds at that moment.
        const ChangeMarks& marks = f.document.Marks();
        QVERIFY(marks.IsChanged(2, 2, "24"));
        QVERIFY(marks.IsChanged(2, 4, "16"));
        // The name lies inside the modified block but keeps its bytes, so being part of an edit is
        // not enough for a mark.
        QVERIFY(!marks.IsChanged(1, 2, "Sword"));

        f.document.Undo();
        QVERIFY(!marks.IsChanged(2, 2, "12"));
        f.document.Redo();
        QVERIFY(marks.IsChanged(2, 2, "24"));
        QVERIFY(cleared.isEmpty());

        QCOMPARE(f.document.Save(), WriteStatus::Ok);
        QVERIFY(marks.IsEmpty());
        QVERIFY(!marks.IsChanged(2, 2, "24"));
        QCOMPARE(cleared.size(), 1);
        // Undone after the save, the cell differs from the file again.
        f.document.Undo();
        // The 12 was the loaded value, but the file now holds 24, so going back to 12 counts as a
        // change.
        QVERIFY(marks.IsChanged(2, 2, "12"));

        f.document.Close();
        QVERIFY(marks.IsEmpty());
        QCOMPARE(cleared.size(), 2);
    }

    // The views repaint the block that changed and show the block of a step
    // taken back or again; the first doing leaves the view where it is.
    void theViewsHearWhatChangedAndWhatToShow()
    {
        Fixture f;
        QSignalSpy cells(&f.document, &TableDocument::CellsChanged);
        QSignalSpy area(&f.document, &TableDocument::AreaToShow);
        f.document.Apply(MakeEdit(f.document, Kind::PasteRows));
        QCOMPARE(cells.size(), 1);
        // Two columns from column 2 and three rows from row 3, including the added row 5. Taking
        // the signal out of the spy lets the next check see only what Undo sends.
        QCOMPARE(cells.takeFirst().at(0).value<TGridRect>(), (TGridRect{2, 3, 3, 5}));
        QVERIFY(area.isEmpty());

        f.document.Undo();
        // Undo reports the same block, although row 5 is gone again by then.
        QCOMPARE(cells.takeFirst().at(0).value<TGridRect>(), (TGridRect{2, 3, 3, 5}));
        QCOMPARE(area.size(), 1);
        QCOMPARE(area.takeFirst().at(0).value<ShownBlock>().Area, (TGridRect{2, 3, 3, 5}));
        f.document.Redo();
        QCOMPARE(area.size(), 1);
    }

    void oldestStepsAreDroppedBeyondTheMemoryLimit()
    {
        Fixture f;
        QSignalSpy dropped(&f.document, &TableDocument::OldestStepsDropped);
        f.document.Apply(MakeEdit(f.document, Kind::EditCell));
        // With one step in the history, the total is the size of that step.
        const std::size_t oneStep = f.document.UndoByteSize();
        f.document.SetUndoByteLimit(oneStep * 2);
        f.document.Apply(MakeEdit(f.document, Kind::Delete));
        f.document.Apply(MakeEdit(f.document, Kind::PasteFill));
        f.document.Apply(MakeEdit(f.document, Kind::PasteRows));

        QCOMPARE(dropped.size(), 1);
        // PasteRows had put 2 over "blunt", so undoing it brings the edited text back. The step
        // that wrote "blunt" is dropped, and the empty note from the file is out of reach.
        while (f.document.History().CanUndo())
            f.document.Undo();
        // The dropped steps cannot be undone: the edited cell keeps its text.
        QCOMPARE(CellOf(f.document, 3, 3), QByteArray("blunt"));
        // The saved state lies before the dropped steps, so the end of the undo history must not
        // pass for unmodified.
        QVERIFY(f.document.IsModified());
    }

    // Row edits over the data rows 2 (Sword) to 4 (Bow): one step each, the
    // saved file the old lines in their new order.
    void rowEditsAreOneStepSavedInTheNewOrder_data()
    {
        QTest::addColumn<int>("edit"); // CellChangeKind
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<QString>("caption");
        const QByteArray name = "Name\tAttack\tNote", sword = "Sword\t12\tsharp", axe = "Axe\t20\t",
                         bow = "Bow\t8\tx";
        QTest::newRow("insert at the first data row")
            << int(CellChangeKind::InsertRow) << 2 << 2 << QByteArrayList{name, "", sword, axe, bow}
            << QStringLiteral("Insert Row");
        // As many rows are added as the selection spans, above its top: rows 3 to 4 put two empty
        // lines between Sword and Axe.
        QTest::newRow("insert two before the last row")
            << int(CellChangeKind::InsertRow) << 3 << 4
            << QByteArrayList{name, sword, "", "", axe, bow} << QStringLiteral("Insert Row");
        QTest::newRow("duplicate the last row")
            << int(CellChangeKind::DuplicateRow) << 4 << 4
            << QByteArrayList{name, sword, axe, bow, bow} << QStringLiteral("Duplicate Row");
        // The copies follow the block as a whole, so the order is Sword, Axe, Bow, Sword, Axe, Bow
        // and not pairs of equal rows.
        QTest::newRow("duplicate every data row")
            << int(CellChangeKind::DuplicateRow) << 2 << 4
            << QByteArrayList{name, sword, axe, bow, sword, axe, bow}
            << QStringLiteral("Duplicate Row");
        QTest::newRow("delete the first data row")
            << int(CellChangeKind::DeleteRows) << 2 << 2 << QByteArrayList{name, axe, bow}
            << QStringLiteral("Delete Rows");
        QTest::newRow("delete the last two rows")
            << int(CellChangeKind::DeleteRows) << 3 << 4 << QByteArrayList{name, sword}
            << QStringLiteral("Delete Rows");
    }
    void rowEditsAreOneStepSavedInTheNewOrder()
    {
        QFETCH(int, edit);
        QFETCH(int, top);
        QFETCH(int, bottom);
        QFETCH(QByteArrayList, lines);
        QFETCH(QString, caption);
        Fixture f;
        const QByteArray before = Cells(f.document);
        // The selection covers columns 2 to 3 only, yet whole rows with their names must be added,
        // copied or removed.
        const TGridRect selection{2, top, 3, bottom};
        const GridData& data = f.document.Data();
        CellEdit rowEdit = CellChangeKind(edit) == CellChangeKind::InsertRow
                               ? CellEdits::InsertRows(data, selection)
                           : CellChangeKind(edit) == CellChangeKind::DuplicateRow
                               ? CellEdits::DuplicateRows(data, selection)
                               : CellEdits::DeleteRows(data, selection);
        QVERIFY(f.document.Apply(std::move(rowEdit)));
        QCOMPARE(f.document.History().UndoText(), caption);
        QVERIFY(f.document.IsModified());
        const QString after = f.folder.filePath(QStringLiteral("after.txt"));
        QCOMPARE(f.document.SaveAs(after), WriteStatus::Ok);
        QCOMPARE(Contents(after), SavedFile(lines));
        // The number column counts the rows in their new order.
        for (int row = 2; row < data.RowCount(); ++row)
            QCOMPARE(CellOf(f.document, 0, row), QByteArray::number(row - 1));

        // The history outlives SaveAs, so the step can be taken back after the table was saved
        // under another name, and redone after the next save.
        f.document.Undo();
        QCOMPARE(Cells(f.document), before);
        QVERIFY(!f.document.History().CanUndo());
        const QString undone = f.folder.filePath(QStringLiteral("undone.txt"));
        QCOMPARE(f.document.SaveAs(undone), WriteStatus::Ok);
        // The first file was never written again and still has its short lines. A saved line is
        // filled up to the width of the grid, so the old lines are expected with 16 tabs before
        // each line end.
        QCOMPARE(Contents(undone), Contents(f.path).replace("\r\n", QByteArray(16, '\t') + "\r\n"));
        f.document.Redo();
        QCOMPARE(f.document.SaveAs(after), WriteStatus::Ok);
        QCOMPARE(Contents(after), SavedFile(lines));
    }

    void rowEditsLeaveTheHeaderRowsAndTheLastDataRow_data()
    {
        QTest::addColumn<TGridRect>("selection");
        // Row 2 is a data row, but the selection also touches row 1; one header row in it is
        // enough to refuse the edit.
        QTest::newRow("a header row") << TGridRect{2, 1, 2, 2};
        // The last row is 4, so row 5 does not exist. The edit is refused as a whole and not cut
        // down to the part that fits.
        QTest::newRow("past the last row") << TGridRect{2, 4, 2, 5};
    }
    void rowEditsLeaveTheHeaderRowsAndTheLastDataRow()
    {
        QFETCH(TGridRect, selection);
        Fixture f;
        const GridData& data = f.document.Data();
        QVERIFY(!f.document.Apply(CellEdits::InsertRows(data, selection)));
        QVERIFY(!f.document.Apply(CellEdits::DuplicateRows(data, selection)));
        QVERIFY(!f.document.Apply(CellEdits::DeleteRows(data, selection)));
        // Rows 2 to 4 are the only data rows, and deleting them together is refused because one
        // must remain. Duplicating the same block is allowed.
        QVERIFY(!f.document.Apply(CellEdits::DeleteRows(data, {2, 2, 3, 4})));
        QVERIFY(!f.document.History().CanUndo());
        QCOMPARE(data.RowCount(), 5);
    }

    // Marks go with their rows; added rows are marked, removed saved rows
    // counted, until the save or until the history is back at it.
    void marksFollowTheirRows()
    {
        Fixture f;
        const ChangeMarks& marks = f.document.Marks();
        const GridData& data = f.document.Data();
        // Axe's 20 becomes 21 in row 3. The row inserted at row 2 then moves Sword to 3 and Axe to
        // 4, and the mark has to move along.
        f.document.Apply(CellEdits::EditCell(data, 2, 3, "21"));
        f.document.Apply(CellEdits::InsertRows(data, {2, 2, 2, 2}));
        QVERIFY(marks.IsAddedRow(2));
        QVERIFY(!marks.IsAddedRow(3));
        QVERIFY(marks.IsChanged(2, 4, "21"));
        QVERIFY(!marks.IsChanged(2, 3, "12"));
        f.document.Apply(CellEdits::EditCell(data, 1, 2, "Dagger"));
        QVERIFY(marks.IsChanged(1, 2, "Dagger"));

        // The added row, Sword and the edited Axe go.
        f.document.Apply(CellEdits::DeleteRows(data, {2, 2, 2, 4}));
        // Three rows go but only two count, because the added row was never in the file. Bow moves
        // up to row 2 and must not take over the marks of the row that stood there.
        QCOMPARE(marks.RemovedRowCount(), 2);
        QVERIFY(!marks.IsAddedRow(2));
        QVERIFY(!marks.IsChanged(2, 2, "8"));
        // Bringing the rows back must also bring back what was known about them: which row was
        // added, and which cells differ from the file.
        f.document.Undo();
        QCOMPARE(marks.RemovedRowCount(), 0);
        QVERIFY(marks.IsAddedRow(2));
        QVERIFY(marks.IsChanged(2, 4, "21"));
        QVERIFY(marks.IsChanged(1, 2, "Dagger"));

        // Two steps back remove the "Dagger" text and then the inserted row, so Axe is in row 3
        // again with its 21 still marked.
        f.document.Undo();
        f.document.Undo();
        QVERIFY(!marks.IsAddedRow(2));
        QVERIFY(marks.IsChanged(2, 3, "21"));
        f.document.Undo();
        QVERIFY(!f.document.IsModified());
        QVERIFY(!marks.IsChanged(2, 3, "20"));

        // Redoes the 21 and the inserted row but not "Dagger", so the file saved next has an empty
        // row above Sword.
        f.document.Redo();
        f.document.Redo();
        QVERIFY(marks.IsAddedRow(2));
        QCOMPARE(f.document.Save(), WriteStatus::Ok);
        QVERIFY(marks.IsEmpty());
        // The saved file has the row now: undone, it is a removed row of the file.
        f.document.Undo();
        QCOMPARE(marks.RemovedRowCount(), 1);
        QVERIFY(f.document.IsModified());
        f.document.Redo();
        QVERIFY(!f.document.IsModified());
        QVERIFY(marks.IsEmpty());
        // A row deleted before a save comes back as a row the file lacks.
        f.document.Apply(CellEdits::DeleteRows(data, {2, 3, 2, 3}));
        QCOMPARE(f.document.Save(), WriteStatus::Ok);
        f.document.Undo();
        QVERIFY(marks.IsAddedRow(3));
        QCOMPARE(marks.RemovedRowCount(), 0);
    }

    void theViewsHearOfRowsInsertedAndRemoved()
    {
        Fixture f;
        QSignalSpy inserted(&f.document, &TableDocument::RowsInserted);
        QSignalSpy removed(&f.document, &TableDocument::RowsRemoved);
        QSignalSpy layout(&f.document, &TableDocument::LayoutChanged);
        f.document.Apply(CellEdits::DuplicateRows(f.document.Data(), {2, 2, 3, 3}));
        QCOMPARE(inserted.size(), 1);
        // The arguments are the first new row and the number of rows. Copies of rows 2 and 3 start
        // at row 4.
        QCOMPARE(inserted.takeFirst(), (QVariantList{4, 2}));
        f.document.Undo();
        QCOMPARE(removed.takeFirst(), (QVariantList{4, 2}));
        f.document.Apply(
            CellEdits::Paste(f.document.Data(), {2, 4, 2, 4}, BlockText::Split("1\n2\n3\n")));
        // The first pasted value goes into the existing row 4, so only rows 5 and 6 are new. Row 6
        // then holds the 3 and is numbered 5.
        QCOMPARE(inserted.takeFirst(), (QVariantList{5, 2}));
        QCOMPARE(CellOf(f.document, 2, 6), QByteArray("3"));
        QCOMPARE(CellOf(f.document, 0, 6), QByteArray("5"));
        // Added rows are announced by their own signals, and the header keeps its size, so views
        // need no full rebuild.
        QVERIFY(layout.isEmpty());
        QCOMPARE(f.document.Data().FixedRows(), 2);
        QCOMPARE(f.document.Data().FixedCols(), 2);
    }

    void anotherProgramsChangeIsSeen()
    {
        Fixture f;
        QVERIFY(!f.document.ChangedOnDisk(f.path));
        // The added line makes the file longer than the one that was loaded, so the change does
        // not hang on the file time alone.
        QVERIFY(WriteContents(f.path, ItemsTable + "Spear\t9\t\r\n"));
        QVERIFY(f.document.ChangedOnDisk(f.path));
        // The question concerns only the table's own file; another path gives no change.
        QVERIFY(!f.document.ChangedOnDisk(f.folder.filePath(QStringLiteral("other.txt"))));
        // Save goes through despite the foreign change and makes the file just written the new
        // state to compare with.
        QCOMPARE(f.document.Save(), WriteStatus::Ok);
        QVERIFY(!f.document.ChangedOnDisk(f.path));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"
