#include "SavedRowCells.h"

#include "VarInt.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using Place = std::uint64_t;

std::size_t CheckpointCount(std::size_t cells, std::size_t cellsPerPlace)
{
    return cells == 0 ? 0 : (cells - 1) / cellsPerPlace;
}

} // namespace

// A run: the cell count, the size of the rest, the places (byte offsets
// from the first cell) of cells 32, 64, ..., then each cell's column, text
// size and text.
std::size_t SavedRowCells::EncodedSize(std::span<const SavedCell> cells)
{
    std::size_t cellBytes = 0;
    for (const SavedCell& cell : cells)
        cellBytes += CellBytes(cell);
    return EncodedSize(cells.size(), cellBytes);
}

std::size_t SavedRowCells::EncodedSize(std::size_t count, std::size_t cellBytes)
{
    const std::size_t body = CheckpointCount(count, CellsPerPlace) * sizeof(Place) + cellBytes;
    return VarInt::Size(count) + VarInt::Size(body) + body;
}

std::size_t SavedRowCells::CellBytes(const SavedCell& cell)
{
    return VarInt::Size(static_cast<std::uint64_t>(cell.col)) + VarInt::Size(cell.text.size()) +
           cell.text.size();
}

void SavedRowCells::Encode(std::span<const SavedCell> cells, std::vector<char>& bytes)
{
    const std::size_t checkpoints = CheckpointCount(cells.size(), CellsPerPlace);
    std::size_t body = checkpoints * sizeof(Place);
    for (const SavedCell& cell : cells)
        body += CellBytes(cell);
    VarInt::Append(bytes, cells.size());
    VarInt::Append(bytes, body);
    Place place = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0 && i % CellsPerPlace == 0) {
            char placeBytes[sizeof(Place)];
            std::memcpy(placeBytes, &place, sizeof(Place));
            bytes.insert(bytes.end(), placeBytes, placeBytes + sizeof(Place));
        }
        place += CellBytes(cells[i]);
    }
    for (const SavedCell& cell : cells) {
        VarInt::Append(bytes, static_cast<std::uint64_t>(cell.col));
        VarInt::Append(bytes, cell.text.size());
        bytes.insert(bytes.end(), cell.text.begin(), cell.text.end());
    }
}

SavedRowCells::SavedRowCells(std::string_view bytes) : m_bytes(bytes)
{
    std::size_t at = 0;
    m_count = static_cast<std::size_t>(VarInt::Read(m_bytes, at));
    const auto body = static_cast<std::size_t>(VarInt::Read(m_bytes, at));
    m_placesAt = at;
    m_cellsAt = at + CheckpointCount(m_count, CellsPerPlace) * sizeof(Place);
    m_end = at + body;
}

std::size_t SavedRowCells::PlaceOf(std::size_t checkpoint) const
{
    if (checkpoint == 0)
        return m_cellsAt;
    Place place = 0;
    std::memcpy(&place, m_bytes.data() + m_placesAt + (checkpoint - 1) * sizeof(Place),
                sizeof(Place));
    return m_cellsAt + static_cast<std::size_t>(place);
}

int SavedRowCells::ColAt(std::size_t place) const
{
    return static_cast<int>(VarInt::Read(m_bytes, place));
}

std::optional<std::string_view> SavedRowCells::Find(int col) const
{
    // The last checkpoint at or before the column, then at most one stretch of cells.
    std::size_t low = 0;
    std::size_t high = CheckpointCount(m_count, CellsPerPlace);
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (ColAt(PlaceOf(middle)) <= col)
            low = middle;
        else
            high = middle - 1;
    }
    std::size_t at = PlaceOf(low);
    const std::size_t end = std::min(m_count, (low + 1) * CellsPerPlace);
    for (std::size_t i = low * CellsPerPlace; i < end; ++i) {
        const auto cellCol = static_cast<int>(VarInt::Read(m_bytes, at));
        const auto size = static_cast<std::size_t>(VarInt::Read(m_bytes, at));
        if (cellCol == col)
            return m_bytes.substr(at, size);
        if (cellCol > col)
            break;
        at += size;
    }
    return std::nullopt;
}

std::pair<std::size_t, std::size_t> SavedRowCells::Lacking(std::span<const SavedCell> cells) const
{
    std::size_t count = 0;
    std::size_t bytes = 0;
    std::size_t at = m_cellsAt;
    std::size_t read = 0;
    int col = -1;
    for (const SavedCell& cell : cells) {
        while (col < cell.col && read < m_count) {
            col = static_cast<int>(VarInt::Read(m_bytes, at));
            at += static_cast<std::size_t>(VarInt::Read(m_bytes, at));
            ++read;
        }
        if (col != cell.col) {
            ++count;
            bytes += CellBytes(cell);
        }
    }
    return {count, bytes};
}

void SavedRowCells::AppendTo(std::vector<SavedCell>& cells) const
{
    std::size_t at = m_cellsAt;
    for (std::size_t i = 0; i < m_count; ++i) {
        const auto col = static_cast<int>(VarInt::Read(m_bytes, at));
        const auto size = static_cast<std::size_t>(VarInt::Read(m_bytes, at));
        cells.push_back({col, m_bytes.substr(at, size)});
        at += size;
    }
}
