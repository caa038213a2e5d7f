#pragma once

#include "GridAxis.h"
#include "GridData.h"
#include "GridTypes.h"
#include "ShownTable.h"
#include "TCanvas.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QRegion>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

class QMenu;
class QTimer;

// Where the user was in data the grid showed: its sizes, the first cell on
// screen, the current cell and the selection's anchor.
struct TGridPlace {
    std::vector<int> colWidths;
    std::vector<int> rowHeights;
    TGridCoord topLeft;
    TGridCoord current;
    TGridCoord anchor;
};

// A grid of byte-string cells with fixed leading rows and columns, scrolled
// by whole cells, with anchor + current-cell range selection. It draws no
// cell itself: every cell it paints is handed to OnDrawCell, which draws on
// Canvas(), a backing image that plays the role of the screen. Drawing on
// the canvas outside the paint cycle shows at once without repainting cells.
class TStringGrid : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int DefaultColWidth = 64;
    static constexpr int DefaultRowHeight = 24;
    static constexpr int GridLineWidth = GridAxis::LineWidth;

    explicit TStringGrid(QWidget* parent = nullptr);
    ~TStringGrid() override;

    int ColCount() const { return m_view.ColCount(); }
    int RowCount() const { return m_view.RowCount(); }
    int FixedCols() const { return m_view.FixedCols(); }
    int FixedRows() const { return m_view.FixedRows(); }

    std::string_view Cells(int col, int row) const { return m_view.Cell(col, row); }
    // The whole table, in file order, whatever rows are shown.
    const GridData& Data() const { return m_view.Data(); }
    // The rows as shown: rows and cells of the grid are the view's.
    const ShownTable& View() const { return m_view; }

    // Shows data that another object keeps and changes (a document) through
    // its view. The keeper tells the grid what changed through DataReset,
    // RowsReset, CellsChanged, RowsInserted and RowsRemoved.
    void ShowData(const ShownTable& view);
    // Shows other data as the user left it: sizes, scroll position, current
    // cell and selection come back without a fit (clamped to its counts).
    void ShowData(const ShownTable& view, TGridPlace place);
    // Where the user is in the shown data now, kept to show it again.
    TGridPlace Place() const;
    // The shown data's counts, fixed counts or cells may all have changed:
    // new columns and rows get default sizes, and the first non-fixed cell
    // becomes current, selected alone, in the top-left corner.
    void DataReset();
    // The view shows other rows, or the same in another order; columns,
    // their sizes and the current column stay, the current row stays within
    // the rows.
    void RowsReset();
    // Repaints the rows of the block from its left column on.
    void CellsChanged(const TGridRect& cells);
    // The shown data has count new rows from `row` on, or lost rows [row,
    // row + count): the row heights follow (new rows as tall as their
    // neighbour), the fixed counts stay, and the current cell and the
    // selection stay inside the grid.
    void RowsInserted(int row, int count);
    void RowsRemoved(int row, int count);

    int ColWidths(int col) const { return m_colWidths[static_cast<std::size_t>(col)]; }
    int RowHeights(int row) const { return m_rowHeights[static_cast<std::size_t>(row)]; }
    void SetColWidths(int col, int width);
    void SetRowHeights(int row, int height);

    TGridCoord TopLeft() const { return m_topLeft; }
    // Clamped to the scrollable range.
    void SetTopLeft(TGridCoord topLeft);
    int VisibleColCount() const;
    int VisibleRowCount() const;

    int Col() const { return m_current.X; }
    int Row() const { return m_current.Y; }
    // Moves the current cell (clamped to the non-fixed cells) and scrolls it
    // into view; without extend the anchor follows.
    void MoveCurrent(int col, int row, bool extend = false);
    TGridRect Selection() const;
    // The top-left corner becomes the anchor, the bottom-right one the
    // current cell; the view does not scroll.
    void SetSelection(const TGridRect& selection);

    // The cell's rectangle in client coordinates, cut at the client edges;
    // empty for a cell not on screen.
    TRect CellRect(int col, int row) const;
    // The cell under a client point; (-1, -1) beyond the last column or row.
    TGridCoord MouseCoord(int x, int y) const;
    // The grid is the focused control of its window (it paints the focus mark).
    bool IsActiveControl() const;

    // Draws on an image as large as the viewport, at its device pixel ratio,
    // so that cells can be drawn at once even before the grid's first paint.
    TCanvas& Canvas();
    // The image as drawn so far: drawing in progress ends, so a copy keeps
    // what it holds now.
    const QImage& Image() const;

    QColor Color; // beyond the last cell
    QMenu* PopupMenu = nullptr;

    std::function<void(TStringGrid& sender, int col, int row, const TRect& rect,
                       TGridDrawState state)>
        OnDrawCell;
    // Mouse down is reported after the grid acted on the press; key down
    // before it acts on the key; key up and mouse up after.
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseDown;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> OnMouseUp;
    std::function<void(Qt::KeyboardModifiers, int x, int y)> OnMouseMove;
    std::function<void(int& key, Qt::KeyboardModifiers)> OnKeyDown;
    std::function<void(int& key, Qt::KeyboardModifiers)> OnKeyUp;
    // A typed character as its Windows-1252 byte; setting it to 0 consumes the key.
    // A character an input method or a dead key composes comes the same way,
    // after a key down of Qt::Key_unknown without modifiers; one Windows-1252
    // lacks, or a commit of several characters, does not come.
    std::function<void(char& key)> OnKeyPress;
    std::function<void()> OnDblClick;
    // A double click on the border after a column in the fixed rows: the
    // column is to fit its widest text. Dragging that border resizes it.
    std::function<void(int col)> OnColBorderDblClick;

    // Marks the whole grid for repainting at the next paint.
    void Invalidate();
    // Repaints the whole grid before returning.
    void Repaint();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Tab and Shift+Tab move between cells instead of between controls.
    bool focusNextPrevChild(bool next) override;

