/*
 * Counts the figures of the selected cells while a table is loaded, and clears them otherwise.
 */
#include "MainForm.h"
#include "SelectionFiguresCounter.h"
#include "TStringGrid.h"

void TFormMain::UpdateSelectionFigures(bool cellsChanged)
{
    if (DatabaseLoaded())
        m_figures->Count(DBStringGrid->View(), DBStringGrid->Selection(), cellsChanged);
    else
        m_figures->Clear();
}
