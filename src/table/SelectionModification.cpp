#include "SelectionModification.h"

#include "GridData.h"
#include "ShownTable.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// The cells of the selection that hold any text: an upper bound of its
// numeric cells, found with one look per row, so that the list of new texts
// is allocated once instead of being copied as it grows.
std::size_t StoredCellCount(const ShownTable& cells, const TGridRect& selection)
{
    std::size_t count = 0;
    const int bottom = std::min(selection.Bottom, cells.RowCount() - 1);
    for (int row = std::max(selection.Top, 0); row <= bottom; ++row) {
        const int lastStored = std::min(selection.Right, cells.Row(row).CellCount() - 1);
        count += static_cast<std::size_t>(std::max(lastStored - selection.Left + 1, 0));
    }
    return count;
}

} // namespace

std::optional<SelectionModification> SelectionModification::Compute(const ShownTable& cells,
                                                                    const TGridRect& selection,
                                                                    ModifyOperationType operation,
                                                                    long double value,
                                                                    TGridCoord* outOfRange)
{
    // Row by row, because each row's cells share one buffer and are written
    // together.
    SelectionModification modification;
    modification.m_newTexts.reserve(StoredCellCount(cells, selection));
    std::vector<std::string_view> rowCells;
    for (int row = selection.Top; row <= selection.Bottom; ++row) {
        // One pass over the row instead of a look for each cell.
        cells.RowCells(row, rowCells);
        const int tableRow = cells.TableRow(row);
        const auto cellAt = [&](int col) {
            return col >= 0 && col < static_cast<int>(rowCells.size())
                       ? rowCells[static_cast<std::size_t>(col)]
                       : std::string_view();
        };
        for (int col = selection.Left; col <= selection.Right; ++col) {
            const CellModification cell = ModifyCellText(cellAt(col), operation, value);
            if (cell.kind == CellModification::Kind::OutOfRange) {
                if (outOfRange != nullptr)
                    *outOfRange = {col, row};
                return std::nullopt;
            }
            if (cell.kind == CellModification::Kind::Changed) {
                modification.m_newTexts.push_back(
                    {col, tableRow, static_cast<std::uint32_t>(modification.m_texts.size()),
                     static_cast<std::uint32_t>(cell.newText.size())});
                modification.m_texts += cell.newText;
            }
            ++modification.m_visitedCount;
        }
    }
    return modification;
}

CellChanges SelectionModification::Changes(const GridData& cells) const
{
    const std::string_view texts = m_texts;
    CellChanges changes;
    // Old texts are about as long as the new ones.
    changes.Reserve(m_newTexts.size(), 2 * m_texts.size());
    for (const NewText& newText : m_newTexts)
        changes.Add(newText.col, newText.row, cells.Cell(newText.col, newText.row),
                    texts.substr(newText.offset, newText.length));
    return changes;
}
