/*
 * Pairs the rows of a table with the rows of an original text and counts the changed cells,
 * changed rows, added rows and removed rows. Compare builds the pairing from scratch, by name or
 * by position, and sizes the lists kept per row, so it comes first. After that, each edit is
 * reported once the table holds it, and only the rows it can affect are paired again. Rows of one
 * name form a group, in which the first table row goes with the first original row, the second
 * with the second, and so on. Match and Unmatch keep the totals in step with the pairs.
 */
#include "TableComparison.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace {

std::uint64_t NameHash(std::string_view name)
{
    return std::hash<std::string_view>{}(name);
}

template <typename T> std::size_t Index(T value)
{
    return static_cast<std::size_t>(value);
}

} // namespace

TableComparison::TableComparison(const TableRules::TableText& original) : m_original(1, 1, 0, 0)
{
    TableRules::ReadRows(m_original, original);
}

bool TableComparison::IsDataRow(int originalRow) const
{
    return originalRow >= m_headerRows && originalRow < Original().RowCount();
}

std::string_view RowName(const GridData& grid, int row, int nameCols, std::string& scratch)
{
    // A single name column needs no copy. Otherwise the result views scratch and holds only until
    // scratch is written again.
    if (nameCols == 1)
        return grid.Cell(1, row);
    scratch.clear();
    for (int col = 1; col <= nameCols; ++col) {
        // The tab keeps the columns apart: "ab" and "c" would otherwise give the same name as "a"
        // and "bc".
        if (col > 1)
            scratch += '\t';
        scratch += grid.Cell(col, row);
    }
    return scratch;
}

int TableComparison::FindGroup(std::string_view name, std::uint64_t hash) const
{
    // The slots are empty when rows are paired by position, and a mask made from a size of 0 would
    // be useless.
    if (m_slots.empty())
        return -1;
    const std::size_t mask = m_slots.size() - 1;
    // Linear probing: a name sits at its hash's slot or in the run of used slots after it. The
    // mask works because the number of slots is a power of two, and the loop ends because at least
    // half of them stay free.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const int group = m_slots[slot];
        if (group < 0)
            return -1;
        const NameGroup& candidate = m_groups[Index(group)];
        // The hash is compared first to spare most text comparisons; the names decide, as two
        // names can share a hash.
        if (candidate.hash == hash &&
            NameOf(Original(), candidate.firstOriginal, m_originalName) == name)
            return group;
    }
}

int TableComparison::GroupOfTableRow(const GridData& table, int row)
{
    // The name may view m_tableName, so FindGroup builds the original's names in another buffer,
    // m_originalName.
    const std::string_view name = NameOf(table, row, m_tableName);
    return FindGroup(name, NameHash(name));
}

void TableComparison::BuildGroups()
{
    const int rowCount = Original().RowCount();
    m_groups.clear();
    // Links each original row to the next one of the same name; -1 ends the chain.
    m_nextOfName.assign(Index(rowCount), -1);
    // 10 data rows ask for 20 slots and get 32, the next power of two; 3 rows get the minimum of
    // 16.
    const std::size_t dataRows = Index(std::max(rowCount - m_headerRows, 0));
    // At most half full, so that a lookup ends after a probe or two.
    m_slots.assign(std::bit_ceil(std::max<std::size_t>(dataRows * 2, 16)), -1);
    const std::size_t mask = m_slots.size() - 1;
    std::vector<int> lastOfGroup;
    std::string scratch;
    for (int row = m_headerRows; row < rowCount; ++row) {
        const std::string_view name = NameOf(Original(), row, scratch);
        const std::uint64_t hash = NameHash(name);
        std::size_t slot = hash & mask;
        int group = -1;
        // The same probe as in FindGroup, but it keeps the slot where it stopped: if the name is
        // new, that free slot takes its group.
        for (; m_slots[slot] >= 0; slot = (slot + 1) & mask) {
            const NameGroup& candidate = m_groups[Index(m_slots[slot])];
            if (candidate.hash == hash &&
                NameOf(Original(), candidate.firstOriginal, m_originalName) == name) {
                group = m_slots[slot];
                break;
            }
        }
        if (group < 0) {
            m_slots[slot] = static_cast<int>(m_groups.size());
            m_groups.push_back({hash, row, 0});
            lastOfGroup.push_back(row);
            continue;
        }
        // Rows are added at the chain's end, so a chain runs in the original's row order. The ends
        // are needed only while the chains are built.
        m_nextOfName[Index(lastOfGroup[Index(group)])] = row;
        lastOfGroup[Index(group)] = row;
    }
}

