// The open table compared with its original: the parts of TableDocument
// that keep the comparison.

#include "ComparisonEdits.h"
#include "PlainGrid.h"
#include "TableComparison.h"
#include "TableDocument.h"
#include "TableFileReader.h"
#include "TableMerge.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

// Builds the new comparison completely in a local before any member changes, so a file that cannot
// be read, or too little memory while comparing, leaves the comparison there was untouched.
LoadStatus TableDocument::CompareWith(const QString& originalFileName)
{
    const TableFileContents contents = ReadTableFile(originalFileName);
    if (contents.status == ReadStatus::OpenFailed)
        return LoadStatus::OpenFailed;
    if (contents.status == ReadStatus::ReadFailed)
        return LoadStatus::ReadFailed;
    const auto bytes = std::make_shared<const QByteArray>(contents.bytes);
    try {
        // The string_view points into the buffer, so the shared pointer to it travels along as its
        // owner; m_originalBytes holds the same buffer for MergeFrom.
        auto comparison = std::make_unique<TableComparison>(TableRules::TableText{
            std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())), bytes});
        comparison->Compare(Data());
        m_comparison = std::move(comparison);
        m_originalBytes = bytes;
    }
    catch (const std::bad_alloc&) {
        return LoadStatus::ReadFailed;
    }
    m_originalFileName = originalFileName;
    // With the filter on, the rows shown were picked by the old comparison and have to be picked
    // anew before the signal goes out.
    if (m_onlyChangedRows)
        UpdateRowOrder();
    emit ComparisonChanged();
    return LoadStatus::Loaded;
}

void TableDocument::StopComparing()
{
    if (!m_comparison)
        return;
    m_comparison.reset();
    m_originalBytes.reset();
    m_originalFileName.clear();
    if (m_onlyChangedRows) {
        // Cleared before the update: with no comparison ChangedRowsAmong finds no row at all, so a
        // filter still on could leave the view without data rows.
        m_onlyChangedRows = false;
        UpdateRowOrder();
    }
    emit ComparisonChanged();
}

bool TableDocument::ShowOnlyChangedRows(bool on)
{
    if (!on) {
        if (m_onlyChangedRows) {
            m_onlyChangedRows = false;
            UpdateRowOrder();
        }
        return true;
    }
    if (!m_comparison)
        return false;
    // The rows are worked out before the flag is set, so an empty result leaves both the flag and
    // the view as they were.
    std::vector<int> rows = FilteredRows(m_filter, m_conditions, true);
    if (rows.empty())
        return false;
    m_onlyChangedRows = true;
    SetRowOrder(std::move(rows));
    return true;
}

std::vector<int> TableDocument::ChangedRowsAmong(const std::vector<int>& rows) const
{
    std::vector<int> changed;
    if (!m_comparison)
        return changed;
    for (const int row : rows) {
        if (m_comparison->ChangedCellCount(row) > 0 || m_comparison->IsAddedRow(row))
            changed.push_back(row);
    }
    return changed;
}

