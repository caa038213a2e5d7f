#include "FileReplacer.h"

#include "SystemCalls.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <utility>

namespace {

// As many links as Linux follows in one path before it gives up.
constexpr int MaxLinksFollowed = 40;

// The file a symbolic link leads to, through further links; nullopt for a
// loop or a link that leads nowhere.
std::optional<QString> LinkedFile(const QString& link)
{
    QFileInfo file(link);
    for (int followed = 0; followed < MaxLinksFollowed && file.isSymbolicLink(); ++followed)
        file.setFile(file.symLinkTarget());
    if (file.isSymbolicLink() || !file.exists())
        return std::nullopt;
    return file.filePath();
}

} // namespace

FileReplacer::FileReplacer(QString path) : m_path(std::move(path)) {}

FileReplacer::~FileReplacer() = default;

bool FileReplacer::Open(Targets targets)
{
    QString target = m_path;
    if (QFileInfo(m_path).isSymbolicLink()) {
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

QIODevice& FileReplacer::Device()
{
    if (m_replacement)
        return *m_replacement;
    return *m_inPlace;
}

bool FileReplacer::Commit()
{
    if (m_replacement)
        return m_replacement->commit();
    m_inPlace->close();
    return m_inPlace->error() == QFileDevice::NoError;
}

bool FileReplacer::OpenReplacement(const QString& target, const FileStatus* old)
{
    auto file = std::make_unique<QSaveFile>(target);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (old != nullptr && !TakeOwnerAndMode(*file, *old))
        return false; // the save file removes its temporary file as it goes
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
    // A pipe's reader may be slower than the writer, who must then wait.
    const bool ready = old.Type == FileStatus::Kind::Regular ? file->resize(0) : LetWait(*file);
    if (!ready)
        return false;
    m_inPlace = std::move(file);
    return true;
}
