/*
 * Drives the main form as a user would, through menu actions, keys and prepared dialog answers,
 * and checks how an opened table is compared with its original and merged with another mod. Most
 * tests build a Compared, which writes both files, opens the mod and runs the compare command, so
 * they start from one known set of differences. Results are read back from status panels, cell
 * bytes, grid pixels, the clipboard and saved files. Dialog answers must be given before the
 * action that asks for them, and the layout must be settled or repainted before pixels are read.
 * No test depends on another, since each makes its own harness.
 */
#include "FileContents.h"
#include "GridPixels.h"
#include "MainForm.h"
#include "MainFormHarness.h"
#include "TStringGrid.h"
#include "TableLines.h"
#include "UserSettings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace GridPixels;

namespace {

// The first line is the title and the second the header; fields are parted by tabs. Goblin ends in
// a tab, so its Loot is there but empty, which the "(empty)" status text and the blank field of
// the changelog rely on.
const QByteArrayList OriginalLines = {"Creatures",          "Name\tLevel\tHP\tLoot",
                                      "Wolf\t3\t90\tBeast", "Bear\t5\t125\tBeast",
                                      "Goblin\t9\t198\t",   "Troll\t25\t750\tBoss"};
// Wolf's HP, Goblin's level and loot changed; Wolf copied as Warg; Bear removed.
const QByteArrayList ModLines = {
    "Creatures",          "Name\tLevel\tHP\tLoot", "Wolf\t3\t95\tBeast",
    "Warg\t3\t95\tBeast", "Goblin\t10\t198\tGold", "Troll\t25\t750\tBoss"};

// Grid places: rows of Wolf, Warg, Goblin and Troll, the columns of the fields.
constexpr int Wolf = 3;
// A row's place is its index in ModLines plus one: Warg has index 3 and stands in grid row 4. The
// grid has three fixed rows, so the data starts at row 3. Troll, at row 6, has no constant and is
// written as a number in the tests. These places hold only while the view is unsorted and no row
// is put in above.
constexpr int Warg = 4;
constexpr int Goblin = 5;
constexpr int Level = 2;
constexpr int HP = 3;
constexpr int Loot = 4;

// The status panels of the current cell's original and of the summary.
constexpr int OriginalPanel = 6;
// The tests also read panel 1, where commands tell their result, and panel 4, which counts the
// rows shown; those are written as plain numbers.
constexpr int ComparisonPanel = 7;

// The pixel checks compare for equality, so these three must be exactly the colours the grid
// paints, without blending.
const QColor ComparisonMark(0, 90, 210);
const QColor ConflictMark(190, 0, 170);
const QColor ChangeMark(224, 64, 0);

// The mod open and compared with the original in a folder of its own.
struct Compared {
    // Passing OriginalLines as the mod gives a comparison without differences. With the default
    // the differences are Wolf's HP, Goblin's Level and Loot, Warg added and Bear removed.
    explicit Compared(const QByteArrayList& mod = ModLines)
    {
        originalPath =
            harness.Game.WriteFile(QStringLiteral("Originals/Creatures.txt"), Lines(OriginalLines));
        modPath = harness.OpenTable(Lines(mod), QStringLiteral("Creatures.txt"));
        SettleLayout(harness.Grid());
        // The answer has to be in place before the trigger: trigger() runs the command at once,
        // and the command asks for the file while it runs.
        harness.Dialogs.AnswerOpen(originalPath);
        harness.Action("CompareWithOriginalMenuItem").trigger();
    }
    void Trigger(const char* action) { harness.Action(action).trigger(); }
    QString Summary() { return harness.PanelText(ComparisonPanel); }
    QString Original() { return harness.PanelText(OriginalPanel); }
    TGridCoord Current() { return {harness.Grid().Col(), harness.Grid().Row()}; }

