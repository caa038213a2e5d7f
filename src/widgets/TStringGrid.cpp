/*
 * Shows a table as a scrolling grid of cells, with selection by mouse and keyboard. Cells are
 * painted by OnDrawCell into m_image; paintEvent first redraws the part held in m_pendingCells and
 * then copies the image to the viewport, so what is drawn on the canvas between paints stays until
 * the cells under it are redrawn. Changes of size, count or scroll position end in LayoutChanged,
 * while moves of the selection go through InvalidateSelectionChange. Column and row geometry comes
 * from ColAxis and RowAxis, and GridAnnouncements is told once the new state is in place.
 */
#include "TStringGrid.h"

#include "DataEdge.h"
#include "GridAnnouncements.h"
#include "SystemColors.h"
#include "Win1252.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

constexpr int DragScrollInterval = 50; // ms
const QColor FixedLineColor = Qt::black;
const QColor LineColor(192, 192, 192);
// How far from a column border a press still grabs it, and the narrowest a
// drag makes a column: as wide as an empty cell after a fit.
constexpr int BorderGrip = 3;
constexpr int MinDraggedColWidth = 5;

// What the grid shows until it is given data: one empty cell.
const GridData& NoData()
{
    static const GridData empty(1, 1, 0, 0);
    return empty;
}

} // namespace

TStringGrid::TStringGrid(QWidget* parent)
    : QAbstractScrollArea(parent), m_view(NoData()), m_colWidths(1, DefaultColWidth),
      m_rowHeights(1, DefaultRowHeight), m_canvas(&m_image), m_dragScrollTimer(new QTimer(this))
{
    Color = SystemColors::clWindow();
    setFocusPolicy(Qt::StrongFocus);
    // Dead keys and input methods compose characters that arrive as
    // input-method events, not as key presses.
    setAttribute(Qt::WA_InputMethodEnabled);
    // Moves must arrive with no button down too, so that the cursor can change over a column
    // border.
    viewport()->setMouseTracking(true);
    // Qt then skips clearing the background, so paintEvent has to cover the exposed area itself;
    // it does so with an image as large as the viewport.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // The bars count cells, not pixels: one step is one column or row.
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);
    m_dragScrollTimer->setObjectName(QStringLiteral("DragScrollTimer"));
    m_dragScrollTimer->setInterval(DragScrollInterval);
    // A mouse held still outside the cells sends no moves, so the timer repeats the last position
    // to keep the scrolling going.
    connect(m_dragScrollTimer, &QTimer::timeout, this, [this] { DragSelectTo(m_dragPos); });
    // Drawing from outside a paint has to reach the screen. While PaintCells draws, the update is
    // held back, as each paint would otherwise ask for the next.
    m_canvas.OnChange = [this] {
        if (!m_paintingCells)
            viewport()->update();
    };
}

TStringGrid::~TStringGrid()
{
    // The painter must end while the image it draws on still exists.
    m_canvas.Flush();
}

void TStringGrid::FixedCountChanged()
{
    m_current = m_anchor = {FixedCols(), FixedRows()};
    m_topLeft = m_current;
    LayoutChanged();
    GridAnnouncements::Reset(*this);
}

void TStringGrid::ShowData(const ShownTable& view)
{
    m_view = view;
    DataReset();
}

void TStringGrid::ShowData(const ShownTable& view, TGridPlace place)
{
    m_view = view;
    m_colWidths = std::move(place.colWidths);
    m_rowHeights = std::move(place.rowHeights);
    // Saved sizes may not match the new table: surplus ones are cut and lacking ones get the
    // default. At least one entry is kept.
    m_colWidths.resize(static_cast<std::size_t>(std::max(ColCount(), 1)), DefaultColWidth);
    m_rowHeights.resize(static_cast<std::size_t>(std::max(RowCount(), 1)), DefaultRowHeight);
    m_topLeft = place.topLeft;
    m_current = place.current;
    m_anchor = place.anchor;
    ClampCurrentToBounds();
    LayoutChanged();
    GridAnnouncements::Reset(*this);
}

