/*
 * Checks how blocks of cells are copied, pasted and deleted and how typed or composed characters
 * open Edit Cell. Cells hold Windows-1252 bytes while the clipboard and dialogs hold Unicode, so
 * results are compared as raw bytes. Most tests open the small ItemsTable in a harness of their
 * own, act through menu actions or key events, and compare cells or a whole saved file with the
 * state before. Answers to dialogs are queued in harness.Dialogs before the action that opens
 * them. The clipboard is shared by the whole application, so a test that pastes fills it first.
 */
#include "FileContents.h"
#include "MainForm.h"
#include "MainFormHarness.h"
#include "TStringGrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Loads with 2 fixed columns and 3 fixed rows: the data starts at column 2,
// row 3. Column 5 is empty in every row.
const QByteArray ItemsTable = "Items\r\n"
                              "Name\tA\tB\tC\tD\r\n"
                              "Sword\t12\tK\xe4lte\t\t\r\n"
                              "Axe\t20\t\t7\t\r\n"
                              "Bow\t8\t\xe9t\xe9\tx\t\r\n";
// Column 0 holds the row numbers, column 1 the names, and columns 2 to 5 the fields A to D. The
// three items are in rows 3 to 5, so the data area has 12 cells.
constexpr int LastCol = 5;
constexpr int LastRow = 5;

// Copies the bytes out of the grid's view of the cell, so the result stays valid when the cell
// changes later. Nothing is decoded, which lets the tests see the stored encoding.
QByteArray CellBytes(const TStringGrid& grid, int col, int row)
{
    const std::string_view cell = grid.Cells(col, row);
    return QByteArray(cell.data(), qsizetype(cell.size()));
}

QByteArray SaveAs(MainFormHarness& harness, const QString& name)
{
    const QString path = harness.Game.DatabaseDir() + name;
    // The file name is queued first because the trigger on the next line asks for it. The file is
    // read back straight after, so the save has to be finished when trigger returns.
    harness.Dialogs.AnswerSave(path);
    harness.Action("SaveAsMenuItem").trigger();
    return Contents(path);
}

// Edit Cell as the key opened it: the text and cursor it showed; then types
// more and presses Ok.
struct EditCellShown {
    QString text;
    // Stays -1 if the dialog does not open, so the cursor checks then fail.
    int cursor = -1;
    QString selected;
};

void AnswerEditCell(MainFormHarness& harness, EditCellShown& shown, const QString& typeMore)
{
    // Only queues the answer; the code runs later, when the dialog opens. shown is captured by
    // reference and has to outlive that moment, while typeMore is copied.
    harness.Dialogs.AnswerModal([&shown, typeMore](QDialog& form) {
        form.show();
        auto* edit = form.findChild<QLineEdit*>(u"ValueEdit"_s);
        // Read before the extra keys are sent, so it records what the dialog itself put there.
        shown = {edit->text(), edit->cursorPosition(), edit->selectedText()};
        QTest::keyClicks(edit, typeMore);
        // The click sets the dialog's result, which is returned below as the answer to the modal
        // call.
        form.findChild<QPushButton*>(u"OkButton"_s)->click();
        form.hide();
        return form.result();
    });
}

} // namespace

