/*
 * Drives the main form through a test harness to check undo, redo, the modified state and the
 * change marks on cells. The helpers act as a user does: they queue the answers to dialogs first
 * and then trigger the menu action, because the action opens the dialogs while it runs. Results
 * are read back as saved bytes, cell texts, menu states, panel texts or pixels of the painted
 * grid. The tests build their own harness and load their own table, so no history passes from one
 * to the next. Tables with two header lines put their data at row 3, and those with one at row 2.
 */
#include "FileContents.h"
#include "GridPixels.h"
#include "MainForm.h"
#include "MainFormHarness.h"
#include "TStringGrid.h"
#include "TableDocument.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace GridPixels;
using namespace Qt::StringLiterals;

namespace {

// Loads with 2 fixed columns and 3 fixed rows: the data starts at column 2, row 3.
const QByteArray ItemsTable = "Items\r\n"
                              "Name\tAttack\tBonus\tNote\r\n"
                              "Sword\t12\t50%\tK\xe4lte\r\n"
                              "Axe\t20\t\t7\r\n"
                              "Bow\t8\t25%\tx\r\n";

// The values are the indexes of the entries in OperationTypeComboBox, because Modify passes them
// straight to setCurrentIndex. Reordering the entries of that box means changing these numbers
// too.
enum Operation { Multiply = 0, Set = 2 };

// Clicks the cell, as a user would, and edits it.
void EditCell(MainFormHarness& harness, int col, int row, const QString& text)
{
    // The cell is made current before the click because that scrolls it into view; CellCentre can
    // then give a point that lies on the screen.
    TStringGrid& grid = harness.Grid();
    grid.MoveCurrent(col, row);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, col, row));
    harness.EditCurrentCell(text);
}

// Edit, Modify over the block; every message box is answered OK.
void Modify(MainFormHarness& harness, const TGridRect& block, Operation operation,
            const QString& value, int messageBoxes = 0)
{
    // The block is left, top, right, bottom, all inclusive: {2, 3, 4, 5} is columns 2 to 4 of rows
    // 3 to 5, nine cells. It must be selected before the action is triggered, since the command
    // works on the selection.
    harness.Grid().SetSelection(block);
    // Queued now but run later, when the form opens inside trigger(). The lambda copies operation
    // and value and hands back the form's own result, so a click that did not accept the form
    // would show up.
    harness.Dialogs.AnswerModal([=](QDialog& form) {
        form.findChild<QComboBox*>(u"OperationTypeComboBox"_s)->setCurrentIndex(operation);
        form.findChild<QLineEdit*>(u"ValueLabeledEdit"_s)->setText(value);
        form.findChild<QPushButton*>(u"OkButton"_s)->click();
        return form.result();
    });
    // One answer is queued per expected message. A wrong count shows up in the tests that check
    // AllAnswered, for example when a message that was counted on never came.
    for (int i = 0; i < messageBoxes; ++i)
        harness.Dialogs.AnswerMessage(mrOk);
    harness.Action("ModifyMenuItem").trigger();
}

// File, Save As to a new file in the game directory; returns the bytes written.
QByteArray SaveAs(MainFormHarness& harness, const QString& name)
{
    // The name is appended without a separator, so DatabaseDir() has to end in one. Saving also
    // makes the present table the saved state, yet keeps the undo history, which is why tests can
    // save between an edit and its undo.
    const QString path = harness.Game.DatabaseDir() + name;
    harness.Dialogs.AnswerSave(path);
    harness.Action("SaveAsMenuItem").trigger();
    return Contents(path);
}

// Reads the modified state and at the same time cross-checks the three places that show it. A
// disagreement ends the whole run with qFatal, because QVERIFY returns without a value and cannot
// be used in a function that returns bool.
bool Modified(MainFormHarness& harness)
{
    const bool modified = harness.Form().DatabaseModified();
    // The flag, the panel and Save always agree.
    if (modified != (harness.PanelText(0) == u"MOD"_s) ||
        modified != harness.Action("SaveMenuItem").isEnabled())
        qFatal("DatabaseModified, the MOD panel and Save disagree");
    return modified;
}

// A pixel in the top-right corner of a cell, where its change mark goes,
// off the cell's edge, where the current cell's dotted focus frame may fall.
QColor MarkCorner(const TStringGrid& grid, int col, int row)
{
    // Right is exclusive, so the last pixel column of the cell is Right - 1. With Right = 100 and
    // Top = 20 the pixel read is (98, 21), one pixel in from both edges.
    const TRect rect = grid.CellRect(col, row);
    return PixelAt(grid.Image(), rect.Right - 2, rect.Top + 1);
}

