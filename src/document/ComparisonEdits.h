#pragma once

#include "CellEdit.h"
#include "GridTypes.h"
#include "MergeConflicts.h"
#include "ShownTable.h"

#include <vector>

class GridData;
class TableComparison;

namespace TableMerge {
struct Plan;
}

// The edits that take the original's bytes back into a compared table.
namespace ComparisonEdits {

// Every selected cell of a row the original has gets the original's bytes;
// written counts the cells changed, total the cells of matched rows visited.
CellEdit RevertToOriginal(const ShownTable& cells, const TGridRect& selection,
                          const TableComparison& comparison);
// Every removed original row goes back, each run of them after the table row
// that follows their original row before them, in the original's order; the
// area is the first run in the table.
CellEdit RestoreRemovedRows(const GridData& cells, const TableComparison& comparison);

// A merge's edit: the rows it removes and inserts and the cells it takes
// from the other table, as one step, and its conflicts where their rows
// stand after it.
struct Merge {
    CellEdit edit;
    std::vector<MergeConflict> conflicts;
};
Merge MergeEdit(const GridData& cells, const TableMerge::Plan& plan, const GridData& theirs);

} // namespace ComparisonEdits
