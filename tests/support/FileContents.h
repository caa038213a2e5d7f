#pragma once

#include <QFile>
#include <QFileDevice>
#include <QString>

// Small file helpers for tests that work on files without a main window.

inline QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline bool WriteContents(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The permission bits as the file system holds them (Qt's "User" bits are
// the running user's rights, which for root include everything).
inline QFileDevice::Permissions ModeBits(const QString& path)
{
    return QFile::permissions(path) &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}
