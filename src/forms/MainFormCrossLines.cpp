#include "MainForm.h"
#include "SystemColors.h"
#include "TStringGrid.h"

#include <QAction>
#include <algorithm>

using namespace SystemColors;

void TFormMain::DBStringGridMouseMove(Qt::KeyboardModifiers, int x, int y)
{
    if (!m_state.CrossLinesOn)
        return;
    // Repainting the cells under the old lines is what wipes them out.
    RedrawCol(DBStringGrid, m_state.CrossCol);
    RedrawRow(DBStringGrid, m_state.CrossRow);

    TCanvas& canvas = DBStringGrid->Canvas();
    canvas.Pen.Style = TPenStyle::psDash;
    canvas.Pen.Mode = TPenMode::pmNotXor;
    canvas.Pen.Color = clInactiveCaption();
    canvas.Brush.Color = clWindow();

    // Row 0 and column 0 are fixed, so their cells give the edges of the last
    // fully visible column and row wherever the grid is scrolled.
    const TGridCoord topLeft = DBStringGrid->TopLeft();
    const int lastFullCol = topLeft.X + DBStringGrid->VisibleColCount() - 1;
    const int lastFullRow = topLeft.Y + DBStringGrid->VisibleRowCount() - 1;
    const int cornerX = std::min(x, DBStringGrid->CellRect(lastFullCol, 0).Right);
    const int cornerY = std::min(y, DBStringGrid->CellRect(0, lastFullRow).Bottom);

    canvas.MoveTo(0, cornerY);
    canvas.LineTo(cornerX, cornerY);
    canvas.LineTo(cornerX, 0);

    const TGridCoord corner = DBStringGrid->MouseCoord(cornerX, cornerY);
    m_state.CrossCol = corner.X;
    m_state.CrossRow = corner.Y;
}

void TFormMain::CrossLinesMenuItemClick()
{
    m_state.CrossLinesOn = CrossLinesMenuItem->isChecked();
    DBStringGrid->Repaint();
}
