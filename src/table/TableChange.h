#pragma once

#include "GridTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One change of a table as a recovery journal keeps it: the rows it inserts
// (with their texts) or removes, then the cells it writes with their new
// texts, at the places the rows have after it. An edit, an undo and a redo
// each come down to one. Rows are table rows; column 0 is never written.
struct TableChange {
    enum class Rows { None, Insert, Remove };
    struct Cell {
        int col;
        int row;
        std::string text;
        friend bool operator==(const Cell&, const Cell&) = default;
    };

    int kind = 0;   // the command that made the step, as the document numbers them
    TGridRect area; // the block the step worked on
    Rows rows = Rows::None;
    int row = 0;   // the first row inserted or removed
    int count = 0; // rows removed
    // Each inserted row's cells from column 1 on.
    std::vector<std::vector<std::string>> insertedRows;
    // Row by row, in the order written.
    std::vector<Cell> cells;

    bool IsEmpty() const { return rows == Rows::None && cells.empty(); }
    std::string Encode() const;
    // nullopt when the bytes are not one encoded change.
    static std::optional<TableChange> Decode(std::string_view bytes);

    friend bool operator==(const TableChange&, const TableChange&) = default;
};
