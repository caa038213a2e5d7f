/*
 * Fits column widths and row heights to the cell texts, and does so again whenever the font dialog
 * applies, accepts or cancels a font. The canvas font must be set before AutoSizeGrid, which
 * measures with it.
 */
#include "MainForm.h"
#include "TStringGrid.h"
#include "TextMeasure.h"

namespace {

constexpr int CellPadding = 5;

} // namespace

void TFormMain::AutoSizeGrid(TStringGrid& grid)
{
    const bool wasVisible = !grid.isHidden();
    grid.setVisible(false);
    // FitCell dereferences this, so it works only between here and the reset below.
    m_fitMeasure = std::make_unique<TextMeasure>(grid.Canvas().Font.Font);
    // Sizes start at 1 because FitCell only enlarges: texts 30 and 42 wide end in a column of 47.
    for (int row = 0; row < grid.RowCount(); ++row)
        grid.SetRowHeights(row, 1);
    for (int col = 0; col < grid.ColCount(); ++col)
        grid.SetColWidths(col, 1);
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col)
            FitCell(grid, col, row);
    }
    m_fitMeasure.reset();
    grid.setVisible(wasVisible);
}

void TFormMain::FitCell(TStringGrid& grid, int col, int row)
{
    const TextMeasure& measure = *m_fitMeasure;
    const int width = measure.Width(grid.Cells(col, row)) + CellPadding;
    if (width > grid.ColWidths(col))
        grid.SetColWidths(col, width);
    const int height = measure.Height() + CellPadding;
    if (height > grid.RowHeights(row))
        grid.SetRowHeights(row, height);
}

void TFormMain::FontMenuItemClick()
{
    DBFontDialog.Font = TFont{DBStringGrid->font(), palette().color(QPalette::WindowText)};
    // Apply may already have changed the grid's font, so cancelling sets this copy and fits the
    // cells again.
    const TFont saved = DBFontDialog.Font;
    if (m_dialogs.ExecuteFont(DBFontDialog))
        DBStringGrid->Canvas().Font = DBFontDialog.Font;
    else
        DBStringGrid->Canvas().Font = saved;
    AutoSizeGrid(*DBStringGrid);
}

void TFormMain::DBFontDialogApply()
{
    DBStringGrid->Canvas().Font = DBFontDialog.Font;
    AutoSizeGrid(*DBStringGrid);
}
