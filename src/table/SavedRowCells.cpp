#include "SavedRowCells.h"

#include "VarInt.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// A run: the cell count, the size of the rest, the places (byte offsets
// from the first cell) of cells 32, 64, ..., then the cells. A cell is one
// byte, the step from the column before (0-7) and the text's size (0-15),
// then its text; or, first in the run, at a place, or when either does not
// fit, the byte LongForm, its column and size as numbers, then its text.

namespace {

using Place = std::uint64_t;

constexpr unsigned char LongForm = 0x80;
constexpr int MaxShortStep = 7;
constexpr std::size_t MaxShortSize = 15;

std::size_t CheckpointCount(std::size_t cells, std::size_t cellsPerPlace)
{
    return cells == 0 ? 0 : (cells - 1) / cellsPerPlace;
}

// Whether a cell after a cell in previousCol (-1: none that counts) takes the short form.
bool IsShort(const SavedCell& cell, int previousCol)
{
    return previousCol >= 0 && cell.col - previousCol - 1 <= MaxShortStep &&
           cell.text.size() <= MaxShortSize;
}

std::size_t CellBytes(const SavedCell& cell, int previousCol)
{
    if (IsShort(cell, previousCol))
        return 1 + cell.text.size();
    return 1 + VarInt::Size(static_cast<std::uint64_t>(cell.col)) + VarInt::Size(cell.text.size()) +
           cell.text.size();
}

// The column before each cell of a run, as the encoding counts it.
int PreviousCol(std::span<const SavedCell> cells, std::size_t i, std::size_t cellsPerPlace)
{
    return i % cellsPerPlace == 0 ? -1 : cells[i - 1].col;
}

} // namespace

class SavedRowCells::Reader {
public:
    Reader(std::string_view bytes, std::size_t at) : m_bytes(bytes), m_at(at) {}

    SavedCell Next()
    {
        const auto first = static_cast<unsigned char>(m_bytes[m_at++]);
        std::size_t size = 0;
        if (first == LongForm) {
            m_col = static_cast<int>(VarInt::Read(m_bytes, m_at));
            size = static_cast<std::size_t>(VarInt::Read(m_bytes, m_at));
        }
        else {
            m_col += 1 + (first >> 4);
            size = first & 0x0F;
        }
        const SavedCell cell{m_col, m_bytes.substr(m_at, size)};
        m_at += size;
        return cell;
    }

private:
    std::string_view m_bytes;
    std::size_t m_at;
    int m_col = -1;
};

std::size_t SavedRowCells::EncodedSize(std::span<const SavedCell> cells)
{
    std::size_t body = CheckpointCount(cells.size(), CellsPerPlace) * sizeof(Place);
    for (std::size_t i = 0; i < cells.size(); ++i)
        body += CellBytes(cells[i], PreviousCol(cells, i, CellsPerPlace));
    return VarInt::Size(cells.size()) + VarInt::Size(body) + body;
}

void SavedRowCells::Encode(std::span<const SavedCell> cells, std::vector<char>& bytes)
{
    std::size_t body = CheckpointCount(cells.size(), CellsPerPlace) * sizeof(Place);
    Place place = 0;
    std::vector<Place> places;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0 && i % CellsPerPlace == 0)
            places.push_back(place);
        place += CellBytes(cells[i], PreviousCol(cells, i, CellsPerPlace));
    }
    body += place;
    VarInt::Append(bytes, cells.size());
    VarInt::Append(bytes, body);
    for (const Place at : places) {
        char placeBytes[sizeof(Place)];
        std::memcpy(placeBytes, &at, sizeof(Place));
        bytes.insert(bytes.end(), placeBytes, placeBytes + sizeof(Place));
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const SavedCell& cell = cells[i];
        const int previousCol = PreviousCol(cells, i, CellsPerPlace);
        if (IsShort(cell, previousCol)) {
            bytes.push_back(static_cast<char>((cell.col - previousCol - 1) << 4 |
                                              static_cast<int>(cell.text.size())));
        }
        else {
            bytes.push_back(static_cast<char>(LongForm));
            VarInt::Append(bytes, static_cast<std::uint64_t>(cell.col));
            VarInt::Append(bytes, cell.text.size());
        }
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

std::optional<std::string_view> SavedRowCells::Find(int col) const
{
    // The last place at or before the column, then at most one stretch of cells.
    std::size_t low = 0;
    std::size_t high = CheckpointCount(m_count, CellsPerPlace);
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (Reader(m_bytes, PlaceOf(middle)).Next().col <= col)
            low = middle;
        else
            high = middle - 1;
    }
    Reader reader(m_bytes, PlaceOf(low));
    const std::size_t end = std::min(m_count, (low + 1) * CellsPerPlace);
    for (std::size_t i = low * CellsPerPlace; i < end; ++i) {
        const SavedCell cell = reader.Next();
        if (cell.col == col)
            return cell.text;
        if (cell.col > col)
            break;
    }
    return std::nullopt;
}

bool SavedRowCells::LacksAny(std::span<const SavedCell> cells) const
{
    Reader reader(m_bytes, m_cellsAt);
    std::size_t read = 0;
    int col = -1;
    for (const SavedCell& cell : cells) {
        while (col < cell.col && read < m_count) {
            col = reader.Next().col;
            ++read;
        }
        if (col != cell.col)
            return true;
    }
    return false;
}

void SavedRowCells::AppendTo(std::vector<SavedCell>& cells) const
{
    Reader reader(m_bytes, m_cellsAt);
    for (std::size_t i = 0; i < m_count; ++i)
        cells.push_back(reader.Next());
}
