/*
 * Presents a string grid to assistive technology as a table, answering queries from the grid's
 * present state instead of a copy. Queries that return cells go through Cell, which finds a kept
 * interface by its packed coordinates or creates and registers one. The hash from key to id and
 * the queue of keys by age must name the same cells: Cell adds to both, TrimCells takes the oldest
 * from both, and DropCells empties both. Because Cell only schedules trimming, a caller can use
 * the interfaces it has just collected before any of them is deleted.
 */
#include "StringGridAccessible.h"

#include "GridTypes.h"
#include "StringGridCellAccessible.h"
#include "TStringGrid.h"
#include "Win1252.h"

#include <QTimer>
#include <algorithm>
#include <climits>

namespace {

// Packs the row into the high 32 bits and the column into the low 32, so column 3 of row 2 gives 2
// * 2^32 + 3 = 8589934595. The unsigned cast keeps the column from touching the row's bits.
qint64 CellKey(int col, int row)
{
    return (qint64(row) << 32) | quint32(col);
}

TGridCoord KeyCell(qint64 key)
{
    return {int(quint32(key)), int(key >> 32)};
}

// Qt counts cells in int, which a large grid can exceed: 100000 columns by 100000 rows are
// reported as 2147483647.
int ClampedToInt(qint64 count)
{
    return int(std::min<qint64>(count, INT_MAX));
}

// Qt tries the class names of an object from the most derived to its bases, so a class derived
// from TStringGrid is matched when its base's name comes up. Returning nullptr leaves the object
// to other factories.
QAccessibleInterface* CreateForStringGrid(const QString& className, QObject* object)
{
    if (className != QLatin1String("TStringGrid"))
        return nullptr;
    auto* grid = qobject_cast<TStringGrid*>(object);
    return grid ? new StringGridAccessible(grid) : nullptr;
}

} // namespace

void StringGridAccessible::InstallFactory()
{
    QAccessible::installFactory(CreateForStringGrid);
}

StringGridAccessible::StringGridAccessible(TStringGrid* grid)
    : QAccessibleWidget(grid, QAccessible::Table)
{
}

StringGridAccessible::~StringGridAccessible()
{
    // Registered cells belong to Qt's accessibility cache, not to this object, and would otherwise
    // outlive their table.
    DropCells();
}

TStringGrid* StringGridAccessible::Grid() const
{
    return static_cast<TStringGrid*>(widget());
}

QAccessibleInterface* StringGridAccessible::Cell(int col, int row) const
{
    TStringGrid* grid = Grid();
    if (!grid || col < 0 || row < 0 || col >= grid->ColCount() || row >= grid->RowCount())
        return nullptr;
    const qint64 key = CellKey(col, row);
    const auto kept = m_cellIds.constFind(key);
    if (kept != m_cellIds.constEnd()) {
        // The id may be kept although its interface is gone. A new one then takes over the same
        // key, which is already in the queue and must not enter it twice.
        if (QAccessibleInterface* cell = QAccessible::accessibleInterface(*kept))
            return cell;
    }
    else {
        m_cellOrder.push_back(key);
    }
    auto* cell = new StringGridCellAccessible(grid, col, row);
    m_cellIds.insert(key, QAccessible::registerAccessibleInterface(cell));
    // Not at once: the caller may still hold cells that would go.
    if (m_cellIds.size() > KeptCells && !m_trimPending) {
        // One pending call is enough for a burst of new cells, so the count may pass KeptCells
        // until the event loop runs again.
        m_trimPending = true;
        // The callback holds an id instead of this, because the table may be deleted before the
        // timer fires; the lookup then finds no table. With the grid as context, the call is also
        // dropped when the grid is destroyed.
        const QAccessible::Id self = QAccessible::uniqueId(const_cast<StringGridAccessible*>(this));
        QTimer::singleShot(0, grid, [self] {
            if (auto* table =
                    dynamic_cast<StringGridAccessible*>(QAccessible::accessibleInterface(self)))
                table->TrimCells();
        });
    }
    return cell;
}

