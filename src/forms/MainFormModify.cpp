#include "MainForm.h"
#include "ModifyForm.h"

// The operation has written its cells by the time the dialog closes; the
// main window only says what it did.
void TFormMain::ModifyMenuItemClick()
{
    if (m_dialogs.ShowModal(*FormModify) == mrOk)
        ShowStatusMessage(FormModify->Summary());
}

void TFormMain::ModifyPopupMenuItemClick()
{
    ModifyMenuItemClick();
}
