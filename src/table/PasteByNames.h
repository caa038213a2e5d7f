#pragma once

#include "CellChanges.h"
#include "GridTypes.h"
#include "ShownTable.h"

#include <string>
#include <string_view>
#include <vector>

// Paste by Names: a block whose first column names rows (as Copy with Names
// or a spreadsheet's copy of it gives it) goes onto the rows of the table
// with those names in column 1, wherever the view shows them. Leading rows
// of the block that are header rows (their first cell is a header cell of
// the name column, or they hold a field name of the table) are no data; the
// last of them that holds field names maps the block's columns onto the
// table's columns of those names. Without one, the block's second column
// goes to the selection's left column and the rest follow. Frozen cells are
// written only in rows that are added. The block's rows of a name go onto
// the table's rows of it in turn, and a field name's first column counts.
namespace PasteByNames {

struct Result {
    CellChanges changes;
    // The cells written, with table rows; Left -1 when none.
    TGridRect area{-1, -1, -1, -1};
    int pastedRows = 0;    // rows of the table that got values
    int addedRows = 0;     // rows to add after the last row first, in block order
    long long written = 0; // values that found a cell
    long long total = 0;   // values given
    // Names of the block's rows without a row in the table, and of the rows the
    // view does not show; names of columns the table does not have.
    std::vector<std::string> unknownRows;
    std::vector<std::string> hiddenRows;
    std::vector<std::string> unknownCols;
};

// The changes of pasting the rows of values by their names; rows with
// unknown names are added at the table's end when asked, else left out.
Result Paste(const ShownTable& cells, const TGridRect& selection,
             const std::vector<std::vector<std::string_view>>& rows, bool addUnknownRows);

} // namespace PasteByNames
