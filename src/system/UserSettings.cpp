#include "UserSettings.h"

#include "NativeFileNames.h"

#include <QSettings>
#include <QVariantList>

namespace {

const QString GeometryKey = QStringLiteral("Window/Geometry");
const QString FontKey = QStringLiteral("Grid/Font");
const QString RecentKey = QStringLiteral("Tables/Recent");
const QString OriginalsKey = QStringLiteral("Tables/Originals");

} // namespace

UserSettings::UserSettings() : m_settings(std::make_unique<QSettings>()) {}

UserSettings::UserSettings(const QString& fileName)
    : m_settings(std::make_unique<QSettings>(fileName, QSettings::IniFormat))
{
}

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
    QStringList tables;
    for (const QVariant& entry : m_settings->value(RecentKey).toList()) {
        // The system's bytes of the name; older settings kept its text.
        const QString table = entry.typeId() == QMetaType::QByteArray
                                  ? FileNameFromNative(entry.toByteArray())
                                  : entry.toString();
        if (!table.isEmpty() && !tables.contains(table))
            tables.append(table);
    }
    return tables.mid(0, MaxRecentTables);
}

void UserSettings::AddRecentTable(const QString& path)
{
    QStringList tables = RecentTables();
    tables.removeAll(path);
    tables.prepend(path);
    // As bytes: a name that is not UTF-8 would not survive as text, which the
    // settings file holds in UTF-8.
    QVariantList names;
    for (const QString& table : tables.mid(0, MaxRecentTables))
        names.append(NativeFileName(table));
    Write(RecentKey, names);
}

void UserSettings::Write(const QString& key, const QVariant& value)
{
    m_settings->setValue(key, value);
    // At once, so that another window or a crash does not lose it; a file
    // that cannot be written only leaves the value unsaved.
    m_settings->sync();
}
