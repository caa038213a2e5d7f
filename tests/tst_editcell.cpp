/*
 * Drives the editing of one grid cell, from the key, click or menu action that opens the dialog to
 * the bytes left in the grid. Most tests load a table through MainFormHarness, queue an answer for
 * the dialog, trigger a way in, and then compare the cell, the modified state and the dialogs
 * asked. The answer has to be queued first, because the dialog is modal and runs inside the
 * trigger. Other tests show a real dialog through QtDialogService, with a WhenModal handler set up
 * before the blocking call.
 */
#include "EditForm.h"
#include "EncodeCellText.h"
#include "LongTextEdit.h"
#include "MainForm.h"
#include "MainFormHarness.h"
#include "QtDialogService.h"
#include "RealFileDialogs.h"
#include "TStringGrid.h"
#include "WhenModal.h"
#include "Win1252.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fixed: two rows, the name column. The data starts at column 2, row 3.
const QByteArray WeaponsTable = "Weapons\r\n"
                                "Name\tAttack\tSpeed\tNote\r\n"
                                "Sword\t12\t1.5\tabc\r\n"
                                "Axe\t20\t\t50%\r\n"
                                "B\xe4r\t8\t2\tB\xe4r\r\n";

// The child must exist under this name: findChild returns null for a name it cannot find, and the
// result is dereferenced at once.
QLineEdit& ValueEdit(QWidget& form)
{
    return *form.findChild<QLineEdit*>(QStringLiteral("ValueEdit"));
}

LongTextEdit& LongValueEdit(QWidget& form)
{
    return *form.findChild<LongTextEdit*>(QStringLiteral("LongValueEdit"));
}

// Longer than a line edit is given, with every byte a cell may hold, so that
// blocks joined wrongly or characters mapped on the way show.
QByteArray LongCellText()
{
    QByteArray text;
    // The size is tested before a piece is added, so the text ends on a whole piece: the pieces
    // for 0 to 7901 come to 70008 bytes. The running number makes each piece differ from its
    // neighbours, so a lost or swapped block alters the text. 0xA0 is among the bytes because Qt's
    // toPlainText() turns a no-break space into a blank.
    for (int i = 0; text.size() < 70000; ++i)
        text += QByteArray::number(i) + " \xa0\xe4\x80%";
    return text;
}

// Sees the key presses that reach the watched widget.
class KeyRecorder : public QObject {
public:
    QList<int> Keys;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            Keys << static_cast<QKeyEvent*>(event)->key();
        // QObject's own filter returns false, so the event still reaches the watched widget and
        // recording it changes nothing.
        return QObject::eventFilter(watched, event);
    }
};

// A real double-click with the system cursor resting where it happened.
void DoubleClick(TStringGrid& grid, QPoint point)
{
    // The point is in viewport coordinates and is mapped to the screen for the cursor, so code
    // that asks QCursor finds the same place as code that reads the event.
    QCursor::setPos(grid.viewport()->mapToGlobal(point));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, point);
    // The single click before has already acted on the cell under the point, as in real use, so
    // the double-click meets the grid in the state that click left.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, point);
}

} // namespace

// The Edit Cell dialog and the four ways to it.
class TestEditCell : public QObject {
    Q_OBJECT

private slots:
    void dialogIsASmallHiddenToolWindow()
    {
        MainFormHarness harness;
        auto* form = harness.Form().findChild<TFormEdit*>(QStringLiteral("FormEdit"));
        QVERIFY(form != nullptr);
        QVERIFY(form->isHidden());
        QCOMPARE(form->windowTitle(), QStringLiteral(" Edit Cell..."));
        QCOMPARE(form->windowType(), Qt::Tool);
        // Equal minimum and maximum sizes keep the dialog from being resized. The test of very
        // long cells measures against the same 225 by 28.
        QCOMPARE(form->minimumSize(), QSize(225, 28));
        QCOMPARE(form->maximumSize(), QSize(225, 28));
        QCOMPARE(ValueEdit(*form).geometry(), QRect(8, 3, 137, 21));
        QCOMPARE(OkButton(*form).geometry(), QRect(160, 5, 57, 17));
        QCOMPARE(OkButton(*form).text(), QStringLiteral("Ok"));
        QVERIFY(OkButton(*form).isDefault());
    }

