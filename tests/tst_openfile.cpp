/*
 * Checks the ways a table is opened without the File, Open dialog: from the command line, by a
 * name handed to the main window, from the recent tables and by dropping files on the window.
 * Command lines are tested twice, by calling CommandLine::Parse() in this process and by running
 * the built editor and reading its output and exit code. The remaining tests mostly use
 * MainFormHarness with small tables in a temporary game folder, telling the tables apart by the
 * name in the first data row. A recurring concern is file names whose bytes are not valid UTF-8,
 * which have to survive parsing, opening, saving and the settings unchanged.
 */
#include "CommandLine.h"
#include "FileContents.h"
#include "MainForm.h"
#include "MainFormHarness.h"
#include "NativeFileNames.h"
#include "TStringGrid.h"
#include "TableDocument.h"
#include "UserSettings.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <csignal>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

// Lets test data columns and QFETCH carry the enum. The macro has to stand at global scope,
// outside the unnamed namespace below.
Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

// Saved files are compared with these bytes, so the tabs and line ends matter as much as the
// names. The two tables differ in their first name, which is what FirstName() reads.
const QByteArray Wolves = "Name\tHP\r\nWolf\t10\r\n";
const QByteArray Goblins = "Name\tHP\r\nGoblin\t5\r\nOrk\t9\r\n";

// Column 1 of row 2 is the name in the first line after the header. The text is copied out of the
// grid's view, so the result stays valid when another table is shown.
QByteArray FirstName(MainFormHarness& harness)
{
    const std::string_view text = harness.Grid().Cells(1, 2);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Drops the files on the main window as a file manager would, and lets the
// window answer the drop.
void Drop(MainFormHarness& harness, const QStringList& paths)
{
    // Both events hold only a pointer to this object, so it has to live until the drop has been
    // delivered.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    // A window has to accept the drag before it is offered the drop, so both events are sent in
    // that order and both are checked.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&harness.Form(), &enter);
    // A failed check returns from this helper only. The test that called it goes on, though it is
    // already counted as failed.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&harness.Form(), &drop);
    QVERIFY(drop.isAccepted());
    // Delivers what the window posted to itself while handling the drop, so the tables are open or
    // refused when the caller goes on.
    QCoreApplication::sendPostedEvents();
}

// Without a display the editor has no window system: no X or Wayland
// display and no platform chosen.
QString RunEditor(const QStringList& arguments, int& exitCode, bool withDisplay = true)
{
    // Runs the editor to its end and returns its standard output followed by its standard error,
    // so a caller need not know which of the two a text was printed to.
    QProcess editor;
    editor.setProcessChannelMode(QProcess::SeparateChannels);
    if (!withDisplay) {
        // Starts from a copy of this process's environment and removes three variables, so the
        // library paths and other settings the editor may need stay in place.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        editor.setProcessEnvironment(environment);
    }
    editor.start(QStringLiteral(DRAVEL_EDITOR_PATH), arguments);
    // Also taken when the program cannot be started. exitCode then keeps the caller's value, and
    // the text returned matches none of the outputs expected.
    if (!editor.waitForFinished(30000))
        return QStringLiteral("<did not finish>");
    exitCode = editor.exitCode();
    return QString::fromLocal8Bit(editor.readAllStandardOutput() + editor.readAllStandardError());
}

} // namespace

