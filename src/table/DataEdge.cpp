/*
 * Steps from cell to cell in the given direction and stays put when the start or its first
 * neighbour lies outside the data cells.
 */
#include "DataEdge.h"

#include "ShownTable.h"

TGridCoord DataEdge(const ShownTable& data, TGridCoord from, int dx, int dy)
{
    const auto inData = [&data](TGridCoord cell) {
        return cell.X >= data.FixedCols() && cell.X < data.ColCount() &&
               cell.Y >= data.FixedRows() && cell.Y < data.RowCount();
    };
    const auto filled = [&data](TGridCoord cell) { return !data.Cell(cell.X, cell.Y).empty(); };
    const auto next = [dx, dy](TGridCoord cell) { return TGridCoord{cell.X + dx, cell.Y + dy}; };

    TGridCoord cell = from;
    if (!inData(cell) || !inData(next(cell)))
        return cell;
    if (filled(cell) && filled(next(cell))) {
        while (inData(next(cell)) && filled(next(cell)))
            cell = next(cell);
        return cell;
    }
    // The first step is taken even from a filled cell, whose neighbour is empty here; otherwise
    // the loop would stop at once where it began.
    cell = next(cell);
    while (!filled(cell) && inData(next(cell)))
        cell = next(cell);
    return cell;
}