private:
    // Asks for the row between top and bottom to be repainted from left on:
    // a changed text may run on into the cells to its right.
    void InvalidateRowFrom(int left, int top, int bottom);
    using Span = GridAxis::Span;
    GridAxis ColAxis() const;
    GridAxis RowAxis() const;
    // Scrolled no further than the last column and row need to be in full view.
    TGridCoord ClampedTopLeft(TGridCoord topLeft) const;
    int MaxTopLeftCol() const;
    int MaxTopLeftRow() const;

    void PaintCells(const QRegion& region);
    void DrawGridLines(const std::vector<Span>& cols, const std::vector<Span>& rows);
    // The on-screen area of a block of cells; empty when none of it is on screen.
    QRect ScreenRect(const TGridRect& cells) const;
    // Schedules the repaint of the cells whose selection or focus mark changed.
    void InvalidateSelectionChange(const TGridRect& oldSelection, TGridCoord oldCurrent);
    // Collapses the selection onto the first non-fixed cell, scrolled into
    // the top-left corner.
    void FixedCountChanged();
    void ClampCurrentToBounds();
    void ScrollIntoView(int col, int row);
    // Makes the non-fixed cell at pos current; false when there is none.
    bool SelectCellAt(const QPoint& pos, bool extend);
    // Extends a mouse selection towards pos; outside the scrollable cells it
    // scrolls one cell that way and repeats on a timer until pos comes back.
    void DragSelectTo(const QPoint& pos);
    // The column whose right border is under pos in the fixed rows; -1 when
    // none is.
    int ColBorderAt(const QPoint& pos) const;
    // Tab and Shift+Tab: the next or previous data cell, on to the next or
    // previous row at the end of one.
    void MoveToAdjacentCell(bool forward);
    // The row's or column's data cells, as a click on a column's heading does.
    void SelectRowOrCol(bool row, bool col);
    // Hands one typed character to OnKeyPress; true when it was consumed.
    bool TypeCharacter(const QString& text);
    void LayoutChanged();
    void UpdateScrollBars();
    void EnsureImageSize();

    ShownTable m_view;
    std::vector<int> m_colWidths;
    std::vector<int> m_rowHeights;
    TGridCoord m_topLeft;
    TGridCoord m_current;
    TGridCoord m_anchor;
    QImage m_image;
    mutable TCanvas m_canvas;
    QRegion m_pendingCells;
    bool m_selecting = false;
    int m_sizingCol = -1; // the column whose border is being dragged
    QPoint m_dragPos;
    QTimer* m_dragScrollTimer;
    bool m_paintingCells = false;
    bool m_scrollBarsPending = false;
    bool m_syncingScrollBars = false;
};
