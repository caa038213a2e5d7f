#pragma once

#include "GridTypes.h"

#include <QString>
#include <optional>

class GridData;

// What loading a table finds as its header rows and name columns (from the
// first number, see TableRules::DetectHeader) against what the window
// freezes now: an edit can move the first number, so that the saved table
// opens with other frozen rows or columns.
struct HeaderChange {
    // "After saving, Wolf's row becomes a header row because the Level in
    // Wolf's row (x) is no number."
    QString text;
    // The cell that moved the first number, as a table cell.
    TGridCoord cell;
};

// The change the table's rows as they are would make when saved and opened
// again; nullopt when they open with the same frozen rows and columns.
std::optional<HeaderChange> SavedHeaderChange(const GridData& data);
