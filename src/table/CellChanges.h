#pragma once

#include "GridTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CellGrid;

// The old and new bytes of a set of cells: what one edit of the table
// changed, kept so that either side can be written back. All texts share one
// buffer, so a change of a million cells costs a few bytes per cell, not a
// string each.
class CellChanges {
public:
    enum class Side { Old, New };

    // Records that the cell goes from oldText to newText; an unchanged text
    // is not recorded. Cells are added row by row, each cell once.
    void Add(int col, int row, std::string_view oldText, std::string_view newText);
    void Reserve(std::size_t cells, std::size_t textBytes);
    // Forgets every cell and gives all memory held back.
    void Release();

    bool IsEmpty() const { return m_cells.empty(); }
    std::size_t Count() const { return m_cells.size(); }
    // Memory held, in bytes.
    std::size_t ByteSize() const;

    // Writes one side's texts into their cells, a row at a time.
    void WriteTo(CellGrid& grid, Side side) const;

    // Calls visit(col, row, oldText, newText) for every cell, in the order added.
    template <typename Visit> void ForEach(Visit visit) const
    {
        for (const Cell& cell : m_cells)
            visit(cell.col, cell.row, Text(cell, Side::Old), Text(cell, Side::New));
    }

private:
    // The new text follows the old one in the buffer.
    struct Cell {
        int col;
        int row;
        std::uint32_t offset;
        std::uint32_t oldLength;
        std::uint32_t newLength;
    };

    std::string_view Text(const Cell& cell, Side side) const;

    std::vector<Cell> m_cells;
    std::string m_texts;
};
