#pragma once

#include <string>
#include <string_view>

class GridData;
class TableComparison;

// What a table changed against its original, as tab-separated lines for a
// mod's readme: for each changed cell the table's name, the row's name, the
// column's field name, the original text and the text now; then each added
// row and each removed original row by name, with "added" or "removed" in
// place of the field. Rows are named by their name cells, joined by a
// space, or "line N" without them; a column by the nearest header cell above
// the data, or "column N" without one. Each line ends in LF.
namespace ChangeLog {

std::string Lines(std::string_view tableName, const GridData& table,
                  const TableComparison& comparison);

} // namespace ChangeLog