TGridPlace TStringGrid::Place() const
{
    return {m_colWidths, m_rowHeights, m_topLeft, m_current, m_anchor};
}

void TStringGrid::DataReset()
{
    m_colWidths.resize(static_cast<std::size_t>(std::max(ColCount(), 1)), DefaultColWidth);
    m_rowHeights.resize(static_cast<std::size_t>(std::max(RowCount(), 1)), DefaultRowHeight);
    FixedCountChanged();
    Invalidate();
}

void TStringGrid::RowsReset()
{
    // Every row is as high as the others after a fit.
    const int height = m_rowHeights.back();
    // Existing rows keep their height and only new ones take this value. Reading back() needs a
    // non-empty vector, which the lower limit of 1 in each resize maintains.
    m_rowHeights.resize(static_cast<std::size_t>(std::max(RowCount(), 1)), height);
    ClampCurrentToBounds();
    LayoutChanged();
    GridAnnouncements::Reset(*this);
}

void TStringGrid::CellsChanged(const TGridRect& cells)
{
    GridAnnouncements::CellsChanged(*this, cells);
    if (isHidden())
        return; // shown again with a full repaint
    // A changed text may run on into the cells to its right.
    const QRect area = ScreenRect({cells.Left, cells.Top, ColCount() - 1, cells.Bottom});
    if (!area.isEmpty())
        InvalidateRowFrom(area.left(), area.top(), area.top() + area.height());
}

// Both steps are needed: m_pendingCells says what paintEvent redraws in the image, and update()
// makes Qt call it. With update() alone the old image would be copied again.
void TStringGrid::InvalidateRowFrom(int left, int top, int bottom)
{
    const QRect area(left, top, viewport()->width() - left, bottom - top);
    m_pendingCells += area;
    viewport()->update(area);
}

void TStringGrid::RowsInserted(int row, int count)
{
    if (count <= 0)
        return;
    const auto at =
        static_cast<std::size_t>(std::clamp(row, 0, static_cast<int>(m_rowHeights.size())));
    // New rows take the height of the row they push down or, at the end, of the last row: heights
    // {18, 30} with 2 rows inserted at 2 become {18, 30, 30, 30}.
    const int height = m_rowHeights.empty() ? DefaultRowHeight
                                            : m_rowHeights[std::min(at, m_rowHeights.size() - 1)];
    m_rowHeights.insert(m_rowHeights.begin() + static_cast<std::ptrdiff_t>(at),
                        static_cast<std::size_t>(count), height);
    ClampCurrentToBounds();
    LayoutChanged();
    GridAnnouncements::RowsInserted(*this, row, count);
}

// The view must already be without the rows: the resize follows RowCount(), so a stale count would
// add default heights back. A count past the end is cut, so taking 5 rows from row 8 of 10 removes
// 2.
void TStringGrid::RowsRemoved(int row, int count)
{
    const int size = static_cast<int>(m_rowHeights.size());
    row = std::clamp(row, 0, size);
    count = std::clamp(count, 0, size - row);
    if (count == 0)
        return;
    m_rowHeights.erase(m_rowHeights.begin() + row, m_rowHeights.begin() + row + count);
    m_rowHeights.resize(static_cast<std::size_t>(std::max(RowCount(), 1)), DefaultRowHeight);
    ClampCurrentToBounds();
    LayoutChanged();
    GridAnnouncements::RowsRemoved(*this, row, count);
}

void TStringGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= ColCount())
        return;
    m_colWidths[static_cast<std::size_t>(col)] = std::max(width, 0);
    LayoutChanged();
}

void TStringGrid::SetRowHeights(int row, int height)
{
    if (row < 0 || row >= RowCount())
        return;
    m_rowHeights[static_cast<std::size_t>(row)] = std::max(height, 0);
    LayoutChanged();
}

