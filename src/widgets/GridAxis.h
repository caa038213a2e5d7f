#pragma once

#include <span>
#include <utility>
#include <vector>

// One axis of a grid on screen, columns or rows alike: the size of each
// column (or row), how many there are and how many of them are fixed, the first scrolled one shown
// after the fixed ones, and the client's extent along the axis. Each column
// is followed by a grid line. It maps coordinates to columns and back
// without a widget; it views sizes, which must outlive it.
class GridAxis {
public:
    static constexpr int LineWidth = 1;

    // One column on screen: its index and its extent [start, end), cut at the
    // client's edge.
    struct Span {
        int index;
        int start;
        int end;

        bool operator==(const Span&) const = default;
    };

    // sizes holds count sizes at least.
    GridAxis(std::span<const int> sizes, int count, int fixedCount, int first, int clientExtent)
        : m_sizes(sizes), m_count(count), m_fixedCount(fixedCount), m_first(first),
          m_clientExtent(clientExtent)
    {
    }

    int Count() const { return m_count; }
    // Where the fixed columns end, their lines included.
    int FixedExtent() const;
    // The scrolled columns shown in full from the first on; at least 1.
    int VisibleCount() const;
    // The smallest first column that still shows `last` in full.
    int FirstToShowUpTo(int last) const;
    // The extent on screen of a column; empty when it is not on screen.
    std::pair<int, int> ExtentOnScreen(int index) const;
    // The column at a coordinate (a point on the line after a column belongs
    // to it); -1 past the last column.
    int CellAt(int coordinate) const;
    // The column a drag to the coordinate selects: the one beyond the edge of
    // the scrolled columns when the coordinate is past it.
    int DragTarget(int coordinate) const;
    // The fixed columns, then the scrolled ones from the first, up to the
    // client's edge.
    std::vector<Span> SpansOnScreen() const;

private:
    int Size(int index) const { return m_sizes[static_cast<std::size_t>(index)]; }

    std::span<const int> m_sizes;
    int m_count;
    int m_fixedCount;
    int m_first;
    int m_clientExtent;
};