// Opening a table from outside the window: the command line and a file
// dropped on the window, both as File, Open opens.
class TestOpenFile : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other tests. The version row below expects exactly this name and
    // number, because Parse() takes them from the application object of this process.
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Skarrow Dravel Editor"));
        QCoreApplication::setApplicationVersion(QStringLiteral("9.8"));
    }

    void commandLineArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QStringList>("tables");
        QTest::addColumn<QString>("output"); // a part of it
        const QString program = QStringLiteral("DravelEditor");
        // Relative names are expected as absolute paths from here, so the rows hold wherever the
        // test is started.
        const QDir current = QDir::current();
        // The first argument is the program's own name, as in argv, and must not be taken for a
        // table.
        QTest::newRow("nothing") << QStringList{program} << CommandLine::Action::Run
                                 << QStringList() << QString();
        QTest::newRow("a table") << QStringList{program, QStringLiteral("Res/items.txt")}
                                 << CommandLine::Action::Run
                                 << QStringList{current.absoluteFilePath(
                                        QStringLiteral("Res/items.txt"))}
                                 << QString();
        // An absolute name comes back unchanged, and the blank in it does not split it into two
        // tables.
        QTest::newRow("an absolute table")
            << QStringList{program, QDir::rootPath() + QStringLiteral("t/a b.txt")}
            << CommandLine::Action::Run
            << QStringList{QDir::rootPath() + QStringLiteral("t/a b.txt")} << QString();
        QTest::newRow("version") << QStringList{program, QStringLiteral("--version")}
                                 << CommandLine::Action::Print << QStringList()
                                 << QStringLiteral("Skarrow Dravel Editor 9.8\n");
        QTest::newRow("help") << QStringList{program, QStringLiteral("--help")}
                              << CommandLine::Action::Print << QStringList()
                              << QStringLiteral("[--] [TABLE...]");
        // Everything after the two dashes is a name, so -dash.txt is not read as an option.
        QTest::newRow("a table whose name begins with a dash, after --")
            << QStringList{program, QStringLiteral("--"), QStringLiteral("-dash.txt")}
            << CommandLine::Action::Run
            << QStringList{current.absoluteFilePath(QStringLiteral("-dash.txt"))} << QString();
        QTest::newRow("help with Qt's options")
            << QStringList{program, QStringLiteral("--help-all")} << CommandLine::Action::Print
            << QStringList() << QStringLiteral("[TABLE...]");
        // Given as b before a, so a sorted list would fail the comparison.
        QTest::newRow("two tables, in their order")
            << QStringList{program, QStringLiteral("b.txt"), QStringLiteral("a.txt")}
            << CommandLine::Action::Run
            << QStringList{current.absoluteFilePath(QStringLiteral("b.txt")),
                           current.absoluteFilePath(QStringLiteral("a.txt"))}
            << QString();
        QTest::newRow("an unknown option")
            << QStringList{program, QStringLiteral("--frost")} << CommandLine::Action::Fail
            << QStringList() << QStringLiteral("frost");
    }
    void commandLineArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(QStringList, tables);
        QFETCH(QString, output);
        const CommandLine commandLine = CommandLine::Parse(arguments);
        QCOMPARE(commandLine.Kind, action);
        QCOMPARE(commandLine.TableFiles, tables);
        QVERIFY2(commandLine.Output.contains(output), qPrintable(commandLine.Output));
        // Every text contains the empty string, so the check above cannot notice output where none
        // is expected. This one does.
        QCOMPARE(commandLine.Output.isEmpty(), output.isEmpty());
    }

    // --compare ORIGINAL TABLE: both names, made absolute.
    void compareOnTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Action>("action");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("output");
        const QString program = QStringLiteral("DravelEditor");
        const QString compare = QStringLiteral("--compare");
        QTest::newRow("an original and a table")
            << QStringList{program, compare, QStringLiteral("orig/Creatures.txt"),
                           QStringLiteral("Creatures.txt")}
            << CommandLine::Action::Run
            << QDir::current().absoluteFilePath(QStringLiteral("orig/Creatures.txt")) << QString();
        // The single name is used up as the value of the option, which leaves no table to compare
        // with it.
        QTest::newRow("no table") << QStringList{program, compare, QStringLiteral("orig.txt")}
                                  << CommandLine::Action::Fail << QString()
                                  << QStringLiteral("--compare ORIGINAL TABLE");
        // Here the option itself lacks its value, a different failure from a missing table; the
        // output need only mention the option.
        QTest::newRow("no original") << QStringList{program, compare} << CommandLine::Action::Fail
                                     << QString() << QStringLiteral("compare");
        QTest::newRow("a table alone") << QStringList{program, QStringLiteral("Creatures.txt")}
                                       << CommandLine::Action::Run << QString() << QString();
        // A comparison takes exactly one table, although without the option any number may be
        // given.
        QTest::newRow("two tables")
            << QStringList{program, compare, QStringLiteral("orig.txt"), QStringLiteral("a.txt"),
                           QStringLiteral("b.txt")}
            << CommandLine::Action::Fail << QString() << QStringLiteral("--compare ORIGINAL TABLE");
        QTest::newRow("help names it")
            << QStringList{program, QStringLiteral("--help")} << CommandLine::Action::Print
            << QString() << QStringLiteral("--compare <ORIGINAL>");
    }
    void compareOnTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(QString, original);
        QFETCH(QString, output);
        const CommandLine commandLine = CommandLine::Parse(arguments);
        QCOMPARE(commandLine.Kind, action);
        QCOMPARE(commandLine.OriginalFile, original);
        QVERIFY2(commandLine.Output.contains(output), qPrintable(commandLine.Output));
    }

    // Outside Windows a file name is bytes, which need not be UTF-8: every
    // name must come back as the same bytes.
    void fileNamesKeepTheirBytes_data()
    {
        // Each row is read in both directions: the bytes have to give the name, and the name has
        // to give the bytes back.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::newRow("ASCII") << QByteArray("Res/wolf.txt") << QStringLiteral("Res/wolf.txt");
        // Valid sequences of two and four bytes decode as usual: C3 B6 is U+00F6, and F0 9F 90 BA
        // is U+1F43A.
        QTest::newRow("UTF-8") << QByteArray("W\xC3\xB6lfe \xF0\x9F\x90\xBA.txt")
                               << QStringLiteral("W\u00F6lfe \U0001F43A.txt");
        // Maps a byte that cannot be decoded to a lone low surrogate, F6 to U+DCF6 for example.
        // Valid UTF-8 never decodes to one, so the way back to the byte is unambiguous.
        const auto escaped = [](char16_t byte) { return QChar(char16_t(0xDC00 + byte)); };
        QTest::newRow("Latin-1") << QByteArray("W\xF6lfe.txt")
                                 << QStringLiteral("W") + escaped(0xF6) + QStringLiteral("lfe.txt");
        // C3 opens a sequence of two bytes, but the name ends there, so the byte is escaped by
        // itself.
        QTest::newRow("a cut sequence at the end")
            << QByteArray("a\xC3") << QStringLiteral("a") + escaped(0xC3);
        // C0 AF is a forbidden longer spelling of the slash. Decoded, it would add a path
        // separator that the bytes do not contain and come back as the single byte 2F.
        QTest::newRow("an overlong slash")
            << QByteArray("\xC0\xAF") << QString(escaped(0xC0)) + escaped(0xAF);
        // Would decode to the escapes themselves.
        QTest::newRow("an encoded surrogate")
            << QByteArray("\xED\xB3\xB6") << QString(escaped(0xED)) + escaped(0xB3) + escaped(0xB6);
        // These bytes would be U+110000, one past the last code point, so all four are escaped.
        QTest::newRow("past U+10FFFF")
            << QByteArray("\xF4\x90\x80\x80")
            << QString(escaped(0xF4)) + escaped(0x90) + escaped(0x80) + escaped(0x80);
    }
    void fileNamesKeepTheirBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QCOMPARE(FileNameFromNative(bytes), name);
        QCOMPARE(NativeFileName(name), bytes);
    }

    // A name that is not valid in the locale's encoding, as the shell passes
    // it: the table opens, and saving writes that file, not one of a name
    // Qt made up.
    void aTableNamedInLatin1OpensAndSaves()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows passes file names as UTF-16");