    MainFormHarness harness;
    QString originalPath;
    QString modPath;
};

// Samples the corner where a cell that differs from the original is marked. Four pixels up from
// the bottom keeps clear of the line that BottomMiddle looks for, which has the same colour and
// would otherwise pass for a cell mark.
QColor BottomLeft(TStringGrid& grid, int col, int row)
{
    const TRect rect = grid.CellRect(col, row);
    // Above the line where removed rows were.
    return PixelAt(grid.Image(), rect.Left, rect.Bottom - 4);
}

// Samples the corner of the orange mark for cells edited since the table was opened. Right lies
// one past the cell, so one is taken off to stay inside it.
QColor TopRight(TStringGrid& grid, int col, int row)
{
    const TRect rect = grid.CellRect(col, row);
    return PixelAt(grid.Image(), rect.Right - 1, rect.Top);
}

// Samples the bar of an added row, which the tests look for in column 0. Half the height keeps
// away from the corners, where cell marks sit.
QColor LeftEdge(TStringGrid& grid, int col, int row)
{
    const TRect rect = grid.CellRect(col, row);
    return PixelAt(grid.Image(), rect.Left, (rect.Top + rect.Bottom) / 2);
}

// Samples the line that tells where removed rows were, drawn under the row they followed. Half the
// width keeps away from the corner marks, so a changed cell is not taken for a removed row.
QColor BottomMiddle(TStringGrid& grid, int col, int row)
{
    const TRect rect = grid.CellRect(col, row);
    return PixelAt(grid.Image(), (rect.Left + rect.Right) / 2, rect.Bottom - 1);
}

// Processes the waiting events after asking for the repaint, so that the image read next shows the
// present state and not the one before the last command.
void Repaint(TStringGrid& grid)
{
    grid.Repaint();
    QCoreApplication::processEvents();
}

} // namespace

// Needed for the QList<TGridCoord> column of the F8 test: QTest stores its data by metatype, and a
// list of a declared type is registered along with it. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(TGridCoord)

