#include "BusyCursor.h"
#include "MainForm.h"
#include "TStringGrid.h"
#include "TableFileWriter.h"
#include "TableRules.h"
#include "UndoHistory.h"

#include <QFileInfo>

bool TFormMain::SaveDatabase(const QString& fileName)
{
    if (!MayOverwrite(fileName))
        return false;
    const GridData& data = DBStringGrid->Data();
    const WriteStatus status = [&] {
        const BusyCursor busy(this);
        const int rowCount =
            m_tableFromEmptyFile ? TableRules::LastRowWithText(data) : data.RowCount() - 1;
        return m_tableWriter->Write(
            fileName, rowCount, [&data](qsizetype index, std::string& line) {
                TableRules::AppendSavedRow(data, static_cast<int>(index) + 1, line);
            });
    }();
    if (status == WriteStatus::ReadOnly) {
        m_dialogs.MessageDlg(QFileInfo(fileName).fileName() + QStringLiteral(" is read-only!"),
                             TMsgDlgType::mtError, mbOK);
        return false;
    }
    if (status == WriteStatus::CreateFailed) {
        m_dialogs.MessageDlg(QStringLiteral("Error creating new file!"), TMsgDlgType::mtError,
                             mbOK);
        return false;
    }
    if (status == WriteStatus::WriteFailed || status == WriteStatus::WriteFailedContentLost) {
        // The file is as this editor left it, whatever it holds now.
        m_tableFileVersion.Remember(fileName);
        if (status == WriteStatus::WriteFailedContentLost)
            m_history->ForgetSavedState();
        m_dialogs.MessageDlg(QStringLiteral("Error writing to file!"), TMsgDlgType::mtError, mbOK);
        return false;
    }
    m_tableFileVersion.Remember(fileName);
    ForgetChanges();
    // The history's clean state is the saved table: this updates DatabaseModified and the controls.
    m_history->SetClean();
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
