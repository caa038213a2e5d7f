#include "DatabaseRestore.h"
#include "GameFiles.h"
#include "MainForm.h"
#include "ScriptLauncher.h"

#include <QFileInfo>

void TFormMain::CompileMenuItemClick()
{
    RunScript(QString::fromUtf16(GameFiles::CompilerScript),
              QStringLiteral("Error running compiler!"));
}

void TFormMain::TestMenuItemClick()
{
    RunScript(QString::fromUtf16(GameFiles::TestScript), QStringLiteral("Test run error!"));
}

void TFormMain::RunScript(const QString& scriptName, const QString& errorText)
{
    if (!MayDiscardChanges())
        return;
    const QString script = m_state.DatabaseDir + scriptName;
    // The command stays enabled when the script is deleted after the last
    // UpdateControls, and Wine would then start anyway and report nothing.
    const bool started =
        QFileInfo(script).isFile() && StartScript(script, m_state.DatabaseDir.chopped(1));
    if (!started)
        m_dialogs.MessageDlg(errorText, TMsgDlgType::mtError, mbOK);
}

void TFormMain::RestoreOriginalDBMenuItemClick()
{
    RestoreDatabase(QString::fromUtf16(GameFiles::OriginalDBName));
}

void TFormMain::RestoreModDBMenuItemClick()
{
    RestoreDatabase(QString::fromUtf16(GameFiles::ModDBName));
}

void TFormMain::RestoreDatabase(const QString& sourceName)
{
    const QString gameDBName = QString::fromUtf16(GameFiles::GameDBName);
    const QString target = m_state.ResDir + gameDBName;
    if (IsReadOnlyFile(target)) {
        const int answer =
            m_dialogs.MessageDlg(gameDBName + QStringLiteral(" is read-only! Overwrite anyway?"),
                                 TMsgDlgType::mtWarning, mbYes | mbNo);
        if (answer != mrYes)
            return;
        MakeOwnerWritable(target);
    }
    if (CopyReplacing(m_state.DatabaseDir + sourceName, target))
        m_dialogs.MessageDlg(QStringLiteral("Database was successfully restored!"),
                             TMsgDlgType::mtInformation, mbOK);
    else
        m_dialogs.MessageDlg(QStringLiteral("Can't restore database!"), TMsgDlgType::mtError, mbOK);
}
