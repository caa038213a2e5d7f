/*
 * Keeps a sorted list of marked rows, each with an offset into one byte buffer where its packed
 * cells start. Edits go through Touch, which appends a new run for a row that gains marked cells
 * and counts the replaced run as unused, until compaction copies the live runs together. Inserting
 * and removing rows renumbers the marks and the sorted list of added rows. Removed rows leave with
 * their own copy of their runs, and a version number tells on their return whether those runs
 * still describe the saved table.
 */
#include "ChangeMarks.h"

#include "GridData.h"
#include "SavedRowCells.h"

#include <algorithm>
#include <functional>

namespace {

// True for exactly the front part of rows sorted by number, which is what partition_point needs to
// find the first mark at or after the row by binary search.
auto RowBefore(int row)
{
    return [row](const ChangeMarks::MarkedRow& marked) { return marked.row < row; };
}

// The marks of a row among the sorted rows, or nullptr.
template <typename MarkedRows> auto* MarkedRowIn(MarkedRows& rows, int row)
{
    const auto found = std::ranges::partition_point(rows, RowBefore(row));
    return found != rows.end() && found->row == row ? &*found : nullptr;
}

// Calls visit(row, cells) for each stretch of cells of one row in the
// changes, the cells sorted by column with the saved bytes of the first
// write of each.
template <typename Visit>
void ForEachTouchedRow(const CellChanges& changes, CellChanges::Side written, Visit visit)
{
    std::vector<SavedCell> cells;
    int touchedRow = 0;
    const auto flush = [&cells, &touchedRow, &visit] {
        if (cells.empty())
            return;
        // Columns that strictly increase need no work. A pair such as 5, 3 or 4, 4 triggers the
        // sort, which must be stable: of two writes to column 4 the earlier stays in front, and
        // unique keeps that one, whose bytes were there before either write.
        if (std::ranges::adjacent_find(cells, std::greater_equal<>(), &SavedCell::col) !=
            cells.end()) {
            std::ranges::stable_sort(cells, {}, &SavedCell::col);
            const auto repeated = std::ranges::unique(cells, {}, &SavedCell::col);
            cells.erase(repeated.begin(), repeated.end());
        }
        visit(touchedRow, std::span<const SavedCell>(cells));
        cells.clear();
    };
    changes.ForEach([&](int col, int row, std::string_view oldText, std::string_view newText) {
        if (row != touchedRow)
            flush();
        touchedRow = row;
        // The saved bytes come from the side that is not being written, since that is what the
        // cell holds now: the old text when an edit is applied, the new text when it is undone.
        cells.push_back({col, written == CellChanges::Side::New ? oldText : newText});
    });
    flush();
}

// The marked cells of a row joined with newly touched ones: a cell marked
// before keeps its saved bytes. Both sorted by column.
void JoinCells(std::span<const SavedCell> marked, std::span<const SavedCell> touched,
               std::vector<SavedCell>& joined)
{
    joined.clear();
    // For equal columns merge puts the element of the first range in front, and unique keeps the
    // front one. The order of the arguments is therefore what lets an earlier mark win over a
    // later touch.
    std::ranges::merge(marked, touched, std::back_inserter(joined), {}, &SavedCell::col,
                       &SavedCell::col);
    const auto repeated = std::ranges::unique(joined, {}, &SavedCell::col);
    joined.erase(repeated.begin(), repeated.end());
}

} // namespace

std::size_t ChangeMarks::RemovedRows::ByteSize() const
{
    return rows.capacity() * sizeof(MarkedRow) + bytes.capacity() +
           addedRows.capacity() * sizeof(int);
}

std::string_view ChangeMarks::RunAt(std::uint64_t at) const
{
    return std::string_view(m_bytes.data(), m_bytes.size()).substr(static_cast<std::size_t>(at));
}

std::string_view ChangeMarks::Run(const MarkedRow& marked) const
{
    const std::string_view bytes = RunAt(marked.at);
    // A marked row stores no length; the run's own content tells where it ends, so everything from
    // its start on is handed to the reader first.
    return bytes.substr(0, SavedRowCells(bytes).Size());
}

