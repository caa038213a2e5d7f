#include "BusyCursor.h"
#include "ColumnWidths.h"
#include "MainForm.h"
#include "SystemColors.h"
#include "TStringGrid.h"
#include "TableDocument.h"
#include "TextMeasure.h"

#include <algorithm>
#include <cstdint>
#include <vector>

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
    // the font's height and 5 pixels of width; a column is as wide as its
    // widest text, found in one pass over the cells' bytes.
    const int rowHeight = measure.Height() + CellPadding;
    for (int row = 0; row < grid.RowCount(); ++row)
        grid.SetRowHeights(row, rowHeight);
    const std::vector<std::int64_t> widest = WidestCellTexts(grid.Data(), measure.Advances());
    for (int col = 0; col < grid.ColCount(); ++col)
        grid.SetColWidths(col, measure.Width(widest[static_cast<std::size_t>(col)]) + CellPadding);
    grid.setVisible(wasVisible);
    // Hiding took the keyboard focus away.
    if (wasVisible)
        grid.setFocus(Qt::OtherFocusReason);
}

void TFormMain::FitRowNumberColumn()
{
    // Rows are numbered from the first data row down: the last number is the
    // longest. A wider column, fitted by hand, stays.
    const GridData& data = m_document->Data();
    if (data.RowCount() <= data.FixedRows())
        return;
    const TextMeasure measure(DBStringGrid->Canvas().Font.Font);
    const int width = measure.Width(data.Cell(0, data.RowCount() - 1)) + CellPadding;
    if (width > DBStringGrid->ColWidths(0))
        DBStringGrid->SetColWidths(0, width);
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
