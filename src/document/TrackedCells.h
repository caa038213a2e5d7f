#pragma once

#include "GridTypes.h"
#include "PlainGrid.h"

#include <optional>

// A document's cells as the table rules change them: the data itself, and
// the block of cells written since the changes were last taken, so that the
// views repaint what changed and nothing else.
class TrackedCells : public PlainGrid {
public:
    using PlainGrid::PlainGrid;

    void SetCells(int col, int row, std::string_view text) override;
    void SetRowCells(int row, std::span<const CellText> cells) override;
    void AssignRow(int row, std::span<const std::string_view> cells) override;
    void AssignRows(int firstRow, std::vector<GridRow> rows,
                    std::shared_ptr<const void> bytes) override;
    void NumberRows(int firstRow) override;
    // Rows moved by an insertion or removal (PlainGrid's InsertRows and
    // RemoveRows) are not noted as changed: the document tells its views of
    // the rows themselves.
    void ClearCells();

    // The block that holds every cell written since the last call; nullopt
    // when none was.
    std::optional<TGridRect> TakeChangedCells();

private:
    void Widen(int left, int right, int row);

    std::optional<TGridRect> m_changed;
};
