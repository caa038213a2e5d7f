/*
 * Builds new content in a separate file beside the target and swaps it in by renaming. Open
 * prefers a file without a name and falls back to a randomly suffixed one; Commit syncs, names the
 * file if it has none, closes it and renames it. m_path is set while the replacement has a name,
 * and Remove, also run by the destructor, deletes by it.
 */
#include "ReplacementFile.h"

#include "SystemCalls.h"

#include <QRandomGenerator>
#include <functional>
#include <utility>

namespace {

// Names taken by other programs' files, or by replacements left over from a
// crash, are passed over.
constexpr int NameAttempts = 100;

QString RandomSuffix()
{
    static constexpr char Letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix(QStringLiteral("."));
    for (int count = 0; count < 6; ++count)
        suffix += QLatin1Char(Letters[QRandomGenerator::global()->bounded(62)]);
    return suffix;
}

QString FolderOf(const QString& path)
{
    // "a.txt" gives ".", "/a.txt" gives "/", and "/data/a.txt" gives "/data".
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

} // namespace

ReplacementFile::ReplacementFile(QString target) : m_target(std::move(target)) {}

ReplacementFile::~ReplacementFile()
{
    Remove();
}

bool ReplacementFile::Open()
{
    if (CreateUnnamedFile(m_file, FolderOf(m_target))) {
        m_unnamed = true;
        return true;
    }
    return TakeFreeName([this](const QString& path) { return CreateNewFile(m_file, path); });
}

bool ReplacementFile::TakeFreeName(const std::function<bool(const QString&)>& create)
{
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QString path = m_target + RandomSuffix();
        if (create(path)) {
            m_path = path;
            return true;
        }
        if (!StatusOf(path)) // not a name taken: the folder refuses
            return false;
    }
    return false;
}

bool ReplacementFile::Commit()
{
    if (!m_file.isOpen())
        return false;
    // The content is synced before an unnamed file gets its name, so a name never stands for
    // content still on its way to the disk.
    const bool written = m_file.error() == QFileDevice::NoError && SyncToDisk(m_file) &&
                         (!m_unnamed || TakeFreeName([this](const QString& path) {
                             return NameUnnamedFile(m_file, path);
                         }));
    m_file.close();
    // Closing can report an error of its own, so the error is read again before the target is
    // replaced.
    if (!written || m_file.error() != QFileDevice::NoError || !RenameOver(m_path, m_target)) {
        Remove();
        return false;
    }
    m_path.clear();
    return true;
}

void ReplacementFile::Remove()
{
    m_file.close(); // an unnamed file goes with it
    if (m_path.isEmpty())
        return;
    RemoveFile(m_path);
    m_path.clear();
}
