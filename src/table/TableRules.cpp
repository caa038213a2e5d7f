#include "TableRules.h"

#include "CellGrid.h"
#include "CutField.h"
#include "FileFormat.h"
#include "LineReader.h"
#include "NumericText.h"

#include <algorithm>
#include <climits>
#include <new>
#include <vector>

namespace TableRules {

namespace {

// The fields a line holds: an empty line none, a final tab no extra one.
std::size_t FieldCount(std::string_view line)
{
    if (line.empty())
        return 0;
    const auto tabs =
        static_cast<std::size_t>(std::count(line.begin(), line.end(), FileFormat::FieldSeparator));
    return line.back() == FileFormat::FieldSeparator ? tabs : tabs + 1;
}

// A row of its own for a line the reader had to clean: it does not stand in the text.
GridRow CopiedRow(std::string_view line, std::vector<std::string_view>& cells)
{
    cells.assign(1, std::string_view());
    while (!line.empty())
        cells.push_back(CutField(line, FileFormat::FieldSeparator));
    GridRow row;
    row.Assign(cells);
    return row;
}

// Rows handed to the grid at a time while reading.
constexpr std::size_t RowsPerPart = 1 << 16;

} // namespace

ReadLoss ReadRows(CellGrid& grid, const TableText& text, const ReadProgress& progress,
                  std::size_t maxRows)
{
    // Rows beyond the limit do not fit: the count comes before any row is made.
    const std::size_t lines = LineReader::CountLines(text.Bytes);
    if (lines > std::min(maxRows, MaxRows))
        throw std::bad_alloc();
    // The grid's rows are made once, at their count, and filled a part at a
    // time: rows gathered in full beside them would take their memory twice.
    // A row count of 2 is the only one on the way that can lower FixedRows.
    // A text without lines is still read, for what a Ctrl+Z at its start left out.
    if (lines > 0) {
        grid.SetRowCount(2);
        grid.SetRowCount(static_cast<int>(lines) + FirstFileRow);
    }
    LineReader reader(text.Bytes);
    std::vector<GridRow> rows;
    std::vector<std::string_view> cells;
    std::size_t widestLine = 0;
    int firstRow = FirstFileRow;
    const std::size_t progressStep = std::max<std::size_t>(text.Bytes.size() / 100, 1);
    std::size_t nextProgress = progressStep;
    const auto assignRows = [&] {
        if (rows.empty())
            return;
        if (static_cast<int>(widestLine) + FirstFileCol > grid.Data().ColCount())
            grid.SetColCount(static_cast<int>(widestLine) + FirstFileCol);
        const int count = static_cast<int>(rows.size());
        grid.AssignRows(firstRow, std::move(rows), text.Owner);
        firstRow += count;
        rows.clear();
    };
    rows.reserve(RowsPerPart);
    while (const std::optional<std::string_view> line = reader.NextLine()) {
        const std::size_t fields = FieldCount(*line);
        if (fields >= static_cast<std::size_t>(INT_MAX - 1))
            throw std::bad_alloc();
        widestLine = std::max(widestLine, fields);
        if (reader.LineInText() && line->size() <= GridRow::MaxLineSize)
            rows.push_back(GridRow::OfLine(*line));
        else
            rows.push_back(CopiedRow(*line, cells));
        if (rows.size() == RowsPerPart) {
            assignRows();
            rows.reserve(RowsPerPart);
        }
        if (progress && reader.Position() >= nextProgress) {
            progress(reader.Position());
            nextProgress = reader.Position() + progressStep;
        }
    }
    assignRows();
    if (progress)
        progress(text.Bytes.size());
    return {reader.BytesAfterEndOfText(), reader.LoneCarriageReturns()};
}

ReadLoss ReadRows(CellGrid& grid, std::string_view text, const ReadProgress& progress)
{
    const auto copy = std::make_shared<const std::string>(text);
    return ReadRows(grid, TableText{*copy, copy}, progress, MaxRows);
}

std::optional<TGridCoord> FirstNumericCell(const GridData& data)
{
    // Row by row, looking only at stored cells left of the best column so
    // far: cells past a row's end are empty, and the column-by-column order
    // prefers the leftmost column, then the topmost row in it. The cost
    // follows the stored cells, not ColCount x RowCount.
    std::optional<TGridCoord> first;
    int bestCol = data.ColCount();
    for (int row = FirstFileRow; row < data.RowCount() && bestCol > FirstFileCol; ++row) {
        const int col = data.Row(row).FindCell(FirstFileCol, bestCol, [](std::string_view text) {
            return NumericText::IsNumber(text);
        });
        if (col > 0) {
            bestCol = col;
            first = TGridCoord{col, row};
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
    grid.NumberRows(data.FixedRows());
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
    if (row < 0 || row >= data.RowCount()) {
        line.append(static_cast<std::size_t>(std::max(data.ColCount() - 2, 0)),
                    FileFormat::FieldSeparator);
        return;
    }
    data.Row(row).AppendCells(FirstFileCol, data.ColCount(), FileFormat::FieldSeparator, line);
}

bool RowHasText(const GridData& data, int row)
{
    // FindCell passes only cells with text to the test.
    const auto hasText = [](std::string_view) { return true; };
    return data.Row(row).FindCell(FirstFileCol, data.ColCount(), hasText) >= 0;
}

int LastRowWithText(const GridData& data)
{
    for (int row = data.RowCount() - 1; row >= FirstFileRow; --row) {
        if (RowHasText(data, row))
            return row;
    }
    return 0;
}

} // namespace TableRules
