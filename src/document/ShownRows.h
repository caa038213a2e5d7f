#pragma once

#include <vector>

class CellFinder;
class GridData;
class ValueCondition;

enum class SortDirection { Ascending, Descending };

// The data rows a view of a table shows, as lists of table rows.
namespace ShownRows {

// Every data row, in file order.
std::vector<int> All(const GridData& data);
// The data rows with a cell that matches, row 0 and column 0 aside, in file order.
std::vector<int> Matching(const GridData& data, const CellFinder& finder);
// Keeps the rows whose cells meet every condition, in their order.
void KeepHolding(const GridData& data, std::vector<int>& rows,
                 const std::vector<ValueCondition>& conditions);
// Orders the rows by their cells in the column, stably: numbers (by the
// numeric cell rule, a percent by its number) by value, then texts in the
// order of TextCollation, then empty cells. Descending turns the
// numbers and texts around; empty cells stay last.
void Sort(const GridData& data, std::vector<int>& rows, int col, SortDirection direction);

} // namespace ShownRows