// Repaints first, because the answer comes from the grid's painted image and a stale image would
// show the marks as they were before the last change. A cell counts as marked when its corner
// pixel differs from its background.
bool Marked(TStringGrid& grid, int col, int row)
{
    grid.Repaint();
    return MarkCorner(grid, col, row) != Background(grid, col, row);
}

// The kinds of step that DoStep can take. They differ in what they put into the history: a single
// new text, a text made empty, a block with skipped cells, and a block of percent values.
enum class Step { EditCell, EditToEmpty, ModifyBlock, SetPercentCells };

// Does one undoable step on ItemsTable.
void DoStep(MainFormHarness& harness, Step step)
{
    switch (step) {
    case Step::EditCell:
        // Replaces the "7" of Axe with letters outside ASCII. The euro sign is in Windows-1252 but
        // not in Latin-1, so the text also exercises the conversion on saving.
        EditCell(harness, 4, 4, u"\u00e9t\u00e9 \u20ac"_s);
        break;
    case Step::EditToEmpty:
        // Clears "Kälte", whose 8-bit letter must come back as the same byte when the step is
        // undone.
        EditCell(harness, 4, 3, QString());
        break;
    // Of the nine cells 12, 50%, 20, 7, 8 and 25% hold numbers; "Kälte", "x" and the empty Bonus
    // of Axe do not, so one message reports the shortfall. After Step::EditCell the 7 is text as
    // well, and there is still just one message.
    case Step::ModifyBlock:
        // The text and empty cells are skipped.
        Modify(harness, {2, 3, 4, 5}, Multiply, u"1.5"_s, 1);
        break;
    // Covers the Bonus column: 50%, an empty cell and 25%. The one message queued is for the empty
    // cell, which is not set.
    case Step::SetPercentCells:
        Modify(harness, {3, 3, 3, 5}, Set, u"15%"_s, 1);
        break;
    }
}

// The cells on screen that carry a change mark, row by row.
QList<TGridCoord> MarkedCells(TStringGrid& grid)
{
    // Walks row by row, then column by column, so expected lists must be written in that order to
    // compare equal. Cells scrolled out of view have an empty rectangle and are left out, so the
    // result speaks for the visible part only.
    QList<TGridCoord> cells;
    for (int row = 0; row < grid.RowCount(); ++row)
        for (int col = 0; col < grid.ColCount(); ++col)
            if (!grid.CellRect(col, row).IsEmpty() && Marked(grid, col, row))
                cells << TGridCoord{col, row};
    return cells;
}

} // namespace

