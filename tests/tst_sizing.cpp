/*
 * Tests how column widths and row heights follow the texts and the font, driving the main form
 * through MainFormHarness. A test loads a small table, queues an answer for the dialog it expects,
 * triggers the menu action and then measures the grid. VerifyFitted works out the expected sizes
 * from font metrics on its own, and ViewFault judges whether a scrolled view is still full and in
 * step with its scroll bars. The answer has to be queued before the action is triggered, because
 * the dialog is answered while the action runs.
 */
#include "GridPixels.h"
#include "MainForm.h"
#include "MainFormHarness.h"
#include "ModifyForm.h"
#include "TStringGrid.h"
#include "Win1252.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

namespace {

// In the grid the names land in column 1 and the HP values in column 2; Wölfe is row 3 and Bear
// row 4. The \xf6 is the single Windows-1252 byte for ö, so measuring the raw bytes as another
// encoding would give a wrong width.
const QByteArray Table = "Bestiary\r\nName\tHP\tNote\r\nW\xf6lfe\t10\t\r\nBear\t12345\t\r\n";

// Every column as wide as its widest text plus 5, every row as high as the font plus 5.
void VerifyFitted(TStringGrid& grid, const QFont& font)
{
    // Measured with the font the canvas draws with, which DrawingFont derives from the chosen one.
    const QFontMetrics metrics(TCanvas::DrawingFont(font));
    for (int col = 0; col < grid.ColCount(); ++col) {
        // Starting at 0 makes a column without any text 0 + 5 = 5 pixels wide.
        int widest = 0;
        for (int row = 0; row < grid.RowCount(); ++row) {
            const std::string_view cell = grid.Cells(col, row);
            if (!cell.empty())
                widest = std::max(widest, metrics.horizontalAdvance(DecodeWin1252(cell)));
        }
        // A failing QCOMPARE returns from this helper only: the failure is recorded, but the
        // calling test runs on.
        QCOMPARE(grid.ColWidths(col), widest + 5);
    }
    for (int row = 0; row < grid.RowCount(); ++row)
        QCOMPARE(grid.RowHeights(row), metrics.height() + 5);
}

QFont LargeFont()
{
    // The size is set in pixels, not points, so that the screen's resolution does not change the
    // widths.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    return font;
}

QFont SmallFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(7);
    return font;
}

// What is wrong with the view, or nothing: it shows no more blank beyond the
// last column (row) than the column (row) before TopLeft would fill, and the
// scroll bars stand where it does.
QString ViewFault(TStringGrid& grid)
{
    const TGridCoord topLeft = grid.TopLeft();
    // Row 0 and column 0 are fixed and stay on screen, so these rectangles are empty only if the
    // last column or row itself is scrolled out.
    const TRect lastCol = grid.CellRect(grid.ColCount() - 1, 0);
    const TRect lastRow = grid.CellRect(0, grid.RowCount() - 1);
    // Right is the x of the line after the column, hence the extra - 1 for the blank, and a column
    // needs its width + 1 for its own line. With a 200 pixel viewport and Right at 188, 11 pixels
    // are blank; a column of 20 needs 21, so nothing is wrong. At the first scrollable column
    // there is nothing to scroll back to.
    if (!lastCol.IsEmpty() && topLeft.X > grid.FixedCols() &&
        grid.viewport()->width() - lastCol.Right - 1 >= grid.ColWidths(topLeft.X - 1) + 1)
        return QStringLiteral("blank right of the last column");
    if (!lastRow.IsEmpty() && topLeft.Y > grid.FixedRows() &&
        grid.viewport()->height() - lastRow.Bottom - 1 >= grid.RowHeights(topLeft.Y - 1) + 1)
        return QStringLiteral("blank below the last row");
    // The scroll bars count in columns and rows, not pixels, so their values equal TopLeft
    // directly.
    if (grid.horizontalScrollBar()->value() != topLeft.X ||
        grid.verticalScrollBar()->value() != topLeft.Y)
        return QStringLiteral("scroll bars elsewhere");
    return {};
}

} // namespace

// Fitting widths and heights to the texts, and the Font command.
class TestSizing : public QObject {
    Q_OBJECT

private slots:
    void loadingFitsEveryColumnAndRow()
    {
        MainFormHarness harness;
        harness.OpenTable(Table);
        TStringGrid& grid = harness.Grid();
        VerifyFitted(grid, grid.Canvas().Font.Font);
        QCOMPARE(grid.Canvas().Font.Font, grid.font());
    }

