#pragma once

#include "CellGrid.h"
#include "GridData.h"
#include "GridTypes.h"

#include <optional>

// A document's cells as the table rules change them: the data itself, and
// the block of cells written since the changes were last taken, so that the
// views repaint what changed and nothing else.
class TrackedCells : public CellGrid {
public:
    TrackedCells(int colCount, int rowCount, int fixedCols, int fixedRows);

    const GridData& Data() const override { return m_data; }
    void SetColCount(int count) override;
    void SetRowCount(int count) override;
    void SetFixedCols(int count) override;
    void SetFixedRows(int count) override;
    void SetCells(int col, int row, std::string_view text) override;
    void SetRowCells(int row, std::span<const CellText> cells) override;
    void AssignRow(int row, std::span<const std::string_view> cells) override;
    void AssignRows(int firstRow, std::vector<GridRow> rows,
                    std::shared_ptr<const void> bytes) override;
    void NumberRows(int firstRow) override;
    // Rows moved by an insertion or removal are not noted as changed: the
    // document tells its views of the rows themselves.
    void InsertRows(int row, RowBlock rows) override;
    RowBlock RemoveRows(int row, int count) override;
    void ClearCells();

    // The block that holds every cell written since the last call; nullopt
    // when none was.
    std::optional<TGridRect> TakeChangedCells();

private:
    void Widen(int left, int right, int row);

    GridData m_data;
    std::optional<TGridRect> m_changed;
};
