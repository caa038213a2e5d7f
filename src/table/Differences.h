#pragma once

#include "GridTypes.h"

#include <optional>

class TableComparison;
class ShownTable;

// Where a table differs from its original, cell by cell as a view shows the
// rows: its changed data cells, the first data cell of each added row, and
// for each place where original rows were removed, the first data cell of
// the row shown below it (of the last row, for a place after it).
namespace Differences {

bool IsDifference(const ShownTable& view, const TableComparison& comparison, int col, int row);

// The next difference after the cell (before it, backwards), row by row in
// the order shown, wrapping around; the cell itself last; nullopt when the
// table has none.
std::optional<TGridCoord> Next(const ShownTable& view, const TableComparison& comparison,
                               TGridCoord from, bool forward);

} // namespace Differences
