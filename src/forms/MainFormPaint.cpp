#include "ChangeMarks.h"
#include "MainForm.h"
#include "SystemColors.h"
#include "TStringGrid.h"
#include "TableDocument.h"
#include "Win1252.h"

#include <algorithm>

using namespace SystemColors;

namespace {

// The columns or the rows on screen: the fixed ones and the scrolled ones
// from the top-left cell on, with the partly visible one after the last
// full one.
struct ShownLines {
    int fixedCount;
    int first;
    // Inclusive, and held below the grid's line count.
    int last;

    static ShownLines Cols(const TStringGrid& grid)
    {
        // With column 10 at the left and 5 fully visible, last is 15, the partly visible one; in a
        // grid of 13 columns it is 12.
        const int first = grid.TopLeft().X;
        return {grid.FixedCols(), first,
                std::min(first + grid.VisibleColCount(), grid.ColCount() - 1)};
    }
    static ShownLines Rows(const TStringGrid& grid)
    {
        const int first = grid.TopLeft().Y;
        return {grid.FixedRows(), first,
                std::min(first + grid.VisibleRowCount(), grid.RowCount() - 1)};
    }

    bool Contains(int index) const
    {
        // Lines scrolled out of sight between the fixed ones and first do not count, nor does -1,
        // the value for no marked row.
        return (index >= 0 && index < fixedCount) || (index >= first && index <= last);
    }
    // Scrolled ones first, each part from its far end back.
    template <typename Visit> void ForEach(Visit visit) const
    {
        for (int index = last; index >= first; --index)
            visit(index);
        for (int index = fixedCount - 1; index >= 0; --index)
            visit(index);
    }
};

// Reads on white, the selection, the marked row and the fixed cells alike.
const QColor ChangeMarkColor(224, 64, 0);

// A right triangle in the top-right corner, drawn a pixel row at a time.
void DrawChangeMark(TCanvas& canvas, const TRect& rect)
{
    const int size = std::clamp((rect.Bottom - rect.Top) / 3, 3, 7);
    canvas.Brush.Color = ChangeMarkColor;
    for (int line = 0; line < size; ++line)
        canvas.FillRect({std::max(rect.Right - size + line, rect.Left), rect.Top + line, rect.Right,
                         rect.Top + line + 1});
}

} // namespace

void TFormMain::DBStringGridDrawCell(TStringGrid& sender, int col, int row, const TRect& rect,
                                     TGridDrawState state)
{
    TCanvas& canvas = sender.Canvas();
    QColor background = clWindow();
    if (state.gdFixed)
        background = clBtnFace();
    if (row == m_state.MarkedRow)
        background = clMoneyGreen();
    if (state.gdSelected)
        background = clInactiveCaption();
    canvas.Brush.Color = background;
    canvas.FillRect(rect);
    QString text = DecodeWin1252(sender.Cells(col, row));
    // The column that decides the order first shows its direction by its number.
    if (row == 0 && m_document->IsSorted() && m_document->SortKeys().back().col == col)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) +
                SortArrow(m_document->SortKeys().back().direction);
    canvas.TextOut(rect.Left + 2, rect.Top + 2, text);
    if (state.gdFocused)
        canvas.DrawFocusRect(rect);

    const ChangeMarks& marks = m_document->Marks();
    const int tableRow = sender.View().TableRow(row);
    // An added row is marked in its number cell.
    const bool changed =
        m_state.ShowChangesOn && (marks.IsChanged(col, tableRow, sender.Cells(col, row)) ||
                                  (col == 0 && marks.IsAddedRow(tableRow)));
    const TRect ring{rect.Left - 1, rect.Top - 1, rect.Right + 1, rect.Bottom + 1};
    if (state.gdFixed) {
        canvas.Brush.Color = clBlack();
        canvas.FrameRect(ring);
        if (changed)
            DrawChangeMark(canvas, rect);
        DrawComparisonMarks(canvas, sender, col, row, rect);
        return;
    }
    canvas.Pen.Mode = TPenMode::pmCopy;
    canvas.Pen.Style = TPenStyle::psSolid;
    canvas.Pen.Color = clActiveBorder();
    canvas.MoveTo(ring.Left, rect.Bottom);
    canvas.LineTo(rect.Right, rect.Bottom);
    canvas.LineTo(rect.Right, ring.Top);
    canvas.Pen.Color =
        row == sender.FixedRows() && sender.FixedRows() > 0 ? clBlack() : clActiveBorder();
    canvas.LineTo(ring.Left, ring.Top);
    canvas.Pen.Color =
        col == sender.TopLeft().X && sender.FixedCols() > 0 ? clBlack() : clActiveBorder();
    canvas.LineTo(ring.Left, rect.Bottom);
    if (changed)
        DrawChangeMark(canvas, rect);
    DrawComparisonMarks(canvas, sender, col, row, rect);
}

void TFormMain::DBStringGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    const TGridCoord cell = DBStringGrid->MouseCoord(x, y);
    const int fixedCols = DBStringGrid->FixedCols();
    const int fixedRows = DBStringGrid->FixedRows();
    if (button == Qt::LeftButton) {
        if (cell.Y < fixedRows && cell.X >= fixedCols)
            DBStringGrid->SetSelection({cell.X, fixedRows, cell.X, DBStringGrid->RowCount() - 1});
        if (cell.X < fixedCols && cell.Y >= fixedRows)
            MarkRow(cell.Y);
        // Column 0 holds the row numbers; the others left of the data hold names.
        ChooseNameColumn(cell.X > 0 && cell.X < fixedCols ? cell.X : -1);
    }
    // The popup menu acts on what was clicked, as in a spreadsheet: outside
    // the selection, the clicked cell becomes current, or, for a frozen name
    // or heading cell, the data cell it stands for. Row 0 and column 0 hold
    // the editor's numbers and select nothing.
    if (button == Qt::RightButton && cell.X > 0 && cell.Y > 0) {
        const TGridRect selection = DBStringGrid->Selection();
        const bool inSelectedCols =
            cell.X < fixedCols || (cell.X >= selection.Left && cell.X <= selection.Right);
        const bool inSelectedRows =
            cell.Y < fixedRows || (cell.Y >= selection.Top && cell.Y <= selection.Bottom);
        if (!inSelectedCols || !inSelectedRows)
            DBStringGrid->MoveCurrent(std::max(cell.X, fixedCols), std::max(cell.Y, fixedRows));
    }
    UpdateEditCommands();
}

void TFormMain::MarkRow(int row)
{
    const int oldMarkedRow = m_state.MarkedRow;
    m_state.MarkedRow = row;
    m_markedTableRow = row >= 0 ? DBStringGrid->View().TableRow(row) : -1;
    RedrawRow(DBStringGrid, oldMarkedRow);
    RedrawRow(DBStringGrid, row);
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

// A row that is off screen needs no drawing now; it takes the current mark when it is next
// painted.
void TFormMain::RedrawRow(TStringGrid* grid, int row)
{
    if (grid != nullptr && ShownLines::Rows(*grid).Contains(row))
        ShownLines::Cols(*grid).ForEach([&](int col) { RedrawCell(grid, col, row); });
}

void TFormMain::RedrawCol(TStringGrid* grid, int col)
{
    if (grid != nullptr && ShownLines::Cols(*grid).Contains(col))
        ShownLines::Rows(*grid).ForEach([&](int row) { RedrawCell(grid, col, row); });
}