#else
        MainFormHarness harness;
        const QByteArray folder = QFile::encodeName(harness.Game.DatabaseDir());
        // The byte F6 is followed by a plain letter, so it begins no valid UTF-8 sequence. The
        // folder is encoded separately and the name appended as raw bytes.
        const QByteArray path = folder + "W\xF6lfe.txt";
        // Created by system call so that the name reaches the disk byte for byte. O_EXCL makes the
        // call fail if the file is there already.
        const int handle = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(handle >= 0);
        QCOMPARE(::write(handle, Wolves.constData(), size_t(Wolves.size())), Wolves.size());
        ::close(handle);
        // Runs on every way out, a failed check included. It is declared after the harness and so
        // runs before the harness is destroyed, while the game folder is still there.
        const auto removeTable = qScopeGuard([&path] { ::unlink(path.constData()); }); // Qt can't
        // Taken after the table was created, so a save under any other name would add an entry and
        // fail the comparison at the end.
        const QStringList entriesBefore = QDir(harness.Game.DatabaseDir()).entryList();

        char program[] = "DravelEditor";
        // A copy of its own, because argv wants writable characters and path is constant.
        QByteArray table = path;
        char* argv[] = {program, table.data()};
        // Takes the route of a real start, from raw arguments through ProgramArguments() to the
        // parsed list, so a loss at either step would show.
        const CommandLine commandLine = CommandLine::Parse(ProgramArguments(2, argv));
        QCOMPARE(commandLine.Kind, CommandLine::Action::Run);
        QCOMPARE(commandLine.TableFiles.size(), 1);
        harness.Form().OpenFile(commandLine.TableFiles.front());
        QVERIFY(harness.Dialogs.Messages().isEmpty());
        QCOMPARE(FirstName(harness), QByteArray("Wolf"));

        // Selects the name cell, Wolf, which the edit on the next line replaces.
        harness.Grid().SetSelection({1, 2, 1, 2});
        harness.EditCurrentCell(QStringLiteral("Warg"));
        harness.Action("SaveMenuItem").trigger();
        QVERIFY(harness.Dialogs.Messages().isEmpty());
        QFile saved;
        // Reads through a descriptor opened by the raw name, so the check does not depend on how
        // Qt would encode it. The flag makes the QFile close the descriptor.
        QVERIFY(saved.open(::open(path.constData(), O_RDONLY), QIODevice::ReadOnly,
                           QFileDevice::AutoCloseHandle));
        const QByteArray content = saved.readAll();
        // The saved lines end in a tab that the original lines did not have, so whole lines cannot
        // be compared with Wolves.
        QVERIFY2(content.startsWith("Name\tHP\t") && content.contains("\r\nWarg\t10\t"),
                 content.constData());
        QCOMPARE(QDir(harness.Game.DatabaseDir()).entryList(), entriesBefore);
