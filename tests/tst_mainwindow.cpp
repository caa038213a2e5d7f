/*
 * Drives the complete main window with scripted dialogs, triggered actions and simulated keys and
 * clicks, and checks which commands are enabled, the caption, the status bar, the focus, the wait
 * cursor and the remembered settings. Each test builds a harness with its own game directory, and
 * dialog answers are queued before the action that asks for them. Command state is computed at
 * certain events, such as a load or a resize, and not when a file changes, so tests on game files
 * must cause such an event. Settings take part only after UseSettings; to imitate two runs, one
 * test lets two windows use the same settings file in turn.
 */
#include "HintPanel.h"
#include "MainForm.h"
#include "MainFormHarness.h"
#include "TStatusBar.h"
#include "TStringGrid.h"
#include "TableDocument.h"
#include "UserSettings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString EmptyWindowHint(TFormMain& form)
{
    // The panel is found by its type and object name, so both belong to what the form must keep.
    // The text is empty while a table is open.
    return form.findChild<HintPanel*>(QStringLiteral("ClientPanel"))->Hint();
}

QStringList RecentTableCaptions(TFormMain& form)
{
    // Captions come in menu order, newest table first, and still hold their mnemonic ampersands.
    QStringList captions;
    for (const QAction* action :
         form.findChild<QMenu*>(QStringLiteral("RecentTablesMenuItem"))->actions())
        captions << action->text();
    return captions;
}

} // namespace

// Start-up, the command state and the status bar of the main window.
class TestMainWindow : public QObject {
    Q_OBJECT

    // Values 1 to 4 in column 2 from row 2 on, which is the first data cell.
    static constexpr const char* ValueTable = "Name\tValue\r\nA\t1\r\nB\t2\r\nC\t3\r\nD\t4\r\n";

private slots:
    void startsWithNoTableInACompleteGameDirectory()
    {
        MainFormHarness harness;
        QCOMPARE(harness.Form().windowTitle(), QStringLiteral("Skarrow Dravel Editor"));
        QVERIFY(harness.Grid().isHidden());
        // These need no table. The compile, test and restore commands depend on game files, which
        // the harness supplies by default.
        for (const char* name :
             {"OpenMenuItem", "ExitMenuItem", "CrossLinesMenuItem", "CompileMenuItem",
              "TestMenuItem", "RestoreOriginalDBMenuItem", "RestoreModDBMenuItem"})
            QVERIFY2(harness.Action(name).isEnabled(), name);
        // With no table open there is nothing to save, edit or search, so these are off in the
        // menus and in the popup alike.
        for (const char* name :
             {"SaveMenuItem", "SaveAsMenuItem", "FontMenuItem", "EditCellMenuItem",
              "ModifyMenuItem", "EditCellPopupMenuItem", "ModifyPopupMenuItem", "FindMenuItem",
              "FindNextMenuItem", "FindPreviousMenuItem", "GoToRowMenuItem"})
            QVERIFY2(!harness.Action(name).isEnabled(), name);
        QVERIFY(harness.Action("CrossLinesMenuItem").isChecked());
        QCOMPARE(harness.PanelText(0), QString());
        QCOMPARE(harness.PanelText(1), QString());
        const TStringGrid& grid = harness.Grid();
        // The hidden grid already has its sizes: 20 by 20 with two fixed columns and three fixed
        // rows.
        QCOMPARE(grid.ColCount(), 20);
        QCOMPARE(grid.RowCount(), 20);
        QCOMPARE(grid.FixedCols(), 2);
        QCOMPARE(grid.FixedRows(), 3);
        QCOMPARE(grid.RowHeights(0), 24);
    }

