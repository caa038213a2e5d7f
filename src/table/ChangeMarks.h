#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

// Which cells differ from the table as last loaded or saved. Only cells that
// an edit touched are kept, each with its saved bytes; a cell whose bytes
// are the saved ones again is unchanged without any bookkeeping.
class ChangeMarks {
public:
    // Keeps savedText as the cell's saved bytes unless the cell was touched
    // before. Call it with the cell's bytes before each write.
    void Touch(int col, int row, std::string_view savedText);
    bool IsChanged(int col, int row, std::string_view text) const;
    // Makes room at once for a write of that many cells. They may have been
    // touched before (an undo), so room for as many is all that is sure to be needed.
    void Reserve(std::size_t cells);
    // The table as it is now becomes the saved one.
    void Clear();

    bool IsEmpty() const { return m_saved.empty(); }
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

    std::unordered_map<std::uint64_t, Saved> m_saved;
    // Every saved text one after another.
    std::string m_texts;
};
