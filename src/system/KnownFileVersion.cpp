#include "KnownFileVersion.h"

#include "SystemCalls.h"

#include <QFileInfo>

void KnownFileVersion::Remember(const QString& path, const FileStatus& status)
{
    m_path = QFileInfo(path).absoluteFilePath();
    m_status = status;
}

void KnownFileVersion::Remember(const QString& path)
{
    m_path = QFileInfo(path).absoluteFilePath();
    m_status = StatusOf(path);
}

bool KnownFileVersion::ChangedSince(const QString& path) const
{
    if (!m_status || QFileInfo(path).absoluteFilePath() != m_path)
        return false;
    const std::optional<FileStatus> now = StatusOf(path);
    return now && (!now->IsSameFile(*m_status) || now->Size != m_status->Size ||
                   now->ModifiedNs != m_status->ModifiedNs);
}
