#include "FileReplacer.h"

#include "LinkedFile.h"
#include "OldContentBackup.h"
#include "ReplacementFile.h"
#include "SystemCalls.h"

#include <QFile>
#include <utility>

namespace {

// How long a save waits in all for the reader of a pipe (or a device) to take
// the table, the window waiting with it.
constexpr std::chrono::milliseconds DevicePatience{5000};

} // namespace

FileReplacer::FileReplacer(QString path) : m_path(std::move(path)) {}

FileReplacer::~FileReplacer()
{
    Abandon();
}

bool FileReplacer::Open(Targets targets)
{
    QString target = m_path;
    if (SymbolicLinkTarget(m_path)) {
        const std::optional<QString> linked = LinkedFile(m_path);
        if (!linked)
            return false;
        target = *linked;
    }
    const std::optional<FileStatus> old = StatusOf(target);
    if (!old)
        return OpenReplacement(target, nullptr);
    switch (old->Type) {
    case FileStatus::Kind::Folder:
        return false;
    case FileStatus::Kind::Other:
        // Renaming a file over a device or a pipe would replace it with a plain file.
        return targets == Targets::AnyFiles && OpenInPlace(target, *old);
    case FileStatus::Kind::Regular:
        break;
    }
    if (old->IsReadOnly())
        return false;
    // A replacement would leave the other links with the old content, and
    // could not take the place of a file that another program holds open.
    if (old->Links == 1 && MayBeReplaced(target) && OpenReplacement(target, &*old))
        return true;
    return OpenInPlace(target, *old);
}

QFileDevice& FileReplacer::Output()
{
    if (m_replacement)
        return m_replacement->File();
    return *m_inPlace;
}

const QFileDevice& FileReplacer::Target() const
{
    if (m_replacement)
        return m_replacement->File();
    return *m_inPlace;
}

bool FileReplacer::Write(std::string_view bytes)
{
    QFileDevice& file = Output();
    const auto size = static_cast<qint64>(bytes.size());
    if (size == 0)
        return true;
    if (m_inPlace) {
        m_touched = true;
        if (!m_inPlaceRegular) {
            if (!WriteWithPatience(file, bytes, m_patience))
                return false;
            m_written += size;
            return true;
        }
        // Without room for the write, it would stop half-way.
        if (!ReserveSpace(file, m_written, size))
            return false;
    }
    if (file.write(bytes.data(), size) != size)
        return false;
    m_written += size;
    return true;
}

bool FileReplacer::Commit()
{
    if (m_replacement) {
        const bool committed = m_replacement->Commit();
        m_replacement.reset();
        return committed;
    }
    if (!m_inPlace || !m_inPlace->isOpen())
        return false;
    // Reserving may have grown the file past the new content. The copy of the
    // old content goes only once the new content is on the disk.
    if (m_inPlace->error() != QFileDevice::NoError ||
        (m_inPlaceRegular && (!m_inPlace->resize(m_written) || !SyncToDisk(*m_inPlace)))) {
        Abandon();
        return false;
    }
    m_touched = false;
    if (m_backup)
        m_backup->Remove();
    m_backup.reset();
    m_inPlace->close();
    if (m_inPlace->error() == QFileDevice::NoError)
        return true;
    m_oldContentLost = true;
    return false;
}

void FileReplacer::Abandon()
{
    m_replacement.reset(); // which removes itself
    if (!m_inPlace || !m_inPlace->isOpen())
        return;
    if (m_touched)
        m_oldContentLost = !(m_backup && m_backup->PutBack(*m_inPlace));
    m_touched = false;
    // A copy that could not be put back stays for the next open.
    if (m_backup && !m_oldContentLost)
        m_backup->Remove();
    m_backup.reset();
    m_inPlace->close();
}

bool FileReplacer::OpenReplacement(const QString& target, const FileStatus* old)
{
    auto file = std::make_unique<ReplacementFile>(target);
    if (!file->Open())
        return false;
    if (old != nullptr && !TakeOwnerAndMode(file->File(), *old))
        return false; // the replacement removes itself as it goes
    m_replacement = std::move(file);
    return true;
}

bool FileReplacer::OpenInPlace(const QString& target, const FileStatus& old)
{
    auto file = std::make_unique<QFile>();
    if (!OpenWithoutWaiting(*file, target, QIODevice::WriteOnly))
        return false;
    const std::optional<FileStatus> opened = StatusOf(*file);
    if (!opened || !opened->IsSameFile(old)) // replaced since it was looked at
        return false;
    m_inPlaceRegular = old.Type == FileStatus::Kind::Regular;
    if (m_inPlaceRegular) {
        // Before the first byte is overwritten, so that no end of the save
        // leaves a table that is neither old nor new without a way back.
        m_backup = OldContentBackup::Make(target, *opened);
        if (!m_backup)
            return false;
    }
    m_patience = DevicePatience;
    m_inPlace = std::move(file);
    return true;
}
