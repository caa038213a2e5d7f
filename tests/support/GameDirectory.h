#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A throw-away game directory: Game.exe beside the program, Res/ with the
// compiled database, Res/Database/ with both scripts and stored databases.
class GameDirectory {
public:
    enum Content { Complete, Empty };

    explicit GameDirectory(Content content = Complete);

    QString ExeDir() const { return m_dir.path() + QLatin1Char('/'); }
    QString ResDir() const { return ExeDir() + QStringLiteral("Res/"); }
    QString DatabaseDir() const { return ResDir() + QStringLiteral("Database/"); }

    // Writes bytes to a file (creating folders) and returns its full path.
    QString WriteFile(const QString& relativePath, const QByteArray& bytes) const;
    // Writes a table into Res/Database/ and returns its full path.
    QString WriteTable(const QString& name, const QByteArray& bytes) const;
    static QByteArray ReadFile(const QString& path);

private:
    QTemporaryDir m_dir;
};