// Limits scrolling between the first data cell and the position that just shows the last one.
// std::clamp needs its lower bound not to exceed the upper, hence the inner max.
TGridCoord TStringGrid::ClampedTopLeft(TGridCoord topLeft) const
{
    return {std::clamp(topLeft.X, FixedCols(), std::max(FixedCols(), MaxTopLeftCol())),
            std::clamp(topLeft.Y, FixedRows(), std::max(FixedRows(), MaxTopLeftRow()))};
}

void TStringGrid::SetTopLeft(TGridCoord topLeft)
{
    const TGridCoord clamped = ClampedTopLeft(topLeft);
    if (clamped == m_topLeft)
        return;
    m_topLeft = clamped;
    LayoutChanged();
}

GridAxis TStringGrid::ColAxis() const
{
    return {m_colWidths, ColCount(), FixedCols(), m_topLeft.X, viewport()->width()};
}

GridAxis TStringGrid::RowAxis() const
{
    return {m_rowHeights, RowCount(), FixedRows(), m_topLeft.Y, viewport()->height()};
}

int TStringGrid::VisibleColCount() const
{
    return ColAxis().VisibleCount();
}

int TStringGrid::VisibleRowCount() const
{
    return RowAxis().VisibleCount();
}

int TStringGrid::MaxTopLeftCol() const
{
    return ColAxis().FirstToShowUpTo(ColCount() - 1);
}

int TStringGrid::MaxTopLeftRow() const
{
    return RowAxis().FirstToShowUpTo(RowCount() - 1);
}

// Targets off the grid are clamped: with 1 fixed column, a step left from column 1 asks for 0 and
// stays at 1. With extend the anchor stays put and the selection stretches from it. Scrolling
// comes before the invalidation, because ScreenRect works with the current scroll position.
void TStringGrid::MoveCurrent(int col, int row, bool extend)
{
    const TGridRect oldSelection = Selection();
    const TGridCoord oldCurrent = m_current;
    m_current = {std::clamp(col, FixedCols(), ColCount() - 1),
                 std::clamp(row, FixedRows(), RowCount() - 1)};
    if (!extend)
        m_anchor = m_current;
    ScrollIntoView(m_current.X, m_current.Y);
    InvalidateSelectionChange(oldSelection, oldCurrent);
    GridAnnouncements::SelectionChanged(*this, oldCurrent, oldSelection);
}

// The anchor may lie on any side of the current cell: anchor (4, 6) and current (2, 9) give {2, 6,
// 4, 9}.
TGridRect TStringGrid::Selection() const
{
    return {std::min(m_anchor.X, m_current.X), std::min(m_anchor.Y, m_current.Y),
            std::max(m_anchor.X, m_current.X), std::max(m_anchor.Y, m_current.Y)};
}

// Takes the block as it is, with no clamping and no scrolling. Its bottom-right cell becomes the
// current one.
void TStringGrid::SetSelection(const TGridRect& selection)
{
    const TGridRect oldSelection = Selection();
    const TGridCoord oldCurrent = m_current;
    m_anchor = {selection.Left, selection.Top};
    m_current = {selection.Right, selection.Bottom};
    InvalidateSelectionChange(oldSelection, oldCurrent);
    GridAnnouncements::SelectionChanged(*this, oldCurrent, oldSelection);
}

// The exclusive-or leaves only what joined or left the selection: growing from columns 2-3 to 2-4
// in one row marks column 4. The old and new current cells are added because they may lie in both
// selections and still lose or gain the focused look.
void TStringGrid::InvalidateSelectionChange(const TGridRect& oldSelection, TGridCoord oldCurrent)
{
    // Only these cells change their look; repainting the rest would also wipe
    // out lines drawn on the canvas while the selection is dragged.
    const QRegion changed = QRegion(ScreenRect(oldSelection)).xored(ScreenRect(Selection())) +
                            ScreenRect({oldCurrent.X, oldCurrent.Y, oldCurrent.X, oldCurrent.Y}) +
                            ScreenRect({m_current.X, m_current.Y, m_current.X, m_current.Y});
    m_pendingCells += changed;
    viewport()->update(changed);
}

