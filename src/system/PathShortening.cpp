/*
 * Shortens a path step by step and returns the first form whose measured width fits; the bare last
 * part is the final resort, returned even if too wide.
 */
#include "PathShortening.h"

#include <QStringList>

QString MinimizeName(const QString& path, int maxWidth,
                     const std::function<int(const QString&)>& textWidth, QChar separator)
{
    if (textWidth(path) <= maxWidth)
        return path;
    const QStringList parts = path.split(separator);
    if (parts.size() < 2)
        return path;
    const QString drive = parts.constFirst();
    const QString name = parts.constLast();
    const QStringList dirs = parts.mid(1, parts.size() - 2);
    const QString ellipsis = QStringLiteral("...");
    // Folders go from the left: C:/a/b/f.txt is tried as C:/.../b/f.txt, then C:/.../f.txt, and
    // after the loop as .../f.txt.
    for (qsizetype dropped = 1; dropped <= dirs.size(); ++dropped) {
        QStringList shown{drive, ellipsis};
        shown += dirs.mid(dropped);
        shown << name;
        const QString candidate = shown.join(separator);
        if (textWidth(candidate) <= maxWidth)
            return candidate;
    }
    const QString withoutDrive = ellipsis + separator + name;
    if (textWidth(withoutDrive) <= maxWidth)
        return withoutDrive;
    return name;
}
