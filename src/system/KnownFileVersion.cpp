#include "KnownFileVersion.h"

#include "BlockCopy.h"
#include "OpenRegularFile.h"
#include "SystemCalls.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

// Up to this size, reading the file again before a save costs no noticeable time.
constexpr std::uint64_t DigestSizeLimit = std::uint64_t{16} << 20;

QByteArray Digest(QByteArrayView content)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256);
}

// Read a block at a time, so that no memory is needed for the whole file.
std::optional<QByteArray> DigestOfFile(const QString& path)
{
    QFile file;
    const std::optional<FileStatus> status = OpenRegularFile(file, path);
    if (!status || status->Size > DigestSizeLimit)
        return std::nullopt;
    QCryptographicHash digest(QCryptographicHash::Sha256);
    if (!CopyBlocks(file, [&digest](std::string_view block) {
            digest.addData(QByteArrayView(block.data(), static_cast<qsizetype>(block.size())));
            return true;
        }))
        return std::nullopt;
    return digest.result();
}

} // namespace

KnownFileVersion::KnownFileVersion(const QString& path, const std::optional<FileStatus>& status,
                                   const std::optional<QByteArray>& digest)
    : m_path(path), m_status(status), m_digest(digest)
{
}

void KnownFileVersion::Remember(const QString& path, const FileStatus& status,
                                QByteArrayView content)
{
    m_path = QFileInfo(path).absoluteFilePath();
    m_status = status;
    m_digest.reset();
    if (static_cast<std::uint64_t>(content.size()) <= DigestSizeLimit)
        m_digest = Digest(content);
}

void KnownFileVersion::Remember(const QString& path)
{
    m_path = QFileInfo(path).absoluteFilePath();
    m_status = StatusOf(path);
    m_digest = DigestOfFile(path);
}

bool KnownFileVersion::ChangedSince(const QString& path) const
{
    if (!m_status || QFileInfo(path).absoluteFilePath() != m_path)
        return false;
    const std::optional<FileStatus> now = StatusOf(path);
    if (!now)
        return false;
    if (!now->IsSameFile(*m_status) || now->Size != m_status->Size ||
        now->ModifiedNs != m_status->ModifiedNs)
        return true;
    // A tool may rewrite a file and set its time back. The content tells
    // best; the status change time also changes with a new name or new mode
    // bits, which change no content. A file that cannot be read now, as one
    // that another program holds open without sharing it, shows no change.
    if (m_digest) {
        const std::optional<QByteArray> digest = DigestOfFile(path);
        return digest && *digest != *m_digest;
    }
    return now->ChangedNs != m_status->ChangedNs;
}