void TableComparison::Compare(const GridData& table)
{
    // At least 1, because row 0 is never paired or counted.
    m_headerRows = std::max(table.FixedRows(), 1);
    // Column 0 is no part of a name: 3 fixed columns give names made of columns 1 and 2.
    m_nameCols = std::max(table.FixedCols() - 1, 0);
    const int rowCount = table.RowCount();
    const int originalRows = Original().RowCount();
    m_tableRowOf.assign(Index(originalRows), -1);
    m_originalRowOf.assign(Index(rowCount), -1);
    m_groupOf.assign(Index(rowCount), -1);
    m_changedCounts.assign(Index(rowCount), 0);
    m_changedCells = 0;
    m_changedRows = 0;
    // Every table row but row 0 starts as added and every original data row as removed; each Match
    // below then takes its rows off these totals.
    m_addedRows = std::max(rowCount - 1, 0);
    m_removedRows = std::max(originalRows - m_headerRows, 0);
    // Without names, the groups of an earlier comparison must go, and the rows are paired by their
    // numbers.
    if (!MatchesByName()) {
        m_groups.clear();
        m_slots.clear();
        m_nextOfName.clear();
        RematchByPosition(table, 1);
        return;
    }
    BuildGroups();
    // Header rows are paired by position even when data rows go by name.
    for (int row = 1; row < std::min(m_headerRows, rowCount); ++row) {
        if (row < originalRows)
            Match(table, row, row);
    }
    // The next original row of each name to match.
    std::vector<int> next(m_groups.size());
    for (std::size_t group = 0; group < m_groups.size(); ++group)
        next[group] = m_groups[group].firstOriginal;
    for (int row = m_headerRows; row < rowCount; ++row) {
        const int group = GroupOfTableRow(table, row);
        m_groupOf[Index(row)] = group;
        if (group < 0)
            continue;
        ++m_groups[Index(group)].tableRows;
        // With original rows 4 and 9 both named A, the first table row named A takes 4 and the
        // second takes 9. A third finds -1 and stays added.
        if (const int originalRow = next[Index(group)]; originalRow >= 0) {
            Match(table, row, originalRow);
            next[Index(group)] = m_nextOfName[Index(originalRow)];
        }
    }
}

// Both rows must be unpaired when this is called, or the totals would count a pair twice.
void TableComparison::Match(const GridData& table, int tableRow, int originalRow)
{
    m_originalRowOf[Index(tableRow)] = originalRow;
    m_tableRowOf[Index(originalRow)] = tableRow;
    --m_addedRows;
    // Added rows include header rows, but removed rows are counted among data rows only, so a
    // header pair changes just the first total.
    if (IsDataRow(originalRow))
        --m_removedRows;
    SetChangedCount(tableRow, CountChangedCells(table, tableRow, originalRow));
}

void TableComparison::Unmatch(int tableRow)
{
    const int originalRow = m_originalRowOf[Index(tableRow)];
    if (originalRow < 0)
        return;
    // Takes the row's changed cells out of the totals while its count is still known.
    SetChangedCount(tableRow, 0);
    m_tableRowOf[Index(originalRow)] = -1;
    m_originalRowOf[Index(tableRow)] = -1;
    ++m_addedRows;
    if (IsDataRow(originalRow))
        ++m_removedRows;
}

