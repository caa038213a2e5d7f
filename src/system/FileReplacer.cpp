#include "FileReplacer.h"

#include "OpenRegularFile.h"
#include "ReplacementFile.h"
#include "SystemCalls.h"

#include <QFile>
#include <utility>

namespace {

// As many links as Linux follows in one path before it gives up.
constexpr int MaxLinksFollowed = 40;

// The file a symbolic link leads to, through further links; nullopt for a
// loop or a link that leads nowhere.
std::optional<QString> LinkedFile(const QString& link)
{
    QString file = link;
    for (int followed = 0; followed < MaxLinksFollowed; ++followed) {
        std::optional<QString> target = SymbolicLinkTarget(file);
        if (!target)
            return StatusOf(file) ? std::optional<QString>(file) : std::nullopt;
        file = std::move(*target);
    }
    return std::nullopt;
}

// The content of the regular file at path, which must be the file old
// describes; nullopt when it cannot be read.
std::optional<QByteArray> ReadContent(const QString& path, const FileStatus& old)
{
    QFile file;
    const std::optional<FileStatus> opened = OpenRegularFile(file, path);
    if (!opened || !opened->IsSameFile(old))
        return std::nullopt;
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError || content.size() != static_cast<qint64>(opened->Size))
        return std::nullopt;
    return content;
}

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
    // A replacement would leave the other links with the old content.
    if (old->Links == 1 && OpenReplacement(target, &*old))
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
        // Without room for the write, it would stop half-way.
        if (m_inPlaceRegular && !ReserveSpace(file, m_written, size))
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
    // Reserving may have grown the file past the new content.
    if (m_inPlace->error() != QFileDevice::NoError ||
        (m_inPlaceRegular && !m_inPlace->resize(m_written))) {
        Abandon();
        return false;
    }
    m_touched = false;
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
        m_oldContentLost = !PutBackOldContent();
    m_touched = false;
    m_inPlace->close();
}

bool FileReplacer::PutBackOldContent()
{
    if (!m_oldContent)
        return false;
    // The old bytes fit in the room they held, so this needs no more space.
    m_inPlace->unsetError();
    return m_inPlace->seek(0) && m_inPlace->write(*m_oldContent) == m_oldContent->size() &&
           m_inPlace->resize(m_oldContent->size()) && m_inPlace->error() == QFileDevice::NoError;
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
    if (m_inPlaceRegular)
        m_oldContent = ReadContent(target, old);
    else if (!LetWait(*file)) // a pipe's reader may be slower than the writer
        return false;
    m_inPlace = std::move(file);
    return true;
}
