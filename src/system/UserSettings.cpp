/*
 * Keeps each remembered value under its own key in a single QSettings store chosen by the
 * constructor. Plain values pass through Write, which saves at once, while lists of table names
 * pass through WriteNames and ReadNames, which convert them to the system's bytes and back.
 * Reading tidies what it finds: empty and repeated names are dropped, the recent list is cut to
 * its limit, and a session index outside its list becomes 0.
 */
#include "UserSettings.h"

#include "NativeFileNames.h"

#include <QSettings>
#include <QVariantList>

namespace {

// A changed key orphans what users have stored under the old one, and the setting then reads as
// its default.
const QString GeometryKey = QStringLiteral("Window/Geometry");
const QString FontKey = QStringLiteral("Grid/Font");
const QString RecentKey = QStringLiteral("Tables/Recent");
const QString OriginalsKey = QStringLiteral("Tables/Originals");
const QString SessionKey = QStringLiteral("Session/Tables");
const QString CurrentKey = QStringLiteral("Session/Current");
const QString ReopenKey = QStringLiteral("Session/Reopen");

} // namespace

UserSettings::UserSettings() : m_settings(std::make_unique<QSettings>()) {}

UserSettings::UserSettings(const QString& fileName)
    : m_settings(std::make_unique<QSettings>(fileName, QSettings::IniFormat))
{
}

// Defined here because unique_ptr needs the complete QSettings type to delete it, and the header
// only declares that class.
UserSettings::~UserSettings() = default;

QByteArray UserSettings::WindowGeometry() const
{
    return m_settings->value(GeometryKey).toByteArray();
}

void UserSettings::SetWindowGeometry(const QByteArray& geometry)
{
    Write(GeometryKey, geometry);
}

QString UserSettings::FontDescription() const
{
    return m_settings->value(FontKey).toString();
}

void UserSettings::SetFontDescription(const QString& description)
{
    Write(FontKey, description);
}

QString UserSettings::OriginalsFolder() const
{
    return m_settings->value(OriginalsKey).toString();
}

void UserSettings::SetOriginalsFolder(const QString& folder)
{
    Write(OriginalsKey, folder);
}

QStringList UserSettings::RecentTables() const
{
    return ReadNames(RecentKey).mid(0, MaxRecentTables);
}

QStringList UserSettings::ReadNames(const QString& key) const
{
    // Older settings kept the names' texts, and a list of one as that text.
    const QVariant value = m_settings->value(key);
    QVariantList entries;
    // Both stored shapes become one list, so the loop below can tell bytes from text entry by
    // entry. A missing key gives an invalid variant, hence no names.
    if (value.typeId() == QMetaType::QVariantList)
        entries = value.toList();
    else
        for (const QString& text : value.toStringList())
            entries.append(text);
    QStringList tables;
    for (const QVariant& entry : entries) {
        // The system's bytes of the name; older settings kept its text.
        const QString table = entry.typeId() == QMetaType::QByteArray
                                  ? FileNameFromNative(entry.toByteArray())
                                  : entry.toString();
        // The first of several equal names keeps its place: a, b, a reads as a, b.
        if (!table.isEmpty() && !tables.contains(table))
            tables.append(table);
    }
    return tables;
}

void UserSettings::WriteNames(const QString& key, const QStringList& names)
{
    QVariantList bytes;
    for (const QString& name : names)
        bytes.append(NativeFileName(name));
    Write(key, bytes);
}

UserSettings::Session UserSettings::LastSession() const
{
    Session session{ReadNames(SessionKey), m_settings->value(CurrentKey).toInt()};
    // With no tables this also gives 0, which is then no valid index, so check the list before
    // using it.
    if (session.current < 0 || session.current >= session.tables.size())
        session.current = 0;
    return session;
}

void UserSettings::SetLastSession(const Session& session)
{
    // Set before the names because this call does not sync; the sync at the end of WriteNames
    // saves both.
    m_settings->setValue(CurrentKey, session.current);
    WriteNames(SessionKey, session.tables);
}

bool UserSettings::ReopensTables() const
{
    return m_settings->value(ReopenKey, true).toBool();
}

void UserSettings::SetReopensTables(bool on)
{
    Write(ReopenKey, on);
}

void UserSettings::AddRecentTable(const QString& path)
{
    QStringList tables = RecentTables();
    // Removing first moves a known table to the front instead of listing it twice. The match is
    // exact, including case. With eight others stored, a new path makes nine and the cut below
    // drops the oldest.
    tables.removeAll(path);
    tables.prepend(path);
    WriteNames(RecentKey, tables.mid(0, MaxRecentTables));
}

void UserSettings::Write(const QString& key, const QVariant& value)
{
    m_settings->setValue(key, value);
    // At once, so that another window or a crash does not lose it; a file
    // that cannot be written only leaves the value unsaved.
    m_settings->sync();
}
