#include "BusyCursor.h"
#include "MainForm.h"
#include "TStringGrid.h"
#include "TableFileWriter.h"
#include "TableRules.h"
#include "UndoHistory.h"

bool TFormMain::SaveDatabase(const QString& fileName)
{
    if (!MayOverwrite(fileName))
        return false;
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
    m_tableFileVersion.Remember(fileName);
    ForgetChanges();
    // The history's clean state is the saved table: this updates DatabaseModified and the controls.
    m_history->SetClean();
    RememberTable(fileName);
    return true;
}

bool TFormMain::MayOverwrite(const QString& fileName)
{
    return !m_tableFileVersion.ChangedSince(fileName) ||
           m_dialogs.MessageDlg(
               QStringLiteral("The file has been changed by another program. Overwrite it?"),
               TMsgDlgType::mtWarning, mbYes | mbNo, mbNo) == mrYes;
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