// The Compare menu in the window: the marks, the status texts, moving from
// difference to difference, the changed rows alone, taking the original
// back and the changes as text.
class TestCompareWindow : public QObject {
    Q_OBJECT

private slots:
    void theMenuFollowsTheDatabaseMenu()
    {
        MainFormHarness harness;
        // The whole list is compared, ampersands included, so a menu added, moved or given another
        // access key fails here too.
        const QList<QAction*> menus = harness.Form().menuBar()->actions();
        QStringList captions;
        for (const QAction* menu : menus)
            captions << menu->text();
        QCOMPARE(captions, (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"),
                                        QStringLiteral("&View"), QStringLiteral("&Database"),
                                        QStringLiteral("&Compare")}));
        QCOMPARE(harness.Action("CompareWithOriginalMenuItem").shortcut(),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
        QCOMPARE(harness.Action("NextDifferenceMenuItem").shortcut(), QKeySequence(Qt::Key_F8));
        QCOMPARE(harness.Action("PreviousDifferenceMenuItem").shortcut(),
                 QKeySequence(Qt::SHIFT | Qt::Key_F8));
        QCOMPARE(harness.Action("OnlyChangedRowsMenuItem").shortcut(),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
        QCOMPARE(harness.Action("RevertToOriginalMenuItem").shortcut(),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
        // Without a table nothing compares; the folder may be chosen any time.
        QVERIFY(!harness.Action("CompareWithOriginalMenuItem").isEnabled());
        QVERIFY(!harness.Action("NextDifferenceMenuItem").isEnabled());
        QVERIFY(harness.Action("OriginalsFolderMenuItem").isEnabled());
    }

    // No two commands of the window share a shortcut, and each access key
    // is used once in the Compare menu.
    void shortcutsAndAccessKeysAreUnique()
    {
        MainFormHarness harness;
        QSet<QKeySequence> shortcuts;
        for (const QAction* action : harness.Form().findChildren<QAction*>()) {
            // shortcuts() gives the alternative keys of an action as well as its main one, so a
            // clash with a second shortcut is found. Actions without a shortcut add nothing to the
            // set.
            for (const QKeySequence& shortcut : action->shortcuts()) {
                QVERIFY2(!shortcuts.contains(shortcut), qPrintable(shortcut.toString()));
                shortcuts.insert(shortcut);
            }
        }
        const auto* menu = harness.Form().findChild<QMenu*>(QStringLiteral("CompareMenuItem"));
        QVERIFY(menu != nullptr);
        QSet<QChar> keys;
        for (const QAction* action : menu->actions()) {
            const qsizetype amp = action->text().indexOf(QLatin1Char('&'));
            if (action->isSeparator())
                continue;
            // Separators are passed over first because they have no caption. For the rest a
            // missing ampersand must fail here, since an index of -1 would make the next line read
            // the first letter as the access key.
            QVERIFY2(amp >= 0, qPrintable(action->text()));
            // Lower case makes "&N" and "&n" count as the same key, as they are when pressed.
            const QChar key = action->text().at(amp + 1).toLower();
            QVERIFY2(!keys.contains(key), qPrintable(action->text()));
            keys.insert(key);
        }
    }

    // The summary, and for the current cell its original text.
    void theStatusBarTellsTheOriginal_data()
    {
        // QTest runs this slot before the test of the same name and then runs that test once for
        // each row. The column names and types must match the QFETCH lines there.
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("a changed cell") << HP << Wolf << QStringLiteral("Original: 90");
        QTest::newRow("an unchanged cell") << Level << Wolf << QString();
        QTest::newRow("an added row") << Loot << Warg << QStringLiteral("Added row");
        QTest::newRow("an empty original") << Loot << Goblin << QStringLiteral("Original: (empty)");
    }
    void theStatusBarTellsTheOriginal()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QString, text);
        Compared c;
        QCOMPARE(c.Summary(),
                 QStringLiteral("Against Creatures.txt: 3 cells changed in 2 rows, 1 row added, "
                                "1 removed"));
        // Onto the cell with a key, as a user moves.
        TStringGrid& grid = c.harness.Grid();
        // Starts one column beside the target so that a single arrow key lands on it: for HP,
        // column 3, it starts at 2 and presses Right. Level is entered from its right, from column
        // 3 with Left.
        grid.MoveCurrent(col == Level ? col + 1 : col - 1, row);
        grid.setFocus();
        QTest::keyClick(&grid, col == Level ? Qt::Key_Left : Qt::Key_Right);
        QCOMPARE(c.Current(), (TGridCoord{col, row}));
        QCOMPARE(c.Original(), text);
    }

    // Marks of their own beside the orange ones, and View, Show Changes hides both.
    void marksShowWhatDiffers()
    {
        Compared c;
        TStringGrid& grid = c.harness.Grid();
        // Typing 96 over 95 makes Wolf's HP differ both from the opened file and from the
        // original's 90, so both marks must show in one cell. Afterwards the current cell goes
        // back to Troll's row, so that none of the cells sampled is the current one.
        grid.MoveCurrent(Level, 6);
        grid.MoveCurrent(HP, Wolf);
        c.harness.EditCurrentCell(QStringLiteral("96"));
        grid.MoveCurrent(Level, 6);
        Repaint(grid);
        QCOMPARE(BottomLeft(grid, HP, Wolf), ComparisonMark);
        QCOMPARE(TopRight(grid, HP, Wolf), ChangeMark);
        QCOMPARE(BottomLeft(grid, Level, Goblin), ComparisonMark);
        QVERIFY(BottomLeft(grid, Level, Wolf) != ComparisonMark);
        QCOMPARE(LeftEdge(grid, 0, Warg), ComparisonMark);
        QVERIFY(LeftEdge(grid, 0, Wolf) != ComparisonMark);
        // Bear stood between Wolf and Warg.
        QCOMPARE(BottomMiddle(grid, Level, Wolf), ComparisonMark);
        QVERIFY(BottomMiddle(grid, Level, Warg) != ComparisonMark);

        // The command is a toggle that starts switched on, so one trigger hides the marks. The
        // four checks below cover one mark of each kind: changed cell, edited cell, added row and
        // removed row.
        c.Trigger("ShowChangesMenuItem");
        Repaint(grid);
        QVERIFY(BottomLeft(grid, Level, Goblin) != ComparisonMark);
        QVERIFY(TopRight(grid, HP, Wolf) != ChangeMark);
        QVERIFY(LeftEdge(grid, 0, Warg) != ComparisonMark);
        QVERIFY(BottomMiddle(grid, Level, Wolf) != ComparisonMark);
    }

