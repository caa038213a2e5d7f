/*
 * Each row widens the columns it stores itself, and this loop adds what a row cannot measure.
 */
#include "ColumnWidths.h"

#include "GridData.h"

#include <algorithm>

std::vector<std::int64_t> WidestCellTexts(const GridData& data, const ByteAdvances& advances)
{
    std::vector<std::int64_t> widest(static_cast<std::size_t>(data.ColCount()), 0);
    for (int row = 0; row < data.RowCount(); ++row) {
        data.Row(row).WidenColumns(advances, widest);
        // Rows keep a number without its text, so the text Cell() shows is measured here.
        if (data.Row(row).Number() != 0) {
            std::int64_t width = 0;
            for (const char byte : data.Cell(0, row))
                width += advances[static_cast<unsigned char>(byte)];
            widest.front() = std::max(widest.front(), width);
        }
    }
    return widest;
}
