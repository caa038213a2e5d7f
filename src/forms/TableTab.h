#pragma once

#include "GridTypes.h"
#include "TStringGrid.h"
#include "TableDocument.h"
#include "TableJournal.h"
#include "TableSearch.h"

#include <QString>
#include <memory>

// An open table and the main window's state of it: its search and the
// table merged last, and, while another table is shown, where the user was
// in the grid and the marked row.
struct TableTab {
    std::unique_ptr<TableDocument> document = std::make_unique<TableDocument>();
    // Of the document's unsaved changes, when there is a recovery folder.
    std::unique_ptr<TableJournal> journal;
    TGridPlace place;
    int markedRow = -1;
    int markedTableRow = -1;
    SearchState search;
    // The file name of the table merged last, which the conflicts name.
    QString mergedTableName;
};
