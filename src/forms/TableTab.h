#pragma once

#include "GridTypes.h"
#include "TStringGrid.h"
#include "TableDocument.h"
#include "TableJournal.h"
#include "TableSearch.h"

#include <QString>
#include <memory>

// An open table and what the main window keeps of it while another table
// is shown: where the user was in the grid, the marked row, its search and
// the table merged last.
struct TableTab {
    std::unique_ptr<TableDocument> document = std::make_unique<TableDocument>();
    // Of the document's unsaved changes, when there is a recovery folder.
    std::unique_ptr<TableJournal> journal;
    TGridPlace place;
    int markedRow = -1;
    int markedTableRow = -1;
    SearchState search;
    QString mergedTableName;
};
