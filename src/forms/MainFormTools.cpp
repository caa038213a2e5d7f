/*
 * Runs the compiler and test scripts and puts a stored database in place of the game's. The script
 * commands share RunScript, which asks about unsaved changes, then starts the script in the
 * database folder. The restore commands share RestoreDatabase, which copies a file from
 * DatabaseDir over the one in ResDir and reports the outcome in a message.
 */
#include "DatabaseRestore.h"
#include "GameFiles.h"
#include "MainForm.h"
#include "ScriptLauncher.h"

#include <QFileInfo>
#include <QLocale>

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
    // Asked for all tables, not just the one shown; a refusal ends the command before anything is
    // started.
    if (!MayDiscardAllChanges())
        return;
    // DatabaseDir ends in '/', so the name can be appended as it is, while chopped(1) below takes
    // that '/' off for the script's folder.
    const QString script = m_state.DatabaseDir + scriptName;
    // The command stays enabled when the script is deleted after the last
    // UpdateControls, and Wine would then start anyway and report nothing.
    const bool started =
        QFileInfo(script).isFile() && StartScript(script, m_state.DatabaseDir.chopped(1));
    // One message covers both a script that is not there and one that could not be started.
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
    // Any answer but Yes leaves the file and its permissions alone. The permission is changed
    // before the copy, which has to replace this file.
    if (IsReadOnlyFile(target)) {
        const int answer =
            m_dialogs.MessageDlg(gameDBName + QStringLiteral(" is read-only! Overwrite anyway?"),
                                 TMsgDlgType::mtWarning, mbYes | mbNo);
        if (answer != mrYes)
            return;
        MakeOwnerWritable(target);
    }
    const QString source = m_state.DatabaseDir + sourceName;
    // Each outcome gets its own message, as the user can act on a full disk or a file in use.
    switch (CopyReplacing(source, target)) {
    case CopyStatus::Copied:
        m_dialogs.MessageDlg(QStringLiteral("Database was successfully restored!"),
                             TMsgDlgType::mtInformation, mbOK);
        break;
    case CopyStatus::NoRoom:
        m_dialogs.MessageDlg(
            QStringLiteral("Can't restore database! %1 (%2) does not fit in the free space of the "
                           "disk that holds %3.")
                .arg(sourceName, QLocale().formattedDataSize(QFileInfo(source).size()), gameDBName),
            TMsgDlgType::mtError, mbOK);
        break;
    case CopyStatus::HeldByAnotherProgram:
        m_dialogs.MessageDlg(gameDBName + QStringLiteral(" is in use by another program! Close "
                                                         "it there and restore again."),
                             TMsgDlgType::mtError, mbOK);
        break;
    case CopyStatus::Failed:
        m_dialogs.MessageDlg(QStringLiteral("Can't restore database!"), TMsgDlgType::mtError, mbOK);
        break;
    }
}
