#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

// File names as the operating system spells them. On Windows they are UTF-16
// and a QString holds any of them. Elsewhere a name is bytes, usually UTF-8;
// Qt decodes bytes that are not UTF-8 into U+FFFD and so loses the name. These
// keep every name: a byte that is not part of valid UTF-8 becomes the lone
// surrogate U+DC80 + byte, which no valid UTF-8 decodes to, and goes back to
// that byte when the name is passed to the system.

// The bytes a QString stands for, for the system's calls outside Windows,
// which take UTF-16 names as they are.
QByteArray NativeFileName(const QString& name);
// A name the system gave, as a QString that NativeFileName turns back into
// the same bytes.
QString FileNameFromNative(QByteArrayView bytes);

// The name as the user reads it: each escaped byte as its Windows-1252
// character, the code page of the tables (a Latin-1 "\xF6" shows as "ö").
// For showing only; the system knows the file by the name itself.
QString ReadableFileName(const QString& name);

// The program's arguments after QCoreApplication took its own options from
// argc and argv, program first; file names among them are kept whole.
QStringList ProgramArguments(int argc, const char* const argv[]);
