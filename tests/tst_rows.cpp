/*
 * Drives the main window through its keys, menu commands and mouse, and checks what row editing
 * does to the grid, the undo history, the status bar and the saved bytes. A test builds its own
 * MainFormHarness, opens a small table in it, sets a selection, queues the answers for dialogs the
 * command will raise, and then presses the key. Answers have to be queued first, because the
 * dialog comes up while the key press is still being handled. File results are compared with an
 * earlier save of the same table, rearranged by line index. The clipboard is shared by the tests,
 * so those that paste set it themselves.
 */
#include "FileContents.h"
#include "MainForm.h"
#include "MainFormHarness.h"
#include "TStringGrid.h"
#include "TextMeasure.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The frozen shapes of the game's tables: a title and a heading row above
// one name column; two name columns; a number in the title row, which
// leaves only the number row frozen.
const QByteArray Creatures = "Creatures\r\n"
                             "Name\tLevel\tHit points\r\n"
                             "Wolf\t3\t90\r\n"
                             "Bear\t7\t300\r\n"
                             "Boar\t4\t120\r\n";
// With the number column and two name columns frozen, the first data cell of this table is column
// 3, row 3; in the other two tables the first data column is 2.
const QByteArray Spells = "Spells\r\n"
                          "Spell\tSchool\tMana\r\n"
                          "Fireball\tFire\t119\r\n"
                          "Ice shard\tFrost\t56\r\n"
                          "Mend\tLife\t30\r\n";
// Only grid row 0 is frozen here, so the title line is row 1 and can be selected, deleted or
// inserted at like any data row.
const QByteArray Weapons = "Weapons\t2004\r\n"
                           "Weapon\tClass\tDamage\r\n"
                           "Sword\tBlade\t20\r\n"
                           "Axe\tBlunt\t11\r\n";

// Splits at the line feeds only, so each line keeps its carriage return and can be joined again
// with a plain "\n". The file has to end in a line feed: the split then leaves an empty last
// piece, which is dropped.
QByteArrayList Lines(const QByteArray& file)
{
    QByteArrayList lines = file.split('\n');
    lines.removeLast();
    return lines;
}

// Saves under the name; a save that changes the frozen rows or columns
// asks first and is answered Yes.
QByteArray SaveAs(MainFormHarness& harness, const QString& name, bool headerChanges = false)
{
    // The path and the answer are queued before the trigger, since the save dialog and the
    // question are met inside it. Pass headerChanges only where the question really comes, or its
    // answer is left waiting for a later message.
    const QString path = harness.Game.DatabaseDir() + name;
    harness.Dialogs.AnswerSave(path);
    if (headerChanges)
        harness.Dialogs.AnswerMessage(mrYes);
    harness.Action("SaveAsMenuItem").trigger();
    return Contents(path);
}

// The saved file as lines of the file saved before, by index; -1 an empty line.
QByteArray Rearranged(const QByteArray& saved, const QList<int>& order)
{
    const QByteArrayList lines = Lines(saved);
    // An empty row is written as tabs alone, as many as the first saved line has. With two tabs
    // there, index -1 gives "\t\t\r\n".
    const QByteArray emptyLine = QByteArray(lines.front().count('\t'), '\t') + "\r";
    QByteArray file;
    for (int index : order)
        file += (index < 0 ? emptyLine : lines[index]) + "\n";
    return file;
}

// A right-click at the point of the grid, and the popup menu's command
// chosen with the keyboard.
void ChooseFromPopup(MainFormHarness& harness, const QPoint& point, const char* command)
{
    // The press comes first because it settles the selection that the menu will act on. The
    // context menu event is then sent by hand, as QTest's press does not produce one.
    QWidget* viewport = harness.Grid().viewport();
    QTest::mousePress(viewport, Qt::RightButton, {}, point);
    QAction& action = harness.Action(command);
    // Set up before the menu opens, so that it is already waiting when the menu's events are
    // processed. If no QMenu is up by then it does nothing, and the caller's checks fail because
    // the command did not run.
    QTimer::singleShot(0, viewport, [&action] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            menu->setActiveAction(&action);
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
    QApplication::sendEvent(viewport, &event);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, point);
}