#endif
    }

    // Settings of an older editor kept the recent tables as texts; INI keeps
    // a list of one as that text alone.
    void recentTablesOfOlderSettingsAreRead_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QStringList>("tables");
        // Without a comma the INI format gives back a plain string, not a list, and it still has
        // to come out as a list with one entry.
        QTest::newRow("one") << QByteArray("Recent=/home/u/one.txt")
                             << QStringList{QStringLiteral("/home/u/one.txt")};
        QTest::newRow("two") << QByteArray("Recent=/home/u/one.txt, /home/u/two.txt")
                             << QStringList{QStringLiteral("/home/u/one.txt"),
                                            QStringLiteral("/home/u/two.txt")};
    }
    void recentTablesOfOlderSettingsAreRead()
    {
        QFETCH(QByteArray, line);
        QFETCH(QStringList, tables);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("settings.ini"));
        // Written by hand in the old form, since saving through the settings class would produce
        // the present form instead.
        QVERIFY(WriteContents(file, "[Tables]\n" + line + "\n"));
        const UserSettings settings(file);
        QCOMPARE(settings.RecentTables(), tables);
    }

    // The same name in the recent tables: after a restart it opens from the
    // menu, and the menu, the title and the status bar show it as it reads.
    void aRecentTableNamedInLatin1OpensAfterARestart()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows passes file names as UTF-16");
#else
        QTemporaryDir folder;
        const QString settingsFile = folder.filePath(QStringLiteral("settings.ini"));
        // The path of the temporary folder has no slash at its end, so one is put in front of the
        // file name.
        const QByteArray path = QFile::encodeName(folder.path()) + "/W\xF6lfe.txt";
        const int handle = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(handle >= 0);
        QCOMPARE(::write(handle, Wolves.constData(), size_t(Wolves.size())), Wolves.size());
        ::close(handle);
        const auto removeTable = qScopeGuard([&path] { ::unlink(path.constData()); });
        // The form of the name used inside the program, with the byte F6 held as U+DCF6. The
        // recent list has to return exactly this string.
        const QString name = FileNameFromNative(path);
        {
            // The block ends the first run: the window is destroyed before the settings it uses,
            // and the settings before their file is copied.
            UserSettings settings(settingsFile);
            MainFormHarness harness;
            // Set before the table is opened, so that the opening is noted in these settings.
            harness.Form().UseSettings(settings);
            harness.Form().OpenFile(name);
            QVERIFY(harness.Dialogs.Messages().isEmpty());
        }
        // A new run reads the file, not what this process keeps of it.
        const QString restarted = folder.filePath(QStringLiteral("restarted.ini"));
        QVERIFY(QFile::copy(settingsFile, restarted));
        UserSettings settings(restarted);
        // Checks the round trip through the INI file on its own, so a loss there can be told from
        // one in the menu or in opening.
        QCOMPARE(settings.RecentTables(), QStringList{name});
        MainFormHarness harness;
        harness.Form().UseSettings(settings);
        auto* recent = harness.Form().findChild<QMenu*>(QStringLiteral("RecentTablesMenuItem"));
        QCOMPARE(recent->actions().size(), 1);
        // What the user should see: the byte F6 shown as the Latin-1 letter U+00F6 and not as the
        // lone surrogate kept in the name.
        const QString readable = folder.path() + QStringLiteral("/W\u00F6lfe.txt");
        // The ampersand makes the 1 the key that chooses the entry in the menu.
        QCOMPARE(recent->actions().constFirst()->text(),
                 QStringLiteral("&1 ") + QDir::toNativeSeparators(readable));
        // The text shown is not the name on disk, since its letter would be encoded as two bytes.
        // The action has to open the name kept in the settings, not its own text.
        recent->actions().constFirst()->trigger();
        QVERIFY(harness.Dialogs.Messages().isEmpty());
        QVERIFY(harness.Form().DatabaseLoaded());
        QCOMPARE(FirstName(harness), QByteArray("Wolf"));
        // Only the part of the title before the first separator is the table's name.
        QCOMPARE(harness.Form().windowTitle().section(QStringLiteral(" - "), 0, 0),
                 QStringLiteral("W\u00F6lfe.txt"));
        QVERIFY2(harness.PanelText(1).endsWith(QStringLiteral("W\u00F6lfe.txt")),
                 qPrintable(harness.PanelText(1)));
