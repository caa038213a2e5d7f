#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

// A marked cell's saved bytes.
struct SavedCell {
    int col;
    std::string_view text;
};

// The saved bytes of one row's marked cells packed into one run of bytes:
// a cell costs its text and about two bytes more. A row of many cells
// carries the place of every 32nd cell, so that a lookup reads at most 32.
class SavedRowCells {
public:
    // Cells sorted by column, each column once.
    static std::size_t EncodedSize(std::span<const SavedCell> cells);
    // The size of a run of `count` cells whose columns, sizes and texts take `cellBytes`.
    static std::size_t EncodedSize(std::size_t count, std::size_t cellBytes);
    static void Encode(std::span<const SavedCell> cells, std::vector<char>& bytes);
    // What a cell's column, size and text take in a run.
    static std::size_t CellBytes(const SavedCell& cell);

    // Views the run that begins at the start of `bytes` (which may go on past it).
    explicit SavedRowCells(std::string_view bytes);

    // The run's bytes.
    std::size_t Size() const { return m_end; }
    std::size_t Count() const { return m_count; }
    // What the cells' columns, sizes and texts take.
    std::size_t CellBytes() const { return m_end - m_cellsAt; }
    // The cells of `cells` (sorted by column) whose column the run lacks:
    // how many, and their CellBytes.
    std::pair<std::size_t, std::size_t> Lacking(std::span<const SavedCell> cells) const;
    std::optional<std::string_view> Find(int col) const;
    // Appends every cell, in column order; their texts view the run's bytes.
    void AppendTo(std::vector<SavedCell>& cells) const;

private:
    static constexpr std::size_t CellsPerPlace = 32;

    std::size_t PlaceOf(std::size_t checkpoint) const;
    int ColAt(std::size_t place) const;

    std::string_view m_bytes;
    std::size_t m_count = 0;
    std::size_t m_placesAt = 0;
    std::size_t m_cellsAt = 0;
    std::size_t m_end = 0;
};