// Gives the grid the focus and sends it the key. QTest offers a key to the shortcuts first, as a
// real press would, so this runs the menu command that owns the combination.
void Press(MainFormHarness& harness, QKeyCombination key)
{
    TStringGrid& grid = harness.Grid();
    grid.setFocus();
    QTest::keyClick(&grid, key.key(), key.keyboardModifiers());
}

// Each name needs a twin for the popup menu, spelled with PopupMenuItem at the end; the test of
// the enabled state derives the one from the other.
const char* const RowCommands[] = {
    "InsertRowMenuItem", "DuplicateRowMenuItem",  "DeleteRowsMenuItem",    "CutMenuItem",
    "SelectAllMenuItem", "CopyWithNamesMenuItem", "InsertRowBelowMenuItem"};

} // namespace

// The test data stores the key column through Qt's metatypes. The declaration has to stand outside
// any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(QKeyCombination)

// Inserting, duplicating and deleting rows, cut, select all and copy with
// the names, through their keys in the main window.
class TestRows : public QObject {
    Q_OBJECT

private slots:
    void rowCommandsSaveTheRowsInTheirNewOrder_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<bool>("headerChanges");
        const auto ctrl = [](Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key); };
        QTest::newRow("insert at the first data row, Ctrl++")
            << Creatures << 3 << 3 << ctrl(Qt::Key_Plus) << QList<int>{0, 1, -1, 2, 3, 4} << true;
        QTest::newRow("insert two at the last row")
            << Spells << 4 << 5 << ctrl(Qt::Key_Plus) << QList<int>{0, 1, 2, -1, -1, 3, 4} << false;
        QTest::newRow("insert at the title row of a table frozen above it")
            << Weapons << 1 << 1 << ctrl(Qt::Key_Plus) << QList<int>{-1, 0, 1, 2, 3} << true;
        const QKeyCombination ctrlAltPlus(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Plus);
        QTest::newRow("insert below the last row, Ctrl+Alt++")
            << Creatures << 5 << 5 << ctrlAltPlus << QList<int>{0, 1, 2, 3, 4, -1} << false;
        QTest::newRow("insert two below the first data rows")
            << Spells << 3 << 4 << ctrlAltPlus << QList<int>{0, 1, 2, 3, -1, -1, 4} << false;
        QTest::newRow("insert below the title row of a table frozen above it")
            << Weapons << 1 << 1 << ctrlAltPlus << QList<int>{0, -1, 1, 2, 3} << false;
        QTest::newRow("duplicate the first data row")
            << Creatures << 3 << 3 << ctrl(Qt::Key_D) << QList<int>{0, 1, 2, 2, 3, 4} << false;
        // The copies follow the block as a block, giving 3, 4, 3, 4 and not 3, 3, 4, 4.
        QTest::newRow("duplicate the last two rows")
            << Spells << 4 << 5 << ctrl(Qt::Key_D) << QList<int>{0, 1, 2, 3, 4, 3, 4} << false;
        QTest::newRow("duplicate the last row")
            << Weapons << 4 << 4 << ctrl(Qt::Key_D) << QList<int>{0, 1, 2, 3, 3} << false;
        QTest::newRow("delete the first data row")
            << Creatures << 3 << 3 << ctrl(Qt::Key_Minus) << QList<int>{0, 1, 3, 4} << false;
        QTest::newRow("delete the last row")
            << Spells << 5 << 5 << ctrl(Qt::Key_Minus) << QList<int>{0, 1, 2, 3} << false;
        // Rows 1 and 2 are the title and the heading line. Without them the file starts at Sword,
        // so this case is asked about twice: for the deletion and again at the save.
        QTest::newRow("delete two rows, answered Yes")
            << Weapons << 1 << 2 << ctrl(Qt::Key_Minus) << QList<int>{2, 3} << true;
    }
    void rowCommandsSaveTheRowsInTheirNewOrder()
    {
        QFETCH(QByteArray, table);
        QFETCH(int, top);
        QFETCH(int, bottom);
        QFETCH(QKeyCombination, key);
        QFETCH(QList<int>, order);
        QFETCH(bool, headerChanges);
        MainFormHarness harness;
        harness.OpenTable(table);
        TStringGrid& grid = harness.Grid();
        const int fixedCols = grid.FixedCols();
        const int fixedRows = grid.FixedRows();
        // The yardstick is the file as the program writes it, not the literal table, so that
        // differences made by saving alone do not count against the command.
        const QByteArray saved = SaveAs(harness, u"saved.txt"_s);
        grid.SetSelection({fixedCols, top, fixedCols, bottom});
        // A single row is deleted without a question, so an answer is queued for several rows
        // only.
        if (key.key() == Qt::Key_Minus && bottom > top)
            harness.Dialogs.AnswerMessage(mrYes);

        Press(harness, key);
        // An answer still waiting here would mean that the expected question was not asked.
        QVERIFY(harness.Dialogs.AllAnswered());
        QCOMPARE(harness.PanelText(0), u"MOD"_s);
        // The command leaves the frozen area of the open grid as it was, even where headerChanges
        // is true; that flag concerns the save alone.
        QCOMPARE(grid.FixedCols(), fixedCols);
        QCOMPARE(grid.FixedRows(), fixedRows);
        // The numbers run on from 1 at the first row that is not frozen. With three frozen rows,
        // row 3 shows 1 and row 6 shows 4, whether the row came from the file or was just added.
        for (int row = fixedRows; row < grid.RowCount(); ++row)
            QCOMPARE(CellOf(grid, 0, row), QByteArray::number(row - fixedRows + 1));
        const QByteArray expected = Rearranged(saved, order);
        QCOMPARE(SaveAs(harness, u"after.txt"_s, headerChanges), expected);

        // The undo history outlives the save before it. No question is expected for the undone
        // file, whose lines suit the frozen rows again; the redone one asks as the first save did.
        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
        QCOMPARE(SaveAs(harness, u"undone.txt"_s), saved);
        // One undo has to empty the history: the command is a single step, however many rows it
        // touched, and the saves add none.
        QVERIFY(!harness.Action("UndoMenuItem").isEnabled());
        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_Y));
        QCOMPARE(SaveAs(harness, u"redone.txt"_s, headerChanges), expected);
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    void duplicatesBecomeTheSelection()
    {
        MainFormHarness harness;
        harness.OpenTable(Creatures);
        TStringGrid& grid = harness.Grid();
        // A TGridRect lists left, top, right and bottom. Wolf and Bear are selected in rows 3 and
        // 4, so their copies take rows 5 and 6 and push Boar from 5 to 7.
        grid.SetSelection({2, 3, 3, 4});
        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_D));
        QCOMPARE(grid.Selection(), (TGridRect{2, 5, 3, 6}));
        // The frozen name cells are copied too.
        QCOMPARE(CellOf(grid, 1, 5), QByteArray("Wolf"));
        QCOMPARE(CellOf(grid, 1, 6), QByteArray("Bear"));
        QCOMPARE(CellOf(grid, 1, 7), QByteArray("Boar"));
        QCOMPARE(harness.Action("UndoMenuItem").text(), u"&Undo Duplicate Row"_s);
    }

    void rowsInsertedBelowBecomeTheSelection()
    {
        MainFormHarness harness;
        harness.OpenTable(Creatures);
        TStringGrid& grid = harness.Grid();
        // Bear and Boar, rows 4 and 5, are the last rows. Two new ones follow as rows 6 and 7, and
        // row 7 is the fifth data row, so its number is 5.
        grid.SetSelection({2, 4, 3, 5});
        Press(harness, QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Plus));
        QCOMPARE(grid.RowCount(), 8);
        QCOMPARE(grid.Selection(), (TGridRect{2, 6, 3, 7}));
        QCOMPARE(CellOf(grid, 1, 5), QByteArray("Boar"));
        QCOMPARE(CellOf(grid, 1, 6), QByteArray());
        QCOMPARE(CellOf(grid, 0, 7), QByteArray("5"));
        // Inserting below shares its undo text with inserting above, and the text stays singular
        // for two rows.
        QCOMPARE(harness.Action("UndoMenuItem").text(), u"&Undo Insert Row"_s);
        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
        QCOMPARE(grid.RowCount(), 6);
    }

    // Copies and pasted blocks may land below the window: the new block is
    // selected and scrolled into view, and the number column takes the new,
    // longer numbers.
    void newRowsAreSelectedAndShown_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<TGridRect>("block"); // from the last row's cell in column 2
        QTest::newRow("duplicate") << QKeyCombination(Qt::ControlModifier, Qt::Key_D) << QString()
                                   << TGridRect{2, 1, 2, 1};
        // Three lines pasted at the last row overwrite that row and add two more. The block
        // therefore starts at offset 0 and ends at offset 2, and its second value reaches column
        // 3.
        QTest::newRow("paste") << QKeyCombination(Qt::ControlModifier, Qt::Key_V)
                               << u"1\t2\n3\t4\n5\t6\n"_s << TGridRect{2, 0, 3, 2};
    }
    void newRowsAreSelectedAndShown()
    {
        QFETCH(QKeyCombination, key);
        QFETCH(QString, clipboard);
        QFETCH(TGridRect, block);
        QByteArray table = "Creatures\r\nName\tLevel\tHit points\r\n";
        // The table ends at 99 so that one more row already needs three digits: the duplicate is
        // numbered 100 and the last pasted row 101.
        for (int i = 1; i <= 99; ++i)
            table += "Wolf " + QByteArray::number(i) + "\t" + QByteArray::number(i) + "\t90\r\n";
        MainFormHarness harness;
        harness.OpenTable(table);
        TStringGrid& grid = harness.Grid();
        const int last = grid.RowCount() - 1;
        grid.MoveCurrent(2, last);
        grid.Repaint();
        // The number column is as wide as its longest number plus 5. It is measured in the grid's
        // own font, so the check does not depend on the font the machine has.
        const TextMeasure measure(grid.Canvas().Font.Font);
        QCOMPARE(grid.ColWidths(0), measure.Width("99") + 5);
        QApplication::clipboard()->setText(clipboard);
        Press(harness, key);

        const TGridRect expected{block.Left, last + block.Top, block.Right, last + block.Bottom};
        QCOMPARE(grid.Selection(), expected);
        QCOMPARE(CellOf(grid, 0, expected.Bottom), QByteArray::number(99 + block.Bottom));
        grid.Repaint();
        // Compares the rectangle the grid gives for the cell with the full column width and row
        // height; a smaller one means the cell is cut off or out of view. Checking the top left
        // and bottom right cells covers the whole block.
        const auto whollyShown = [&grid](int col, int row) {
            const TRect rect = grid.CellRect(col, row);
            return rect.Right - rect.Left == grid.ColWidths(col) &&
                   rect.Bottom - rect.Top == grid.RowHeights(row);
        };
        QVERIFY(whollyShown(expected.Left, expected.Top));
        QVERIFY(whollyShown(expected.Right, expected.Bottom));
        QCOMPARE(grid.ColWidths(0),
                 measure.Width(CellOf(grid, 0, expected.Bottom).toStdString()) + 5);
    }

    // A row command undone or redone in a sorted or filtered view makes the
    // view anew; the marked row stays on its creature.
    void theMarkedRowStaysOnItsRowThroughUndoAndRedo_data()
    {
        QTest::addColumn<int>("duplicated");       // grid row, in file order
        QTest::addColumn<QString>("filter");       // empty: sorted descending by level
        QTest::addColumn<QByteArrayList>("shown"); // names after the undo
        // Row 4 is Bear, with the highest level, so its copy sorts ahead of Boar. In the other
        // case row 3 is Wolf, whose name holds the filter's "o" as Boar's does, so that copy is
        // ahead of Boar too.
        QTest::newRow("sorted") << 4 << QString() << QByteArrayList{"Bear", "Boar", "Wolf", "Rat"};
        QTest::newRow("filtered") << 3 << u"o"_s << QByteArrayList{"Wolf", "Boar"};
    }
    void theMarkedRowStaysOnItsRowThroughUndoAndRedo()
    {
        QFETCH(int, duplicated);
        QFETCH(QString, filter);
        QFETCH(QByteArrayList, shown);
        MainFormHarness harness;
        harness.OpenTable("Creatures\r\nName\tLevel\r\nWolf\t3\r\nBear\t7\r\n"
                          "Boar\t4\r\nRat\t1\r\n");
        TStringGrid& grid = harness.Grid();
        // Column 2 holds the level. The current cell is in it when the sort command runs, which
        // gives the order by level.
        grid.MoveCurrent(2, duplicated);
        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_D));
        if (filter.isEmpty()) {
            harness.Action("SortDescendingMenuItem").trigger();
        }
        else {
            harness.Action("FindMenuItem").trigger();
            harness.Form().findChild<QLineEdit*>(u"FindEdit"_s)->setText(filter);
            harness.Action("FilterRowsMenuItem").trigger();
        }
        const auto names = [&grid] {
            QByteArrayList names;
            for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
                names << CellOf(grid, 1, row);
            return names;
        };
        // In both cases two rows stand above Boar, which puts it at row 5. The undo takes one of
        // them away and Boar moves to row 4, so a mark kept as a bare row number would end up on
        // another creature.
        const int boar = int(names().indexOf("Boar")) + grid.FixedRows();
        grid.Repaint();
        // A click on the row's number cell is what marks the row. The rectangle is taken after a
        // repaint, since sorting or filtering has just rearranged the rows.
        const TRect number = grid.CellRect(0, boar);
        QTest::mouseClick(
            grid.viewport(), Qt::LeftButton, {},
            QPoint((number.Left + number.Right) / 2, (number.Top + number.Bottom) / 2));
        const auto markedName = [&harness, &grid] {
            const int row = harness.Form().State().MarkedRow;
            // A mark outside the grid gives an empty name, so the comparison fails cleanly instead
            // of reading a cell that does not exist.
            return row >= 0 && row < grid.RowCount() ? CellOf(grid, 1, row) : QByteArray();
        };
        QCOMPARE(markedName(), QByteArray("Boar"));

        // The undo takes back the duplicate and not the sorting or filtering done after it: the
        // names are still in view order, with one copy gone.
        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
        QCOMPARE(names(), shown);
        QCOMPARE(markedName(), QByteArray("Boar"));
        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_Y));
        QCOMPARE(harness.Form().State().MarkedRow, boar);
        QCOMPARE(markedName(), QByteArray("Boar"));
    }

    // A copied creature gets a name of its own in its frozen name cell.
    void aDuplicateIsNamedByADoubleClickOnItsName()
    {
        MainFormHarness harness;
        harness.OpenTable(Creatures);
        TStringGrid& grid = harness.Grid();
        const QByteArray saved = SaveAs(harness, u"saved.txt"_s);
        grid.SetSelection({2, 4, 2, 4});
        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_D));
        QString shown;
        // The handler runs while the dialog is open. It notes the value offered before replacing
        // it, then presses OK, so the check on the old name can wait until the dialog has closed.
        harness.Dialogs.AnswerModal([&shown](QDialog& form) {
            auto* edit = form.findChild<QLineEdit*>(u"ValueEdit"_s);
            shown = edit->text();
            edit->setText(u"Cave bear"_s);
            form.findChild<QPushButton*>(u"OkButton"_s)->click();
            return form.result();
        });
        const TRect name = grid.CellRect(1, 5);
        const QPoint point((name.Left + name.Right) / 2, (name.Top + name.Bottom) / 2);
        // QTest's clicks do not move the mouse pointer, so it is put on the cell separately, for
        // code that asks where the pointer is.
        QCursor::setPos(grid.viewport()->mapToGlobal(point));
        // Together the calls follow a real double click: press and release, the double click
        // itself, then the release of the second press.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, point);
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, point);

        QCOMPARE(shown, u"Bear"_s);
        QVERIFY(harness.Dialogs.AllAnswered());
        const QByteArrayList lines = Lines(saved);
        QByteArray expected = Rearranged(saved, {0, 1, 2, 3});
        expected += QByteArray(lines[3]).replace("Bear", "Cave bear") + "\n" + lines[4] + "\n";
        QCOMPARE(SaveAs(harness, u"named.txt"_s), expected);
        QCOMPARE(harness.Action("UndoMenuItem").text(), u"&Undo Edit Cell"_s);
    }

    void deletingSeveralRowsAsksFirst()
    {
        MainFormHarness harness;
        harness.OpenTable(Creatures);
        TStringGrid& grid = harness.Grid();
        grid.SetSelection({2, 4, 2, 5});
        harness.Dialogs.AnswerMessage(mrNo);
        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_Minus));
        QCOMPARE(harness.Dialogs.Messages(), QStringList{u"Delete 2 rows?"_s});
        const ScriptedDialogs::Question& asked = harness.Dialogs.Asked.back();
        QCOMPARE(asked.type, TMsgDlgType::mtConfirmation);
        QCOMPARE(asked.buttons, TMsgDlgButtons(mbYes | mbNo));
        // No is the default, so pressing Enter without reading deletes nothing.
        QCOMPARE(asked.defaultButton, mbNo);
        QCOMPARE(grid.RowCount(), 6);
        QVERIFY(!harness.Form().DatabaseModified());
    }

    // A right-click picks what the popup menu acts on: a cell outside the
    // selection becomes the current cell, one inside keeps the selection.
    void thePopupMenuActsOnTheClickedRow_data()
    {
        // Rows 3 to 5 are Wolf, Bear and Boar, and the click lands in row 4. An empty question
        // means that a single row goes without asking; names lists those left afterwards.
        QTest::addColumn<TGridRect>("selection");
        QTest::addColumn<int>("col"); // clicked in Bear's row
        QTest::addColumn<QString>("question");
        QTest::addColumn<QByteArray>("names");
        QTest::newRow("outside the selection")
            << TGridRect{2, 3, 2, 3} << 3 << QString() << QByteArray("Wolf|Boar");
        QTest::newRow("inside the selection")
            << TGridRect{2, 3, 3, 4} << 3 << u"Delete 2 rows?"_s << QByteArray("Boar");
        QTest::newRow("the name of a row outside the selection")
            << TGridRect{2, 3, 3, 3} << 1 << QString() << QByteArray("Wolf|Boar");
        // Only column 3 is selected and the click is in column 1. For a frozen name cell the row
        // alone decides, so the selection of Wolf and Bear is kept and both are deleted.
        QTest::newRow("the name of a row inside the selection")
            << TGridRect{3, 3, 3, 4} << 1 << u"Delete 2 rows?"_s << QByteArray("Boar");
    }
    void thePopupMenuActsOnTheClickedRow()
    {
        QFETCH(TGridRect, selection);
        QFETCH(int, col);
        QFETCH(QString, question);
        QFETCH(QByteArray, names);
        MainFormHarness harness;
        harness.OpenTable(Creatures);
        TStringGrid& grid = harness.Grid();
        grid.Repaint();
        grid.SetSelection(selection);
        // The answer has to be waiting before the menu command runs, because the deletion asks
        // from within it.
        if (!question.isEmpty())
            harness.Dialogs.AnswerMessage(mrYes);
        const TRect bear = grid.CellRect(col, 4);
        ChooseFromPopup(harness, QPoint((bear.Left + bear.Right) / 2, (bear.Top + bear.Bottom) / 2),
                        "DeleteRowsPopupMenuItem");
        QCOMPARE(harness.Dialogs.Messages(),
                 question.isEmpty() ? QStringList() : QStringList{question});
        QByteArrayList left;
        for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
            left << CellOf(grid, 1, row);
        QCOMPARE(left.join('|'), names);
    }

    void removedRowsAreNamedInTheStatusBarUntilSavedOrUndone()
    {
        MainFormHarness harness;
        harness.OpenTable(Creatures);
        TStringGrid& grid = harness.Grid();
        grid.SetSelection({2, 4, 2, 4});
        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_Minus));
        QVERIFY(harness.PanelText(1).startsWith(u"1 row will be removed from the file on save"_s));
        // An added row that goes again is no row of the file.
        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_Plus));
        // Rows 3 and 4 are now Wolf and the empty row just added. Together with Bear, deleted
        // earlier, two rows of the file are gone; counting the added one would give 3.
        grid.SetSelection({2, 3, 2, 4});
        harness.Dialogs.AnswerMessage(mrYes);
        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_Minus));
        QVERIFY(harness.PanelText(1).startsWith(u"2 rows will be removed from the file on save"_s));

        // The first undo brings back Wolf and the empty row, the second takes the empty row out
        // again, which leaves Bear as the one removed row. The third restores Bear, and with it
        // the unmodified state.
        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
        QVERIFY(harness.PanelText(1).startsWith(u"1 row will"_s));
        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
        QVERIFY(!harness.PanelText(1).contains(u"removed"_s));
        QCOMPARE(harness.PanelText(0), QString());

        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_Y));
        QVERIFY(harness.PanelText(1).startsWith(u"1 row will"_s));
        // After the save the file no longer has the row, so there is nothing left to announce.
        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_S));
        QVERIFY(!harness.PanelText(1).contains(u"removed"_s));
        QCOMPARE(harness.PanelText(0), QString());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    void pasteAddsTheRowsItNeeds()
    {
        MainFormHarness harness;
        harness.OpenTable(Creatures);
        TStringGrid& grid = harness.Grid();
        const QByteArray saved = SaveAs(harness, u"saved.txt"_s);
        // Three lines of two values go in at Boar, the last row: the first replaces its level and
        // hit points, and the other two need new rows.
        QApplication::clipboard()->setText(u"5\t150\n6\t200\n8\t400\n"_s);
        grid.SetSelection({2, 5, 2, 5});
        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_V));
        QCOMPARE(harness.PanelText(1), u"2 rows added"_s);
        QVERIFY(harness.Dialogs.Messages().isEmpty());
        QCOMPARE(grid.RowCount(), 8);
        QCOMPARE(CellOf(grid, 0, 7), QByteArray("5"));
        // A pasted line already has two tabs between its name, level and hit points. These are the
        // rest, up to the count of the first saved line.
        const QByteArray tabs(Lines(saved).front().count('\t') - 2, '\t');
        // The new rows have no name, so their lines begin with a tab.
        QCOMPARE(SaveAs(harness, u"pasted.txt"_s), Rearranged(saved, {0, 1, 2, 3}) +
                                                       "Boar\t5\t150" + tabs + "\r\n\t6\t200" +
                                                       tabs + "\r\n\t8\t400" + tabs + "\r\n");
        // The overwritten values and the added rows come back in one step.
        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
        QCOMPARE(grid.RowCount(), 6);
        QCOMPARE(SaveAs(harness, u"undone.txt"_s), saved);
    }

    void cutCopiesAndEmptiesInOneStep_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::newRow("Ctrl+X") << QKeyCombination(Qt::ControlModifier, Qt::Key_X);
        QTest::newRow("Shift+Delete") << QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete);
    }
    void cutCopiesAndEmptiesInOneStep()
    {
        QFETCH(QKeyCombination, key);
        MainFormHarness harness;
        harness.OpenTable(Creatures);
        TStringGrid& grid = harness.Grid();
        grid.SetSelection({2, 3, 3, 4});
        Press(harness, key);
        // Cells are parted by tabs and every row ends in a line feed, the last one included.
        QCOMPARE(QApplication::clipboard()->text(), u"3\t90\n7\t300\n"_s);
        for (int row = 3; row <= 4; ++row)
            for (int col = 2; col <= 3; ++col)
                QVERIFY(CellOf(grid, col, row).isEmpty());
        QCOMPARE(harness.Action("UndoMenuItem").text(), u"&Undo Cut"_s);
        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
        QCOMPARE(CellOf(grid, 3, 4), QByteArray("300"));
        // Copying and emptying leave one undo step, and taking it back also clears the modified
        // state.
        QVERIFY(!harness.Action("UndoMenuItem").isEnabled());
        QVERIFY(!harness.Form().DatabaseModified());
    }

    void selectAllSelectsEveryDataCell()
    {
        MainFormHarness harness;
        harness.OpenTable(Spells);
        TStringGrid& grid = harness.Grid();
        grid.MoveCurrent(4, 4);
        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_A));
        // The two name columns and the three top rows stay out of the selection. The right edge is
        // read from the grid, and the current cell moves from column 4, row 4 to the first data
        // cell.
        QCOMPARE(grid.Selection(), (TGridRect{3, 3, grid.ColCount() - 1, 5}));
        QCOMPARE((TGridCoord{grid.Col(), grid.Row()}), (TGridCoord{3, 3}));
    }

    void copyWithNamesBringsTheFrozenCells_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<TGridRect>("selection");
        QTest::addColumn<QString>("clipboard");
        // Column 3 is Hit points, and the unselected Level is left out between name and value. The
        // title line has nothing in column 3 and so ends in a tab; the row and column numbers are
        // not copied.
        QTest::newRow("one name column, two header rows")
            << Creatures << TGridRect{3, 4, 3, 5}
            << u"Creatures\t\nName\tHit points\nBear\t300\nBoar\t120\n"_s;
        QTest::newRow("two name columns")
            << Spells << TGridRect{3, 3, 3, 3}
            << u"Spells\t\t\nSpell\tSchool\tMana\nFireball\tFire\t119\n"_s;
        // With no frozen line above the data, only the name column is added. The line starting
        // with Weapon is there because row 2 is selected, not because it is a heading.
        QTest::newRow("no header row")
            << Weapons << TGridRect{2, 2, 3, 3} << u"Weapon\tClass\tDamage\nSword\tBlade\t20\n"_s;
    }
    void copyWithNamesBringsTheFrozenCells()
    {
        QFETCH(QByteArray, table);
        QFETCH(TGridRect, selection);
        QFETCH(QString, clipboard);
        MainFormHarness harness;
        harness.OpenTable(table);
        harness.Grid().SetSelection(selection);
        Press(harness, QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_N));
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
    }

    void commandsAreEnabledWhereTheyCanAct()
    {
        MainFormHarness harness;
        // Without a table there is no row to act on, so each command starts out disabled.
        for (const char* name : RowCommands)
            QVERIFY2(!harness.Action(name).isEnabled(), name);
        harness.OpenTable("Table\r\nName\tValue\r\nOnly\t1\r\n");
        for (const char* name : RowCommands) {
            // The table has a single data row, and deleting is the one command refused for it, as
            // no data row would remain.
            const bool deleteRows = QByteArray(name) == "DeleteRowsMenuItem";
            QVERIFY2(harness.Action(name).isEnabled() == !deleteRows, name);
            // For example, CutMenuItem becomes CutPopupMenuItem. The twin has to be enabled or
            // disabled together with its main menu command.
            const QByteArray popup = QByteArray(name).replace("MenuItem", "PopupMenuItem");
            QCOMPARE(harness.Action(popup.constData()).isEnabled(),
                     harness.Action(name).isEnabled());
        }
        // With a second row the last one may go.
        Press(harness, QKeyCombination(Qt::ControlModifier, Qt::Key_D));
        QVERIFY(harness.Action("DeleteRowsMenuItem").isEnabled());
        QVERIFY(harness.Action("DeleteRowsPopupMenuItem").isEnabled());
    }

    void noTwoCommandsShareAShortcut()
    {
        MainFormHarness harness;
        QSet<QKeySequence> seen;
        // The search takes in the popup menu's actions along with the main menu's. Qt treats a key
        // sequence claimed by two enabled actions as ambiguous and triggers neither, so a popup
        // command must not repeat its twin's shortcut.
        for (const QAction* action : harness.Form().findChildren<QAction*>()) {
            for (const QKeySequence& shortcut : action->shortcuts()) {
                QVERIFY2(!seen.contains(shortcut), qPrintable(shortcut.toString()));
                seen.insert(shortcut);
            }
        }
        // One sequence: Ctrl+Shift+= arrives as Ctrl++ where + is a shifted
        // key, and a second sequence for it would make the press ambiguous.
        QCOMPARE(harness.Action("InsertRowMenuItem").shortcuts(),
                 QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Plus)});
        // The order counts in this comparison: the first sequence is the action's primary one,
        // which the menu shows.
        QCOMPARE(harness.Action("CutMenuItem").shortcuts(),
                 (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_X),
                                      QKeySequence(Qt::SHIFT | Qt::Key_Delete)}));
    }
};

// Supplies main with a QApplication, which the widgets need, and runs the private slots, pairing
// each with the _data slot of its name. The class is declared in a source file, so its moc output
// has to be included after it.
QTEST_MAIN(TestRows)
#include "tst_rows.moc"