// Copy, paste and delete of blocks of cells, and typing into the grid.
class TestClipboard : public QObject {
    Q_OBJECT

private slots:
    void copyPutsTheBlockOnTheClipboard_data()
    {
        QTest::addColumn<TGridRect>("block");
        QTest::addColumn<QString>("text");
        // The four values of a row are joined by three tabs, so an empty last column leaves a tab
        // before the line feed. Without it the block would come back one column narrower.
        QTest::newRow("8-bit letters, empty cells, empty last column")
            << TGridRect{2, 3, LastCol, LastRow}
            << u"12\tK\u00e4lte\t\t\n20\t\t7\t\n8\t\u00e9t\u00e9\tx\t\n"_s;
        QTest::newRow("one cell") << TGridRect{3, 3, 3, 3} << u"K\u00e4lte\n"_s;
        // The corner cell at column 0, row 2 is empty, so the text starts with a tab. Row number
        // and item name are copied like data.
        QTest::newRow("fixed cells too") << TGridRect{0, 2, 2, 3} << u"\tName\tA\n1\tSword\t12\n"_s;
    }
    void copyPutsTheBlockOnTheClipboard()
    {
        QFETCH(TGridRect, block);
        QFETCH(QString, text);
        MainFormHarness harness;
        harness.OpenTable(ItemsTable);
        harness.Grid().SetSelection(block);
        harness.Action("CopyMenuItem").trigger();
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        QCOMPARE(mime->text(), text);
        // The same text is offered as tab-separated values in UTF-8, next to the plain text.
        QCOMPARE(QString::fromUtf8(mime->data(u"text/tab-separated-values"_s)), text);
        QVERIFY(!harness.Form().DatabaseModified());
    }

    void copyDeletePasteGivesTheBytesBack()
    {
        MainFormHarness harness;
        harness.OpenTable(ItemsTable);
        TStringGrid& grid = harness.Grid();
        // The file as saved before any change. Comparing whole files also catches changes outside
        // the selected block.
        const QByteArray untouched = SaveAs(harness, u"untouched.txt"_s);
        grid.SetSelection({2, 3, LastCol, LastRow});
        QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(&grid, Qt::Key_Delete);
        QCOMPARE(CellBytes(grid, 3, 3), QByteArray());
        QVERIFY(SaveAs(harness, u"deleted.txt"_s) != untouched);

        // Leaves one cell selected, the top left of the old block. The paste takes its size, four
        // columns by three rows, from the clipboard text.
        grid.MoveCurrent(2, 3);
        QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(SaveAs(harness, u"pasted.txt"_s), untouched);
        // The menu text names the step that would be undone next, so it shows that paste and
        // delete are two steps, undone in reverse order.
        QCOMPARE(harness.Action("UndoMenuItem").text(), u"&Undo Paste"_s);
        harness.Action("UndoMenuItem").trigger();
        QCOMPARE(harness.Action("UndoMenuItem").text(), u"&Undo Delete"_s);
        harness.Action("UndoMenuItem").trigger();
        QCOMPARE(SaveAs(harness, u"undone.txt"_s), untouched);
        QVERIFY(harness.Dialogs.Messages().isEmpty());
    }

