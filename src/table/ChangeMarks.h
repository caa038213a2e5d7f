#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Which cells differ from the table as last loaded or saved. Only cells that
// an edit touched are kept, each with its saved bytes; a cell whose bytes
// are the saved ones again is unchanged without any bookkeeping. Marks
// follow their rows as rows are inserted and removed; rows inserted since the
// save are marked as added, and saved rows removed are counted.
class ChangeMarks {
public:
    // The marks of rows taken out of the table, to go back in with them.
    struct RemovedRows {
        struct Cell {
            int col;
            int row; // from the first removed row
            std::uint32_t offset;
            std::uint32_t length;
        };
        std::vector<Cell> cells;
        std::string savedTexts;     // every cell's saved text, one after another
        std::vector<int> addedRows; // from the first removed row
        int count = 0;
        std::uint64_t savedVersion = 0; // the saved table they were marked against
    };

    // Keeps savedText as the cell's saved bytes unless the cell was touched
    // before. Call it with the cell's bytes before each write.
    void Touch(int col, int row, std::string_view savedText);
    bool IsChanged(int col, int row, std::string_view text) const;
    // Makes room at once for a write of that many cells. They may have been
    // touched before (an undo), so room for as many is all that is sure to be needed.
    void Reserve(std::size_t cells);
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

    bool IsEmpty() const { return m_saved.empty() && m_addedRows.empty() && m_removedRows == 0; }
    // Memory held, in bytes (approximate: the map's nodes and buckets).
    std::size_t ByteSize() const;

private:
    struct Saved {
        std::uint32_t offset;
        std::uint32_t length;
    };

    static std::uint64_t Key(int col, int row)
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) |
               static_cast<std::uint32_t>(col);
    }

    static int RowOf(std::uint64_t key) { return static_cast<int>(key >> 32); }
    static int ColOf(std::uint64_t key) { return static_cast<int>(key & 0xffffffffU); }
    // Moves the marks of the rows from `row` on by `by` rows.
    void ShiftRows(int row, int by);
    std::string_view SavedText(const Saved& saved) const
    {
        return std::string_view(m_texts).substr(saved.offset, saved.length);
    }

    std::unordered_map<std::uint64_t, Saved> m_saved;
    // Sorted.
    std::vector<int> m_addedRows;
    int m_removedRows = 0;
    // Counts the Clears: which saved table the marks are against.
    std::uint64_t m_savedVersion = 0;
    // Every saved text one after another.
    std::string m_texts;
};
