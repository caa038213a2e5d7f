/*
 * Builds the log in three passes that append to one string: changed cells in row and column order,
 * then added rows, then removed ones. The comparison decides what counts as a difference, and the
 * table and the original supply the texts and names. Row 0 and column 0 of the table are left out
 * of the passes over it, and a table without differences gives an empty string.
 */
#include "ChangeLog.h"

#include "GridData.h"
#include "TableComparison.h"

#include <algorithm>

namespace ChangeLog {

namespace {

// The names are in columns 1 to fixedCols - 1 of the table and its original alike.
void AppendRowName(const GridData& grid, int row, int fixedCols, std::string& out)
{
    // The text before this point belongs to the line already begun, so a space goes in only once a
    // name follows it: "Axe", "" and "Iron" give "Axe Iron".
    const std::size_t start = out.size();
    for (int col = 1; col < fixedCols; ++col) {
        const std::string_view name = grid.Cell(col, row);
        if (name.empty())
            continue;
        if (out.size() > start)
            out += ' ';
        out += name;
    }
    if (out.size() == start)
        out += "line " + std::to_string(row);
}

void AppendFieldName(const GridData& table, int col, std::string& out)
{
    // Searches upwards from the last fixed row and stops before row 0, so with three fixed rows it
    // tries row 2, then row 1.
    for (int row = std::min(table.FixedRows(), table.RowCount()) - 1; row >= 1; --row) {
        if (const std::string_view name = table.Cell(col, row); !name.empty()) {
            out += name;
            return;
        }
    }
    out += "column " + std::to_string(col);
}

} // namespace

std::string Lines(std::string_view tableName, const GridData& table,
                  const TableComparison& comparison)
{
    std::string out;
    // The wider of the two tables sets the range, so a column found only in the original is
    // compared too.
    const int cols = std::max(table.ColCount(), comparison.Original().ColCount());
    const auto start = [&](const GridData& grid, int row) {
        out += tableName;
        out += '\t';
        AppendRowName(grid, row, table.FixedCols(), out);
        out += '\t';
    };
    for (int row = 1; row < table.RowCount(); ++row) {
        if (comparison.ChangedCellCount(row) == 0)
            continue;
        for (int col = 1; col < cols; ++col) {
            if (!comparison.IsChanged(table, col, row))
                continue;
            start(table, row);
            AppendFieldName(table, col, out);
            out += '\t';
            out += comparison.OriginalCell(col, row);
            out += '\t';
            out += table.Cell(col, row);
            out += '\n';
        }
    }
    for (int row = 1; row < table.RowCount(); ++row) {
        if (comparison.IsAddedRow(row)) {
            start(table, row);
            out += "added\n";
        }
    }
    for (const TableComparison::RemovedRun& run : comparison.RemovedRuns()) {
        for (int row = run.firstOriginalRow; row < run.firstOriginalRow + run.count; ++row) {
            // These rows are numbered as in the original, so both the name cells and a "line N"
            // come from there.
            start(comparison.Original(), row);
            out += "removed\n";
        }
    }
    return out;
}

} // namespace ChangeLog
