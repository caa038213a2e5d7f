#pragma once

#include <QString>

// State shared by the main window's handlers for the whole run; what the
// table itself knows (loaded, modified) is asked of its document.
struct MainFormState {
    int MarkedRow = -1; // row marked by a click in a fixed column
    int CrossCol = -1;  // cell where the cross lines were last drawn
    int CrossRow = -1;
    bool CrossLinesOn = true;
    bool ShowChangesOn = true; // changed cells carry a mark
    QString ExeDir;            // the executable's directory, ending in '/'
    QString ResDir;            // ExeDir + "Res/"
    QString DatabaseDir;       // ResDir + "Database/"
};
