#include "RecoveryFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace {

const QString JournalSuffix = QStringLiteral(".journal");
// Of the table's name in a journal's, so that the journal's stays within
// the 255 characters a file name may have.
constexpr qsizetype TableNameLength = 100;

QString ShortenedName(const QString& name)
{
    if (name.size() <= TableNameLength)
        return name;
    const bool splitsPair = name.at(TableNameLength - 1).isHighSurrogate();
    return name.left(splitsPair ? TableNameLength - 1 : TableNameLength);
}

} // namespace

namespace RecoveryFolder {

QString Path()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/recovery");
}

QStringList Journals(const QString& folder)
{
    QStringList journals;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QLatin1Char('*') + JournalSuffix}, QDir::Files, QDir::Time);
    for (auto file = files.crbegin(); file != files.crend(); ++file)
        journals.append(file->filePath());
    return journals;
}

QString NewJournalPath(const QString& folder, const QString& tableFile)
{
    // The table's name tells a user who looks into the folder whose journal it is.
    return QStringLiteral("%1/%2-%3%4")
        .arg(folder, ShortenedName(QFileInfo(tableFile).fileName()))
        .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))
        .arg(JournalSuffix);
}

std::unique_ptr<QLockFile> Claim(const QString& journalPath)
{
    auto lock = std::make_unique<QLockFile>(journalPath + QStringLiteral(".lock"));
    // A lock is stale only when its process is gone, however long it has been held.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

} // namespace RecoveryFolder