    // Sorted, the marks stay on their rows and the summary stays.
    void aSortedViewKeepsTheMarksOnTheirRows()
    {
        Compared c;
        TStringGrid& grid = c.harness.Grid();
        // The sort goes by the column of the current cell, here HP: 750, 198, 95, 95. Wolf and
        // Warg tie and keep their file order, which puts Troll, Goblin, Wolf and Warg in rows 3 to
        // 6.
        grid.MoveCurrent(HP, Wolf);
        c.Trigger("SortDescendingMenuItem");
        QStringList names;
        for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
            names << QString::fromLatin1(CellOf(grid, 1, row));
        QCOMPARE(names, (QStringList{QStringLiteral("Troll"), QStringLiteral("Goblin"),
                                     QStringLiteral("Wolf"), QStringLiteral("Warg")}));
        Repaint(grid);
        // The constants for the rows no longer fit, so view rows are written out: 5 is Wolf, 6 is
        // Warg and 4 is Goblin. Warg has the same HP as Wolf but no cell mark, because an added
        // row has no original cell to differ from.
        QCOMPARE(BottomLeft(grid, HP, 5), ComparisonMark);
        QVERIFY(BottomLeft(grid, HP, 6) != ComparisonMark);
        QCOMPARE(LeftEdge(grid, 0, 6), ComparisonMark);
        QCOMPARE(BottomLeft(grid, Loot, 4), ComparisonMark);
        QCOMPARE(c.Summary(),
                 QStringLiteral("Against Creatures.txt: 3 cells changed in 2 rows, 1 row added, "
                                "1 removed"));
        // Saving under another name must not end the comparison or change what it is against: the
        // summary still names Creatures.txt, not Sorted.txt.
        c.harness.Dialogs.AnswerSave(c.harness.Game.DatabaseDir() + QStringLiteral("Sorted.txt"));
        c.Trigger("SaveAsMenuItem");
        QCOMPARE(c.Summary(),
                 QStringLiteral("Against Creatures.txt: 3 cells changed in 2 rows, 1 row added, "
                                "1 removed"));
    }

    // F8 and Shift+F8 go round the differences in the order shown.
    void nextAndPreviousDifferenceWrap_data()
    {
        // An added row is a single stop, in the Level column, while a changed row has a stop for
        // each changed cell. That makes four stops, and the fifth step must come back to the first
        // one visited.
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QList<TGridCoord>>("visited");
        QTest::newRow("next") << true
                              << QList<TGridCoord>{{HP, Wolf},
                                                   {Level, Warg},
                                                   {Level, Goblin},
                                                   {Loot, Goblin},
                                                   {HP, Wolf}};
        QTest::newRow("previous") << false
                                  << QList<TGridCoord>{{Loot, Goblin},
                                                       {Level, Goblin},
                                                       {Level, Warg},
                                                       {HP, Wolf},
                                                       {Loot, Goblin}};
    }
    void nextAndPreviousDifferenceWrap()
    {
        QFETCH(bool, forward);
        QFETCH(QList<TGridCoord>, visited);
        Compared c;
        // Forward starts just before Wolf's HP, so the first step lands on it. Backward starts on
        // that cell, the first difference, so the very first step has to wrap round to Goblin's
        // Loot.
        c.harness.Grid().MoveCurrent(Level, Wolf);
        if (!forward)
            c.harness.Grid().MoveCurrent(HP, Wolf);
        QList<TGridCoord> found;
        // The places are gathered and compared as a list at the end, so a failure is reported
        // against the whole route.
        for (qsizetype i = 0; i < visited.size(); ++i) {
            c.Trigger(forward ? "NextDifferenceMenuItem" : "PreviousDifferenceMenuItem");
            found << c.Current();
        }
        QCOMPARE(found, visited);
    }

