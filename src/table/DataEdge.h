#pragma once

#include "GridTypes.h"
#include "ShownTable.h"

// Where Ctrl+Arrow leads from a data cell one step (dx, dy) at a time, as in
// a spreadsheet: from a filled cell with a filled neighbour, to the last
// filled cell before an empty one; otherwise to the next filled cell, or to
// the last data cell that way when none follows. Fixed cells are never
// reached; a cell with only spaces counts as filled.
TGridCoord DataEdge(const ShownTable& data, TGridCoord from, int dx, int dy);
