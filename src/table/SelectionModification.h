#pragma once

#include "CellChanges.h"
#include "GridTypes.h"
#include "ModifyArithmetic.h"
#include "ShownTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class GridData;

// The new texts the Modify operation gives the numeric cells of a selection.
// Every new text is computed before any cell is written, so a result out of
// range leaves the whole table as it was, and the order in which the cells
// are visited cannot show.
class SelectionModification {
public:
    // Applies the operation with the value to every cell of the selection
    // (bounds inclusive, in shown rows). nullopt as soon as one cell's result
    // is out of range; that cell, in shown rows, goes to outOfRange if given.
    static std::optional<SelectionModification>
    Compute(const ShownTable& cells, const TGridRect& selection, ModifyOperationType operation,
            long double value, TGridCoord* outOfRange = nullptr);

    // Cells of the selection, numeric or not.
    long long VisitedCount() const { return m_visitedCount; }
    // Numeric cells, each of which gets a new text (perhaps its old one).
    long long ModifiedCount() const { return static_cast<long long>(m_newTexts.size()); }

    // The cells whose new text differs from their text in cells, with both
    // texts, by table row; cells must be the table the modification was
    // computed from.
    CellChanges Changes(const GridData& cells) const;

private:
    struct NewText {
        int col;
        int row;              // in the table
        std::uint32_t offset; // into m_texts
        std::uint32_t length;
    };

    long long m_visitedCount = 0;
    // Row by row, left to right within a row.
    std::vector<NewText> m_newTexts;
    // All new texts one after another: one growing buffer, not a string per cell.
    std::string m_texts;
};
