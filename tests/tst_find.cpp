/*
 * Drives the main form as a user would, through menu actions, keys, the find bar and modal
 * dialogs, and checks where the grid's current cell lands. Each test builds its own harness and
 * opens its table from bytes in the source, so no search text, option or position carries over
 * from another test. A match in a fixed column or row cannot become the current cell, so the tests
 * expect a data cell that stands in for it. Status messages are read from panel 1. Where a modal
 * dialog will open, its answer is queued before the key or action that opens it.
 */
#include "MainForm.h"
#include "MainFormHarness.h"
#include "TStringGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Two header lines; column 1 holds names, so it is fixed with them:
// FixedCols 2, FixedRows 3, and the data rows are grid rows 3 to 5.
const QByteArray Creatures = "Creatures\r\n"
                             "Name\tLevel\tNote\r\n"
                             "Wolf\t3\tfrost bite\r\n"
                             "Goblin\t5\t\r\n"
                             "Frostbogen\t40\tK\xe4lte\r\n";

// The same layout with `fillers` rows between Wolf and Frostbogen.
QByteArray LongCreatures(int fillers)
{
    // The fillers take grid rows 4 to 3 + fillers, so Frostbogen lands on row 4 + fillers: row 504
    // for 500 fillers. No filler contains "frost", so fillers never match that search.
    QByteArray table = "Creatures\r\nName\tLevel\tNote\r\nWolf\t3\tfrost bite\r\n";
    for (int i = 0; i < fillers; ++i)
        table += "Goblin " + QByteArray::number(i) + "\t" + QByteArray::number(i % 50) + "\t\r\n";
    // The byte \xe4 is the letter ä in an 8-bit Latin code page, not UTF-8. The escape ends by
    // itself before the "l", which is no hex digit; a letter from a to f there would have been
    // read as part of it.
    return table + "Frostbogen\t40\tK\xe4lte\r\n";
}

QWidget& FindBarOf(MainFormHarness& harness)
{
    // The helpers reach the form's widgets by object name. findChild gives null for a name it does
    // not know, so the dereference relies on the form keeping these names.
    return *harness.Form().findChild<QWidget*>(QStringLiteral("FindBar"));
}

QLineEdit& FindEdit(MainFormHarness& harness)
{
    return *harness.Form().findChild<QLineEdit*>(QStringLiteral("FindEdit"));
}

// Opens the bar first and then fills it in, without starting a search: the caller triggers Find
// Next or presses Enter. Both boxes are set on each call, so the defaults really mean "any case"
// and "part of a cell", whatever was ticked before.
void SetFindText(MainFormHarness& harness, const QString& text, bool matchCase = false,
                 bool wholeCell = false)
{
    harness.Action("FindMenuItem").trigger();
    FindEdit(harness).setText(text);
    harness.Form().findChild<QCheckBox*>(QStringLiteral("MatchCaseCheck"))->setChecked(matchCase);
    harness.Form().findChild<QCheckBox*>(QStringLiteral("WholeCellCheck"))->setChecked(wholeCell);
}

// Column first, then row, both as grid indexes with the fixed ones counted: "2,3" is the first
// data cell of these tables. As one string, a failed comparison shows both numbers at once.
QString CurrentCell(const TStringGrid& grid)
{
    return QStringLiteral("%1,%2").arg(grid.Col()).arg(grid.Row());
}

// A cell counts as shown when its rectangle is not empty. The repaint comes first so that the
// rectangle is asked of a grid that has been drawn at its present scroll position.
bool IsShown(TStringGrid& grid, int col, int row)
{
    grid.Repaint();
    return !grid.CellRect(col, row).IsEmpty();
}

