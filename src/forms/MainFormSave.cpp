/*
 * Saves tables, after the questions that may stop a save, and decides whether unsaved changes may
 * be given up. MaySave asks the questions and WriteTable writes; SaveDatabase joins the two and
 * reports a failure at once, while SaveAllTables does so for each modified table and reports the
 * failures together. The functions that ask about discarding build on these, and a save that was
 * refused or failed counts as a cancel, so the changes stay open. FormCloseQuery passes that
 * answer on to the closing window.
 */
#include "BusyCursor.h"
#include "MainForm.h"
#include "NativeFileNames.h"
#include "RecoveryFolder.h"
#include "SavedHeader.h"
#include "TStringGrid.h"
#include "TableDocument.h"

#include <QFileInfo>

bool TFormMain::SaveDatabase(const QString& fileName)
{
    if (!MaySave(fileName))
        return false;
    const WriteStatus status = WriteTable(fileName);
    const QString name = ReadableFileName(QFileInfo(fileName).fileName());
    if (status == WriteStatus::ReadOnly) {
        m_dialogs.MessageDlg(name + QStringLiteral(" is read-only!"), TMsgDlgType::mtError, mbOK);
        return false;
    }
    if (status == WriteStatus::HeldByAnotherProgram) {
        m_dialogs.MessageDlg(name + QStringLiteral(" is in use by another program! Close it there "
                                                   "and save again."),
                             TMsgDlgType::mtError, mbOK);
        return false;
    }
    if (status == WriteStatus::CreateFailed) {
        m_dialogs.MessageDlg(QStringLiteral("Error creating new file!"), TMsgDlgType::mtError,
                             mbOK);
        return false;
    }
    if (status == WriteStatus::WriteFailed || status == WriteStatus::WriteFailedContentLost) {
        m_dialogs.MessageDlg(QStringLiteral("Error writing to file!"), TMsgDlgType::mtError, mbOK);
        return false;
    }
    return true;
}

bool TFormMain::MaySave(const QString& fileName)
{
    // The first refusal ends the check, so the later questions are not asked.
    return KeepsHeader() && MayLoseLoadedText(fileName) && MayOverwrite(fileName);
}

WriteStatus TFormMain::WriteTable(const QString& fileName)
{
    const WriteStatus status = [&] {
        // Both locals live until SaveAs has returned, so the note covers the whole write and the
        // busy cursor is gone before any message.
        const BusyCursor busy(this);
        // Tells the next start of a save that a kill cuts short.
        const std::unique_ptr<RecoveryFolder::SaveNote> note =
            m_recoveryFolder.isEmpty() ? nullptr
                                       : RecoveryFolder::SaveNote::Make(m_recoveryFolder, fileName);
        return m_document->SaveAs(fileName);
    }();
    // A failed save leaves the remembered table as it was.
    if (status == WriteStatus::Ok)
        RememberTable(fileName);
    return status;
}

bool TFormMain::KeepsHeader()
{
    const std::optional<HeaderChange> change = SavedHeaderChange(m_document->Data());
    if (!change)
        return true;
    if (m_dialogs.MessageDlg(change->text + QStringLiteral(" Save anyway?"), TMsgDlgType::mtWarning,
                             mbYes | mbNo, mbNo) == mrYes)
        return true;
    // The cell to look at becomes current where the view shows it.
    const int row = DBStringGrid->View().ShownRow(change->cell.Y);
    // A row the view hides comes back negative and fails this test. Cells in the fixed rows and
    // columns are left out too, as they can't become current.
    if (row >= DBStringGrid->FixedRows() && change->cell.X >= DBStringGrid->FixedCols()) {
        DBStringGrid->MoveCurrent(change->cell.X, row);
        UpdateEditCommands();
    }
    return false;
}

bool TFormMain::MayOverwrite(const QString& fileName)
{
    // The question comes only when the file differs on disk, and its default answer is No.
    return !m_document->ChangedOnDisk(fileName) ||
           m_dialogs.MessageDlg(
               QStringLiteral("The file has been changed by another program. Overwrite it?"),
               TMsgDlgType::mtWarning, mbYes | mbNo, mbNo) == mrYes;
}

bool TFormMain::MayLoseLoadedText(const QString& fileName)
{
    // Until the first save over the file, its bytes are still there to recover.
    const std::optional<TableRules::ReadLoss> loss = m_document->LoadLossIfSavedTo(fileName);
    // No loss means no question.
    return !loss ||
           m_dialogs.MessageDlg(ReadLossText(*loss) +
                                    QStringLiteral(" Saving over the file makes this permanent. "
                                                   "Save anyway?"),
                                TMsgDlgType::mtWarning, mbYes | mbNo, mbNo) == mrYes;
}