// The undo history of cell edits, the saved state it knows, and the marks
// on the cells that differ from the saved table.
class TestUndo : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with the test by the _data suffix and runs the test once per row.
    // The column name must match the name used in QFETCH.
    void undoAndRedoRestoreTheExactBytes_data()
    {
        QTest::addColumn<Step>("step");
        QTest::newRow("Edit Cell, 8-bit letters") << Step::EditCell;
        QTest::newRow("Edit Cell to empty") << Step::EditToEmpty;
        QTest::newRow("Modify over a block") << Step::ModifyBlock;
        QTest::newRow("Set to 15% over percent cells") << Step::SetPercentCells;
    }
    void undoAndRedoRestoreTheExactBytes()
    {
        QFETCH(Step, step);
        MainFormHarness harness;
        harness.OpenTable(ItemsTable);
        // The reference is the table as the program saves it, not the ItemsTable bytes, so the
        // comparison after undo does not depend on how saving writes an unedited table.
        const QByteArray untouched = SaveAs(harness, u"untouched.txt"_s);

        DoStep(harness, step);
        const QByteArray edited = SaveAs(harness, u"edited.txt"_s);
        // Guards the checks below: if the step had done nothing, undo and redo would match
        // trivially.
        QVERIFY(edited != untouched);

        harness.Action("UndoMenuItem").trigger();
        QCOMPARE(SaveAs(harness, u"undone.txt"_s), untouched);
        harness.Action("RedoMenuItem").trigger();
        QCOMPARE(SaveAs(harness, u"redone.txt"_s), edited);
        QVERIFY(harness.Dialogs.Errors.isEmpty());
        QVERIFY(harness.Dialogs.AllAnswered());
    }

    void twoStepsThroughTheShortcuts()
    {
        MainFormHarness harness;
        harness.OpenTable(ItemsTable);
        const QByteArray untouched = SaveAs(harness, u"untouched.txt"_s);
        DoStep(harness, Step::EditCell);
        DoStep(harness, Step::ModifyBlock);
        const QByteArray edited = SaveAs(harness, u"edited.txt"_s);

        // The keys go to the grid and not to the menu actions, so this covers the shortcuts
        // themselves. Two undos take back Modify and then Edit Cell; the two redos use one
        // shortcut each, Ctrl+Y and Ctrl+Shift+Z.
        QTest::keyClick(&harness.Grid(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&harness.Grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(SaveAs(harness, u"undone.txt"_s), untouched);
        QTest::keyClick(&harness.Grid(), Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(&harness.Grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(SaveAs(harness, u"redone.txt"_s), edited);
    }

    void commandsAreCaptionedWithTheirStep()
    {
        MainFormHarness harness;
        harness.OpenTable(ItemsTable);
        // Gives the main menu's and the popup menu's captions in one list, each led by "+" when
        // enabled and "-" when disabled. An action with no step to work on is disabled and falls
        // back to its plain caption.
        const auto captions = [&harness] {
            QStringList texts;
            for (const char* name :
                 {"UndoMenuItem", "RedoMenuItem", "UndoPopupMenuItem", "RedoPopupMenuItem"}) {
                const QAction& action = harness.Action(name);
                texts << (action.isEnabled() ? u"+"_s : u"-"_s) + action.text();
            }
            return texts;
        };
        QCOMPARE(captions(), (QStringList{u"-&Undo"_s, u"-&Redo"_s, u"-&Undo"_s, u"-&Redo"_s}));
        DoStep(harness, Step::EditCell);
        QCOMPARE(captions(), (QStringList{u"+&Undo Edit Cell"_s, u"-&Redo"_s, u"+&Undo Edit Cell"_s,
                                          u"-&Redo"_s}));
        DoStep(harness, Step::ModifyBlock);
        // Undoing from the popup menu must update the main menu's actions as well. Modify moves to
        // the redo side, which leaves Edit Cell as the next step to undo.
        harness.Action("UndoPopupMenuItem").trigger();
        QCOMPARE(captions(), (QStringList{u"+&Undo Edit Cell"_s, u"+&Redo Modify"_s,
                                          u"+&Undo Edit Cell"_s, u"+&Redo Modify"_s}));
        harness.Action("UndoMenuItem").trigger();
        QCOMPARE(captions(), (QStringList{u"-&Undo"_s, u"+&Redo Edit Cell"_s, u"-&Undo"_s,
                                          u"+&Redo Edit Cell"_s}));
    }

    void menusKeepTheirItemsAndAddTheNewOnesAfter()
    {
        MainFormHarness harness;
        // Lists the object names in menu order, including the N entries. The comparisons below are
        // of whole lists, so an item that is added, removed or moved has to be changed here too.
        const auto names = [](const QMenu& menu) {
            QStringList list;
            for (const QAction* action : menu.actions())
                list << action->objectName();
            return list;
        };
        const auto& form = harness.Form();
        QCOMPARE(names(*form.findChild<QMenu*>(u"EditMenuItem"_s)),
                 (QStringList{u"EditCellMenuItem"_s,
                              u"ModifyMenuItem"_s,
                              u"N5"_s,
                              u"UndoMenuItem"_s,
                              u"RedoMenuItem"_s,
                              u"N7"_s,
                              u"CopyMenuItem"_s,
                              u"PasteMenuItem"_s,
                              u"DeleteMenuItem"_s,
                              u"N9"_s,
                              u"FindMenuItem"_s,
                              u"FindNextMenuItem"_s,
                              u"FindPreviousMenuItem"_s,
                              u"GoToRowMenuItem"_s,
                              u"N11"_s,
                              u"InsertRowMenuItem"_s,
                              u"DuplicateRowMenuItem"_s,
                              u"DeleteRowsMenuItem"_s,
                              u"N12"_s,
                              u"CutMenuItem"_s,
                              u"SelectAllMenuItem"_s,
                              u"CopyWithNamesMenuItem"_s,
                              u"N16"_s,
                              u"ReplaceMenuItem"_s,
                              u"N17"_s,
                              u"InsertRowBelowMenuItem"_s,
                              u"PasteByNamesMenuItem"_s}));
        QCOMPARE(names(*form.findChild<QMenu*>(u"ViewMenuItem"_s)),
                 (QStringList{u"FontMenuItem"_s, u"CrossLinesMenuItem"_s, u"ShowChangesMenuItem"_s,
                              u"N15"_s, u"FilterRowsMenuItem"_s, u"SortAscendingMenuItem"_s,
                              u"SortDescendingMenuItem"_s, u"FileOrderMenuItem"_s, u"N19"_s,
                              u"FilterByValueMenuItem"_s, u"ClearFiltersMenuItem"_s}));
        QCOMPARE(names(*form.findChild<QMenu*>(u"DBStringGridPopupMenu"_s)),
                 (QStringList{u"EditCellPopupMenuItem"_s, u"ModifyPopupMenuItem"_s, u"N6"_s,
                              u"UndoPopupMenuItem"_s, u"RedoPopupMenuItem"_s, u"N8"_s,
                              u"CopyPopupMenuItem"_s, u"PastePopupMenuItem"_s, u"N13"_s,
                              u"InsertRowPopupMenuItem"_s, u"DuplicateRowPopupMenuItem"_s,
                              u"DeleteRowsPopupMenuItem"_s, u"N14"_s, u"CutPopupMenuItem"_s,
                              u"SelectAllPopupMenuItem"_s, u"CopyWithNamesPopupMenuItem"_s,
                              u"N18"_s, u"InsertRowBelowPopupMenuItem"_s}));
        QCOMPARE(harness.Action("UndoMenuItem").shortcuts(),
                 QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z)});
        QCOMPARE(harness.Action("RedoMenuItem").shortcuts(),
                 (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
        // Checkable and checked at the start: marks are shown until the user turns them off, which
        // aMarkChangesNothingElseOfTheCell relies on when a single trigger hides them.
        QAction& showChanges = harness.Action("ShowChangesMenuItem");
        QCOMPARE(showChanges.text(), u"Show &Changes"_s);
        QCOMPARE(showChanges.shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
        QVERIFY(showChanges.isCheckable());
        QVERIFY(showChanges.isChecked());
    }

    void editsThatChangeNothingPushNothing()
    {
        MainFormHarness harness;
        harness.OpenTable(ItemsTable);
        // Writes the text that the cell already holds. An edit with no difference must not become
        // a step, or Ctrl+Z would seem to do nothing.
        EditCell(harness, 2, 3, u"12"_s);
        Modify(harness, {3, 4, 3, 4}, Multiply, u"2"_s, 1); // an empty cell
        Modify(harness, {2, 3, 2, 3}, Multiply, u"1"_s);    // "12" stays "12"
        Modify(harness, {2, 3, 2, 3}, Multiply, u"1e4000"_s, 1);
        // The message counts data cells and not grid cells: grid column 2, row 3 is named as row
        // 1, column 1. Of the four edits only the empty cell and the overflow say anything.
        QCOMPARE(harness.Dialogs.Messages(),
                 (QStringList{u"Only 0 of 1 cells modified!"_s,
                              u"Result out of range at Attack of Sword (row 1, column 1)!"_s}));
        QVERIFY(!harness.Action("UndoMenuItem").isEnabled());
        QVERIFY(!Modified(harness));
        QVERIFY(harness.Dialogs.AllAnswered());
    }

    // Steps: e = Edit Cell, s = save, f = failed save, u = undo, r = redo.
    void modifiedFollowsTheSavedState_data()
    {
        // Both strings run in parallel, one digit per step, where 1 means modified. In "esur" the
        // edit gives 1, the save 0, the undo leaves the saved state for 1, and the redo comes back
        // to it for 0.
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("modifiedAfterEach");
        QTest::newRow("undo back to the loaded table") << u"eur"_s << u"101"_s;
        QTest::newRow("two edits, two undos") << u"eeuu"_s << u"1110"_s;
        QTest::newRow("undo past a save, redo to it") << u"esur"_s << u"1010"_s;
        QTest::newRow("undo twice past a save") << u"eesuurr"_s << u"1101110"_s;
        QTest::newRow("a failed save is not the saved state") << u"efu"_s << u"110"_s;
        // The new edit discards the undone step that led to the saved table. The last undo
        // therefore reaches the loaded table, which is not the saved one, and the state stays 1.
        QTest::newRow("an edit after undo loses the saved state") << u"esueu"_s << u"10111"_s;
    }
    void modifiedFollowsTheSavedState()
    {
        QFETCH(QString, steps);
        QFETCH(QString, modifiedAfterEach);
        MainFormHarness harness;
        harness.OpenTable(ItemsTable);
        int edits = 0;
        QString modified;
        for (const QChar step : steps) {
            switch (step.unicode()) {
            case 'e':
                // Edits go down the Attack column in turn: 100 into row 3, 101 into row 4, 102
                // into row 5, then row 3 again. The number grows with each edit, so none repeats
                // the text in its cell and each one makes a step.
                EditCell(harness, 2, 3 + edits % 3, QString::number(100 + edits));
                ++edits;
                break;
            case 's':
                SaveAs(harness, u"saved.txt"_s);
                break;
            case 'f':
                // The folder "missing" is not there, so writing fails and an error message has to
                // be answered. The failed save must leave the table modified.
                harness.Dialogs.AnswerSave(harness.Game.ExeDir() + u"missing/saved.txt"_s);
                harness.Dialogs.AnswerMessage(mrOk);
                harness.Action("SaveAsMenuItem").trigger();
                break;
            case 'u':
                harness.Action("UndoMenuItem").trigger();
                break;
            case 'r':
                harness.Action("RedoMenuItem").trigger();
                break;
            }
            modified += Modified(harness) ? u'1' : u'0';
        }
        QCOMPARE(modified, modifiedAfterEach);
        QVERIFY(harness.Dialogs.AllAnswered());
        // Closing asks to save exactly when the table is modified.
        if (modified.endsWith(u'1'))
            harness.Dialogs.AnswerMessage(mrNo);
        // When the table is modified a No is queued, and AllAnswered below shows that the question
        // really came. With no change nothing is queued.
        harness.Form().close();
        QVERIFY(harness.Dialogs.Errors.isEmpty());
        QVERIFY(harness.Dialogs.AllAnswered());
    }

    void loadingForgetsTheHistory_data()
    {
        QTest::addColumn<bool>("loads");
        QTest::newRow("successful load") << true;
        QTest::newRow("failed load") << false;
    }
    void loadingForgetsTheHistory()
    {
        QFETCH(bool, loads);
        MainFormHarness harness;
        // OpenTable returns the path of the loaded file, needed at the end to show that a failed
        // load leaves the current file name alone.
        const QString path = harness.OpenTable(ItemsTable);
        DoStep(harness, Step::EditCell);
        // The second table has the same content under another name, so a difference in the undo
        // state comes from loading and not from the data.
        const QString other = harness.Game.WriteTable(u"other.txt"_s, ItemsTable);
        harness.Dialogs.AnswerOpen(loads ? other : harness.Game.DatabaseDir() + u"gone.txt"_s);
        if (!loads)
            harness.Dialogs.AnswerMessage(mrOk); // Error opening file!
        harness.Action("OpenMenuItem").trigger();
        // A table loaded in its tab has no history; a failed load keeps the shown one's.
        QCOMPARE(harness.Action("UndoMenuItem").isEnabled(), !loads);
        QVERIFY(!harness.Action("RedoMenuItem").isEnabled());
        // After a successful load the form shows an unedited table; after a failed one it still
        // shows the edited table with its step.
        QCOMPARE(Modified(harness), !loads);
        QCOMPARE(harness.Form().CurrentFileName(), loads ? other : path);
        QVERIFY(harness.Form().DatabaseLoaded());
        QVERIFY(harness.Dialogs.AllAnswered());
    }

    void undoSelectsAndShowsTheCellsConcerned()
    {
        MainFormHarness harness;
        OpenTable(harness, ItemTable(200, 30));
        TStringGrid& grid = harness.Grid();
        // The widths are taken before the edit. Multiplying by 1000000 makes the texts longer, so
        // a column refitted to its content would show up in the comparison at the end.
        std::vector<int> widths;
        for (int col = 0; col < grid.ColCount(); ++col)
            widths.push_back(grid.ColWidths(col));
        const TGridRect block{3, 4, 5, 6};
        Modify(harness, block, Multiply, u"1000000"_s);
        // Goes to the far corner of the large table so that the block scrolls out of view. The
        // check below proves that it has, as otherwise undo would have nothing to scroll back to.
        grid.MoveCurrent(grid.ColCount() - 1, grid.RowCount() - 1);
        QVERIFY(grid.CellRect(3, 4).IsEmpty());

        harness.Action("UndoMenuItem").trigger();
        QCOMPARE(grid.Selection(), block);
        // The top-left cell of the block becomes the current one, and the check of (5, 6) shows
        // that the opposite corner is on screen too.
        QCOMPARE((TGridCoord{grid.Col(), grid.Row()}), (TGridCoord{3, 4}));
        QVERIFY(!grid.CellRect(5, 6).IsEmpty());
        QVERIFY(!harness.Action("EditCellMenuItem").isEnabled()); // a block is selected

        grid.MoveCurrent(grid.ColCount() - 1, grid.RowCount() - 1);
        harness.Action("RedoMenuItem").trigger();
        QCOMPARE(grid.Selection(), block);
        QVERIFY(!grid.CellRect(3, 4).IsEmpty());
        // Neither the edit nor its undo and redo refit a column.
        for (int col = 0; col < grid.ColCount(); ++col)
            QCOMPARE(grid.ColWidths(col), widths[std::size_t(col)]);
    }

    // A block of sorted rows is apart in file order: undo selects exactly the
    // step's cells there, the first row's when they stand apart, and says so.
    void undoSelectsTheStepsRowsInTheViewShownNow_data()
    {
        QTest::addColumn<QString>("viewAtUndo"); // the View command chosen before Ctrl+Z
        QTest::addColumn<TGridRect>("selection");
        QTest::addColumn<QString>("status");
        // Sorted by level the first four rows are file rows 7, 5, 1 and 2.
        QTest::newRow("file order") << u"FileOrderMenuItem"_s << TGridRect{2, 2, 2, 2}
                                    << u"The step's 4 cells are in 4 rows apart; the first "
                                       "row's cells are selected."_s;
        // After the edit the four changed levels are all 5, below 8, 9, 10 and 11. Sorted
        // ascending they fill rows 2 to 5, and descending rows 6 to 9, so in both cases they stand
        // together as one block.
        QTest::newRow("sorted again")
            << u"SortAscendingMenuItem"_s << TGridRect{2, 2, 2, 5} << QString();
        // Descending they are the last four, in another order.
        QTest::newRow("sorted the other way")
            << u"SortDescendingMenuItem"_s << TGridRect{2, 6, 2, 9} << QString();
    }
    void undoSelectsTheStepsRowsInTheViewShownNow()
    {
        QFETCH(QString, viewAtUndo);
        QFETCH(TGridRect, selection);
        QFETCH(QString, status);
        MainFormHarness harness;
        // Ascending, the levels run G1, E2, A3, B4, D8, C9, F10, H11, so the edit of rows 2 to 5
        // reaches G, E, A and B. In file order these stand in grid rows 8, 6, 2 and 3, and the
        // selection falls back to A's cell in row 2.
        harness.OpenTable("Name\tLevel\r\nA\t3\r\nB\t4\r\nC\t9\r\nD\t8\r\nE\t2\r\n"
                          "F\t10\r\nG\t1\r\nH\t11\r\n");
        TStringGrid& grid = harness.Grid();
        harness.Action("SortAscendingMenuItem").trigger();
        Modify(harness, {2, 2, 2, 5}, Set, u"5"_s);
        harness.Action(viewAtUndo.toLatin1().constData()).trigger();
        // Joins name and level of each data row in the order shown, such as "A3 B4 C9", so one
        // comparison covers both the values and the order of the rows.
        const auto levels = [&grid] {
            QByteArrayList levels;
            for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
                levels << CellOf(grid, 1, row) + CellOf(grid, 2, row);
            return levels.join(' ');
        };
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(grid.Selection(), selection);
        // An empty status in the data means that undo has nothing to say and the panel shows the
        // path of the current file as usual.
        QCOMPARE(harness.PanelText(1),
                 status.isEmpty() ? QDir::toNativeSeparators(harness.Form().CurrentFileName())
                                  : status);
        const QByteArray undone = levels();
        QTest::keyClick(&grid, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(grid.Selection(), selection);
        QTest::keyClick(&grid, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(levels(), undone);
        // None of the original levels contains a 5, so a 5 left in the text would be a cell that
        // undo missed. G1 is looked for without a following blank because it may be the last row.
        QVERIFY(undone.contains("A3 ") && undone.contains("G1") && !undone.contains("5"));
    }

    void undoAndRedoRepaintOnlyTheChangedRowsFromTheChange()
    {
        MainFormHarness harness;
        OpenTable(harness, ItemTable(20, 8));
        TStringGrid& grid = harness.Grid();
        EditCell(harness, 4, 5, u"77"_s);
        // Paints what the edit itself left pending before the handler is wrapped, so that only the
        // repaints of undo and redo are recorded.
        grid.Repaint();
        std::vector<TGridCoord> asked;
        // The init-capture copies the present handler before the new one is assigned. The wrapper
        // thus calls the original drawing code and not itself.
        grid.OnDrawCell = [&asked, draw = grid.OnDrawCell](TStringGrid& sender, int col, int row,
                                                           const TRect& rect,
                                                           TGridDrawState state) {
            asked.push_back({col, row});
            draw(sender, col, row, rect, state);
        };
        for (const char* command : {"UndoMenuItem", "RedoMenuItem"}) {
            asked.clear();
            harness.Action(command).trigger();
            // repaint() paints at once instead of waiting for the event loop, so the recorded
            // cells are complete when they are checked.
            grid.viewport()->repaint();
            QVERIFY(!asked.empty());
            // A text may run on into the cells to its right, which are repainted too.
            for (const TGridCoord cell : asked)
                QVERIFY2(cell.Y == 5 && cell.X >= 4,
                         qPrintable(u"%1: cell %2,%3"_s.arg(QLatin1StringView(command))
                                        .arg(cell.X)
                                        .arg(cell.Y)));
        }
    }

    void oldestStepsAreDroppedBeyondTheMemoryLimit()
    {
        MainFormHarness harness;
        harness.OpenTable(ItemsTable);
        EditCell(harness, 2, 3, u"101"_s);
        // With a single edit in the history its size is the size of one step, and the limit below
        // is then exactly three such steps.
        const std::size_t stepSize = harness.Form().Document().UndoByteSize();
        harness.Form().Document().SetUndoByteLimit(3 * stepSize);
        EditCell(harness, 2, 4, u"102"_s);
        EditCell(harness, 2, 5, u"103"_s);
        QVERIFY(!harness.PanelText(1).contains(u"dropped"_s));
        // The fourth step goes over the limit and pushes out the first one, which is when the
        // panel says so. The fifth pushes out the second, but the panel shows the file again: the
        // notice is not repeated.
        EditCell(harness, 3, 3, u"104"_s);
        QCOMPARE(harness.PanelText(1), u"Oldest undo steps dropped to save memory"_s);
        EditCell(harness, 3, 4, u"105"_s);
        QVERIFY(harness.PanelText(1).endsWith(u"table.txt"_s));
        QCOMPARE(harness.Form().Document().UndoByteSize(), 3 * stepSize);

        int undone = 0;
        // Undoes until the action is disabled, counting the steps. The edits to 105, 104 and 103
        // are taken back, so (2, 5) returns to "8".
        for (; harness.Action("UndoMenuItem").isEnabled(); ++undone)
            harness.Action("UndoMenuItem").trigger();
        QCOMPARE(undone, 3);
        // The two oldest edits stay.
        QCOMPARE(harness.Grid().Cells(2, 3), "101");
        QCOMPARE(harness.Grid().Cells(2, 4), "102");
        QCOMPARE(harness.Grid().Cells(2, 5), "8");
        // The step that led away from the loaded table is gone, so even with an empty history the
        // table counts as modified.
        QVERIFY(Modified(harness));
    }

    // Marks stay with their rows on screen; an added row is marked in its
    // number cell.
    void marksMoveWithTheirRows()
    {
        MainFormHarness harness;
        OpenTable(harness, ItemsTable);
        TStringGrid& grid = harness.Grid();
        const auto markedCells = [&grid] { return MarkedCells(grid); };
        // Marks the Attack of Axe in row 4. The row inserted at row 3 then pushes Axe to row 5 and
        // its mark goes along; deleting Axe takes the mark away, and undoing the deletion brings
        // it back.
        EditCell(harness, 2, 4, u"21"_s);
        grid.MoveCurrent(2, 3);
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(markedCells(), (QList<TGridCoord>{{0, 3}, {2, 5}}));
        grid.MoveCurrent(2, 5);
        QTest::keyClick(&grid, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(markedCells(), (QList<TGridCoord>{{0, 3}}));
        harness.Action("UndoMenuItem").trigger();
        QCOMPARE(markedCells(), (QList<TGridCoord>{{0, 3}, {2, 5}}));
        harness.Action("UndoMenuItem").trigger();
        QCOMPARE(markedCells(), (QList<TGridCoord>{{2, 4}}));
        // Saves the table with 21 in it but without the inserted row. Redo then marks just the
        // added row, because the 21 is now the saved text.
        SaveAs(harness, u"saved.txt"_s);
        harness.Action("RedoMenuItem").trigger();
        QCOMPARE(markedCells(), (QList<TGridCoord>{{0, 3}}));
    }

    void marksShowTheCellsThatDifferFromTheSavedTable()
    {
        MainFormHarness harness;
        OpenTable(harness, ItemsTable);
        TStringGrid& grid = harness.Grid();
        const auto markedCells = [&grid] { return MarkedCells(grid); };
        QCOMPARE(markedCells(), QList<TGridCoord>());
        Modify(harness, {2, 3, 3, 5}, Multiply, u"2"_s, 1); // (3, 4) is empty
        EditCell(harness, 4, 5, u"y"_s);
        // In the scan order of MarkedCells, with (4, 5) last. That lets first(5) stand for the
        // cells of the Modify step alone.
        const QList<TGridCoord> changed{{2, 3}, {3, 3}, {2, 4}, {2, 5}, {3, 5}, {4, 5}};
        QCOMPARE(markedCells(), changed);

        // Typing the saved text again is a step of its own but removes the mark, since marks
        // compare texts and do not count edits.
        EditCell(harness, 4, 5, u"x"_s); // back to its saved text
        QCOMPARE(markedCells(), changed.first(5));
        harness.Action("UndoMenuItem").trigger();
        QCOMPARE(markedCells(), changed);
        // Three edits were made and one is already undone, so two more undos lead back to the
        // loaded table. The redo that follows repeats Modify only.
        harness.Action("UndoMenuItem").trigger();
        harness.Action("UndoMenuItem").trigger();
        QCOMPARE(markedCells(), QList<TGridCoord>());
        harness.Action("RedoMenuItem").trigger();
        QCOMPARE(markedCells(), changed.first(5));

        SaveAs(harness, u"saved.txt"_s);
        QCOMPARE(markedCells(), QList<TGridCoord>());
        // The doubled values are now the saved ones, so undoing Modify makes its five cells differ
        // again, though they are back to their loaded texts.
        harness.Action("UndoMenuItem").trigger(); // away from the saved table again
        QCOMPARE(markedCells(), changed.first(5));
    }

    void aMarkChangesNothingElseOfTheCell_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("markedRow");
        QTest::newRow("plain") << 2 << 3 << false << false;
        QTest::newRow("current and selected") << 2 << 3 << true << false;
        QTest::newRow("in the marked row") << 2 << 3 << false << true;
        // The Bonus of Axe at (3, 4) is empty, so the long text can run on into it. At row 3 the
        // neighbour holds "50%".
        QTest::newRow("text running into the next cell") << 2 << 4 << false << false;
    }
    void aMarkChangesNothingElseOfTheCell()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(bool, selected);
        QFETCH(bool, markedRow);
        MainFormHarness harness;
        OpenTable(harness, ItemsTable);
        TStringGrid& grid = harness.Grid();
        EditCell(harness, col, row, u"a long text that runs on"_s);
        if (markedRow)
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(grid, 0, row));
        // Unless the case wants the cell selected, the current cell moves to (4, 5), away from
        // both tested cells, so the selection colours do not play a part.
        grid.MoveCurrent(selected ? col : 4, selected ? row : 5);

        const TRect rect = grid.CellRect(col, row);
        grid.Repaint();
        // Two pictures of the same state are compared, one with marks and one without. A pixel
        // that differs can then only come from turning the marks off.
        const QImage withMark = grid.Image().copy();
        harness.Action("ShowChangesMenuItem").trigger();
        QVERIFY(!harness.Form().State().ShowChangesOn);
        const QImage withoutMark = grid.Image().copy();
        int differing = 0;
        for (int y = 0; y < withMark.height(); ++y) {
            for (int x = 0; x < withMark.width(); ++x) {
                if (withMark.pixel(x, y) == withoutMark.pixel(x, y))
                    continue;
                ++differing;
                // Only in the top-right corner of the cell, at most 7 by 7.
                QVERIFY2(x >= rect.Right - 7 && x < rect.Right && y >= rect.Top && y < rect.Top + 7,
                         qPrintable(u"pixel %1,%2"_s.arg(x).arg(y)));
            }
        }
        // Without a lower bound the loop would also pass if no mark were painted at all.
        QVERIFY(differing >= 6);
        const QColor mark = PixelAt(withMark, rect.Right - 1, rect.Top);
        QVERIFY(mark != Background(grid, col, row));
        QVERIFY(mark != PixelAt(withMark, rect.Left + 3, rect.Top + 4)); // nor its text colour
    }
};

// Supplies main() and runs the slots. The class is declared in a .cpp file, so the moc output has
// to be included below it for Q_OBJECT to link.
QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
