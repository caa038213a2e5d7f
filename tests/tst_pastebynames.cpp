/*
 * Drives the main form through its menu actions and checks how a tab-separated clipboard block
 * lands on table rows and columns by name. A test opens a small creature table, usually scripts
 * the answers to coming dialogs, sets the clipboard and triggers the command. Results are mostly
 * read back by saving the table under a new name and comparing the bytes with expected lines,
 * which are the original lines plus a few edits. Answers are set before the action that opens the
 * dialog, and the closing checks that all were used catch a dialog that never came.
 */
#include "FileContents.h"
#include "MainForm.h"
#include "MainFormHarness.h"
#include "TStringGrid.h"
#include "TableLines.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Loads with 2 fixed columns (numbers, names) and 3 fixed rows (numbers,
// title, field names): Wolf to Troll are grid rows 3 to 6.
const QByteArrayList CreatureLines = {"Creatures",        "Name\tLevel\tHit points\tFire resist",
                                      "Wolf\t3\t90\t34%", "Bear\t7\t300\t10%",
                                      "Boar\t4\t120\t0%", "Troll\t9\t800\t1.2"};
constexpr int LevelCol = 2;
constexpr int HitPointsCol = 3;
constexpr int FirstDataRow = 3;
constexpr int RowsShownPanel = 4;

// The creature lines with some fields replaced: "line,field=text" each.
QByteArrayList With(const QByteArrayList& edits)
{
    // Works on a copy, so the shared constant stays the same for the other tests.
    QByteArrayList lines = CreatureLines;
    for (const QByteArray& edit : edits) {
        const qsizetype equals = edit.indexOf('=');
        const QByteArrayList place = edit.left(equals).split(',');
        QByteArrayList fields = lines[place[0].toInt()].split('\t');
        const int field = place[1].toInt();
        // A line shorter than the wanted field is padded with empty fields, so the index below is
        // in range.
        while (fields.size() <= field)
            fields << QByteArray();
        fields[field] = edit.mid(equals + 1);
        lines[place[0].toInt()] = fields.join('\t');
    }
    return lines;
}

// Saves the table under a new name in the game's database directory and returns the bytes written.
// The name must differ from the opened file's wherever a test still needs that file unchanged.
QByteArray SaveAs(MainFormHarness& harness, const QString& name)
{
    const QString path = harness.Game.DatabaseDir() + name;
    // The answer has to be ready before the trigger, since the save dialog is asked for while the
    // action runs.
    harness.Dialogs.AnswerSave(path);
    harness.Action("SaveAsMenuItem").trigger();
    return Contents(path);
}

// Replaces the clipboard's text and runs the command. Any message the paste will bring up must
// already have its answer.
void PasteByNames(MainFormHarness& harness, const QString& clipboard)
{
    QApplication::clipboard()->setText(clipboard);
    harness.Action("PasteByNamesMenuItem").trigger();
}

} // namespace

