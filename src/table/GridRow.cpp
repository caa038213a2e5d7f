#include "GridRow.h"

#include <algorithm>
#include <cstring>
#include <vector>

std::uint32_t GridRow::Header() const
{
    if (!m_buffer)
        return 0;
    std::uint32_t header;
    std::memcpy(&header, m_buffer.get(), sizeof header);
    return header;
}

std::uint32_t GridRow::End(int col) const
{
    const char* at =
        m_buffer.get() + sizeof(std::uint32_t) + EndSize() * static_cast<std::size_t>(col);
    if (WideEnds()) {
        std::uint32_t end;
        std::memcpy(&end, at, sizeof end);
        return end;
    }
    std::uint16_t end;
    std::memcpy(&end, at, sizeof end);
    return end;
}

std::string_view GridRow::Cell(int col) const
{
    if (col < 0 || col >= CellCount())
        return {};
    const std::uint32_t begin = col == 0 ? 0 : End(col - 1);
    return {Bytes() + begin, End(col) - begin};
}

std::string_view GridRow::Text() const
{
    const int count = CellCount();
    return count == 0 ? std::string_view() : std::string_view(Bytes(), End(count - 1));
}

void GridRow::Assign(std::span<const std::string_view> cells)
{
    std::size_t count = cells.size();
    while (count > 0 && cells[count - 1].empty())
        --count;
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < count; ++i)
        bytes += cells[i].size();
    if (count == 0) {
        *this = GridRow();
        return;
    }
    const bool wide = bytes > UINT16_MAX;
    const std::size_t endSize = wide ? sizeof(std::uint32_t) : sizeof(std::uint16_t);
    const std::size_t header = sizeof(std::uint32_t) + endSize * count;
    auto buffer = std::make_unique_for_overwrite<char[]>(header + bytes);
    const auto countAndWidth = static_cast<std::uint32_t>(count << 1 | (wide ? 1 : 0));
    std::memcpy(buffer.get(), &countAndWidth, sizeof countAndWidth);
    char* out = buffer.get() + header;
    std::uint32_t end = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!cells[i].empty()) // an empty view may hold no pointer, which memcpy must not get
            std::memcpy(out, cells[i].data(), cells[i].size());
        out += cells[i].size();
        end += static_cast<std::uint32_t>(cells[i].size());
        char* endAt = buffer.get() + sizeof(std::uint32_t) + endSize * i;
        if (wide) {
            std::memcpy(endAt, &end, sizeof end);
        }
        else {
            const auto narrow = static_cast<std::uint16_t>(end);
            std::memcpy(endAt, &narrow, sizeof narrow);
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
