/*
 * Stores a grid's rows and serves reads and edits by column and row. A read goes to the row
 * itself, except that column 0 of a numbered row takes its text from a shared store of number
 * texts. Rows may view lines of loaded text, so the grid holds the owners of those lines, and row
 * blocks carry owners in and out with them. Inserting and removing rows both end in a renumbering,
 * which relies on the row count being updated first. Reads are const but still move the remembered
 * places in the lines.
 */
#include "GridData.h"

#include <algorithm>
#include <iterator>

GridData::GridData(int colCount, int rowCount, int fixedCols, int fixedRows)
    : m_rows(static_cast<std::size_t>(rowCount)), m_colCount(colCount), m_rowCount(rowCount),
      m_fixedCols(fixedCols), m_fixedRows(fixedRows)
{
}

void GridData::SetColCount(int count)
{
    count = std::max(count, 1);
    // The new count is at least 1, so the fixed count never drops below 0: with 3 fixed columns, a
    // count of 2 leaves 1 fixed.
    if (count <= m_fixedCols)
        m_fixedCols = count - 1;
    // Cells past the new edge are dropped, not hidden, so raising the count again later shows
    // empty columns.
    if (count < m_colCount) {
        for (GridRow& row : m_rows)
            row.Truncate(count);
    }
    m_colCount = count;
}

void GridData::SetRowCount(int count)
{
    count = std::max(count, 1);
    if (count <= m_fixedRows)
        m_fixedRows = count - 1;
    m_rows.resize(static_cast<std::size_t>(count));
    // After a large table, a small one gives the rows' memory back.
    if (m_rows.capacity() / 2 > m_rows.size())
        m_rows.shrink_to_fit();
    m_rowCount = count;
}

bool GridData::SetFixedCols(int count)
{
    if (count < 0 || count >= m_colCount)
        return false;
    m_fixedCols = count;
    return true;
}

bool GridData::SetFixedRows(int count)
{
    if (count < 0 || count >= m_rowCount)
        return false;
    m_fixedRows = count;
    return true;
}

std::string_view GridData::Cell(int col, int row) const
{
    // A negative column is not tested here because GridRow::Cell gives empty text for it.
    if (row < 0 || row >= m_rowCount || col >= m_colCount)
        return {};
    const GridRow& gridRow = m_rows[static_cast<std::size_t>(row)];
    if (col == 0 && gridRow.Number() != 0)
        return m_numbers.Text(static_cast<std::uint32_t>(gridRow.Number()));
    // Rows 3 and 259 share slot 3. That costs only a new walk, since GridRow::Cell restarts fields
    // that stand in another line.
    return gridRow.Cell(col, m_recentLines[static_cast<std::size_t>(row) % RecentLineCount]);
}

std::uint64_t GridData::FieldsWalked() const
{
    std::uint64_t walked = 0;
    for (const LineFields& fields : m_recentLines)
        walked += fields.Walked();
    return walked;
}

void GridData::ForgetLines()
{
    m_recentLines.fill(LineFields());
}

void GridData::SetCell(int col, int row, std::string_view text)
{
    if (row < 0 || row >= m_rowCount || col < 0 || col >= m_colCount)
        return;
    GridRow& gridRow = m_rows[static_cast<std::size_t>(row)];
    // Cell() prefers a number to stored text, so the number must go or the new text would stay
    // hidden.
    if (col == 0)
        gridRow.SetNumber(0);
    gridRow.SetCell(col, text);
}

void GridData::SetRowCells(int row, std::span<const CellText> cells)
{
    if (row < 0 || row >= m_rowCount)
        return;
    const auto inGrid = [this](const CellText& cell) {
        return cell.Col >= 0 && cell.Col < m_colCount;
    };
    GridRow& gridRow = m_rows[static_cast<std::size_t>(row)];
    if (std::ranges::any_of(cells, [](const CellText& cell) { return cell.Col == 0; }))
        gridRow.SetNumber(0);
    // Usually every column is inside the grid, and the span then passes through without a copy.
    // Otherwise the rest is filtered out first, as GridRow::SetCells takes no negative column and
    // would widen the row for a large one.
    if (std::ranges::all_of(cells, inGrid)) {
        gridRow.SetCells(cells);
        return;
    }
    std::vector<CellText> cellsInGrid;
    std::ranges::copy_if(cells, std::back_inserter(cellsInGrid), inGrid);
    gridRow.SetCells(cellsInGrid);
}

void GridData::AssignRow(int row, std::span<const std::string_view> cells)
{
    if (row < 0 || row >= m_rowCount)
        return;
    const auto count = std::min(cells.size(), static_cast<std::size_t>(m_colCount));
    GridRow& gridRow = m_rows[static_cast<std::size_t>(row)];
    gridRow.SetNumber(0);
    gridRow.Assign(cells.first(count));
}

void GridData::AssignRows(int firstRow, std::vector<GridRow> rows,
                          std::shared_ptr<const void> bytes)
{
    // The rows about to be replaced may view lines that the remembered places still refer to.
    ForgetLines();
    // A table is read into the grid a part at a time, each with the same owner.
    if (bytes && std::ranges::find(m_lineOwners, bytes) == m_lineOwners.end())
        m_lineOwners.push_back(std::move(bytes));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto row = static_cast<std::size_t>(firstRow) + i;
        if (row < m_rows.size())
            m_rows[row] = std::move(rows[i]);
    }
}

