#pragma once

#include "CellChanges.h"
#include "GridTypes.h"

#include <vector>

class GridData;

// Texts written where numbers are expected: a text that is no number, in a
// data column whose other data cells hold numbers (one at least) and
// otherwise nothing. Such a text is more likely a slip (a name pasted one
// column too far) than meant.
namespace TextAmongNumbers {

// The cells of the changes in data columns (from fixedCols on) whose new text
// is neither empty nor a number, by column, then row.
std::vector<TGridCoord> WrittenTexts(const CellChanges& changes, int fixedCols);

struct ColumnCount {
    int col;
    int count;
};
// Of the written texts, now in the table, those whose column holds numbers
// in every other data cell that is not empty, counted by column.
std::vector<ColumnCount> Count(const GridData& data, const std::vector<TGridCoord>& texts);

} // namespace TextAmongNumbers
