#include "ScriptLauncher.h"

#include <QString>

#ifdef Q_OS_WIN
#include <QDir>
#include <QFileInfo>
#include <qt_windows.h>
#include <shellapi.h>
#else
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#endif

bool StartScript(const QString& scriptPath, const QString& workingDirectory)
{
#ifdef Q_OS_WIN
    // The shell would start the script in its own folder instead.
    if (!QFileInfo(workingDirectory).isDir())
        return false;
    // A script reads its own path as %0, in the system's own form.
    const QString script = QDir::toNativeSeparators(scriptPath);
    const QString folder = QDir::toNativeSeparators(workingDirectory);
    const HINSTANCE result = ShellExecuteW(nullptr, nullptr, qUtf16Printable(script), nullptr,
                                           qUtf16Printable(folder), SW_SHOWNORMAL);
    // Values up to 32 are error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
#else
    const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    if (wine.isEmpty())
        return false;
    // Wine's `start` opens the batch file in a new console window.
    const QStringList arguments{QStringLiteral("start"), QStringLiteral("/unix"), scriptPath};
    return QProcess::startDetached(wine, arguments, workingDirectory);
#endif
}
