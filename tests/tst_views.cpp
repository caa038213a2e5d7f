/*
 * Drives the main form through its menu actions, find bar, dialogs and grid, and checks replacing,
 * filtering, sorting and the status bar figures. The tests build their own harness and open the
 * same four-row creature table, so no state passes from one to the next. Answers to dialogs and
 * messages are queued before the action that brings them up. Results are read back as the texts of
 * a grid column or a status panel, and in some tests as the bytes of the saved file, which must
 * hold the hidden rows too and keep the file order.
 */
#include "MainForm.h"
#include "MainFormHarness.h"
#include "TStatusBar.h"
#include "TStringGrid.h"
#include "TableLines.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Names and classes are fixed with the header: FixedCols 3, FixedRows 3; the
// data rows are grid rows 3 to 6, numbered 1 to 4.
const QByteArrayList CreatureLines = {
    "Creatures",          "Name\tClass\tHP\tNote", "Wolf\tBeast\t10\tgrey",
    "Goblin\tBoss\t25\t", "Rat\tBeast\t2\tgrey",   "Troll\tBoss\t40\tslow"};
// Column 0 holds the row's number in the file, so the table's own columns start at 1: Name 1,
// Class 2, HP 3, Note 4.
constexpr int HpCol = 3;
constexpr int NoteCol = 4;
constexpr int FirstDataRow = 3;
// Besides the file name, this panel carries the outcome of a command, such as "2 cells replaced"
// or a "not found" text.
constexpr int FileNamePanel = 1;
// Filled while rows are filtered or sorted, and expected to be empty once the filters are cleared.
constexpr int RowsShownPanel = 4;
constexpr int FiguresPanel = 5;

// A file that cannot be opened gives a marker text and not an empty array, so a comparison fails
// with a readable reason and is not mistaken for an empty file.
QByteArray FileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The result of findChild is dereferenced at once, so the object name and the widget type must
// both match a child of the form; findChild gives null otherwise.
template <typename Widget> Widget& Child(MainFormHarness& harness, const char* name)
{
    return *harness.Form().findChild<Widget*>(QString::fromLatin1(name));
}

// Opens the bar through Replace, which shows both fields, then sets both texts and both options.
// Options left out are switched off, so a second call in the same test does not inherit them from
// the first. It fills in the bar only; the search, replacement or filter is started by the test.
void SetFindBar(MainFormHarness& harness, const QString& find, const QString& replace = {},
                bool matchCase = false, bool wholeCell = false)
{
    harness.Action("ReplaceMenuItem").trigger();
    Child<QLineEdit>(harness, "FindEdit").setText(find);
    Child<QLineEdit>(harness, "ReplaceEdit").setText(replace);
    Child<QCheckBox>(harness, "MatchCaseCheck").setChecked(matchCase);
    Child<QCheckBox>(harness, "WholeCellCheck").setChecked(wholeCell);
}

// The grid's data rows' cells of one column, joined by '|'.
QByteArray Column(const TStringGrid& grid, int col)
{
    QByteArrayList cells;
    // Starts below the fixed heading rows and follows the rows as they are shown, so the result
    // reveals filtering and sorting as well as content. An empty cell stays as an empty part: the
    // notes of the unchanged table read "grey||grey|slow", with Goblin's between the two bars.
    for (int row = grid.FixedRows(); row < grid.RowCount(); ++row)
        cells << CellOf(grid, col, row);
    return cells.join('|');
}

} // namespace

