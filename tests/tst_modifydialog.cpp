/*
 * Runs the Modify dialog against a real main window and grid, and checks both what it does to the
 * cells and how it behaves as a dialog. Most tests go through ModifyFixture, which loads a
 * one-column table, selects its cells, queues the scripted answers and only then triggers the menu
 * action, because the action does not return before the dialog is done. What the dialog looked
 * like at that moment comes back as a DialogState, while cells, messages, status panels and the
 * modified mark are read from the harness afterwards. The last two tests use RealForms instead, so
 * the dialog runs its own event loop and is worked from callbacks set up before it opens.
 */
#include "GameDirectory.h"
#include "MainForm.h"
#include "MainFormHarness.h"
#include "ModifyForm.h"
#include "QtDialogService.h"
#include "ScriptedDialogs.h"
#include "TStatusBar.h"
#include "TStringGrid.h"
#include "WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// The values are the indexes of the entries in the operation box and go straight to
// setCurrentIndex(). theOperationsAreListedInTheirOrder() ties these numbers to the entry texts,
// so a new or moved entry needs a change in both places.
enum Operation { Multiply = 0, Divide = 1, Set = 2, Add = 3, Subtract = 4 };

// A table whose first number, the anchor at column 2 of row 2, makes two
// fixed rows and columns. The cells under test follow in column 2, one a
// row from row 3 on, so the anchor lies outside every selection.
QByteArray TableWith(const QByteArrayList& cells)
{
    // The header line becomes grid row 1 and the anchor line row 2. TableWith({"12", "abc"})
    // therefore puts 12 at column 2, row 3 and abc at column 2, row 4.
    QByteArray table = "Name\tValue\r\nanchor\t1\r\n";
    // The cell text goes in as it is, so a tab or line break inside a cell would shift the cells
    // that the tests address by position.
    for (const QByteArray& cell : cells)
        table += "row\t" + cell + "\r\n";
    return table;
}

// One past the anchor row. The fixture's selection and Cells() both count from here, so it has to
// follow the lines TableWith() puts in front of the cells.
constexpr int FirstCellRow = 3;

// Finds the box by its object name, so the form passed in has to be the Modify dialog or another
// form with a combo box of that name.
QComboBox& OperationBox(QDialog& form)
{
    return *form.findChild<QComboBox*>(QStringLiteral("OperationTypeComboBox"));
}

QLineEdit& ValueBox(QDialog& form)
{
    return *form.findChild<QLineEdit*>(QStringLiteral("ValueLabeledEdit"));
}

// What the dialog showed when the user was done with it.
struct DialogState {
    // Stays -1 if the dialog never ran, for instance because the menu action was disabled, and so
    // matches none of mrOk, mrCancel and mrNone that the tests compare it with.
    int result = -1;
    // Whether the dialog was still visible when the user's work ended: true after a refused value,
    // false once Ok, Escape or the close box has closed it.
    bool open = false;
    QString valueText;
    // Taken from the dialog's own focusWidget(), which names the focused child even when the
    // dialog is not the active window.
    bool valueHasFocus = false;
};

// A shown main window with a column of cells loaded and selected.
class ModifyFixture {
public:
    // Selects column 2 from the first cell to the last, given as left, top, right, bottom: three
    // cells give {2, 3, 2, 5}. Expects at least one cell, since an empty list would put the bottom
    // row above the top one.
    explicit ModifyFixture(const QByteArrayList& cells) : m_cellCount(int(cells.size()))
    {
        harness.OpenTable(TableWith(cells));
        harness.Grid().SetSelection({2, FirstCellRow, 2, FirstCellRow + m_cellCount - 1});
    }

    // Chooses Edit, Modify; `work` acts on the shown dialog as a user would
    // and meets as many message boxes, each answered OK.
    DialogState Modify(const std::function<void(QDialog&)>& work, int messageBoxes = 0)
    {
        // Filled in by reference while trigger() runs below. If the dialog is never opened, the
        // defaults of DialogState come back.
        DialogState state;
        // The answers have to be queued before the action is triggered, because the dialog and its
        // message boxes are asked for and answered inside that call.
        harness.Dialogs.AnswerModal([&](QDialog& form) {
            // The form has to be visible at the start, or isVisible() could not tell a dialog that
            // closed itself from one that stayed open.
            form.show();
            work(form);
            // Read before hide(), which would make every dialog look closed.
            state = {form.result(), form.isVisible(), ValueBox(form).text(),
                     form.focusWidget() == &ValueBox(form)};
            // A dialog that refused the value is still open here, so it is hidden before control
            // goes back to the main window.
            form.hide();
            return form.result();
        });
        // One answer for each expected box. An answer too many stays in the queue, where
        // AllAnswered() finds it.
        for (int i = 0; i < messageBoxes; ++i)
            harness.Dialogs.AnswerMessage(mrOk);
        harness.Action("ModifyMenuItem").trigger();
        return state;
    }

