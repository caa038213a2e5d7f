#include "MainForm.h"
#include "ModifyForm.h"

// The operation has done all its work by the time the dialog closes, so its
// result tells the main window nothing.
void TFormMain::ModifyMenuItemClick()
{
    m_dialogs.ShowModal(*FormModify);
}

void TFormMain::ModifyPopupMenuItemClick()
{
    ModifyMenuItemClick();
}
