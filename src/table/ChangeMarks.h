#pragma once

#include "CellChanges.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class GridData;

// Which cells differ from the table as last loaded or saved. Only cells that
// an edit touched are kept, each with its saved bytes; a cell whose bytes
// are the saved ones again is unchanged without any bookkeeping. Marks
// follow their rows as rows are inserted and removed; rows inserted since the
// save are marked as added, and saved rows removed are counted.
//
// The marked cells of a row are packed into one run of bytes (see
// SavedRowCells), and the rows are kept sorted, so a mark costs little more
// than its saved text, and moving rows moves numbers only.
class ChangeMarks {
public:
    // Where a row's marked cells are packed.
    struct MarkedRow {
        std::uint64_t at;
        int row;
    };

    // The marks of rows taken out of the table, to go back in with them.
    struct RemovedRows {
        std::vector<MarkedRow> rows; // counted from the first removed row, packed in `bytes`
        std::vector<char> bytes;
        std::vector<int> addedRows; // from the first removed row
        int count = 0;
        std::uint64_t savedVersion = 0; // the saved table they were marked against

        std::size_t ByteSize() const;
    };

    // Call before one side of the changes is written: every cell not touched
    // before keeps the bytes it has now (the other side) as its saved bytes.
    void Touch(const CellChanges& changes, CellChanges::Side written);
    bool IsChanged(int col, int row, std::string_view text) const;
    // The table as it is now becomes the saved one.
    void Clear();

    // count rows, not in the saved table, now stand before row `row`.
    void InsertRows(int row, int count);
    // Rows [row, row + count) are gone; their marks come back with RestoreRows.
    RemovedRows RemoveRows(int row, int count);
    // Rows removed by RemoveRows are back, starting at row `row`. Rows
    // removed before the last Clear are not in the saved table: they come
    // back as added rows.
    void RestoreRows(int row, RemovedRows removed);
    bool IsAddedRow(int row) const;
    // The rows are the saved ones again (the cells may still differ).
    void ClearRows();
    // Rows of the saved table that are no longer in the table.
    int RemovedRowCount() const { return m_removedRows; }
    int AddedRowCount() const { return static_cast<int>(m_addedRows.size()); }
    // Cells of the saved table's rows whose text in `cells` is not their
    // saved one; the cells of added rows are not counted.
    std::size_t ChangedCellCount(const GridData& cells) const;

    bool IsEmpty() const { return m_rows.empty() && m_addedRows.empty() && m_removedRows == 0; }
    // Memory held, in bytes.
    std::size_t ByteSize() const;

private:
    // The bytes from a run's start on, and the run alone.
    std::string_view RunAt(std::uint64_t at) const;
    std::string_view Run(const MarkedRow& marked) const;
    // Packs the cells of touched rows that run one after another in the
    // changes, in the order met.
    std::vector<MarkedRow> PackTouchedRows(const CellChanges& changes, CellChanges::Side written);
    // Joins sorted new rows into the marked ones; where a row is marked
    // twice, the cells marked first keep their saved bytes.
    void Join(std::vector<MarkedRow> touched);
    MarkedRow Combine(std::span<const MarkedRow> runs);
    // Moves the marks of the rows from `row` on by `by` rows.
    void ShiftRows(int row, int by);
    // Drops the runs of rows marked again or removed once they are most of the bytes.
    void CompactWhenMostlyUnused();

    std::vector<MarkedRow> m_rows; // sorted by row
    std::vector<char> m_bytes;     // every marked row's run
    std::size_t m_unusedBytes = 0; // runs no row points to any more
    // Sorted.
    std::vector<int> m_addedRows;
    int m_removedRows = 0;
    // Counts the Clears: which saved table the marks are against.
    std::uint64_t m_savedVersion = 0;
};
