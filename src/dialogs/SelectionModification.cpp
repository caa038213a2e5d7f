/*
 * Changes a grid selection in two phases: Compute works out the new texts without touching the
 * grid, and WriteTo then stores them. A single out-of-range result makes Compute return nullopt,
 * so no part of the selection is written.
 */
#include "SelectionModification.h"

#include "GridData.h"
#include "TStringGrid.h"

#include <string_view>

std::optional<SelectionModification> SelectionModification::Compute(const GridData& cells,
                                                                    const TGridRect& selection,
                                                                    ModifyOperationType operation,
                                                                    long double value)
{
    // Row by row, because each row's cells share one buffer and are written
    // together.
    SelectionModification modification;
    for (int row = selection.Top; row <= selection.Bottom; ++row) {
        for (int col = selection.Left; col <= selection.Right; ++col) {
            const CellModification cell = ModifyCellText(cells.Cell(col, row), operation, value);
            if (cell.kind == CellModification::Kind::OutOfRange)
                return std::nullopt;
            if (cell.kind == CellModification::Kind::Changed) {
                // Holds an offset rather than a view, because m_texts may reallocate as it grows:
                // "10" then "250" give offset 0, length 2 and offset 2, length 3.
                modification.m_newTexts.push_back(
                    {col, row, static_cast<std::uint32_t>(modification.m_texts.size()),
                     static_cast<std::uint32_t>(cell.newText.size())});
                modification.m_texts += cell.newText;
            }
            // Unchanged cells count too, which lets the caller report how many were skipped.
            ++modification.m_visitedCount;
        }
    }
    return modification;
}

void SelectionModification::WriteTo(TStringGrid& grid) const
{
    const std::string_view texts = m_texts;
    std::vector<CellText> rowCells;
    for (auto newText = m_newTexts.begin(); newText != m_newTexts.end();) {
        const int row = newText->row;
        rowCells.clear();
        // Compute's row order keeps a row's entries adjacent, so one pass collects them for a
        // single SetRowCells call.
        for (; newText != m_newTexts.end() && newText->row == row; ++newText)
            rowCells.push_back({newText->col, texts.substr(newText->offset, newText->length)});
        grid.SetRowCells(row, rowCells);
    }
}
