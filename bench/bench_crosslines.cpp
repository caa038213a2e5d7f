// Times mouse moves with cross lines on over a 10-row and a 100,000-row
// table in a shown main window under the offscreen platform. Each move
// repaints one column and one row of the cells on screen, so both should
// cost the same: the window is made low enough that both tables fill it.
// Usage: bench_crosslines [MOVES]
#include "MainForm.h"
#include "MainFormHarness.h"
#include "TStringGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int DataCols = 12;
// Low enough that fewer than 10 rows are on screen.
constexpr QSize WindowSize(698, 260);

QByteArray GenerateTable(int dataRows)
{
    QByteArray table = "Weapons\r\nName";
    for (int col = 1; col <= DataCols; ++col)
        table += "\tValue" + QByteArray::number(col);
    table += "\r\n";
    for (int row = 1; row <= dataRows; ++row) {
        table += "Weapon" + QByteArray::number(row);
        for (int col = 1; col <= DataCols; ++col)
            table += '\t' + QByteArray::number((row * 31 + col * 17) % 1000);
        table += "\r\n";
    }
    return table;
}

void MoveMouse(QWidget* viewport, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

// Seconds for `moves` mouse moves spread over the viewport, each followed by
// the paint it asks for.
double TimeMoves(TStringGrid& grid, int moves)
{
    QWidget* viewport = grid.viewport();
    const int width = std::max(1, viewport->width() - 2);
    const int height = std::max(1, viewport->height() - 2);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < moves; ++i) {
        MoveMouse(viewport, QPoint(1 + (i * 37) % width, 1 + (i * 53) % height));
        QApplication::processEvents();
    }
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

double TimeTable(int dataRows, int moves)
{
    MainFormHarness harness;
    harness.OpenTable(GenerateTable(dataRows));
    TStringGrid& grid = harness.Grid();
    if (!harness.Form().DatabaseLoaded() || grid.RowCount() != dataRows + 3) {
        std::fprintf(stderr, "could not open the %d-row table\n", dataRows);
        std::exit(1);
    }
    harness.Form().resize(WindowSize);
    QApplication::processEvents();
    if (grid.VisibleRowCount() + grid.FixedRows() >= grid.RowCount() - 1) {
        std::fprintf(stderr, "the %d-row table does not fill the window\n", dataRows);
        std::exit(1);
    }
    TimeMoves(grid, moves / 10); // warm-up
    return TimeMoves(grid, moves);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int moves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;

    const double small = TimeTable(10, moves);
    const double large = TimeTable(100000, moves);
    std::printf("cross lines on, %d mouse moves, each followed by its paint (offscreen)\n", moves);
    std::printf("10 rows        %.3f s  (%.1f us a move)\n", small, small / moves * 1e6);
    std::printf("100,000 rows   %.3f s  (%.1f us a move)\n", large, large / moves * 1e6);
    std::printf("ratio          %.2f\n", large / small);
    return 0;
}