// Returns mrYes only when the table was really saved. A file dialog that is cancelled or a save
// that fails gives mrCancel, so the caller doesn't go on and lose the changes.
int TFormMain::AskSaveDatabase()
{
    const int answer = m_dialogs.MessageDlg(QStringLiteral("Save current database?"),
                                            TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel);
    if (answer != mrYes)
        return answer;
    if (!ChooseFileName())
        return mrCancel;
    return SaveDatabase(m_document->FileName()) ? mrYes : mrCancel;
}

bool TFormMain::MayDiscardChanges()
{
    // Both No and a completed save let the caller go on; only mrCancel stops it.
    return !(DatabaseLoaded() && DatabaseModified()) || AskSaveDatabase() != mrCancel;
}

std::vector<int> TFormMain::ModifiedTables() const
{
    std::vector<int> modified;
    for (int index = 0; index < TableCount(); ++index) {
        if (TableAt(index).IsModified())
            modified.push_back(index);
    }
    return modified;
}

bool TFormMain::MayDiscardAllChanges()
{
    // One modified table gets the usual question with its choice of file name. Several get one
    // question for all, and are saved under the names they have.
    const std::vector<int> modified = ModifiedTables();
    if (modified.empty())
        return true;
    if (modified.size() == 1) {
        // The question is of the table shown.
        ShowTable(modified.front());
        return MayDiscardChanges();
    }
    QStringList names;
    for (const int index : modified)
        names << ReadableFileName(QFileInfo(TableAt(index).FileName()).fileName());
    const int answer = m_dialogs.MessageDlg(
        QStringLiteral("Save changes to %1?").arg(names.join(QStringLiteral(", "))),
        TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel);
    if (answer == mrYes)
        return SaveAllTables();
    // No gives up the changes and goes on, while Cancel or a closed dialog stops.
    return answer == mrNo;
}

bool TFormMain::SaveAllTables()
{
    // The loop shows one table after another, so the one on screen is kept to return to.
    const int shown = m_currentTable;
    QStringList failures;
    // The list is made once, before the first save, so tables that become unmodified on the way
    // don't disturb the loop.
    for (const int index : ModifiedTables()) {
        // Each is saved as Save saves it, with its own questions.
        ShowTable(index);
        // Read after ShowTable, which makes m_document the table of this turn.
        const QString& fileName = m_document->FileName();
        const QString name = ReadableFileName(QFileInfo(fileName).fileName());
        // A save the user refuses is listed as a failure too. The result is then false, which
        // keeps the window open when this runs on closing.
        if (!MaySave(fileName)) {
            failures << QStringLiteral("%1 (not saved)").arg(name);
            continue;
        }
        // The table is written as the lambda is created, in its capture; the body only turns the
        // status into words. An empty text stands for success.
        const QString reason = [status = WriteTable(fileName)] {
            switch (status) {
            case WriteStatus::Ok:
                return QString();
            case WriteStatus::ReadOnly:
                return QStringLiteral("read-only");
            case WriteStatus::HeldByAnotherProgram:
                return QStringLiteral("in use by another program");
            case WriteStatus::CreateFailed:
                return QStringLiteral("error creating new file");
            case WriteStatus::WriteFailed:
            case WriteStatus::WriteFailedContentLost:
                break;
            }
            return QStringLiteral("error writing to file");
        }();
        if (!reason.isEmpty())
            failures << QStringLiteral("%1 (%2)").arg(name, reason);
    }
    // The first table is back on screen before the failures are reported.
    ShowTable(shown);
    if (failures.isEmpty())
        return true;
    m_dialogs.MessageDlg(
        QStringLiteral("Could not save %1!").arg(failures.join(QStringLiteral(", "))),
        TMsgDlgType::mtError, mbOK);
    return false;
}

void TFormMain::SaveAllMenuItemClick()
{
    SaveAllTables();
}

void TFormMain::SaveMenuItemClick()
{
    SaveDatabase(m_document->FileName());
}

void TFormMain::SaveAsMenuItemClick()
{
    if (ChooseFileName())
        SaveDatabase(m_document->FileName());
}

bool TFormMain::ChooseFileName()
{
    // The dialog starts from the present name. The chosen one is stored in the document, where the
    // callers read it for the save.
    SaveDBDialog.FileName = m_document->FileName();
    if (!m_dialogs.ExecuteSave(SaveDBDialog))
        return false;
    m_document->SetFileName(SaveDBDialog.FileName);
    return true;
}

void TFormMain::FormCloseQuery(bool& canClose)
{
    // False keeps the window open, after a cancel as well as after a save that did not succeed.
    canClose = MayDiscardAllChanges();
}
