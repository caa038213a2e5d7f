#include "HeapCounter.h"
#include "MainForm.h"
#include "MainFormHarness.h"
#include "TStringGrid.h"
#include "TableDocument.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int DataRows = 300;
constexpr int DataCols = 20;

// A title, a row of names, then rows of numbers that halving and doubling
// bring back to themselves.
QByteArray NumbersTable()
{
    QByteArray table = "Stats\r\nName";
    for (int col = 1; col <= DataCols; ++col)
        table += "\tf" + QByteArray::number(col);
    table += "\r\n";
    for (int row = 0; row < DataRows; ++row) {
        table += "n" + QByteArray::number(row);
        for (int col = 1; col <= DataCols; ++col)
            table += '\t' + QByteArray::number(row * 8 + col) + ".5";
        table += "\r\n";
    }
    return table;
}

// Edit, Modify, multiplying every data cell by factor.
void MultiplyAll(MainFormHarness& harness, const QString& factor)
{
    TStringGrid& grid = harness.Grid();
    grid.SetSelection(
        {grid.FixedCols(), grid.FixedRows(), grid.ColCount() - 1, grid.RowCount() - 1});
    harness.Dialogs.AnswerModal([=](QDialog& form) {
        form.findChild<QComboBox*>(u"OperationTypeComboBox"_s)->setCurrentIndex(0);
        form.findChild<QLineEdit*>(u"ValueLabeledEdit"_s)->setText(factor);
        form.findChild<QPushButton*>(u"OkButton"_s)->click();
        return form.result();
    });
    harness.Action("ModifyMenuItem").trigger();
}

} // namespace

// The undo history's memory, as the heap holds it, not as it counts itself.
class TestUndoMemory : public QObject {
    Q_OBJECT

private slots:
    // Many large steps over a small budget: the steps dropped give their
    // memory back, so the heap holds no more than the budget and the newest
    // step, however many steps were taken.
    void droppedStepsGiveTheirMemoryBack()
    {
        MainFormHarness harness;
        harness.OpenTable(NumbersTable());
        MultiplyAll(harness, u"2"_s);
        const std::size_t stepBytes = harness.Form().Document().UndoByteSize();
        QVERIFY(stepBytes > std::size_t{DataRows} * DataCols * 10);
        const std::size_t byteLimit = 2 * stepBytes;
        harness.Form().Document().SetUndoByteLimit(byteLimit);
        MultiplyAll(harness, u"0.5"_s);
        const std::size_t heapBefore = LiveHeapBytes();

        for (int step = 0; step < 40; ++step)
            MultiplyAll(harness, step % 2 == 0 ? u"2"_s : u"0.5"_s);

        QVERIFY(harness.Dialogs.AllAnswered());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
        QVERIFY(harness.Form().Document().UndoByteSize() <= byteLimit);
        const std::size_t heapAfter = LiveHeapBytes();
        const std::size_t growth = heapAfter > heapBefore ? heapAfter - heapBefore : 0;
        QVERIFY2(growth <= stepBytes,
                 qPrintable(u"the heap grew by %1 bytes over steps of %2 bytes"_s.arg(growth).arg(
                     stepBytes)));
        // The newest steps can still be undone.
        QVERIFY(harness.Action("UndoMenuItem").isEnabled());
    }

    // The deleted rows move into the step: it holds them, not copies of
    // their text, and gives them back whole.
    void deletedRowsMoveIntoTheStepUncopied()
    {
        MainFormHarness harness;
        harness.OpenTable(NumbersTable());
        // Rows edited before have bytes of their own, which the step keeps.
        MultiplyAll(harness, u"2"_s);
        TStringGrid& grid = harness.Grid();
        const int first = grid.FixedRows();
        const int count = DataRows - 1;
        std::size_t rowBytes = 0;
        for (int row = first; row < first + count; ++row)
            for (int col = 1; col < grid.ColCount(); ++col)
                rowBytes += grid.Cells(col, row).size() + 1;
        const std::size_t stepsBefore = harness.Form().Document().UndoByteSize();
        // All but the last row, as the keys select them.
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(&grid, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(grid.Selection().Bottom - grid.Selection().Top + 1, count);
        harness.Dialogs.AnswerMessage(mrYes);
        const std::size_t heapBefore = LiveHeapBytes();

        harness.Action("DeleteRowsMenuItem").trigger();

        QCOMPARE(grid.RowCount(), first + 1);
        const std::size_t heapAfter = LiveHeapBytes();
        const std::size_t growth = heapAfter > heapBefore ? heapAfter - heapBefore : 0;
        const std::size_t step = harness.Form().Document().UndoByteSize() - stepsBefore;
        QVERIFY2(
            growth <= rowBytes / 4,
            qPrintable(u"the heap grew by %1 bytes for rows of %2"_s.arg(growth).arg(rowBytes)));
        // It counts what it holds, for the history's budget.
        QVERIFY2(step >= rowBytes,
                 qPrintable(u"a step of %1 bytes for rows of %2"_s.arg(step).arg(rowBytes)));
        harness.Action("UndoMenuItem").trigger();
        QCOMPARE(grid.RowCount(), first + DataRows);
        QCOMPARE(CellOf(grid, 1, first + count - 1), "n" + QByteArray::number(count - 1));
    }
};

QTEST_MAIN(TestUndoMemory)
#include "tst_undomemory.moc"