    void paste_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<TGridRect>("selection");
        // Every cell of the data area after the paste, row by row.
        QTest::addColumn<QByteArrayList>("cells");
        QTest::addColumn<QString>("message");
        const TGridRect topLeft{2, 3, 2, 3};
        QTest::newRow("from a spreadsheet, LF")
            << u"1\t2\n3\t4\n"_s << topLeft
            << QByteArrayList{"1", "2", "", "", "3", "4", "7", "", "8", "\xe9t\xe9", "x", ""}
            << QString();
        QTest::newRow("from a spreadsheet, CR LF")
            << u"1\t2\r\n3\t4\r\n"_s << topLeft
            << QByteArrayList{"1", "2", "", "", "3", "4", "7", "", "8", "\xe9t\xe9", "x", ""}
            << QString();
        // A lone CR ends a line, and the last line needs no line end. With the start at (4, 3), a
        // goes there and b into (4, 4).
        QTest::newRow("CR, no last line end")
            << u"a\rb"_s << TGridRect{4, 3, 4, 3}
            << QByteArrayList{"12", "K\xe4lte", "a", "",          "20", "",
                              "b",  "",         "8", "\xe9t\xe9", "x",  ""}
            << QString();
        // If LF and CR were counted as two line ends, an empty line would lie between the values
        // and b would land in row 5 instead of row 4.
        QTest::newRow("LF CR is one line end")
            << u"a\n\rb"_s << TGridRect{4, 3, 4, 3}
            << QByteArrayList{"12", "K\xe4lte", "a", "",          "20", "",
                              "b",  "",         "8", "\xe9t\xe9", "x",  ""}
            << QString();
        // The first line holds two empty values for (3, 3) and (4, 3), and the empty line holds
        // one for (3, 4). The 7 in (4, 4) is not reached and stays.
        QTest::newRow("empty values and an empty line empty their cells")
            << u"\t\n\n"_s << TGridRect{3, 3, 3, 3}
            << QByteArrayList{"12", "", "", "", "20", "", "7", "", "8", "\xe9t\xe9", "x", ""}
            << QString();
        // The selection covers columns 3 and 4 in rows 4 and 5, so the value is stored four times.
        // The euro sign is byte 0x80 in Windows-1252. The literals are split after it because 5 is
        // a hex digit and would be read as part of the escape.
        QTest::newRow("one value fills the selection") << u"\u20ac5\n"_s << TGridRect{3, 4, 4, 5}
                                                       << QByteArrayList{"12",
                                                                         "K\xe4lte",
                                                                         "",
                                                                         "",
                                                                         "20",
                                                                         "\x80"
                                                                         "5",
                                                                         "\x80"
                                                                         "5",
                                                                         "",
                                                                         "8",
                                                                         "\x80"
                                                                         "5",
                                                                         "\x80"
                                                                         "5",
                                                                         ""}
                                                       << QString();
        // The selection starts at (0, 2), but its first data cell is (2, 3), so the values go to
        // (2, 3) and (3, 3) and the fixed cells are left alone.
        QTest::newRow("a selection over fixed cells starts at its first data cell")
            << u"9\t9\n"_s << TGridRect{0, 2, 2, 3}
            << QByteArrayList{"9", "9", "", "", "20", "", "7", "", "8", "\xe9t\xe9", "x", ""}
            << QString();
        // The first line fills (4, 5) and (5, 5). The second belongs to row 6, which the list of
        // expected cells does not cover, as it ends at row 5.
        QTest::newRow("past the bottom edge, into a row added for it")
            << u"1\t2\n3\t4\n"_s << TGridRect{4, 5, 4, 5}
            << QByteArrayList{"12", "K\xe4lte", "",  "",          "20", "",
                              "7",  "",         "8", "\xe9t\xe9", "1",  "2"}
            << QString();
    }
    void paste()
    {
        QFETCH(QString, clipboard);
        QFETCH(TGridRect, selection);
        QFETCH(QByteArrayList, cells);
        QFETCH(QString, message);
        MainFormHarness harness;
        harness.OpenTable(ItemsTable);
        TStringGrid& grid = harness.Grid();
        // The expected cells are listed for rows 3 to 5, so the table must start with exactly
        // these rows.
        QCOMPARE(grid.RowCount(), LastRow + 1);
        const QByteArray untouched = SaveAs(harness, u"untouched.txt"_s);
        // Taken before the paste and compared afterwards, as pasting must not change the width of
        // a column.
        const std::vector<int> widths{grid.ColWidths(2), grid.ColWidths(3), grid.ColWidths(4)};
        QApplication::clipboard()->setText(clipboard);
        grid.SetSelection(selection);
        if (!message.isEmpty())
            harness.Dialogs.AnswerMessage(mrOk);
        harness.Action("PasteMenuItem").trigger();

        // Collected row by row, in the same order as the expected list.
        QByteArrayList after;
        for (int row = 3; row <= LastRow; ++row)
            for (int col = 2; col <= LastCol; ++col)
                after << CellBytes(grid, col, row);
        QCOMPARE(after, cells);
        // An empty message in the data row means that no message may have appeared at all.
        QCOMPARE(harness.Dialogs.Messages(),
                 message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(harness.Dialogs.Asked.back().type, TMsgDlgType::mtInformation);
        QVERIFY(harness.Form().DatabaseModified());
        QCOMPARE(harness.PanelText(0), u"MOD"_s);
        QCOMPARE((std::vector<int>{grid.ColWidths(2), grid.ColWidths(3), grid.ColWidths(4)}),
                 widths);

        // One step.
        harness.Action("UndoMenuItem").trigger();
        // A single undo empties the undo list, so the paste was one step however many cells it
        // changed. The saved file then shows that the added row, where there was one, is gone too.
        QVERIFY(!harness.Action("UndoMenuItem").isEnabled());
        QCOMPARE(SaveAs(harness, u"undone.txt"_s), untouched);
    }

    void pastePastTheRightEdge()
    {
        MainFormHarness harness;
        harness.OpenTable(ItemsTable);
        TStringGrid& grid = harness.Grid();
        const int lastCol = grid.ColCount() - 1;
        QApplication::clipboard()->setText(u"a\tb\tc\nd\te\tf\n"_s);
        // Starts in the last column but one, so two of the three values in each line fit. Of the 6
        // values a, b, d and e are stored, while c and f have no column.
        grid.SetSelection({lastCol - 1, 3, lastCol - 1, 3});
        harness.Dialogs.AnswerMessage(mrOk);
        harness.Action("PasteMenuItem").trigger();
        QCOMPARE(harness.Dialogs.Messages(), QStringList{u"Only 4 of 6 values pasted!"_s});
        QCOMPARE(CellBytes(grid, lastCol - 1, 3) + CellBytes(grid, lastCol, 3) +
                     CellBytes(grid, lastCol - 1, 4) + CellBytes(grid, lastCol, 4),
                 QByteArray("abde"));
        harness.Action("UndoMenuItem").trigger();
        // Undo selects the cells the paste had written, two columns by two rows, and not the
        // single cell selected before it.
        QCOMPARE(grid.Selection(), (TGridRect{lastCol - 1, 3, lastCol, 4}));
    }

    void unstorableTextIsRefusedWhole_data()
    {
        QTest::addColumn<QString>("clipboard");
        // Omega has no byte in Windows-1252. It is the second value, so a paste that stored values
        // until it met a bad one would leave the 1 behind.
        QTest::newRow("outside Windows-1252") << u"1\t\u03a9\n2\t3\n"_s;
        QTest::newRow("Ctrl+Z") << u"1\t2\n3\x1a\n"_s;
    }
    void unstorableTextIsRefusedWhole()
    {
        QFETCH(QString, clipboard);
        MainFormHarness harness;
        harness.OpenTable(ItemsTable);
        const QByteArray untouched = SaveAs(harness, u"untouched.txt"_s);
        QApplication::clipboard()->setText(clipboard);
        harness.Grid().SetSelection({2, 3, 2, 3});
        harness.Dialogs.AnswerMessage(mrOk);
        // Goes through the popup menu's Paste, so that action is covered as well as the one in the
        // main menu.
        harness.Action("PastePopupMenuItem").trigger();
        QCOMPARE(harness.Dialogs.Messages(),
                 QStringList{u"Text contains characters that cannot be stored in the table!"_s});
        QCOMPARE(harness.Dialogs.Asked.back().type, TMsgDlgType::mtError);
        QVERIFY(!harness.Form().DatabaseModified());
        // A refused paste leaves no step to undo, besides leaving the table unmodified.
        QVERIFY(!harness.Action("UndoMenuItem").isEnabled());
        QCOMPARE(SaveAs(harness, u"after.txt"_s), untouched);
    }

    void deleteEmptiesTheSelectionInOneStep_data()
    {
        QTest::addColumn<TGridRect>("selection");
        QTest::addColumn<bool>("changes");
        QTest::newRow("block with texts and empty cells") << TGridRect{3, 3, 4, 5} << true;
        // Column 5 is empty already, so deleting there changes no byte and must neither mark the
        // table as modified nor add an undo step.
        QTest::newRow("only empty cells") << TGridRect{5, 3, 5, 5} << false;
    }
    void deleteEmptiesTheSelectionInOneStep()
    {
        QFETCH(TGridRect, selection);
        QFETCH(bool, changes);
        MainFormHarness harness;
        harness.OpenTable(ItemsTable);
        TStringGrid& grid = harness.Grid();
        grid.SetSelection(selection);
        harness.Action("DeleteMenuItem").trigger();
        for (int row = 3; row <= LastRow; ++row) {
            for (int col = 2; col <= LastCol; ++col) {
                if (selection.Contains(col, row))
                    QCOMPARE(CellBytes(grid, col, row), QByteArray());
            }
        }
        // This cell lies outside both selections, so it shows that the delete stops at the
        // selection's edge.
        QCOMPARE(CellBytes(grid, 2, 3), QByteArray("12"));
        QCOMPARE(harness.Form().DatabaseModified(), changes);
        QCOMPARE(harness.Action("UndoMenuItem").isEnabled(), changes);
        if (changes) {
            harness.Action("UndoMenuItem").trigger();
            // The cells checked after the undo are two opposite corners of the block, and both
            // held text before the delete.
            QCOMPARE(CellBytes(grid, 3, 3), QByteArray("K\xe4lte"));
            QCOMPARE(CellBytes(grid, 4, 5), QByteArray("x"));
            QVERIFY(!harness.Action("UndoMenuItem").isEnabled());
        }
    }

    void typingOpensEditCell_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("stored");
        // The typed 5 replaces the old text in the dialog. The helper then types 5x after it,
        // which gives 55x.
        QTest::newRow("a digit") << int(Qt::Key_5) << u"5"_s << u"5"_s << QByteArray("55x");
        // The expected bytes are written as two literals because the 5 would otherwise be taken as
        // another digit of the hex escape.
        QTest::newRow("an 8-bit letter") << int(Qt::Key_Adiaeresis) << u"\u00e4"_s << u"\u00e4"_s
                                         << QByteArray("\xe4"
                                                       "5x");
        // F2 carries no text, so the dialog shows the cell's own content and the keys 5x are added
        // at its end.
        QTest::newRow("F2 keeps the text")
            << int(Qt::Key_F2) << QString() << u"K\u00e4lte"_s << QByteArray("K\xe4lte5x");
    }
    void typingOpensEditCell()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QByteArray, stored);
        MainFormHarness harness;
        harness.OpenTable(ItemsTable);
        TStringGrid& grid = harness.Grid();
        grid.MoveCurrent(3, 3);
        grid.setFocus();
        EditCellShown dialog;
        AnswerEditCell(harness, dialog, u"5x"_s);
        // The key code and its text are passed separately, so the letter does not depend on the
        // keyboard layout of the machine.
        QTest::sendKeyEvent(QTest::Click, &grid, Qt::Key(key), text, Qt::NoModifier);

        QCOMPARE(dialog.text, shown);
        // The cursor stands behind the text and nothing is selected. A selected text would be
        // replaced by the next key and the first character lost.
        QCOMPARE(dialog.cursor, int(shown.size()));
        QCOMPARE(dialog.selected, QString());
        QCOMPARE(CellBytes(grid, 3, 3), stored);
        QCOMPARE(harness.Action("UndoMenuItem").text(), u"&Undo Edit Cell"_s);
        harness.Action("UndoMenuItem").trigger();
        QCOMPARE(CellBytes(grid, 3, 3), QByteArray("K\xe4lte"));
        QVERIFY(!harness.Action("UndoMenuItem").isEnabled());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    // A character composed by an input method or a dead key (´ then e) comes
    // as an input-method event, not as a key press, and opens Edit Cell as a
    // typed one does, whatever key with Ctrl came before it.
    void composedCharacterOpensEditCell_data()
    {
        QTest::addColumn<int>("keyBefore");
        QTest::addColumn<int>("modifiersBefore");
        QTest::addColumn<QString>("committed");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("e acute") << int(Qt::Key_unknown) << int(Qt::NoModifier) << u"\u00e9"_s
                                 << QByteArray("\xe9"
                                               "5x");
        // The euro sign lies outside Latin-1 but is byte 0x80 in Windows-1252, so a check against
        // Latin-1 would wrongly refuse it.
        QTest::newRow("euro sign, not Latin-1")
            << int(Qt::Key_unknown) << int(Qt::NoModifier) << u"\u20ac"_s
            << QByteArray("\x80"
                          "5x");
        QTest::newRow("after Ctrl+Down")
            << int(Qt::Key_Down) << int(Qt::ControlModifier) << u"\u00e9"_s
            << QByteArray("\xe9"
                          "5x");
    }
    void composedCharacterOpensEditCell()
    {
        QFETCH(int, keyBefore);
        QFETCH(int, modifiersBefore);
        QFETCH(QString, committed);
        QFETCH(QByteArray, stored);
        MainFormHarness harness;
        harness.OpenTable(ItemsTable);
        TStringGrid& grid = harness.Grid();
        grid.setFocus();
        // As the platform asks before it sends the grid composed text.
        QInputMethodQueryEvent enabled(Qt::ImEnabled);
        // Qt sends composed text to a widget that reports input methods as enabled. The events
        // below are sent directly, so this is checked separately.
        QApplication::sendEvent(&grid, &enabled);
        QVERIFY(enabled.value(Qt::ImEnabled).toBool());
        // Qt::Key_unknown in the data row means that no key comes first.
        if (keyBefore != Qt::Key_unknown)
            QTest::keyClick(&grid, Qt::Key(keyBefore), Qt::KeyboardModifiers(modifiersBefore));
        // Read after the key, because Ctrl+Down can move the current cell, and the character
        // belongs in the cell that is current when it arrives.
        const TGridCoord cell{grid.Col(), grid.Row()};
        const QByteArray before = CellBytes(grid, cell.X, cell.Y);
        EditCellShown dialog;
        AnswerEditCell(harness, dialog, u"5x"_s);
        // This event carries the unfinished accent as preedit text and commits nothing. The dialog
        // must show the committed character alone, without the accent.
        QInputMethodEvent composing(u"\u00b4"_s, {});
        QApplication::sendEvent(&grid, &composing);
        QInputMethodEvent composed;
        composed.setCommitString(committed);
        QApplication::sendEvent(&grid, &composed);

        QCOMPARE(dialog.text, committed);
        QCOMPARE(dialog.cursor, 1);
        QCOMPARE(CellBytes(grid, cell.X, cell.Y), stored);
        harness.Action("UndoMenuItem").trigger();
        QCOMPARE(CellBytes(grid, cell.X, cell.Y), before);
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    // What a typed key would not open Edit Cell with, a composed one does not
    // either: a character Windows-1252 lacks, or no table to edit.
    void composedCharacterOpensNothing_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("committed");
        QTest::newRow("outside Windows-1252") << true << u"\u0151"_s;
        QTest::newRow("no table open") << false << u"\u00e9"_s;
    }
    void composedCharacterOpensNothing()
    {
        QFETCH(bool, loaded);
        QFETCH(QString, committed);
        MainFormHarness harness;
        if (loaded)
            harness.OpenTable(ItemsTable);
        TStringGrid& grid = harness.Grid();
        grid.setFocus();
        // Opening a table already asks for a file, so the count is taken here and compared
        // afterwards, not tested for zero.
        const std::size_t asked = harness.Dialogs.Asked.size();
        QInputMethodEvent composed;
        composed.setCommitString(committed);
        QApplication::sendEvent(&grid, &composed);

        QCOMPARE(harness.Dialogs.Asked.size(), asked);
        // Without a table the cell reads as empty, so one check serves both data rows.
        QCOMPARE(CellBytes(grid, 2, 3), loaded ? QByteArray("12") : QByteArray());
        QVERIFY(!harness.Form().DatabaseModified());
    }

    void keysOfTheGridKeepTheirMeaning_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TGridCoord>("current");
        QTest::newRow("arrow") << int(Qt::Key_Right) << int(Qt::NoModifier) << QString()
                               << TGridCoord{3, 4};
        QTest::newRow("Ctrl+Home")
            << int(Qt::Key_Home) << int(Qt::ControlModifier) << QString() << TGridCoord{2, 3};
        // The key brings the control character 0x01 as its text, which must not be taken for typed
        // input.
        QTest::newRow("Ctrl+A selects all from the first data cell")
            << int(Qt::Key_A) << int(Qt::ControlModifier) << u"\x01"_s << TGridCoord{2, 3};
        // The text is a plain x, but with Alt held it must not open Edit Cell, and the current
        // cell stays at (2, 4).
        QTest::newRow("Alt+X") << int(Qt::Key_X) << int(Qt::AltModifier) << u"x"_s
                               << TGridCoord{2, 4};
        // F2 opens Edit Cell without modifiers only, so with Shift nothing moves or opens.
        QTest::newRow("Shift+F2") << int(Qt::Key_F2) << int(Qt::ShiftModifier) << QString()
                                  << TGridCoord{2, 4};
    }
    void keysOfTheGridKeepTheirMeaning()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(TGridCoord, current);
        MainFormHarness harness;
        harness.OpenTable(ItemsTable);
        TStringGrid& grid = harness.Grid();
        // Starts in the first data column of row 4, so the right arrow leads to (3, 4) and the
        // keys that go to the first data cell visibly change the row.
        grid.MoveCurrent(2, 4);
        grid.setFocus();
        QTest::sendKeyEvent(QTest::Click, &grid, Qt::Key(key), text,
                            Qt::KeyboardModifiers(modifiers));
        QCOMPARE((TGridCoord{grid.Col(), grid.Row()}), current);
        // The last dialog asked for is still the one that opened the table.
        QCOMPARE(harness.Dialogs.Asked.back().kind, ScriptedDialogs::Kind::Open); // no Edit Cell
        QVERIFY(!harness.Form().DatabaseModified());
    }

    void menusAndShortcuts()
    {
        MainFormHarness harness;
        const auto shortcuts = [&harness](const char* name) {
            return harness.Action(name).shortcuts();
        };
        QCOMPARE(harness.Action("CopyMenuItem").text(), u"&Copy"_s);
        // The order is part of the check, as QAction treats the first sequence as its primary
        // shortcut.
        QCOMPARE(shortcuts("CopyMenuItem"),
                 (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_C),
                                      QKeySequence(Qt::CTRL | Qt::Key_Insert)}));
        QCOMPARE(harness.Action("PasteMenuItem").text(), u"&Paste"_s);
        QCOMPARE(shortcuts("PasteMenuItem"),
                 (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_V),
                                      QKeySequence(Qt::SHIFT | Qt::Key_Insert)}));
        QCOMPARE(harness.Action("DeleteMenuItem").text(), u"&Delete"_s);
        QCOMPARE(shortcuts("DeleteMenuItem"), QList<QKeySequence>{QKeySequence(Qt::Key_Delete)});
        // The actions are tested before and after loading on the same form, so opening the table
        // is what enables them.
        for (const char* name : {"CopyMenuItem", "PasteMenuItem", "DeleteMenuItem",
                                 "CopyPopupMenuItem", "PastePopupMenuItem"})
            QVERIFY2(!harness.Action(name).isEnabled(), name); // no table yet
        harness.OpenTable(ItemsTable);
        for (const char* name : {"CopyMenuItem", "PasteMenuItem", "DeleteMenuItem",
                                 "CopyPopupMenuItem", "PastePopupMenuItem"})
            QVERIFY2(harness.Action(name).isEnabled(), name);
    }
};

// Creates the QApplication that the clipboard and the widgets need before the tests run.
QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
