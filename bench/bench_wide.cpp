// Times the block commands on a table of a few very wide rows, none of them
// edited yet (each row still views its line of the file), in a shown main
// window: Select All with its figures, Copy, Cut, Delete and Paste of the
// whole block (each undone), Ctrl+Right and Ctrl+Left across a row, and a
// repaint scrolled to the last column. A command that read a row's cells
// one at a time from its first field would take the square of the width.
// Usage: bench_wide ROWS FIELDS
#include "MainForm.h"
#include "MainFormHarness.h"
#include "MedianTime.h"
#include "TStringGrid.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// The status bar's panel of the selection's figures.
constexpr int FiguresPanel = 5;

QByteArray Table(int rows, int fields)
{
    QByteArray table = "Name";
    for (int col = 1; col < fields; ++col)
        table += "\tf" + QByteArray::number(col);
    table += "\r\n";
    for (int row = 0; row < rows; ++row) {
        table += "row" + QByteArray::number(row);
        for (int col = 1; col < fields; ++col)
            table += '\t' + QByteArray::number((row * 31 + col * 7) % 1000);
        table += "\r\n";
    }
    return table;
}

// The time a command takes until the window has shown what it did.
double WindowMilliseconds(const std::function<void()>& work)
{
    return Milliseconds([&] {
        work();
        QApplication::processEvents();
    });
}

void PressKey(QWidget& widget, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(&widget, &release);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ROWS FIELDS\n", argv[0]);
        return 2;
    }
    const int rows = std::atoi(argv[1]);
    const int fields = std::atoi(argv[2]);
    const QByteArray table = Table(rows, fields);
    // Every command gets the table as loaded: an edit, even undone, gives
    // the rows it touched buffers of their own.
    const auto opened = [&](MainFormHarness& harness) {
        const double open = WindowMilliseconds([&] { harness.OpenTable(table); });
        if (!harness.Form().DatabaseLoaded() || harness.Grid().ColCount() != fields + 1) {
            std::fprintf(stderr, "could not open the %d x %d table\n", rows, fields);
            std::exit(1);
        }
        return open;
    };
    const auto selectAll = [](MainFormHarness& harness) {
        harness.Action("SelectAllMenuItem").trigger();
        // The figures are counted in parts between events.
        while (harness.PanelText(FiguresPanel).isEmpty())
            QApplication::processEvents();
    };
    {
        MainFormHarness harness;
        const double open = opened(harness);
        const double figures = WindowMilliseconds([&] { selectAll(harness); });
        std::printf("table        %d rows x %d fields: open %.0f ms\n", rows, fields, open);
        std::printf("%-12s %10.1f ms   (%s)\n", "select all", figures,
                    qPrintable(harness.PanelText(FiguresPanel)));
    }
    const auto blockCommand = [&](const char* what, const char* action) {
        MainFormHarness harness;
        opened(harness);
        selectAll(harness);
        const double done = WindowMilliseconds([&] { harness.Action(action).trigger(); });
        if (!harness.Action("UndoMenuItem").isEnabled()) {
            std::printf("%-12s %10.1f ms\n", what, done);
            return;
        }
        const double undone = WindowMilliseconds([&] { harness.Action("UndoMenuItem").trigger(); });
        std::printf("%-12s %10.1f ms   undo %.1f ms\n", what, done, undone);
    };
    blockCommand("copy", "CopyMenuItem");
    blockCommand("cut", "CutMenuItem");
    blockCommand("delete", "DeleteMenuItem");
    // The clipboard holds the whole block from the cut: pasting it over the
    // same cells reads every cell it writes.
    blockCommand("paste", "PasteMenuItem");
    {
        MainFormHarness harness;
        opened(harness);
        TStringGrid& grid = harness.Grid();
        grid.MoveCurrent(grid.FixedCols(), grid.FixedRows());
        const double right =
            WindowMilliseconds([&] { PressKey(grid, Qt::Key_Right, Qt::ControlModifier); });
        const int reached = grid.Selection().Left;
        const double left =
            WindowMilliseconds([&] { PressKey(grid, Qt::Key_Left, Qt::ControlModifier); });
        std::printf("%-12s %10.1f ms   Ctrl+Left %.1f ms (to column %d and back)\n", "Ctrl+Right",
                    right, left, reached);
        grid.MoveCurrent(grid.ColCount() - 1, grid.FixedRows());
        const double paint = WindowMilliseconds([&] { grid.viewport()->repaint(); });
        std::printf("%-12s %10.1f ms   (scrolled to column %d)\n", "repaint", paint,
                    grid.TopLeft().X);
    }
    return 0;
}
