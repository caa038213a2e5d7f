#pragma once

#include "GridTypes.h"
#include "ShownTable.h"

#include <string>
#include <string_view>
#include <vector>

// A block of cells as text, the way spreadsheets and text editors exchange
// it: cells separated by tabs, each row ended by a line end.
namespace BlockText {

// The cells of the block (bounds inclusive), each row ended by LF.
std::string Join(const ShownTable& cells, const TGridRect& block);

// The block's data cells with the frozen cells that name them: the corner,
// the header rows' cells above the block's columns and the name columns'
// cells left of its rows. Row 0 and column 0, which hold the numbers, are
// left out.
std::string JoinWithNames(const ShownTable& cells, const TGridRect& block);

// The rows of text, split at CR LF, LF CR, LF or CR, and their cells, split at
// tabs. A last empty line (the end of the last row) is no row. The views
// point into text.
std::vector<std::vector<std::string_view>> Split(std::string_view text);

} // namespace BlockText
