#pragma once

#include "CellChanges.h"
#include "GridTypes.h"
#include "ShownTable.h"

#include <string_view>
#include <vector>

// The cell changes of the edits that work on a block of cells: Paste and
// Delete. Fixed cells are never written.
namespace BlockEdits {

struct Paste {
    CellChanges changes;
    TGridRect area;        // the cells written
    long long written = 0; // values that fell inside the grid
    long long total = 0;   // values given
    int addedRows = 0;     // empty rows to add after the last row first
};

// The changes name table rows; the areas are in shown rows.

// Writes the rows of values from the selection's top-left non-fixed cell to
// the right and down; rows of values past the last row go into rows added
// for them (in file order only, as added rows are the table's last), values
// past the last column are left out. One single value
// fills every non-fixed cell of the selection instead. A pasted number equal
// in value to the cell's leaves the cell's bytes (see PastedText).
Paste PasteRows(const ShownTable& cells, const TGridRect& selection,
                const std::vector<std::vector<std::string_view>>& rows);

// What a pasted value writes into a cell: the cell's own bytes when both are
// numbers of equal value, both percents or neither, as a spreadsheet gives
// back 34% as "34.00%" and 1.2 as "1.20"; the pasted text otherwise. Views
// into its arguments. Takes numbers from texts, so it wants an
// ExtendedArithmeticScope around it.
std::string_view PastedText(std::string_view cell, std::string_view pasted);

// Empties every non-fixed cell of the selection; area becomes those cells.
CellChanges Clear(const ShownTable& cells, const TGridRect& selection, TGridRect& area);

} // namespace BlockEdits