    void noDifferenceIsSaid()
    {
        Compared c(OriginalLines);
        QCOMPARE(c.Summary(), QStringLiteral("Against Creatures.txt: no differences"));
        // With nothing to go to, the command must leave the current cell alone and say so in panel
        // 1.
        const TGridCoord before = c.Current();
        c.Trigger("NextDifferenceMenuItem");
        QCOMPARE(c.Current(), before);
        QCOMPARE(c.harness.PanelText(1), QStringLiteral("No difference from the original."));
    }

    // Only the changed and added rows, together with the filter; edits and
    // undo keep the comparison and the rows shown follow the row steps.
    void onlyChangedRowsWithEditsAndUndo()
    {
        Compared c;
        TStringGrid& grid = c.harness.Grid();
        c.Trigger("OnlyChangedRowsMenuItem");
        QVERIFY(c.harness.Action("OnlyChangedRowsMenuItem").isChecked());
        // Wolf, Warg and Goblin stay and Troll, which equals its original, is hidden. Troll was
        // the last row, so the others keep their places and the row constants still hold.
        QCOMPARE(grid.RowCount() - grid.FixedRows(), 3);
        QCOMPARE(c.harness.PanelText(4), QStringLiteral("3 of 4 rows shown"));
        QCOMPARE(CellOf(grid, 1, Goblin), QByteArray("Goblin"));
        // Wolf reverted stays shown until the rows are shown anew.
        grid.MoveCurrent(HP, Wolf);
        // Reverting puts 90 back, so Wolf no longer differs and the summary falls to Goblin's two
        // cells in one row. The row count stays at 3: the rows shown are not chosen again on an
        // edit, so a row does not vanish under the user's hands.
        c.Trigger("RevertToOriginalMenuItem");
        QCOMPARE(CellOf(grid, HP, Wolf), QByteArray("90"));
        QCOMPARE(grid.RowCount() - grid.FixedRows(), 3);
        QCOMPARE(c.Summary(),
                 QStringLiteral("Against Creatures.txt: 2 cells changed in 1 row, 1 row added, "
                                "1 removed"));
        // Undo must bring back the difference along with the value, which shows that the summary
        // is worked out anew after undo as well as after edits.
        c.Trigger("UndoMenuItem");
        QCOMPARE(CellOf(grid, HP, Wolf), QByteArray("95"));
        QCOMPARE(c.Summary(),
                 QStringLiteral("Against Creatures.txt: 3 cells changed in 2 rows, 1 row added, "
                                "1 removed"));
        c.Trigger("OnlyChangedRowsMenuItem");
        QVERIFY(!c.harness.Action("OnlyChangedRowsMenuItem").isChecked());
        QCOMPARE(grid.RowCount() - grid.FixedRows(), 4);
    }

