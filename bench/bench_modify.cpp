// Times the Modify operation over a selection of 1,000,000 numeric cells:
// Multiply by 1.5 through the dialog's real OkButtonClick, applied to a table
// document shown in a grid as the main window does; then its undo and redo.

#include "ChangeMarks.h"
#include "DialogService.h"
#include "GridData.h"
#include "HeapCounter.h"
#include "ModifyForm.h"
#include "TStringGrid.h"
#include "TableDocument.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <string>
#include <tuple>
#include <utility>

namespace {

// 50,000 rows by 20 columns give the 1,000,000 cells.
constexpr int DataRows = 50'000;
constexpr int DataCols = 20;

// Counts the message boxes the operation asks for; shows none.
class CountingDialogs : public DialogService {
public:
    // Answers OK at once so the run never waits for a person. The count matters at the end: a
    // single message makes the program return failure.
    int MessageDlg(const QString& text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) override
    {
        std::printf("message: %s\n", qPrintable(text));
        ++Messages;
        return mrOk;
    }
    // The file, font and folder dialogs all answer as if cancelled, and so does ShowModal below.
    bool ExecuteOpen(TOpenDialog&) override { return false; }
    bool ExecuteSave(TSaveDialog&) override { return false; }
    bool ExecuteFont(TFontDialog&) override { return false; }
    bool ExecuteFolder(const QString&, QString&) override { return false; }
    int ShowModal(QDialog&) override { return mrCancel; }