void TableComparison::SetChangedCount(int tableRow, int count)
{
    int& kept = m_changedCounts[Index(tableRow)];
    // The totals move by the difference: a row going from 3 changed cells to 0 takes 3 off the
    // cells and 1 off the rows, and one going from 3 to 2 leaves the rows alone.
    m_changedCells += count - kept;
    m_changedRows += static_cast<int>(count > 0) - static_cast<int>(kept > 0);
    kept = count;
}

int TableComparison::CountChangedCells(const GridData& table, int tableRow, int originalRow) const
{
    const GridRow& row = table.Row(tableRow);
    const GridRow& original = Original().Row(originalRow);
    // Two rows still viewing their lines are the same when the lines are.
    if (row.HeldBytes() == 0 && original.HeldBytes() == 0 && row.Text() == original.Text())
        return 0;
    row.Cells(m_tableCells);
    original.Cells(m_originalCells);
    // The shorter row is filled up with empty texts, so a cell it lacks equals an empty one.
    const std::size_t cols = std::max(m_tableCells.size(), m_originalCells.size());
    m_tableCells.resize(cols);
    m_originalCells.resize(cols);
    int changed = 0;
    // Column 0 is left out, as it is in the other comparisons here.
    for (std::size_t col = 1; col < cols; ++col)
        changed += static_cast<int>(m_tableCells[col] != m_originalCells[col]);
    return changed;
}

void TableComparison::CellsWritten(const GridData& table, const CellChanges& changes,
                                   CellChanges::Side written)
{
    std::vector<int> renamed;
    const int rowCount = static_cast<int>(m_originalRowOf.size());
    changes.ForEach([&](int col, int row, std::string_view oldText, std::string_view newText) {
        if (row <= 0 || row >= rowCount || col <= 0)
            return;
        // A write to a name column may move the row to another group. Only neighbouring repeats
        // are dropped here; a later repeat does no harm, as the row's group is up to date by then.
        if (MatchesByName() && row >= m_headerRows && col <= m_nameCols &&
            (renamed.empty() || renamed.back() != row))
            renamed.push_back(row);
        const int originalRow = m_originalRowOf[Index(row)];
        if (originalRow < 0)
            return;
        const std::string_view original = Original().Cell(col, originalRow);
        const std::string_view now = written == CellChanges::Side::New ? newText : oldText;
        const std::string_view before = written == CellChanges::Side::New ? oldText : newText;
        // With original x, writing y over x adds 1 - 0, z over y adds 1 - 1, and x over z adds 0 -
        // 1. This counts against the old pair, so it must come before any row is paired anew.
        SetChangedCount(row, m_changedCounts[Index(row)] + static_cast<int>(now != original) -
                                 static_cast<int>(before != original));
    });
    std::vector<int> groups;
    for (const int row : renamed) {
        const int group = GroupOfTableRow(table, row);
        const int oldGroup = m_groupOf[Index(row)];
        // Within an unchanged group the order of the rows is the same, so the pairs stay.
        if (group == oldGroup)
            continue;
        Unmatch(row);
        // Both groups need new pairs: the old one may have an original row free for a later table
        // row, and the new one has one more row to place.
        if (oldGroup >= 0) {
            --m_groups[Index(oldGroup)].tableRows;
            groups.push_back(oldGroup);
        }
        if (group >= 0) {
            ++m_groups[Index(group)].tableRows;
            groups.push_back(group);
        }
        m_groupOf[Index(row)] = group;
    }
    Rematch(table, std::move(groups), renamed.size() == 1 ? renamed.front() : -1);
}

void TableComparison::RowsInserted(const GridData& table, int row, int count)
{
    if (count <= 0 || row < 0 || row > static_cast<int>(m_originalRowOf.size()))
        return;
    const auto at = [row](std::vector<int>& byRow) { return byRow.begin() + row; };
    // The new rows start unpaired, which is why they all count as added until they are matched.
    m_originalRowOf.insert(at(m_originalRowOf), Index(count), -1);
    m_groupOf.insert(at(m_groupOf), Index(count), -1);
    m_changedCounts.insert(at(m_changedCounts), Index(count), 0);
    m_addedRows += count;
    // Original rows without a partner hold -1, which is below any valid row and so stays as it is.
    for (int& tableRow : m_tableRowOf) {
        if (tableRow >= row)
            tableRow += count;
    }
    if (!MatchesByName() || row < m_headerRows) {
        RematchByPosition(table, row);
        return;
    }
    std::vector<int> groups;
    for (int inserted = row; inserted < row + count; ++inserted) {
        const int group = GroupOfTableRow(table, inserted);
        m_groupOf[Index(inserted)] = group;
        if (group >= 0) {
            ++m_groups[Index(group)].tableRows;
            groups.push_back(group);
        }
    }
    Rematch(table, std::move(groups), count == 1 ? row : -1);
}

