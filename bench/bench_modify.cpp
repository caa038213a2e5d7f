// Times the Modify operation over a selection of 1,000,000 numeric cells:
// Multiply by 1.5 through the dialog's real OkButtonClick on a shown grid,
// pushed on an undo history as the main window does; then its undo and redo.

#include "CellChangeWriter.h"
#include "CellChangesCommand.h"
#include "DialogService.h"
#include "ModifyForm.h"
#include "SelectionModification.h"
#include "TStringGrid.h"
#include "UndoHistory.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int DataRows = 50'000;
constexpr int DataCols = 20;

// Counts the message boxes the operation asks for; shows none.
class CountingDialogs : public DialogService {
public:
    int MessageDlg(const QString& text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) override
    {
        std::printf("message: %s\n", qPrintable(text));
        ++Messages;
        return mrOk;
    }
    bool ExecuteOpen(TOpenDialog&) override { return false; }
    bool ExecuteSave(TSaveDialog&) override { return false; }
    bool ExecuteFont(TFontDialog&) override { return false; }
    int ShowModal(QDialog&) override { return mrCancel; }

    int Messages = 0;
};

// Integers, decimals and percents, in turn across the columns.
std::string CellText(int col, int row)
{
    switch (col % 3) {
    case 0:
        return std::to_string(row * 7 + col);
    case 1:
        return std::to_string(row % 1000) + '.' + std::to_string(col % 10) + "5";
    default:
        return std::to_string((row + col) % 100) + '%';
    }
}

void FillGrid(TStringGrid& grid)
{
    grid.SetColCount(DataCols + 1);
    grid.SetRowCount(DataRows + 1);
    std::vector<std::string> texts(DataCols + 1);
    std::vector<std::string_view> cells(DataCols + 1);
    for (int row = 1; row <= DataRows; ++row) {
        for (int col = 1; col <= DataCols; ++col) {
            texts[static_cast<std::size_t>(col)] = CellText(col, row);
            cells[static_cast<std::size_t>(col)] = texts[static_cast<std::size_t>(col)];
        }
        grid.AssignRow(row, cells);
    }
}

// The first three cells of a row, joined by blanks.
std::string RowSample(const TStringGrid& grid, int row)
{
    return std::string(grid.Cells(1, row)) + ' ' + std::string(grid.Cells(2, row)) + ' ' +
           std::string(grid.Cells(3, row));
}

double CpuMsSince(std::clock_t start)
{
    return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    TStringGrid grid;
    grid.resize(800, 600);
    FillGrid(grid);
    grid.show();
    grid.SetSelection({1, 1, DataCols, DataRows});
    QApplication::processEvents();

    CountingDialogs dialogs;
    CellChangeWriter writer(grid);
    UndoHistory history(std::size_t{256} << 20);
    int modifiedCalls = 0;
    TFormModify form(grid, dialogs, [&](const SelectionModification& modification) {
        CellChanges changes = modification.Changes(grid.Data());
        if (changes.IsEmpty())
            return;
        ++modifiedCalls;
        history.Push(std::make_unique<CellChangesCommand>(
            CellChangeKind::Modify, std::move(changes), grid.Selection(), writer));
    });
    form.findChild<QComboBox*>(QStringLiteral("OperationTypeComboBox"))->setCurrentIndex(0);
    form.findChild<QLineEdit*>(QStringLiteral("ValueLabeledEdit"))->setText(QStringLiteral("1.5"));

    const std::string before = RowSample(grid, 2);
    // Processor time as well as wall time: the wall clock also counts whatever
    // else the machine is busy with.
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuStart = std::clock();
    form.OkButtonClick();
    const qint64 operationMs = timer.elapsed();
    const double operationCpuMs = CpuMsSince(cpuStart);
    QApplication::processEvents();
    const qint64 withRepaintMs = timer.elapsed();
    const std::string after = RowSample(grid, 2);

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
    const auto [undoMs, undoCpuMs, undoRepaintMs] = timeStep([&history] { history.Undo(); });
    const bool undone = RowSample(grid, 2) == before;
    const auto [redoMs, redoCpuMs, redoRepaintMs] = timeStep([&history] { history.Redo(); });
    const bool redone = RowSample(grid, 2) == after;

    std::printf("Modify, Multiply by 1.5 over %d x %d = %d numeric cells\n", DataCols, DataRows,
                DataCols * DataRows);
    std::printf("  row 2 before: %s\n  row 2 after:  %s\n", before.c_str(), after.c_str());
    std::printf("  result %d, %d undo step(s) pushed, %d message(s)\n", form.result(),
                modifiedCalls, dialogs.Messages);
    std::printf("  OkButtonClick: %lld ms wall, %.0f ms processor; with the repaint that "
                "follows: %lld ms wall\n",
                static_cast<long long>(operationMs), operationCpuMs,
                static_cast<long long>(withRepaintMs));
    std::printf("  Undo: %lld ms wall, %.0f ms processor; with the repaint: %lld ms wall%s\n",
                static_cast<long long>(undoMs), undoCpuMs, static_cast<long long>(undoRepaintMs),
                undone ? "" : " (WRONG BYTES)");
    std::printf("  Redo: %lld ms wall, %.0f ms processor; with the repaint: %lld ms wall%s\n",
                static_cast<long long>(redoMs), redoCpuMs, static_cast<long long>(redoRepaintMs),
                redone ? "" : " (WRONG BYTES)");
    std::printf("  memory: undo history %.1f MB, change marks %.1f MB\n",
                static_cast<double>(history.ByteSize()) / (1 << 20),
                static_cast<double>(writer.Marks().ByteSize()) / (1 << 20));
    return form.result() == mrOk && modifiedCalls == 1 && dialogs.Messages == 0 && undone && redone
               ? 0
               : 1;
}