void GridData::InsertRows(int row, RowBlock block)
{
    if (block.IsEmpty())
        return;
    row = std::clamp(row, 0, m_rowCount);
    // The block's rows may view loaded lines, so their owners must join the grid's. Owners already
    // held are skipped, which keeps the list from growing when a block is removed and put back.
    for (std::shared_ptr<const void>& owner : block.lineOwners) {
        if (owner && std::ranges::find(m_lineOwners, owner) == m_lineOwners.end())
            m_lineOwners.push_back(std::move(owner));
    }
    m_rows.insert(m_rows.begin() + row, std::make_move_iterator(block.rows.begin()),
                  std::make_move_iterator(block.rows.end()));
    m_rowCount = static_cast<int>(m_rows.size());
    Renumber(row);
}

RowBlock GridData::RemoveRows(int row, int count)
{
    RowBlock block;
    // Comparing count with m_rowCount - row avoids the overflow that row + count could have. With
    // 3 rows of which 1 is fixed, removing 2 is refused because only the fixed row would remain.
    if (row < 0 || count <= 0 || count > m_rowCount - row || m_rowCount - count <= m_fixedRows)
        return block;
    const auto first = m_rows.begin() + row;
    block.rows.assign(std::make_move_iterator(first), std::make_move_iterator(first + count));
    m_rows.erase(first, first + count);
    // Copied, not moved: rows that stay in the grid may view lines of the same owners.
    block.lineOwners = m_lineOwners;
    m_rowCount = static_cast<int>(m_rows.size());
    Renumber(row);
    return block;
}

RowBlock GridData::CopyRows(int row, int count) const
{
    RowBlock block;
    if (row < 0 || count <= 0 || count > m_rowCount - row)
        return block;
    // The copies hold their text in buffers of their own, so the block needs no line owners. Row
    // numbers are not copied; InsertRows gives new ones to copies with an empty column 0 that land
    // in the numbered range.
    block.rows.resize(static_cast<std::size_t>(count));
    std::vector<std::string_view> cells;
    for (int i = 0; i < count; ++i) {
        const GridRow& source = m_rows[static_cast<std::size_t>(row + i)];
        source.Cells(cells);
        if (cells.size() > static_cast<std::size_t>(m_colCount))
            cells.resize(static_cast<std::size_t>(m_colCount));
        block.rows[static_cast<std::size_t>(i)].Assign(cells);
    }
    return block;
}

void GridData::Renumber(int row)
{
    if (m_numberedFrom < 0 || m_numberedFrom >= m_rowCount)
        return;
    // m_numberedFrom is a position and does not move with the rows. With numbering from row 1, an
    // insertion at row 3 starts here at 3, and that row gets 3 - 1 + 1 = 3.
    const int first = std::max(row, m_numberedFrom);
    m_numbers.Reserve(static_cast<std::uint32_t>(m_rowCount - m_numberedFrom));
    for (int i = first; i < m_rowCount; ++i) {
        GridRow& gridRow = m_rows[static_cast<std::size_t>(i)];
        // A row with its own text in column 0 keeps it but still uses up its number, so the next
        // row's number skips one.
        if (gridRow.Number() != 0 || gridRow.Cell(0).empty())
            gridRow.SetNumber(i - m_numberedFrom + 1);
    }
}

void GridData::NumberRows(int firstRow)
{
    firstRow = std::max(firstRow, 0);
    if (firstRow >= m_rowCount)
        return;
    m_numberedFrom = firstRow;
    m_numbers.Reserve(static_cast<std::uint32_t>(m_rowCount - firstRow));
    for (int row = firstRow; row < m_rowCount; ++row) {
        GridRow& gridRow = m_rows[static_cast<std::size_t>(row)];
        // The test spares rows whose column 0 is already empty: SetCell would turn a row viewing a
        // line into one with its own buffer.
        if (!gridRow.Cell(0).empty())
            gridRow.SetCell(0, {});
        gridRow.SetNumber(row - firstRow + 1);
    }
}

void GridData::RowCells(int row, std::vector<std::string_view>& cells) const
{
    cells.clear();
    if (row < 0 || row >= m_rowCount)
        return;
    const GridRow& gridRow = m_rows[static_cast<std::size_t>(row)];
    gridRow.Cells(cells);
    if (cells.size() > static_cast<std::size_t>(m_colCount))
        cells.resize(static_cast<std::size_t>(m_colCount));
    if (gridRow.Number() != 0) {
        // A numbered row without stored cells still needs an entry to hold its number.
        if (cells.empty())
            cells.emplace_back();
        cells.front() = Cell(0, row);
    }
}

void GridData::ClearCells()
{
    // The rows go before the owners, so no row is left viewing freed lines. Assigning a new row
    // also clears its number, while the grid's counts stay as they are.
    for (GridRow& row : m_rows)
        row = GridRow();
    m_lineOwners.clear();
    ForgetLines();
    m_numbers.Clear();
    m_numberedFrom = -1;
}
