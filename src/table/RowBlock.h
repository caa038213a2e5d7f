#pragma once

#include "GridRow.h"

#include <cstddef>
#include <memory>
#include <vector>

// Whole rows taken out of a grid or made to go into one. Rows that view the
// lines of a loaded text keep that text alive through lineOwners, so a block
// can outlive the grid's own hold on them (an undo step of removed rows).
struct RowBlock {
    std::vector<GridRow> rows;
    std::vector<std::shared_ptr<const void>> lineOwners;

    int Count() const { return static_cast<int>(rows.size()); }
    bool IsEmpty() const { return rows.empty(); }
    // Memory held, in bytes: the rows and their own buffers, not the texts
    // the line owners keep anyway.
    std::size_t ByteSize() const;
    // count empty rows.
    static RowBlock Empty(int count);
};