    // Revert to Original over every row, Restore Removed Rows and Delete
    // Rows on the added row give the original's bytes; undo the mod's.
    void revertRestoreAndDeleteGiveTheOriginal()
    {
        Compared c;
        TStringGrid& grid = c.harness.Grid();
        // Warg is selected too but has no original to go back to, so it adds nothing to the count
        // of 3 and stays in the table.
        c.Trigger("SelectAllMenuItem");
        c.Trigger("RevertToOriginalMenuItem");
        QCOMPARE(c.harness.PanelText(1), QStringLiteral("3 cells reverted"));
        QVERIFY(c.harness.Action("RestoreRemovedRowsMenuItem").isEnabled());
        c.Trigger("RestoreRemovedRowsMenuItem");
        // Bear returns to its place after Wolf, in row 4, and pushes Warg down to row 5. That is
        // why the selection below uses Warg + 1.
        QCOMPARE(CellOf(grid, 1, Warg), QByteArray("Bear"));
        QVERIFY(!c.harness.Action("RestoreRemovedRowsMenuItem").isEnabled());
        // One selected cell is enough for Delete Rows to take its whole row. The name is checked
        // first, so that a wrong place fails before the wrong row is deleted.
        grid.SetSelection({Level, Warg + 1, Level, Warg + 1});
        QCOMPARE(CellOf(grid, 1, Warg + 1), QByteArray("Warg"));
        c.Trigger("DeleteRowsMenuItem");
        QCOMPARE(c.Summary(), QStringLiteral("Against Creatures.txt: no differences"));
        c.Trigger("SaveMenuItem");
        QCOMPARE(Contents(c.modPath), SavedFile(OriginalLines));
        // The original is only read: after reverting, restoring and saving, its file must still
        // hold the bytes written at the start.
        QCOMPARE(Contents(c.originalPath), Lines(OriginalLines));
        // One undo for each command: the deletion, the restored row and the revert. The three
        // reverted cells are therefore a single step, and the save in between does not clear the
        // undo list.
        for (int i = 0; i < 3; ++i)
            c.Trigger("UndoMenuItem");
        c.Trigger("SaveMenuItem");
        QCOMPARE(Contents(c.modPath), SavedFile(ModLines));
    }