// Gives the cell's raw bytes, undecoded, as a copy that stays valid when the grid changes later.
// The size is passed along because a string_view need not end in a null byte.
QByteArray TextOf(const TStringGrid& grid, int col, int row)
{
    const std::string_view text = grid.Cells(col, row);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// Finding cells through the find bar and its commands, and going to a row.
class TestFind : public QObject {
    Q_OBJECT

private slots:
    void commandsComeAfterTheEditMenusOwn()
    {
        MainFormHarness harness;
        QStringList names;
        const auto* menu = harness.Form().findChild<QMenu*>(QStringLiteral("EditMenuItem"));
        for (const QAction* action : menu->actions())
            names << action->objectName();
        // The menu's own items first, then the find commands, before the row
        // commands; Replace after Copy with Names.
        QCOMPARE(names.mid(0, 2), (QStringList{QStringLiteral("EditCellMenuItem"),
                                               QStringLiteral("ModifyMenuItem")}));
        // The four names are those from five to two places before InsertRowMenuItem; the action
        // directly before it is not compared. With InsertRowMenuItem at index 12, indexes 7 to 10
        // are checked. Separators are actions too and count as places.
        QCOMPARE(names.mid(names.indexOf(QStringLiteral("InsertRowMenuItem")) - 5, 4),
                 (QStringList{QStringLiteral("FindMenuItem"), QStringLiteral("FindNextMenuItem"),
                              QStringLiteral("FindPreviousMenuItem"),
                              QStringLiteral("GoToRowMenuItem")}));
        // Two places on, not one: exactly one other action stands between Copy with Names and
        // Replace.
        QCOMPARE(names.indexOf(QStringLiteral("ReplaceMenuItem")),
                 names.indexOf(QStringLiteral("CopyWithNamesMenuItem")) + 2);
        harness.OpenTable(Creatures);
        for (const char* name :
             {"FindMenuItem", "FindNextMenuItem", "FindPreviousMenuItem", "GoToRowMenuItem"})
            QVERIFY2(harness.Action(name).isEnabled(), name);
    }

    // A name far down, typed into the bar: Enter goes to it and leaves the
    // keyboard on the grid, where Enter opens Edit Cell.
    void aNameFarDownIsFoundAndEnterEditsItsRow()
    {
        constexpr int Fillers = 500;
        // Three fixed rows, then Wolf's row, then the fillers: 3 + 1 + 500 = 504.
        constexpr int FrostbogenRow = 3 + 1 + Fillers;
        MainFormHarness harness;
        harness.OpenTable(LongCreatures(Fillers));
        harness.Form().activateWindow();
        // Keyboard focus is reported only in an active window, so the hasFocus checks below would
        // fail without this wait.
        QVERIFY(QTest::qWaitForWindowActive(&harness.Form()));
        TStringGrid& grid = harness.Grid();
        // The row must be out of view at the start, or finding it in view later would not prove
        // that the search scrolled.
        QVERIFY(!IsShown(grid, 1, FrostbogenRow));

        QTest::keyClick(&grid, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(FindBarOf(harness).isVisible());
        QVERIFY(FindEdit(harness).hasFocus());
        // Typed in lower case on purpose: with Match Case unticked it still has to find
        // "Frostbogen".
        QTest::keyClicks(&FindEdit(harness), QStringLiteral("frostbogen"));
        QTest::keyClick(&FindEdit(harness), Qt::Key_Return);

        // The name is in a fixed column: its row's first data cell stands in
        // for it, and the row is marked as a click on the name marks it.
        QCOMPARE(CurrentCell(grid), QStringLiteral("2,%1").arg(FrostbogenRow));
        QCOMPARE(harness.Form().State().MarkedRow, FrostbogenRow);
        QVERIFY(IsShown(grid, 1, FrostbogenRow));
        QVERIFY(grid.hasFocus());
        QVERIFY(harness.Action("EditCellMenuItem").isEnabled());

        QString edited;
        // Queued before Enter is pressed, because the modal dialog runs inside that key press and
        // needs an answer for it to return. Cancelling leaves the table as it was.
        harness.Dialogs.AnswerModal([&edited](QDialog& form) {
            edited = form.findChild<QLineEdit*>(QStringLiteral("ValueEdit"))->text();
            return int(mrCancel);
        });
        QTest::keyClick(&grid, Qt::Key_Return);
        QCOMPARE(edited, QStringLiteral("40"));
        QVERIFY(harness.Dialogs.AllAnswered());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    // "frost" matches two cells: the note at 3,3 and the name at 1,5, which shows as 2,5. Starting
    // from 2,3, the steps forward go 3,3, then 2,5, then around the end to 3,3; the steps back go
    // around the top to 2,5, then to 3,3.
    void nextAndPreviousWalkTheMatchesAndWrap()
    {
        MainFormHarness harness;
        const QString path = harness.OpenTable(Creatures);
        TStringGrid& grid = harness.Grid();
        SetFindText(harness, QStringLiteral("frost"));
        QAction& next = harness.Action("FindNextMenuItem");
        QAction& previous = harness.Action("FindPreviousMenuItem");

        next.trigger();
        QCOMPARE(CurrentCell(grid), QStringLiteral("3,3"));
        // While a search has not wrapped, the panel shows the table's path. The same check at the
        // end of this test proves that a wrap message does not outlive the next plain step.
        QCOMPARE(harness.PanelText(1), QDir::toNativeSeparators(path));
        next.trigger(); // Frostbogen, in the fixed name column
        QCOMPARE(CurrentCell(grid), QStringLiteral("2,5"));
        next.trigger();
        QCOMPARE(CurrentCell(grid), QStringLiteral("3,3"));
        QCOMPARE(harness.PanelText(1),
                 QStringLiteral("Passed the end of the table; found from the top."));
        previous.trigger();
        QCOMPARE(CurrentCell(grid), QStringLiteral("2,5"));
        QCOMPARE(harness.PanelText(1),
                 QStringLiteral("Passed the top of the table; found from the end."));
        // From the name's own cell, not from the data cell standing in for
        // it, which would find the name again.
        previous.trigger();
        QCOMPARE(CurrentCell(grid), QStringLiteral("3,3"));
        QCOMPARE(harness.PanelText(1), QDir::toNativeSeparators(path));
        QCOMPARE(harness.Dialogs.Asked.size(), 1u); // only the open dialog
    }

    void theBarsOptionsDecideWhatMatches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeCell");
        QTest::addColumn<QString>("found"); // current cell, or empty for none
        QTest::newRow("any case") << QStringLiteral("FROST") << false << false
                                  << QStringLiteral("3,3");
        // Passes over "frost bite" at 3,3, which comes first but has a small f, and goes on to the
        // name at 1,5.
        QTest::newRow("match case")
            << QStringLiteral("Frost") << true << false << QStringLiteral("2,5");
        QTest::newRow("whole cell")
            << QStringLiteral("frostbogen") << false << true << QStringLiteral("2,5");
        QTest::newRow("whole cell, part only")
            << QStringLiteral("frost") << false << true << QString();
        // The typed Ä has to match the single byte \xe4 in the cell, so case is ignored beyond the
        // ASCII letters as well.
        QTest::newRow("8-bit letter, other case")
            << QStringLiteral("KÄLTE") << false << false << QStringLiteral("3,5");
        QTest::newRow("8-bit letter, case matched")
            << QStringLiteral("KÄLTE") << true << false << QString();
        // "Note" is a column heading in a fixed row, so the first data cell below it, 3,3, becomes
        // current although its own text is "frost bite".
        QTest::newRow("a header cell")
            << QStringLiteral("note") << false << true << QStringLiteral("3,3");
        // Column 0 shows 2 beside Goblin, but no cell of the table itself is exactly "2".
        QTest::newRow("row numbers are not the table's cells")
            << QStringLiteral("2") << false << true << QString();
    }
    void theBarsOptionsDecideWhatMatches()
    {
        QFETCH(QString, text);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeCell);
        QFETCH(QString, found);
        MainFormHarness harness;
        harness.OpenTable(Creatures);
        SetFindText(harness, text, matchCase, wholeCell);
        harness.Action("FindNextMenuItem").trigger();
        // An empty expectation means the current cell stays at 2,3, where the table opened. No row
        // of the data expects 2,3 as a real match, so the two outcomes cannot be confused.
        QCOMPARE(CurrentCell(harness.Grid()), found.isEmpty() ? QStringLiteral("2,3") : found);
    }

    void nothingFoundIsSaidInTheStatusBarOnly()
    {
        MainFormHarness harness;
        harness.OpenTable(Creatures);
        TStringGrid& grid = harness.Grid();
        // Moved away from the opening cell, so that staying put can be told apart from falling
        // back to 2,3.
        grid.MoveCurrent(3, 4);
        SetFindText(harness, QStringLiteral("Drache"));
        harness.Action("FindNextMenuItem").trigger();
        QCOMPARE(CurrentCell(grid), QStringLiteral("3,4"));
        QCOMPARE(harness.PanelText(1), QStringLiteral("\"Drache\" was not found in the table."));
        harness.Action("FindPreviousMenuItem").trigger();
        QCOMPARE(CurrentCell(grid), QStringLiteral("3,4"));
        QCOMPARE(harness.Dialogs.Asked.size(), 1u); // only the open dialog
    }

    void escapeClosesTheBarAndGivesTheGridTheKeyboard()
    {
        MainFormHarness harness;
        harness.OpenTable(Creatures);
        harness.Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&harness.Form()));
        harness.Action("FindMenuItem").trigger();
        QVERIFY(FindEdit(harness).hasFocus());
        QTest::keyClick(&FindEdit(harness), Qt::Key_Escape);
        QVERIFY(!FindBarOf(harness).isVisible());
        QVERIFY(harness.Grid().hasFocus());
    }

    // The bar stays open while the keyboard goes back to the grid, where
    // Escape still closes it.
    void escapeInTheGridClosesTheBar()
    {
        MainFormHarness harness;
        harness.OpenTable(Creatures);
        harness.Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&harness.Form()));
        SetFindText(harness, QStringLiteral("goblin"));
        QTest::keyClick(&FindEdit(harness), Qt::Key_Return);
        TStringGrid& grid = harness.Grid();
        // Retries for a while instead of checking once, since the focus may reach the grid only
        // after further events are handled.
        QTRY_VERIFY(grid.hasFocus());
        QVERIFY(FindBarOf(harness).isVisible());
        QTest::keyClick(&grid, Qt::Key_Escape);
        QVERIFY(!FindBarOf(harness).isVisible());
        QVERIFY(grid.hasFocus());
        // Closing the bar must not undo the search: the current cell is still the one beside
        // Goblin's name.
        QCOMPARE(CurrentCell(grid), QStringLiteral("2,4"));
    }

    // With nothing to search for, Find Next asks for a text by opening the bar, and the current
    // cell stays where it was.
    void findNextWithoutATextOpensTheBar()
    {
        MainFormHarness harness;
        harness.OpenTable(Creatures);
        harness.Action("FindNextMenuItem").trigger();
        QVERIFY(FindBarOf(harness).isVisible());
        QCOMPARE(CurrentCell(harness.Grid()), QStringLiteral("2,3"));
    }

    void aNewTableSearchesFromItsCurrentCell()
    {
        MainFormHarness harness;
        harness.OpenTable(Creatures);
        SetFindText(harness, QStringLiteral("Frostbogen"));
        harness.Action("FindNextMenuItem").trigger();
        QCOMPARE(CurrentCell(harness.Grid()), QStringLiteral("2,5"));
        // From the old match's cell, the match in the current cell would come first.
        harness.OpenTable("T\r\nName\tLevel\r\nFrostbogen\t1\r\nA\t2\r\nB\tFrostbogen\r\nC\t4\r\n",
                          QStringLiteral("other.txt"));
        // Cell 2,5 holds "Frostbogen" itself. Searching on from it passes row 6, wraps and meets
        // the name at 1,3, shown as 2,3. Had the old table's match at 1,5 still been the starting
        // point, the next hit would have been 2,5.
        harness.Grid().MoveCurrent(2, 5);
        harness.Action("FindNextMenuItem").trigger();
        QCOMPARE(CurrentCell(harness.Grid()), QStringLiteral("2,3"));
        QCOMPARE(harness.PanelText(1),
                 QStringLiteral("Passed the end of the table; found from the top."));
    }

    // A name cell stands for the data cell beside it, which may match too:
    // the two are one stop, and every F3 moves on.
    void everyFindMovesOnWhenANameAndItsDataCellMatch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("forward"); // F3, or Shift+F3
        QTest::addColumn<QStringList>("stops");
        QTest::addColumn<QString>("status"); // after the last stop
        // "Ice wolf" at 1,4 and "ice" at 2,4 both show as 2,4 and make one stop; "nice fur" at 3,5
        // is the other. Four presses go round twice, so a press that stayed on the pair would show
        // up as a repeated stop.
        QTest::newRow("forward") << QStringLiteral("ice") << true
                                 << QStringList{u"2,4"_s, u"3,5"_s, u"2,4"_s, u"3,5"_s}
                                 << QString();
        QTest::newRow("backward") << QStringLiteral("ice") << false
                                  << QStringList{u"3,5"_s, u"2,4"_s, u"3,5"_s, u"2,4"_s}
                                  << QString();
        // The second press finds the same name again after a full round. The cell stays at 2,5 and
        // the status says that there is no other match, instead of reporting a wrap.
        QTest::newRow("one match")
            << QStringLiteral("bear") << true << QStringList{u"2,5"_s, u"2,5"_s}
            << QStringLiteral("No other cell in the table holds \"bear\".");
    }
    void everyFindMovesOnWhenANameAndItsDataCellMatch()
    {
        QFETCH(QString, text);
        QFETCH(bool, forward);
        QFETCH(QStringList, stops);
        QFETCH(QString, status);
        MainFormHarness harness;
        // "Ice wolf" and "ice" beside it; "nice fur" further on.
        harness.OpenTable("Creatures\r\nName\tLevel\tNote\r\nWolf\t3\tfrost bite\r\n"
                          "Ice wolf\tice\t\r\nBear\t7\tnice fur\r\n");
        SetFindText(harness, text);
        TStringGrid& grid = harness.Grid();
        grid.setFocus();
        QStringList visited;
        for (qsizetype i = 0; i < stops.size(); ++i) {
            QTest::keyClick(&grid, Qt::Key_F3, forward ? Qt::NoModifier : Qt::ShiftModifier);
            visited << CurrentCell(grid);
        }
        QCOMPARE(visited, stops);
        // An empty status means that the panel is not checked for that row, not that it should be
        // empty.
        if (!status.isEmpty())
            QCOMPARE(harness.PanelText(1), status);
    }

    // The current cell stands for the name cell beside it: Replace takes that
    // match first, as Find would have stopped there.
    void replaceTakesTheMatchTheCurrentCellStandsFor()
    {
        MainFormHarness harness;
        harness.OpenTable(Creatures);
        harness.Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&harness.Form()));
        TStringGrid& grid = harness.Grid();
        QCOMPARE(CurrentCell(grid), QStringLiteral("2,3")); // Wolf's level
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_H, Qt::ControlModifier);
        QTRY_VERIFY(FindEdit(harness).hasFocus());
        QTest::keyClicks(&FindEdit(harness), QStringLiteral("Wolf"));
        // The tick stays set for the second half of the test, so "Goblin" too has to match as a
        // whole cell.
        harness.Form().findChild<QCheckBox*>(QStringLiteral("WholeCellCheck"))->setChecked(true);
        QTest::keyClick(&FindEdit(harness), Qt::Key_Tab);
        auto* replaceEdit = harness.Form().findChild<QLineEdit*>(QStringLiteral("ReplaceEdit"));
        QTRY_VERIFY(replaceEdit->hasFocus());
        QTest::keyClicks(replaceEdit, QStringLiteral("Warg"));
        auto* replace = harness.Form().findChild<QPushButton*>(QStringLiteral("ReplaceButton"));
        QTest::mouseClick(replace, Qt::LeftButton);
        // One press was enough: the current cell 2,3 already stood for the name at 1,3, so no
        // search had to come first.
        QCOMPARE(TextOf(grid, 1, 3), QByteArray("Warg"));
        QCOMPARE(harness.PanelText(1),
                 QStringLiteral("Replaced; no other cell in the table holds \"Wolf\"."));
        // A current cell that stands for no match: the press only finds one.
        grid.MoveCurrent(3, 5);
        FindEdit(harness).setText(QStringLiteral("Goblin"));
        replaceEdit->setText(QStringLiteral("Kobold"));
        // The current cell is 3,5, which has nothing to do with Goblin. This press moves to 2,4
        // and changes no text; the next one, now standing on the match, replaces it.
        QTest::mouseClick(replace, Qt::LeftButton);
        QCOMPARE(TextOf(grid, 1, 4), QByteArray("Goblin"));
        QCOMPARE(CurrentCell(grid), QStringLiteral("2,4"));
        QTest::mouseClick(replace, Qt::LeftButton);
        QCOMPARE(TextOf(grid, 1, 4), QByteArray("Kobold"));
    }

    void goToRowTakesTheNumberColumnZeroShows_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("row"); // grid row after the dialog, which ends on the last try
        // The range comes from the three data rows and uses the numbers shown in column 0. Adding
        // 2 gives the grid row: number 1 is grid row 3, number 3 is grid row 5.
        const QString range = QStringLiteral("There is no row %1: the rows go from 1 to 3.");
        QTest::newRow("first") << QStringList{QStringLiteral("1")} << QStringList{QString()} << 3;
        // The blanks around the number are ignored.
        QTest::newRow("last") << QStringList{QStringLiteral(" 3 ")} << QStringList{QString()} << 5;
        // There is one message per try. The second equals the first because the label keeps the
        // refusal's text when the following try is accepted.
        QTest::newRow("zero, then 2") << QStringList{QStringLiteral("0"), QStringLiteral("2")}
                                      << QStringList{range.arg(0), range.arg(0)} << 4;
        QTest::newRow("past the end, then 3")
            << QStringList{QStringLiteral("4"), QStringLiteral("3")}
            << QStringList{range.arg(4), range.arg(4)} << 5;
        // The comma is read as a decimal point, and 2.0 is a whole number, so this goes to row 2,
        // grid row 4.
        QTest::newRow("decimal comma")
            << QStringList{QStringLiteral("2,0")} << QStringList{QString()} << 4;
        // 1.5 is a number but no row, so it gets the range message, written with a point although
        // a comma was typed.
        QTest::newRow("a fraction, then 1")
            << QStringList{QStringLiteral("1,5"), QStringLiteral("1")}
            << QStringList{range.arg(QStringLiteral("1.5")), range.arg(QStringLiteral("1.5"))} << 3;
        QTest::newRow("not a number, then 1")
            << QStringList{QStringLiteral("Wolf"), QStringLiteral("1")}
            << QStringList{QStringLiteral("Type a row number from 1 to 3."),
                           QStringLiteral("Type a row number from 1 to 3.")}
            << 3;
    }
    void goToRowTakesTheNumberColumnZeroShows()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, messages);
        QFETCH(int, row);
        MainFormHarness harness;
        harness.OpenTable(Creatures);
        TStringGrid& grid = harness.Grid();
        // Column 4 is not the column the table opens on, so the final check also shows that going
        // to a row keeps the column.
        grid.MoveCurrent(4, 3);
        QStringList shown;
        QList<int> results;
        // Makes all the tries within one showing of the dialog, noting the message and the result
        // after each click. The lists are captured by reference, which works because the dialog
        // runs and ends inside the trigger below.
        harness.Dialogs.AnswerModal([&](QDialog& form) {
            for (const QString& text : typed) {
                form.findChild<QLineEdit*>(QStringLiteral("RowEdit"))->setText(text);
                form.findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
                shown << form.findChild<QLabel*>(QStringLiteral("MessageLabel"))->text();
                results << form.result();
            }
            return form.result();
        });
        harness.Action("GoToRowMenuItem").trigger();
        QCOMPARE(shown, messages);
        // Every refused try leaves the dialog open; only the last one ends it.
        QList<int> expected(typed.size() - 1, int(mrNone));
        // For two tries the list is mrNone, mrOk; for a single try it is just mrOk.
        expected << int(mrOk);
        QCOMPARE(results, expected);
        QCOMPARE(CurrentCell(grid), QStringLiteral("4,%1").arg(row));
        // Compares with the number the user sees: grid row 4 has to show 2 in column 0.
        QCOMPARE(TextOf(grid, 0, row), QByteArray::number(row - 2));
    }

    void cancellingGoToRowMovesNothing()
    {
        MainFormHarness harness;
        harness.OpenTable(LongCreatures(100));
        TStringGrid& grid = harness.Grid();
        grid.MoveCurrent(3, 40);
        harness.Dialogs.AnswerModal([](QDialog& form) {
            // 2 is a valid row and would lead to grid row 4, so staying at 3,40 shows that Cancel
            // drops what was typed.
            form.findChild<QLineEdit*>(QStringLiteral("RowEdit"))->setText(QStringLiteral("2"));
            form.findChild<QPushButton*>(QStringLiteral("CancelButton"))->click();
            return form.result();
        });
        harness.Action("GoToRowMenuItem").trigger();
        QCOMPARE(CurrentCell(grid), QStringLiteral("3,40"));
    }

    void goToRowScrollsAFarRowIntoView()
    {
        MainFormHarness harness;
        harness.OpenTable(LongCreatures(500));
        TStringGrid& grid = harness.Grid();
        harness.Dialogs.AnswerModal([](QDialog& form) {
            form.findChild<QLineEdit*>(QStringLiteral("RowEdit"))->setText(QStringLiteral("400"));
            form.findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
            return form.result();
        });
        harness.Action("GoToRowMenuItem").trigger();
        QCOMPARE(CurrentCell(grid), QStringLiteral("2,402"));
        // Column 0 is fixed, so this check depends on the vertical scroll alone.
        QVERIFY(IsShown(grid, 0, 402));
        QCOMPARE(TextOf(grid, 0, 402), QByteArray("400"));
    }
};

// The tests use real widgets, so they need the application object that this macro creates. The
// .moc file is included below because the class with Q_OBJECT is defined in a source file and not
// in a header.
QTEST_MAIN(TestFind)
#include "tst_find.moc"
