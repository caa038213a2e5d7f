#pragma once

#include <QString>

class ShownTable;

// What the window calls a column: its name in the header row above the
// data, or "Column N" with the number the editor shows when that cell is
// empty or there is no header row.
QString ColumnTitle(const ShownTable& cells, int col);