void StringGridAccessible::TrimCells()
{
    m_trimPending = false;
    // Age counts from a cell's first request, as finding a kept cell does not move its key. With
    // 1030 cells kept, the six oldest go.
    while (m_cellIds.size() > KeptCells) {
        const QAccessible::Id id = m_cellIds.take(m_cellOrder.front());
        m_cellOrder.pop_front();
        QAccessible::deleteAccessibleInterface(id);
    }
}

void StringGridAccessible::DropCells()
{
    // The ids are copied and both collections emptied first, so that a lookup made during the
    // deletions cannot meet an id about to go.
    const QList<QAccessible::Id> ids = m_cellIds.values();
    m_cellIds.clear();
    m_cellOrder.clear();
    for (const QAccessible::Id id : ids)
        QAccessible::deleteAccessibleInterface(id);
}

QList<QAccessibleInterface*> StringGridAccessible::CellsOf(const TGridRect& block) const
{
    QList<QAccessibleInterface*> cells;
    for (int row = block.Top; row <= block.Bottom; ++row) {
        for (int col = block.Left; col <= block.Right; ++col) {
            // The limit can fall inside a row: a block 10 columns wide lists 25 full rows and 6
            // cells of the next. An inverted block lists nothing.
            if (cells.size() == ListedCells)
                return cells;
            if (QAccessibleInterface* cell = Cell(col, row))
                cells << cell;
        }
    }
    return cells;
}

void* StringGridAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast to the table base matters, since that base lies at another address within the
    // object and a void pointer cannot be adjusted later.
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State StringGridAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.multiSelectable = true;
    state.extSelectable = true;
    return state;
}

QAccessibleInterface* StringGridAccessible::focusChild() const
{
    return Cell(Grid()->Col(), Grid()->Row());
}

QAccessibleInterface* StringGridAccessible::childAt(int x, int y) const
{
    const QWidget* viewport = Grid()->viewport();
    // Qt passes screen coordinates, while MouseCoord is given a point relative to the viewport.
    const QPoint point = viewport->mapFromGlobal(QPoint(x, y));
    if (!viewport->rect().contains(point))
        return nullptr;
    const TGridCoord cell = Grid()->MouseCoord(point.x(), point.y());
    return Cell(cell.X, cell.Y);
}

QAccessibleInterface* StringGridAccessible::child(int index) const
{
    const int cols = Grid()->ColCount();
    // Without columns the division below would be by zero. In a grid of 3 columns, index 7 is
    // column 1 of row 2.
    if (index < 0 || cols <= 0)
        return nullptr;
    return Cell(index % cols, index / cols);
}

int StringGridAccessible::childCount() const
{
    return ClampedToInt(qint64(Grid()->ColCount()) * Grid()->RowCount());
}

int StringGridAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* cell = dynamic_cast<const StringGridCellAccessible*>(child);
    // The cast also yields null for a null child or another kind of interface. A cell of a
    // different grid or one no longer valid has no index here.
    if (!cell || cell->Grid() != Grid() || !cell->isValid())
        return -1;
    const qint64 index = qint64(cell->rowIndex()) * Grid()->ColCount() + cell->columnIndex();
    return index <= INT_MAX ? int(index) : -1;
}

QAccessibleInterface* StringGridAccessible::cellAt(int row, int column) const
{
    return Cell(column, row);
}

int StringGridAccessible::columnCount() const
{
    return Grid()->ColCount();
}

int StringGridAccessible::rowCount() const
{
    return Grid()->RowCount();
}

int StringGridAccessible::selectedCellCount() const
{
    return ClampedToInt(Grid()->Selection().CellCount());
}

QList<QAccessibleInterface*> StringGridAccessible::selectedCells() const
{
    return CellsOf(Grid()->Selection());
}

