#pragma once

#include "GridTypes.h"
#include "LineFields.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A new text for one column of a row.
struct CellText {
    int Col;
    std::string_view Text;
};

// How far each byte value advances a text drawn in some font, in any unit.
using ByteAdvances = std::array<std::int64_t, 256>;

// One grid row, held in one of two ways:
// - a line of a loaded table file, read in place: the line's fields,
//   separated by tabs, are columns 1 on, column 0 is empty. Such a row costs
//   no allocation and no copy; its bytes belong to whoever loaded them (see
//   GridData::AssignRows).
// - its own buffer, which a row becomes once a cell is written: every
//   cell's bytes after their end offsets, so a row costs one allocation
//   however many cells it has. Each row keeps the narrowest offsets its text
//   allows (16-bit up to 64 KiB, 32-bit up to 4 GiB, 64-bit beyond), and the
//   cell count lives in the buffer too.
// A row also carries a number, which GridData shows in column 0.
class GridRow {
public:
    enum class EndWidth { Bits16, Bits32, Bits64 };

    // The narrowest offsets that can hold the ends of a row of `bytes` bytes.
    static EndWidth EndWidthFor(std::uint64_t bytes);
    // The longest line a row can view in place.
    static constexpr std::size_t MaxLineSize = UINT32_MAX;

    GridRow() = default;
    GridRow(GridRow&& other) noexcept;
    GridRow& operator=(GridRow&& other) noexcept;
    ~GridRow();

    // A row viewing `line` (at most MaxLineSize bytes, holding no CR, LF or
    // byte 26), which must outlive it: its tab-separated fields are columns 1 on.
    static GridRow OfLine(std::string_view line);

    // Number of stored cells; cells at or beyond it are empty.
    int CellCount() const;
    std::string_view Cell(int col) const;
    // The same for a row that views a line, found through `fields`: from the
    // field they found last when they are this line's, from the first field
    // otherwise, after which they are. Reading a row's cells in order
    // through the same fields walks its line once.
    std::string_view Cell(int col, LineFields& fields) const;
    // A text that holds every stored cell's bytes: the cells one after the
    // other, with or without a tab between them. One look at a whole row for
    // a search.
    std::string_view Text() const;
    // Every stored cell, column i at index i, in one pass over the row.
    void Cells(std::vector<std::string_view>& cells) const;
    // Appends columns first to end - 1, each after a separator but the first.
    void AppendCells(int first, int end, char separator, std::string& out) const;
    // The first column in [first, end) whose cell is not empty and passes
    // test(text); -1 when there is none. Looks at the cells in order and
    // no further than needed.
    template <typename Test> int FindCell(int first, int end, Test test) const;
    // Raises widest[col] to the advances of the bytes of the row's cell in
    // column col, for every stored cell with a place in widest.
    void WidenColumns(const ByteAdvances& advances, std::span<std::int64_t> widest) const;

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
    // The bytes of the row's own buffer; 0 for a row viewing a line, whose
    // bytes belong to the loaded text.
    std::size_t HeldBytes() const;

    // 0 for none; a row's cells keep it.
    int Number() const { return static_cast<int>(m_number); }
    void SetNumber(int number) { m_number = static_cast<std::uint32_t>(number) & 0x7fffffffU; }

private:
    struct Layout {
        std::size_t Count = 0;
        EndWidth Width = EndWidth::Bits16;
        std::size_t HeaderSize = 0;
    };

    bool IsLine() const { return m_isLine != 0; }
    Layout ReadLayout() const;
    std::uint64_t End(const Layout& layout, std::size_t col) const;
    const char* CellBytes(const Layout& layout) const;
    std::string_view Line() const { return {m_bytes, m_lineSize}; }
    // The line without the tabs of its trailing empty fields.
    std::string_view StoredLine() const;
    void Release();

    const char* m_bytes = nullptr; // the line viewed, or the own buffer
    std::uint32_t m_lineSize = 0;
    std::uint32_t m_number : 31 = 0;
    std::uint32_t m_isLine : 1 = 0;
};

template <typename Test> int GridRow::FindCell(int first, int end, Test test) const
{
    if (!IsLine()) {
        const int stored = std::min(end, CellCount());
        for (int col = std::max(first, 0); col < stored; ++col) {
            const std::string_view text = Cell(col);
            if (!text.empty() && test(text))
                return col;
        }
        return -1;
    }
    std::string_view rest = Line();
    for (int col = FirstFileCol; col < end; ++col) {
        const std::size_t tab = rest.find('\t');
        const std::string_view text = rest.substr(0, tab);
        if (col >= first && !text.empty() && test(text))
            return col;
        if (tab == std::string_view::npos)
            return -1;
        rest.remove_prefix(tab + 1);
    }
    return -1;
}