#endif
    }

    void theEditorPrintsItsVersionAndHelp_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("withDisplay");
        // The version number is left out because the editor is a separate process with its own
        // number, not the one set in initTestCase().
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                                 << QStringLiteral("Skarrow Dravel Editor ") << true;
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0
                              << QStringLiteral("[TABLE...]") << true;
        // A command line that cannot be carried out ends with exit code 1, and the usage text is
        // printed as well.
        QTest::newRow("two tables to compare")
            << QStringList{QStringLiteral("--compare"), QStringLiteral("o"), QStringLiteral("a"),
                           QStringLiteral("b")}
            << 1 << QStringLiteral("--compare ORIGINAL TABLE") << true;
        // Printing must not need a window system, so a script or a plain terminal can ask for the
        // version. The editor has to settle this before it creates its windows.
        QTest::newRow("version without a display")
            << QStringList{QStringLiteral("--version")} << 0
            << QStringLiteral("Skarrow Dravel Editor ") << false;
        QTest::newRow("help without a display")
            << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral("[TABLE...]") << false;
        // Qt's own options are known to the window system, which then must be there.
        QTest::newRow("help after a Qt option")
            << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"),
                           QStringLiteral("--help")}
            << 0 << QStringLiteral("[TABLE...]") << true;
    }
    void theEditorPrintsItsVersionAndHelp()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(bool, withDisplay);
        // Differs from both expected codes, so a run that did not finish cannot pass for one that
        // returned 0.
        int code = -1;
        const QString printed = RunEditor(arguments, code, withDisplay);
        // Checked before the exit code, so a failure shows what the editor actually printed.
        QVERIFY2(printed.contains(output), qPrintable(printed));
        QCOMPARE(code, exitCode);
    }

    void openingByNameWorksAsFileOpen_data()
    {
        QTest::addColumn<QString>("name"); // in the game's database folder
        QTest::addColumn<QString>("message");
        QTest::newRow("a good table") << QStringLiteral("wolves.txt") << QString();
        QTest::newRow("a missing table")
            << QStringLiteral("gone.txt") << QStringLiteral("Error opening file!");
        // The folder exists, so this differs from the missing name above, yet the user gets the
        // same message.
        QTest::newRow("a folder") << QStringLiteral("folder")
                                  << QStringLiteral("Error opening file!");
        // This file can be opened, but reading it from the start fails, which leads to the second
        // message. The name is absolute, so joining it to the database folder below leaves it as
        // it is.
        QTest::newRow("a file that fails to read")
            << QStringLiteral("/proc/self/mem") << QStringLiteral("Error reading from file!");
    }
    void openingByNameWorksAsFileOpen()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
#ifdef Q_OS_WIN
        if (name.startsWith(QStringLiteral("/proc/")))
            QSKIP("Windows has no file that opens and then fails to read");
