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

// One grid row: every cell's bytes in a single buffer after their end
// offsets, so a row costs one allocation however many cells it has. Rows of
// up to 64 KiB of text keep 16-bit offsets, which keeps a table of short
// cells close to the size of its file.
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
    std::size_t EndSize() const
    {
        return m_wideEnds ? sizeof(std::uint32_t) : sizeof(std::uint16_t);
    }
    std::uint32_t End(int col) const;
    const char* Bytes() const
    {
        return m_buffer.get() + EndSize() * static_cast<std::size_t>(m_cellCount);
    }

    std::unique_ptr<char[]> m_buffer;
    int m_cellCount = 0;
    bool m_wideEnds = false;
};
