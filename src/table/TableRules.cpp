#include "TableRules.h"

#include "CellGrid.h"
#include "CutField.h"
#include "FileFormat.h"
#include "LineReader.h"
#include "NumericText.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace TableRules {

void ReadRows(CellGrid& grid, std::string_view text, const ReadProgress& progress)
{
    // Each line's RowCount is line + 1. Raising it line by line would touch
    // the row arrays for every line, so it grows ahead by doubling and is set
    // to its exact value at the end; only the first line's RowCount of 2 can
    // lower FixedRows, and it is set as such.
    LineReader reader(text);
    std::vector<std::string_view> cells;
    const std::size_t progressStep = std::max<std::size_t>(text.size() / 100, 1);
    std::size_t nextProgress = progressStep;
    int row = 0;
    while (const std::optional<std::string_view> line = reader.NextLine()) {
        ++row;
        if (row == 1)
            grid.SetRowCount(2);
        else if (row >= grid.Data().RowCount())
            grid.SetRowCount(row < INT_MAX / 2 ? row * 2 : INT_MAX);
        cells.assign(1, std::string_view());
        std::string_view rest = *line;
        while (!rest.empty())
            cells.push_back(CutField(rest, FileFormat::FieldSeparator));
        const int fieldCount = static_cast<int>(cells.size()) - 1;
        if (fieldCount + 1 > grid.Data().ColCount())
            grid.SetColCount(fieldCount + 1);
        grid.AssignRow(row, cells);
        if (progress && reader.Position() >= nextProgress) {
            progress(reader.Position());
            nextProgress = reader.Position() + progressStep;
        }
    }
    if (row > 0)
        grid.SetRowCount(row + 1);
    if (progress)
        progress(text.size());
}

std::optional<TGridCoord> FirstNumericCell(const GridData& data)
{
    // Row by row, looking only at stored cells left of the best column so
    // far: cells past a row's end are empty, and the column-by-column order
    // prefers the leftmost column, then the topmost row in it. The cost
    // follows the stored cells, not ColCount x RowCount.
    std::optional<TGridCoord> first;
    int bestCol = data.ColCount();
    for (int row = 1; row < data.RowCount() && bestCol > 1; ++row) {
        const int end = std::min(data.Row(row).CellCount(), bestCol);
        for (int col = 1; col < end; ++col) {
            const std::string_view text = data.Cell(col, row);
            if (!text.empty() && NumericText::IsNumber(text)) {
                bestCol = col;
                first = TGridCoord{col, row};
                break;
            }
        }
    }
    return first;
}

void DetectHeader(CellGrid& grid)
{
    if (const std::optional<TGridCoord> first = FirstNumericCell(grid.Data())) {
        grid.SetFixedCols(first->X);
        grid.SetFixedRows(first->Y);
    }
}

void NumberRowsAndCols(CellGrid& grid)
{
    const GridData& data = grid.Data();
    const int fixedRows = data.FixedRows();
    for (int row = fixedRows; row < data.RowCount(); ++row)
        grid.SetCells(0, row, std::to_string(row - fixedRows + 1));
    // Row 0 is filled in one rebuild: setting its cells one by one would copy
    // the whole row for every column of a very wide table.
    const int fixedCols = data.FixedCols();
    std::vector<std::string> numbers;
    numbers.reserve(static_cast<std::size_t>(data.ColCount() - fixedCols));
    for (int col = fixedCols; col < data.ColCount(); ++col)
        numbers.push_back(std::to_string(col - fixedCols + 1));
    std::vector<CellText> cells;
    cells.reserve(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        cells.push_back({fixedCols + static_cast<int>(i), numbers[i]});
    grid.SetRowCells(0, cells);
}

void AppendSavedRow(const GridData& data, int row, std::string& line)
{
    for (int col = 1; col < data.ColCount(); ++col) {
        if (col > 1)
            line.push_back(FileFormat::FieldSeparator);
        line.append(data.Cell(col, row));
    }
}

int LastRowWithText(const GridData& data)
{
    for (int row = data.RowCount() - 1; row >= 1; --row) {
        const int cellCount = std::min(data.Row(row).CellCount(), data.ColCount());
        for (int col = 1; col < cellCount; ++col) {
            if (!data.Cell(col, row).empty())
                return row;
        }
    }
    return 0;
}

} // namespace TableRules