// Needs at least one data column and one data row, since std::clamp requires FixedCols() <=
// ColCount() - 1 and the same for rows.
void TStringGrid::ClampCurrentToBounds()
{
    const auto clampCoord = [this](TGridCoord c) {
        return TGridCoord{std::clamp(c.X, FixedCols(), ColCount() - 1),
                          std::clamp(c.Y, FixedRows(), RowCount() - 1)};
    };
    m_current = clampCoord(m_current);
    m_anchor = clampCoord(m_anchor);
    m_topLeft = clampCoord(m_topLeft);
}

// Scrolls only when the cell is out of view. With topLeft.X at 5 and 4 columns visible, columns 5
// to 8 need no scroll, column 3 becomes the first, and column 9 goes to FirstToShowUpTo.
void TStringGrid::ScrollIntoView(int col, int row)
{
    TGridCoord topLeft = m_topLeft;
    if (col < topLeft.X)
        topLeft.X = col;
    else if (col >= topLeft.X + VisibleColCount())
        topLeft.X = ColAxis().FirstToShowUpTo(col);
    if (row < topLeft.Y)
        topLeft.Y = row;
    else if (row >= topLeft.Y + VisibleRowCount())
        topLeft.Y = RowAxis().FirstToShowUpTo(row);
    SetTopLeft(topLeft);
}

QRect TStringGrid::ScreenRect(const TGridRect& cells) const
{
    // Spans on screen are in index order, so the block is one rectangle.
    const auto extent = [](const std::vector<Span>& spans, int first, int last) {
        // Stays {0, 0} when none of the block is on screen, which makes the returned rectangle
        // empty.
        std::pair<int, int> startAndEnd{0, 0};
        bool found = false;
        for (const Span& span : spans) {
            if (span.index < first || span.index > last)
                continue;
            if (!found)
                startAndEnd.first = span.start;
            startAndEnd.second = span.end;
            found = true;
        }
        return startAndEnd;
    };
    const auto [left, right] = extent(ColAxis().SpansOnScreen(), cells.Left, cells.Right);
    const auto [top, bottom] = extent(RowAxis().SpansOnScreen(), cells.Top, cells.Bottom);
    return QRect(left, top, right - left, bottom - top);
}

TRect TStringGrid::CellRect(int col, int row) const
{
    const auto [left, right] = ColAxis().ExtentOnScreen(col);
    const auto [top, bottom] = RowAxis().ExtentOnScreen(row);
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right, bottom};
}

TGridCoord TStringGrid::MouseCoord(int x, int y) const
{
    const int col = ColAxis().CellAt(x);
    const int row = RowAxis().CellAt(y);
    if (col < 0 || row < 0)
        return {-1, -1};
    return {col, row};
}

// Unlike hasFocus(), this stays true while another window is active, so the current cell keeps its
// focused look.
bool TStringGrid::IsActiveControl() const
{
    return window()->focusWidget() == this;
}

TCanvas& TStringGrid::Canvas()
{
    EnsureImageSize();
    return m_canvas;
}

const QImage& TStringGrid::Image() const
{
    m_canvas.Flush();
    return m_image;
}

void TStringGrid::Invalidate()
{
    m_pendingCells = QRegion(viewport()->rect());
    viewport()->update();
}

void TStringGrid::Repaint()
{
    Invalidate();
    viewport()->repaint();
}

// Call it after the new sizes, counts or scroll position are set. The whole grid is repainted,
// since one changed size moves the cells after it.
void TStringGrid::LayoutChanged()
{
    if (isHidden())
        return; // shown again with fresh scroll bars and a full repaint
    // Narrower cells leave room before the last one: scroll back to fill it.
    m_topLeft = ClampedTopLeft(m_topLeft);
    Invalidate();
    // Loading and fitting change sizes many thousands of times on a hidden
    // grid: recompute the scroll bars once, when the event loop next runs.
    if (!m_scrollBarsPending) {
        m_scrollBarsPending = true;
        QMetaObject::invokeMethod(this, &TStringGrid::UpdateScrollBars, Qt::QueuedConnection);
    }
}