    void anEmptyColumnIsFivePixelsWide()
    {
        MainFormHarness harness;
        harness.OpenTable("\tName\tHP\r\n\tWolf\t10\r\n");
        // Shows that the empty first field became a column of its own, column 1, ahead of Name.
        QCOMPARE(harness.Grid().FixedCols(), 3);
        QCOMPARE(harness.Grid().ColWidths(1), 5);
    }

    void okKeepsTheChosenFontAndCancelRestoresTheGridsOwn()
    {
        MainFormHarness harness;
        harness.OpenTable(Table);
        TStringGrid& grid = harness.Grid();
        const QFont ownFont = grid.font();
        const int smallWidth = grid.ColWidths(1);

        // Returning true stands for OK and false for Cancel.
        harness.Dialogs.AnswerFont([](TFontDialog& dialog) {
            dialog.Font.Font = LargeFont();
            return true;
        });
        harness.Action("FontMenuItem").trigger();
        QCOMPARE(grid.Canvas().Font.Font, LargeFont());
        QVERIFY(grid.ColWidths(1) > smallWidth);
        VerifyFitted(grid, LargeFont());

        // The dialog starts from the grid's own font, not the one in use.
        QFont offered;
        // Filled in while the action runs and compared afterwards.
        harness.Dialogs.AnswerFont([&offered](TFontDialog& dialog) {
            offered = dialog.Font.Font;
            return false;
        });
        harness.Action("FontMenuItem").trigger();
        QCOMPARE(offered, ownFont);
        // Cancel drops even the large font that an earlier OK had kept, and refits the widths to
        // the grid's own font.
        QCOMPARE(grid.Canvas().Font.Font, ownFont);
        QCOMPARE(grid.ColWidths(1), smallWidth);
        QVERIFY(!grid.isHidden());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    void applyShowsTheFontAtOnceAndCancelUndoesIt()
    {
        MainFormHarness harness;
        harness.OpenTable(Table);
        TStringGrid& grid = harness.Grid();
        const QFont ownFont = grid.font();
        bool fittedDuringApply = false;
        harness.Dialogs.AnswerFont([&](TFontDialog& dialog) {
            dialog.Font.Font = LargeFont();
            dialog.OnApply();
            // The result goes into a flag because a failing QVERIFY returns without a value, which
            // a lambda returning bool cannot do. It has to be taken here, since the Cancel below
            // undoes the font.
            fittedDuringApply =
                grid.Canvas().Font.Font == LargeFont() && !grid.isHidden() &&
                grid.RowHeights(1) == QFontMetrics(TCanvas::DrawingFont(LargeFont())).height() + 5;
            return false;
        });
        harness.Action("FontMenuItem").trigger();
        QVERIFY(fittedDuringApply);
        QCOMPARE(grid.Canvas().Font.Font, ownFont);
        VerifyFitted(grid, ownFont);
    }

    // With "ok" the small font stays; with "apply" it is shown, checked and then cancelled, so the
    // view has to survive the change in both directions.
    void aSmallerFontAtTheEndOfATableKeepsTheViewFull_data()
    {
        QTest::addColumn<bool>("apply");
        QTest::newRow("ok") << false;
        QTest::newRow("apply") << true;
    }
    void aSmallerFontAtTheEndOfATableKeepsTheViewFull()
    {
        QFETCH(bool, apply);
        MainFormHarness harness;
        GridPixels::OpenTable(harness, GridPixels::ItemTable(80, 40));
        TStringGrid& grid = harness.Grid();
        QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
        GridPixels::SettleLayout(grid);
        const TGridCoord atTheEnd = grid.TopLeft();
        // Without a scrolled view ViewFault could not find any blank, and the test would pass for
        // nothing.
        QVERIFY(atTheEnd.X > grid.FixedCols() && atTheEnd.Y > grid.FixedRows());

        QString faultWhileApplied;
        harness.Dialogs.AnswerFont([&](TFontDialog& dialog) {
            dialog.Font.Font = SmallFont();
            if (apply) {
                dialog.OnApply();
                GridPixels::SettleLayout(grid);
                faultWhileApplied = ViewFault(grid);
            }
            // OK when nothing was applied, Cancel after Apply.
            return !apply;
        });
        harness.Action("FontMenuItem").trigger();
        GridPixels::SettleLayout(grid);
        QCOMPARE(faultWhileApplied, QString());
        QCOMPARE(ViewFault(grid), QString());
        // With smaller cells more of them fit, so TopLeft has to move back; as the view still
        // stands at the end, it equals the largest scroll bar value.
        if (!apply) {
            QVERIFY(grid.TopLeft().X < atTheEnd.X && grid.TopLeft().Y < atTheEnd.Y);
            QCOMPARE(grid.horizontalScrollBar()->maximum(), grid.TopLeft().X);
            QCOMPARE(grid.verticalScrollBar()->maximum(), grid.TopLeft().Y);
        }
        // The scroll bar moves the view from where it is, by one column.
        const int col = grid.TopLeft().X;
        // A bar left at an old value would make the view jump here instead of moving one column.
        grid.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(grid.TopLeft().X, col - 1);
    }

    // Only loading and the font refit: a text made wider by an edit runs on
    // into the cells to its right.
    void editsDoNotRefitTheColumn_data()
    {
        QTest::addColumn<bool>("throughModify");
        QTest::newRow("Edit Cell") << false;
        QTest::newRow("Modify") << true;
    }
    void editsDoNotRefitTheColumn()
    {
        QFETCH(bool, throughModify);
        MainFormHarness harness;
        harness.OpenTable(Table);
        TStringGrid& grid = harness.Grid();
        const int width = grid.ColWidths(2);
        if (throughModify) {
            // Column 2, rows 3 to 4: the values 10 and 12345.
            grid.SetSelection({2, 3, 2, 4});
            harness.Dialogs.AnswerModal([](QDialog& form) {
                form.findChild<QLineEdit*>(QStringLiteral("ValueLabeledEdit"))
                    ->setText(QStringLiteral("1000000000"));
                // The cast relies on the Modify command opening a TFormModify. OK is called
                // directly, and the form's own result is handed back as the answer.
                static_cast<TFormModify&>(form).OkButtonClick();
                return form.result();
            });
            harness.Action("ModifyMenuItem").trigger();
            // 12345 times 1000000000: 14 digits in a column fitted to far shorter texts.
            QCOMPARE(CellOf(grid, 2, 4), QByteArray("12345000000000"));
        }
        else {
            grid.MoveCurrent(2, 3);
            harness.EditCurrentCell(QStringLiteral("a much longer text than before"));
            QCOMPARE(CellOf(grid, 2, 3), QByteArray("a much longer text than before"));
        }
        // Proves that the edit went through, without which an unchanged width would mean nothing.
        QVERIFY(harness.Form().DatabaseModified());
        QCOMPARE(grid.ColWidths(2), width);
    }

    // By hand: dragging a column's border in the heading row, and a double
    // click on it for the widest text.
    void headingBordersResizeAndFitTheirColumn()
    {
        MainFormHarness harness;
        harness.OpenTable(Table);
        TStringGrid& grid = harness.Grid();
        const int fitted = grid.ColWidths(2);
        QWidget* viewport = grid.viewport();
        // Worked out anew at each call, because the border moves with the width. The point lies on
        // the line after column 2, inside the heading row.
        const auto border = [&grid] { return QPoint(grid.CellRect(2, 0).Right, 2); };
        const int left = grid.CellRect(2, 0).Left;

        QTest::mousePress(viewport, Qt::LeftButton, {}, border());
        // The move reports the left button as held, which makes it a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(left + 8, 2),
                         viewport->mapToGlobal(QPointF(left + 8, 2)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(left + 8, 2));
        // The width is the pointer's x less the column's left edge: left + 8 - left = 8.
        QCOMPARE(grid.ColWidths(2), 8);

        // A click in a heading still selects its column.
        const TRect heading = grid.CellRect(3, 0);
        QTest::mouseClick(viewport, Qt::LeftButton, {},
                          QPoint((heading.Left + heading.Right) / 2, 2));
        // From the first row below the headings to the last one; the fixed rows are left out.
        QCOMPARE(grid.Selection(), (TGridRect{3, grid.FixedRows(), 3, grid.RowCount() - 1}));

        QTest::mouseDClick(viewport, Qt::LeftButton, {}, border());
        QCOMPARE(grid.ColWidths(2), fitted);
        // Widths are not part of the table's data, so resizing must not mark it as changed.
        QVERIFY(!harness.Form().DatabaseModified());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }
};

QTEST_MAIN(TestSizing)
#include "tst_sizing.moc"