    // The bytes column counts for storable texts; for refused ones it is left empty and not
    // compared. Tab, CR and LF are the table's own separators, so one inside a cell would split it
    // when the table is read again.
    void encodeCellText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("storable");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QString() << true << QByteArray();
        QTest::newRow("8-bit letter") << QStringLiteral("B\u00e4r") << true << QByteArray("B\xe4r");
        // The byte literal is in two parts because a hex escape takes in all the hex digits that
        // follow it: with the 5 joined on, it would be one escape of value 0x805, not the euro
        // byte 0x80 and a digit.
        QTest::newRow("euro sign") << QStringLiteral("\u20ac5") << true
                                   << QByteArray("\x80"
                                                 "5");
        // Windows-1252 assigns no character to 0x81. The code point of the same number stands for
        // it and must be encoded as that byte, not refused.
        QTest::newRow("byte the code page leaves undefined")
            << QStringLiteral("\u0081") << true << QByteArray("\x81");
        QTest::newRow("tab") << QStringLiteral("a\tb") << false << QByteArray();
        QTest::newRow("CR") << QStringLiteral("a\rb") << false << QByteArray();
        QTest::newRow("LF") << QStringLiteral("a\nb") << false << QByteArray();
        QTest::newRow("Ctrl+Z") << QStringLiteral("a\x1a") << false << QByteArray();
        QTest::newRow("outside Windows-1252") << QStringLiteral("\u03a9") << false << QByteArray();
    }
    void encodeCellText()
    {
        QFETCH(QString, text);
        QFETCH(bool, storable);
        QFETCH(QByteArray, bytes);
        // No value means refusal, which stays distinct from an empty string, a valid cell text. A
        // mismatch in the next check ends the test, so the value is taken out only where there is
        // one.
        const std::optional<std::string> encoded = EncodeCellText(text);
        QCOMPARE(encoded.has_value(), storable);
        if (storable)
            QCOMPARE(QByteArray::fromStdString(*encoded), bytes);
    }

    // Columns and rows count the fixed cells too. Attack, Speed and Note are columns 2, 3 and 4;
    // Sword, Axe and Bär are rows 3, 4 and 5, below the title and the field names. So 4, 3 is
    // Sword's note abc, and 3, 4 is Axe's empty speed.
    void okStoresAChangedText_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("modified");
        QTest::newRow("unchanged") << 4 << 3 << u"abc"_s << u"abc"_s << QByteArray("abc") << false;
        // Old and new text are compared exactly: another letter case or one more blank is a
        // change, and the blank is stored, not trimmed.
        QTest::newRow("letter case") << 4 << 3 << u"abc"_s << u"ABC"_s << QByteArray("ABC") << true;
        QTest::newRow("trailing blank")
            << 4 << 3 << u"abc"_s << u"abc "_s << QByteArray("abc ") << true;
        QTest::newRow("emptied") << 4 << 3 << u"abc"_s << QString() << QByteArray() << true;
        QTest::newRow("empty stays empty")
            << 3 << 4 << QString() << QString() << QByteArray() << false;
        QTest::newRow("number becomes text")
            << 2 << 3 << u"12"_s << u"many"_s << QByteArray("many") << true;
        QTest::newRow("8-bit letters shown and stored")
            << 4 << 5 << u"B\u00e4r"_s << u"\u00e4\u00e9"_s << QByteArray("\xe4\xe9") << true;
    }
    void okStoresAChangedText()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        QFETCH(bool, modified);
        MainFormHarness harness;
        harness.OpenTable(WeaponsTable);
        TStringGrid& grid = harness.Grid();
        grid.MoveCurrent(col, row);
        QString textShown;
        // Runs inside trigger(), while the dialog is up. The shown text has to be read before
        // setText() replaces it.
        harness.Dialogs.AnswerModal([&](QDialog& form) {
            textShown = ValueEdit(form).text();
            ValueEdit(form).setText(typed);
            OkButton(form).click();
            return form.result();
        });
        harness.Action("EditCellMenuItem").trigger();

        QVERIFY(harness.Dialogs.Errors.isEmpty());
        QVERIFY(harness.Dialogs.AllAnswered());
        // Asked also holds the open dialog from OpenTable, so the edit dialog is the last entry.
        QCOMPARE(harness.Dialogs.Asked.back().text, QStringLiteral(" Edit Cell..."));
        QCOMPARE(textShown, shown);
        QCOMPARE(CellOf(grid, col, row), stored);
        QCOMPARE(harness.Form().DatabaseModified(), modified);
        QCOMPARE(harness.PanelText(0), modified ? QStringLiteral("MOD") : QString());
        QCOMPARE(harness.Action("SaveMenuItem").isEnabled(), modified);
        QCOMPARE(grid.FixedCols(), 2);
        QCOMPARE(grid.FixedRows(), 3);
    }

    // A QLineEdit holds 32767 characters by default, so 40000 would be cut. The first round
    // confirms without typing: a shortened text would count as a change and mark the database
    // modified. The second adds a character at the very end, which must land after all 40000. The
    // queued answers are used in the order given.
    void aLongCellIsShownWhole()
    {
        MainFormHarness harness;
        const QByteArray longText(40000, 'w');
        harness.OpenTable("Name\tValue\tNote\r\nSword\t1\t" + longText + "\r\n");
        // This table has no title line, so its data starts at row 2, not 3.
        harness.Grid().MoveCurrent(3, 2);
        harness.Dialogs.AnswerModal([](QDialog& form) {
            OkButton(form).click();
            return form.result();
        });
        harness.Dialogs.AnswerModal([](QDialog& form) {
            // end(false) drops any selection; otherwise the insert would replace the selected text
            // instead of adding to it.
            ValueEdit(form).end(false);
            ValueEdit(form).insert(u"!"_s);
            OkButton(form).click();
            return form.result();
        });
        harness.Action("EditCellMenuItem").trigger();
        QVERIFY(!harness.Form().DatabaseModified());
        harness.Action("EditCellMenuItem").trigger();

        QVERIFY(harness.Dialogs.AllAnswered());
        QCOMPARE(CellOf(harness.Grid(), 3, 2), longText + '!');
    }

    void cancelDiscardsTheText_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Escape") << true;
        QTest::newRow("close box") << false;
    }
    // No cell is chosen first: after loading, the current cell is the first data cell, column 2,
    // row 3, which holds 12. For the close box, reject() is called directly;
    // realDialogEscapeAndCloseBoxCancel goes through close().
    void cancelDiscardsTheText()
    {
        QFETCH(bool, byEscape);
        MainFormHarness harness;
        harness.OpenTable(WeaponsTable);
        harness.Dialogs.AnswerModal([byEscape](QDialog& form) {
            ValueEdit(form).setText(QStringLiteral("changed"));
            if (byEscape)
                QTest::keyClick(&ValueEdit(form), Qt::Key_Escape);
            else
                form.reject();
            return form.result();
        });
        harness.Action("EditCellPopupMenuItem").trigger();

        QVERIFY(harness.Dialogs.AllAnswered());
        QCOMPARE(CellOf(harness.Grid(), 2, 3), QByteArray("12"));
        QVERIFY(!harness.Form().DatabaseModified());
        QCOMPARE(harness.PanelText(0), QString());
    }

    void refusesTextThatWouldBreakTheTable_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("tab") << QStringLiteral("1\t2");
        QTest::newRow("CR") << QStringLiteral("1\r2");
        QTest::newRow("LF") << QStringLiteral("1\n2");
        QTest::newRow("Ctrl+Z") << QStringLiteral("\x1a");
        QTest::newRow("outside Windows-1252") << QStringLiteral("\u03a9");
    }
    // OK on a text that cannot be stored must show one error, keep the dialog open and leave the
    // typed text in it. The message comes up inside the click, while the edit dialog's answer is
    // still running, so its own answer has to be queued before the trigger as well.
    void refusesTextThatWouldBreakTheTable()
    {
        QFETCH(QString, typed);
        MainFormHarness harness;
        harness.OpenTable(WeaponsTable);
        int resultAfterOk = -1;
        QString textAfterOk;
        harness.Dialogs.AnswerModal([&](QDialog& form) {
            ValueEdit(form).setText(typed);
            OkButton(form).click();
            resultAfterOk = form.result();
            textAfterOk = ValueEdit(form).text();
            form.reject();
            return form.result();
        });
        harness.Dialogs.AnswerMessage(mrOk);
        harness.Action("EditCellMenuItem").trigger();

        QVERIFY(harness.Dialogs.Errors.isEmpty());
        QVERIFY(harness.Dialogs.AllAnswered());
        QCOMPARE(resultAfterOk, int(mrNone)); // still open
        QCOMPARE(textAfterOk, typed);
        QCOMPARE(harness.Dialogs.Messages(),
                 QStringList{QStringLiteral(
                     "Text contains characters that cannot be stored in the table!")});
        QCOMPARE(harness.Dialogs.Asked.back().type, TMsgDlgType::mtError);
        QCOMPARE(harness.Dialogs.Asked.back().buttons, TMsgDlgButtons(mbOK));
        QCOMPARE(CellOf(harness.Grid(), 2, 3), QByteArray("12"));
        QVERIFY(!harness.Form().DatabaseModified());
    }

    void enterInTheGrid_data()
    {
        QTest::addColumn<bool>("severalCells");
        QTest::newRow("one cell selected: opens, key taken") << false;
        QTest::newRow("several cells selected: key goes on") << true;
    }
    // With one cell selected, Enter belongs to the grid and opens the dialog. With a block
    // selected the grid leaves the key alone, and Qt hands an unaccepted key press on to the
    // parent widget, where the recorder sees it.
    void enterInTheGrid()
    {
        QFETCH(bool, severalCells);
        MainFormHarness harness;
        harness.OpenTable(WeaponsTable);
        TStringGrid& grid = harness.Grid();
        grid.setFocus();
        if (severalCells)
            QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
        KeyRecorder beyondGrid;
        grid.parentWidget()->installEventFilter(&beyondGrid);
        // An answer that is queued but not used would fail AllAnswered(), so it is queued just for
        // the case that opens the dialog. Asked then holds two entries, the open dialog and this
        // one.
        if (!severalCells)
            harness.Dialogs.AnswerModal([](QDialog& form) {
                form.reject();
                return form.result();
            });
        QTest::keyClick(&grid, Qt::Key_Return);

        QVERIFY(harness.Dialogs.Errors.isEmpty());
        QVERIFY(harness.Dialogs.AllAnswered());
        QCOMPARE(harness.Dialogs.Asked.size(), severalCells ? std::size_t{1} : std::size_t{2});
        QCOMPARE(beyondGrid.Keys, severalCells ? QList<int>{Qt::Key_Return} : QList<int>{});
    }

    // Shift+Space and Ctrl+Space select; they type no space into Edit Cell.
    void spaceWithShiftOrCtrlSelectsAndEditsNothing_data()
    {
        // The rectangles give left, top, right, bottom. The row selection runs from the first data
        // column to column 19, past the table's last field in column 4, so the grid is wider than
        // the table. The column selection spans rows 3 to 5, the three data rows.
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<TGridRect>("selection");
        QTest::newRow("Shift+Space: the row") << int(Qt::ShiftModifier) << TGridRect{2, 4, 19, 4};
        QTest::newRow("Ctrl+Space: the column")
            << int(Qt::ControlModifier) << TGridRect{3, 3, 3, 5};
    }
    void spaceWithShiftOrCtrlSelectsAndEditsNothing()
    {
        QFETCH(int, modifiers);
        QFETCH(TGridRect, selection);
        MainFormHarness harness;
        harness.OpenTable(WeaponsTable);
        TStringGrid& grid = harness.Grid();
        grid.setFocus();
        grid.MoveCurrent(3, 4);
        // Enter follows because several cells are selected by now: as in enterInTheGrid, it must
        // open nothing. The cell starts empty, so a typed blank would show in it.
        QTest::keyClick(&grid, Qt::Key_Space, Qt::KeyboardModifiers(modifiers));
        QTest::keyClick(&grid, Qt::Key_Return);
        QCOMPARE(grid.Selection(), selection);
        QVERIFY(harness.Dialogs.Errors.isEmpty());
        QCOMPARE(harness.Dialogs.Asked.size(), std::size_t{1}); // the open dialog only
        QCOMPARE(CellOf(grid, 3, 4), QByteArray());
        QVERIFY(!harness.Form().DatabaseModified());
    }

    void doubleClick_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("opens");
        QTest::newRow("current cell, top-left pixel") << "topLeft" << true;
        QTest::newRow("current cell, bottom-right pixel") << "bottomRight" << true;
        QTest::newRow("grid line right of the cell") << "rightLine" << false;
        QTest::newRow("grid line below the cell") << "bottomLine" << false;
        QTest::newRow("fixed cell") << "fixed" << false;
    }
    void doubleClick()
    {
        QFETCH(QString, where);
        QFETCH(bool, opens);
        MainFormHarness harness;
        harness.OpenTable(WeaponsTable);
        TStringGrid& grid = harness.Grid();
        // Right and Bottom lie just past the cell: its last pixel is at Right - 1, Bottom - 1, and
        // Right and Bottom themselves fall on the grid lines. An empty rectangle would have no
        // such pixels, hence the check.
        const TRect cell = grid.CellRect(grid.Col(), grid.Row());
        QVERIFY(!cell.IsEmpty());
        const QMap<QString, QPoint> points{
            {QStringLiteral("topLeft"), {cell.Left, cell.Top}},
            {QStringLiteral("bottomRight"), {cell.Right - 1, cell.Bottom - 1}},
            {QStringLiteral("rightLine"), {cell.Right, cell.Top + 2}},
            {QStringLiteral("bottomLine"), {cell.Left + 2, cell.Bottom}},
            {QStringLiteral("fixed"), {2, 2}},
        };
        // Stays empty when no dialog opens, so the last comparison covers those cases too.
        QString textShown;
        if (opens)
            harness.Dialogs.AnswerModal([&textShown](QDialog& form) {
                textShown = ValueEdit(form).text();
                form.reject();
                return form.result();
            });
        DoubleClick(grid, points.value(where));

        QVERIFY(harness.Dialogs.Errors.isEmpty());
        QVERIFY(harness.Dialogs.AllAnswered());
        QCOMPARE(textShown, opens ? QStringLiteral("12") : QString());
    }

    // The target is not the current cell, which after loading is column 2, row 3. The first click
    // has to move there before the dialog opens, or the box would show 12 and not 50%.
    void doubleClickOpensTheClickedDataCell()
    {
        MainFormHarness harness;
        harness.OpenTable(WeaponsTable);
        TStringGrid& grid = harness.Grid();
        const TRect cell = grid.CellRect(4, 4);
        QString textShown;
        harness.Dialogs.AnswerModal([&textShown](QDialog& form) {
            textShown = ValueEdit(form).text();
            form.reject();
            return form.result();
        });
        DoubleClick(grid, {(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2});

        QVERIFY(harness.Dialogs.AllAnswered());
        QCOMPARE(textShown, QStringLiteral("50%"));
    }

    // The real dialog, shown modally over a real main window.
    void realDialogTypedTextAndEnter()
    {
        // Locals are destroyed in reverse order, so the main form goes before the dialog service
        // and the directory it was built with. The service exists before the form and therefore
        // gets its parent afterwards.
        GameDirectory game;
        const QString path = game.WriteTable(QStringLiteral("weapons.txt"), WeaponsTable);
        QtDialogService dialogs;
        TFormMain mainForm(game.ExeDir(), dialogs);
        dialogs.SetParent(&mainForm);
        mainForm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainForm));
        OpenThroughRealDialog(mainForm, path);
        QVERIFY(mainForm.DatabaseLoaded());
        auto& grid = *mainForm.findChild<TStringGrid*>(QStringLiteral("DBStringGrid"));
        mainForm.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&mainForm));

        // Each time it is shown: centred on the main window, the whole text
        // selected in the focused box, the caret at its end.
        QStringList shownAs;
        // Puts what was seen at one showing into a line of text, so both showings are compared at
        // once at the end. One pixel of deviation is allowed because centres are whole numbers and
        // halving a size rounds.
        const auto observe = [&shownAs, &mainForm](TFormEdit& form) {
            const QLineEdit& edit = ValueEdit(form);
            const QPoint offCentre =
                form.frameGeometry().center() - mainForm.frameGeometry().center();
            shownAs << QStringLiteral("%1 focused %2 selected '%3' caret %4")
                           .arg(qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1
                                    ? QStringLiteral("centred")
                                    : QStringLiteral("off centre"))
                           .arg(form.focusWidget() == &edit)
                           .arg(edit.selectedText())
                           .arg(edit.cursorPosition());
        };
        QString refusal;
        bool openAfterRefusal = false;
        // Set up before the key press that opens the dialog, since that call returns after the
        // dialog has closed. The message box comes up in the same way inside the first Enter, so
        // its handler is set up just before it. That Enter is refused because of the tab; the
        // second one stores x y.
        WhenModal<TFormEdit>(mainForm, [&](TFormEdit& form) {
            observe(form);
            QLineEdit& edit = ValueEdit(form);
            edit.setText(QStringLiteral("1\t2"));
            WhenModal<QMessageBox>(mainForm, [&refusal](QMessageBox& box) {
                refusal = box.text();
                box.buttons().constFirst()->click();
            });
            QTest::keyClick(&edit, Qt::Key_Return);
            openAfterRefusal = form.isVisible();
            edit.clear();
            QTest::keyClicks(&edit, u"x y"_s);
            QTest::keyClick(&edit, Qt::Key_Return);
        });
        QTest::keyClick(&grid, Qt::Key_E, Qt::ControlModifier);

        QCOMPARE(refusal,
                 QStringLiteral("Text contains characters that cannot be stored in the table!"));
        QVERIFY(openAfterRefusal);
        QCOMPARE(CellOf(grid, 2, 3), QByteArray("x y"));
        QVERIFY(mainForm.DatabaseModified());

        // The move makes a dialog that is merely put back at its former place show up as off
        // centre.
        mainForm.move(mainForm.pos() + QPoint(40, 30));
        mainForm.activateWindow(); // as the window manager does when a dialog closes
        QVERIFY(QTest::qWaitForWindowActive(&mainForm));
        WhenModal<TFormEdit>(mainForm, [&observe](TFormEdit& form) {
            observe(form);
            QTest::keyClick(&ValueEdit(form), Qt::Key_Escape);
        });
        QTest::keyClick(&grid, Qt::Key_Return);

        // The caret number is the length of the text shown: 2 for 12, and 3 for the x y that the
        // first round stored. The first showing came by Ctrl+E, the second by Enter.
        QCOMPARE(shownAs, QStringList({u"centred focused 1 selected '12' caret 2"_s,
                                       u"centred focused 1 selected 'x y' caret 3"_s}));
        QCOMPARE(CellOf(grid, 2, 3), QByteArray("x y"));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void realDialogEscapeAndCloseBoxCancel_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Escape") << true;
        QTest::newRow("close box") << false;
    }
    // Here ShowModal() itself gives the outcome. QDialog turns both Escape and close() into
    // reject(), so both must come back as mrCancel and leave the form hidden.
    void realDialogEscapeAndCloseBoxCancel()
    {
        QFETCH(bool, byEscape);
        MainFormHarness harness;
        harness.OpenTable(WeaponsTable);
        QtDialogService dialogs;
        TFormEdit form(dialogs, &harness.Form());
        form.SetValue(QStringLiteral("old"));
        WhenModal<TFormEdit>(form, [byEscape](TFormEdit& shown) {
            QTest::keyClicks(&ValueEdit(shown), u"new"_s);
            if (byEscape)
                QTest::keyClick(&ValueEdit(shown), Qt::Key_Escape);
            else
                shown.close();
        });
        QCOMPARE(dialogs.ShowModal(form), int(mrCancel));
        QVERIFY(form.isHidden());
    }

    void aVeryLongCellIsEditedInALargerDialog_data()
    {
        QTest::addColumn<QString>("typed"); // at the end
        QTest::addColumn<bool>("modified");
        QTest::newRow("unchanged") << QString() << false;
        QTest::newRow("typed at the end") << u"!\u00e9"_s << true;
    }
    // At 70008 bytes the cell goes to the long editor, while the 40000 of aLongCellIsShownWhole
    // still go to the line edit; the switch lies somewhere between.
    void aVeryLongCellIsEditedInALargerDialog()
    {
        QFETCH(QString, typed);
        QFETCH(bool, modified);
        MainFormHarness harness;
        const QByteArray longText = LongCellText();
        harness.OpenTable("Name\tValue\tNote\r\nSword\t1\t" + longText + "\r\n");
        harness.Grid().MoveCurrent(3, 2);
        QSize size;
        bool longEditorOnly = false;
        harness.Dialogs.AnswerModal([&](QDialog& form) {
            size = form.size();
            // isHidden() tells the widget's own state, whether or not its window is on screen. The
            // line edit must be empty as well as hidden.
            longEditorOnly = ValueEdit(form).isHidden() && !LongValueEdit(form).isHidden() &&
                             ValueEdit(form).text().isEmpty();
            LongValueEdit(form).moveCursor(QTextCursor::End);
            LongValueEdit(form).insertPlainText(typed);
            OkButton(form).click();
            return form.result();
        });
        harness.Action("EditCellMenuItem").trigger();

        QVERIFY(harness.Dialogs.Errors.isEmpty());
        QVERIFY(harness.Dialogs.AllAnswered());
        QVERIFY(longEditorOnly);
        QVERIFY(size.width() > 225 && size.height() > 28);
        // In the typed row the two characters add the bytes 0x21 and 0xE9, which makes 70010. In
        // the unchanged row the encoded text is an empty string, and the cell must come back byte
        // for byte.
        QCOMPARE(CellOf(harness.Grid(), 3, 2),
                 longText + QByteArray::fromStdString(*EncodeCellText(typed)));
        QCOMPARE(harness.Form().DatabaseModified(), modified);

        // The next, short cell is shown as every short cell is.
        harness.Grid().MoveCurrent(2, 2);
        harness.Dialogs.AnswerModal([&](QDialog& form) {
            size = form.size();
            // The variable now tells just whether the line edit is hidden, which must be false
            // again. Showing a short text has to undo both the size and the editor that the long
            // one brought.
            longEditorOnly = ValueEdit(form).isHidden();
            form.reject();
            return form.result();
        });
        harness.Action("EditCellMenuItem").trigger();
        QCOMPARE(size, QSize(225, 28));
        QVERIFY(!longEditorOnly);
    }

    void theLongTextEditorRefusesPastedSeparators_data()
    {
        // A Qt text document normally starts a new paragraph at LF, CR LF, CR and U+2029 alike and
        // gives LF back for each. They are separate rows so that the comparison with Value() shows
        // whether the very characters pasted came back.
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("refused");
        QTest::newRow("LF") << u"1\n2"_s << true;
        QTest::newRow("CR LF") << u"1\r\n2"_s << true;
        QTest::newRow("CR") << u"1\r2"_s << true;
        QTest::newRow("paragraph separator") << u"1\u20292"_s << true;
        QTest::newRow("tab") << u"1\t2"_s << true;
        QTest::newRow("Ctrl+Z") << u"1\x1a"_s << true;
        QTest::newRow("8-bit letters") << u"\u00e4\u20ac"_s << false;
    }
    void theLongTextEditorRefusesPastedSeparators()
    {
        QFETCH(QString, pasted);
        QFETCH(bool, refused);
        MainFormHarness harness;
        const QString longText = DecodeWin1252(LongCellText().toStdString());
        QtDialogService dialogs;
        TFormEdit form(dialogs, &harness.Form());
        form.SetValue(longText);
        QString refusal;
        bool openAfterOk = false;
        WhenModal<TFormEdit>(form, [&](TFormEdit& shown) {
            LongTextEdit& edit = LongValueEdit(shown);
            edit.moveCursor(QTextCursor::End);
            QGuiApplication::clipboard()->setText(pasted);
            edit.paste();
            if (refused)
                WhenModal<QMessageBox>(form, [&refusal](QMessageBox& box) {
                    refusal = box.text();
                    box.buttons().constFirst()->click();
                });
            OkButton(shown).click();
            openAfterOk = shown.isVisible();
            // ShowModal() returns once the dialog is closed, so a dialog that refused the text is
            // cancelled here; that is where the expected mrCancel comes from.
            if (openAfterOk)
                shown.reject();
        });
        QCOMPARE(dialogs.ShowModal(form), refused ? int(mrCancel) : int(mrOk));
        QCOMPARE(openAfterOk, refused);
        QCOMPARE(refusal, refused
                              ? u"Text contains characters that cannot be stored in the table!"_s
                              : QString());
        QCOMPARE(form.Value(), longText + pasted);
    }

    void enterInTheLongTextEditorConfirmsAndTabMovesOn()
    {
        MainFormHarness harness;
        const QString longText = DecodeWin1252(LongCellText().toStdString());
        QtDialogService dialogs;
        TFormEdit form(dialogs, &harness.Form());
        // Started this way, the long editor must have the focus, its caret at the end and nothing
        // selected, so that the typed x is added to the text and does not replace it.
        form.StartWith(longText);
        bool caretAtEnd = false;
        QWidget* focusAfterTab = nullptr;
        WhenModal<TFormEdit>(form, [&](TFormEdit& shown) {
            LongTextEdit& edit = LongValueEdit(shown);
            caretAtEnd = shown.focusWidget() == &edit && !edit.textCursor().hasSelection() &&
                         edit.textCursor().atEnd();
            QTest::keyClicks(&edit, u"x"_s);
            // A tab cannot be stored in a cell, so the key moves the focus to the OK button
            // instead of typing one. The focus is put back before Enter, so the editor itself has
            // to turn Enter into a confirmation; a line break in its place would alter Value().
            QTest::keyClick(&edit, Qt::Key_Tab);
            focusAfterTab = shown.focusWidget();
            edit.setFocus();
            QTest::keyClick(&edit, Qt::Key_Return);
        });
        QCOMPARE(dialogs.ShowModal(form), int(mrOk));
        QVERIFY(caretAtEnd);
        QCOMPARE(focusAfterTab, &OkButton(form));
        QCOMPARE(form.Value(), longText + u'x');
    }
};

// QTEST_MAIN supplies a main() with the QApplication that widgets need. The moc file is included
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestEditCell)
#include "tst_editcell.moc"
