#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

// A new text for one column of a row.
struct CellText {
    int Col;
    std::string_view Text;
};

// One grid row: every cell's bytes in a single buffer with their end offsets,
// so a row costs one allocation however many cells it has.
class GridRow {
public:
    // Number of stored cells; cells at or beyond it are empty.
    int CellCount() const { return m_cellCount; }
    std::string_view Cell(int col) const;

    // Replaces all cells: cells[i] becomes column i.
    void Assign(std::span<const std::string_view> cells);
    void SetCell(int col, std::string_view text);
    // Replaces several cells (distinct columns, none negative) in one rebuild
    // of the row. The texts may view into this row.
    void SetCells(std::span<const CellText> cells);
    // Drops the cells from column `count` on.
    void Truncate(int count);

private:
    const std::uint32_t* Ends() const { return reinterpret_cast<const std::uint32_t*>(m_buffer.get()); }
    const char* Bytes() const { return m_buffer.get() + sizeof(std::uint32_t) * m_cellCount; }

    std::unique_ptr<char[]> m_buffer;
    int m_cellCount = 0;
};