void TableComparison::RowsRemoved(const GridData& table, int row, int count)
{
    if (count <= 0 || row < 0 || row + count > static_cast<int>(m_originalRowOf.size()))
        return;
    std::vector<int> groups;
    // Unmatch and the group counts use the old row numbers, so this must come before the lists are
    // shortened.
    for (int removed = row; removed < row + count; ++removed) {
        Unmatch(removed);
        if (const int group = m_groupOf[Index(removed)]; group >= 0) {
            --m_groups[Index(group)].tableRows;
            groups.push_back(group);
        }
    }
    // Unmatch has just counted the paired rows among these as added, so now all of them are.
    // Taking a paired data row out thus leaves the added total as it was and raises the removed
    // total by 1.
    m_addedRows -= count;
    const auto range = [row, count](std::vector<int>& byRow) {
        byRow.erase(byRow.begin() + row, byRow.begin() + row + count);
    };
    range(m_originalRowOf);
    range(m_groupOf);
    range(m_changedCounts);
    // No entry still names a removed row, as Unmatch set those to -1; only the rows after the gap
    // move up.
    for (int& tableRow : m_tableRowOf) {
        if (tableRow >= row + count)
            tableRow -= count;
    }
    if (!MatchesByName() || row < m_headerRows)
        RematchByPosition(table, row);
    else
        Rematch(table, std::move(groups), -1);
}

// Expects m_groupOf and the groups' tableRows to reflect the edit already. A knownRow of -1 means
// that no single row is known.
void TableComparison::Rematch(const GridData& table, std::vector<int> groups, int knownRow)
{
    // Sorting brings repeats together for unique and allows the binary search below.
    std::ranges::sort(groups);
    groups.erase(std::ranges::unique(groups).begin(), groups.end());
    // A group without table rows has nothing left to pair.
    std::erase_if(groups, [this](int group) { return m_groups[Index(group)].tableRows == 0; });
    if (groups.empty())
        return;
    // The table rows of each group, in order: the one row known, or a pass
    // over the rows' groups.
    std::vector<std::vector<int>> rows(groups.size());
    // If the only group has just one table row and knownRow belongs to it, that is the row, and
    // the pass over the whole table is spared.
    if (groups.size() == 1 && m_groups[Index(groups.front())].tableRows == 1 && knownRow >= 0 &&
        m_groupOf[Index(knownRow)] == groups.front()) {
        rows.front().push_back(knownRow);
    }
    else {
        for (int row = m_headerRows; row < static_cast<int>(m_groupOf.size()); ++row) {
            const int group = m_groupOf[Index(row)];
            if (group < 0)
                continue;
            const auto found = std::ranges::lower_bound(groups, group);
            if (found != groups.end() && *found == group)
                rows[Index(found - groups.begin())].push_back(row);
        }
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // All pairs of the group are undone before new ones are made. A row named A inserted above
        // another A takes over its original row, which must be free by then.
        for (const int row : rows[i])
            Unmatch(row);
        int originalRow = m_groups[Index(groups[i])].firstOriginal;
        for (const int row : rows[i]) {
            // Table rows beyond the end of the chain stay unpaired and count as added.
            if (originalRow < 0)
                break;
            Match(table, row, originalRow);
            originalRow = m_nextOfName[Index(originalRow)];
        }
    }
}