    void shortcutsAndCaptions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("shortcut");
        // Uses the action's object name both as the name of the data row, so a failure points to
        // the command, and as the key the test looks it up by.
        const auto row = [](const char* name, const char* caption, QKeySequence shortcut) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption)
                                << shortcut;
        };
        row("OpenMenuItem", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O));
        row("SaveMenuItem", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S));
        row("SaveAsMenuItem", "Save &As...", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
        row("ExitMenuItem", "E&xit", QKeySequence());
        row("EditCellMenuItem", "&Edit Cell...", QKeySequence(Qt::CTRL | Qt::Key_E));
        row("ModifyMenuItem", "&Modify...", QKeySequence(Qt::CTRL | Qt::Key_M));
        row("FontMenuItem", "&Font", QKeySequence(Qt::CTRL | Qt::Key_F));
        row("CrossLinesMenuItem", "C&ross Lines", QKeySequence(Qt::CTRL | Qt::Key_R));
        row("CompileMenuItem", "&Compile", QKeySequence(Qt::CTRL | Qt::Key_F9));
        row("TestMenuItem", "&Test", QKeySequence(Qt::Key_F9));
        row("RestoreOriginalDBMenuItem", "Restore &Original DB",
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
        row("RestoreModDBMenuItem", "Restore &ZE-Der DB",
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));
        // The popup entries repeat the captions of the menu but carry no shortcut. Qt treats a key
        // sequence shared by two active actions as ambiguous and triggers neither.
        row("EditCellPopupMenuItem", "&Edit Cell...", QKeySequence());
        row("ModifyPopupMenuItem", "&Modify...", QKeySequence());
        // Ctrl+F belongs to Font, so Find is told apart by Shift.
        row("FindMenuItem", "&Find...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
        row("FindNextMenuItem", "Find &Next", QKeySequence(Qt::Key_F3));
        row("FindPreviousMenuItem", "Find &Previous", QKeySequence(Qt::SHIFT | Qt::Key_F3));
        row("GoToRowMenuItem", "&Go to Row...", QKeySequence(Qt::CTRL | Qt::Key_G));
    }
    void shortcutsAndCaptions()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, shortcut);
        MainFormHarness harness;
        // The temporary from toLatin1 lives until the end of the full expression, so the pointer
        // is valid during the call.
        QAction& action = harness.Action(name.toLatin1().constData());
        QCOMPARE(action.text(), caption);
        QCOMPARE(action.shortcut(), shortcut);
    }

    void databaseCommandsFollowTheGameFiles()
    {
        // Without any game files the four commands start disabled, which lets the test add one
        // file at a time and see which command it enables.
        MainFormHarness harness(GameDirectory::Empty);
        for (const char* name : {"CompileMenuItem", "TestMenuItem", "RestoreOriginalDBMenuItem",
                                 "RestoreModDBMenuItem"})
            QVERIFY2(!harness.Action(name).isEnabled(), name);

        harness.Game.WriteFile(QStringLiteral("Res/Database/TestDatabase.bat"), "@echo\r\n");
        // Makes a folder, not a file, under the script's name. A check for mere existence would
        // take it for the script and enable Compile.
        QDir().mkpath(harness.Game.DatabaseDir() + QStringLiteral("MakeDatabase.bat"));
        harness.Game.WriteFile(QStringLiteral("Res/Database/databaselmp.skm"), "db");
        // Nothing is noticed until the command state is next computed.
        QVERIFY(!harness.Action("RestoreModDBMenuItem").isEnabled());
        // The resize makes the form compute its command state again. The width has to differ, as
        // setting the present size sends no resize event.
        harness.Form().resize(harness.Form().width() + 10, harness.Form().height());
        QVERIFY(harness.Action("RestoreModDBMenuItem").isEnabled());
        // Only the file for the ZE-Der database was written, so the other restore command stays
        // off: each looks for its own file.
        QVERIFY(!harness.Action("RestoreOriginalDBMenuItem").isEnabled());
        // A folder with the script's name is not the script; Test also needs Game.exe.
        QVERIFY(!harness.Action("CompileMenuItem").isEnabled());
        // TestDatabase.bat has been there since the first write, so the missing Game.exe alone
        // holds Test back.
        QVERIFY(!harness.Action("TestMenuItem").isEnabled());
        harness.Game.WriteFile(QStringLiteral("Game.exe"), "game");
        // Going back to the old width is again a change of size and so triggers the second update.
        harness.Form().resize(harness.Form().width() - 10, harness.Form().height());
        QVERIFY(harness.Action("TestMenuItem").isEnabled());
    }

    void aDeletedScriptStaysEnabledUntilTheNextUpdate()
    {
        MainFormHarness harness;
        QVERIFY(QFile::remove(harness.Game.DatabaseDir() + QStringLiteral("MakeDatabase.bat")));
        // The action keeps the state computed when the script was there; deleting the file
        // notifies nobody.
        QVERIFY(harness.Action("CompileMenuItem").isEnabled());
        // Loading a table computes the state of all commands, not just those that work on a table,
        // and so the missing script is found.
        harness.OpenTable("Name\tHP\r\nWolf\t1\r\n");
        QVERIFY(!harness.Action("CompileMenuItem").isEnabled());
    }

    void fileNamePanelFollowsTheWindowWidth()
    {
        MainFormHarness harness;
        const QString path =
            harness.OpenTable("Name\tHP\r\nWolf\t1\r\n", QStringLiteral("beasts.txt"));
        QCOMPARE(harness.PanelText(1), QDir::toNativeSeparators(path));
        // Too narrow for the full path, so the panel has to shorten it.
        harness.Form().resize(260, harness.Form().height());
        const QString narrow = harness.PanelText(1);
        QVERIFY(narrow.contains(QStringLiteral("...")));
        QVERIFY(narrow.endsWith(QStringLiteral("beasts.txt")));
        // Measured with the form's font; with another one the width would not be comparable.
        const QFontMetrics metrics(harness.Form().font());
        // The path may take the window's width less 141 pixels: 119 when the window is 260 wide.
        QVERIFY(narrow == QStringLiteral("beasts.txt") ||
                metrics.horizontalAdvance(narrow) <= harness.Form().width() - 141);
        // The full path returns, so the panel shortens the stored file name anew each time and not
        // its own shortened text.
        harness.Form().resize(900, harness.Form().height());
        QCOMPARE(harness.PanelText(1), QDir::toNativeSeparators(path));
    }

    void editCommandsFollowTheSelection()
    {
        MainFormHarness harness;
        harness.OpenTable("Name\tHP\tAtk\r\nWolf\t1\t2\r\nBear\t3\t4\r\n");
        TStringGrid& grid = harness.Grid();
        QVERIFY(harness.Action("EditCellMenuItem").isEnabled());
        // Shift+Right stretches the selection from cell 2,2 to two cells. Edit Cell needs a single
        // cell, whereas Modify works on a range and stays enabled.
        QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
        QVERIFY(!harness.Action("EditCellMenuItem").isEnabled());
        QVERIFY(!harness.Action("EditCellPopupMenuItem").isEnabled());
        QVERIFY(harness.Action("ModifyMenuItem").isEnabled());
        // A move without Shift shrinks the selection to one cell again.
        QTest::keyClick(&grid, Qt::Key_Down);
        QVERIFY(harness.Action("EditCellMenuItem").isEnabled());
        QVERIFY(harness.Action("EditCellPopupMenuItem").isEnabled());

        // The rectangles of two opposite corners, 2,2 and 3,3. Clicks land 2 pixels inside them,
        // clear of the edge between cells.
        const TRect first = grid.CellRect(2, 2);
        const TRect last = grid.CellRect(3, 3);
        // The plain click sets the anchor and the Shift click after it extends from there to four
        // cells, so their order matters.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          QPoint(first.Left + 2, first.Top + 2));
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          QPoint(last.Left + 2, last.Top + 2));
        QVERIFY(!harness.Action("EditCellMenuItem").isEnabled());
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          QPoint(first.Left + 2, first.Top + 2));
        QVERIFY(harness.Action("EditCellMenuItem").isEnabled());
    }

    void keysReachTheGridAfterEveryLoadAndDialog_data()
    {
        // Each data row carries code instead of values: what happens between the first load and
        // the key presses.
        QTest::addColumn<std::function<void(MainFormHarness&)>>("before");
        QTest::newRow("one load") << std::function<void(MainFormHarness&)>([](MainFormHarness&) {});
        QTest::newRow("two loads in a row")
            << std::function<void(MainFormHarness&)>([](MainFormHarness& harness) {
                   harness.OpenTable(ValueTable, QStringLiteral("again.txt"));
               });
        QTest::newRow("font dialog")
            << std::function<void(MainFormHarness&)>([](MainFormHarness& harness) {
                   // Returning true closes the font dialog as accepted.
                   harness.Dialogs.AnswerFont([](TFontDialog&) { return true; });
                   harness.Action("FontMenuItem").trigger();
               });
        QTest::newRow("font dialog applied, then cancelled")
            << std::function<void(MainFormHarness&)>([](MainFormHarness& harness) {
                   // Applies the font while the dialog is still open and then cancels, so the path
                   // through Apply is covered without the one through OK.
                   harness.Dialogs.AnswerFont([](TFontDialog& dialog) {
                       dialog.OnApply();
                       return false;
                   });
                   harness.Action("FontMenuItem").trigger();
               });
        QTest::newRow("failed load, then a load")
            << std::function<void(MainFormHarness&)>([](MainFormHarness& harness) {
                   // The load asks for the file first and shows its error box afterwards, so both
                   // answers must be waiting.
                   harness.Dialogs.AnswerOpen(harness.Game.DatabaseDir() +
                                              QStringLiteral("missing.txt"));
                   harness.Dialogs.AnswerMessage(mrOk);
                   harness.Action("OpenMenuItem").trigger();
                   harness.OpenTable(ValueTable, QStringLiteral("again.txt"));
               });
    }
    void keysReachTheGridAfterEveryLoadAndDialog()
    {
        QFETCH(std::function<void(MainFormHarness&)>, before);
        MainFormHarness harness;
        // Only an active window has a focus widget; without this wait the keys could arrive before
        // there is one.
        QVERIFY(QTest::qWaitForWindowActive(&harness.Form()));
        harness.OpenTable(ValueTable);
        before(harness);
        // An answer left over here would mean that a dialog of the preceding step never appeared.
        QVERIFY(harness.Dialogs.AllAnswered());

        // Real key events go to whatever has the window's focus.
        QWindow* window = harness.Form().windowHandle();
        // Two presses extend the selection from row 2 to rows 2, 3 and 4. The modified cells below
        // show whether both reached the grid.
        QTest::keyClick(window, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(window, Qt::Key_Down, Qt::ShiftModifier);
        // The handler plays the user: it picks the first operation, enters 2 and presses OK. The
        // click sets the dialog's result, so it must come before result() is read.
        harness.Dialogs.AnswerModal([](QDialog& form) {
            form.findChild<QComboBox*>(QStringLiteral("OperationTypeComboBox"))->setCurrentIndex(0);
            form.findChild<QLineEdit*>(QStringLiteral("ValueLabeledEdit"))
                ->setText(QStringLiteral("2"));
            form.findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
            return form.result();
        });
        harness.Action("ModifyMenuItem").trigger();

        const TStringGrid& grid = harness.Grid();
        // The first operation multiplies: 1, 2 and 3 become 2, 4 and 6. Had one key been lost, row
        // 4 would still hold 3.
        QCOMPARE(CellOf(grid, 2, 2), QByteArray("2"));
        QCOMPARE(CellOf(grid, 2, 3), QByteArray("4"));
        QCOMPARE(CellOf(grid, 2, 4), QByteArray("6"));
        // Row 5 lies outside the selection and keeps its 4.
        QCOMPARE(CellOf(grid, 2, 5), QByteArray("4"));

        // The dialog gave the focus back too: the next key moves the current cell.
        QTest::keyClick(window, Qt::Key_Down);
        // The current cell was in row 4, the end of the extended selection, so one step down leads
        // to 5.
        QCOMPARE(grid.Row(), 5);
    }

    void longWorkShowsTheWaitCursor_data()
    {
        // Each row is a command that may take long; the test watches the cursor while it runs.
        QTest::addColumn<std::function<void(MainFormHarness&)>>("work");
        QTest::newRow("open") << std::function<void(MainFormHarness&)>(
            [](MainFormHarness& harness) {
                harness.OpenTable(ValueTable, QStringLiteral("again.txt"));
            });
        QTest::newRow("save") << std::function<void(MainFormHarness&)>(
            [](MainFormHarness& harness) {
                harness.Dialogs.AnswerSave(harness.Game.DatabaseDir() +
                                           QStringLiteral("saved.txt"));
                harness.Action("SaveAsMenuItem").trigger();
            });
        QTest::newRow("font") << std::function<void(MainFormHarness&)>(
            [](MainFormHarness& harness) {
                harness.Dialogs.AnswerFont([](TFontDialog&) { return true; });
                harness.Action("FontMenuItem").trigger();
            });
        QTest::newRow("modify") << std::function<void(MainFormHarness&)>(
            [](MainFormHarness& harness) {
                // Accepts the dialog with the values it opens with, as only the cursor is checked
                // and not the changed cells.
                harness.Dialogs.AnswerModal([](QDialog& form) {
                    form.findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
                    return form.result();
                });
                harness.Action("ModifyMenuItem").trigger();
            });
    }
    void longWorkShowsTheWaitCursor()
    {
        QFETCH(std::function<void(MainFormHarness&)>, work);
        MainFormHarness harness;
        harness.OpenTable(ValueTable);
        // The window is repainted before the work, by the event loop it then
        // runs once; a timer due at once sees the cursor in that run.
        std::optional<Qt::CursorShape> shown;
        // Set up after the first load, whose own run of the event loop would otherwise use up the
        // single shot before the work begins.
        QTimer::singleShot(0, &harness.Form(), [&shown] {
            // overrideCursor() is null when no override is set. In that case, or if the timer
            // never fires during the work, shown stays empty and the comparison fails.
            if (const QCursor* cursor = QApplication::overrideCursor())
                shown = cursor->shape();
        });
        work(harness);
        QVERIFY(harness.Dialogs.AllAnswered());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
        QCOMPARE(shown, std::optional<Qt::CursorShape>(Qt::WaitCursor));
        // Each override must be taken back. One left on the application's stack would keep the
        // wait cursor on screen after the work.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void aLargeFileShowsItsLoadProgress()
    {
        MainFormHarness harness;
        // A thousand rows give the loader enough steps to report its percentage many times.
        QByteArray table = "Name\tValue\r\n";
        for (int row = 1; row <= 1000; ++row)
            table += "Item\t" + QByteArray::number(row) + "\r\n";
        QStringList shown;
        bool busyWhileShown = true;
        connect(harness.Form().findChild<TStatusBar*>(QStringLiteral("StatusBar")),
                &TStatusBar::PanelTextChanged, this, [&](int index, const QString& text) {
                    // Panel 1 also shows the file name, so other texts are passed over and only
                    // progress reports are collected.
                    if (index != 1 || !text.startsWith(QStringLiteral("Loading... ")))
                        return;
                    shown << text;
                    const QCursor* cursor = QApplication::overrideCursor();
                    // Once false, the flag stays false, so a single report without the wait cursor
                    // is enough to fail the test.
                    busyWhileShown = busyWhileShown && cursor && cursor->shape() == Qt::WaitCursor;
                });

        // The file is one byte short of the threshold, so it loads without reports.
        harness.Form().Document().SetProgressFileSize(table.size() + 1);
        harness.OpenTable(table);
        QCOMPARE(shown, QStringList());

        // Now the file has exactly the threshold's size, which is enough: the limit is inclusive.
        harness.Form().Document().SetProgressFileSize(table.size());
        harness.OpenTable(table, QStringLiteral("large.txt"));
        QVERIFY(busyWhileShown);
        QVERIFY2(shown.size() >= 50, qPrintable(shown.join(QLatin1Char(','))));
        QCOMPARE(shown.last(), QStringLiteral("Loading... 100%"));
        // Starts below zero so that a first report of 0% also counts as a rise.
        int last = -1;
        for (const QString& text : shown) {
            // "Loading... " is 11 characters long. From "Loading... 42%" that leaves "42%", and
            // without its last character 42.
            const int percent = text.mid(11).chopped(1).toInt();
            // Strictly rising, so a percentage is never shown twice and never goes back.
            QVERIFY2(percent > last, qPrintable(text));
            last = percent;
        }
        // The file name takes the place of the last progress text once the load is over.
        QVERIFY(harness.PanelText(1).endsWith(QStringLiteral("large.txt")));
    }

    void exitClosesTheWindowWhenNothingIsModified()
    {
        MainFormHarness harness;
        harness.OpenTable("Name\tHP\r\nWolf\t1\r\n");
        harness.Action("ExitMenuItem").trigger();
        QVERIFY(!harness.Form().isVisible());
        // The one dialog asked for is the open dialog of the load; leaving with nothing modified
        // asks no question.
        QVERIFY(harness.Dialogs.Asked.size() == 1);
    }

    void captionNamesTheTableAndItsChanges()
    {
        MainFormHarness harness;
        TFormMain& form = harness.Form();
        QCOMPARE(form.windowTitle(), QStringLiteral("Skarrow Dravel Editor"));
        QVERIFY2(EmptyWindowHint(form).contains(QStringLiteral("Ctrl+O")), "how to open a table");
        harness.OpenTable(ValueTable, QStringLiteral("monsters.txt"));
        QCOMPARE(form.windowTitle(), QStringLiteral("monsters.txt - Skarrow Dravel Editor"));
        // The hint is for the empty window only and goes when a table opens.
        QCOMPARE(EmptyWindowHint(form), QString());
        harness.EditCurrentCell(QStringLiteral("9"));
        QCOMPARE(form.windowTitle(), QStringLiteral("monsters.txt* - Skarrow Dravel Editor"));
        // Undoing the only edit brings back the state on disk, so the star goes without a save.
        harness.Action("UndoMenuItem").trigger();
        QCOMPARE(form.windowTitle(), QStringLiteral("monsters.txt - Skarrow Dravel Editor"));
        // Edits again so that Save As starts from a modified table; it must both clear the star
        // and put the new name in the caption.
        harness.EditCurrentCell(QStringLiteral("8"));
        harness.Dialogs.AnswerSave(harness.Game.DatabaseDir() + QStringLiteral("copy.txt"));
        harness.Action("SaveAsMenuItem").trigger();
        QCOMPARE(form.windowTitle(), QStringLiteral("copy.txt - Skarrow Dravel Editor"));
    }

    // Real key events over a table with gaps, from the first data cell on.
    void keysMoveOverEmptyCells()
    {
        MainFormHarness harness;
        // Data from column 2, row 2: "1 2 _ 4" in the first row, empty cells below.
        harness.OpenTable("Name\tA\tB\tC\tD\r\nWolf\t1\t2\t\t4\r\nBear\r\nOrc\t5\r\n");
        TStringGrid& grid = harness.Grid();
        // Key events are sent to the grid below, but the later check that Tab did not move the
        // focus away needs it to be there first.
        grid.setFocus();
        struct Step {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        // Ctrl with an arrow runs to the end of a filled stretch, then over a gap to the next
        // filled cell, and to the grid's edge if there is none: from 2,2 to 3,2, over empty column
        // 4 to 5,2, then to 19,2. Shift+Tab reaches Qt widgets as Key_Backtab, so it is sent that
        // way.
        const Step steps[] = {
            {Qt::Key_Right, Qt::ControlModifier}, {Qt::Key_Right, Qt::ControlModifier},
            {Qt::Key_Right, Qt::ControlModifier}, {Qt::Key_Left, Qt::ControlModifier},
            {Qt::Key_Down, Qt::ControlModifier},  {Qt::Key_Tab, Qt::NoModifier},
            {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Up, Qt::ControlModifier},
            {Qt::Key_Left, Qt::ControlModifier},  {Qt::Key_Down, Qt::ControlModifier},
        };
        QStringList visited;
        for (const Step& step : steps) {
            QTest::keyClick(&grid, step.key, step.modifiers);
            visited << QStringLiteral("%1,%2").arg(grid.Col()).arg(grid.Row());
        }
        QCOMPARE(visited, (QStringList{u"3,2"_s, u"5,2"_s, u"19,2"_s, u"5,2"_s, u"5,4"_s, u"6,4"_s,
                                       u"5,4"_s, u"5,2"_s, u"3,2"_s, u"3,4"_s}));
        // By default Qt uses Tab to pass the focus on; here it must move the cell and leave the
        // focus in the grid.
        QVERIFY(grid.hasFocus());
        // With Shift the jump extends the selection instead. Row 4 is empty from column 3 on, so
        // it reaches the last column, 19.
        QTest::keyClick(&grid, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(grid.Selection(), (TGridRect{3, 4, 19, 4}));
    }

    void settingsAreRememberedBetweenRuns()
    {
        // Declared first, so the folder is removed last, after both windows and their settings are
        // done with it.
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("settings.ini"));
        QString tablePath;
        QFont chosen;
        {
            // Declared before the harness and so destroyed after it: the form works with these
            // settings as long as it exists.
            UserSettings settings(file);
            MainFormHarness harness;
            harness.Form().UseSettings(settings);
            // Kept beyond this window's game directory.
            tablePath = folder.filePath(QStringLiteral("a&b.txt"));
            QFile table(tablePath);
            QVERIFY(table.open(QIODevice::WriteOnly));
            table.write(ValueTable);
            table.close();
            harness.Open(tablePath);
            harness.Form().resize(640, 420);
            harness.Dialogs.AnswerFont([&chosen](TFontDialog& dialog) {
                // Five points more than the window's own font, so finding the size again later
                // cannot be chance.
                dialog.Font.Font.setPointSize(dialog.Font.Font.pointSize() + 5);
                chosen = dialog.Font.Font;
                return true;
            });
            harness.Action("FontMenuItem").trigger();
            // Closes the first window before anything reads the file again. The block then
            // destroys it and its settings, and the second half has only the file to go by.
            QVERIFY(harness.Form().close());
        }
        UserSettings settings(file);
        MainFormHarness harness;
        // After the File menu's own items, empty until there are settings.
        const QList<QAction*> fileActions =
            harness.Form().findChild<QMenu*>(QStringLiteral("FileMenuItem"))->actions();
        const QAction* recentMenu =
            harness.Form().findChild<QMenu*>(QStringLiteral("RecentTablesMenuItem"))->menuAction();
        QVERIFY(fileActions.indexOf(recentMenu) >
                fileActions.indexOf(&harness.Action("ExitMenuItem")));
        QCOMPARE(recentMenu->text(), QStringLiteral("Recent &Tables"));
        // A menu without entries is greyed out; attaching the settings fills and enables it.
        QVERIFY(!recentMenu->isEnabled());
        harness.Form().UseSettings(settings);
        QVERIFY(recentMenu->isEnabled());
        QCOMPARE(harness.Form().size(), QSize(640, 420));
        // Compared as text, which covers family, size and style in one check.
        QCOMPARE(harness.Grid().Canvas().Font.Font.toString(), chosen.toString());
        // The leading ampersand makes the digit a mnemonic. The one in a&b.txt is doubled, since a
        // single one would vanish from the text and underline the b.
        QCOMPARE(
            RecentTableCaptions(harness.Form()),
            QStringList{u"&1 "_s + QDir::toNativeSeparators(tablePath).replace(u"&"_s, u"&&"_s)});
        // Triggers the entry as a click would. The file must be found by its real path, not by the
        // caption with its number and doubled ampersand.
        harness.Form()
            .findChild<QMenu*>(QStringLiteral("RecentTablesMenuItem"))
            ->actions()
            .constFirst()
            ->trigger();
        QCOMPARE(harness.Form().CurrentFileName(), tablePath);
        QVERIFY(harness.Form().DatabaseLoaded());
    }

    void recentTablesKeepTheLastEightOnce()
    {
        QTemporaryDir folder;
        UserSettings settings(folder.filePath(QStringLiteral("settings.ini")));
        // Ten additions leave the newest eight, 10 down to 3; 1 and 2 have been pushed out.
        for (int i = 1; i <= 10; ++i)
            settings.AddRecentTable(QStringLiteral("/t/%1.txt").arg(i));
        // 5 is still in the list, so it moves to the front instead of appearing twice, and the
        // count stays at eight.
        settings.AddRecentTable(QStringLiteral("/t/5.txt"));
        QCOMPARE(settings.RecentTables(),
                 (QStringList{u"/t/5.txt"_s, u"/t/10.txt"_s, u"/t/9.txt"_s, u"/t/8.txt"_s,
                              u"/t/7.txt"_s, u"/t/6.txt"_s, u"/t/4.txt"_s, u"/t/3.txt"_s}));
    }

    // Eight tables are kept; a ninth pushes out the oldest.
    void recentTablesKeepEightAtMost_data()
    {
        QTest::addColumn<int>("added");
        QTest::addColumn<QStringList>("kept");
        QStringList eight;
        // Counts down because the newest table comes first.
        for (int i = 8; i >= 1; --i)
            eight << QStringLiteral("/t/%1.txt").arg(i);
        QTest::newRow("eight") << 8 << eight;
        // The first seven of the eight are 8 down to 2, so 9 goes in front and 1 drops out.
        QTest::newRow("nine") << 9 << (QStringList{u"/t/9.txt"_s} + eight.mid(0, 7));
    }
    void recentTablesKeepEightAtMost()
    {
        QFETCH(int, added);
        QFETCH(QStringList, kept);
        QTemporaryDir folder;
        UserSettings settings(folder.filePath(QStringLiteral("settings.ini")));
        for (int i = 1; i <= added; ++i)
            settings.AddRecentTable(QStringLiteral("/t/%1.txt").arg(i));
        QCOMPARE(settings.RecentTables(), kept);
    }

    void recentTablesShortenLongPaths()
    {
        QTemporaryDir folder;
        UserSettings settings(folder.filePath(QStringLiteral("settings.ini")));
        // 6 + 280 + 14 = 300 characters, which would make the menu far too wide if shown in full.
        const QString longPath = QStringLiteral("/mods/") + QString(280, QLatin1Char('d')) +
                                 QStringLiteral("/Creatures.txt");
        settings.AddRecentTable(longPath);
        MainFormHarness harness;
        harness.Form().UseSettings(settings);
        const QMenu* menu =
            harness.Form().findChild<QMenu*>(QStringLiteral("RecentTablesMenuItem"));
        const QString caption = RecentTableCaptions(harness.Form()).constFirst();
        // The shortening has to spare the file name, the part that tells one table from another.
        QVERIFY2(caption.endsWith(QDir::toNativeSeparators(u"/Creatures.txt"_s)),
                 qPrintable(caption));
        QVERIFY(caption.contains(u"..."_s));
        QVERIFY2(menu->sizeHint().width() < 600,
                 qPrintable(QString::number(menu->sizeHint().width())));
    }

    // Tables remembered as text before names were kept as bytes still open.
    void recentTablesKeptAsTextAreRead()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("settings.ini"));
        QFile ini(file);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The bytes C3 B6 are the UTF-8 form of U+00F6. A comma parts the two names, and the space
        // after it must not become part of the second.
        ini.write("[Tables]\nRecent=/t/W\xC3\xB6lfe.txt, /t/b.txt\n");
        ini.close();
        UserSettings settings(file);
        QCOMPARE(settings.RecentTables(), (QStringList{u"/t/W\u00F6lfe.txt"_s, u"/t/b.txt"_s}));
        // An entry read from the text form equals the same path added now, so it moves to the
        // front and is not listed twice.
        settings.AddRecentTable(u"/t/b.txt"_s);
        QCOMPARE(settings.RecentTables(), (QStringList{u"/t/b.txt"_s, u"/t/W\u00F6lfe.txt"_s}));
    }

    // Settings that cannot be read or written leave the editor as it is
    // without them, with no message.
    void unusableSettingsChangeNothingElse_data()
    {
        QTest::addColumn<QString>("name");     // in the temporary folder
        QTest::addColumn<QByteArray>("bytes"); // written to it first, unless empty
        QTest::newRow("missing") << QStringLiteral("none/settings.ini") << QByteArray();
        // The length is spelled out because the bytes begin with NUL; without it the array would
        // be empty and the test would write no file at all.
        QTest::newRow("garbage") << QStringLiteral("settings.ini")
                                 << QByteArray("\x00\xff[[[\nGeometry=\x01\x02\n", 18);
        // A path that leads through a regular file can be neither read nor created.
        QTest::newRow("cannot be written: its folder is a file")
            << QStringLiteral("file/settings.ini") << QByteArray();
    }
    void unusableSettingsChangeNothingElse()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        // Made for every row, though only the last one uses it as a folder.
        QFile blocker(folder.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        if (!bytes.isEmpty()) {
            // Lives in this block so that the bytes are flushed and the file closed before
            // UserSettings looks at it.
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        UserSettings settings(folder.filePath(name));
        MainFormHarness harness;
        // Taken before the settings are attached, as the size a window has without them.
        const QSize size = harness.Form().size();
        harness.Form().UseSettings(settings);
        QCOMPARE(harness.Form().size(), size);
        // Opening, editing and saving must work as usual, although remembering the table may fail.
        const QString path = harness.OpenTable(ValueTable);
        harness.EditCurrentCell(QStringLiteral("7"));
        harness.Action("SaveMenuItem").trigger();
        QVERIFY(GameDirectory::ReadFile(path).contains("\r\nA\t7\t"));
        // Closes before the messages are checked, so that a complaint made while closing would be
        // caught too.
        QVERIFY(harness.Form().close());
        QCOMPARE(harness.Dialogs.Messages(), QStringList());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
