/*
 * Paints the grid's cells, handles clicks on its fixed cells and repaints single cells, rows or
 * columns between the grid's own paints. RedrawRow and RedrawCol pick the cells in view and pass
 * them to RedrawCell, which rebuilds the draw state and calls the grid's OnDrawCell handler. The
 * marked row lives in m_state, where the drawing code reads it.
 */
#include "MainForm.h"
#include "SystemColors.h"
#include "TStringGrid.h"
#include "Win1252.h"

#include <algorithm>

using namespace SystemColors;

void TFormMain::DBStringGridDrawCell(TStringGrid& sender, int col, int row, const TRect& rect,
                                     TGridDrawState state)
{
    TCanvas& canvas = sender.Canvas();
    QColor background = clWindow();
    if (state.gdFixed)
        background = clBtnFace();
    // The later test wins: the mark covers the fixed colour, and a selected cell hides the mark.
    if (row == m_state.MarkedRow)
        background = clMoneyGreen();
    if (state.gdSelected)
        background = clInactiveCaption();
    canvas.Brush.Color = background;
    canvas.FillRect(rect);
    canvas.TextOut(rect.Left + 2, rect.Top + 2, DecodeWin1252(sender.Cells(col, row)));
    if (state.gdFocused)
        canvas.DrawFocusRect(rect);

    // One pixel outside the cell on each side: a cell from 10 to 50 gets a ring from 9 to 51.
    // Lines of neighbouring cells can therefore overlap, and the one drawn last shows.
    const TRect ring{rect.Left - 1, rect.Top - 1, rect.Right + 1, rect.Bottom + 1};
    if (state.gdFixed) {
        canvas.Brush.Color = clBlack();
        canvas.FrameRect(ring);
        return;
    }
    canvas.Pen.Mode = TPenMode::pmCopy;
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Pen.Color = clActiveBorder();
    // The pen goes round from the bottom left: bottom, right, top, left. Its colour changes before
    // the last two sides, which turn black where the cell borders the fixed rows or columns.
    canvas.MoveTo(ring.Left, rect.Bottom);
    canvas.LineTo(rect.Right, rect.Bottom);
    canvas.LineTo(rect.Right, ring.Top);
    canvas.Pen.Color =
        row == sender.FixedRows() && sender.FixedRows() > 0 ? clBlack() : clActiveBorder();
    canvas.LineTo(ring.Left, ring.Top);
    canvas.Pen.Color =
        col == sender.TopLeft().X && sender.FixedCols() > 0 ? clBlack() : clActiveBorder();
    canvas.LineTo(ring.Left, rect.Bottom);
}

void TFormMain::DBStringGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    const TGridCoord cell = DBStringGrid->MouseCoord(x, y);
    if (button == Qt::LeftButton) {
        const int fixedCols = DBStringGrid->FixedCols();
        const int fixedRows = DBStringGrid->FixedRows();
        // A click on a fixed row selects the column's data cells, one on a fixed column marks the
        // row; the corner, fixed both ways, does neither.
        if (cell.Y < fixedRows && cell.X >= fixedCols)
            DBStringGrid->SetSelection({cell.X, fixedRows, cell.X, DBStringGrid->RowCount() - 1});
        if (cell.X < fixedCols && cell.Y >= fixedRows) {
            const int oldMarkedRow = m_state.MarkedRow;
            // Set before either row is redrawn, since drawing compares with it: the old row loses
            // its colour and the new one gains it.
            m_state.MarkedRow = cell.Y;
            RedrawRow(DBStringGrid, oldMarkedRow);
            RedrawRow(DBStringGrid, cell.Y);
        }
    }
    UpdateEditCommands();
}

void TFormMain::RedrawCell(TStringGrid* grid, int col, int row)
{
    if (grid == nullptr || !grid->OnDrawCell)
        return;
    const TRect rect = grid->CellRect(col, row);
    if (rect.IsEmpty())
        return;
    // Unlike the grid's own paint, the focus mark does not ask for the input focus.
    TGridDrawState state;
    state.gdFocused = col == grid->Col() && row == grid->Row();
    state.gdFixed = col < grid->FixedCols() || row < grid->FixedRows();
    state.gdSelected = grid->Selection().Contains(col, row);
    grid->OnDrawCell(*grid, col, row, rect, state);
}

void TFormMain::RedrawRow(TStringGrid* grid, int row)
{
    if (grid == nullptr)
        return;
    const TGridCoord topLeft = grid->TopLeft();
    // Fixed rows do not scroll and skip this test. A row of -1, meaning no mark, enters it and
    // returns as lying above the top row.
    if (row < 0 || row >= grid->FixedRows()) {
        // With top row 10 and 5 full rows, 15 is the partly visible one; the last row of the grid
        // caps it.
        const int lastRow = std::min(topLeft.Y + grid->VisibleRowCount(), grid->RowCount() - 1);
        if (row < topLeft.Y || row > lastRow)
            return;
    }
    // The partly visible column after the last full one is repainted too.
    const int lastCol = std::min(topLeft.X + grid->VisibleColCount(), grid->ColCount() - 1);
    for (int col = lastCol; col >= topLeft.X; --col)
        RedrawCell(grid, col, row);
    // Fixed cells come last so that their black frames stay on top of the lines drawn by the data
    // cells.
    for (int col = grid->FixedCols() - 1; col >= 0; --col)
        RedrawCell(grid, col, row);
}

void TFormMain::RedrawCol(TStringGrid* grid, int col)
{
    if (grid == nullptr)
        return;
    const TGridCoord topLeft = grid->TopLeft();
    if (col < 0 || col >= grid->FixedCols()) {
        const int lastCol = std::min(topLeft.X + grid->VisibleColCount(), grid->ColCount() - 1);
        if (col < topLeft.X || col > lastCol)
            return;
    }
    const int lastRow = std::min(topLeft.Y + grid->VisibleRowCount(), grid->RowCount() - 1);
    // Same order as in RedrawRow, from the far end back, with the fixed cells last.
    for (int row = lastRow; row >= topLeft.Y; --row)
        RedrawCell(grid, col, row);
    for (int row = grid->FixedRows() - 1; row >= 0; --row)
        RedrawCell(grid, col, row);
}
