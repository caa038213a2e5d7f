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
// offsets, so a row costs one allocation however many cells it has. Each row
// keeps the narrowest offsets its text allows (16-bit up to 64 KiB, 32-bit up
// to 4 GiB, 64-bit beyond), and the cell count lives in the buffer too, which
// keeps a table of short cells close to its file's size.
class GridRow {
public:
    enum class EndWidth { Bits16, Bits32, Bits64 };

    // The narrowest offsets that can hold the ends of a row of `bytes` bytes.
    static EndWidth EndWidthFor(std::uint64_t bytes);

    // Number of stored cells; cells at or beyond it are empty.
    int CellCount() const { return static_cast<int>(ReadLayout().Count); }
    std::string_view Cell(int col) const;
    // Every stored cell's bytes, one cell after the other with nothing
    // between them: one look at a whole row for a search.
    std::string_view Text() const;

    // Replaces all cells (at most INT_MAX): cells[i] becomes column i. The
    // offsets are at least minimumWidth wide, which lets tests try the wide
    // layouts on small rows.
    void Assign(std::span<const std::string_view> cells, EndWidth minimumWidth = EndWidth::Bits16);
    void SetCell(int col, std::string_view text);
    // Replaces several cells (distinct columns, none negative) in one rebuild
    // of the row. The texts may view into this row.
    void SetCells(std::span<const CellText> cells);
    // Drops the cells from column `count` on.
    void Truncate(int count);

private:
    struct Layout {
        std::size_t Count = 0;
        EndWidth Width = EndWidth::Bits16;
        std::size_t HeaderSize = 0;
    };

    Layout ReadLayout() const;
    std::uint64_t End(const Layout& layout, std::size_t col) const;

    std::unique_ptr<char[]> m_buffer;
};
