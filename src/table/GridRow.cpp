#include "GridRow.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The buffer starts with a 32-bit header: the cell count shifted left by one,
// its lowest bit telling 32-bit offsets from 16-bit ones. Rows with 64-bit
// offsets have the header "no cells, wide", which no stored row has
// otherwise, followed by their cell count.
constexpr std::uint32_t Bits64Header = 1;

template <typename T> T Load(const char* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename T> void Store(char* at, T value)
{
    std::memcpy(at, &value, sizeof value);
}

std::size_t EndSize(GridRow::EndWidth width)
{
    switch (width) {
    case GridRow::EndWidth::Bits16:
        return sizeof(std::uint16_t);
    case GridRow::EndWidth::Bits32:
        return sizeof(std::uint32_t);
    case GridRow::EndWidth::Bits64:
        break;
    }
    return sizeof(std::uint64_t);
}

} // namespace

GridRow::EndWidth GridRow::EndWidthFor(std::uint64_t bytes)
{
    if (bytes <= UINT16_MAX)
        return EndWidth::Bits16;
    if (bytes <= UINT32_MAX)
        return EndWidth::Bits32;
    return EndWidth::Bits64;
}

GridRow::Layout GridRow::ReadLayout() const
{
    if (!m_buffer)
        return {};
    const auto header = Load<std::uint32_t>(m_buffer.get());
    if (header == Bits64Header)
        return {Load<std::uint32_t>(m_buffer.get() + sizeof header), EndWidth::Bits64,
                2 * sizeof header};
    return {header >> 1, (header & 1) != 0 ? EndWidth::Bits32 : EndWidth::Bits16, sizeof header};
}

std::uint64_t GridRow::End(const Layout& layout, std::size_t col) const
{
    const char* at = m_buffer.get() + layout.HeaderSize + EndSize(layout.Width) * col;
    switch (layout.Width) {
    case EndWidth::Bits16:
        return Load<std::uint16_t>(at);
    case EndWidth::Bits32:
        return Load<std::uint32_t>(at);
    case EndWidth::Bits64:
        break;
    }
    return Load<std::uint64_t>(at);
}

std::string_view GridRow::Cell(int col) const
{
    const Layout layout = ReadLayout();
    if (col < 0 || static_cast<std::size_t>(col) >= layout.Count)
        return {};
    const auto index = static_cast<std::size_t>(col);
    const std::uint64_t begin = index == 0 ? 0 : End(layout, index - 1);
    const char* bytes = m_buffer.get() + layout.HeaderSize + EndSize(layout.Width) * layout.Count;
    return {bytes + begin, static_cast<std::size_t>(End(layout, index) - begin)};
}

std::string_view GridRow::Text() const
{
    const Layout layout = ReadLayout();
    if (layout.Count == 0)
        return {};
    const char* bytes = m_buffer.get() + layout.HeaderSize + EndSize(layout.Width) * layout.Count;
    return {bytes, static_cast<std::size_t>(End(layout, layout.Count - 1))};
}

void GridRow::Assign(std::span<const std::string_view> cells, EndWidth minimumWidth)
{
    std::size_t count = cells.size();
    while (count > 0 && cells[count - 1].empty())
        --count;
    if (count == 0) {
        *this = GridRow();
        return;
    }
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < count; ++i)
        bytes += cells[i].size();
    const EndWidth width = std::max(minimumWidth, EndWidthFor(bytes));
    const std::size_t endSize = EndSize(width);
    const std::size_t headerSize =
        width == EndWidth::Bits64 ? 2 * sizeof(std::uint32_t) : sizeof(std::uint32_t);
    auto buffer = std::make_unique_for_overwrite<char[]>(headerSize + endSize * count +
                                                         static_cast<std::size_t>(bytes));
    const auto count32 = static_cast<std::uint32_t>(count);
    if (width == EndWidth::Bits64) {
        Store(buffer.get(), Bits64Header);
        Store(buffer.get() + sizeof(std::uint32_t), count32);
    }
    else {
        Store(buffer.get(), count32 << 1 | (width == EndWidth::Bits32 ? 1U : 0U));
    }
    char* endAt = buffer.get() + headerSize;
    char* out = endAt + endSize * count;
    std::uint64_t end = 0;
    for (std::size_t i = 0; i < count; ++i, endAt += endSize) {
        if (!cells[i].empty()) // an empty view may hold no pointer, which memcpy must not get
            std::memcpy(out, cells[i].data(), cells[i].size());
        out += cells[i].size();
        end += cells[i].size();
        switch (width) {
        case EndWidth::Bits16:
            Store(endAt, static_cast<std::uint16_t>(end));
            break;
        case EndWidth::Bits32:
            Store(endAt, static_cast<std::uint32_t>(end));
            break;
        case EndWidth::Bits64:
            Store(endAt, end);
            break;
        }
    }
    m_buffer = std::move(buffer);
}

void GridRow::SetCell(int col, std::string_view text)
{
    const CellText cell{col, text};
    SetCells({&cell, 1});
}

void GridRow::SetCells(std::span<const CellText> cells)
{
    const auto emptyBeyondEnd = [this](const CellText& cell) {
        return cell.Col >= CellCount() && cell.Text.empty();
    };
    if (std::ranges::all_of(cells, emptyBeyondEnd))
        return; // every cell is already empty
    const int oldCount = CellCount();
    int count = oldCount;
    for (const CellText& cell : cells) {
        if (!cell.Text.empty())
            count = std::max(count, cell.Col + 1);
    }
    std::vector<std::string_view> views(static_cast<std::size_t>(count));
    for (int i = 0; i < oldCount; ++i)
        views[static_cast<std::size_t>(i)] = Cell(i);
    for (const CellText& cell : cells) {
        if (cell.Col < count)
            views[static_cast<std::size_t>(cell.Col)] = cell.Text;
    }
    // The views (the new text too, perhaps) point into this row's buffer,
    // which stays alive until the rebuilt row has copied them.
    GridRow rebuilt;
    rebuilt.Assign(views);
    *this = std::move(rebuilt);
}

void GridRow::Truncate(int count)
{
    if (count >= CellCount())
        return;
    std::vector<std::string_view> cells;
    for (int i = 0; i < count; ++i)
        cells.push_back(Cell(i));
    GridRow rebuilt;
    rebuilt.Assign(cells);
    *this = std::move(rebuilt);
}