    // Picks the operation, types the value and clicks Ok.
    DialogState Modify(int operation, const QString& value, int messageBoxes = 0)
    {
        // Builds the user's part as a callback and leaves queueing, triggering and reading the
        // state to the other overload. The references it captures stay valid because the callback
        // runs before this call returns.
        return Modify(
            [&](QDialog& form) {
                OperationBox(form).setCurrentIndex(operation);
                // setText() replaces the whole text and sends no key events, so the value arrives
                // exactly as given, blanks included. Typing key by key is left to the tests with
                // real dialogs.
                ValueBox(form).setText(value);
                QTest::mouseClick(&OkButton(form), Qt::LeftButton);
            },
            messageBoxes);
    }

    // Reads the loaded cells back from the grid, not from the file on disk. With two cells it
    // returns rows 3 and 4 of column 2 and leaves the anchor out.
    QByteArrayList Cells()
    {
        QByteArrayList cells;
        for (int row = FirstCellRow; row < FirstCellRow + m_cellCount; ++row)
            cells << CellOf(harness.Grid(), 2, row);
        return cells;
    }

    bool Marked() { return harness.Form().DatabaseModified(); }

    MainFormHarness harness;

private:
    // The number of cells loaded, which sets the bottom of the selection as well as the range
    // Cells() reads. The two have to agree for the comparisons to cover the whole selection.
    int m_cellCount;
};

// Forms and message boxes are real; only the open dialog is scripted.
class RealForms : public ScriptedDialogs {
public:
    int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
                   TMsgDlgBtn defaultButton) override
    {
        // Recorded before the real box is shown, because the call below returns only once the box
        // is answered. The test can then check messages the same way as with scripted answers.
        Asked.push_back({Kind::Message, text, type, buttons, defaultButton});
        return m_real.MessageDlg(text, type, buttons, defaultButton);
    }
    // Runs the form's real modal loop, so a test has to arrange its actions by timer or callback
    // before it triggers the menu action.
    int ShowModal(QDialog& form) override { return m_real.ShowModal(form); }

private:
    QtDialogService m_real;
};

// Types the text key by key wherever the keyboard focus is at each key.
void TypeIntoFocus(QWidget& window, const QString& text)
{
    // The focus is looked up again for each character because a key may move it. When "1.5" is
    // typed with the operation box focused and the 1 moves the focus to the value box, the point
    // and the 5 have to follow it there. The text should stay within Latin-1, since other
    // characters turn into a null character.
    for (const QChar ch : text)
        QTest::keyClick(window.focusWidget(), ch.toLatin1());
}

} // namespace