    int Messages = 0;
};

// Integers, decimals and percents, in turn across the columns.
std::string CellText(int col, int row)
{
    // Row 2 starts "2.15", "4%", "17" for columns 1, 2 and 3. The text depends on column and row
    // alone, which lets ChangedText work out the original of a cell again after the edit.
    switch (col % 3) {
    case 0:
        return std::to_string(row * 7 + col);
    case 1:
        return std::to_string(row % 1000) + '.' + std::to_string(col % 10) + "5";
    default:
        return std::to_string((row + col) % 100) + '%';
    }
}

// A table file of DataRows lines of DataCols cells.
QByteArray TableText()
{
    // There is no header line: the first line of the file is already data, and is row 1 of the
    // document. The last cell of a line is followed by the line break instead of a tab.
    QByteArray text;
    for (int row = 1; row <= DataRows; ++row) {
        for (int col = 1; col <= DataCols; ++col) {
            text += CellText(col, row);
            text += col < DataCols ? "\t" : "\r\n";
        }
    }
    return text;
}

// The first three cells of a row, joined by blanks.
std::string RowSample(const TStringGrid& grid, int row)
{
    // The result owns its text, so a sample taken before the edit can still be compared after the
    // cells have changed. The three columns cover one cell of each number format.
    return std::string(grid.Cells(1, row)) + ' ' + std::string(grid.Cells(2, row)) + ' ' +
           std::string(grid.Cells(3, row));
}

// Bytes the rows hold of their own, beside the file's text they view.
std::size_t RowBytes(const GridData& data)
{
    // Goes through every row, including row 0. The caller takes the difference of two such sums,
    // so what the edit leaves alone cancels out.
    std::size_t bytes = 0;
    for (int row = 0; row < data.RowCount(); ++row)
        bytes += data.Row(row).HeldBytes();
    return bytes;
}

// The bytes of the cells' text before and after, over the cells that changed.
std::pair<std::size_t, std::size_t> ChangedText(const GridData& data)
{
    std::size_t before = 0;
    std::size_t after = 0;
    for (int row = 1; row <= DataRows; ++row) {
        for (int col = 1; col <= DataCols; ++col) {
            // The old text is generated again rather than kept, since a copy of a million cells
            // would itself weigh on the heap being measured. This holds only while document rows
            // and columns are numbered as in TableText, from 1.
            const std::string old = CellText(col, row);
            // Cells whose text comes out the same count on neither side, so the sums cover only
            // text that really differs.
            if (data.Cell(col, row) != old) {
                before += old.size();
                after += data.Cell(col, row).size();
            }
        }
    }
    return {before, after};
}

// Processor time of the whole process, over all its threads; time spent waiting is not in it.
double CpuMsSince(std::clock_t start)
{
    return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

} // namespace

int main(int argc, char* argv[])
{
    // A platform already named in the environment is kept, so the same run can be made on a real
    // display. The choice has to be made before QApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("modify.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(TableText()) < 0)
        return 1;
    // Closing flushes the buffered bytes before the document reads the file.
    file.close();
    TableDocument document;
    if (document.Load(path) != LoadStatus::Loaded)
        return 1;

    TStringGrid grid;
    grid.resize(800, 600);
    grid.ShowData(document.Data());
    // Sender and receiver live in the same thread, so the grid's slot runs inside the call that
    // emits the signal. What the grid does about changed cells is thus part of the timed step,
    // while paints it queues are not.
    QObject::connect(&document, &TableDocument::CellsChanged, &grid, &TStringGrid::CellsChanged);
    grid.show();
    // Columns 1 to 20 and rows 1 to 50,000: the whole of the data, without the grid's row 0 and
    // column 0.
    grid.SetSelection({1, 1, DataCols, DataRows});
    // Lets the window's first paint happen now, so that it does not fall into the measurement.
    QApplication::processEvents();

    CountingDialogs dialogs;
    int modifiedCalls = 0;
    TFormModify form(dialogs);
    // The dialog is never shown. It is given the data and the selection, its fields are filled in
    // directly, and its OK handler is called below.
    form.SetSelection(document.Data(), grid.Selection());
    form.findChild<QComboBox*>(QStringLiteral("OperationTypeComboBox"))->setCurrentIndex(0);
    form.findChild<QLineEdit*>(QStringLiteral("ValueLabeledEdit"))->setText(QStringLiteral("1.5"));

    const std::string before = RowSample(grid, 2);
    // Taken once the dialog is filled in and the sample is made, so their memory belongs to the
    // baseline and not to the edit.
    const std::size_t heapBefore = LiveHeapBytes();
    // Needed to tell the rows' growth from the rest: if the heap grew by 50 MB and the rows by 20
    // MB, 30 MB would be left for the undo step and the marks.
    const std::size_t rowBytesBefore = RowBytes(document.Data());
    // Processor time as well as wall time: the wall clock also counts whatever
    // else the machine is busy with.
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuStart = std::clock();
    form.OkButtonClick();
    // The dialog only prepares the edit; the document changes in Apply. The edit is moved in, so
    // its contents need not be copied, and the counter rises only if there was an edit and Apply
    // accepted it.
    if (std::optional<CellEdit> edit = form.TakeEdit(); edit && document.Apply(std::move(*edit)))
        ++modifiedCalls;
    // Read before events are processed, so paints still queued are not in this figure.
    const qint64 operationMs = timer.elapsed();
    const double operationCpuMs = CpuMsSince(cpuStart);
    // What the edit added to the process's heap beside the rows' own new
    // bytes: its undo step and the change marks.
    const std::size_t undoAndMarksGrowth =
        LiveHeapBytes() - heapBefore - (RowBytes(document.Data()) - rowBytesBefore);
    const auto [changedBefore, changedAfter] = ChangedText(document.Data());
    QApplication::processEvents();
    const qint64 withRepaintMs = timer.elapsed();
    const std::string after = RowSample(grid, 2);

    // Runs one step and returns its wall time, its processor time and the wall time including the
    // repaint. The first two are read before the queued events are handled, the third after, on
    // the same running timer.
    const auto timeStep = [](const auto& step) {
        QElapsedTimer stepTimer;
        stepTimer.start();
        const std::clock_t stepCpuStart = std::clock();
        step();
        const qint64 wallMs = stepTimer.elapsed();
        const double cpuMs = CpuMsSince(stepCpuStart);
        QApplication::processEvents();
        return std::tuple{wallMs, cpuMs, stepTimer.elapsed()};
    };
    const auto [undoMs, undoCpuMs, undoRepaintMs] = timeStep([&document] { document.Undo(); });
    // Compares the first three cells of row 2 with the sample from before the edit. It stands for
    // the whole table, which is not compared cell by cell.
    const bool undone = RowSample(grid, 2) == before;
    // The redo must follow the undo directly, as it brings back the step just undone.
    const auto [redoMs, redoCpuMs, redoRepaintMs] = timeStep([&document] { document.Redo(); });
    const bool redone = RowSample(grid, 2) == after;

    std::printf("Modify, Multiply by 1.5 over %d x %d = %d numeric cells\n", DataCols, DataRows,
                DataCols * DataRows);
    std::printf("  row 2 before: %s\n  row 2 after:  %s\n", before.c_str(), after.c_str());
    std::printf("  result %d, %d undo step(s) pushed, %d message(s)\n", form.result(),
                modifiedCalls, dialogs.Messages);
    std::printf("  OkButtonClick and Apply: %lld ms wall, %.0f ms processor; with the repaint that "
                "follows: %lld ms wall\n",
                static_cast<long long>(operationMs), operationCpuMs,
                static_cast<long long>(withRepaintMs));
    std::printf("  Undo: %lld ms wall, %.0f ms processor; with the repaint: %lld ms wall%s\n",
                static_cast<long long>(undoMs), undoCpuMs, static_cast<long long>(undoRepaintMs),
                undone ? "" : " (WRONG BYTES)");
    std::printf("  Redo: %lld ms wall, %.0f ms processor; with the repaint: %lld ms wall%s\n",
                static_cast<long long>(redoMs), redoCpuMs, static_cast<long long>(redoRepaintMs),
                redone ? "" : " (WRONG BYTES)");
    // Both sizes are read after the redo, when the modification is in force again. MB stands for
    // 2^20 bytes.
    std::printf("  memory: undo history %.1f MB, change marks %.1f MB\n",
                static_cast<double>(document.UndoByteSize()) / (1 << 20),
                static_cast<double>(document.Marks().ByteSize()) / (1 << 20));
    // The ratio sets the growth against old and new text together: 15 MB of growth for 4 MB before
    // and 6 MB after would print 1.50x.
    std::printf("  heap growth of the edit beside the rows: %.1f MB, %.2fx the changed text "
                "(%.1f MB before and %.1f MB after)\n",
                static_cast<double>(undoAndMarksGrowth) / (1 << 20),
                static_cast<double>(undoAndMarksGrowth) /
                    static_cast<double>(changedBefore + changedAfter),
                static_cast<double>(changedBefore) / (1 << 20),
                static_cast<double>(changedAfter) / (1 << 20));
    // Success takes all of these: the dialog accepted, exactly one edit applied, no message asked
    // for, and undo and redo both giving the expected sample. Slow timings do not make it fail.
    return form.result() == mrOk && modifiedCalls == 1 && dialogs.Messages == 0 && undone && redone
               ? 0
               : 1;
}
