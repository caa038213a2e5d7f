#pragma once

#include "CellEdit.h"
#include "GridTypes.h"
#include "TableView.h"

class GridData;
class TableComparison;

// The edits that take the original's bytes back into a compared table.
namespace ComparisonEdits {

// Every selected cell of a row the original has gets the original's bytes;
// written counts the cells changed, total the cells of matched rows visited.
CellEdit RevertToOriginal(const TableView& cells, const TGridRect& selection,
                          const TableComparison& comparison);
// Every removed original row goes back, each run of them after the table row
// that follows their original row before them, in the original's order; the
// area is the first run in the table.
CellEdit RestoreRemovedRows(const GridData& cells, const TableComparison& comparison);

} // namespace ComparisonEdits
