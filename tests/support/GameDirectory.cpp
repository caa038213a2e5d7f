/*
 * Builds a small game folder on disk for a test, with short placeholder contents, and reads and
 * writes files in it. The constructor and WriteTable go through WriteFile, which takes paths
 * relative to the game folder, while ReadFile takes a path as it stands.
 */
#include "GameDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

GameDirectory::GameDirectory(Content content)
{
    QDir().mkpath(DatabaseDir());
    // Even an empty directory has Res/Database/ by now, so tables can be written to it.
    if (content == Empty)
        return;
    WriteFile(QStringLiteral("Game.exe"), QByteArrayLiteral("game"));
    WriteFile(QStringLiteral("Res/databaselmp.res"), QByteArrayLiteral("compiled"));
    WriteFile(QStringLiteral("Res/Database/MakeDatabase.bat"), QByteArrayLiteral("@echo make\r\n"));
    WriteFile(QStringLiteral("Res/Database/TestDatabase.bat"), QByteArrayLiteral("@echo test\r\n"));
    WriteFile(QStringLiteral("Res/Database/databaselmp.org"), QByteArrayLiteral("original"));
    WriteFile(QStringLiteral("Res/Database/databaselmp.skm"), QByteArrayLiteral("ze-der"));
}

QString GameDirectory::WriteFile(const QString& relativePath, const QByteArray& bytes) const
{
    const QString path = ExeDir() + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too, and qFatal ends the test program.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write test file");
    return path;
}

QString GameDirectory::WriteTable(const QString& name, const QByteArray& bytes) const
{
    return WriteFile(QStringLiteral("Res/Database/") + name, bytes);
}

QByteArray GameDirectory::ReadFile(const QString& path)
{
    QFile file(path);
    // A file that can't be opened reads the same as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
