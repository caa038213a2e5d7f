#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QSettings;
class QVariant;

// What the editor remembers for its user from one run to the next: the
// main window's place and size, the grid's font and the tables opened last.
// A settings file that is missing or unreadable reads as the defaults; one
// that cannot be written loses the changes, and nothing else happens.
class UserSettings {
public:
    static constexpr int MaxRecentTables = 8;

    // The platform's standard place for the application's settings, named
    // after the application's organisation and name.
    UserSettings();
    // A settings file of its own, in the INI format.
    explicit UserSettings(const QString& fileName);
    ~UserSettings();
    UserSettings(const UserSettings&) = delete;
    UserSettings& operator=(const UserSettings&) = delete;

    // As QWidget::saveGeometry() gives it; empty when none is stored.
    QByteArray WindowGeometry() const;
    void SetWindowGeometry(const QByteArray& geometry);
    // As QFont::toString() gives it; empty when none is stored.
    QString FontDescription() const;
    void SetFontDescription(const QString& description);

    // The folder of the game's original tables; empty when none is chosen.
    QString OriginalsFolder() const;
    void SetOriginalsFolder(const QString& folder);

    // Absolute paths, the one opened last first.
    QStringList RecentTables() const;
    // Puts the table first, once, and keeps at most MaxRecentTables.
    void AddRecentTable(const QString& path);

private:
    void Write(const QString& key, const QVariant& value);

    std::unique_ptr<QSettings> m_settings;
};
