/*
 * Converts between cell indices and client coordinates by adding up sizes, with one line after
 * each cell. Fixed cells are laid out from 0 and the scrolled ones, from m_first on, start at
 * FixedExtent(); those scrolled past take no room. Nothing is cached, so each call walks the sizes
 * again.
 */
#include "GridAxis.h"

#include <algorithm>

int GridAxis::FixedExtent() const
{
    int extent = 0;
    for (int i = 0; i < m_fixedCount; ++i)
        extent += Size(i) + LineWidth;
    return extent;
}

int GridAxis::VisibleCount() const
{
    int visible = 0;
    int start = FixedExtent();
    for (int i = m_first; i < Count(); ++i) {
        const int end = start + Size(i);
        // Only the cell itself has to fit; its line may fall beyond the edge.
        if (end > m_clientExtent)
            break;
        ++visible;
        start = end + LineWidth;
    }
    // A first cell too large for the client still counts, so DragTarget() can move past it.
    return std::max(visible, 1);
}

// Walks back from `last` while the cells fit. With sizes of 20, one fixed cell and an extent of
// 84, the room is 63: cells 5, 4 and 3 use 62, so the result for 5 is 3.
int GridAxis::FirstToShowUpTo(int last) const
{
    const int room = m_clientExtent - FixedExtent();
    int first = last;
    int used = Size(last);
    while (first > m_fixedCount) {
        const int next = used + LineWidth + Size(first - 1);
        if (next > room)
            break;
        used = next;
        --first;
    }
    return first;
}

std::pair<int, int> GridAxis::ExtentOnScreen(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_sizes.size()) ||
        (index >= m_fixedCount && index < m_first))
        return {0, 0};
    int start = 0;
    if (index < m_fixedCount) {
        for (int i = 0; i < index; ++i)
            start += Size(i) + LineWidth;
    }
    else {
        start = FixedExtent();
        for (int i = m_first; i < index && start < m_clientExtent; ++i)
            start += Size(i) + LineWidth;
    }
    if (start >= m_clientExtent)
        return {0, 0};
    return {start, std::min(start + Size(index), m_clientExtent)};
}

int GridAxis::CellAt(int coordinate) const
{
    const int fixedEnd = FixedExtent();
    const bool inFixed = coordinate < fixedEnd;
    int start = inFixed ? 0 : fixedEnd;
    const int end = inFixed ? m_fixedCount : Count();
    for (int i = inFixed ? 0 : m_first; i < end; ++i) {
        // The line counts as part of its cell: a first cell of size 20 covers coordinates 0 to 20.
        start += Size(i) + LineWidth;
        if (start > coordinate)
            return i;
    }
    return -1;
}

int GridAxis::DragTarget(int coordinate) const
{
    // One step back from the first scrolled cell, but never into the fixed ones.
    if (coordinate < FixedExtent())
        return std::max(m_fixedCount, m_first - 1);
    if (coordinate >= m_clientExtent)
        return std::min(Count() - 1, m_first + VisibleCount());
    const int cell = CellAt(coordinate);
    return cell < 0 ? Count() - 1 : cell;
}

std::vector<GridAxis::Span> GridAxis::SpansOnScreen() const
{
    std::vector<Span> spans;
    int start = 0;
    // Both loops share `start`, so the scrolled cells continue where the fixed ones ended; false
    // stops the loop at the edge.
    const auto add = [&](int index) {
        if (start >= m_clientExtent)
            return false;
        const int end = start + Size(index);
        spans.push_back({index, start, std::min(end, m_clientExtent)});
        start = end + LineWidth;
        return true;
    };
    for (int i = 0; i < m_fixedCount && add(i); ++i) {
    }
    for (int i = m_first; i < Count() && add(i); ++i) {
    }
    return spans;
}