// Edit, Paste by Names: a block with names goes onto the rows and columns of
// those names, whatever the order and the view.
class TestPasteByNames : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the clipboard block, the current column before the paste, the edits expected
    // in the saved file, the message expected (empty for none) and the status text.
    void pastesOntoTheNamedRowsAndColumns_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<int>("currentCol");
        QTest::addColumn<QByteArrayList>("edits");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("status");
        // The block carries the title line too, and Bear comes before Wolf. Bear's 300 and Wolf's
        // 3 equal the table's values, so only two edits are expected although two rows count as
        // pasted.
        QTest::newRow("copy with names, rows reordered, two values changed")
            << u"Creatures\t\t\nName\tLevel\tHit points\nBear\t8\t300\nWolf\t3\t95\n"_s << LevelCol
            << QByteArrayList{"3,1=8", "2,2=95"} << QString() << u"2 rows pasted by names"_s;
        QTest::newRow("field names in another order, a subset")
            << u"Name\tFire resist\tLevel\r\nTroll\t2.5\t10\r\n"_s << HitPointsCol
            << QByteArrayList{"5,3=2.5", "5,1=10"} << QString() << u"1 row pasted by names"_s;
        // 34.00% and 90.0 equal the table's 34% and 90, so Wolf's cells keep their text. Bear's
        // 11.00% differs from 10% and is taken exactly as written.
        QTest::newRow("a spreadsheet's forms of equal numbers keep the table's")
            << u"Name\tFire resist\tHit points\nWolf\t34.00%\t90.0\nBear\t11.00%\t300\n"_s
            << LevelCol << QByteArrayList{"3,3=11.00%"} << QString() << u"2 rows pasted by names"_s;
        // With no line of field names, the name still picks the row, but the values run from the
        // current column: 5 goes to Level and 121 to Hit points.
        QTest::newRow("without field names from the current column on")
            << u"Boar\t5\t121\n"_s << LevelCol << QByteArrayList{"4,1=5", "4,2=121"} << QString()
            << u"1 row pasted by names"_s;
        QTest::newRow("blanks around a name")
            << u" Wolf \t4\n"_s << HitPointsCol << QByteArrayList{"2,2=4"} << QString()
            << u"1 row pasted by names"_s;
        QTest::newRow("an unknown column is reported")
            << u"Name\tLevel\tMagic\tMana\nWolf\t5\t7\t1\n"_s << LevelCol << QByteArrayList{"2,1=5"}
            << u"2 columns not found: Magic, Mana!"_s << u"1 row pasted by names"_s;
        // The second Level value, 6, and the second Name value, Hund, are dropped without a
        // message.
        QTest::newRow("a field name twice: the first column of it")
            << u"Name\tLevel\tLevel\tName\nWolf\t5\t6\tHund\n"_s << LevelCol
            << QByteArrayList{"2,1=5"} << QString() << u"1 row pasted by names"_s;
    }
    void pastesOntoTheNamedRowsAndColumns()
    {
        QFETCH(QString, clipboard);
        QFETCH(int, currentCol);
        QFETCH(QByteArrayList, edits);
        QFETCH(QString, message);
        QFETCH(QString, status);
        MainFormHarness harness;
        const QByteArray original = SavedFile(CreatureLines);
        harness.OpenTable(original);
        // The current row is Boar's, which most cases don't name, so a paste that went by the
        // current row would show up in the saved file.
        harness.Grid().MoveCurrent(currentCol, FirstDataRow + 2);
        // An answer is set only where a message is expected; an unused one would fail the
        // AllAnswered check at the end.
        if (!message.isEmpty())
            harness.Dialogs.AnswerMessage(mrOk);
        PasteByNames(harness, clipboard);
        QCOMPARE(harness.Dialogs.Messages(),
                 message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(harness.PanelText(1), status);
        QCOMPARE(SaveAs(harness, u"pasted.txt"_s), SavedFile(With(edits)));
        // One step, and the cells as they were.
        QCOMPARE(harness.Action("UndoMenuItem").text(), u"&Undo Paste by Names"_s);
        // The save in between must not end the undo history: one undo after it has to bring back
        // the original bytes, including number forms such as 34%.
        harness.Action("UndoMenuItem").trigger();
        QCOMPARE(SaveAs(harness, u"undone.txt"_s), original);
        QVERIFY(harness.Dialogs.AllAnswered());
    }

    // One block with one known and two unknown names is pasted three times, once for each answer
    // to the question about adding rows.
    void unknownNamesAreReportedOrAdded_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<QString>("status");
        // The cast gives the value the exact type of the int column, which QTest requires of test
        // data.
        QTest::newRow("No: the known rows only")
            << int(mrNo) << With({"2,1=4"}) << u"1 row pasted by names"_s;
        // New rows follow the order of the block, even though Wolf stands between them there, and
        // their fields without a value are saved empty.
        QTest::newRow("Yes: added at the end") << int(mrYes)
                                               << (With({"2,1=4"}) << "Sturmtroll\t12\t\t"
                                                                   << "Frosttroll\t13\t\t")
                                               << u"1 row pasted by names, 2 rows added"_s;
        // Cancel also leaves out Wolf, whose row is known. The empty status means that the panel's
        // text is not checked.
        QTest::newRow("Cancel: nothing") << int(mrCancel) << CreatureLines << QString();
    }
    void unknownNamesAreReportedOrAdded()
    {
        QFETCH(int, answer);
        QFETCH(QByteArrayList, lines);
        QFETCH(QString, status);
        MainFormHarness harness;
        const QByteArray original = SavedFile(CreatureLines);
        const QString path = harness.OpenTable(original);
        harness.Grid().MoveCurrent(LevelCol, FirstDataRow);
        harness.Dialogs.AnswerMessage(answer);
        PasteByNames(harness, u"Name\tLevel\nSturmtroll\t12\nWolf\t4\nFrosttroll\t13\n"_s);
        QCOMPARE(harness.Dialogs.Messages(),
                 QStringList{u"2 rows not found: Sturmtroll, Frosttroll. Add them as new rows at "
                             u"the end?"_s});
        const ScriptedDialogs::Question& asked = harness.Dialogs.Asked.back();
        QCOMPARE(asked.type, TMsgDlgType::mtConfirmation);
        QCOMPARE(asked.buttons, TMsgDlgButtons(mbYes | mbNo | mbCancel));
        // With No as the default, pressing Enter alone adds no rows.
        QCOMPARE(asked.defaultButton, mbNo);
        QCOMPARE(harness.Form().DatabaseModified(), answer != mrCancel);
        if (!status.isEmpty())
            QCOMPARE(harness.PanelText(1), status);
        QCOMPARE(SaveAs(harness, u"pasted.txt"_s), SavedFile(lines));
        if (answer == mrYes) {
            // An added row is marked in its number cell, and goes in the same step.
            QCOMPARE(CellOf(harness.Grid(), 1, 8), QByteArray("Frosttroll"));
            // Three fixed rows and four creatures make 7 grid rows. The two added ones were rows 7
            // and 8, and one undo has to remove both and restore Wolf's level.
            harness.Action("UndoMenuItem").trigger();
            QCOMPARE(harness.Grid().RowCount(), 7);
            QCOMPARE(SaveAs(harness, u"undone.txt"_s), original);
        }
        QVERIFY(harness.Dialogs.AllAnswered());
        // The saves went to other names, so the opened file must still hold its first bytes
        // whatever the answer was.
        QCOMPARE(Contents(path), original);
    }

    // The table's rows of a name take the block's rows of it in turn; more
    // of them in the block are new rows.
    void aNameMoreOftenThanInTheTableIsANewRow()
    {
        MainFormHarness harness;
        harness.OpenTable(SavedFile(CreatureLines));
        harness.Dialogs.AnswerMessage(mrYes);
        PasteByNames(harness, u"Name\tLevel\nBoar\t5\nBoar\t6\n"_s);
        QCOMPARE(harness.Dialogs.Messages(),
                 QStringList{u"1 row not found: Boar. Add it as a new row at the end?"_s});
        // The first Boar of the block takes the table's only Boar row, and the second, with level
        // 6, becomes the new last line.
        QCOMPARE(SaveAs(harness, u"pasted.txt"_s), SavedFile(With({"4,1=5"}) << "Boar\t6\t\t"));
        QVERIFY(harness.Dialogs.AllAnswered());
    }

    // Rows are found wherever a sort shows them; a row the filter hides is
    // not written and is named.
    void sortedAndFilteredViews()
    {
        MainFormHarness harness;
        harness.OpenTable(SavedFile(CreatureLines));
        TStringGrid& grid = harness.Grid();
        grid.MoveCurrent(HitPointsCol, FirstDataRow);
        // Descending hit points give Troll 800, Bear 300, Boar 120, Wolf 90, so Troll is in grid
        // row 3 and Wolf in row 6. The pasted 801 and 91 keep that order, so the rows checked
        // below are the same with or without a new sort.
        harness.Action("SortDescendingMenuItem").trigger();
        PasteByNames(harness, u"Name\tHit points\nWolf\t91\nTroll\t801\n"_s);
        QCOMPARE(CellOf(grid, 1, FirstDataRow), QByteArray("Troll"));
        QCOMPARE(CellOf(grid, HitPointsCol, FirstDataRow), QByteArray("801"));
        QCOMPARE(CellOf(grid, 1, FirstDataRow + 3), QByteArray("Wolf"));
        QCOMPARE(CellOf(grid, HitPointsCol, FirstDataRow + 3), QByteArray("91"));

        grid.MoveCurrent(LevelCol, FirstDataRow);
        // The handler fills in the filter dialog while it is open and returns its result after the
        // click on OK. Level of at least 5 keeps Bear (7) and Troll (9) and hides Wolf and Boar.
        harness.Dialogs.AnswerModal([](QDialog& form) {
            form.findChild<QComboBox*>(u"ComparisonComboBox"_s)->setCurrentIndex(5); // ≥
            form.findChild<QLineEdit*>(u"ValueEdit"_s)->setText(u"5"_s);
            QTest::mouseClick(&OkButton(form), Qt::LeftButton);
            return form.result();
        });
        harness.Action("FilterByValueMenuItem").trigger();
        QCOMPARE(harness.PanelText(RowsShownPanel).left(18), u"2 of 4 rows shown "_s);
        harness.Dialogs.AnswerMessage(mrOk);
        // Bear's new level 6 still passes the filter. Wolf is hidden, so its level stays 3 in the
        // saved file, while the 91 hit points pasted earlier remain.
        PasteByNames(harness, u"Name\tLevel\nWolf\t1\nBear\t6\n"_s);
        QCOMPARE(harness.Dialogs.Messages(),
                 QStringList{u"1 row not shown by the filter: Wolf!"_s});
        // Filter and sort are both taken off before saving, as the expected lines are in file
        // order.
        harness.Action("ClearFiltersMenuItem").trigger();
        harness.Action("FileOrderMenuItem").trigger();
        QCOMPARE(SaveAs(harness, u"pasted.txt"_s), SavedFile(With({"2,2=91", "5,2=801", "3,1=6"})));
        QVERIFY(harness.Dialogs.AllAnswered());
    }

    // The command is disabled until a table is open. Both shortcuts are then pressed as real keys
    // on the grid.
    void theShortcutAndWhenTheCommandWorks()
    {
        MainFormHarness harness;
        QAction& command = harness.Action("PasteByNamesMenuItem");
        QCOMPARE(command.shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
        QCOMPARE(command.text(), u"Paste by &Names"_s);
        QVERIFY(!command.isEnabled());
        harness.OpenTable(SavedFile(CreatureLines));
        QVERIFY(command.isEnabled());
        TStringGrid& grid = harness.Grid();
        harness.Form().activateWindow();
        // Shortcuts reach an action only in an active window, so the key presses must wait for it.
        QVERIFY(QTest::qWaitForWindowActive(&harness.Form()));
        QApplication::clipboard()->setText(u"Name\tLevel\nBoar\t40\n"_s);
        QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(CellOf(grid, LevelCol, FirstDataRow + 2), QByteArray("40"));
        // Plain Paste stays as it is: from the current cell on.
        grid.MoveCurrent(LevelCol, FirstDataRow);
        // The clipboard still holds the block from above. Plain Paste puts its first column, Name
        // and Boar, into the Level cells of Wolf and Bear, with no matching by name.
        QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(CellOf(grid, LevelCol, FirstDataRow), QByteArray("Name"));
        QCOMPARE(CellOf(grid, LevelCol, FirstDataRow + 1), QByteArray("Boar"));
    }
};

// Supplies main() with a QApplication, which the widgets and the clipboard need. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPasteByNames)
#include "tst_pastebynames.moc"
