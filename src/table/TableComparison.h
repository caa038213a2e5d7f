#pragma once

#include "CellChanges.h"
#include "GridData.h"
#include "PlainGrid.h"
#include "TableRules.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A row's name: its cells in columns 1 to nameCols, joined by tabs; a view
// of the one cell when there is one, else built in `scratch`.
std::string_view RowName(const GridData& grid, int row, int nameCols, std::string& scratch);

// A table against its original: which rows of the one are which rows of the
// other, which cells differ and which rows were added or removed.
//
// Data rows are matched by the text of their name cells (the frozen columns
// after column 0); a name that occurs several times is matched in order of
// occurrence; without name columns, rows are matched by position, as header
// rows always are. A cell differs when its bytes do. The comparison follows
// the table's edits: a written cell costs a look at that cell, a renamed or
// moved row a look at the rows of its names.
class TableComparison {
public:
    // Rows read from the original's text view it in place; text.Owner keeps it.
    explicit TableComparison(const TableRules::TableText& original);

    // The original's rows, read as a load reads them (no numbers in column 0).
    const GridData& Original() const { return m_original.Data(); }

    // Compares the whole table, whose fixed counts name its header rows and
    // name columns from now on.
    void Compare(const GridData& table);

    // The table's cells were written (the written side of the changes is in
    // the table now).
    void CellsWritten(const GridData& table, const CellChanges& changes, CellChanges::Side written);
    // Rows [row, row + count) of the table are new.
    void RowsInserted(const GridData& table, int row, int count);
    // Rows [row, row + count) of the table are gone.
    void RowsRemoved(const GridData& table, int row, int count);

    // The original row of a table row; -1 for an added row (and row 0).
    int OriginalRow(int tableRow) const;
    // The table row of an original row; -1 when it was removed.
    int TableRow(int originalRow) const;
    bool IsAddedRow(int tableRow) const { return tableRow > 0 && OriginalRow(tableRow) < 0; }
    // The cell of a matched row differs from the original's.
    bool IsChanged(const GridData& table, int col, int tableRow) const;
    // The original's text of a cell of a matched row.
    std::string_view OriginalCell(int col, int tableRow) const;
    // Cells of the table row that differ from the original; 0 for an added row.
    int ChangedCellCount(int tableRow) const;
    // Removed original rows came right after the original row of this table
    // row (after the last header row: they were the first data rows).
    bool RemovedRowsFollow(int tableRow) const;

    long long ChangedCells() const { return m_changedCells; }
    int ChangedRows() const { return m_changedRows; }
    int AddedRows() const { return m_addedRows; }
    int RemovedRows() const { return m_removedRows; }
    bool HasDifferences() const
    {
        return m_changedCells > 0 || m_addedRows > 0 || m_removedRows > 0;
    }

    // A run of removed original rows and the table row they follow.
    struct RemovedRun {
        int firstOriginalRow;
        int count;
        int afterTableRow;
    };
    // Every run of removed original rows, in the original's order.
    std::vector<RemovedRun> RemovedRuns() const;

    // Memory held besides the original's bytes, in bytes.
    std::size_t ByteSize() const;

private:
    // The original rows that share one name, chained in order.
    struct NameGroup {
        std::uint64_t hash;
        int firstOriginal;
        int tableRows; // table rows with the name now
    };

    bool MatchesByName() const { return m_nameCols > 0; }
    bool IsDataRow(int originalRow) const;
    // The name of a row of a grid, by this comparison's name columns.
    std::string_view NameOf(const GridData& grid, int row, std::string& scratch) const
    {
        return RowName(grid, row, m_nameCols, scratch);
    }
    // The group of the name; -1 when the original has no row of that name.
    int FindGroup(std::string_view name, std::uint64_t hash) const;
    int GroupOfTableRow(const GridData& table, int row);
    void BuildGroups();

    void Match(const GridData& table, int tableRow, int originalRow);
    void Unmatch(int tableRow);
    void SetChangedCount(int tableRow, int count);
    int CountChangedCells(const GridData& table, int tableRow, int originalRow) const;
    // Pairs the table rows of the groups with their original rows again, in order.
    void Rematch(const GridData& table, std::vector<int> groups, int knownRow);
    // Matches every row from `row` on by position again.
    void RematchByPosition(const GridData& table, int row);

    PlainGrid m_original;
    int m_headerRows = 1; // rows 0 .. m_headerRows - 1, matched by position
    int m_nameCols = 0;   // columns 1 .. m_nameCols

    std::vector<NameGroup> m_groups;
    std::vector<int> m_slots;         // open addressing over m_groups; -1 free
    std::vector<int> m_nextOfName;    // by original row: the next one of its name
    std::vector<int> m_tableRowOf;    // by original row
    std::vector<int> m_originalRowOf; // by table row
    std::vector<int> m_groupOf;       // by table row; -1 none
    std::vector<int> m_changedCounts; // by table row

    // Room for the cells of the rows compared and the names looked up.
    mutable std::vector<std::string_view> m_tableCells;
    mutable std::vector<std::string_view> m_originalCells;
    mutable std::string m_originalName;
    std::string m_tableName;

    long long m_changedCells = 0;
    int m_changedRows = 0;
    int m_addedRows = 0;
    int m_removedRows = 0;
};