#endif
        MainFormHarness harness;
        harness.Game.WriteTable(QStringLiteral("wolves.txt"), Wolves);
        // The good table and the folder are made for every row, while gone.txt is left out on
        // purpose.
        QDir().mkpath(harness.Game.DatabaseDir() + QStringLiteral("folder"));
        const QString path = QDir(harness.Game.DatabaseDir()).absoluteFilePath(name);
        // An answer is queued only where a message is expected, so AllAnswered() below also proves
        // that the box did come up.
        if (message.isEmpty() == false)
            harness.Dialogs.AnswerMessage(mrOk);
        harness.Form().OpenFile(path);
        QCOMPARE(harness.Dialogs.Messages(),
                 message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(harness.Form().DatabaseLoaded(), message.isEmpty());
        // No table was open before, so a failed opening has to leave the window without one and
        // the grid hidden.
        QCOMPARE(harness.Grid().isHidden(), !message.isEmpty());
        if (message.isEmpty()) {
            QCOMPARE(harness.Form().CurrentFileName(), path);
            // The form keeps the path with forward slashes, while the status bar shows it with the
            // separators of the platform.
            QCOMPARE(harness.PanelText(1), QDir::toNativeSeparators(path));
            QCOMPARE(FirstName(harness), QByteArray("Wolf"));
        }
        QVERIFY(harness.Dialogs.AllAnswered());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    // The name given becomes the one File, Open proposes next, as a name
    // chosen in its dialog does.
    void fileOpenProposesTheNameGiven()
    {
        MainFormHarness harness;
        const QString path = harness.Game.WriteTable(QStringLiteral("wolves.txt"), Wolves);
        harness.Form().OpenFile(path);
        // No value means that the user cancels the dialog. The test only wants to know which name
        // it was offered.
        harness.Dialogs.AnswerOpen(std::nullopt);
        harness.Action("OpenMenuItem").trigger();
        // The last entry recorded is the open dialog, and its text is the file name the dialog was
        // given to start with.
        QCOMPARE(harness.Dialogs.Asked.back().text, path);
    }

    void aDroppedFileOpens()
    {
        MainFormHarness harness;
        // A table is open already, so the drop has to bring the new one to the front and not only
        // fill an empty window.
        harness.OpenTable(Wolves);
        const QString path = harness.Game.WriteTable(QStringLiteral("goblins.txt"), Goblins);
        Drop(harness, {path});
        QCOMPARE(harness.Form().CurrentFileName(), path);
        QCOMPARE(FirstName(harness), QByteArray("Goblin"));
        QVERIFY(harness.Dialogs.Messages().isEmpty());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    // Every table dropped opens in its tab; one open already is only shown.
    void droppedFilesOpenInTabs()
    {
        MainFormHarness harness;
        const QString wolves = harness.OpenTable(Wolves);
        const QString goblins = harness.Game.WriteTable(QStringLiteral("goblins.txt"), Goblins);
        // Has the same content as goblins.txt under another name. Tables are told apart by file,
        // so it gets a tab of its own.
        const QString orks = harness.Game.WriteTable(QStringLiteral("orks.txt"), Goblins);
        // The table that is already open stands in the middle, so it is shown for a moment and
        // then gives way to the last one.
        Drop(harness, {goblins, wolves, orks});
        // One table from before and two new ones. A second tab for wolves.txt would make it four.
        QCOMPARE(harness.Form().TableCount(), 3);
        QCOMPARE(harness.Form().CurrentFileName(), orks);
        // The first table keeps its place although it was dropped again, and the new ones follow
        // in the order of the drop.
        QCOMPARE(harness.Form().TableAt(0).FileName(), wolves);
        QCOMPARE(harness.Form().TableAt(1).FileName(), goblins);
        QVERIFY(harness.Dialogs.Messages().isEmpty());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    void dropsThatAreNotTablesAreRefused_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("message");
        // The name is added to the path of the database folder, so an empty one drops that folder
        // itself.
        QTest::newRow("a folder") << QStringList{QString()}
                                  << QStringLiteral("A folder cannot be opened as a table.");
        // One folder refuses the whole drop: goblins.txt comes first and would open by itself, yet
        // the number of tables has to stay at 1.
        QTest::newRow("a folder among tables")
            << QStringList{QStringLiteral("goblins.txt"), QString()}
            << QStringLiteral("A folder cannot be opened as a table.");
    }
    void dropsThatAreNotTablesAreRefused()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, message);
        MainFormHarness harness;
        const QString open = harness.OpenTable(Wolves);
        harness.Game.WriteTable(QStringLiteral("goblins.txt"), Goblins);
        QStringList paths;
        for (const QString& name : names)
            paths << harness.Game.DatabaseDir() + name;
        harness.Dialogs.AnswerMessage(mrOk);
        Drop(harness, paths);
        QCOMPARE(harness.Dialogs.Messages(), QStringList{message});
        QCOMPARE(harness.Dialogs.Asked.back().type, TMsgDlgType::mtError);
        // After the refusal the table from before is still the current one and still shows its own
        // rows.
        QCOMPARE(harness.Form().CurrentFileName(), open);
        QCOMPARE(FirstName(harness), QByteArray("Wolf"));
        QCOMPARE(harness.Form().TableCount(), 1);
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    // Opening another table asks nothing: the modified one stays in its tab.
    void aModifiedTableStaysOpenBesideTheNextOne()
    {
        // A drop and a call by name have to treat the modified table alike, so the same steps run
        // for both, each with a new window.
        for (const bool byDrop : {true, false}) {
            MainFormHarness harness;
            const QString open = harness.OpenTable(Wolves);
            harness.EditCurrentCell(QStringLiteral("11"));
            const QString path = harness.Game.WriteTable(QStringLiteral("goblins.txt"), Goblins);
            if (byDrop)
                Drop(harness, {path});
            else
                harness.Form().OpenFile(path);
            QVERIFY(harness.Dialogs.Messages().isEmpty());
            QCOMPARE(harness.Form().CurrentFileName(), path);
            QCOMPARE(FirstName(harness), QByteArray("Goblin"));
            // The form's mark speaks for the table shown, the new one, while the edited table
            // keeps its own mark in the first tab.
            QVERIFY(!harness.Form().DatabaseModified());
            QVERIFY(harness.Form().TableAt(0).IsModified());
            // The edit was neither saved nor thrown away: the file still has its first bytes and
            // the change exists only in the tab.
            QCOMPARE(GameDirectory::ReadFile(open), Wolves);
            QVERIFY(harness.Dialogs.Errors.isEmpty());
        }
    }

    // The editor itself ignores the signals that would end it where a save
    // writes to a pipe whose reader has gone or past the file size limit, so
    // that such a save is a failed write the window reports.
    void theEditorIgnoresTheSignalsOfFailedWrites()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows has no such signals: a failed write is an error there");
#else
        if (!QFileInfo::exists(QStringLiteral("/proc/self/status")))
            QSKIP("needs /proc to read another process's signal dispositions");
        QProcess editor;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Lets the editor start and keep running where there is no display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        editor.setProcessEnvironment(environment);
        editor.start(QStringLiteral(DRAVEL_EDITOR_PATH), {});
        QVERIFY(editor.waitForStarted());
        // The editor would run on until someone closed its window, so it is ended on every way
        // out. Waiting afterwards lets the process finish before its QProcess is destroyed.
        const auto stop = qScopeGuard([&editor] {
            editor.kill();
            editor.waitForFinished();
        });
        const QString status = QStringLiteral("/proc/%1/status").arg(editor.processId());
        // Returns the mask of ignored signals, a hexadecimal number after the 7 characters of
        // "SigIgn:". It is 0 when the file cannot be read or has no such line, so the comparison
        // below fails instead of passing by accident.
        const auto ignored = [&status] {
            QFile file(status);
            if (!file.open(QIODevice::ReadOnly))
                return quint64{0};
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (line.startsWith("SigIgn:"))
                    return line.mid(7).trimmed().toULongLong(nullptr, 16);
            }
            return quint64{0};
        };
        // Signal n is bit n - 1 of the mask. Where SIGPIPE is 13 and SIGXFSZ is 25, the bits are
        // 12 and 24 and the mask is 0x1001000.
        const quint64 wanted = (quint64{1} << (SIGPIPE - 1)) | (quint64{1} << (SIGXFSZ - 1));
        // Tried repeatedly, because a started process may not have reached the point where it sets
        // its signals. Other ignored signals are masked out, since the environment may add some of
        // its own.
        QTRY_COMPARE(ignored() & wanted, wanted);
#endif
    }
};

// Supplies main() with a QApplication for the windows created here; the moc output has to follow
// because the test class is declared in this source file.
QTEST_MAIN(TestOpenFile)
#include "tst_openfile.moc"