// Replace in the find bar, rows filtered and sorted in the window, and the
// figures of a selection in the status bar.
class TestViews : public QObject {
    Q_OBJECT

private slots:
    void replaceOpensTheBarWithBothFields()
    {
        MainFormHarness harness;
        QAction& replace = harness.Action("ReplaceMenuItem");
        QCOMPARE(replace.text(), u"&Replace..."_s);
        QCOMPARE(replace.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
        // Without an open table there is nothing to replace in, so the command must wait for
        // OpenTable.
        QVERIFY(!replace.isEnabled());
        harness.OpenTable(SavedFile(CreatureLines));
        QVERIFY(replace.isEnabled());
        // Find opens the bar without the replacement field, which proves that the field seen
        // afterwards is brought up by Replace.
        harness.Action("FindMenuItem").trigger();
        QVERIFY(!Child<QLineEdit>(harness, "ReplaceEdit").isVisible());
        replace.trigger();
        auto& findEdit = Child<QLineEdit>(harness, "FindEdit");
        auto& replaceEdit = Child<QLineEdit>(harness, "ReplaceEdit");
        QVERIFY(replaceEdit.isVisible());
        // Focus may arrive only after events have been handled, so it is polled for and not
        // checked once.
        QTRY_VERIFY(findEdit.hasFocus());
        QTest::keyClick(&findEdit, Qt::Key_Tab);
        QTRY_VERIFY(replaceEdit.hasFocus());
        QCOMPARE(Child<QPushButton>(harness, "ReplaceAllButton").text(), u"Replace &All"_s);
    }

    // Each row gives the search, the selection made beforehand, whether "in selection" is ticked,
    // and the Note column and status text expected afterwards. The replacement is "silver"
    // throughout.
    void replaceAllChangesEveryMatchInOneStep_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeCell");
        QTest::addColumn<TGridRect>("selection");
        QTest::addColumn<bool>("inSelection");
        QTest::addColumn<QByteArray>("notes");
        QTest::addColumn<QString>("status");
        // The corners are given as left, top, right, bottom in grid coordinates, both ends
        // included; this one is Wolf's HP cell alone.
        const TGridRect one{HpCol, FirstDataRow, HpCol, FirstDataRow};
        const TGridRect twoNotes{NoteCol, FirstDataRow, NoteCol, FirstDataRow + 1};
        // Case is ignored by default, so "GREY" matches the notes of Wolf and Rat. The current
        // cell is in the HP column, which shows that the search is not bound to the current
        // column.
        QTest::newRow("the whole table")
            << u"GREY"_s << false << false << one << false << QByteArray("silver||silver|slow")
            << u"2 cells replaced"_s;
        QTest::newRow("match case")
            << u"GREY"_s << true << false << one << false << QByteArray("grey||grey|slow")
            << u"\"GREY\" was not found in the table."_s;
        // "gre" is only a part of "grey", so with whole cells asked for it matches nothing.
        QTest::newRow("whole cell")
            << u"gre"_s << false << true << one << false << QByteArray("grey||grey|slow")
            << u"\"gre\" was not found in the table."_s;
        // Several selected cells narrow nothing unless asked to.
        QTest::newRow("several cells selected")
            << u"grey"_s << false << false
            << TGridRect{HpCol, FirstDataRow, HpCol, FirstDataRow + 1} << false
            << QByteArray("silver||silver|slow") << u"2 cells replaced"_s;
        // The selection holds the notes of Wolf and Goblin, "grey" and an empty text. Only the "e"
        // is exchanged, which gives "gr" + "silver" + "y"; Rat's "grey" lies outside the selection
        // and stays.
        QTest::newRow("in the selection")
            << u"e"_s << false << false << twoNotes << true << QByteArray("grsilvery||grey|slow")
            << u"1 cell replaced"_s;
        // "slow" does occur in the table, but in Troll's note outside the selection, so the status
        // must speak of the selection and not of the table.
        QTest::newRow("in a selection without a match")
            << u"slow"_s << false << false << twoNotes << true << QByteArray("grey||grey|slow")
            << u"\"slow\" was not found in the selection."_s;
    }
    void replaceAllChangesEveryMatchInOneStep()
    {
        QFETCH(QString, find);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeCell);
        QFETCH(TGridRect, selection);
        QFETCH(bool, inSelection);
        QFETCH(QByteArray, notes);
        QFETCH(QString, status);
        MainFormHarness harness;
        harness.OpenTable(SavedFile(CreatureLines));
        harness.Grid().SetSelection(selection);
        SetFindBar(harness, find, u"silver"_s, matchCase, wholeCell);
        auto& scope = Child<QCheckBox>(harness, "InSelectionCheck");
        QVERIFY(scope.isVisible());
        // The scope box starts unticked even when several cells are selected; narrowing takes a
        // click of its own.
        QVERIFY(!scope.isChecked());
        if (inSelection)
            QTest::mouseClick(&scope, Qt::LeftButton);
        QTest::mouseClick(&Child<QPushButton>(harness, "ReplaceAllButton"), Qt::LeftButton);
        QCOMPARE(Column(harness.Grid(), NoteCol), notes);
        QCOMPARE(harness.PanelText(FileNamePanel), status);
        // Both "1 cell replaced" and "2 cells replaced" end in this word, so the other statuses
        // are the cases without a match. Those must leave no undo step behind.
        if (!status.endsWith(u"replaced"_s)) {
            QVERIFY(!harness.Action("UndoMenuItem").isEnabled());
            return;
        }
        QCOMPARE(harness.Action("UndoMenuItem").text(), u"&Undo Replace"_s);
        // One undo must bring back all the replaced cells and then leave nothing more to undo,
        // which is what proves that Replace All is a single step.
        harness.Action("UndoMenuItem").trigger();
        QCOMPARE(Column(harness.Grid(), NoteCol), QByteArray("grey||grey|slow"));
        QVERIFY(!harness.Action("UndoMenuItem").isEnabled());
    }

    void replaceTakesTheMatchesOneAtATime()
    {
        MainFormHarness harness;
        harness.OpenTable(SavedFile(CreatureLines));
        // The search ignores case and finds "Boss", while the replacement is written exactly as
        // typed. The matches are Goblin's and Troll's Class cells, in grid rows 4 and 6.
        SetFindBar(harness, u"boss"_s, u"Chief"_s);
        auto& replace = Child<QPushButton>(harness, "ReplaceButton");
        // The first press finds; each next one replaces and finds on.
        QTest::mouseClick(&replace, Qt::LeftButton);
        QCOMPARE(CellOf(harness.Grid(), 2, 4), QByteArray("Boss"));
        // Replaces the match found by the first press and moves on to row 6, whose text is still
        // untouched at this point.
        QTest::mouseClick(&replace, Qt::LeftButton);
        QCOMPARE(CellOf(harness.Grid(), 2, 4), QByteArray("Chief"));
        QCOMPARE(CellOf(harness.Grid(), 2, 6), QByteArray("Boss"));
        QTest::mouseClick(&replace, Qt::LeftButton);
        QCOMPARE(CellOf(harness.Grid(), 2, 6), QByteArray("Chief"));
        // Unlike Replace All, each single replacement is an undo step of its own: row 6 goes back
        // to "Boss" and row 4 keeps "Chief".
        harness.Action("UndoMenuItem").trigger();
        QCOMPARE(CellOf(harness.Grid(), 2, 6), QByteArray("Boss"));
        QCOMPARE(CellOf(harness.Grid(), 2, 4), QByteArray("Chief"));
    }

    // Tabs separate the cells of a line and line ends separate the rows, so either one inside a
    // cell would change the table's shape when saved. U+0416 is a Cyrillic letter that
    // Windows-1252 has no byte for.
    void replacementsACellCannotHoldAreRefused_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::newRow("tab") << u"a\tb"_s;
        QTest::newRow("line end") << u"a\nb"_s;
        QTest::newRow("Ctrl+Z") << u"a\x1a"_s;
        QTest::newRow("no Windows-1252 byte") << u"\u0416"_s;
    }
    void replacementsACellCannotHoldAreRefused()
    {
        QFETCH(QString, replacement);
        MainFormHarness harness;
        const QString path = harness.OpenTable(SavedFile(CreatureLines));
        SetFindBar(harness, u"grey"_s, replacement);
        // The answer is queued first because the message comes up while the click is being
        // handled.
        harness.Dialogs.AnswerMessage(mrOk);
        QTest::mouseClick(&Child<QPushButton>(harness, "ReplaceAllButton"), Qt::LeftButton);
        QCOMPARE(harness.Dialogs.Messages(),
                 QStringList{u"Text contains characters that cannot be stored in the table!"_s});
        QCOMPARE(Column(harness.Grid(), NoteCol), QByteArray("grey||grey|slow"));
        // A refused replacement must change no cell and must not mark the table as modified
        // either.
        QVERIFY(!harness.Form().DatabaseModified());
    }

    // Filters to the two Boss rows, modifies their HP, then lifts the filter and saves. The hidden
    // rows must come through both the change and the save as they were.
    void aFilteredModifyChangesOnlyTheShownRowsAndSavesEveryRow()
    {
        MainFormHarness harness;
        const QString path = harness.OpenTable(SavedFile(CreatureLines));
        QAction& filter = harness.Action("FilterRowsMenuItem");
        QCOMPARE(filter.shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
        SetFindBar(harness, u"boss"_s);
        filter.trigger();
        TStringGrid& grid = harness.Grid();
        QVERIFY(filter.isChecked());
        QVERIFY(Child<QCheckBox>(harness, "FilterRowsCheck").isChecked());
        QCOMPARE(harness.PanelText(RowsShownPanel), u"2 of 4 rows shown"_s);
        QCOMPARE(Column(grid, 1), QByteArray("Goblin|Troll"));
        // The number column keeps the numbers of the file, 2 and 4, and does not count the shown
        // rows anew.
        QCOMPARE(Column(grid, 0), QByteArray("2|4"));
        QCOMPARE(CellOf(grid, 1, 2), QByteArray("Name"));

        // A click on the column's heading selects the shown rows of it.
        grid.SetSelection({HpCol, FirstDataRow, HpCol, grid.RowCount() - 1});
        harness.Dialogs.AnswerModal([](QDialog& form) {
            // The first operation multiplies: with the value 2, HP 25 becomes 50 and 40 becomes
            // 80.
            form.findChild<QComboBox*>(u"OperationTypeComboBox"_s)->setCurrentIndex(0);
            form.findChild<QLineEdit*>(u"ValueLabeledEdit"_s)->setText(u"2"_s);
            QTest::mouseClick(&OkButton(form), Qt::LeftButton);
            return form.result();
        });
        harness.Action("ModifyMenuItem").trigger();
        QCOMPARE(Column(grid, HpCol), QByteArray("50|80"));

        filter.trigger();
        QVERIFY(!filter.isChecked());
        QVERIFY(harness.PanelText(RowsShownPanel).isEmpty());
        // With the filter off, Wolf's 10 and Rat's 2 reappear unchanged between the modified
        // values.
        QCOMPARE(Column(grid, HpCol), QByteArray("10|50|2|80"));
        harness.Action("SaveMenuItem").trigger();
        QByteArrayList saved = CreatureLines;
        // The list starts with the title and the column names, so data row n is found at index n +
        // 1: Goblin, row 2, at 3 and Troll, row 4, at 5.
        saved[3] = "Goblin\tBoss\t50\t";
        saved[5] = "Troll\tBoss\t80\tslow";
        QCOMPARE(FileContents(path), SavedFile(saved));
    }

    // View, Filter by Value (Ctrl+Alt+L) on the current cell's column, a
    // second condition, the text filter beside them, Clear Filters.
    void filterByValueShowsTheRowsThatMeetEveryCondition()
    {
        MainFormHarness harness;
        const QString path = harness.OpenTable(SavedFile(CreatureLines));
        TStringGrid& grid = harness.Grid();
        // Qt matches a key press to a menu shortcut only in an active window, so the Ctrl+Alt+L
        // below needs this wait.
        harness.Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&harness.Form()));
        QVERIFY(!harness.Action("ClearFiltersMenuItem").isEnabled());
        QString label;
        QString shownValue;
        // Queues an answer for the filter dialog, which runs only when the dialog opens. The
        // comparison and value are therefore captured by copy, while the heading and the value
        // found in the field go out through the two strings above, which outlive the call.
        const auto answer = [&](int comparison, const QString& value) {
            harness.Dialogs.AnswerModal([=, &label, &shownValue](QDialog& form) {
                form.show();
                label = form.findChild<QLabel*>(u"ColumnLabel"_s)->text();
                auto* edit = form.findChild<QLineEdit*>(u"ValueEdit"_s);
                shownValue = edit->text();
                form.findChild<QComboBox*>(u"ComparisonComboBox"_s)->setCurrentIndex(comparison);
                edit->setText(value);
                QTest::keyClick(edit, Qt::Key_Return);
                form.hide();
                return form.result();
            });
        };
        // These two are positions in the dialog's comparison list; a change of its order has to be
        // followed here.
        constexpr int GreaterOrEqual = 5;
        constexpr int IsNotEmpty = 8;
        grid.MoveCurrent(HpCol, FirstDataRow);
        answer(GreaterOrEqual, u"10"_s);
        QTest::keyClick(&grid, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(harness.Dialogs.AllAnswered());
        QCOMPARE(label, u"&Show the rows whose HP"_s);
        QCOMPARE(Column(grid, 1), QByteArray("Wolf|Goblin|Troll"));
        QCOMPARE(harness.PanelText(RowsShownPanel), u"3 of 4 rows shown (HP \u2265 10)"_s);
        QVERIFY(harness.Action("ClearFiltersMenuItem").isEnabled());
        // Conditions on values are separate from the text filter, so the Filter Rows command stays
        // unticked although a row is hidden.
        QVERIFY(!harness.Action("FilterRowsMenuItem").isChecked());

        grid.MoveCurrent(NoteCol, FirstDataRow);
        // This comparison needs no value, so an empty one is accepted. It hides Goblin, whose note
        // is empty, and joins the HP condition, which already hides Rat.
        answer(IsNotEmpty, QString());
        harness.Action("FilterByValueMenuItem").trigger();
        QCOMPARE(Column(grid, 1), QByteArray("Wolf|Troll"));
        QCOMPARE(harness.PanelText(RowsShownPanel),
                 u"2 of 4 rows shown (HP \u2265 10, Note is not empty)"_s);
        SetFindBar(harness, u"boss"_s);
        // The text filter narrows the rows left by the conditions: of Wolf and Troll only Troll
        // holds "boss".
        harness.Action("FilterRowsMenuItem").trigger();
        QCOMPARE(Column(grid, 1), QByteArray("Troll"));

        // The column's condition is shown to be changed; no row left changes nothing.
        grid.MoveCurrent(HpCol, FirstDataRow);
        // Troll's HP of 40 is the highest, so 41 would leave no row. Two answers are queued, one
        // for the dialog and one for the message after it; the condition of 10 must stay in force.
        answer(GreaterOrEqual, u"41"_s);
        harness.Dialogs.AnswerMessage(mrOk);
        harness.Action("FilterByValueMenuItem").trigger();
        QCOMPARE(shownValue, u"10"_s);
        QCOMPARE(harness.Dialogs.Messages(), QStringList{u"No row is left with HP \u2265 41!"_s});
        QCOMPARE(Column(grid, 1), QByteArray("Troll"));

        // Modify on the shown rows, undone, and again; Clear Filters ends them all.
        harness.Action("FilterRowsMenuItem").trigger();
        // Only the text filter was switched off. Both value conditions still hold, so Wolf returns
        // while Goblin and Rat stay hidden.
        QCOMPARE(Column(grid, 1), QByteArray("Wolf|Troll"));
        grid.SetSelection({HpCol, FirstDataRow, HpCol, grid.RowCount() - 1});
        // Adds the value to the selected cells through the Modify dialog, whose fourth operation
        // increases: with 5, HP 10 and 40 become 15 and 45. The selection has to be made before
        // the call.
        const auto add = [&harness](const QString& value) {
            harness.Dialogs.AnswerModal([value](QDialog& form) {
                form.findChild<QComboBox*>(u"OperationTypeComboBox"_s)->setCurrentIndex(3);
                form.findChild<QLineEdit*>(u"ValueLabeledEdit"_s)->setText(value);
                QTest::mouseClick(&OkButton(form), Qt::LeftButton);
                return form.result();
            });
            harness.Action("ModifyMenuItem").trigger();
        };
        add(u"5"_s);
        QCOMPARE(Column(grid, HpCol), QByteArray("15|45"));
        QCOMPARE(harness.PanelText(1), u"HP: 2 cells increased by 5"_s);
        harness.Action("UndoMenuItem").trigger();
        QCOMPARE(Column(grid, HpCol), QByteArray("10|40"));
        // No selection is made anew here, so this relies on the undo leaving both HP cells
        // selected. The resulting 11 and 41 are what the saved file must hold.
        add(u"1"_s);
        harness.Action("ClearFiltersMenuItem").trigger();
        QCOMPARE(Column(grid, 1), QByteArray("Wolf|Goblin|Rat|Troll"));
        QVERIFY(harness.PanelText(RowsShownPanel).isEmpty());
        QVERIFY(!harness.Action("ClearFiltersMenuItem").isEnabled());
        harness.Action("SaveMenuItem").trigger();
        QByteArrayList saved = CreatureLines;
        saved[2] = "Wolf\tBeast\t11\tgrey";
        saved[5] = "Troll\tBoss\t41\tslow";
        QCOMPARE(FileContents(path), SavedFile(saved));
    }

    // Answers one dialog twice: first with an empty value, which must keep it open with a message,
    // then with a number that is accepted.
    void aWrongValueIsRefusedInTheDialog()
    {
        MainFormHarness harness;
        harness.OpenTable(SavedFile(CreatureLines));
        harness.Grid().MoveCurrent(HpCol, FirstDataRow);
        QString message;
        bool open = false;
        harness.Dialogs.AnswerModal([&](QDialog& form) {
            form.show();
            form.findChild<QComboBox*>(u"ComparisonComboBox"_s)->setCurrentIndex(0);
            form.findChild<QLineEdit*>(u"ValueEdit"_s)->setText(QString());
            QTest::mouseClick(&OkButton(form), Qt::LeftButton);
            // Message and visibility are read between the two clicks, as the second one ends the
            // dialog. The flag starts as false, so the test also fails if the dialog never opens.
            message = form.findChild<QLabel*>(u"MessageLabel"_s)->text();
            open = form.isVisible();
            // Read as 4.0e1, which is 40, so the comparison is by number and finds Troll's "40"
            // although the texts differ.
            form.findChild<QLineEdit*>(u"ValueEdit"_s)->setText(u"4,0e1"_s);
            QTest::mouseClick(&OkButton(form), Qt::LeftButton);
            form.hide();
            return form.result();
        });
        harness.Action("FilterByValueMenuItem").trigger();
        QVERIFY(open);
        QCOMPARE(message, u"Type a value to compare the cells with."_s);
        // A decimal comma is read as in Modify.
        QCOMPARE(Column(harness.Grid(), 1), QByteArray("Troll"));
        QCOMPARE(harness.PanelText(RowsShownPanel), u"1 of 4 rows shown (HP = 4.0e1)"_s);
    }

    // A paste, Edit Cell or Replace All that puts a text among the numbers
    // of a column says so in the status bar.
    void aTextWrittenAmongNumbersIsNoted()
    {
        MainFormHarness harness;
        harness.OpenTable(SavedFile(CreatureLines));
        TStringGrid& grid = harness.Grid();
        const QString note = u"HP: 1 text written among numbers"_s;
        grid.MoveCurrent(HpCol, FirstDataRow + 1);
        QApplication::clipboard()->setText(u"Goblin"_s);
        harness.Action("PasteMenuItem").trigger();
        QCOMPARE(harness.PanelText(FileNamePanel), note);
        // Each change is undone before the next, so the column is all numbers again and the count
        // in the note starts from 1.
        harness.Action("UndoMenuItem").trigger();

        harness.EditCurrentCell(u"many"_s);
        QCOMPARE(harness.PanelText(FileNamePanel), note);
        harness.Action("UndoMenuItem").trigger();

        // With whole cells asked for, only Troll's HP matches. The note about the text follows the
        // count of replaced cells in the same panel.
        SetFindBar(harness, u"40"_s, u"forty"_s, false, true);
        QTest::mouseClick(&Child<QPushButton>(harness, "ReplaceAllButton"), Qt::LeftButton);
        QCOMPARE(harness.PanelText(FileNamePanel), u"1 cell replaced; "_s + note);
        harness.Action("UndoMenuItem").trigger();

        // Numbers among numbers and texts among texts are no news.
        QApplication::clipboard()->setText(u"12.5"_s);
        harness.Action("PasteMenuItem").trigger();
        QVERIFY(!harness.PanelText(FileNamePanel).contains(u"among"_s));
        // Goblin's empty note lies in a column without numbers, so a text pasted there needs no
        // note.
        grid.MoveCurrent(NoteCol, FirstDataRow + 1);
        QApplication::clipboard()->setText(u"fast"_s);
        harness.Action("PasteMenuItem").trigger();
        QVERIFY(!harness.PanelText(FileNamePanel).contains(u"among"_s));
    }

    void theFindBarsToggleFiltersAndFollowsTheText()
    {
        MainFormHarness harness;
        harness.OpenTable(SavedFile(CreatureLines));
        SetFindBar(harness, u"beast"_s);
        auto& toggle = Child<QCheckBox>(harness, "FilterRowsCheck");
        // The box in the bar and the menu command are two faces of one filter, so ticking either
        // must show in the other.
        toggle.setChecked(true);
        QVERIFY(harness.Action("FilterRowsMenuItem").isChecked());
        QCOMPARE(Column(harness.Grid(), 1), QByteArray("Wolf|Rat"));
        // Enter with another text filters for it.
        auto& findEdit = Child<QLineEdit>(harness, "FindEdit");
        findEdit.setText(u"slow"_s);
        QTest::keyClick(&findEdit, Qt::Key_Return);
        QCOMPARE(Column(harness.Grid(), 1), QByteArray("Troll"));
        QCOMPARE(harness.PanelText(RowsShownPanel), u"1 of 4 rows shown"_s);
        // A text no row holds leaves the rows as they are.
        findEdit.setText(u"dragon"_s);
        // Unticking first brings all rows back; ticking then tries to filter for "dragon", finds
        // nothing and must untick itself, with the reason in the status bar.
        toggle.setChecked(false);
        toggle.setChecked(true);
        QVERIFY(!toggle.isChecked());
        QCOMPARE(Column(harness.Grid(), 1), QByteArray("Wolf|Goblin|Rat|Troll"));
        QCOMPARE(harness.PanelText(FileNamePanel), u"\"dragon\" was not found in the table."_s);
    }

    // The expected row is a grid row under the "boss" filter. File row 4, Troll, is the second row
    // shown and so lies at FirstDataRow + 1; file row 3, Rat, is hidden, so the current row stays
    // at FirstDataRow.
    void goToRowTakesTheFileNumberAndFindLooksOnlyAtShownRows_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("row");
        QTest::newRow("a shown row") << u"4"_s << FirstDataRow + 1;
        QTest::newRow("a hidden row") << u"3"_s << FirstDataRow;
    }
    void goToRowTakesTheFileNumberAndFindLooksOnlyAtShownRows()
    {
        QFETCH(QString, number);
        QFETCH(int, row);
        MainFormHarness harness;
        harness.OpenTable(SavedFile(CreatureLines));
        SetFindBar(harness, u"boss"_s);
        harness.Action("FilterRowsMenuItem").trigger();
        harness.Dialogs.AnswerModal([&number](QDialog& form) {
            form.findChild<QLineEdit*>(u"RowEdit"_s)->setText(number);
            form.findChild<QPushButton*>(u"OkButton"_s)->click();
            return form.result();
        });
        harness.Action("GoToRowMenuItem").trigger();
        TStringGrid& grid = harness.Grid();
        QCOMPARE(grid.Row(), row);
        if (row == FirstDataRow)
            QCOMPARE(harness.PanelText(FileNamePanel), u"Row 3 is not shown by the filter."_s);
        // Grey is in Wolf's and Rat's notes, which the filter hides.
        Child<QLineEdit>(harness, "FindEdit").setText(u"grey"_s);
        // Changing the text alone does not filter anew; the rows shown are still those of "boss".
        // The search must neither move the current row nor reveal a hidden one.
        harness.Action("FindNextMenuItem").trigger();
        QCOMPARE(grid.Row(), row);
        QCOMPARE(harness.PanelText(FileNamePanel), u"\"grey\" was not found in the rows shown."_s);
    }

    void sortingShowsTheRowsInOrderAndFileOrderTakesItBack()
    {
        MainFormHarness harness;
        const QString path = harness.OpenTable(SavedFile(CreatureLines));
        TStringGrid& grid = harness.Grid();
        QVERIFY(!harness.Action("FileOrderMenuItem").isEnabled());
        // The current row stays with its table row.
        grid.MoveCurrent(HpCol, FirstDataRow + 1);
        harness.Action("SortDescendingMenuItem").trigger();
        QCOMPARE(Column(grid, 1), QByteArray("Troll|Goblin|Wolf|Rat"));
        QCOMPARE(Column(grid, 0), QByteArray("4|2|1|3"));
        // Goblin is second in the file and also second by falling HP (40, 25, 10, 2), so its grid
        // row is the same before and after.
        QCOMPARE(grid.Row(), FirstDataRow + 1);
        QCOMPARE(harness.PanelText(RowsShownPanel), u"Sorted by HP \u25BC"_s);
        harness.EditCurrentCell(u"26"_s);
        QCOMPARE(Column(grid, HpCol), QByteArray("40|26|10|2"));
        harness.Action("SortAscendingMenuItem").trigger();
        QCOMPARE(Column(grid, HpCol), QByteArray("2|10|26|40"));
        QVERIFY(harness.Action("FileOrderMenuItem").isEnabled());
        // Takes back the edit and not the sort, which is no undo step: 26 turns into 25 again
        // while the ascending order stays.
        harness.Action("UndoMenuItem").trigger();
        QCOMPARE(Column(grid, HpCol), QByteArray("2|10|25|40"));
        // The undone cell is selected where it is shown.
        QCOMPARE(grid.Row(), FirstDataRow + 2);
        // Redo brings back 26, the one difference expected in the saved file. Sorting concerns the
        // window only, so the file keeps its row order.
        harness.Action("RedoMenuItem").trigger();
        harness.Action("FileOrderMenuItem").trigger();
        QCOMPARE(Column(grid, 1), QByteArray("Wolf|Goblin|Rat|Troll"));
        QVERIFY(!harness.Action("FileOrderMenuItem").isEnabled());
        harness.Action("SaveMenuItem").trigger();
        QByteArrayList saved = CreatureLines;
        saved[3] = "Goblin\tBoss\t26\t";
        QCOMPARE(FileContents(path), SavedFile(saved));
    }

    // Ctrl+Alt+Up and Ctrl+Alt+Down sort by the current cell's column, or by
    // the name column clicked last while the current cell stays; the number
    // cell of the column that decides first shows the direction.
    void sortShortcutsAndTheNameColumn()
    {
        MainFormHarness harness;
        harness.OpenTable(SavedFile(CreatureLines));
        TStringGrid& grid = harness.Grid();
        harness.Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&harness.Form()));
        // Copies the picture of a column's number cell, so that a sort mark can be noticed by
        // comparing images. Pending events are handled first to let the grid repaint. CellRect
        // excludes its right and bottom edges while QRect's corners are inclusive, hence the - 1,
        // and the ratio turns grid coordinates into image pixels.
        const auto numberCell = [&grid](int col) {
            QCoreApplication::processEvents();
            const TRect rect = grid.CellRect(col, 0);
            const qreal ratio = grid.Image().devicePixelRatio();
            return grid.Image().copy(QRect(QPoint(rect.Left, rect.Top) * ratio,
                                           QPoint(rect.Right - 1, rect.Bottom - 1) * ratio));
        };
        const QImage unsorted = numberCell(HpCol);
        grid.MoveCurrent(HpCol, FirstDataRow);

        QTest::keyClick(&grid, Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(Column(grid, 1), QByteArray("Troll|Goblin|Wolf|Rat"));
        QCOMPARE(harness.PanelText(RowsShownPanel), u"Sorted by HP \u25BC"_s);
        const QImage descending = numberCell(HpCol);
        QVERIFY(descending != unsorted);
        QTest::keyClick(&grid, Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(Column(grid, 1), QByteArray("Rat|Wolf|Goblin|Troll"));
        QVERIFY(numberCell(HpCol) != descending);
        QVERIFY(numberCell(HpCol) != unsorted);

        // A click on a name chooses the name column.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, [&] {
            const TRect rect = grid.CellRect(1, FirstDataRow + 1);
            return QPoint(rect.Left + 2, rect.Top + 2);
        }());
        QTest::keyClick(&grid, Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(Column(grid, 1), QByteArray("Goblin|Rat|Troll|Wolf"));
        QCOMPARE(harness.PanelText(RowsShownPanel), u"Sorted by Name \u25B2, then HP \u25B2"_s);
        // Name now decides first and carries the mark, so the HP cell must look as it did before
        // sorting.
        QCOMPARE(numberCell(HpCol), unsorted);

        // Once the current cell moves, its column is sorted again.
        QTest::keyClick(&grid, Qt::Key_Right);
        QTest::keyClick(&grid, Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(Column(grid, 1), QByteArray("Troll|Rat|Wolf|Goblin"));
        QCOMPARE(harness.PanelText(RowsShownPanel),
                 u"Sorted by Note \u25BC, then Name \u25B2, then HP \u25B2"_s);
    }

    void rowCommandsWaitForTheFileOrderAndSelectAllTakesTheShownRows()
    {
        MainFormHarness harness;
        const QString path = harness.OpenTable(SavedFile(CreatureLines));
        SetFindBar(harness, u"beast"_s);
        // The three commands are joined by "or", so the negated check holds only when all of them
        // are disabled.
        const auto rowCommands = [&harness] {
            return harness.Action("InsertRowMenuItem").isEnabled() ||
                   harness.Action("DuplicateRowMenuItem").isEnabled() ||
                   harness.Action("DeleteRowsMenuItem").isEnabled();
        };
        QVERIFY(rowCommands());
        harness.Action("FilterRowsMenuItem").trigger();
        QVERIFY(!rowCommands());
        harness.Action("SelectAllMenuItem").trigger();
        const TGridRect all = harness.Grid().Selection();
        QCOMPARE(all.Top, FirstDataRow);
        QCOMPARE(all.Bottom, FirstDataRow + 1);
        // Clears the cells of the two Beast rows and not the rows themselves. Once the filter is
        // off, the HP column reads "|25||40": Wolf's and Rat's values are gone and the hidden rows
        // kept theirs.
        harness.Action("DeleteMenuItem").trigger();
        harness.Action("FilterRowsMenuItem").trigger();
        QVERIFY(rowCommands());
        QCOMPARE(Column(harness.Grid(), HpCol), QByteArray("|25||40"));
        harness.Action("SortAscendingMenuItem").trigger();
        QVERIFY(!rowCommands());
        harness.Action("FileOrderMenuItem").trigger();
        QVERIFY(rowCommands());
    }

    void theSelectionsFiguresShowInTheStatusBar()
    {
        MainFormHarness harness;
        harness.OpenTable(SavedFile(CreatureLines));
        TStringGrid& grid = harness.Grid();
        // Clicks two pixels inside the cell's corner, so that the click falls in the cell and not
        // on its border.
        const auto click = [&grid](int col, int row, Qt::KeyboardModifiers modifiers = {}) {
            const TRect cell = grid.CellRect(col, row);
            QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers,
                              QPoint(cell.Left + 2, cell.Top + 2));
        };
        click(HpCol, FirstDataRow);
        click(NoteCol, FirstDataRow + 3, Qt::ShiftModifier);
        // Two columns by four rows make 8 cells, Goblin's empty note included. The numbers are the
        // HP values: 10 + 25 + 2 + 40 = 77, and 77 / 4 = 19.25.
        QTRY_COMPARE(harness.PanelText(FiguresPanel),
                     u"Count: 8  Numbers: 4  Sum: 77  Average: 19.25  Min: 2  Max: 40"_s);
        // A single selected cell has no figures, so the panel must be empty right after the click.
        click(HpCol, FirstDataRow);
        QVERIFY(harness.PanelText(FiguresPanel).isEmpty());
        harness.EditCurrentCell(u"30"_s);
        // A changed cell is counted again.
        click(HpCol, FirstDataRow + 1, Qt::ShiftModifier);
        QTRY_COMPARE(harness.PanelText(FiguresPanel),
                     u"Count: 2  Numbers: 2  Sum: 55  Average: 27.5  Min: 25  Max: 30"_s);
        // Undo selects the undone cell alone, which has no figures.
        harness.Action("UndoMenuItem").trigger();
        QVERIFY(harness.PanelText(FiguresPanel).isEmpty());
    }

    // Long figures in a narrow window leave the file name in view, and the
    // panels stay inside the window.
    void theFiguresLeaveTheFileNameInView()
    {
        MainFormHarness harness;
        harness.OpenTable(SavedFile(CreatureLines));
        harness.Form().resize(400, harness.Form().height());
        TStringGrid& grid = harness.Grid();
        grid.SetSelection({HpCol, FirstDataRow, NoteCol, FirstDataRow + 3});
        const TRect cell = grid.CellRect(NoteCol, FirstDataRow + 3);
        // A Shift click on the last cell of the block selects all eight cells as a user would, and
        // the long figures then appear.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          QPoint(cell.Left + 2, cell.Top + 2));
        QTRY_VERIFY(!harness.PanelText(FiguresPanel).isEmpty());
        const auto* bar = harness.Form().findChild<TStatusBar*>(u"StatusBar"_s);
        int total = 0;
        for (const auto& panel : bar->Panels())
            total += panel.Width;
        // The panel widths together must fit the window; the sum is printed on failure.
        QVERIFY2(total <= harness.Form().width(), qPrintable(QString::number(total)));
        // The file name keeps at least a quarter of the window, which is 100 pixels at a width of
        // 400.
        QVERIFY(bar->Panels().at(FileNamePanel).Width >= harness.Form().width() / 4);
    }
};

// Supplies main with a QApplication and runs the private slots as tests, pairing each with its
// _data slot where there is one. The moc file is included below because the Q_OBJECT class is
// declared in this source file and not in a header.
QTEST_MAIN(TestViews)
#include "tst_views.moc"