// The Modify dialog over the main window's grid: the operation on the
// selected cells, its messages, the modified mark, and the dialog's keys.
class TestModifyDialog : public QObject {
    Q_OBJECT

private slots:
    void modifiesTheSelectedCells_data()
    {
        QTest::addColumn<QByteArrayList>("cells");
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArrayList>("expected");
        // An empty message means that no box is expected; the test then queues no answer and
        // compares with an empty list.
        QTest::addColumn<QString>("message");

        // Converts each row to the exact types of the columns above. The operation is cast because
        // its column holds an int, and streaming another type would not fit that column.
        const auto row = [](const char* name, QByteArrayList cells, Operation operation,
                            const char* value, QByteArrayList expected, const char* message = "") {
            QTest::newRow(name) << cells << int(operation) << QString::fromUtf8(value) << expected
                                << QString::fromUtf8(message);
        };
        // 12 * 2 is 24, 1.50 * 2 is 3 without trailing zeros, and 1e2 * 2 is written out as 200.
        row("all numeric: integer, decimal, exponent", {"12", "1.50", "1e2"}, Multiply, "2",
            {"24", "3", "200"});
        // Multiplying by 1 keeps the numbers but drops blanks, leading zeros and the plus sign.
        // The cells count as modified even so, which is why no message is expected.
        row("same numbers rewritten and counted", {" 5 ", "007", "+5"}, Multiply, "1",
            {"5", "7", "5"});
        row("a text cell is skipped", {"12", "abc", "1.50"}, Multiply, "2", {"24", "abc", "3"},
            "Only 2 of 3 cells modified!");
        // The quotients are 2.5, 3.5, 1.5 and -1.5. Each lies halfway between two integers and
        // goes to the even one: 2, 4, 2 and -2.
        row("integer cells stay integers, ties to even", {"5", "7", "3", "-3"}, Divide, "2",
            {"2", "4", "2", "-2"});
        // 50% is the factor 0.5, so 12% becomes 6%. The text after the sign in "50% bonus" is
        // lost, and 5 * 0.5 = 2.5 goes to the even 2.
        row("percent cells keep their sign", {"12%", "50% bonus", "5 %"}, Multiply, "50%",
            {"6%", "25%", "2%"});
        // The old text decides the form of the new one: 7 is an integer cell, so 2.5 is rounded to
        // 2, while 7.0 has a decimal point and takes 2.5. The empty cell and the text cell are
        // skipped but still counted in the 4.
        row("set changes numbers only", {"7", "7.0", "", "x"}, Set, "2.5", {"2", "2.5", "", "x"},
            "Only 2 of 4 cells modified!");
        row("blanks around the value", {"12"}, Multiply, " 2 ", {"24"});
        // The second percent sign changes nothing: 100 * 0.02 is 2.
        row("double percent value", {"100"}, Multiply, "2%%", {"2"});
        row("divide by a small value", {"1"}, Divide, "0.0001", {"10000"});
        // The product has 62 bits, more than the 53 a double keeps exactly, so this row fails if
        // the calculation goes through double.
        row("exact 64-bit product", {"2147483647"}, Multiply, "2147483647",
            {"4611686014132420609"});
        // On a percent cell the value counts as points, 34 + 10 = 44, and not as a tenth or a
        // factor. Three cells are numbers and x is skipped.
        row("add points to percents, add to numbers", {"34%", "1.2", "5", "x"}, Add, "10",
            {"44%", "11.2", "15", "x"}, "Only 3 of 4 cells modified!");
        // Here 50% is the plain number 0.5: 1.5 becomes 1, 2 becomes 1.5 and is rounded to the
        // even 2, and 40 points become 39.5 and are rounded back to 40. All three cells count as
        // modified, so no message comes.
        row("subtract a percent value", {"1.5", "2", "40%"}, Subtract, "50%", {"1", "2", "40%"});
        row("add zero rewrites the numbers", {"007", "1.50"}, Add, "0", {"7", "1.5"});
    }
    void modifiesTheSelectedCells()
    {
        QFETCH(QByteArrayList, cells);
        QFETCH(int, operation);
        QFETCH(QString, value);
        QFETCH(QByteArrayList, expected);
        QFETCH(QString, message);

        ModifyFixture f(cells);
        // Queues exactly one answer when the row expects a message, so both a missing and an
        // unexpected box show up in the checks below.
        const DialogState dialog = f.Modify(operation, value, message.isEmpty() ? 0 : 1);

        QCOMPARE(f.Cells(), expected);
        QCOMPARE(dialog.result, int(mrOk));
        QVERIFY(!dialog.open);
        QCOMPARE(f.harness.Dialogs.Messages(),
                 message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            QCOMPARE(f.harness.Dialogs.Asked.back().type, TMsgDlgType::mtInformation);
            QCOMPARE(f.harness.Dialogs.Asked.back().buttons, TMsgDlgButtons(mbOK));
        }
        // Every row has at least one cell with a number, so the table has to be marked each time,
        // even where the numbers stay equal.
        QVERIFY(f.Marked());
        QCOMPARE(f.harness.PanelText(0), QStringLiteral("MOD"));
        QVERIFY(f.harness.Action("SaveMenuItem").isEnabled());
        // The anchor lies directly above the selection and shows whether the operation reached one
        // row too far.
        QCOMPARE(CellOf(f.harness.Grid(), 2, 2), QByteArray("1"));
        QVERIFY(f.harness.Dialogs.Errors.isEmpty());
        QVERIFY(f.harness.Dialogs.AllAnswered());
    }