// Reads the other table into a temporary grid, compares it with the same original as this table,
// and applies the merge plan as a single edit. Both m_comparison and m_originalBytes are
// dereferenced here, so a comparison must be running.
TableDocument::MergeResult TableDocument::MergeFrom(const QString& otherFileName)
{
    MergeResult result;
    const TableFileContents contents = ReadTableFile(otherFileName);
    if (contents.status != ReadStatus::Ok) {
        result.status = contents.status == ReadStatus::OpenFailed ? MergeStatus::OpenFailed
                                                                  : MergeStatus::ReadFailed;
        return result;
    }
    try {
        const auto bytes = std::make_shared<const QByteArray>(contents.bytes);
        const GridData& data = Data();
        // Read as this table is: its names and header rows, in every table alike.
        PlainGrid theirs(data.ColCount(), data.FixedRows() + 1, data.FixedCols(), data.FixedRows());
        TableRules::ReadRows(
            theirs,
            {std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())), bytes});
        // Keeps at least one row below the fixed ones: with 1 fixed row and a file of 1 row, the
        // count becomes 2 before the fixed rows are set.
        if (theirs.Data().RowCount() <= data.FixedRows())
            theirs.SetRowCount(data.FixedRows() + 1);
        theirs.SetFixedRows(data.FixedRows());
        TableComparison theirsToOriginal(
            {std::string_view(m_originalBytes->constData(),
                              static_cast<std::size_t>(m_originalBytes->size())),
             m_originalBytes});
        theirsToOriginal.Compare(theirs.Data());
        const TableMerge::Plan plan =
            TableMerge::Merge(data, *m_comparison, theirs.Data(), theirsToOriginal);
        if (plan.commonRows == 0 && theirs.Data().RowCount() > data.FixedRows()) {
            result.status = MergeStatus::NoCommonRows;
            return result;
        }
        ComparisonEdits::Merge merge = ComparisonEdits::MergeEdit(data, plan, theirs.Data());
        result.cells = static_cast<long long>(plan.cells.size());
        result.rows = plan.TakenRowCount();
        result.conflicts = static_cast<int>(merge.conflicts.size());
        // A merge that finds no conflict also ends those of a merge before it.
        if (!merge.conflicts.empty() || !m_conflicts.IsEmpty())
            merge.edit.sideEffect =
                [this, conflicts = std::move(merge.conflicts),
                 before = std::vector<MergeConflict>()](CellChanges::Side side) mutable {
                    // Doing or redoing the step notes the conflicts open at that moment, and
                    // undoing puts them back. With 3 open and a merge that finds none, the list
                    // goes to 0 and returns to 3 on undo.
                    if (side == CellChanges::Side::New) {
                        before = m_conflicts.All();
                        m_conflicts.Assign(conflicts);
                    }
                    else {
                        m_conflicts.Assign(before);
                    }
                    m_conflictsChanged = true;
                };
        Apply(std::move(merge.edit));
    }
    catch (const std::bad_alloc&) {
        result = {MergeStatus::ReadFailed};
    }
    return result;
}

std::function<void(CellChanges::Side)>
TableDocument::ResolvesConflict(const MergeConflict& conflict)
{
    // Captures the conflict by value, since undo has to add it again after Take has removed it
    // from the list.
    return [this, conflict](CellChanges::Side side) {
        if (side == CellChanges::Side::New)
            m_conflicts.Take(conflict.col, conflict.row);
        else
            m_conflicts.Add(conflict);
        m_conflictsChanged = true;
    };
}

bool TableDocument::TakeTheirs(int col, int tableRow)
{
    const MergeConflict* found = m_conflicts.Find(col, tableRow);
    if (found == nullptr)
        return false;
    // A copy, because applying the step takes the conflict out of m_conflicts, where found comes
    // from.
    const MergeConflict conflict = *found;
    CellEdit edit;
    edit.kind = CellChangeKind::TakeTheirs;
    // The area starts no further left than the first column after the fixed ones: with 2 fixed
    // columns, a cell conflict in column 1 gives area column 2, while the change below still goes
    // to column 1.
    edit.area = {std::max(conflict.col, Data().FixedCols()), conflict.row,
                 std::max(conflict.col, Data().FixedCols()), conflict.row};
    if (conflict.col == MergeConflict::WholeRow)
        edit.rowChange = {RowChange::Kind::Remove, conflict.row, 1, {}};
    else
        edit.changes.Add(conflict.col, conflict.row, Data().Cell(conflict.col, conflict.row),
                         conflict.theirs);
    edit.written = edit.total = 1;
    edit.sideEffect = ResolvesConflict(conflict);
    return Apply(std::move(edit));
}

bool TableDocument::KeepMine(int col, int tableRow)
{
    const MergeConflict* found = m_conflicts.Find(col, tableRow);
    if (found == nullptr)
        return false;
    // Holds no cell or row change; taking the conflict out is all the step does, so undo only
    // brings the conflict back.
    CellEdit edit;
    edit.kind = CellChangeKind::KeepMine;
    const int shownCol = std::max(found->col, Data().FixedCols());
    edit.area = {shownCol, found->row, shownCol, found->row};
    edit.written = edit.total = 1;
    edit.sideEffect = ResolvesConflict(*found);
    return Apply(std::move(edit));
}
