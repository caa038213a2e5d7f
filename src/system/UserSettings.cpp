#include "UserSettings.h"

#include <QSettings>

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
    QStringList tables = m_settings->value(RecentKey).toStringList();
    tables.removeAll(QString());
    tables.removeDuplicates();
    return tables.mid(0, MaxRecentTables);
}

void UserSettings::AddRecentTable(const QString& path)
{
    QStringList tables = RecentTables();
    tables.removeAll(path);
    tables.prepend(path);
    Write(RecentKey, tables.mid(0, MaxRecentTables));
}

void UserSettings::Write(const QString& key, const QVariant& value)
{
    m_settings->setValue(key, value);
    // At once, so that another window or a crash does not lose it; a file
    // that cannot be written only leaves the value unsaved.
    m_settings->sync();
}