void TableComparison::RematchByPosition(const GridData& table, int row)
{
    const int rowCount = static_cast<int>(m_originalRowOf.size());
    // A separate pass, because shifted rows still hold their old partners. After one row is
    // inserted at 5, row 6 holds original row 5; if row 5 were matched to it first, undoing row 6
    // would wipe out the new link.
    for (int tableRow = std::max(row, 1); tableRow < rowCount; ++tableRow)
        Unmatch(tableRow);
    const int originalRows = Original().RowCount();
    for (int tableRow = std::max(row, 1); tableRow < std::min(rowCount, originalRows); ++tableRow)
        Match(table, tableRow, tableRow);
}

int TableComparison::OriginalRow(int tableRow) const
{
    return tableRow >= 0 && tableRow < static_cast<int>(m_originalRowOf.size())
               ? m_originalRowOf[Index(tableRow)]
               : -1;
}

int TableComparison::TableRow(int originalRow) const
{
    return originalRow >= 0 && originalRow < static_cast<int>(m_tableRowOf.size())
               ? m_tableRowOf[Index(originalRow)]
               : -1;
}

bool TableComparison::IsChanged(const GridData& table, int col, int tableRow) const
{
    const int originalRow = OriginalRow(tableRow);
    // The texts are compared afresh, not taken from the counts. A row without a partner has no
    // changed cells, as it is added as a whole.
    return originalRow >= 0 && col > 0 &&
           table.Cell(col, tableRow) != Original().Cell(col, originalRow);
}

std::string_view TableComparison::OriginalCell(int col, int tableRow) const
{
    const int originalRow = OriginalRow(tableRow);
    return originalRow >= 0 && col > 0 ? Original().Cell(col, originalRow) : std::string_view();
}

int TableComparison::ChangedCellCount(int tableRow) const
{
    return tableRow >= 0 && tableRow < static_cast<int>(m_changedCounts.size())
               ? m_changedCounts[Index(tableRow)]
               : 0;
}

bool TableComparison::RemovedRowsFollow(int tableRow) const
{
    // Header rows stand for their own place in the original.
    const int originalRow = tableRow < m_headerRows ? tableRow : OriginalRow(tableRow);
    if (originalRow < 0 || originalRow + 1 >= static_cast<int>(m_tableRowOf.size()))
        return false;
    // Only the next original row is looked at, so of a longer run of removed rows just the start
    // is found here.
    return IsDataRow(originalRow + 1) && m_tableRowOf[Index(originalRow + 1)] < 0;
}

std::vector<TableComparison::RemovedRun> TableComparison::RemovedRuns() const
{
    std::vector<RemovedRun> runs;
    const int originalRows = static_cast<int>(m_tableRowOf.size());
    for (int row = m_headerRows; row < originalRows; ++row) {
        if (m_tableRowOf[Index(row)] >= 0)
            continue;
        const int first = row;
        // Moves row to the end of the run, so that the outer loop goes on after it.
        while (row + 1 < originalRows && m_tableRowOf[Index(row + 1)] < 0)
            ++row;
        // The row before a run is a header row or has a partner, or the run would have begun
        // earlier. If original rows 4 to 6 are gone, the run is 3 rows from 4, placed after the
        // table row paired with 3.
        const int before = first - 1;
        runs.push_back({first, row - first + 1, before < m_headerRows ? before : TableRow(before)});
    }
    return runs;
}

std::size_t TableComparison::ByteSize() const
{
    const auto bytes = [](const auto& vector) {
        // Capacity counts, as it is what the vector holds in memory. The front element is not
        // read, since sizeof does not evaluate it, so an empty vector is fine.
        return vector.capacity() * sizeof(vector.front());
    };
    std::size_t rowsHeld = 0;
    for (int row = 0; row < Original().RowCount(); ++row)
        rowsHeld += sizeof(GridRow) + Original().Row(row).HeldBytes();
    return rowsHeld + bytes(m_groups) + bytes(m_slots) + bytes(m_nextOfName) + bytes(m_tableRowOf) +
           bytes(m_originalRowOf) + bytes(m_groupOf) + bytes(m_changedCounts);
}
