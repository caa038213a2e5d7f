#pragma once

#include "GridTypes.h"

#include <optional>
#include <string>
#include <vector>

// A cell that this table and another one made from the same original both
// changed, each its own way, and that a merge left as this table has it; or
// a row the other table removed while this one changed it.
struct MergeConflict {
    // The whole row, for a row the other table removed.
    static constexpr int WholeRow = -1;

    int row = 0;
    int col = WholeRow;
    std::string original;
    std::string theirs;
    // False when both tables added the row, so that no original text is.
    bool inOriginal = true;

    friend bool operator==(const MergeConflict&, const MergeConflict&) = default;
};

// The conflicts of a merge still to resolve, by table row and column; they
// follow their rows as rows are inserted and removed.
class ShownTable;

class MergeConflicts {
public:
    // Replaces every conflict.
    void Assign(std::vector<MergeConflict> conflicts);
    const std::vector<MergeConflict>& All() const { return m_conflicts; }
    bool IsEmpty() const { return m_conflicts.empty(); }
    int Count() const { return static_cast<int>(m_conflicts.size()); }

    // The conflict of the cell, or of its whole row; nullptr when none.
    const MergeConflict* Find(int col, int row) const;
    // Takes the conflict of the cell (WholeRow: of the row) out.
    std::optional<MergeConflict> Take(int col, int row);
    void Add(MergeConflict conflict);

    // count rows now stand before row `row`.
    void InsertRows(int row, int count);
    // Rows [row, row + count) are gone, and their conflicts with them.
    void RemoveRows(int row, int count);

private:
    std::vector<MergeConflict> m_conflicts; // sorted by row, then column
};

// The cell of the next conflict after the cell (a whole row's: the row's
// first data cell), row by row in the order the view shows, wrapping around;
// the cell itself last; nullopt when no conflict is shown.
std::optional<TGridCoord> NextConflict(const ShownTable& view, const MergeConflicts& conflicts,
                                       TGridCoord from);