    // Both cells of the fixture are numbers, 34% and 12, so each row expects a count of 2. The
    // text begins with the header of the selected column, which TableWith() names Value.
    void theStatusBarSaysWhatChanged_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("status");
        QTest::newRow("add") << int(Add) << QStringLiteral("10")
                             << QStringLiteral("Value: 2 cells increased by 10");
        // The blanks around the value are gone from the status text, but its percent sign is kept.
        // Taking 0.05 away leaves 34% and 12 as they were after rounding, and both still count.
        QTest::newRow("subtract") << int(Subtract) << QStringLiteral(" 5% ")
                                  << QStringLiteral("Value: 2 cells decreased by 5%");
        QTest::newRow("divide") << int(Divide) << QStringLiteral("4")
                                << QStringLiteral("Value: 2 cells divided by 4");
    }
    void theStatusBarSaysWhatChanged()
    {
        QFETCH(int, operation);
        QFETCH(QString, value);
        QFETCH(QString, status);
        ModifyFixture f({"34%", "12"});
        f.Modify(operation, value);
        QCOMPARE(f.harness.PanelText(1), status);
    }

    void theOperationsAreListedInTheirOrder()
    {
        ModifyFixture f({"12"});
        QStringList operations;
        // Only reads the entries and then rejects the dialog, so no operation runs and no message
        // needs an answer.
        f.Modify([&](QDialog& form) {
            for (int i = 0; i < OperationBox(form).count(); ++i)
                operations << OperationBox(form).itemText(i);
            form.reject();
        });
        QCOMPARE(operations,
                 (QStringList{QStringLiteral("Multiply by..."), QStringLiteral("Divide by..."),
                              QStringLiteral("Set to..."), QStringLiteral("Add"),
                              QStringLiteral("Subtract")}));
    }

    void noNumberInTheSelectionLeavesTheTableUnmarked()
    {
        // A percent sign makes a cell a number only after digits, so neither x% nor a sign on its
        // own is changed.
        const QByteArrayList cells{"abc", "", "x%", "%"};
        ModifyFixture f(cells);
        const DialogState dialog = f.Modify(Multiply, QStringLiteral("2"), 1);

        QCOMPARE(f.Cells(), cells);
        QCOMPARE(f.harness.Dialogs.Messages(),
                 QStringList{QStringLiteral("Only 0 of 4 cells modified!")});
        // The dialog closes with mrOk although no cell was changed. The value itself was valid, so
        // there is nothing to correct in the dialog.
        QCOMPARE(dialog.result, int(mrOk));
        QVERIFY(!f.Marked());
        QCOMPARE(f.harness.PanelText(0), QString());
        QVERIFY(f.harness.Dialogs.AllAnswered());
    }

    void everyCellOfABlockIsVisited()
    {
        MainFormHarness harness;
        harness.OpenTable("Name\tA\tB\tC\r\nanchor\t1\t2\t3\r\nrow\t4\tabc\t6\r\nrow\t7\t8\t9\r\n");
        // Columns 2 and 3 of rows 2 and 3, which hold 1, 2, 4 and abc. Unlike in the fixture, the
        // anchor row belongs to the selection here.
        harness.Grid().SetSelection({2, 2, 3, 3});
        harness.Dialogs.AnswerModal([](QDialog& form) {
            // Only the value is set, so the operation is the one a new dialog starts with,
            // Multiply.
            ValueBox(form).setText(QStringLiteral("10"));
            // Calls the handler directly on a form that was never shown, so the result has to come
            // from the handler alone and not from a click or from closing a window.
            static_cast<TFormModify&>(form).OkButtonClick();
            return form.result();
        });
        harness.Dialogs.AnswerMessage(mrOk);
        // Starts the dialog from the grid's context menu action, whereas the fixture uses the main
        // menu's.
        harness.Action("ModifyPopupMenuItem").trigger();

        const TStringGrid& grid = harness.Grid();
        QCOMPARE(CellOf(grid, 2, 2), QByteArray("10"));
        QCOMPARE(CellOf(grid, 3, 2), QByteArray("20"));
        QCOMPARE(CellOf(grid, 2, 3), QByteArray("40"));
        QCOMPARE(CellOf(grid, 3, 3), QByteArray("abc"));
        // Outside the selection.
        QCOMPARE(CellOf(grid, 4, 2), QByteArray("3"));
        // The first cell below the block. Together with the 3 to its right it shows that the loops
        // stop at both edges of the selection.
        QCOMPARE(CellOf(grid, 2, 4), QByteArray("7"));
        QCOMPARE(harness.Dialogs.Messages(),
                 QStringList{QStringLiteral("Only 3 of 4 cells modified!")});
        QVERIFY(harness.Dialogs.AllAnswered());
    }

    void wrongValueKeepsTheDialogOpen_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("value");
        const auto row = [](const char* name, Operation operation, const char* value) {
            QTest::newRow(name) << int(operation) << QString::fromUtf8(value);
        };
        row("empty", Multiply, "");
        row("blank", Set, "  ");
        // One comma and no point is a decimal comma; anything else is no number.
        row("comma and point", Multiply, "1,000.5");
        row("two commas", Multiply, "1,5,0");
        row("percent first", Multiply, "%2");
        // Extended numbers end near 1.19e4932, so 1e4999 cannot be held. The next row goes past
        // the same limit on the negative side.
        row("beyond the extended range", Multiply, "1e4999");
        row("below the extended range", Set, "-1e4933");
        row("character outside the code page", Multiply, "2\u4e00");
        // Zero is refused for division only; adding 0 is valid in modifiesTheSelectedCells(). The
        // four spellings all come to the number zero, so a check of the text "0" alone would not
        // be enough.
        row("divide by 0", Divide, "0");
        row("divide by -0", Divide, "-0");
        row("divide by 0.0", Divide, "0.0");
        row("divide by 0%", Divide, "0%");
    }
    void wrongValueKeepsTheDialogOpen()
    {
        QFETCH(int, operation);
        QFETCH(QString, value);
        ModifyFixture f({"12", "1.5"});
        const DialogState dialog = f.Modify(operation, value, 1);

        QCOMPARE(f.harness.Dialogs.Messages(), QStringList{QStringLiteral("Wrong value!")});
        QCOMPARE(f.harness.Dialogs.Asked.back().type, TMsgDlgType::mtError);
        QCOMPARE(f.harness.Dialogs.Asked.back().buttons, TMsgDlgButtons(mbOK));
        QVERIFY(dialog.open);
        // With the result still mrNone the dialog has not ended, which goes together with its
        // staying visible.
        QCOMPARE(dialog.result, int(mrNone));
        // The refused text stays as typed, blanks included, so the user can correct it instead of
        // starting again.
        QCOMPARE(dialog.valueText, value);
        QVERIFY(dialog.valueHasFocus);
        QCOMPARE(f.Cells(), (QByteArrayList{"12", "1.5"}));
        QVERIFY(!f.Marked());
    }

    // A result no cell text can hold (beyond the extended range, or an
    // integer cell beyond 64 bits) changes no cell at all, even those
    // visited before it, and keeps the dialog open for another value.
    void resultOutOfRangeChangesNothing_data()
    {
        QTest::addColumn<QByteArrayList>("cells");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message"); // names the first cell out of range
        // 5 * 1e10 fits, but 2147483647 * 1e10 is about 2.1e19 and passes the signed 64-bit limit
        // of about 9.2e18. The message counts the anchor as row 1, so the second cell, in grid row
        // 4, is row 3, and grid column 2 is column 1. The fourth cell would fail as well but is
        // not named.
        QTest::newRow("integer cell beyond 64 bits")
            << QByteArrayList{"5", "2147483647", "7", "2147483647"} << QStringLiteral("1e10")
            << QStringLiteral("Result out of range at Value of row (row 3, column 1)!");
        // 1e4932 still fits and ten times that does not. The two cells before it would have become
        // 15 and 20, so they show whether anything was written before the failure was found.
        QTest::newRow("beyond the extended range")
            << QByteArrayList{"1.5", "2", "1e4932"} << QStringLiteral("10")
            << QStringLiteral("Result out of range at Value of row (row 4, column 1)!");
    }
    void resultOutOfRangeChangesNothing()
    {
        QFETCH(QByteArrayList, cells);
        QFETCH(QString, value);
        QFETCH(QString, message);
        ModifyFixture f(cells);
        const DialogState dialog = f.Modify(Multiply, value, 1);

        QCOMPARE(f.harness.Dialogs.Messages(), QStringList{message});
        QCOMPARE(f.harness.Dialogs.Asked.back().type, TMsgDlgType::mtError);
        // Compares all the cells with their loaded texts, which covers those whose own result
        // would have been in range.
        QCOMPARE(f.Cells(), cells);
        QVERIFY(!f.Marked());
        QVERIFY(dialog.open);
        QVERIFY(dialog.valueHasFocus);
        QCOMPARE(dialog.valueText, value);
    }

    void enterRunsTheOperationOnce_data()
    {
        // The object name of the widget that gets the key; without a name the key goes to the
        // dialog itself.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Return in the value box")
            << QStringLiteral("ValueLabeledEdit") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        // The Enter key of the keypad has its own key code and carries the keypad modifier, so it
        // is tried apart from Return.
        QTest::newRow("keypad Enter in the value box")
            << QStringLiteral("ValueLabeledEdit") << int(Qt::Key_Enter)
            << Qt::KeyboardModifiers(Qt::KeypadModifier);
        QTest::newRow("Return in the operation list")
            << QStringLiteral("OperationTypeComboBox") << int(Qt::Key_Return)
            << Qt::KeyboardModifiers();
        QTest::newRow("Return on the Ok button")
            << QStringLiteral("OkButton") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        QTest::newRow("Return to the dialog itself")
            << QString() << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    }
    void enterRunsTheOperationOnce()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        ModifyFixture f({"12"});
        bool openAfterWrongValue = false;
        const DialogState dialog = f.Modify(
            [&](QDialog& form) {
                QWidget* target = control.isEmpty() ? &form : form.findChild<QWidget*>(control);
                target->setFocus();
                // A refused value first, so that one run covers both outcomes of the key: the
                // dialog staying open and then closing.
                ValueBox(form).setText(QStringLiteral("x"));
                QTest::keyClick(target, Qt::Key(key), modifiers);
                openAfterWrongValue = form.isVisible();
                ValueBox(form).setText(QStringLiteral("2"));
                // Set again because a refused value moves the focus to the value box, and the
                // second key is meant for the control of this row.
                target->setFocus();
                QTest::keyClick(target, Qt::Key(key), modifiers);
            },
            1);

        // Run twice, a wrong value would be refused twice, a good one would give 48.
        QVERIFY(openAfterWrongValue);
        QCOMPARE(f.harness.Dialogs.Messages(), QStringList{QStringLiteral("Wrong value!")});
        QCOMPARE(f.Cells(), QByteArrayList{"24"});
        QCOMPARE(dialog.result, int(mrOk));
        QVERIFY(!dialog.open);
        QVERIFY(f.harness.Dialogs.Errors.isEmpty());
    }

    void escapeAndTheCloseBoxChangeNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape in the value box") << QStringLiteral("ValueLabeledEdit");
        QTest::newRow("Escape in the operation list") << QStringLiteral("OperationTypeComboBox");
        QTest::newRow("close box") << QString();
    }
    void escapeAndTheCloseBoxChangeNothing()
    {
        QFETCH(QString, how);
        ModifyFixture f({"12"});
        const DialogState dialog = f.Modify([&](QDialog& form) {
            // A valid value that would give 36, so an operation run by mistake would show in the
            // cell.
            ValueBox(form).setText(QStringLiteral("3"));
            if (how.isEmpty())
                form.close();
            else
                QTest::keyClick(form.findChild<QWidget*>(how), Qt::Key_Escape);
        });

        QCOMPARE(dialog.result, int(mrCancel));
        QVERIFY(!dialog.open);
        QCOMPARE(f.Cells(), QByteArrayList{"12"});
        QVERIFY(!f.Marked());
        QVERIFY(f.harness.Dialogs.Messages().isEmpty());
    }

    void operationAndValueCarryOverBetweenUses()
    {
        // One fixture for all three uses, because the operation and value are kept only as long as
        // the same main window lives.
        ModifyFixture f({"12"});
        QString firstOperation;
        QString firstValue;
        f.Modify([&](QDialog& form) {
            firstOperation = OperationBox(form).currentText();
            firstValue = ValueBox(form).text();
            OperationBox(form).setCurrentIndex(Divide);
            ValueBox(form).setText(QStringLiteral("4"));
            // The first use runs with Divide and 4, and 12 / 4 leaves 3 in the cell for the uses
            // that follow.
            QTest::keyClick(&ValueBox(form), Qt::Key_Return);
        });
        QCOMPARE(firstOperation, QStringLiteral("Multiply by..."));
        QCOMPARE(firstValue, QStringLiteral("2"));
        QCOMPARE(f.Cells(), QByteArrayList{"3"});

        // A cancelled use keeps what was typed, too.
        f.Modify([](QDialog& form) {
            ValueBox(form).setText(QStringLiteral("3"));
            QTest::keyClick(&ValueBox(form), Qt::Key_Escape);
        });
        QString thirdOperation;
        f.Modify([&](QDialog& form) {
            // Nothing is set in this use: Return runs whatever the dialog kept, which is Divide
            // with the 3 typed before Escape, and 3 / 3 gives 1.
            thirdOperation = OperationBox(form).currentText();
            QTest::keyClick(&ValueBox(form), Qt::Key_Return);
        });
        QCOMPARE(thirdOperation, QStringLiteral("Divide by..."));
        QCOMPARE(f.Cells(), QByteArrayList{"1"});
    }

    // The real dialog and message box under exec(): a value typed into the
    // box, Enter for a wrong value and then a good one.
    void realDialogWithTypedValues()
    {
        // The game folder and the dialogs are declared before the window, so they are destroyed
        // after it and stay usable for its whole life.
        GameDirectory game;
        RealForms dialogs;
        TFormMain window(game.ExeDir(), dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        dialogs.AnswerOpen(game.WriteTable(QStringLiteral("t.txt"), TableWith({"12", "abc"})));
        window.findChild<QAction*>(QStringLiteral("OpenMenuItem"))->trigger();
        auto* grid = window.findChild<TStringGrid*>(QStringLiteral("DBStringGrid"));
        grid->SetSelection({2, FirstCellRow, 2, FirstCellRow + 1});

        // Answers every message box with Enter as soon as it shows.
        QStringList seen;
        // The message box runs its own event loop inside the key press that caused it, so only
        // something driven by events, such as this timer, can answer it.
        QTimer messageBoxAnswerer;
        connect(&messageBoxAnswerer, &QTimer::timeout, &window, [&seen] {
            // Modify is itself the active modal widget for part of the time. The cast lets the
            // timer pass over it and act on message boxes only.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen << box->windowTitle() + QStringLiteral(": ") + box->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        // With an interval of 0 the timer fires whenever the running event loop has nothing else
        // to do, including the nested loop of a message box.
        messageBoxAnswerer.start(0);
        // Left elsewhere, as if the user had moved it during an earlier use.
        window.findChild<QDialog*>(QStringLiteral("FormModify"))->move(0, 0);
        bool openAfterWrongValue = false;
        bool focusAfterWrongValue = false;
        QPoint centreOffset;
        // Has to be set up before the action is triggered, because trigger() returns only when the
        // dialog has closed. The lambda first runs inside the dialog's event loop.
        QTimer::singleShot(0, &window, [&] {
            auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Leaves both flags false, so the checks at the end fail if some other modal window
            // came up.
            if (form == nullptr || form->objectName() != QStringLiteral("FormModify"))
                return;
            centreOffset = form->frameGeometry().center() - window.frameGeometry().center();
            QLineEdit& value = ValueBox(*form);
            // The box still holds a value, so it is selected first and the typed keys replace it
            // instead of adding to it.
            value.selectAll();
            QTest::keyClicks(&value, QStringLiteral("x"));
            // Returns only after the error box has been shown and answered by the timer, so the
            // next two lines see the dialog as it is after the refusal.
            QTest::keyClick(&value, Qt::Key_Return);
            openAfterWrongValue = form->isVisible();
            focusAfterWrongValue = form->focusWidget() == &value;

            value.selectAll();
            QTest::keyClicks(&value, QStringLiteral("50%"));
            QTest::keyClick(&value, Qt::Key_Return);
            // Ends the modal loop if the second value was refused too; otherwise trigger() would
            // never return and the test would hang.
            if (form->isVisible())
                form->reject();
        });
        window.findChild<QAction*>(QStringLiteral("ModifyMenuItem"))->trigger();
        messageBoxAnswerer.stop();

        QVERIFY(openAfterWrongValue);
        QVERIFY(focusAfterWrongValue);
        // The centres are whole pixels, so frames of odd and even size can differ by one even when
        // the dialog is centred.
        QVERIFY2(qAbs(centreOffset.x()) <= 1 && qAbs(centreOffset.y()) <= 1,
                 "the dialog is centred over the main window");
        // The list holds the boxes in the order they appeared: the one for x first, then the one
        // for the skipped abc.
        QCOMPARE(seen, (QStringList{QStringLiteral("Error: Wrong value!"),
                                    QStringLiteral("Information: Only 1 of 2 cells modified!")}));
        QCOMPARE(CellOf(*grid, 2, FirstCellRow), QByteArray("6"));
        QCOMPARE(CellOf(*grid, 2, FirstCellRow + 1), QByteArray("abc"));
        QVERIFY(window.DatabaseModified());
    }

    // Real key events all the way: Ctrl+M on the grid, then the value typed
    // at once, though the operation box has the focus, and Enter. Then a
    // second use, its focus left in the value box.
    void aValueTypedAtOnceIsTheValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArrayList>("cells");
        QTest::addColumn<QString>("status");
        // 12 * 1.5 is 18 and 4 * 1.5 is 6. The decimal comma row expects the same cells and the
        // same status text, with the comma shown as a point.
        QTest::newRow("point") << QStringLiteral("1.5") << QByteArrayList{"18", "6"}
                               << QStringLiteral("Value: 2 cells multiplied by 1.5");
        QTest::newRow("decimal comma") << QStringLiteral("1,5") << QByteArrayList{"18", "6"}
                                       << QStringLiteral("Value: 2 cells multiplied by 1.5");
        QTest::newRow("percent") << QStringLiteral("50%") << QByteArrayList{"6", "2"}
                                 << QStringLiteral("Value: 2 cells multiplied by 50%");
        // The minus sign is the first key here, so it too has to reach the value box from the
        // operation box and not be lost.
        QTest::newRow("sign") << QStringLiteral("-3") << QByteArrayList{"-36", "-12"}
                              << QStringLiteral("Value: 2 cells multiplied by -3");
    }
    void aValueTypedAtOnceIsTheValue()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArrayList, cells);
        QFETCH(QString, status);
        GameDirectory game;
        RealForms dialogs;
        TFormMain window(game.ExeDir(), dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        dialogs.AnswerOpen(game.WriteTable(QStringLiteral("t.txt"), TableWith({"12", "4"})));
        window.findChild<QAction*>(QStringLiteral("OpenMenuItem"))->trigger();
        auto* grid = window.findChild<TStringGrid*>(QStringLiteral("DBStringGrid"));
        grid->SetSelection({2, FirstCellRow, 2, FirstCellRow + 1});
        window.activateWindow();
        // Ctrl+M is a shortcut of the window, and shortcuts work only in the active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        bool focusMarked = false;
        // Opens the dialog by shortcut, types the text, confirms it, and returns the name of the
        // control that had the focus at first. The name stays empty if the dialog never became
        // active, so the caller's comparison fails.
        const auto modify = [&](const QString& text) {
            QString firstFocus;
            focusMarked = false;
            // Registered before the shortcut is sent, because the key press below stays inside the
            // dialog's modal loop until the dialog closes.
            WhenModal<QDialog>(window, [&](QDialog& form) {
                // The keyboard reaches a dialog once it is the active window.
                if (!QTest::qWaitForWindowActive(&form) || form.focusWidget() == nullptr) {
                    form.reject();
                    return;
                }
                firstFocus = form.focusWidget()->objectName();
                focusMarked = form.testAttribute(Qt::WA_KeyboardFocusChange);
                TypeIntoFocus(form, text);
                // Goes to the control that has the focus after typing, which need not be the one
                // that had it when the dialog opened.
                QTest::keyClick(form.focusWidget(), Qt::Key_Return);
                // A refused value would leave the dialog open and the key press below waiting, so
                // it is closed here and the checks report the failure.
                if (form.isVisible())
                    form.reject();
            });
            QTest::keyClick(grid, Qt::Key_M, Qt::ControlModifier);
            return firstFocus;
        };
        const auto statusText = [&window] {
            return window.findChild<TStatusBar*>(QStringLiteral("StatusBar"))->Panels()[1].Text;
        };

        QCOMPARE(modify(typed), QStringLiteral("OperationTypeComboBox"));
        // The style draws the focus mark in a window whose focus the keyboard moved.
        QVERIFY(focusMarked);
        QCOMPARE(dialogs.Messages(), QStringList());
        QCOMPARE(CellOf(*grid, 2, FirstCellRow), cells[0]);
        QCOMPARE(CellOf(*grid, 2, FirstCellRow + 1), cells[1]);
        QCOMPARE(statusText(), status);

        // The focus stays in the value box; what is typed replaces the value kept.
        window.activateWindow(); // as the window manager does when a dialog closes
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The operation is still Multiply from the first use. Had the 2 been added to the value
        // kept, the factor would have been something like 1.52 instead of 2.
        QCOMPARE(modify(QStringLiteral("2")), QStringLiteral("ValueLabeledEdit"));
        // Builds on the result of the first use: in the percent row 4 became 2, and 2 * 2 is 4
        // again.
        QCOMPARE(CellOf(*grid, 2, FirstCellRow + 1), QByteArray::number(cells[1].toInt() * 2));
        QCOMPARE(statusText(), QStringLiteral("Value: 2 cells multiplied by 2"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestModifyDialog)
#include "tst_modifydialog.moc"