void TStringGrid::UpdateScrollBars()
{
    m_scrollBarsPending = false;
    // Setting a range or value can call scrollContentsBy, which without this flag would read a
    // half-updated pair of bars back into m_topLeft.
    m_syncingScrollBars = true;
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(FixedCols(), std::max(FixedCols(), MaxTopLeftCol()));
    horizontal->setPageStep(VisibleColCount());
    horizontal->setValue(m_topLeft.X);
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(FixedRows(), std::max(FixedRows(), MaxTopLeftRow()));
    vertical->setPageStep(VisibleRowCount());
    vertical->setValue(m_topLeft.Y);
    m_syncingScrollBars = false;
}

void TStringGrid::scrollContentsBy(int, int)
{
    if (m_syncingScrollBars)
        return;
    SetTopLeft({horizontalScrollBar()->value(), verticalScrollBar()->value()});
}

void TStringGrid::EnsureImageSize()
{
    // As sharp as the rest of the window: one image pixel a device pixel.
    const qreal ratio = viewport()->devicePixelRatio();
    const QSize size = viewport()->size();
    const QSize pixels(qRound(size.width() * ratio), qRound(size.height() * ratio));
    if (m_image.size() == pixels && m_image.devicePixelRatio() == ratio)
        return;
    // The painter has to let go of the old image before it is replaced. The new one is blank, so
    // the whole viewport becomes pending.
    m_canvas.Flush();
    m_image = QImage(pixels, QImage::Format_RGB32);
    m_image.setDevicePixelRatio(ratio);
    m_image.fill(Color);
    m_pendingCells = QRegion(viewport()->rect());
}

void TStringGrid::paintEvent(QPaintEvent* event)
{
    EnsureImageSize();
    if (!m_pendingCells.isEmpty()) {
        const QRegion region = m_pendingCells;
        // Cleared before painting, so that an Invalidate from an OnDrawCell handler waits for the
        // next paint and is not lost.
        m_pendingCells = QRegion();
        PaintCells(region);
    }
    m_canvas.Flush();
    QPainter painter(viewport());
    painter.setClipRegion(event->region());
    painter.drawImage(QPoint(0, 0), m_image);
}

void TStringGrid::DrawGridLines(const std::vector<Span>& cols, const std::vector<Span>& rows)
{
    if (cols.empty() || rows.empty())
        return;
    // A line lies just after its cell and LineTo leaves out the end point, so the lines run one
    // grid line width past the last cell to close the corner.
    const int right = cols.back().end + GridLineWidth;
    const int bottom = rows.back().end + GridLineWidth;
    // A handler may have left the shared pen dashed or inverting.
    m_canvas.Pen = TPen{};
    for (const Span& col : cols) {
        m_canvas.Pen.Color = col.index < FixedCols() ? FixedLineColor : LineColor;
        m_canvas.MoveTo(col.end, 0);
        m_canvas.LineTo(col.end, bottom);
    }
    for (const Span& row : rows) {
        m_canvas.Pen.Color = row.index < FixedRows() ? FixedLineColor : LineColor;
        m_canvas.MoveTo(0, row.end);
        m_canvas.LineTo(right, row.end);
    }
}

