/*
 * Drives the real main form through a fresh MainFormHarness in each test: answers for the expected
 * dialogs are queued first, then a menu action is triggered, and then the dialogs, panels and
 * files are compared with what the row expects. Where a script should start, PATH leads to a shell
 * script named wine, whose record file shows the arguments and working directory it was given.
 * Where a start should fail or not be tried, PATH leads to an empty folder. The restore tests tell
 * the files apart by short contents: "compiled" is the game's database, "original" and "ze-der"
 * the two stored copies. PATH and the temporary folder are the state shared between tests, and
 * init() and cleanup() renew them around each data row.
 */
#include "EditForm.h"
#include "FileFixtures.h"
#include "MainForm.h"
#include "MainFormHarness.h"
#include "SystemCalls.h"
#include "TStringGrid.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string_view>
#include <utility>

namespace {

// A stand-in for Wine that records its arguments, one a line, and then its
// working directory, under another name first so the record appears whole.
// When a file "hold" lay beside it at its start, it then runs on (30 s at
// most) and writes "finished" only once the hold is gone: a caller that
// waited for it would still be waiting when the test lifts the hold.
const QByteArray RecordingWine =
    "#!/bin/sh\n"
    "here=\"$(dirname \"$0\")\"\n"
    "held=false\n"
    "[ -e \"$here/hold\" ] && held=true\n"
    "{\n"
    "    for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done\n"
    "    pwd -P\n"
    "} > \"$here/record.part\"\n"
    "mv \"$here/record.part\" \"$here/record\"\n"
    "$held || exit 0\n"
    "tries=0\n"
    "while [ -e \"$here/hold\" ] && [ $tries -lt 600 ]; do\n"
    "    sleep 0.05\n"
    "    tries=$((tries + 1))\n"
    "done\n"
    "[ -e \"$here/hold\" ] || : > \"$here/finished\"\n";

// Opening this table leaves the current cell on Sword's value, so OpenModifiedTable turns the 10
// into 11 and savePromptComesFirst looks for "Sword", tab, "11" in the saved file.
const QByteArray Table = "Name\tValue\r\nSword\t10\r\nAxe\t12\r\n";

// These texts are compared whole with what the form shows, so a message reworded in the program
// has to be reworded here as well.
const QString SavePrompt = QStringLiteral("Save current database?");
const QString CompileError = QStringLiteral("Error running compiler!");
const QString TestError = QStringLiteral("Test run error!");
const QString Restored = QStringLiteral("Database was successfully restored!");
const QString RestoreFailed = QStringLiteral("Can't restore database!");
const QString ReadOnlyWarning = QStringLiteral("databaselmp.res is read-only! Overwrite anyway?");

// ResDir() is joined to the name without a separator, so it has to end in a slash, as do
// DatabaseDir() and ExeDir() in the tests below.
QString GameDatabase(const MainFormHarness& harness)
{
    return harness.Game.ResDir() + QStringLiteral("databaselmp.res");
}

// Qt also reports what the current user may do, as the three User flags, next to the stored owner,
// group and other bits. They are masked out so that the result can be compared with a plain set: a
// file of mode 0440 read by its owner gives ReadOwner, ReadUser and ReadGroup, and comes back as
// ReadOwner and ReadGroup.
QFileDevice::Permissions ModeBits(const QString& path)
{
    return QFile::permissions(path) &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// Opens the table and changes its current cell to "11" through Edit Cell.
bool OpenModifiedTable(MainFormHarness& harness)
{
    // The answer is queued after the table is open and before the command runs, because trigger()
    // returns only once the modal form has been answered. The cast is to a reference, so it throws
    // if some other dialog turns up in the form's place.
    harness.OpenTable(Table);
    harness.Dialogs.AnswerModal([](QDialog& form) {
        dynamic_cast<TFormEdit&>(form).SetValue(QStringLiteral("11"));
        return int{mrOk};
    });
    harness.Action("EditCellMenuItem").trigger();
    // Forgets the dialogs shown so far, so that a test's later Messages() holds only what its own
    // command asked.
    harness.Dialogs.Asked.clear();
    return harness.Form().DatabaseModified() && harness.Dialogs.AllAnswered();
}

// A size change makes the form look at its commands again. The size has to differ, since Qt sends
// no resize event for an equal one, and the event may come later, so callers poll the enabled
// state with QTRY_VERIFY.
void ResizeWindow(MainFormHarness& harness)
{
    harness.Form().resize(harness.Form().size() + QSize(10, 10));
}

} // namespace

// The Database menu: starting the compiler and test scripts after the save
// prompt, and restoring the game's compiled database from a stored copy.
class TestDatabaseTools : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before a test has changed PATH, so cleanup() can always go back to the value the
    // program was started with.
    void initTestCase() { m_originalPath = qgetenv("PATH"); }

