#pragma once

#include "GridTypes.h"
#include "ShownTable.h"

#include <QString>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// text is turned into bytes once, folded by a per-byte table the program
// builds once, so a search compares bytes and decodes no cell.
class CellFinder {
public:
    CellFinder(const QString& text, FindOptions options);

    // Whether the cell's text matches; an empty search text matches nothing.
    bool Matches(std::string_view cell) const;
    // Whether the text holds the search text anywhere, even with Whole cell:
    // a row's text that does not holds no matching cell.
    bool Contains(std::string_view text) const;
    // The cell's text with every match replaced, left to right and not
    // overlapping (the whole text with Whole cell), in `replaced`; false,
    // leaving it as it was, when the cell does not match.
    bool Replace(std::string_view cell, std::string_view replacement, std::string& replaced) const;
    // Whether a stored cell of the row below column `end`, column 0 aside, matches.
    bool RowMatches(const GridRow& row, int end) const;

    // Searches the table's cells, fixed ones included but not row 0 and
    // column 0, which hold the editor's numbers, row by row from the cell
    // after `from` (before it, going backward), wrapping around at the end of
    // the table; `from` itself is looked at last. The time grows with the
    // bytes searched, not with their product with the search text's length.
    std::optional<FoundCell> Find(const ShownTable& data, TGridCoord from,
                                  FindDirection direction) const;

private:
    bool MatchesAt(const unsigned char* bytes) const;
    // Where the first match starts at or after `from`; npos when none does.
    std::size_t FindFrom(std::string_view text, std::size_t from) const;
    // The column of the first match in columns [first, last] of the row, in
    // the order of the direction; -1 when there is none.
    int FindInRow(const ShownTable& data, int row, int first, int last,
                  FindDirection direction) const;

    std::array<unsigned char, 256> m_fold{};
    std::vector<unsigned char> m_needle; // folded bytes
    std::vector<std::size_t> m_fallback; // where a partial match goes on after a mismatch
    // The bytes that fold to the needle's first, when they are few enough to
    // look for with memchr; empty otherwise.
    std::vector<unsigned char> m_firstBytes;
    bool m_wholeCell;
    bool m_searchable; // the text is not empty and every character has a byte
};
