/*
 * Makes the names of the files beside a table from the text of paths alone, without asking the
 * disk.
 */
#include "SideFileNames.h"

#include <QRandomGenerator>
#include <QString>

namespace SideFileNames {

QString NewContentPrefix()
{
    return QStringLiteral(".DravelEditor-new-");
}

QString OldContentPrefix()
{
    return QStringLiteral(".DravelEditor-old-");
}

// The name may be taken already, so the caller must create the file in a way that fails then. 62
// counts the letters and digits without the closing zero.
QString RandomPath(const QString& folder, const QString& prefix)
{
    static constexpr char Letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += prefix;
    for (int count = 0; count < 6; ++count)
        path += QLatin1Char(Letters[QRandomGenerator::global()->bounded(62)]);
    return path;
}

// "/a/b" gives "/a", and "/b" gives "/" rather than an empty name.
QString FolderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

} // namespace SideFileNames