    void init()
    {
#ifdef Q_OS_WIN
        // These start the scripts through a stand-in for Wine, or fail to for
        // want of one, as on Linux; tst_scriptlauncher checks the start
        // through the Windows shell.
        const std::string_view test = QTest::currentTestFunction();
        if (test == "startsTheScriptWithoutWaiting" || test == "savePromptComesFirst" ||
            test == "reportsAFailedStart" || test == "disabledCommandIgnoresItsShortcut")
            QSKIP("the scripts start through the Windows shell, not Wine");
        if (test == "restoreOntoAReadOnlyDatabase")
            QSKIP("Windows keeps no mode bits but read-only");
#endif
        // init() runs before each data row, so each row gets an empty folder: a record, hold or
        // wine file of an earlier row can't be mistaken for this one's.
        m_bin = std::make_unique<QTemporaryDir>();
        QVERIFY(m_bin->isValid());
    }

    void cleanup()
    {
        // Qt Test calls cleanup() after a failed row too, so a PATH that a test narrowed or
        // extended doesn't reach the next one.
        qputenv("PATH", m_originalPath);
        // Removing the folder also lifts a hold a stand-in may still be under.
        m_bin.reset();
    }

    void startsTheScriptWithoutWaiting_data()
    {
        // The column names and types have to match the QFETCH lines of the test, and the values of
        // a row follow the order of the columns; Qt checks both only at run time.
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("tableOpen");
        QTest::newRow("Compile, no table")
            << QByteArray("CompileMenuItem") << QStringLiteral("MakeDatabase.bat") << false;
        QTest::newRow("Compile, unmodified table")
            << QByteArray("CompileMenuItem") << QStringLiteral("MakeDatabase.bat") << true;
        QTest::newRow("Test, no table")
            << QByteArray("TestMenuItem") << QStringLiteral("TestDatabase.bat") << false;
        QTest::newRow("Test, unmodified table")
            << QByteArray("TestMenuItem") << QStringLiteral("TestDatabase.bat") << true;
    }
    void startsTheScriptWithoutWaiting()
    {
        QFETCH(QByteArray, action);
        QFETCH(QString, script);
        QFETCH(bool, tableOpen);
        MainFormHarness harness;
        if (tableOpen)
            harness.OpenTable(Table);
        // Opening a table may involve dialogs of its own; clearing them here lets the check below
        // speak for the command alone.
        harness.Dialogs.Asked.clear();
        InstallRecordingWine();
        QVERIFY(WriteFile(BinFile("hold"), {}));

        harness.Action(action.constData()).trigger();

        // With no table, or an unmodified one, there is nothing to save, so the command has to
        // start its script without the save prompt.
        QVERIFY(harness.Dialogs.Asked.empty());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
        QTRY_COMPARE(Record(), ExpectedRecord(harness, script));
        QVERIFY(QFile::remove(BinFile("hold")));
        QTRY_VERIFY(QFileInfo::exists(BinFile("finished")));
    }

