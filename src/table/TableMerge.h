#pragma once

#include "MergeConflicts.h"

#include <string_view>
#include <vector>

class GridData;
class TableComparison;

// Merging another table made from the same original into this one, row by
// matched row and column, the original as the common ancestor:
// - a cell the other table left as in the original stays; a cell only the
//   other one changed takes its bytes; a cell both changed the same way
//   stays; a cell both changed differently is a conflict and stays;
// - rows only the other table added go in after the row that comes before
//   them there (found by its name here), or at the end; rows both added under
//   one name are compared cell by cell, every difference a conflict;
// - rows only the other table removed go, unless this table changed them:
//   then they stay as a conflict. Rows this table removed stay removed.
// Rows and cells are found through each table's comparison with the
// original, so the cost follows the rows the other table changed.
namespace TableMerge {

// Rows of the other table that go in before a row of this one.
struct InsertedRows {
    int before; // this table's row as it is before the merge; its row count for the end
    int firstTheirs;
    int count;
};

// A cell of this table, as it is before the merge, that takes the other's bytes.
struct TakenCell {
    int col;
    int row;
    std::string_view text; // in the other table
};

struct Plan {
    std::vector<TakenCell> cells;           // by row, then column
    std::vector<InsertedRows> insertedRows; // in the other table's order
    std::vector<int> removedRows;           // ascending
    std::vector<MergeConflict> conflicts;   // rows as they are before the merge
    // The original's data rows both tables have.
    int commonRows = 0;

    int TakenRowCount() const;
};

Plan Merge(const GridData& mine, const TableComparison& mineToOriginal, const GridData& theirs,
           const TableComparison& theirsToOriginal);

// Where the rows of this table stand once a plan's rows are removed and inserted.
class RowsAfterMerge {
public:
    explicit RowsAfterMerge(const Plan& plan);
    // -1 for a removed row.
    int operator()(int row) const;

private:
    const std::vector<int>& m_removed;
    std::vector<int> m_insertedBefore; // ascending
    std::vector<int> m_insertedCounts; // rows inserted at or before each, summed
};

} // namespace TableMerge
