#pragma once

#include <QString>

inline constexpr char16_t OriginalDBName[] = u"databaselmp.org";
inline constexpr char16_t ModDBName[] = u"databaselmp.skm";
inline constexpr char16_t GameDBName[] = u"databaselmp.res";

// State shared by the main window's handlers for the whole run.
struct MainFormState {
    bool DatabaseLoaded = false;
    bool DatabaseModified = false;
    int MarkedRow = -1; // row marked by a click in a fixed column
    int CrossCol = -1;  // cell where the cross lines were last drawn
    int CrossRow = -1;
    bool CrossLinesOn = true;
    QString ExeDir;      // the executable's directory, ending in '/'
    QString ResDir;      // ExeDir + "Res/"
    QString DatabaseDir; // ResDir + "Database/"
};
