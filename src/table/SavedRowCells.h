#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// A marked cell's saved bytes.
struct SavedCell {
    int col;
    std::string_view text;
};

// The saved bytes of one row's marked cells packed into one run of bytes:
// a cell next to the one before with a short text costs its text and one
// byte more. A row of many cells carries the place of every 32nd cell, so
// that a lookup reads at most 32.
class SavedRowCells {
public:
    // Cells sorted by column, each column once.
    static std::size_t EncodedSize(std::span<const SavedCell> cells);
    static void Encode(std::span<const SavedCell> cells, std::vector<char>& bytes);

    // Views the run that begins at the start of `bytes` (which may go on past it).
    explicit SavedRowCells(std::string_view bytes);

    // The run's bytes.
    std::size_t Size() const { return m_end; }
    std::size_t Count() const { return m_count; }
    std::optional<std::string_view> Find(int col) const;
    // Whether a column of `cells` (sorted by column) is not in the run.
    bool LacksAny(std::span<const SavedCell> cells) const;
    // Appends every cell, in column order; their texts view the run's bytes.
    void AppendTo(std::vector<SavedCell>& cells) const;

private:
    static constexpr std::size_t CellsPerPlace = 32;

    // Walks the cells from a place on.
    class Reader;

    std::size_t PlaceOf(std::size_t checkpoint) const;

    std::string_view m_bytes;
    std::size_t m_count = 0;
    std::size_t m_placesAt = 0;
    std::size_t m_cellsAt = 0;
    std::size_t m_end = 0;
};
