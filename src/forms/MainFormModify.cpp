/*
 * Runs the modify dialog on the selected cells, applies the edit it hands back and reports the
 * outcome.
 */
#include "BusyCursor.h"
#include "MainForm.h"
#include "ModifyForm.h"
#include "TStringGrid.h"
#include "TableDocument.h"

#include <utility>

void TFormMain::ModifyMenuItemClick()
{
    FormModify->SetSelection(m_document->View(), DBStringGrid->Selection());
    if (m_dialogs.ShowModal(*FormModify) != mrOk)
        return;
    std::optional<CellEdit> edit = FormModify->TakeEdit();
    if (!edit)
        return;
    // The counts are read now because the edit is moved away below.
    const long long modified = edit->written;
    const long long visited = edit->total;
    {
        const BusyCursor busy(this);
        ApplyEdit(std::move(*edit));
    }
    ShowStatusMessage(FormModify->Summary());
    // With 10 cells visited and 7 written, the message reads "Only 7 of 10 cells modified!".
    if (modified < visited) {
        m_dialogs.MessageDlg(
            QStringLiteral("Only %1 of %2 cells modified!").arg(modified).arg(visited),
            TMsgDlgType::mtInformation, mbOK);
    }
}

void TFormMain::ModifyPopupMenuItemClick()
{
    ModifyMenuItemClick();
}
