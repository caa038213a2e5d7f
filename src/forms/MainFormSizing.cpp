#include "BusyCursor.h"
#include "MainForm.h"
#include "SystemColors.h"
#include "TStringGrid.h"
#include "TextMeasure.h"

#include <algorithm>

namespace {

constexpr int CellPadding = 5;

} // namespace

void TFormMain::AutoSizeGrid(TStringGrid& grid)
{
    const BusyCursor busy(this);
    const bool wasVisible = !grid.isHidden();
    grid.setVisible(false);
    const TextMeasure measure(grid.Canvas().Font.Font);
    // Every row and column holds cells, and any cell, an empty one too, needs
    // the font's height and 5 pixels of width: starting from those sizes
    // instead of 1 gives the same fit while only stored cells need fitting,
    // not the empty ones to the right of a row's last field.
    const int rowHeight = measure.Height() + CellPadding;
    for (int row = 0; row < grid.RowCount(); ++row)
        grid.SetRowHeights(row, rowHeight);
    for (int col = 0; col < grid.ColCount(); ++col)
        grid.SetColWidths(col, CellPadding);
    for (int row = 0; row < grid.RowCount(); ++row) {
        const int storedCells = std::min(grid.Data().Row(row).CellCount(), grid.ColCount());
        for (int col = 0; col < storedCells; ++col)
            FitCell(grid, measure, col, row);
    }
    grid.setVisible(wasVisible);
    // Hiding took the keyboard focus away.
    if (wasVisible)
        grid.setFocus(Qt::OtherFocusReason);
}

void TFormMain::FitCell(TStringGrid& grid, const TextMeasure& measure, int col, int row)
{
    const int width = measure.Width(grid.Cells(col, row)) + CellPadding;
    if (width > grid.ColWidths(col))
        grid.SetColWidths(col, width);
    const int height = measure.Height() + CellPadding;
    if (height > grid.RowHeights(row))
        grid.SetRowHeights(row, height);
}

void TFormMain::DBStringGridColBorderDblClick(int col)
{
    const TextMeasure measure(DBStringGrid->Canvas().Font.Font);
    int width = CellPadding;
    for (int row = 0; row < DBStringGrid->RowCount(); ++row)
        width = std::max(width, measure.Width(DBStringGrid->Cells(col, row)) + CellPadding);
    DBStringGrid->SetColWidths(col, width);
}

void TFormMain::FontMenuItemClick()
{
    DBFontDialog.Font = TFont{DBStringGrid->font(), SystemColors::clWindowText()};
    const TFont saved = DBFontDialog.Font;
    if (m_dialogs.ExecuteFont(DBFontDialog))
        DBStringGrid->Canvas().Font = DBFontDialog.Font;
    else
        DBStringGrid->Canvas().Font = saved;
    AutoSizeGrid(*DBStringGrid);
    RememberFont();
}

void TFormMain::DBFontDialogApply()
{
    DBStringGrid->Canvas().Font = DBFontDialog.Font;
    AutoSizeGrid(*DBStringGrid);
    RememberFont();
}