void TStringGrid::PaintCells(const QRegion& region)
{
    m_paintingCells = true;
    // The lines and the empty space are drawn in full; the clip keeps them from wiping what was
    // drawn on the canvas outside region.
    m_canvas.SetClip(region);
    const int width = viewport()->width();
    const int height = viewport()->height();
    const std::vector<Span> cols = ColAxis().SpansOnScreen();
    const std::vector<Span> rows = RowAxis().SpansOnScreen();
    DrawGridLines(cols, rows);

    const auto isFixedCol = [this](const Span& s) { return s.index < FixedCols(); };
    const auto isFixedRow = [this](const Span& s) { return s.index < FixedRows(); };
    const TGridRect selection = Selection();
    const bool focused = IsActiveControl();
    const auto paintArea = [&](bool fixedRowsArea, bool fixedColsArea) {
        for (const Span& row : rows) {
            if (isFixedRow(row) != fixedRowsArea)
                continue;
            for (const Span& col : cols) {
                if (isFixedCol(col) != fixedColsArea)
                    continue;
                const TRect rect{col.start, row.start, col.end, row.end};
                if (!region.intersects(
                        QRect(rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top)))
                    continue;
                TGridDrawState state;
                state.gdFixed = fixedRowsArea || fixedColsArea;
                state.gdSelected = selection.Contains(col.index, row.index);
                state.gdFocused = focused && col.index == m_current.X && row.index == m_current.Y;
                if (OnDrawCell)
                    OnDrawCell(*this, col.index, row.index, rect, state);
            }
        }
    };
    // Order counts where a handler draws beyond its cell: later areas cover earlier ones, the data
    // cells last of all.
    paintArea(true, true);
    paintArea(true, false);
    paintArea(false, true);
    paintArea(false, false);

    m_canvas.Brush.Color = Color;
    // Fills what the cells leave free in two strips that do not overlap: with a 400 x 300 viewport
    // and cells ending at (250, 120), these are {250, 0, 400, 300} and {0, 120, 250, 300}.
    const int gridRight = cols.empty() ? 0 : cols.back().end + GridLineWidth;
    const int gridBottom = rows.empty() ? 0 : rows.back().end + GridLineWidth;
    m_canvas.FillRect({gridRight, 0, width, height});
    m_canvas.FillRect({0, gridBottom, gridRight, height});
    m_canvas.ClearClip();
    m_paintingCells = false;
}

void TStringGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A larger viewport can lower the scroll limit. SetTopLeft does nothing if the position still
    // fits, so LayoutChanged follows for the repaint and the page steps.
    SetTopLeft(m_topLeft);
    LayoutChanged();
}

void TStringGrid::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    // Catches up on what LayoutChanged skips for a hidden grid. The clamp comes first, because the
    // scroll bars take their values from m_topLeft.
    m_topLeft = ClampedTopLeft(m_topLeft);
    UpdateScrollBars();
    Invalidate();
}

bool TStringGrid::SelectCellAt(const QPoint& pos, bool extend)
{
    const TGridCoord cell = MouseCoord(pos.x(), pos.y());
    if (cell.X < FixedCols() || cell.Y < FixedRows())
        return false;
    MoveCurrent(cell.X, cell.Y, extend);
    return true;
}

// Starts the timer when pos is outside the data cells, and the timer calls back here with the
// stored pos until the mouse returns inside or the button is released. With fixed columns 40 wide
// in a 300-wide viewport, x from 40 to 299 counts as inside.
void TStringGrid::DragSelectTo(const QPoint& pos)
{
    m_dragPos = pos;
    const int width = viewport()->width();
    const int height = viewport()->height();
    const int col = ColAxis().DragTarget(pos.x());
    const int row = RowAxis().DragTarget(pos.y());
    if (col != m_current.X || row != m_current.Y)
        MoveCurrent(col, row, true);
    const bool outside = pos.x() < ColAxis().FixedExtent() || pos.x() >= width ||
                         pos.y() < RowAxis().FixedExtent() || pos.y() >= height;
    if (!outside)
        m_dragScrollTimer->stop();
    else if (!m_dragScrollTimer->isActive())
        m_dragScrollTimer->start();
}

