#pragma once

struct TGridCoord;
struct TGridRect;
class TStringGrid;

// Tells assistive technology what changed in a string grid, through the
// grid's table interface (StringGridAccessible). Each does nothing while no
// assistive technology listens, or when the grid has no table interface.
namespace GridAnnouncements {

// The current cell (when the grid has the focus) and the cells whose
// selection changed.
void SelectionChanged(TStringGrid& grid, TGridCoord oldCurrent, const TGridRect& oldSelection);
// The grid took the focus: its current cell has it.
void FocusIn(TStringGrid& grid);
// The texts of the block's cells changed.
void CellsChanged(TStringGrid& grid, const TGridRect& cells);
// Counts, fixed counts or all cells changed, or rows came or went.
void Reset(TStringGrid& grid);
void RowsInserted(TStringGrid& grid, int row, int count);
void RowsRemoved(TStringGrid& grid, int row, int count);

} // namespace GridAnnouncements
