/*
 * Tests that StartScript runs a batch file in a given working directory, and that it returns false
 * when the start fails. On Windows the real shell runs a script that leaves a marker file;
 * elsewhere a shell script named wine, put first on PATH, records what it was called with. Tests
 * meant for the other platform skip themselves. Each data row gets two fresh temporary folders and
 * a PATH built from the saved one, which cleanup puts back afterwards.
 */
#include "ScriptLauncher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// A stand-in for Wine that records its arguments, one a line, and then its
// working directory. It writes the record under another name first, so the
// record appears complete or not at all.
const QByteArray RecordingWine =
    "#!/bin/sh\n"
    "record=\"$(dirname \"$0\")/record\"\n"
    "{\n"
    "    for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done\n"
    "    pwd -P\n"
    "} > \"$record.part\"\n"
    "mv \"$record.part\" \"$record\"\n";

// A Wine that is found on PATH but cannot be run.
const QByteArray BrokenWine = "#!/nonexistent/interpreter\n";

// A batch file that leaves a file named "started" in its working directory,
// under another name first so that it appears complete or not at all.
const QByteArray MarkingScript = "@echo off\r\n"
                                 "echo started>started.part\r\n"
                                 "move /y started.part started >nul\r\n";

// Starting a console program takes Wine a few seconds.
constexpr int ScriptTimeoutMs = 60000;

// The file is flushed and closed when the function returns, so the caller can run it straight
// away; Linux refuses to execute a file that is still open for writing. The parent folder must
// exist already, as opening a file does not create it.
bool WriteContents(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestScriptLauncher : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { m_originalPath = qgetenv("PATH"); }

    void init()
    {
        m_bin = std::make_unique<QTemporaryDir>();
        m_game = std::make_unique<QTemporaryDir>();
        QVERIFY(m_bin->isValid());
        QVERIFY(m_game->isValid());
        // The temporary folder comes first so that its wine wins over an installed one. The
        // original PATH stays behind it because the recording script needs dirname and mv.
        // Building on the saved value keeps the folders of earlier rows from piling up.
        qputenv("PATH", QFile::encodeName(m_bin->path()) + QDir::listSeparator().toLatin1() +
                            m_originalPath);
    }

    void cleanup() { qputenv("PATH", m_originalPath); }

    // The folders hold what the shell would take for its own syntax, were
    // the paths not passed whole.
    void startsTheScriptThroughTheShell_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << QStringLiteral("Res/Database");
        QTest::newRow("spaces") << QStringLiteral("Program Files/Skarrow Game/Res/Database");
        QTest::newRow("ampersand and caret") << QStringLiteral(u"Sword & Shield ^2/Database");
        QTest::newRow("percent signs") << QStringLiteral(u"100% %WINDIR% game/Database");
        QTest::newRow("8-bit letters") << QStringLiteral(u"Spiele/Skärrow Édition/Database");
        QTest::newRow("letters outside Windows-1252") << QStringLiteral(u"Игры/Σκάρροου/Database");
    }
    void startsTheScriptThroughTheShell()
    {
#ifndef Q_OS_WIN
        QSKIP("the shell starts batch files on Windows only");
#endif
        QFETCH(QString, folder);
        const QString workingDirectory = m_game->filePath(folder);
        QVERIFY(QDir().mkpath(workingDirectory));
        const QString script = workingDirectory + QStringLiteral("/Make Database.bat");
        QVERIFY(WriteContents(script, MarkingScript));

        QVERIFY(StartScript(script, workingDirectory));

        // The marker may appear after StartScript has returned, so it is polled for. The script
        // writes it under a relative name, so finding it here also proves the working directory.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(workingDirectory + QStringLiteral("/started")),
                                 ScriptTimeoutMs);
    }

    void reportsAFailedShellStart_data()
    {
        QTest::addColumn<bool>("scriptExists");
        QTest::addColumn<bool>("workingDirectoryExists");
        QTest::newRow("script missing") << false << true;
        QTest::newRow("working directory missing") << true << false;
    }
    void reportsAFailedShellStart()
    {
#ifndef Q_OS_WIN
        QSKIP("the shell starts batch files on Windows only");
#endif
        QFETCH(bool, scriptExists);
        QFETCH(bool, workingDirectoryExists);
        // The script lies outside the working directory so that either can be missing while the
        // other exists.
        const QString script = m_bin->filePath(QStringLiteral("MakeDatabase.bat"));
        if (scriptExists)
            QVERIFY(WriteContents(script, "@echo off\r\n"));
        const QString workingDirectory = m_game->filePath(QStringLiteral("Database"));
        if (workingDirectoryExists)
            QVERIFY(QDir().mkpath(workingDirectory));

        QVERIFY(!StartScript(script, workingDirectory));
    }

    void startsTheScriptWithWine_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << QStringLiteral("Res/Database");
        QTest::newRow("spaces") << QStringLiteral("Program Files/Skarrow Game/Res/Database");
        // Windows forbids double quotes and > in file names, so this row and the next are possible
        // only here.
        QTest::newRow("quotes") << QStringLiteral(u"it's \"the\" game/Database");
        QTest::newRow("shell characters") << QStringLiteral(u"$HOME; echo x > y & `id`/Database");
        QTest::newRow("8-bit letters") << QStringLiteral(u"Spiele/Skärrow Édition/Database");
    }
    void startsTheScriptWithWine()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows starts batch files through the shell, not through Wine");
