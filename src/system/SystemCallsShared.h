#pragma once

#include "SystemCalls.h"

#include <QFile>
#include <QIODevice>
#include <QString>

// What the Unix and the Windows SystemCalls files share.

// Closes a handle of the C runtime's files; each platform's file has one.
void CloseFileHandle(int handle);

// Opens `file` on the handle, unbuffered; closing it closes the handle,
// which is closed at once when that fails.
inline bool TakeHandle(QFile& file, int handle, QIODevice::OpenMode mode)
{
    if (file.open(handle, mode | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        return true;
    if (file.isOpen()) // it took the handle over before it failed
        file.close();
    else
        CloseFileHandle(handle);
    return false;
}

// Opens `file` on the handle of the file just created at path, which is
// removed again when that fails; false too for a handle below 0.
inline bool TakeNewFileHandle(QFile& file, int handle, const QString& path)
{
    if (handle < 0)
        return false;
    if (TakeHandle(file, handle, QIODevice::WriteOnly))
        return true;
    RemoveFile(path);
    return false;
}
