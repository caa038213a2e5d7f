/*
 * Adds up a selection's figures in short slices, with the event loop running in between. Count
 * stores the selection and starts a zero-interval timer; its timeout runs CountPart, which goes on
 * from m_nextRow and either starts the timer again or emits the finished text. Clear drops a count
 * under way and emits an empty text.
 */
#include "SelectionFiguresCounter.h"

#include "ExtendedArithmeticScope.h"
#include "ShownTable.h"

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

SelectionFiguresCounter::SelectionFiguresCounter(QObject* parent)
    : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &SelectionFiguresCounter::CountPart);
}

void SelectionFiguresCounter::Count(const ShownTable& view, const TGridRect& selection,
                                    bool cellsChanged)
{
    if (selection.Left == selection.Right && selection.Top == selection.Bottom) {
        Clear();
        return;
    }
    // An unchanged selection keeps its running count or the text already sent.
    if (!cellsChanged && &view == m_view && selection == m_selection)
        return;
    m_view = &view;
    m_selection = selection;
    m_nextRow = selection.Top;
    m_figures = SelectionFigures();
    m_timer->start();
}

void SelectionFiguresCounter::Clear()
{
    // Stopped before m_view goes null, since CountPart uses the view without a check.
    m_timer->stop();
    m_view = nullptr;
    m_selection = {-1, -1, -1, -1};
    m_nextRow = 0;
    m_figures = SelectionFigures();
    emit FiguresChanged(QString());
}

void SelectionFiguresCounter::CountPart()
{
    QElapsedTimer clock;
    clock.start();
    const ExtendedArithmeticScope extended;
    const int bottom = std::min(m_selection.Bottom, m_view->RowCount() - 1);
    std::vector<std::string_view> cells;
    for (int& row = m_nextRow; row <= bottom;) {
        m_view->RowCells(row, cells);
        const int lastStored = std::min(m_selection.Right, static_cast<int>(cells.size()) - 1);
        for (int col = m_selection.Left; col <= lastStored; ++col)
            m_figures.Add(cells[static_cast<std::size_t>(col)]);
        // Columns past the stored cells count as empty. With columns 2 to 5 selected, a row of 4
        // cells adds 5 - 3 = 2, a row of 1 cell 5 - 1 = 4, the whole width.
        m_figures.AddEmpty(m_selection.Right - std::max(lastStored, m_selection.Left - 1));
        ++row;
        // The row is already advanced, so the next part starts on an uncounted one.
        if (row % RowsBetweenClockLooks == 0 && clock.elapsed() >= CountingSliceMs) {
            m_timer->start();
            return;
        }
    }
    emit FiguresChanged(QString::fromStdString(m_figures.Text()));
}
