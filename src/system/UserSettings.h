#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QSettings;
class QVariant;

// What the editor remembers for its user from one run to the next: the
// main window's place and size, the grid's font, the tables opened last and
// those open at the end of the last run.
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

    // The tables open when the editor last ended, absolute, in the order of
    // their tabs, and the index of the one shown.
    struct Session {
        QStringList tables;
        int current = 0;
    };
    Session LastSession() const;
    void SetLastSession(const Session& session);
    // Whether the next start opens the last session's tables; on unless set.
    bool ReopensTables() const;
    void SetReopensTables(bool on);

private:
    void Write(const QString& key, const QVariant& value);
    // Names kept as the system's bytes: a name that is not UTF-8 would not
    // survive as text, which the settings file holds in UTF-8.
    QStringList ReadNames(const QString& key) const;
    void WriteNames(const QString& key, const QStringList& names);

    std::unique_ptr<QSettings> m_settings;
};
