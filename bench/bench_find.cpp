// Times Find Next over a table whose only match is in its last row: the
// whole command in a shown main window under the offscreen platform (search,
// scroll, repaint), and the search alone in each way of comparing.
// Usage: bench_find TABLE [REPEATS]
#include "CellFinder.h"
#include "MainForm.h"
#include "MainFormHarness.h"
#include "MedianTime.h"
#include "TStringGrid.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    // Set before QApplication exists, since the platform plugin is loaded by its constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TABLE [REPEATS]\n", argv[0]);
        return 2;
    }
    const QString table = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    // Never below 1, because the median of no runs does not exist.
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    MainFormHarness harness;
    harness.Open(table);
    if (!harness.Form().DatabaseLoaded()) {
        std::fprintf(stderr, "could not open %s\n", argv[1]);
        return 1;
    }
    TStringGrid& grid = harness.Grid();
    const int lastCol = grid.ColCount() - 1;
    const int lastRow = grid.RowCount() - 1;
    // A text with 8-bit letters that the generated tables never hold.
    const QString needle = QStringLiteral("Zwölfender Frostbögen");
    // The match is planted in memory in the bottom right cell, so a forward search from the top
    // has to pass the whole table. The move comes first because the edit goes to the current cell.
    grid.MoveCurrent(lastCol, lastRow);
    harness.EditCurrentCell(QStringLiteral("zwÖlfender frostbÖgen"));
    // Runs untimed before each Find Next. The previous run leaves the current cell on the match,
    // so without this step later runs would not start from the top.
    const auto toFirstCell = [&] { grid.MoveCurrent(grid.FixedCols(), grid.FixedRows()); };

    harness.Action("FindMenuItem").trigger();
    harness.Form().findChild<QLineEdit*>(QStringLiteral("FindEdit"))->setText(needle);
    // The factor 1e3 turns the median seconds into milliseconds.
    const double command = 1e3 * MedianSeconds(
                                     repeats,
                                     [&] {
                                         harness.Action("FindNextMenuItem").trigger();
                                         grid.viewport()->repaint();
                                     },
                                     toFirstCell);
    // Checks where the last run ended: a search that stopped early or found nothing would give a
    // time that means nothing.
    if (grid.Col() != lastCol || grid.Row() != lastRow) {
        std::fprintf(stderr, "Find Next did not reach the last row\n");
        return 1;
    }

    const auto searchAlone = [&](FindOptions options, const QString& text) {
        // The finder is built once, outside the timed part, so only the walk over the cells is
        // measured.
        const CellFinder finder(text, options);
        return 1e3 * MedianSeconds(repeats, [&] {
                   // The start is passed in as the first cell past the fixed ones, so the grid's
                   // current cell plays no part and needs no reset between runs.
                   const auto found = finder.Find(grid.Data(), {grid.FixedCols(), grid.FixedRows()},
                                                  FindDirection::Forward);
                   // A miss is reported on the error stream but does not end the program, so the
                   // timings are still printed.
                   if (!found || found->Cell.Y != lastRow)
                       std::fprintf(stderr, "the search did not reach the last row\n");
               });
    };
    // The first flag asks for matching case, the second for the whole cell. The needle has a small
    // ö where the cell has a capital one, so both searches that ignore case must fold a letter
    // outside ASCII; the one that matches case gets the cell's exact spelling.
    const double anyCase = searchAlone({false, false}, needle);
    const double matchCase = searchAlone({true, false}, QStringLiteral("zwÖlfender frostbÖgen"));
    const double wholeCell = searchAlone({false, true}, needle);

    // The last indices serve as counts because numbering starts at 0: with 101 grid rows the last
    // index is 100, which leaves out row 0.
    std::printf("table        %s (%d rows x %d columns)\n", argv[1], lastRow, lastCol);
    std::printf("find next    %.1f ms (any case, match in the last row: search, scroll, "
                "repaint)\n",
                command);
    std::printf("search only  %.1f ms any case, %.1f ms match case, %.1f ms whole cell\n", anyCase,
                matchCase, wholeCell);
    return 0;
}
