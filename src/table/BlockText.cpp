/*
 * Turns blocks of cells into tab-separated lines and cuts such text back into cells. The two
 * joining functions read shown cells and copy them, while Split returns views, so its input must
 * outlive the result.
 */
#include "BlockText.h"

#include "ShownTable.h"

#include <algorithm>

namespace BlockText {

// Takes the bounds as given, fixed cells included, where JoinWithNames clips them to the data
// cells.
std::string Join(const ShownTable& cells, const TGridRect& block)
{
    std::string text;
    for (int row = block.Top; row <= block.Bottom; ++row) {
        for (int col = block.Left; col <= block.Right; ++col) {
            if (col > block.Left)
                text += '\t';
            text += cells.Cell(col, row);
        }
        text += '\n';
    }
    return text;
}

std::string JoinWithNames(const ShownTable& cells, const TGridRect& block)
{
    const auto span = [](int from, int to, std::vector<int>& indexes) {
        for (int index = from; index <= to; ++index)
            indexes.push_back(index);
    };
    std::vector<int> cols;
    span(FirstFileCol, cells.FixedCols() - 1, cols);
    // Starting no earlier than the first data column keeps name columns from appearing twice: with
    // two fixed columns, a block over columns 1 to 4 adds only 2 to 4 here.
    span(std::max(block.Left, cells.FixedCols()), std::min(block.Right, cells.ColCount() - 1),
         cols);
    std::vector<int> rows;
    span(FirstFileRow, cells.FixedRows() - 1, rows);
    span(std::max(block.Top, cells.FixedRows()), std::min(block.Bottom, cells.RowCount() - 1),
         rows);
    std::string text;
    for (const int row : rows) {
        for (std::size_t i = 0; i < cols.size(); ++i) {
            if (i > 0)
                text += '\t';
            text += cells.Cell(cols[i], row);
        }
        text += '\n';
    }
    return text;
}

namespace {

std::vector<std::string_view> SplitCells(std::string_view line)
{
    std::vector<std::string_view> cells;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        // Without a further tab the count is huge and substr stops at the line's end. An empty
        // line thus still gives one empty cell.
        cells.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos)
            return cells;
        start = tab + 1;
    }
}

} // namespace

std::vector<std::vector<std::string_view>> Split(std::string_view text)
{
    std::vector<std::vector<std::string_view>> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        rows.push_back(SplitCells(text.substr(start, end - start)));
        if (end == std::string_view::npos)
            return rows;
        // Two different break characters together are one line end, two equal ones are two, so a
        // blank line between LFs stays a row with one empty cell.
        const std::string_view lineEnd = text.substr(end, 2);
        start = end + (lineEnd == "\r\n" || lineEnd == "\n\r" ? 2 : 1);
    }
    return rows;
}

} // namespace BlockText
