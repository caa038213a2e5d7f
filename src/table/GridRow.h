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
// up to 64 KiB of text keep 16-bit offsets, and the cell count lives in the
// buffer too, which keeps a table of short cells close to its file's size.
class GridRow {
public:
    // Number of stored cells; cells at or beyond it are empty.
    int CellCount() const { return static_cast<int>(Header() >> 1); }
    std::string_view Cell(int col) const;
    // Every stored cell's bytes, one cell after the other with nothing
    // between them: one look at a whole row for a search.
    std::string_view Text() const;

    // Replaces all cells: cells[i] becomes column i.
    void Assign(std::span<const std::string_view> cells);
    void SetCell(int col, std::string_view text);
    // Replaces several cells (distinct columns, none negative) in one rebuild
    // of the row. The texts may view into this row.
    void SetCells(std::span<const CellText> cells);
    // Drops the cells from column `count` on.
    void Truncate(int count);

private:
    // The buffer starts with the cell count shifted left by one, its lowest
    // bit telling 32-bit offsets from 16-bit ones.
    std::uint32_t Header() const;
    bool WideEnds() const { return (Header() & 1) != 0; }
    std::size_t EndSize() const
    {
        return WideEnds() ? sizeof(std::uint32_t) : sizeof(std::uint16_t);
    }
    std::uint32_t End(int col) const;
    const char* Bytes() const
    {
        return m_buffer.get() + sizeof(std::uint32_t) +
               EndSize() * static_cast<std::size_t>(CellCount());
    }

    std::unique_ptr<char[]> m_buffer;
};
