#pragma once

#include "GridTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CellGrid;

// The old and new bytes of a set of cells: what one edit of the table
// changed, kept so that either side can be written back. All texts share one
// buffer, and each cell's place and lengths take a few bytes of a second one,
// so a change of a million cells costs little more than its texts.
class CellChanges {
public:
    enum class Side { Old, New };

    // Records that the cell goes from oldText to newText; an unchanged text
    // is not recorded. Cells are added row by row, each cell once.
    void Add(int col, int row, std::string_view oldText, std::string_view newText);
    void Reserve(std::size_t cells, std::size_t textBytes);
    // Gives back the room reserved beyond what the cells take, once all are added.
    void Trim();
    // Forgets every cell and gives all memory held back.
    void Release();

    bool IsEmpty() const { return m_count == 0; }
    std::size_t Count() const { return m_count; }
    // Memory held, in bytes.
    std::size_t ByteSize() const;

    // Writes one side's texts into their cells, a row at a time.
    void WriteTo(CellGrid& grid, Side side) const;

    // Calls visit(col, row, oldText, newText) for every cell, in the order added.
    template <typename Visit> void ForEach(Visit visit) const
    {
        Reader reader(*this);
        while (reader.Next())
            visit(reader.col, reader.row, reader.oldText, reader.newText);
    }

private:
    // The cells of one row that were added one after another.
    struct RowRun {
        int row;
        std::uint32_t cells;
    };

    // Walks the cells in the order added.
    struct Reader {
        explicit Reader(const CellChanges& changes) : changes(changes) {}
        bool Next();

        const CellChanges& changes;
        std::size_t run = 0;
        std::uint32_t cellsLeftInRun = 0;
        std::size_t placeAt = 0;
        std::size_t textAt = 0;
        int col = 0;
        int row = 0;
        std::string_view oldText;
        std::string_view newText;
    };

    std::vector<RowRun> m_runs;
    // For each cell: its column's step from the previous cell's in the run,
    // its old length and its new length, in one byte where they fit.
    std::string m_places;
    // Each cell's old text followed by its new one.
    std::string m_texts;
    std::size_t m_count = 0;
    int m_lastCol = -1; // of the cell added last
};