#endif
        QFETCH(QString, folder);
        InstallWine(RecordingWine);
        const QString workingDirectory = m_game->filePath(folder);
        QVERIFY(QDir().mkpath(workingDirectory));
        const QString script = workingDirectory + QStringLiteral("/Make Database.bat");
        QVERIFY(WriteContents(script, "@echo off\r\n"));

        QVERIFY(StartScript(script, workingDirectory));

        const QString record = m_bin->filePath(QStringLiteral("record"));
        QTRY_VERIFY(QFileInfo::exists(record));
        QFile recordFile(record);
        QVERIFY(recordFile.open(QIODevice::ReadOnly));
        const QStringList recorded = QString::fromUtf8(recordFile.readAll()).split(u'\n');
        // The record ends with a line break, so the split leaves an empty last string. The script
        // path must arrive exactly as given, while pwd -P prints the folder with symbolic links
        // resolved, hence canonicalPath for the fourth entry.
        const QStringList expected{QStringLiteral("start"), QStringLiteral("/unix"), script,
                                   QDir(workingDirectory).canonicalPath(), QString()};
        QCOMPARE(recorded, expected);
    }

    void reportsAFailedStart_data()
    {
        QTest::addColumn<QByteArray>("wine");
        QTest::addColumn<bool>("workingDirectoryExists");
        QTest::newRow("no wine on PATH") << QByteArray() << true;
        // The file is there and executable but its interpreter is not, so wine is found and the
        // start itself fails.
        QTest::newRow("wine cannot run") << BrokenWine << true;
        QTest::newRow("working directory missing") << RecordingWine << false;
    }
    void reportsAFailedStart()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows starts batch files through the shell, not through Wine");
#endif
        QFETCH(QByteArray, wine);
        QFETCH(bool, workingDirectoryExists);
        // An empty value stands for no wine at all: PATH shrinks to the empty temporary folder, so
        // a Wine installed on the machine is not found either.
        if (wine.isEmpty())
            qputenv("PATH", QFile::encodeName(m_bin->path()));
        else
            InstallWine(wine);
        const QString workingDirectory = m_game->filePath(QStringLiteral("Database"));
        if (workingDirectoryExists)
            QVERIFY(QDir().mkpath(workingDirectory));

        QVERIFY(
            !StartScript(workingDirectory + QStringLiteral("/MakeDatabase.bat"), workingDirectory));
    }

private:
    // Relies on init having put the folder on PATH. A newly written file lacks the execute
    // permission, without which it could not be started, so that is added to the permissions it
    // has.
    void InstallWine(const QByteArray& script)
    {
        const QString wine = m_bin->filePath(QStringLiteral("wine"));
        QVERIFY(WriteContents(wine, script));
        QVERIFY(QFile::setPermissions(wine, QFile::permissions(wine) | QFileDevice::ExeOwner));
    }

    QByteArray m_originalPath;
    std::unique_ptr<QTemporaryDir> m_bin;
    std::unique_ptr<QTemporaryDir> m_game;
};

QTEST_GUILESS_MAIN(TestScriptLauncher)
#include "tst_scriptlauncher.moc"
