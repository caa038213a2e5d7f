#include "ExtendedArithmeticScope.h"
#include "MainForm.h"
#include "TStringGrid.h"

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// How long one part of the count may keep the window from answering.
constexpr qint64 CountingSliceMs = 20;
// Rows counted between looks at the clock.
constexpr int RowsBetweenClockLooks = 64;

} // namespace

void TFormMain::UpdateSelectionFigures(bool cellsChanged)
{
    const TGridRect selection = DBStringGrid->Selection();
    const bool severalCells = DatabaseLoaded() && (selection.Left != selection.Right ||
                                                   selection.Top != selection.Bottom);
    if (!severalCells) {
        m_figuresTimer->stop();
        m_figures = FiguresCount();
        ShowFittedPanelText(FiguresPanel, QString());
        return;
    }
    if (!cellsChanged && selection == m_figures.selection)
        return;
    m_figures = FiguresCount{selection, selection.Top, SelectionFigures()};
    m_figuresTimer->start();
}

void TFormMain::CountSelectionFigures()
{
    QElapsedTimer clock;
    clock.start();
    const ExtendedArithmeticScope extended;
    const TableView& view = DBStringGrid->View();
    const TGridRect& selection = m_figures.selection;
    const int bottom = std::min(selection.Bottom, view.RowCount() - 1);
    std::vector<std::string_view> cells;
    for (int& row = m_figures.nextRow; row <= bottom;) {
        view.RowCells(row, cells);
        const int lastStored = std::min(selection.Right, static_cast<int>(cells.size()) - 1);
        for (int col = selection.Left; col <= lastStored; ++col)
            m_figures.figures.Add(cells[static_cast<std::size_t>(col)]);
        m_figures.figures.AddEmpty(selection.Right - std::max(lastStored, selection.Left - 1));
        ++row;
        if (row % RowsBetweenClockLooks == 0 && clock.elapsed() >= CountingSliceMs) {
            m_figuresTimer->start();
            return;
        }
    }
    ShowFittedPanelText(FiguresPanel, QString::fromStdString(m_figures.figures.Text()));
}
