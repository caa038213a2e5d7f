#include "RecoveryFolder.h"

#include "NativeFileNames.h"
#include "SystemCalls.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace {

const QString JournalSuffix = QStringLiteral(".journal");
const QString SaveNoteSuffix = QStringLiteral(".saving");
// Of the table's name in a journal's, so that the journal's stays within
// the 255 bytes a file name may take on the disk, where a character may take
// several.
constexpr qsizetype TableNameBytes = 100;

QString ShortenedName(const QString& name)
{
    QString shortened = name;
    while (NativeFileName(shortened).size() > TableNameBytes)
        shortened.chop(shortened.size() >= 2 && shortened.back().isLowSurrogate() ? 2 : 1);
    return shortened;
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

QString NewPath(const QString& folder, const QString& tableFile, const QString& suffix)
{
    // The table's name tells a user who looks into the folder whose file it is.
    return QStringLiteral("%1/%2-%3%4")
        .arg(folder, ShortenedName(QFileInfo(tableFile).fileName()))
        .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))
        .arg(suffix);
}

QString NewJournalPath(const QString& folder, const QString& tableFile)
{
    return NewPath(folder, tableFile, JournalSuffix);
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

std::unique_ptr<SaveNote> SaveNote::Make(const QString& folder, const QString& tableFile)
{
    if (!QDir().mkpath(folder))
        return nullptr;
    const QString path = NewPath(folder, tableFile, SaveNoteSuffix);
    std::unique_ptr<QLockFile> lock = Claim(path);
    QFile note(path);
    if (!lock || !note.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return nullptr;
    // The table's name as the system spells it, which a name in the locale's
    // encoding could not always give back.
    const QByteArray name = NativeFileName(QFileInfo(tableFile).absoluteFilePath());
    if (note.write(name) != name.size() || !note.flush() || !SyncToDisk(note) ||
        !SyncFolder(folder)) {
        note.remove();
        return nullptr;
    }
    return std::unique_ptr<SaveNote>(new SaveNote(path, std::move(lock)));
}

SaveNote::SaveNote(QString path, std::unique_ptr<QLockFile> lock)
    : m_path(std::move(path)), m_lock(std::move(lock))
{
}

SaveNote::~SaveNote()
{
    QFile::remove(m_path);
}

QStringList TakeUnfinishedSaves(const QString& folder)
{
    QStringList tables;
    const QFileInfoList notes =
        QDir(folder).entryInfoList({QLatin1Char('*') + SaveNoteSuffix}, QDir::Files, QDir::Time);
    for (const QFileInfo& note : notes) {
        const std::unique_ptr<QLockFile> lock = Claim(note.filePath());
        QFile file(note.filePath());
        if (!lock || !file.open(QIODevice::ReadOnly))
            continue;
        tables.append(FileNameFromNative(file.readAll()));
        file.remove();
    }
    return tables;
}

} // namespace RecoveryFolder