void ChangeMarks::Touch(const CellChanges& changes, CellChanges::Side written)
{
    std::vector<SavedCell> markedCells;
    std::vector<SavedCell> joined;
    // The cells a row's run must hold: none when every touched cell is marked already.
    const auto cellsToPack = [&](const MarkedRow* markedRow,
                                 std::span<const SavedCell> touched) -> std::span<const SavedCell> {
        if (markedRow == nullptr)
            return touched;
        const SavedRowCells marked(RunAt(markedRow->at));
        if (!marked.LacksAny(touched))
            return {};
        markedCells.clear();
        marked.AppendTo(markedCells);
        JoinCells(markedCells, touched, joined);
        return joined;
    };

    // The exact room first, so that the bytes grow once; none when every
    // touched cell is marked already, as on an undo or redo.
    std::size_t room = 0;
    ForEachTouchedRow(changes, written, [&](int row, std::span<const SavedCell> touched) {
        const std::span<const SavedCell> cells = cellsToPack(MarkedRowIn(m_rows, row), touched);
        if (!cells.empty())
            room += SavedRowCells::EncodedSize(cells);
    });
    if (room == 0)
        return;
    m_bytes.reserve(m_bytes.size() + room);

    std::vector<MarkedRow> newRows;
    std::vector<char> packed;
    ForEachTouchedRow(changes, written, [&](int row, std::span<const SavedCell> touched) {
        MarkedRow* markedRow = MarkedRowIn(m_rows, row);
        const std::span<const SavedCell> cells = cellsToPack(markedRow, touched);
        if (cells.empty())
            return;
        if (markedRow == nullptr) {
            // The offset is taken before the run is appended. New rows wait in their own list,
            // which MarkedRowIn does not search, so a row whose cells come in two stretches gets
            // two entries here, and Join makes them one.
            newRows.push_back({m_bytes.size(), row});
            SavedRowCells::Encode(cells, m_bytes);
            return;
        }
        // The joined cells view these bytes, which must not move while they are read.
        packed.clear();
        SavedRowCells::Encode(cells, packed);
        // The size of the old run has to be read before the row is pointed at its new one;
        // afterwards nothing leads to the old bytes.
        m_unusedBytes += Run(*markedRow).size();
        *markedRow = {m_bytes.size(), row};
        m_bytes.insert(m_bytes.end(), packed.begin(), packed.end());
    });
    Join(std::move(newRows));
    CompactWhenMostlyUnused();
}

void ChangeMarks::Join(std::vector<MarkedRow> newRows)
{
    if (newRows.empty())
        return;
    // Stable, so that two entries of one row stay in the order of their writes and Combine sees
    // the first write first.
    std::ranges::stable_sort(newRows, {}, &MarkedRow::row);
    std::vector<MarkedRow> rows;
    rows.reserve(m_rows.size() + newRows.size());
    std::ranges::merge(m_rows, newRows, std::back_inserter(rows), {}, &MarkedRow::row,
                       &MarkedRow::row);
    // Only a row whose cells came in two stretches of the changes is there twice.
    auto kept = rows.begin();
    for (auto same = rows.begin(); same != rows.end();) {
        const auto end = std::find_if(same, rows.end(), [row = same->row](const MarkedRow& other) {
            return other.row != row;
        });
        const MarkedRow joined = end - same == 1 ? *same : Combine(std::span(same, end));
        *kept++ = joined;
        same = end;
    }
    rows.erase(kept, rows.end());
    m_rows = std::move(rows);
}

// Folds the runs of one row from first to last, so a column found in several keeps the bytes of
// the earliest. The source runs all become unused and the result is appended as a new one. It is
// packed in a separate buffer first, because the cells view m_bytes, which may move when it grows.
ChangeMarks::MarkedRow ChangeMarks::Combine(std::span<const MarkedRow> runs)
{
    std::vector<SavedCell> cells;
    std::vector<SavedCell> next;
    std::vector<SavedCell> joined;
    for (const MarkedRow& run : runs) {
        const SavedRowCells saved(RunAt(run.at));
        next.clear();
        saved.AppendTo(next);
        JoinCells(cells, next, joined);
        cells.swap(joined);
        m_unusedBytes += saved.Size();
    }
    std::vector<char> packed;
    SavedRowCells::Encode(cells, packed);
    const MarkedRow combined{m_bytes.size(), runs.front().row};
    m_bytes.insert(m_bytes.end(), packed.begin(), packed.end());
    return combined;
}

bool ChangeMarks::IsChanged(int col, int row, std::string_view text) const
{
    const MarkedRow* marked = MarkedRowIn(m_rows, row);
    if (marked == nullptr)
        return false;
    const std::optional<std::string_view> saved = SavedRowCells(RunAt(marked->at)).Find(col);
    // A column without a mark has not been touched since the save and counts as unchanged; a
    // marked one is changed only while its text differs from the saved bytes.
    return saved && *saved != text;
}

void ChangeMarks::Clear()
{
    // Swapping with an empty vector frees the memory, which clear() would keep as capacity.
    std::vector<MarkedRow>().swap(m_rows);
    std::vector<char>().swap(m_bytes);
    m_unusedBytes = 0;
    std::vector<int>().swap(m_addedRows);
    m_removedRows = 0;
    ++m_savedVersion;
}

void ChangeMarks::ShiftRows(int row, int by)
{
    // All marks from the row on move by the same amount, so the lists stay sorted. With a negative
    // shift this holds only if the rows moved over have been taken out of both lists before.
    for (auto marked = std::ranges::partition_point(m_rows, RowBefore(row)); marked != m_rows.end();
         ++marked)
        marked->row += by;
    for (auto added = std::ranges::lower_bound(m_addedRows, row); added != m_addedRows.end();
         ++added)
        *added += by;
}

