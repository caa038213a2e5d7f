#include "BusyCursor.h"
#include "MainForm.h"
#include "TStringGrid.h"
#include "TableFileWriter.h"
#include "TableRules.h"

bool TFormMain::SaveDatabase(const QString& fileName)
{
    const GridData& data = DBStringGrid->Data();
    const WriteStatus status = [&] {
        const BusyCursor busy(this);
        return m_tableWriter->Write(
            fileName, data.RowCount() - 1, [&data](qsizetype index, std::string& line) {
                TableRules::AppendSavedRow(data, static_cast<int>(index) + 1, line);
            });
    }();
    if (status == WriteStatus::CreateFailed) {
        m_dialogs.MessageDlg(QStringLiteral("Error creating new file!"), TMsgDlgType::mtError,
                             mbOK);
        return false;
    }
    if (status == WriteStatus::WriteFailed) {
        m_dialogs.MessageDlg(QStringLiteral("Error writing to file!"), TMsgDlgType::mtError, mbOK);
        return false;
    }
    m_state.DatabaseModified = false;
    UpdateControls();
    return true;
}

int TFormMain::AskSaveDatabase()
{
    const int answer = m_dialogs.MessageDlg(QStringLiteral("Save current database?"),
                                            TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel);
    if (answer != mrYes)
        return answer;
    if (!m_dialogs.ExecuteSave(SaveDBDialog))
        return mrCancel;
    return SaveDatabase(SaveDBDialog.FileName) ? mrYes : mrCancel;
}

void TFormMain::SaveMenuItemClick()
{
    SaveDatabase(SaveDBDialog.FileName);
}

void TFormMain::SaveAsMenuItemClick()
{
    if (m_dialogs.ExecuteSave(SaveDBDialog))
        SaveDatabase(SaveDBDialog.FileName);
}

void TFormMain::FormCloseQuery(bool& canClose)
{
    canClose =
        !(m_state.DatabaseLoaded && m_state.DatabaseModified && AskSaveDatabase() == mrCancel);
}
