/*
 * Drives a main window that holds several tables in tabs and checks that each table keeps its own
 * state through switching, moving, saving, closing and restarting. The tests build a
 * MainFormHarness, open small tables written from the byte constants, and act through keys sent to
 * the grid, menu actions and the tab bar. They then compare tab texts, grid cells, status panels
 * and the files on disk. One grid serves the tables in turn, so a switch has to put back cells,
 * selection, sizes and marks. Answers to dialogs are queued before the step that raises them,
 * because the dialogs run inside that step.
 */
#include "ChangeMarks.h"
#include "MainForm.h"
#include "MainFormHarness.h"
#include "TStringGrid.h"
#include "TableDocument.h"
#include "UserSettings.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The tables have 3, 2 and 4 columns, so a switch that left the grid's column count alone would
// show. Cells are addressed by column, then row, both from 1, and the header line is row 1: Wolf
// is (1, 2) and Bear's speed is (3, 3).
const QByteArray Creatures = "Name\tHP\tSpeed\r\nWolf\t10\t4\r\nBear\t30\t2\r\nOrk\t12\t3\r\n";
const QByteArray Weapons = "Name\tDamage\r\nSword\t7\r\nAxe\t9\r\n";
const QByteArray Spells = "Name\tMana\tRange\tArea\r\nFire\t5\t10\t2\r\nFrost\t4\t8\t3\r\n";

// The table as a save writes it: every line of 19 fields.
QByteArray Saved(const QByteArray& table)
{
    // A Weapons line has one tab, so 19 - 1 - 1 = 17 more are added, which makes 18 tabs and thus
    // 19 fields.
    QByteArray saved;
    // Splitting at the line feed leaves the carriage return at the end of each line, and
    // chopped(1) takes it off. Input must therefore end its lines in CR LF; with a bare LF the
    // last character of the data would be lost.
    for (const QByteArray& line : table.split('\n')) {
        // The text after the final line feed is an empty piece, which would otherwise become an
        // extra line of tabs.
        if (!line.isEmpty())
            saved += line.chopped(1) + QByteArray(19 - line.count('\t') - 1, '\t') + "\r\n";
    }
    return saved;
}

// Finds the bar by its object name on each call. The result is dereferenced unchecked, so renaming
// the widget breaks every test that asks for the tabs.
QTabBar& Tabs(MainFormHarness& harness)
{
    return *harness.Form().findChild<QTabBar*>(QStringLiteral("TablesTabBar"));
}

// Returns the raw texts from left to right, including the star of a modified table and the doubled
// ampersand of a name that has one.
QStringList TabTexts(MainFormHarness& harness)
{
    QStringList texts;
    for (int index = 0; index < Tabs(harness).count(); ++index)
        texts << Tabs(harness).tabText(index);
    return texts;
}

// Sends the key to the grid, not to the form, so the window's shortcuts are tried as if the user
// were working in a cell.
void Press(MainFormHarness& harness, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(&harness.Grid(), key, modifiers);
}

// The three tables, Weapons shown last.
struct ThreeTables {
    // Full paths as OpenTable returned them, declared in tab order: 0, 1, 2.
    QString creatures;
    QString spells;
    QString weapons;
};

// The order of the calls fixes the tab order that the tests count on, and leaves Weapons at index
// 2 as the current tab.
ThreeTables OpenThree(MainFormHarness& harness)
{
    ThreeTables tables;
    tables.creatures = harness.OpenTable(Creatures, QStringLiteral("Creatures.txt"));
    tables.spells = harness.OpenTable(Spells, QStringLiteral("Spells.txt"));
    tables.weapons = harness.OpenTable(Weapons, QStringLiteral("Weapons.txt"));
    return tables;
}