int TStringGrid::ColBorderAt(const QPoint& pos) const
{
    if (pos.y() < 0 || pos.y() >= RowAxis().FixedExtent())
        return -1;
    const int width = viewport()->width();
    int nearest = -1;
    // Starting one beyond the grip accepts distances up to 3. On a tie the left column wins: with
    // borders at 100 and 104, x = 102 gives the first.
    int nearestDistance = BorderGrip + 1;
    for (const Span& span : ColAxis().SpansOnScreen()) {
        if (span.end >= width)
            break; // cut off at the edge: its border is not on screen
        const int distance = std::abs(pos.x() - span.end);
        if (distance < nearestDistance) {
            nearest = span.index;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        m_sizingCol = ColBorderAt(pos);
        // A press on a border only grabs it: no cell or column is selected.
        if (m_sizingCol >= 0)
            return;
    }
    if (event->button() == Qt::LeftButton)
        m_selecting = SelectCellAt(pos, event->modifiers().testFlag(Qt::ShiftModifier));
    if (OnMouseDown)
        OnMouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_sizingCol >= 0) {
        // The width follows the mouse from the column's left edge: with that edge at 120, x = 180
        // gives 60 and x = 122 gives the minimum of 5.
        const int left = CellRect(m_sizingCol, 0).Left;
        SetColWidths(m_sizingCol, std::max(pos.x() - left, MinDraggedColWidth));
    }
    else if (ColBorderAt(pos) >= 0) {
        viewport()->setCursor(Qt::SplitHCursor);
    }
    else {
        viewport()->unsetCursor();
    }
    if (m_selecting)
        DragSelectTo(pos);
    if (OnMouseMove)
        OnMouseMove(event->modifiers(), pos.x(), pos.y());
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_sizingCol >= 0) {
        // The press was not reported to OnMouseDown, so the release is not reported either.
        m_sizingCol = -1;
        return;
    }
    if (m_selecting && event->button() == Qt::LeftButton) {
        m_selecting = false;
        m_dragScrollTimer->stop();
        if (OnMouseMove)
            OnMouseMove(event->modifiers(), pos.x(), pos.y());
    }
    if (OnMouseUp)
        OnMouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
}

// Qt sends this in place of the second press, so selecting and OnMouseDown are repeated here.
// m_selecting stays off: moving on with the button down does not extend the selection.
void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (const int col = ColBorderAt(pos); event->button() == Qt::LeftButton && col >= 0) {
        if (OnColBorderDblClick)
            OnColBorderDblClick(col);
        return;
    }
    if (event->button() == Qt::LeftButton)
        SelectCellAt(pos, event->modifiers().testFlag(Qt::ShiftModifier));
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick();
    if (OnMouseDown)
        OnMouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
}

void TStringGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (PopupMenu)
        PopupMenu->exec(event->globalPos());
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    // The switch below reads this variable and not the event, so a handler taking it by reference
    // can change what the key does.
    int key = event->key();
    if (OnKeyDown)
        OnKeyDown(key, event->modifiers());
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier);
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    const int page = VisibleRowCount();
    const auto step = [&](int dx, int dy) {
        const TGridCoord target = control ? DataEdge(m_view, m_current, dx, dy)
                                          : TGridCoord{m_current.X + dx, m_current.Y + dy};
        MoveCurrent(target.X, target.Y, extend);
    };
    bool handled = true;
    switch (key) {
    case Qt::Key_Left:
        step(-1, 0);
        break;
    case Qt::Key_Right:
        step(1, 0);
        break;
    case Qt::Key_Up:
        step(0, -1);
        break;
    case Qt::Key_Down:
        step(0, 1);
        break;
    case Qt::Key_Tab:
        MoveToAdjacentCell(!extend);
        break;
    case Qt::Key_Backtab:
        MoveToAdjacentCell(false);
        break;
    case Qt::Key_Space:
        // Plain Space is typed text; with Shift or Ctrl it selects.
        handled = extend || control;
        if (handled)
            SelectRowOrCol(extend, control);
        break;
    case Qt::Key_PageUp:
        // Scrolling first keeps the current cell at the same place on screen: top 21 and current
        // 25 with a page of 10 become 31 and 35. Moving first would scroll only as far as needed
        // to show row 35.
        SetTopLeft({m_topLeft.X, m_topLeft.Y - page});
        MoveCurrent(m_current.X, m_current.Y - page, extend);
        break;
    case Qt::Key_PageDown:
        SetTopLeft({m_topLeft.X, m_topLeft.Y + page});
        MoveCurrent(m_current.X, m_current.Y + page, extend);
        break;
    case Qt::Key_Home:
        MoveCurrent(FixedCols(), control ? FixedRows() : m_current.Y, extend);
        break;
    case Qt::Key_End:
        MoveCurrent(ColCount() - 1, control ? RowCount() - 1 : m_current.Y, extend);
        break;
    default:
        handled = false;
    }
    if (!handled)
        handled = TypeCharacter(event->text());
    event->setAccepted(handled);
}

