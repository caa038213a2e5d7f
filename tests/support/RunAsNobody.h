#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

// The user and group that RunAsNobody runs programs as.
inline constexpr uint NobodyId = 65534;

// True when RunAsNobody can work: the tests run as root and setpriv is there.
inline bool CanRunAsNobody()
{
#ifdef Q_OS_WIN
    return false;
#else
    return ::geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty();
#endif
}

// Runs a program with its arguments as user and group nobody, without other
// groups, and returns its exit code, or -1 when it did not run to its end.
inline int RunAsNobody(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral("setpriv"),
                  QStringList{QStringLiteral("--reuid=%1").arg(NobodyId),
                              QStringLiteral("--regid=%1").arg(NobodyId),
                              QStringLiteral("--clear-groups"), program} +
                      arguments);
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}
