#pragma once

#include "GridTypes.h"

#include <climits>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class CellGrid;
class GridData;

// How a table file's text becomes grid cells and back. Line n and field m
// of the file are row n and column m; row 0 and column 0 hold the numbers.
namespace TableRules {

// Called with the number of bytes of the text read so far.
using ReadProgress = std::function<void(std::size_t bytesRead)>;

// The bytes of a table file and what keeps them alive: rows read from them
// view their lines in place, and the grid keeps the owner as long as it
// holds such rows.
struct TableText {
    std::string_view Bytes;
    std::shared_ptr<const void> Owner;
};

// The most rows a table can have: row numbers are ints.
constexpr std::size_t MaxRows = INT_MAX - 2;
// What the line rules left out of a text's rows, which a save cannot give
// back: the bytes after a Ctrl+Z that were not read, and the lines that end
// in CR alone, read as one with the next.
struct ReadLoss {
    std::size_t BytesAfterEndOfText = 0;
    std::size_t LinesEndingInCr = 0;

    bool IsEmpty() const { return BytesAfterEndOfText == 0 && LinesEndingInCr == 0; }
};

// Puts every line of text into the rows from 1 on and grows the column
// count to the widest line + 1; the row count becomes the line count + 1
// (left as it was for a text without lines). Reports its progress about
// every hundredth of the text and at the end. A text of more than maxRows
// lines (or of a line with INT_MAX fields or more) throws std::bad_alloc,
// as a table that does not fit in memory does; the line count is known
// before any row is made.
ReadLoss ReadRows(CellGrid& grid, const TableText& text, const ReadProgress& progress = {},
                  std::size_t maxRows = MaxRows);
// The same for a text the grid cannot keep: it keeps a copy.
ReadLoss ReadRows(CellGrid& grid, std::string_view text, const ReadProgress& progress = {});

// The first cell, column by column from column 1 and row by row from row 1,
// that holds a number; nullopt when none does.
std::optional<TGridCoord> FirstNumericCell(const GridData& data);

// Freezes the rows and columns before the first numeric cell; a table
// without one keeps its fixed counts.
void DetectHeader(CellGrid& grid);

// Numbers the non-fixed rows in column 0 and the non-fixed columns in
// row 0, each from 1.
void NumberRowsAndCols(CellGrid& grid);

// Appends the line a save writes for row `row`: the cells of columns 1 to
// the column count - 1, separated by tabs, without a line end.
void AppendSavedRow(const GridData& data, int row, std::string& line);

// The row has text in a column from 1 on.
bool RowHasText(const GridData& data, int row);
// The last row from 1 on with text in a column from 1 on; 0 when there is none.
int LastRowWithText(const GridData& data);

} // namespace TableRules