// Passes on exactly one character that Windows-1252 can hold; anything else returns false. The
// handler marks a character as used by setting ch to 0.
bool TStringGrid::TypeCharacter(const QString& text)
{
    const std::optional<std::string> typed =
        text.size() == 1 ? EncodeWin1252(text) : std::optional<std::string>();
    if (!OnKeyPress || !typed)
        return false;
    char ch = typed->front();
    OnKeyPress(ch);
    return ch == 0;
}

void TStringGrid::inputMethodEvent(QInputMethodEvent* event)
{
    // The grid shows no text being composed; only the finished character counts.
    const QString committed = event->commitString();
    if (committed.isEmpty())
        return;
    // The keys that composed the character went to the input method, not to
    // the grid: report the key down that comes before every typed character,
    // without modifiers, as a composed character is never a command.
    int key = Qt::Key_unknown;
    if (OnKeyDown)
        OnKeyDown(key, Qt::NoModifier);
    TypeCharacter(committed);
}

QVariant TStringGrid::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query != Qt::ImCursorRectangle)
        return QAbstractScrollArea::inputMethodQuery(query);
    // Candidate windows open beside the cell that will be edited.
    const TRect cell = CellRect(m_current.X, m_current.Y);
    // CellRect counts from the viewport's corner, while Qt expects the widget's own coordinates,
    // hence the shift.
    return QRect(cell.Left, cell.Top, cell.Right - cell.Left, cell.Bottom - cell.Top)
        .translated(viewport()->pos());
}

// Goes on to the next row at the end of one and stays put at the last cell: with data columns 1 to
// 4, forward from (4, 2) gives (1, 3), and back from there (4, 2).
void TStringGrid::MoveToAdjacentCell(bool forward)
{
    const int firstCol = FixedCols();
    const int lastCol = ColCount() - 1;
    TGridCoord cell = m_current;
    if (forward && cell.X < lastCol)
        ++cell.X;
    else if (forward && cell.Y < RowCount() - 1)
        cell = {firstCol, cell.Y + 1};
    else if (!forward && cell.X > firstCol)
        --cell.X;
    else if (!forward && cell.Y > FixedRows())
        cell = {lastCol, cell.Y - 1};
    MoveCurrent(cell.X, cell.Y);
}

// With 1 fixed row and column, 5 columns and current cell (2, 3), row alone selects {1, 3, 4, 3}.
// SetSelection then makes its bottom-right cell (4, 3) the current one.
void TStringGrid::SelectRowOrCol(bool row, bool col)
{
    // Both at once: every data cell.
    TGridRect block{FixedCols(), FixedRows(), ColCount() - 1, RowCount() - 1};
    if (row && !col)
        block.Top = block.Bottom = m_current.Y;
    if (col && !row)
        block.Left = block.Right = m_current.X;
    SetSelection(block);
}

void TStringGrid::keyReleaseEvent(QKeyEvent* event)
{
    int key = event->key();
    if (OnKeyUp)
        OnKeyUp(key, event->modifiers());
    event->ignore();
}

void TStringGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Focus changes how the current cell is drawn, through gdFocused.
    Invalidate();
    GridAnnouncements::FocusIn(*this);
}

void TStringGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    Invalidate();
}

bool TStringGrid::focusNextPrevChild(bool)
{
    // Refusing makes Qt deliver Tab and Backtab to keyPressEvent instead of moving the focus to
    // another widget.
    return false;
}
