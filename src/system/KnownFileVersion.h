#pragma once

#include "FileStatus.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// The version of the file a table was last read from or written to: enough to
// tell whether another program has changed that file since.
class KnownFileVersion {
public:
    KnownFileVersion() = default;
    // The version of the file at path as Status and ContentDigest told of it.
    KnownFileVersion(const QString& path, const std::optional<FileStatus>& status,
                     const std::optional<QByteArray>& digest);

    // Remembers the file at path as status describes it, holding content.
    void Remember(const QString& path, const FileStatus& status, QByteArrayView content);
    // Remembers the file at path as it is now.
    void Remember(const QString& path);

    // True when path names the remembered file and the file there now is
    // another file, or has another size or modification time, or other
    // content: told by a digest for a file small enough to read again at
    // once, by the status change time for a larger one.
    // A file that is gone holds nothing to lose, and one that cannot be read
    // for its digest shows no other content: false.
    bool ChangedSince(const QString& path) const;

    const std::optional<FileStatus>& Status() const { return m_status; }
    const std::optional<QByteArray>& ContentDigest() const { return m_digest; }

private:
    QString m_path;
    std::optional<FileStatus> m_status;
    // A digest of the content; nullopt for a large file or one not read.
    std::optional<QByteArray> m_digest;
};