// Several tables in one window, each in its tab with its own state.
class TestTabs : public QObject {
    Q_OBJECT

private slots:
    // The tab, the caption and the status bar name the file Save writes to,
    // even after a Save As to it failed.
    void aFailedSaveAsNamesTheNewFileEverywhere()
    {
        MainFormHarness harness;
        OpenThree(harness);
        harness.EditCurrentCell(QStringLiteral("90"));
        // Nothing here creates the folder "new", so the file cannot be created and the Save As
        // fails after its name was chosen.
        const QString target = harness.Game.DatabaseDir() + u"new/Blades.txt"_s;
        // The file dialog comes first and the error box second; both answers have to be waiting
        // before the action is triggered.
        harness.Dialogs.AnswerSave(target);
        harness.Dialogs.AnswerMessage(mrOk);
        harness.Action("SaveAsMenuItem").trigger();
        QCOMPARE(harness.Dialogs.Messages(), QStringList{u"Error creating new file!"_s});

        // One tab on from the last wraps to Creatures, and one back wraps to the third tab again.
        // The new name must therefore come from the table's own state, not from what was left on
        // the screen.
        Press(harness, Qt::Key_Tab, Qt::ControlModifier);
        Press(harness, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(harness.Form().CurrentFileName(), target);
        QCOMPARE(TabTexts(harness),
                 (QStringList{u"Creatures.txt"_s, u"Spells.txt"_s, u"Blades.txt*"_s}));
        QCOMPARE(Tabs(harness).tabToolTip(2), QDir::toNativeSeparators(target));
        QVERIFY(harness.Form().windowTitle().startsWith(u"Blades.txt*"_s));
        QCOMPARE(harness.PanelText(1), QDir::toNativeSeparators(target));
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    // Walks the tabs in the order 2, 0, 2, 1, 0, 2 with edits in tabs 2 and 0. Each return checks
    // that nothing from the table shown in between has leaked in.
    void eachTableKeepsItsOwnState()
    {
        MainFormHarness harness;
        OpenThree(harness);
        // The reference stays valid over all the switches below, as the same grid shows whichever
        // table is current.
        TStringGrid& grid = harness.Grid();
        QCOMPARE(TabTexts(harness),
                 (QStringList{u"Creatures.txt"_s, u"Spells.txt"_s, u"Weapons.txt"_s}));
        QCOMPARE(Tabs(harness).currentIndex(), 2);

        // Weapons: Axe's damage becomes 90, a column wider, a block selected.
        grid.MoveCurrent(2, 3);
        harness.EditCurrentCell(QStringLiteral("90"));
        grid.SetColWidths(2, 111);
        grid.MoveCurrent(2, 2);
        // The third argument extends the selection from (2, 2) instead of moving it, which gives
        // the block of two cells expected after the return.
        grid.MoveCurrent(2, 3, true);
        // Creatures, two tabs on (Ctrl+Tab wraps): Bear's speed becomes 5.
        Press(harness, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(harness.Form().CurrentFileName(), harness.Game.DatabaseDir() + u"Creatures.txt"_s);
        grid.MoveCurrent(3, 3);
        harness.EditCurrentCell(QStringLiteral("5"));
        QCOMPARE(TabTexts(harness),
                 (QStringList{u"Creatures.txt*"_s, u"Spells.txt"_s, u"Weapons.txt*"_s}));

        // Back to Weapons with Ctrl+PgUp: as it was left.
        Press(harness, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(harness.Form().CurrentFileName(), harness.Game.DatabaseDir() + u"Weapons.txt"_s);
        QCOMPARE(CellOf(grid, 2, 3), QByteArray("90"));
        // Creatures has a column more than Weapons, so the grid's count must have been set again
        // from the document now shown.
        QCOMPARE(grid.ColCount(), harness.Form().Document().Data().ColCount());
        QCOMPARE(grid.Selection(), (TGridRect{2, 2, 2, 3}));
        QCOMPARE(grid.ColWidths(2), 111);
        QVERIFY(harness.Form().Document().Marks().IsChanged(2, 3, "90"));
        QVERIFY(harness.Form().DatabaseModified());
        QCOMPARE(harness.PanelText(0), QStringLiteral("MOD"));
        QCOMPARE(harness.PanelText(1),
                 QDir::toNativeSeparators(harness.Game.DatabaseDir() + u"Weapons.txt"_s));

        // Spells (Ctrl+Shift+Tab goes back one): never edited.
        Press(harness, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(harness.Form().CurrentFileName(), harness.Game.DatabaseDir() + u"Spells.txt"_s);
        // Both other tables are modified at this point, so the clean state, the disabled actions
        // and the empty panel can come only from Spells itself.
        QVERIFY(!harness.Form().DatabaseModified());
        QVERIFY(!harness.Action("UndoMenuItem").isEnabled());
        QVERIFY(!harness.Action("SaveMenuItem").isEnabled());
        QCOMPARE(harness.PanelText(0), QString());
        // Column 4 holds data in Spells alone; this is the area of Frost.
        QCOMPARE(CellOf(grid, 4, 3), QByteArray("3"));

        // Undo in Creatures (Ctrl+PgUp) takes back its own edit only.
        Press(harness, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(CellOf(grid, 3, 3), QByteArray("5"));
        QCOMPARE(grid.Selection(), (TGridRect{3, 3, 3, 3}));
        Press(harness, Qt::Key_Z, Qt::ControlModifier);
        // Bear's speed was 2 before the edit. As that was the table's one edit, undoing it also
        // clears the modified state, the mark and the star.
        QCOMPARE(CellOf(grid, 3, 3), QByteArray("2"));
        QVERIFY(!harness.Form().DatabaseModified());
        QVERIFY(!harness.Action("UndoMenuItem").isEnabled());
        QVERIFY(!harness.Form().Document().Marks().IsChanged(3, 3, "2"));
        QCOMPARE(TabTexts(harness),
                 (QStringList{u"Creatures.txt"_s, u"Spells.txt"_s, u"Weapons.txt*"_s}));

        // Two steps on from tab 0 reach Weapons, whose edit, undo step and mark must have survived
        // the undo made in Creatures.
        Press(harness, Qt::Key_PageDown, Qt::ControlModifier);
        Press(harness, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(CellOf(grid, 2, 3), QByteArray("90"));
        QVERIFY(harness.Action("UndoMenuItem").isEnabled());
        QVERIFY(harness.Form().Document().Marks().IsChanged(2, 3, "90"));
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    // Scrolled far down with a filter on: switching away and back shows the
    // same rows at the same place, with no refit of the sizes.
    void switchingKeepsTheScrollPositionAndTheFilter()
    {
        MainFormHarness harness;
        QByteArray items = "Name\tValue\r\n";
        for (int row = 1; row <= 300; ++row)
            items += "Item" + QByteArray::number(row) + "\t" + QByteArray::number(row % 7) + "\r\n";
        harness.OpenTable(items, QStringLiteral("Items.txt"));
        harness.OpenTable(Weapons, QStringLiteral("Weapons.txt"));
        Press(harness, Qt::Key_PageUp, Qt::ControlModifier);
        TStringGrid& grid = harness.Grid();
        QVERIFY(harness.Form().Document().FilterRows(CellFinder(QStringLiteral("3"), {})));
        // Taken from the grid instead of written as a number, so the later check compares the
        // filtered view with itself before and after the switch.
        const int shownRows = grid.RowCount();
        grid.MoveCurrent(1, grid.RowCount() - 5);
        // A height set by hand shows whether the sizes are fitted again on return, since a refit
        // would replace the 40.
        grid.SetRowHeights(7, 40);
        const TGridCoord topLeft = grid.TopLeft();
        // Makes sure the grid really scrolled. Were the first row still on top, the comparison
        // after the switch would pass even if no position were kept.
        QVERIFY(topLeft.Y > grid.FixedRows());

        Press(harness, Qt::Key_Tab, Qt::ControlModifier);
        // The three lines of Weapons and the fixed row make 4, which proves the other table was
        // shown in between. With two tabs the next Ctrl+Tab wraps back to Items.
        QCOMPARE(grid.RowCount(), 4);
        Press(harness, Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(harness.Form().Document().IsFiltered());
        QCOMPARE(grid.RowCount(), shownRows);
        QCOMPARE(grid.TopLeft(), topLeft);
        QCOMPARE(grid.Row(), grid.RowCount() - 5);
        QCOMPARE(grid.RowHeights(7), 40);
        QVERIFY(harness.Action("FilterRowsMenuItem").isChecked());
    }

    // A table is open once, however its name is spelled.
    void theSameTableTwiceGivesOneTab()
    {
        MainFormHarness harness;
        const ThreeTables tables = OpenThree(harness);
        // The path leaves the folder and enters it again, so it differs as text from the first one
        // but leads to the same file. Opening it must show the existing tab 0 and add none.
        harness.Form().OpenFile(harness.Game.DatabaseDir() +
                                QStringLiteral("../Database/./Creatures.txt"));
        QCOMPARE(harness.Form().TableCount(), 3);
        QCOMPARE(Tabs(harness).currentIndex(), 0);
        QCOMPARE(harness.Form().CurrentFileName(), tables.creatures);
#ifndef Q_OS_WIN
        // On Windows QFile::link makes a shortcut file, not a symbolic link, so this part is left
        // out there.
        const QString link = harness.Game.DatabaseDir() + QStringLiteral("Link.txt");
        QVERIFY(QFile::link(tables.weapons, link));
        harness.Open(link);
        QCOMPARE(harness.Form().TableCount(), 3);
        QCOMPARE(harness.Form().CurrentFileName(), tables.weapons);
#endif
        QVERIFY(harness.Dialogs.Messages().isEmpty());
    }

    void tabsNameTheirTables()
    {
        MainFormHarness harness;
        // isHidden() tells whether the bar itself was hidden, while isVisible() would also depend
        // on its window being shown.
        QVERIFY(Tabs(harness).isHidden());
        const QString path = harness.OpenTable(Weapons, QStringLiteral("Fire & Ice.txt"));
        QVERIFY(!Tabs(harness).isHidden());
        // QTabBar reads a single ampersand as the mark of a shortcut key, so the name needs two
        // there. The tooltip and the window title are expected with the plain name.
        QCOMPARE(TabTexts(harness), QStringList{u"Fire && Ice.txt"_s});
        QCOMPARE(Tabs(harness).tabToolTip(0), QDir::toNativeSeparators(path));
        harness.EditCurrentCell(QStringLiteral("8"));
        QCOMPARE(TabTexts(harness), QStringList{u"Fire && Ice.txt*"_s});
        QCOMPARE(harness.Form().windowTitle(),
                 QStringLiteral("Fire & Ice.txt* - Skarrow Dravel Editor"));
    }

    // Dragging a tab moves its table: the keys and Save All follow the new order.
    void movedTabsKeepTheirTables()
    {
        MainFormHarness harness;
        const ThreeTables tables = OpenThree(harness);
        // The moved tab is the current one, so the current index has to go with it from 2 to 0
        // while the same table stays shown.
        Tabs(harness).moveTab(2, 0);
        QCOMPARE(TabTexts(harness),
                 (QStringList{u"Weapons.txt"_s, u"Creatures.txt"_s, u"Spells.txt"_s}));
        QCOMPARE(Tabs(harness).currentIndex(), 0);
        QCOMPARE(harness.Form().CurrentFileName(), tables.weapons);
        Press(harness, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(harness.Form().CurrentFileName(), tables.creatures);
        QCOMPARE(CellOf(harness.Grid(), 1, 2), QByteArray("Wolf"));
        // This time a tab that is not current moves, past the current one. Creatures slides from
        // index 1 to 0 without a switch, and the order is Creatures, Spells, Weapons again.
        Tabs(harness).moveTab(0, 2);
        QCOMPARE(harness.Form().CurrentFileName(), tables.creatures);
        QCOMPARE(harness.Form().TableAt(2).FileName(), tables.weapons);
        Press(harness, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(harness.Form().CurrentFileName(), tables.spells);
        QCOMPARE(CellOf(harness.Grid(), 1, 2), QByteArray("Fire"));
    }

    // Save All (Ctrl+Shift+S) saves the modified tables as Save does; one
    // that fails stops none of the others and is named in one box.
    void saveAllWithOneFailingFile()
    {
        MainFormHarness harness;
        const ThreeTables tables = OpenThree(harness);
        // The file check below expects Sword's 7 to become 8, so the cell is chosen explicitly.
        // Spells and Creatures are edited where their current cell stands after opening; for
        // Creatures the check expects that to be Wolf's 10 at (2, 2).
        harness.Grid().MoveCurrent(2, 2);
        harness.EditCurrentCell(QStringLiteral("8"));
        Press(harness, Qt::Key_PageUp, Qt::ControlModifier);
        harness.EditCurrentCell(QStringLiteral("6"));
        Press(harness, Qt::Key_PageUp, Qt::ControlModifier);
        harness.EditCurrentCell(QStringLiteral("11"));
        // Taking away the write permission after the edits makes this one save fail; the table
        // lies between the two others, so a stop at the first failure would leave one of them
        // unsaved.
        QVERIFY(QFile::setPermissions(tables.spells, QFile::ReadOwner | QFile::ReadGroup));
        QVERIFY(harness.Action("SaveAllMenuItem").isEnabled());

        harness.Dialogs.AnswerMessage(mrOk);
        Press(harness, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);

        QCOMPARE(harness.Dialogs.Messages(),
                 QStringList{QStringLiteral("Could not save Spells.txt (read-only)!")});
        QCOMPARE(harness.Dialogs.Asked.back().type, TMsgDlgType::mtError);
        QCOMPARE(TabTexts(harness),
                 (QStringList{u"Creatures.txt"_s, u"Spells.txt*"_s, u"Weapons.txt"_s}));
        QCOMPARE(harness.Form().CurrentFileName(), tables.creatures);
        QVERIFY(!harness.Form().DatabaseModified());
        // The constant is copied first because replace() changes the array it is called on. A
        // saved file has its lines filled up to 19 fields, hence Saved().
        QCOMPARE(GameDirectory::ReadFile(tables.creatures),
                 Saved(QByteArray(Creatures).replace("Wolf\t10", "Wolf\t11")));
        QCOMPARE(GameDirectory::ReadFile(tables.weapons),
                 Saved(QByteArray(Weapons).replace("Sword\t7", "Sword\t8")));
        // Compared with the constant without Saved(): the failed file must still have its original
        // bytes, not even the added tabs.
        QCOMPARE(GameDirectory::ReadFile(tables.spells), Spells);
        // Spells is still modified, so there is something left to save, although the table shown
        // is not modified.
        QVERIFY(harness.Action("SaveAllMenuItem").isEnabled());
        QVERIFY(harness.Dialogs.AllAnswered());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    // Exit asks once for every modified table; with one, the design's question.
    void exitAsksOnceForAllModifiedTables_data()
    {
        // Qt Test runs the slot of the same name without "_data" once for each row; the column
        // names and types must match its QFETCH lines.
        QTest::addColumn<int>("edited"); // tables, of three
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("closes");
        const QString both = QStringLiteral("Save changes to Creatures.txt, Weapons.txt?");
        QTest::newRow("two, yes") << 2 << int(mrYes) << both << true;
        QTest::newRow("two, no") << 2 << int(mrNo) << both << true;
        QTest::newRow("two, cancel") << 2 << int(mrCancel) << both << false;
        QTest::newRow("one, no") << 1 << int(mrNo) << QStringLiteral("Save current database?")
                                 << true;
        // An answer of 0 with an empty question means that no box may appear, so none is queued.
        QTest::newRow("none") << 0 << 0 << QString() << true;
    }
    void exitAsksOnceForAllModifiedTables()
    {
        QFETCH(int, edited);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(bool, closes);
        MainFormHarness harness;
        const ThreeTables tables = OpenThree(harness);
        // With 2, Weapons is edited here and Creatures after the switch; with 1, only Creatures.
        // The last switch shows the unmodified Spells, so the question must come from looking at
        // all tables, not just the current one.
        if (edited == 2)
            harness.EditCurrentCell(QStringLiteral("8"));
        Press(harness, Qt::Key_Tab, Qt::ControlModifier);
        if (edited >= 1)
            harness.EditCurrentCell(QStringLiteral("11"));
        Press(harness, Qt::Key_Tab, Qt::ControlModifier);
        // Cleared so that front() below is the question asked by the closing.
        harness.Dialogs.Asked.clear();
        if (answer != 0)
            harness.Dialogs.AnswerMessage(answer);

        QCOMPARE(harness.Form().close(), closes);

        QCOMPARE(harness.Dialogs.Messages(),
                 question.isEmpty() ? QStringList() : QStringList{question});
        if (!question.isEmpty())
            QCOMPARE(harness.Dialogs.Asked.front().buttons,
                     TMsgDlgButtons(mbYes | mbNo | mbCancel));
        // One flag serves both files because Yes occurs only in the row with two edited tables. A
        // row "one, yes" would leave Weapons unchanged and need its own expectation.
        const bool saved = answer == mrYes;
        QCOMPARE(GameDirectory::ReadFile(tables.creatures) != Creatures, saved);
        QCOMPARE(GameDirectory::ReadFile(tables.weapons) != Weapons, saved);
        // Creatures is table 0. It stays modified after No as well as after Cancel, since neither
        // writes it.
        QCOMPARE(harness.Form().TableAt(0).IsModified(), edited >= 1 && !saved);
        QVERIFY(harness.Dialogs.AllAnswered());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    // Compile asks the one question for the modified tables; No runs the
    // script with them unsaved. Without Wine the start fails at once, which
    // shows it was tried.
    void compileAsksOnceForTheModifiedTables_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("runs");
        QTest::newRow("yes") << int(mrYes) << true;
        QTest::newRow("no") << int(mrNo) << true;
        QTest::newRow("cancel") << int(mrCancel) << false;
    }
    void compileAsksOnceForTheModifiedTables()
    {
#ifdef Q_OS_WIN
        QSKIP("the script starts through the Windows shell, not Wine");
#endif
        QFETCH(int, answer);
        QFETCH(bool, runs);
        MainFormHarness harness;
        const ThreeTables tables = OpenThree(harness);
        harness.EditCurrentCell(QStringLiteral("8"));
        Press(harness, Qt::Key_PageUp, Qt::ControlModifier);
        harness.EditCurrentCell(QStringLiteral("6"));
        // The search path is pointed at an empty folder so that Wine cannot be found even where it
        // is installed.
        const QByteArray path = qgetenv("PATH");
        QTemporaryDir noWine;
        qputenv("PATH", QFile::encodeName(noWine.path()));
        harness.Dialogs.AnswerMessage(answer);
        // The second box is the error of the failed start. After Cancel it must not come, and an
        // answer queued for it would be left over and fail AllAnswered().
        if (runs)
            harness.Dialogs.AnswerMessage(mrOk);

        Press(harness, Qt::Key_F9, Qt::ControlModifier);
        // Restored before the first check, because a failing QCOMPARE leaves the function at once
        // and the tests after it would run with the empty path.
        qputenv("PATH", path);

        // Weapons was edited first, yet the names are expected in tab order.
        QStringList messages{u"Save changes to Spells.txt, Weapons.txt?"_s};
        if (runs)
            messages << u"Error running compiler!"_s;
        QCOMPARE(harness.Dialogs.Messages(), messages);
        QCOMPARE(GameDirectory::ReadFile(tables.spells) != Spells, answer == mrYes);
        QCOMPARE(GameDirectory::ReadFile(tables.weapons) != Weapons, answer == mrYes);
        // Counts the stars over all the tabs: none after Yes, one each for Spells and Weapons
        // otherwise.
        QCOMPARE(TabTexts(harness).join(u' ').count(u'*'), answer == mrYes ? 0 : 2);
        QCOMPARE(harness.Form().CurrentFileName(), tables.spells);
        QVERIFY(harness.Dialogs.AllAnswered());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    // The tables open at exit come back at the next start, the one shown
    // then shown again; one no longer there is left out, with a note.
    void theSessionReopens_data()
    {
        QTest::addColumn<bool>("weaponsGone");
        QTest::newRow("all there") << false;
        QTest::newRow("a table gone") << true;
    }
    void theSessionReopens()
    {
        QFETCH(bool, weaponsGone);
        // Declared before the settings so that the folder is removed after they are destroyed.
        // Both windows use the same settings object, which carries the session from one to the
        // other.
        QTemporaryDir folder;
        UserSettings settings(folder.filePath(u"settings.ini"_s));
        MainFormHarness last;
        last.Form().UseSettings(settings);
        const ThreeTables tables = OpenThree(last);
        // Shows Spells, the middle tab, so the restored choice differs from both the first table
        // and the one opened last.
        QTest::keyClick(&last.Grid(), Qt::Key_PageUp, Qt::ControlModifier);
        QVERIFY(last.Form().close());
        if (weaponsGone)
            QVERIFY(QFile::remove(tables.weapons));

        MainFormHarness harness;
        harness.Form().UseSettings(settings);
        // Nothing has touched this option, so reopening has to be on by default with new settings.
        QVERIFY(harness.Action("ReopenTablesMenuItem").isChecked());
        harness.Form().ReopenLastSession();
        QStringList expected{u"Creatures.txt"_s, u"Spells.txt"_s, u"Weapons.txt"_s};
        // Weapons is the last tab; Spells keeps index 1 whether or not it is there.
        if (weaponsGone)
            expected.removeLast();
        QCOMPARE(TabTexts(harness), expected);
        QCOMPARE(harness.Form().CurrentFileName(), tables.spells);
        QCOMPARE(CellOf(harness.Grid(), 1, 2), QByteArray("Fire"));
        // The note about a missing table takes the place of the path in this panel.
        QCOMPARE(harness.PanelText(1), weaponsGone ? u"Not reopened, no longer there: Weapons.txt"_s
                                                   : QDir::toNativeSeparators(tables.spells));
        QVERIFY(harness.Dialogs.Messages().isEmpty());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    // After a Save As that failed the table is still in its old file, which
    // the next start opens.
    void theSessionReopensTheFileATableIsIn()
    {
        QTemporaryDir folder;
        UserSettings settings(folder.filePath(u"settings.ini"_s));
        MainFormHarness last;
        last.Form().UseSettings(settings);
        const ThreeTables tables = OpenThree(last);
        last.EditCurrentCell(QStringLiteral("90"));
        last.Dialogs.AnswerSave(last.Game.DatabaseDir() + u"new/Blades.txt"_s);
        last.Dialogs.AnswerMessage(mrOk);
        last.Action("SaveAsMenuItem").trigger();
        // Queued after the failed Save As for the question on exit. No drops the edit and lets the
        // window close, so Weapons.txt stays as it was.
        last.Dialogs.AnswerMessage(mrNo);
        QVERIFY(last.Form().close());
        QCOMPARE(last.Dialogs.Messages(),
                 (QStringList{u"Error creating new file!"_s, u"Save current database?"_s}));

        MainFormHarness harness;
        harness.Form().UseSettings(settings);
        harness.Form().ReopenLastSession();
        QCOMPARE(TabTexts(harness),
                 (QStringList{u"Creatures.txt"_s, u"Spells.txt"_s, u"Weapons.txt"_s}));
        // The window named the table Blades.txt after the failure, but the session must have kept
        // the path of the file that exists.
        QCOMPARE(harness.Form().CurrentFileName(), tables.weapons);
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    // Turned off, the next start opens nothing; the choice is kept.
    void reopeningCanBeTurnedOff()
    {
        QTemporaryDir folder;
        UserSettings settings(folder.filePath(u"settings.ini"_s));
        MainFormHarness last;
        last.Form().UseSettings(settings);
        OpenThree(last);
        // The option starts checked, so triggering it once turns it off. The second window has to
        // read that from the shared settings.
        last.Action("ReopenTablesMenuItem").trigger();
        QVERIFY(last.Form().close());

        MainFormHarness harness;
        harness.Form().UseSettings(settings);
        QVERIFY(!harness.Action("ReopenTablesMenuItem").isChecked());
        // Called although the option is off: the method itself has to hold back, not its caller.
        harness.Form().ReopenLastSession();
        QCOMPARE(harness.Form().TableCount(), 0);
        QVERIFY(!harness.Form().DatabaseLoaded());
    }
};

} // namespace

// The test class with Q_OBJECT is defined in this source file, so the moc output is included at
// the end, after the class it refers to.
QTEST_MAIN(TestTabs)
#include "tst_tabs.moc"
