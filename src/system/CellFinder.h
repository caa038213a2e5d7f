#pragma once

#include "GridTypes.h"

#include <QString>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

class GridData;

enum class FindDirection { Forward, Backward };

struct FindOptions {
    bool MatchCase = false;
    bool WholeCell = false; // the cell's whole text, not a part of it
};

struct FoundCell {
    TGridCoord Cell;
    bool Wrapped = false; // the search passed the end (or the start) of the table
};

// Finds text in the cells of a grid as the user reads them: cell bytes are
// Windows-1252, compared without case unless asked (so "ä" matches "Ä"). The
// text is turned into bytes and a per-byte folding table once, so a search
// compares bytes and decodes no cell.
class CellFinder {
public:
    CellFinder(const QString& text, FindOptions options);

    // Whether the cell's text matches; an empty search text matches nothing.
    bool Matches(std::string_view cell) const;

    // Searches the table's cells, fixed ones included but not row 0 and
    // column 0, which hold the editor's numbers, row by row from the cell
    // after `from` (before it, going backward), wrapping around at the end of
    // the table; `from` itself is looked at last. The time grows with the
    // bytes searched, not with their product with the search text's length.
    std::optional<FoundCell> Find(const GridData& data, TGridCoord from,
                                  FindDirection direction) const;

private:
    bool MatchesAt(const unsigned char* bytes) const;
    // Whether the text holds the search text anywhere.
    bool Contains(std::string_view text) const;
    // The column of the first match in columns [first, last] of the row, in
    // the order of the direction; -1 when there is none.
    int FindInRow(const GridData& data, int row, int first, int last,
                  FindDirection direction) const;

    std::array<unsigned char, 256> m_fold{};
    std::vector<unsigned char> m_needle; // folded bytes
    std::vector<std::size_t> m_fallback; // where a partial match goes on after a mismatch
    bool m_wholeCell;
    bool m_searchable; // the text is not empty and every character has a byte
};