    void copyChangesGivesAChangelog()
    {
        Compared c;
        c.Trigger("CopyChangesMenuItem");
        // Changed cells come first in row order, then added rows, then removed ones. Each changed
        // cell gives table, row name, column, original and present value; Goblin's empty original
        // leaves nothing between two tabs. Three cells, one added and one removed row make the 5
        // told in the status bar.
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("Creatures.txt\tWolf\tHP\t90\t95\n"
                                "Creatures.txt\tGoblin\tLevel\t9\t10\n"
                                "Creatures.txt\tGoblin\tLoot\t\tGold\n"
                                "Creatures.txt\tWarg\tadded\n"
                                "Creatures.txt\tBear\tremoved\n"));
        QCOMPARE(c.harness.PanelText(1), QStringLiteral("5 differences copied"));
    }

    // An original that cannot be read gets the boxes of a load and no
    // comparison, not even the one before.
    void anUnreadableOriginalIsReported()
    {
        Compared c;
        // The filter is switched on first to show that a failed compare also drops it. Were it
        // left on with no comparison behind it, rows would stay hidden.
        c.Trigger("OnlyChangedRowsMenuItem");
        c.harness.Dialogs.AnswerOpen(c.harness.Game.DatabaseDir() + QStringLiteral("missing.txt"));
        c.Trigger("CompareWithOriginalMenuItem");
        QCOMPARE(c.harness.Dialogs.Messages(), QStringList{QStringLiteral("Error opening file!")});
        QVERIFY(!c.harness.Action("StopComparingMenuItem").isEnabled());
        QVERIFY(!c.harness.Action("OnlyChangedRowsMenuItem").isChecked());
        // Three fixed rows and four of data: Troll is shown again.
        QCOMPARE(c.harness.Grid().RowCount(), 7);
        QCOMPARE(c.Summary(), QString());
    }

    // With an originals folder, each table opened is compared with its
    // namesake there; the folder is kept in the settings.
    void theOriginalsFolderComparesEveryTableOpened()
    {
        // The folder, the settings and keptFolder are declared outside the inner block because
        // they must outlive the first window; the second one learns the folder from the settings
        // alone.
        QTemporaryDir settingsFolder;
        UserSettings settings(settingsFolder.filePath(QStringLiteral("settings.ini")));
        QString keptFolder;
        {
            MainFormHarness harness;
            harness.Form().UseSettings(settings);
            keptFolder = harness.Game.ExeDir() + QStringLiteral("Originals");
            harness.Game.WriteFile(QStringLiteral("Originals/Creatures.txt"), Lines(OriginalLines));
            harness.OpenTable(Lines(ModLines), QStringLiteral("Creatures.txt"));
            harness.Dialogs.AnswerFolder(keptFolder);
            // The table is already open when the folder is chosen, so choosing it must compare
            // that table at once and not wait for the next one to be opened.
            harness.Action("OriginalsFolderMenuItem").trigger();
            QVERIFY(harness.PanelText(ComparisonPanel)
                        .startsWith(QStringLiteral("Against Creatures.txt: 3 cells")));
            // The folder has no Other.txt, so the earlier comparison must end and leave the panel
            // empty, while the folder itself stays in the settings.
            harness.OpenTable("Other\r\nName\tLevel\r\nWolf\t1\r\n", QStringLiteral("Other.txt"));
            QCOMPARE(harness.PanelText(ComparisonPanel), QString());
            QCOMPARE(settings.OriginalsFolder(), keptFolder);
        }
        // A new window starts from the folder kept.
        MainFormHarness harness;
        harness.Form().UseSettings(settings);
        harness.Game.WriteFile(QStringLiteral("Originals/Creatures.txt"), Lines(OriginalLines));
        // No value stands for a cancelled dialog. It lets the test see which folder the dialog was
        // opened with, the one kept by the first window, without choosing anything.
        harness.Dialogs.AnswerFolder(std::nullopt);
        harness.Action("OriginalsFolderMenuItem").trigger();
        QCOMPARE(harness.Dialogs.Asked.back().folder, keptFolder);
        harness.Dialogs.AnswerFolder(harness.Game.ExeDir() + QStringLiteral("Originals"));
        harness.Action("OriginalsFolderMenuItem").trigger();
        // No compare command is given here: opening the table is enough once a folder is set.
        harness.OpenTable(Lines(ModLines), QStringLiteral("Creatures.txt"));
        QVERIFY(harness.PanelText(ComparisonPanel)
                    .startsWith(QStringLiteral("Against Creatures.txt: 3 cells")));
        harness.Action("StopComparingMenuItem").trigger();
        QCOMPARE(harness.PanelText(ComparisonPanel), QString());
        QVERIFY(!harness.Action("NextDifferenceMenuItem").isEnabled());
    }

    // Merging another mod: what only it changed comes in, the conflict is
    // marked and told, Take Theirs and Keep Mine resolve it, undo takes the
    // whole merge back.
    void mergeAnotherModAndResolveItsConflict()
    {
        Compared c;
        TStringGrid& grid = c.harness.Grid();
        // Measured against the original, Theirs changes Wolf's HP to 100 and Troll's Loot to Elite
        // and adds Imp. Its Bear and Goblin equal the original, so they carry no change: Bear must
        // stay removed and Goblin must keep 10 and Gold.
        const QString theirs = c.harness.Game.WriteTable(
            QStringLiteral("Theirs.txt"),
            Lines({"Creatures", "Name\tLevel\tHP\tLoot", "Wolf\t3\t100\tBeast",
                   "Bear\t5\t125\tBeast", "Goblin\t9\t198\t", "Troll\t25\t750\tElite",
                   "Imp\t2\t20\tDemon"}));
        QVERIFY(c.harness.Action("MergeFromTableMenuItem").isEnabled());
        QVERIFY(!c.harness.Action("TakeTheirsMenuItem").isEnabled());
        c.harness.Dialogs.AnswerOpen(theirs);
        c.Trigger("MergeFromTableMenuItem");
        QCOMPARE(c.harness.PanelText(1),
                 QStringLiteral("Merged Theirs.txt: 1 cell and 1 row taken, 1 conflict"));
        // Troll still in row 6 and Imp in row 7 show that Bear was not brought back. Wolf's HP was
        // changed on both sides, 90 to 95 here and to 100 there, so the merge keeps 95 and leaves
        // the choice to the user.
        QCOMPARE(CellOf(grid, Loot, 6), QByteArray("Elite"));
        QCOMPARE(CellOf(grid, 1, 7), QByteArray("Imp"));
        QCOMPARE(CellOf(grid, HP, Wolf), QByteArray("95"));

        // Starts below the conflict, in row 5, so that the command has to wrap round to row 3 to
        // find it.
        grid.MoveCurrent(Level, Goblin);
        c.Trigger("NextConflictMenuItem");
        QCOMPARE(c.Current(), (TGridCoord{HP, Wolf}));
        QCOMPARE(c.Original(), QStringLiteral("Conflict: original 90, here 95, Theirs.txt 100"));
        grid.MoveCurrent(Level, Goblin);
        Repaint(grid);
        const TRect rect = grid.CellRect(HP, Wolf);
        // The conflict mark is looked for one pixel inside the top left corner, apart from the
        // places where the other marks are sampled. Level in the same row must lack it, as the
        // conflict belongs to one cell and not to the row.
        QCOMPARE(PixelAt(grid.Image(), rect.Left + 1, rect.Top + 1), ConflictMark);
        QVERIFY(PixelAt(grid.Image(), grid.CellRect(Level, Wolf).Left + 1, rect.Top + 1) !=
                ConflictMark);

        grid.MoveCurrent(HP, Wolf);
        c.Trigger("TakeTheirsMenuItem");
        QCOMPARE(CellOf(grid, HP, Wolf), QByteArray("100"));
        QVERIFY(!c.harness.Action("NextConflictMenuItem").isEnabled());
        // Undo has to bring back the conflict as well as the value 95, or Keep Mine would have
        // nothing left to resolve.
        c.Trigger("UndoMenuItem");
        QCOMPARE(CellOf(grid, HP, Wolf), QByteArray("95"));
        QVERIFY(c.harness.Action("KeepMineMenuItem").isEnabled());
        grid.MoveCurrent(HP, Wolf);
        c.Trigger("KeepMineMenuItem");
        QCOMPARE(CellOf(grid, HP, Wolf), QByteArray("95"));
        QVERIFY(!c.harness.Action("KeepMineMenuItem").isEnabled());
        // Keep Mine changes no cell but is still an undo step of its own. The first undo therefore
        // takes back that decision and the second the whole merge, with Elite and Imp going
        // together.
        c.Trigger("UndoMenuItem");
        c.Trigger("UndoMenuItem");
        QCOMPARE(CellOf(grid, Loot, 6), QByteArray("Boss"));
        QCOMPARE(grid.RowCount(), 7);
        QVERIFY(!c.harness.Action("TakeTheirsMenuItem").isEnabled());
        // Merging reads the other mod and must leave its file as it was.
        QCOMPARE(GameDirectory::ReadFile(theirs),
                 Lines({"Creatures", "Name\tLevel\tHP\tLoot", "Wolf\t3\t100\tBeast",
                        "Bear\t5\t125\tBeast", "Goblin\t9\t198\t", "Troll\t25\t750\tElite",
                        "Imp\t2\t20\tDemon"}));
    }

    void aForeignTableIsNotMerged()
    {
        Compared c;
        const QString weapons = c.harness.Game.WriteTable(
            QStringLiteral("Weapons.txt"), "Weapons\r\nWeapon\tDamage\r\nSword\t20\r\n");
        c.harness.Dialogs.AnswerOpen(weapons);
        c.Trigger("MergeFromTableMenuItem");
        QCOMPARE(
            c.harness.Dialogs.Messages(),
            QStringList{QStringLiteral(
                "Weapons.txt has no row in common with the original: it is not made from it!")});
        // Undo being disabled shows that the refused merge changed nothing, and also that starting
        // a comparison is not itself an undo step.
        QVERIFY(!c.harness.Action("UndoMenuItem").isEnabled());
    }
};

// Makes the QApplication that the windows and the clipboard need, then runs the slots of the
// class. The moc file is included below because a class with Q_OBJECT is defined in this source
// and not in a header.
QTEST_MAIN(TestCompareWindow)
#include "tst_comparewindow.moc"