// Joins the non-empty texts of the block by spaces, row by row. A grid without fixed rows or
// columns passes a block that ends at -1, which gives an empty text.
QString StringGridAccessible::HeaderText(const TGridRect& headers) const
{
    QStringList texts;
    for (int row = headers.Top; row <= headers.Bottom; ++row) {
        for (int col = headers.Left; col <= headers.Right; ++col) {
            if (const std::string_view text = Grid()->Cells(col, row); !text.empty())
                texts << DecodeWin1252(text);
        }
    }
    return texts.join(QLatin1Char(' '));
}

QString StringGridAccessible::columnDescription(int column) const
{
    if (column < 0 || column >= Grid()->ColCount())
        return {};
    return HeaderText({column, 0, column, Grid()->FixedRows() - 1});
}

QString StringGridAccessible::rowDescription(int row) const
{
    if (row < 0 || row >= Grid()->RowCount())
        return {};
    return HeaderText({0, row, Grid()->FixedCols() - 1, row});
}

// Whole rows need the selection to span all data columns, whole columns all data rows. With 5
// columns, 1 of them fixed, a selection from column 1 to 4 selects its rows. The block ending at
// -1 stands for none: counts come to 0, loops do not run and range tests fail.
TGridRect StringGridAccessible::WhollySelected(bool rows) const
{
    const TStringGrid& grid = *Grid();
    const TGridRect selection = grid.Selection();
    const bool allCols =
        selection.Left == grid.FixedCols() && selection.Right == grid.ColCount() - 1;
    const bool allRows =
        selection.Top == grid.FixedRows() && selection.Bottom == grid.RowCount() - 1;
    if (rows ? allCols : allRows)
        return selection;
    return {0, 0, -1, -1};
}

int StringGridAccessible::selectedColumnCount() const
{
    const TGridRect cols = WhollySelected(false);
    return std::max(cols.Right - cols.Left + 1, 0);
}

int StringGridAccessible::selectedRowCount() const
{
    const TGridRect rows = WhollySelected(true);
    return std::max(rows.Bottom - rows.Top + 1, 0);
}

QList<int> StringGridAccessible::selectedColumns() const
{
    const TGridRect cols = WhollySelected(false);
    QList<int> selected;
    // The list stops at ListedCells entries, so it can be shorter than selectedColumnCount
    // reports.
    for (int col = cols.Left; col <= cols.Right && selected.size() < ListedCells; ++col)
        selected << col;
    return selected;
}

QList<int> StringGridAccessible::selectedRows() const
{
    const TGridRect rows = WhollySelected(true);
    QList<int> selected;
    for (int row = rows.Top; row <= rows.Bottom && selected.size() < ListedCells; ++row)
        selected << row;
    return selected;
}

bool StringGridAccessible::isColumnSelected(int column) const
{
    const TGridRect cols = WhollySelected(false);
    return column >= cols.Left && column <= cols.Right;
}

bool StringGridAccessible::isRowSelected(int row) const
{
    const TGridRect rows = WhollySelected(true);
    return row >= rows.Top && row <= rows.Bottom;
}

void StringGridAccessible::modelChange(QAccessibleTableModelChangeEvent* event)
{
    // A cell interface is made for a fixed column and row, so after any change other than to the
    // data it could stand for a different cell.
    if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged) {
        DropCells();
        return;
    }
    const TGridRect changed{event->firstColumn(), event->firstRow(), event->lastColumn(),
                            event->lastRow()};
    // Listeners may ask for cells, and so add to the kept ones, while they hear.
    QList<QAccessible::Id> renamed;
    for (auto kept = m_cellIds.cbegin(); kept != m_cellIds.cend(); ++kept) {
        const TGridCoord cell = KeyCell(kept.key());
        if (changed.Contains(cell.X, cell.Y))
            renamed << kept.value();
    }
    for (const QAccessible::Id id : renamed) {
        // The id is looked up again because a listener told of an earlier cell may have caused
        // this one to be deleted.
        if (QAccessibleInterface* cell = QAccessible::accessibleInterface(id)) {
            QAccessibleEvent event(cell, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
}
