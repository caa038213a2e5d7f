// Times the row views and the block commands over a table without a window:
// filtering and sorting the shown rows, Replace All over a block of
// 1,000,000 cells with its undo step, and counting the figures of such a
// selection (which the window does in parts between events).
// Usage: bench_views TABLE [REPEATS]
#include "CellEdit.h"
#include "CellFinder.h"
#include "ExtendedArithmeticScope.h"
#include "MedianTime.h"
#include "SelectionFigures.h"
#include "TableDocument.h"
#include "UndoHistory.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// An upper bound: the block is cut to whole rows and to the rows the table has.
constexpr long long BlockCells = 1'000'000;

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TABLE [REPEATS]\n", argv[0]);
        return 2;
    }
    const QString table = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    // Text that is no number reads as 0 and is raised to 1, so each measurement runs at least
    // once.
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    TableDocument document;
    if (document.Load(table) != LoadStatus::Loaded) {
        std::fprintf(stderr, "could not open %s\n", argv[1]);
        return 1;
    }
    const GridData& data = document.Data();
    const int dataRows = data.RowCount() - data.FixedRows();
    const int numberCol = data.FixedCols();
    std::printf("table        %s (%d rows x %d columns)\n", argv[1], data.RowCount() - 1,
                data.ColCount() - 1);

    // The finder is built once, outside the timing. The second function brings all rows back, so
    // that a repeat does not filter rows already filtered.
    const auto filter = [&](const char* text) {
        const CellFinder finder(QString::fromLatin1(text), {});
        int shown = 0;
        const Seconds times = MedianTimes(
            repeats,
            [&] {
                // When FilterRows returns false the view's row count is not used, and the result
                // is reported as 0 matches.
                shown =
                    document.FilterRows(finder) ? document.View().RowCount() - data.FixedRows() : 0;
            },
            [&] { document.ShowAllRows(); });
        std::printf("filter       %.3f s wall, %.3f s CPU (\"%s\": %d of %d rows match)\n",
                    times.Wall, times.Cpu, text, shown, dataRows);
    };
    filter("5");
    filter("Frostb");
    // The sorts must work on the full set of rows, not on those left by the last filter.
    document.ShowAllRows();

    const auto sort = [&](int col, SortDirection direction, const char* what) {
        const Seconds times = MedianTimes(
            repeats, [&] { document.SortRows(col, direction); }, [&] { document.ShowFileOrder(); });
        std::printf("sort         %.3f s wall, %.3f s CPU (%s)\n", times.Wall, times.Cpu, what);
    };
    sort(numberCol, SortDirection::Ascending, "numbers, ascending");
    sort(1, SortDirection::Descending, "names, descending");
    // The block below is addressed by shown rows, so file order has to be back before it is laid
    // out.
    document.ShowFileOrder();

    // A block of a million cells from the first data cell on, as wide as the table.
    const int cols = data.ColCount() - data.FixedCols();
    // Division rounds down: 12 columns give 83,333 rows, hence 999,996 cells. The minimum is taken
    // in long long before narrowing to int.
    const int rows = static_cast<int>(std::min<long long>(BlockCells / cols, dataRows));
    // Both corners are inclusive, hence the - 1 on the right and bottom.
    const TGridRect block{data.FixedCols(), data.FixedRows(), data.ColCount() - 1,
                          data.FixedRows() + rows - 1};
    const long long cells = static_cast<long long>(rows) * cols;
    long long replaced = 0;
    const Seconds replace = MedianTimes(
        repeats,
        [&] {
            // Finding the matches and applying the edit are timed as one command.
            CellEdit edit = CellEdits::Replace(document.View(), block,
                                               CellFinder(QStringLiteral("1"), {}), "one");
            // The count has to be read before the edit is moved into the document.
            replaced = edit.written;
            document.Apply(std::move(edit));
        },
        [&] {
            // Guards against an empty history when there is no replacement to take back.
            if (document.History().CanUndo())
                document.Undo();
        });
    // Works on the replacement made above; Redo puts it back so that a further repeat has a step
    // to undo.
    const Seconds undo = MedianTimes(
        repeats, [&] { document.Undo(); }, [&] { document.Redo(); });
    std::printf("replace all  %.3f s wall, %.3f s CPU (%lld of %lld cells changed), undo %.3f s\n",
                replace.Wall, replace.Cpu, replaced, cells, undo.Wall);

    // Lives outside the timed function so that the counts can be printed afterwards.
    SelectionFigures figures;
    const Seconds count = MedianTimes(repeats, [&] {
        // Starts from zero in each repeat; otherwise the counts would add up over the repeats.
        figures = SelectionFigures();
        // Must stay alive while figures are added, so it is declared ahead of the loop.
        const ExtendedArithmeticScope extended;
        const ShownTable view = document.View();
        // One vector serves all the rows, which saves an allocation per row.
        std::vector<std::string_view> rowCells;
        for (int row = block.Top; row <= block.Bottom; ++row) {
            view.RowCells(row, rowCells);
            // A row may hold fewer cells than the block is wide. The size is cast before
            // subtracting, so an empty row gives -1 and not a huge unsigned number.
            const int last = std::min(block.Right, static_cast<int>(rowCells.size()) - 1);
            for (int col = block.Left; col <= last; ++col)
                figures.Add(rowCells[static_cast<std::size_t>(col)]);
            // Counts the block's cells past the row's end. For columns 2 to 13 and a row of 6
            // cells, last is 5 and 8 are empty; for a row of 1 cell, last is 0, the maximum lifts
            // it to 1, and all 12 are empty.
            figures.AddEmpty(block.Right - std::max(last, block.Left - 1));
        }
    });
    std::printf("figures      %.3f s wall in all, in parts of at most 20 ms (%lld cells, %lld "
                "numbers)\n",
                count.Wall, figures.Cells(), figures.Numbers());
    return 0;
}
