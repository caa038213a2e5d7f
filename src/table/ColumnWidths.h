#pragma once

#include "GridRow.h"

#include <cstdint>
#include <vector>

class GridData;

// The widest text of each column (ColCount entries): the largest sum of the
// advances of a cell's bytes, over every row, numbers of column 0 included.
// A column without text has 0.
std::vector<std::int64_t> WidestCellTexts(const GridData& data, const ByteAdvances& advances);