    void savePromptComesFirst_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("saveAnswer");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QStringList>("messages");
        const QStringList prompt{SavePrompt};
        const QStringList promptAndSaveError{SavePrompt,
                                             QStringLiteral("Error creating new file!")};
        // Both commands get the same five cases, which makes ten rows, named for example
        // "CompileMenuItem, Cancel".
        for (const auto& [action, script] : {std::pair{"CompileMenuItem", "MakeDatabase.bat"},
                                             std::pair{"TestMenuItem", "TestDatabase.bat"}}) {
            // The enum value is stored as an int because the column is declared as int, which
            // spares registering SaveAnswer as a metatype.
            const auto row = [&](const char* caseName, int answer, SaveAnswer saveAnswer,
                                 bool starts, const QStringList& messages) {
                QTest::addRow("%s, %s", action, caseName)
                    << QByteArray(action) << QString::fromLatin1(script) << answer
                    << int{saveAnswer} << starts << messages;
            };
            row("Cancel", mrCancel, NoSaveDialog, false, prompt);
            row("No", mrNo, NoSaveDialog, true, prompt);
            // Answering Yes is not enough for a start: the save has to succeed as well. A
            // cancelled save dialog stops the command silently, a failed save after one more
            // message box.
            row("Yes, save dialog cancelled", mrYes, CancelSave, false, prompt);
            row("Yes, save fails", mrYes, SaveFails, false, promptAndSaveError);
            row("Yes, saved", mrYes, Saves, true, prompt);
        }
    }
    void savePromptComesFirst()
    {
        QFETCH(QByteArray, action);
        QFETCH(QString, script);
        QFETCH(int, answer);
        QFETCH(int, saveAnswer);
        QFETCH(bool, starts);
        QFETCH(QStringList, messages);
        MainFormHarness harness;
        QVERIFY(OpenModifiedTable(harness));
        const QString savedTable = harness.Game.DatabaseDir() + QStringLiteral("saved.txt");
        // Answers are queued in the order the dialogs appear: the save prompt, then the save
        // dialog if the row expects one, then the error box of a failed save.
        harness.Dialogs.AnswerMessage(answer);
        if (saveAnswer == CancelSave)
            harness.Dialogs.AnswerSave(std::nullopt);
        else if (saveAnswer == SaveFails)
            harness.Dialogs.AnswerSave(harness.Game.DatabaseDir() +
                                       QStringLiteral("missing/saved.txt"));
        else if (saveAnswer == Saves)
            harness.Dialogs.AnswerSave(savedTable);
        // Only a failed save brings up a second message box. An answer queued in the other rows
        // would stay unused and make AllAnswered() fail.
        if (saveAnswer == SaveFails)
            harness.Dialogs.AnswerMessage(mrOk);
        // Without Wine a start is tried and fails at once with an error box,
        // so a start that must not happen shows as an unexpected question.
        if (starts)
            InstallRecordingWine();
        else
            RemoveWineFromPath();

        harness.Action(action.constData()).trigger();

        // The whole list is compared, so a prompt that is missing, repeated or out of order fails
        // the row.
        QCOMPARE(harness.Dialogs.Messages(), messages);
        QVERIFY2(harness.Dialogs.Errors.isEmpty(), qPrintable(harness.Dialogs.Errors.join(u'\n')));
        QVERIFY(harness.Dialogs.AllAnswered());
        // Only a completed save clears the modified state. After No the script starts but the
        // table stays modified, and the first panel still shows MOD.
        QCOMPARE(harness.Form().DatabaseModified(), saveAnswer != Saves);
        QCOMPARE(harness.PanelText(0), saveAnswer == Saves ? QString() : QStringLiteral("MOD"));
        if (saveAnswer == Saves)
            QVERIFY(GameDirectory::ReadFile(savedTable).contains("Sword\t11\t"));
        else
            QVERIFY(!QFileInfo::exists(savedTable));
        // Rows without a start need no wait here: an attempted start would already have shown its
        // error box before trigger() returned, and the checks above would have found it.
        if (starts)
            QTRY_COMPARE(Record(), ExpectedRecord(harness, script));
    }

    void reportsAFailedStart_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QString>("error");
        QTest::newRow("Compile") << QByteArray("CompileMenuItem") << CompileError;
        QTest::newRow("Test") << QByteArray("TestMenuItem") << TestError;
    }
    void reportsAFailedStart()
    {
        QFETCH(QByteArray, action);
        QFETCH(QString, error);
        MainFormHarness harness;
        // PATH now names a folder without Wine while the scripts themselves are in place, so the
        // error can come only from the start of Wine.
        RemoveWineFromPath();
        harness.Dialogs.AnswerMessage(mrOk);

        harness.Action(action.constData()).trigger();

        QCOMPARE(harness.Dialogs.Messages(), QStringList{error});
        QCOMPARE(harness.Dialogs.Asked.front().type, TMsgDlgType::mtError);
        QCOMPARE(harness.Dialogs.Asked.front().buttons, TMsgDlgButtons{mbOK});
        QVERIFY(harness.Dialogs.AllAnswered());
    }

    // The command stays enabled until the next UpdateControls, but a script
    // that is gone is reported as not started, even where Wine would start.
    void scriptDeletedAfterStartUp_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("error");
        QTest::newRow("Compile") << QByteArray("CompileMenuItem")
                                 << QStringLiteral("MakeDatabase.bat") << CompileError;
        QTest::newRow("Test") << QByteArray("TestMenuItem") << QStringLiteral("TestDatabase.bat")
                              << TestError;
    }
    void scriptDeletedAfterStartUp()
    {
        QFETCH(QByteArray, action);
        QFETCH(QString, script);
        QFETCH(QString, error);
        MainFormHarness harness;
        InstallRecordingWine();
        QVERIFY(QFile::remove(harness.Game.DatabaseDir() + script));
        QAction& command = harness.Action(action.constData());
        // Shows that the deletion has not been noticed yet; a disabled action would ignore
        // trigger() and the error box would never come.
        QVERIFY(command.isEnabled());
        harness.Dialogs.AnswerMessage(mrOk);

        command.trigger();

        QCOMPARE(harness.Dialogs.Messages(), QStringList{error});
        QVERIFY(harness.Dialogs.AllAnswered());
        // After the error the command must also catch up with the disk: the next refresh finds the
        // script gone and disables it.
        ResizeWindow(harness);
        QTRY_VERIFY(!command.isEnabled());
    }

    void disabledCommandIgnoresItsShortcut_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QKeyCombination>("shortcut");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("fileMadeMissing");
        QTest::addColumn<bool>("folderInItsPlace");
        const QKeyCombination f9(Qt::Key_F9);
        const QKeyCombination ctrlF9(Qt::ControlModifier, Qt::Key_F9);
        // The Test command needs the game's program as well as its script. In the other rows a
        // folder bears the script's name, so a check for mere existence would leave the command
        // enabled.
        QTest::newRow("Test without Game.exe")
            << QByteArray("TestMenuItem") << f9 << TestError << QStringLiteral("Game.exe") << false;
        QTest::newRow("Test with a folder TestDatabase.bat")
            << QByteArray("TestMenuItem") << f9 << TestError
            << QStringLiteral("Res/Database/TestDatabase.bat") << true;
        QTest::newRow("Compile with a folder MakeDatabase.bat")
            << QByteArray("CompileMenuItem") << ctrlF9 << CompileError
            << QStringLiteral("Res/Database/MakeDatabase.bat") << true;
    }
    void disabledCommandIgnoresItsShortcut()
    {
        QFETCH(QByteArray, action);
        QFETCH(QKeyCombination, shortcut);
        QFETCH(QString, error);
        QFETCH(QString, fileMadeMissing);
        QFETCH(bool, folderInItsPlace);
        MainFormHarness harness;
        // Qt delivers a shortcut only to the active window, so the key presses below would have no
        // effect before the window is active.
        harness.Form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&harness.Form()));
        // Every start is tried and fails at once, so it shows as an error box.
        RemoveWineFromPath();
        harness.Dialogs.AnswerMessage(mrOk);
        // The first press, with the command enabled, proves that the key reaches it. Without this
        // step the silence after the second press could also mean that the shortcut doesn't work
        // at all.
        QTest::keyClick(&harness.Form(), shortcut.key(), shortcut.keyboardModifiers());
        QCOMPARE(harness.Dialogs.Messages(), QStringList{error});

        const QString path = harness.Game.ExeDir() + fileMadeMissing;
        QVERIFY(QFile::remove(path));
        if (folderInItsPlace)
            QVERIFY(QDir().mkdir(path));
        ResizeWindow(harness);
        QTRY_VERIFY(!harness.Action(action.constData()).isEnabled());
        // No answer is queued for this press. If the disabled command still ran, its error box
        // would add to Messages() or Errors, and one of the two checks below would fail.
        QTest::keyClick(&harness.Form(), shortcut.key(), shortcut.keyboardModifiers());

        QCOMPARE(harness.Dialogs.Messages(), QStringList{error});
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    void restoreCopiesTheStoredDatabase_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<QByteArray>("restored");
        QTest::newRow("original over the game's database")
            << QByteArray("RestoreOriginalDBMenuItem") << true << QByteArray("original");
        QTest::newRow("ZE-Der over the game's database")
            << QByteArray("RestoreModDBMenuItem") << true << QByteArray("ze-der");
        // With no file to replace, the restore has to create the database, and the user sees the
        // same single message as when one is overwritten.
        QTest::newRow("original, no game database yet")
            << QByteArray("RestoreOriginalDBMenuItem") << false << QByteArray("original");
    }
    void restoreCopiesTheStoredDatabase()
    {
        QFETCH(QByteArray, action);
        QFETCH(bool, targetExists);
        QFETCH(QByteArray, restored);
        MainFormHarness harness;
        if (!targetExists)
            QVERIFY(QFile::remove(GameDatabase(harness)));
        harness.Dialogs.AnswerMessage(mrOk);

        harness.Action(action.constData()).trigger();

        // The one message also shows that overwriting a writable database asks for no
        // confirmation; that question belongs to read-only files.
        QCOMPARE(harness.Dialogs.Messages(), QStringList{Restored});
        QCOMPARE(harness.Dialogs.Asked.front().type, TMsgDlgType::mtInformation);
        QCOMPARE(harness.Dialogs.Asked.front().buttons, TMsgDlgButtons{mbOK});
        QCOMPARE(GameDirectory::ReadFile(GameDatabase(harness)), restored);
    }

    void restoreOntoAReadOnlyDatabase_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QFileDevice::Permissions>("mode");
        // This is mode 0440. After Yes the expected mode is 0640: the owner gains the right to
        // write and the other bits stay, so the restored file takes neither the default mode nor
        // that of the stored copy.
        constexpr QFileDevice::Permissions readOnly =
            QFileDevice::ReadOwner | QFileDevice::ReadGroup;
        QTest::newRow("No") << int{mrNo} << QStringList{ReadOnlyWarning} << QByteArray("compiled")
                            << readOnly;
        QTest::newRow("Yes") << int{mrYes} << QStringList{ReadOnlyWarning, Restored}
                             << QByteArray("original") << (readOnly | QFileDevice::WriteOwner);
    }
    void restoreOntoAReadOnlyDatabase()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(QByteArray, content);
        QFETCH(QFileDevice::Permissions, mode);
        MainFormHarness harness;
        const QString target = GameDatabase(harness);
        QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        harness.Dialogs.AnswerMessage(answer);
        // Yes leads to a second box, the report of success, while after No the warning is the last
        // dialog and the file keeps its bytes and mode.
        if (answer == mrYes)
            harness.Dialogs.AnswerMessage(mrOk);

        harness.Action("RestoreOriginalDBMenuItem").trigger();

        QCOMPARE(harness.Dialogs.Messages(), messages);
        QCOMPARE(harness.Dialogs.Asked.front().type, TMsgDlgType::mtWarning);
        QCOMPARE(harness.Dialogs.Asked.front().buttons, TMsgDlgButtons{mbYes | mbNo});
        QVERIFY(harness.Dialogs.AllAnswered());
        QCOMPARE(GameDirectory::ReadFile(target), content);
        QCOMPARE(ModeBits(target), mode);
    }

    void failedRestoreLeavesTheTarget_data()
    {
        QTest::addColumn<bool>("sourceDeleted");
        QTest::newRow("source deleted after start-up") << true;
        QTest::newRow("target is a folder") << false;
    }
    void failedRestoreLeavesTheTarget()
    {
        QFETCH(bool, sourceDeleted);
        MainFormHarness harness;
        const QString target = GameDatabase(harness);
        if (sourceDeleted) {
            // The deletion comes after the harness has built the form, so the command is still
            // enabled and the restore itself meets the missing source.
            QVERIFY(QFile::remove(harness.Game.DatabaseDir() + QStringLiteral("databaselmp.org")));
        }
        else {
            // A folder in the database's place can't be overwritten by a file, and the restore
            // must not remove it to make room.
            QVERIFY(QFile::remove(target));
            QVERIFY(QDir().mkdir(target));
        }
        // Taken after the setup above, so a folder put in the database's place is already listed.
        // An entry added later would be a file that the failed restore left behind.
        const QStringList resEntriesBefore = QDir(harness.Game.ResDir()).entryList();
        harness.Dialogs.AnswerMessage(mrOk);

        harness.Action("RestoreOriginalDBMenuItem").trigger();

        QCOMPARE(harness.Dialogs.Messages(), QStringList{RestoreFailed});
        QCOMPARE(harness.Dialogs.Asked.front().type, TMsgDlgType::mtError);
        QCOMPARE(harness.Dialogs.Asked.front().buttons, TMsgDlgButtons{mbOK});
        QCOMPARE(QDir(harness.Game.ResDir()).entryList(), resEntriesBefore);
        if (sourceDeleted)
            QCOMPARE(GameDirectory::ReadFile(target), QByteArray("compiled"));
        else
            QVERIFY(QFileInfo(target).isDir());
    }

    void secondRestoreWins_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QByteArray>("restored");
        QTest::newRow("original, then ZE-Der")
            << QByteArray("RestoreOriginalDBMenuItem") << QByteArray("RestoreModDBMenuItem")
            << QByteArray("ze-der");
        QTest::newRow("ZE-Der, then original")
            << QByteArray("RestoreModDBMenuItem") << QByteArray("RestoreOriginalDBMenuItem")
            << QByteArray("original");
    }
    void secondRestoreWins()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QByteArray, restored);
        MainFormHarness harness;
        harness.Dialogs.AnswerMessage(mrOk);
        harness.Dialogs.AnswerMessage(mrOk);

        harness.Action(first.constData()).trigger();
        harness.Action(second.constData()).trigger();

        // Two reports of success and nothing between them: the first restore leaves a database
        // that the second can replace without the read-only warning.
        QCOMPARE(harness.Dialogs.Messages(), (QStringList{Restored, Restored}));
        QCOMPARE(GameDirectory::ReadFile(GameDatabase(harness)), restored);
    }

    // The game's database is a link to a stored copy, or elsewhere: a restore
    // never writes through it. A link to another file becomes a file of its
    // own with the chosen copy's bytes; a link to the chosen copy itself
    // holds them already and stays.
    void restoreThroughALinkedDatabase_data()
    {
        // An empty linkTo stands for the file outside the game folder, other values are relative
        // to ResDir(). The two kinds of link with three cases each, and the outside link, make
        // seven rows.
        QTest::addColumn<bool>("hardLink");
        QTest::addColumn<QString>("linkTo");
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<QByteArray>("restored");
        QTest::addColumn<bool>("staysALink");
        const QString original = QStringLiteral("Database/databaselmp.org");
        const QString zeDer = QStringLiteral("Database/databaselmp.skm");
        for (const bool hardLink : {true, false}) {
            const char* kind = hardLink ? "hard" : "symbolic";
            QTest::addRow("%s link to the original, restore ZE-Der", kind)
                << hardLink << original << QByteArray("RestoreModDBMenuItem")
                << QByteArray("ze-der") << false;
            QTest::addRow("%s link to ZE-Der, restore the original", kind)
                << hardLink << zeDer << QByteArray("RestoreOriginalDBMenuItem")
                << QByteArray("original") << false;
            QTest::addRow("%s link to the original, restore the original", kind)
                << hardLink << original << QByteArray("RestoreOriginalDBMenuItem")
                << QByteArray("original") << true;
        }
        QTest::newRow("symbolic link outside the game folder, restore ZE-Der")
            << false << QString() << QByteArray("RestoreModDBMenuItem") << QByteArray("ze-der")
            << false;
    }
    void restoreThroughALinkedDatabase()
    {
        QFETCH(bool, hardLink);
        QFETCH(QString, linkTo);
        QFETCH(QByteArray, action);
        QFETCH(QByteArray, restored);
        QFETCH(bool, staysALink);
#ifdef Q_OS_WIN
        if (!hardLink)
            QSKIP("Windows makes symbolic links only in developer mode");
#endif
        MainFormHarness harness;
        const QString database = GameDatabase(harness);
        // Lies in the temporary folder of this row, away from the game's own, and is created in
        // each row so that the check of its content holds for all of them.
        const QString outside = m_bin->filePath(QStringLiteral("elsewhere.res"));
        QVERIFY(WriteFile(outside, "elsewhere"));
        const QString linked = linkTo.isEmpty() ? outside : harness.Game.ResDir() + linkTo;
        // A link can't be created under a name that is taken, so the game's own database has to go
        // first.
        QVERIFY(QFile::remove(database));
        if (hardLink)
            QVERIFY(MakeHardLink(linked, database));
#ifndef Q_OS_WIN
        else
            QVERIFY(MakeSymbolicLink(linked, database));
#endif
        const QStringList resEntriesBefore = QDir(harness.Game.ResDir()).entryList();
        harness.Dialogs.AnswerMessage(mrOk);

        harness.Action(action.constData()).trigger();

        QCOMPARE(harness.Dialogs.Messages(), QStringList{Restored});
        QCOMPARE(GameDirectory::ReadFile(database), restored);
        const QString originalPath = harness.Game.DatabaseDir() + QStringLiteral("databaselmp.org");
        const QString zeDerPath = harness.Game.DatabaseDir() + QStringLiteral("databaselmp.skm");
        // Writing through the link would put the restored bytes into the file it leads to. That is
        // why both stored copies and the outside file are read back, and not just the database.
        QCOMPARE(GameDirectory::ReadFile(originalPath), QByteArray("original"));
        QCOMPARE(GameDirectory::ReadFile(zeDerPath), QByteArray("ze-der"));
        QCOMPARE(GameDirectory::ReadFile(outside), QByteArray("elsewhere"));
        QCOMPARE(QDir(harness.Game.ResDir()).entryList(), resEntriesBefore);
        // A symbolic link is recognised as such, a hard link by its count: two names for one file
        // give 2, while a database that became a file of its own has 1. The symbolic case is
        // tested first, so the count matters only for other files.
        QCOMPARE(QFileInfo(database).isSymLink() || StatusOf(database)->Links > 1, staysALink);

        // The other copy restores its own bytes afterwards.
        harness.Dialogs.AnswerMessage(mrOk);
        // Picks the copy that was not restored above. This matters most where the link stayed:
        // with the database still linked to databaselmp.org, restoring ZE-Der now has to break the
        // link and leave "original" in that file.
        const bool restoredOriginal = restored == QByteArray("original");
        harness.Action(restoredOriginal ? "RestoreModDBMenuItem" : "RestoreOriginalDBMenuItem")
            .trigger();
        QCOMPARE(GameDirectory::ReadFile(database),
                 QByteArray(restoredOriginal ? "ze-der" : "original"));
        QCOMPARE(GameDirectory::ReadFile(originalPath), QByteArray("original"));
        QCOMPARE(GameDirectory::ReadFile(zeDerPath), QByteArray("ze-der"));
    }

    // A stored copy larger than the free space of the game's disk is refused
    // before anything is written, and the message says why; the copy is
    // never read whole into memory, where it would not fit either.
    void restoreOfACopyLargerThanTheDiskIsRefused()
    {
        MainFormHarness harness;
        const QString source = harness.Game.DatabaseDir() + QStringLiteral("databaselmp.org");
        const QStorageInfo disk(harness.Game.ResDir());
        // The size below is computed from this number, so it has to be known and positive.
        QVERIFY(disk.isValid() && disk.bytesAvailable() > 0);
        // A file with a hole takes no room of its own.
        QFile sparse(source);
        QVERIFY(sparse.open(QIODevice::ReadWrite));
        // The extra 1 GiB keeps the copy too large even if some space is freed while the test
        // runs: with 10 GiB free the file is given 11 GiB.
        if (!sparse.resize(disk.bytesAvailable() + (qint64{1} << 30)))
            QSKIP("the file system takes no file this large");
        sparse.close();
        const QStringList resEntriesBefore = QDir(harness.Game.ResDir()).entryList();
        harness.Dialogs.AnswerMessage(mrOk);

        harness.Action("RestoreOriginalDBMenuItem").trigger();

        // The count is checked before front() is used, since a list without messages has no first
        // element.
        QCOMPARE(harness.Dialogs.Messages().size(), 1);
        // The size in the brackets depends on the disk the test runs on, so only the text before
        // and after it is compared.
        QVERIFY2(harness.Dialogs.Messages().front().startsWith(
                     QStringLiteral("Can't restore database! databaselmp.org (")),
                 qPrintable(harness.Dialogs.Messages().front()));
        QVERIFY(harness.Dialogs.Messages().front().endsWith(
            QStringLiteral(") does not fit in the free space of the disk that holds "
                           "databaselmp.res.")));
        QCOMPARE(harness.Dialogs.Asked.front().type, TMsgDlgType::mtError);
        QCOMPARE(GameDirectory::ReadFile(GameDatabase(harness)), QByteArray("compiled"));
        QCOMPARE(QDir(harness.Game.ResDir()).entryList(), resEntriesBefore);
    }

    // The game holds its database open without sharing it (Windows): the
    // restore says so and leaves the database as it was.
    void restoreOfADatabaseTheGameHolds()
    {
#ifndef Q_OS_WIN
        QSKIP("outside Windows, holding a file open stops no other program");
#else
        MainFormHarness harness;
        const QString target = GameDatabase(harness);
        // The share mode 0 denies other opens of the file for reading, writing or deleting as long
        // as this handle lives, which is how the restore comes to find it in use.
        const HANDLE holder = CreateFileW(reinterpret_cast<const wchar_t*>(target.utf16()),
                                          GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        QVERIFY(holder != INVALID_HANDLE_VALUE);
        harness.Dialogs.AnswerMessage(mrOk);

        harness.Action("RestoreOriginalDBMenuItem").trigger();
        // Closed before the checks for two reasons: a failed check returns from the test at once
        // and would leave the file held, and ReadFile() below couldn't open it either.
        CloseHandle(holder);

        QCOMPARE(harness.Dialogs.Messages(),
                 QStringList{QStringLiteral("databaselmp.res is in use by another program! Close "
                                            "it there and restore again.")});
        QCOMPARE(harness.Dialogs.Asked.front().type, TMsgDlgType::mtError);
        QCOMPARE(GameDirectory::ReadFile(target), QByteArray("compiled"));
#endif
    }

    void restoreLeavesTheModifiedTableAlone()
    {
        MainFormHarness harness;
        QVERIFY(OpenModifiedTable(harness));
        TStringGrid& grid = harness.Grid();
        // Keeps the second panel's text from before the restore, to show that the open table is
        // still shown under the same name afterwards.
        const QString fileName = harness.PanelText(1);
        QCOMPARE(harness.PanelText(0), QStringLiteral("MOD"));
        harness.Dialogs.AnswerMessage(mrOk);

        harness.Action("RestoreModDBMenuItem").trigger();

        // Unlike the script commands, a restore doesn't ask to save the modified table, because it
        // replaces the compiled database on disk and not the table in the grid.
        QCOMPARE(harness.Dialogs.Messages(), QStringList{Restored});
        QCOMPARE(GameDirectory::ReadFile(GameDatabase(harness)), QByteArray("ze-der"));
        QVERIFY(harness.Form().DatabaseLoaded());
        QVERIFY(harness.Form().DatabaseModified());
        QCOMPARE(harness.PanelText(0), QStringLiteral("MOD"));
        QCOMPARE(harness.PanelText(1), fileName);
        QVERIFY(harness.Action("SaveMenuItem").isEnabled());
        // The cell edited by OpenModifiedTable still holds its new value and is still the current
        // one, so the grid was neither reloaded nor reset.
        QCOMPARE(grid.Cells(grid.Col(), grid.Row()), std::string_view("11"));
    }

private:
    // What a row of savePromptComesFirst does with the save dialog: NoSaveDialog queues no answer,
    // since none should open, and SaveFails names a path that can't be created.
    enum SaveAnswer { NoSaveDialog, CancelSave, SaveFails, Saves };

    QString BinFile(const char* name) const
    {
        return m_bin->filePath(QString::fromLatin1(name));
    }

    // Replaces what the file held. Empty bytes create an empty file and count as success, since 0
    // bytes written equal the size 0; the hold file is made that way.
    static bool WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    void InstallRecordingWine()
    {
        const QString wine = BinFile("wine");
        QVERIFY(WriteFile(wine, RecordingWine));
        // Without the execute bit a search of PATH passes the script over.
        QVERIFY(QFile::setPermissions(wine, QFile::permissions(wine) | QFileDevice::ExeOwner));
        qputenv("PATH", QFile::encodeName(m_bin->path()) + ':' + m_originalPath);
    }

    // PATH holds only the folder of the stand-in, which holds no Wine.
    void RemoveWineFromPath()
    {
        QVERIFY(!QFileInfo::exists(BinFile("wine")));
        qputenv("PATH", QFile::encodeName(m_bin->path()));
    }

    // The stand-in's record, or nothing while it has not written one.
    QStringList Record() const
    {
        // The script renames its record into place when it is complete, so a poll sees either
        // nothing or the whole text, and a half-written list can't be compared.
        const QByteArray record = GameDirectory::ReadFile(BinFile("record"));
        return record.isEmpty() ? QStringList() : QString::fromUtf8(record).split(u'\n');
    }

    static QStringList ExpectedRecord(const MainFormHarness& harness, const QString& script)
    {
        const QString databaseDir = harness.Game.DatabaseDir();
        // The entries follow the script's output: the three arguments, then the working directory
        // as "pwd -P" prints it, with links resolved and no slash at the end, hence
        // canonicalPath(). The last, empty entry is there because the record ends in a line break
        // and split() yields an empty string after it: four lines give five entries.
        return {QStringLiteral("start"), QStringLiteral("/unix"), databaseDir + script,
                QDir(databaseDir).canonicalPath(), QString()};
    }

    // Kept as raw bytes, so PATH is put back exactly even if it isn't valid text in some encoding.
    QByteArray m_originalPath;
    // A pointer, so that cleanup() can delete the folder at a chosen moment and init() can make a
    // new one for the next row.
    std::unique_ptr<QTemporaryDir> m_bin;
};

// Supplies main() and runs the private slots as tests. The moc output is included after the class
// because Q_OBJECT stands in a source file, and the generated code needs the full class
// definition.
QTEST_MAIN(TestDatabaseTools)
#include "tst_databasetools.moc"