void ChangeMarks::CompactWhenMostlyUnused()
{
    // With 100 bytes held, 50 unused ones stay and 51 lead to a copy. Each copy thus moves fewer
    // bytes than it drops, which keeps the cost in proportion to the bytes appended.
    if (m_unusedBytes <= m_bytes.size() / 2)
        return;
    std::vector<char> bytes;
    bytes.reserve(m_bytes.size() - m_unusedBytes);
    for (MarkedRow& marked : m_rows) {
        const std::string_view run = Run(marked);
        marked.at = bytes.size();
        bytes.insert(bytes.end(), run.begin(), run.end());
    }
    m_bytes = std::move(bytes);
    m_unusedBytes = 0;
}

void ChangeMarks::InsertRows(int row, int count)
{
    if (count <= 0)
        return;
    // Shifting first opens the gap: added rows from here on now start at row + count, so the new
    // numbers fit in between in order.
    ShiftRows(row, count);
    const auto at = std::ranges::lower_bound(m_addedRows, row);
    std::vector<int> inserted(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        inserted[static_cast<std::size_t>(i)] = row + i;
    m_addedRows.insert(at, inserted.begin(), inserted.end());
}

ChangeMarks::RemovedRows ChangeMarks::RemoveRows(int row, int count)
{
    RemovedRows removed;
    if (count <= 0)
        return removed;
    removed.count = count;
    removed.savedVersion = m_savedVersion;
    const auto first = std::ranges::partition_point(m_rows, RowBefore(row));
    const auto last = std::partition_point(first, m_rows.end(), RowBefore(row + count));
    std::size_t bytes = 0;
    for (auto marked = first; marked != last; ++marked)
        bytes += Run(*marked).size();
    removed.bytes.reserve(bytes);
    removed.rows.reserve(static_cast<std::size_t>(last - first));
    for (auto marked = first; marked != last; ++marked) {
        const std::string_view run = Run(*marked);
        // Offsets and row numbers are made relative to the removed block, so it can return at
        // another place: row 12 of a block that starts at row 10 is kept as 2.
        removed.rows.push_back({removed.bytes.size(), marked->row - row});
        removed.bytes.insert(removed.bytes.end(), run.begin(), run.end());
    }
    m_unusedBytes += bytes;
    m_rows.erase(first, last);
    if (m_rows.capacity() > 2 * m_rows.size())
        m_rows.shrink_to_fit();

    const auto firstAdded = std::ranges::lower_bound(m_addedRows, row);
    const auto lastAdded = std::ranges::lower_bound(m_addedRows, row + count);
    for (auto added = firstAdded; added != lastAdded; ++added)
        removed.addedRows.push_back(*added - row);
    m_addedRows.erase(firstAdded, lastAdded);
    // Added rows were never in the saved table, so taking them out loses none of it: removing five
    // rows of which two were added counts three.
    m_removedRows += count - static_cast<int>(removed.addedRows.size());
    ShiftRows(row + count, -count);
    CompactWhenMostlyUnused();
    return removed;
}

void ChangeMarks::RestoreRows(int row, RemovedRows removed)
{
    if (removed.count <= 0)
        return;
    if (removed.savedVersion != m_savedVersion) {
        // The marks that came with the rows are dropped here, as their saved bytes belong to an
        // earlier saved table.
        InsertRows(row, removed.count);
        return;
    }
    ShiftRows(row, removed.count);
    const std::uint64_t base = m_bytes.size();
    m_bytes.insert(m_bytes.end(), removed.bytes.begin(), removed.bytes.end());
    // Turns the relative values back into absolute ones: the block's bytes now start at base in
    // m_bytes, and its rows at the given row.
    for (MarkedRow& marked : removed.rows)
        marked = {base + marked.at, row + marked.row};
    m_rows.insert(std::ranges::partition_point(m_rows, RowBefore(row)), removed.rows.begin(),
                  removed.rows.end());
    for (int added : removed.addedRows)
        m_addedRows.push_back(row + added);
    std::ranges::sort(m_addedRows);
    m_removedRows -= removed.count - static_cast<int>(removed.addedRows.size());
}

void ChangeMarks::ClearRows()
{
    std::vector<int>().swap(m_addedRows);
    m_removedRows = 0;
}

std::size_t ChangeMarks::ChangedCellCount(const GridData& cells) const
{
    std::size_t count = 0;
    std::vector<SavedCell> saved;
    for (const MarkedRow& marked : m_rows) {
        // Marks can exist on added rows, which have no saved text to differ from, and on rows past
        // the end of the given grid, which have no cell to compare.
        if (IsAddedRow(marked.row) || marked.row >= cells.RowCount())
            continue;
        saved.clear();
        SavedRowCells(Run(marked)).AppendTo(saved);
        for (const SavedCell& cell : saved)
            count += cells.Cell(cell.col, marked.row) != cell.text ? 1 : 0;
    }
    return count;
}

bool ChangeMarks::IsAddedRow(int row) const
{
    return std::ranges::binary_search(m_addedRows, row);
}

std::size_t ChangeMarks::ByteSize() const
{
    return m_rows.capacity() * sizeof(MarkedRow) + m_bytes.capacity() +
           m_addedRows.capacity() * sizeof(int);
}
