#include "FileContents.h"
#include "FileFixtures.h"
#include "MainForm.h"
#include "MainFormHarness.h"
#include "SystemCalls.h"
#include "TStringGrid.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#ifndef Q_OS_WIN
#include "FileSizeLimit.h"

#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

const QByteArray WeaponsTable = "Weapons\r\n"
                                "Name\tAttack\tSpeed\r\n"
                                "Sword\t12\t1.5\r\n"
                                "Bow\t8\t2\r\n";

// Every cell of the grid, row by row, so that a change anywhere shows.
QByteArrayList GridContent(const TStringGrid& grid)
{
    // The bytes are copied out of the grid, so a list taken before a save stays as it was whatever
    // happens to the cells later.
    QByteArrayList cells;
    for (int row = 0; row < grid.RowCount(); ++row)
        for (int col = 0; col < grid.ColCount(); ++col) {
            const std::string_view text = grid.Cells(col, row);
            cells << QByteArray(text.data(), static_cast<qsizetype>(text.size()));
        }
    return cells;
}

QStringList FolderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The ways a save can start. They differ in the dialogs that come before the error message, and so
// in the answers a test has to queue.
enum class SaveBy { SaveCommand, SaveAsCommand, PromptOnClose };

// The files the editor makes beside a table while it saves it.
QStringList SideFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".DravelEditor-*")},
                                  QDir::Files | QDir::Hidden | QDir::System);
}

#ifndef Q_OS_WIN
// Where a save in place keeps the old content of the file at path.
QString BackupName(const QString& folder, const QString& path)
{
    const FileStatus status = *StatusOf(path);
    return QDir(folder).filePath(QStringLiteral(".DravelEditor-old-%1-%2")
                                     .arg(status.Device, 0, 16)
                                     .arg(status.Inode, 0, 16));
}
#endif

// Starts save_child on path and kills it once it has written its first block.
bool KillSaveHalfWay(const QString& path)
{
    QProcess child;
    child.start(QStringLiteral(SAVE_CHILD_PATH), {path});
    if (!child.waitForStarted() || !child.waitForReadyRead() ||
        child.readLine().trimmed() != QByteArray("writing"))
        return false;
    child.kill();
    return child.waitForFinished() && child.exitStatus() == QProcess::CrashExit;
}

} // namespace

Q_DECLARE_METATYPE(SaveBy)

// Saves that fail or die half-way: the user is told, the old file stays whole
// and the table in the window stays as it was.
class TestFaultInjection : public QObject {
    Q_OBJECT

private slots:
    // Without this, closing the last open form would ask the application to quit while later tests
    // still need it.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // The folder is removed between choosing the file and writing it.
    void saveIntoARemovedFolder_data()
    {
        QTest::addColumn<SaveBy>("saveBy");
        QTest::newRow("Save, the table's own folder removed") << SaveBy::SaveCommand;
        QTest::newRow("Save As into a removed folder") << SaveBy::SaveAsCommand;
        QTest::newRow("save prompt on close, into a removed folder") << SaveBy::PromptOnClose;
    }
    void saveIntoARemovedFolder()
    {
        QFETCH(SaveBy, saveBy);
        MainFormHarness harness;
        const QString removedFolder = harness.Game.DatabaseDir() + QStringLiteral("Removed/");
        const QString original =
            saveBy == SaveBy::SaveCommand
                ? harness.Game.WriteFile(QStringLiteral("Res/Database/Removed/weapons.txt"),
                                         WeaponsTable)
                : harness.Game.WriteTable(QStringLiteral("weapons.txt"), WeaponsTable);
        harness.Open(original);
        harness.EditCurrentCell(QStringLiteral("99"));
        const QByteArrayList contentBefore = GridContent(harness.Grid());
        const QString target = removedFolder + QStringLiteral("weapons.txt");
        QDir(removedFolder).mkpath(QStringLiteral("."));
        QVERIFY(QDir(removedFolder).removeRecursively());

        if (saveBy == SaveBy::PromptOnClose) {
            harness.Dialogs.AnswerMessage(mrYes);
            harness.Dialogs.AnswerSave(target);
        }
        else if (saveBy == SaveBy::SaveAsCommand) {
            harness.Dialogs.AnswerSave(target);
        }
        harness.Dialogs.AnswerMessage(mrOk);
        switch (saveBy) {
        case SaveBy::SaveCommand:
            harness.Action("SaveMenuItem").trigger();
            break;
        case SaveBy::SaveAsCommand:
            harness.Action("SaveAsMenuItem").trigger();
            break;
        case SaveBy::PromptOnClose:
            QVERIFY(!harness.Form().close());
            QVERIFY(harness.Form().isVisible());
            break;
        }

        QCOMPARE(harness.Dialogs.Messages().constLast(),
                 QStringLiteral("Error creating new file!"));
        QCOMPARE(harness.Dialogs.Asked.back().type, TMsgDlgType::mtError);
        QVERIFY(harness.Dialogs.AllAnswered());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
        QVERIFY(!QFileInfo::exists(removedFolder));
        if (saveBy != SaveBy::SaveCommand)
            QCOMPARE(GameDirectory::ReadFile(original), WeaponsTable);
        QCOMPARE(GridContent(harness.Grid()), contentBefore);
        QVERIFY(harness.Form().DatabaseModified());
        QCOMPARE(harness.PanelText(0), QStringLiteral("MOD"));
        QVERIFY(harness.Action("SaveMenuItem").isEnabled());
    }

    // Another editor is killed while it writes a large table over the file;
    // this editor then saves into the same folder.
    void aSaveKilledHalfWayKeepsTheOldFile()
    {
        GameDirectory game;
        const QString path = game.WriteTable(QStringLiteral("weapons.txt"), WeaponsTable);
        const QString folder = QFileInfo(path).absolutePath();
        const QStringList entriesBefore = FolderEntries(folder);

        QVERIFY(KillSaveHalfWay(path));

        QCOMPARE(GameDirectory::ReadFile(path), WeaponsTable);
#ifdef Q_OS_WIN
        // Windows has no file without a name: the killed save's unfinished
        // copy stays beside the table, under a name of the editor's own.
        QCOMPARE(SideFiles(folder).size(), 1);
        QVERIFY(SideFiles(folder).front().startsWith(QStringLiteral(".DravelEditor-new-")));
#endif

        MainFormHarness harness;
        harness.Open(path);
        harness.EditCurrentCell(QStringLiteral("99"));
        harness.Action("SaveMenuItem").trigger();

        QVERIFY(harness.Dialogs.Messages().isEmpty());
        QVERIFY(!harness.Form().DatabaseModified());
        const QByteArray saved = GameDirectory::ReadFile(path);
        QVERIFY(saved.startsWith("Weapons\t"));
        QVERIFY(saved.contains("\t99\t"));
        // The next save removed what the killed one left.
        QCOMPARE(FolderEntries(folder), entriesBefore);
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    // A save in place (the table has a second hard link) is killed half-way:
    // both names hold neither table, until the next open of the table, by
    // either name, puts the old one back and says so.
    void aKilledSaveInPlaceIsPutBackAtTheNextOpen_data()
    {
        QTest::addColumn<bool>("byOtherName");
        QTest::newRow("opened by the name it was saved under") << false;
        QTest::newRow("opened by its other name") << true;
    }
    void aKilledSaveInPlaceIsPutBackAtTheNextOpen()
    {
        QFETCH(bool, byOtherName);
        GameDirectory game;
        const QString path = game.WriteTable(QStringLiteral("weapons.txt"), WeaponsTable);
        const QString otherName = game.DatabaseDir() + QStringLiteral("weapons-link.txt");
        QVERIFY(MakeHardLink(path, otherName));
        const QString folder = QFileInfo(path).absolutePath();
        const QStringList entriesBefore = FolderEntries(folder);

        QVERIFY(KillSaveHalfWay(path));
        QVERIFY(GameDirectory::ReadFile(path).startsWith("Row\t0\t"));
        QCOMPARE(SideFiles(folder).size(), 1);

        MainFormHarness harness;
        harness.Dialogs.AnswerOpen(byOtherName ? otherName : path);
        harness.Dialogs.AnswerMessage(mrOk);
        harness.Action("OpenMenuItem").trigger();

        const QString name =
            byOtherName ? QStringLiteral("weapons-link.txt") : QStringLiteral("weapons.txt");
        QCOMPARE(harness.Dialogs.Messages(),
                 QStringList{QStringLiteral("A save of %1 did not finish: the table was put back "
                                            "as it was before that save.")
                                 .arg(name)});
        QCOMPARE(harness.Dialogs.Asked.back().type, TMsgDlgType::mtWarning);
        QVERIFY(harness.Dialogs.AllAnswered());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
        QCOMPARE(GameDirectory::ReadFile(path), WeaponsTable);
        QCOMPARE(GameDirectory::ReadFile(otherName), WeaponsTable);
        QCOMPARE(FolderEntries(folder), entriesBefore);
        QVERIFY(harness.Form().DatabaseLoaded());
        QCOMPARE(CellOf(harness.Grid(), 1, 3), QByteArray("Sword"));
        QVERIFY(!harness.Form().DatabaseModified());
    }

    // The old content of an unfinished save does not fit back (the disk is
    // full): the table is opened as it is, and the message says where the
    // copy of the old content is kept.
    void anUnfinishedSaveThatCannotBePutBackIsKept()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows has no file size limit to stand for a full disk");
#else
        GameDirectory game;
        const QByteArray cut = "Weapons\r\nName\tAttack\r\n";
        const QString path = game.WriteTable(QStringLiteral("weapons.txt"), cut);
        const QString copy = BackupName(game.DatabaseDir(), path);
        const QByteArray old = WeaponsTable.repeated(100);
        game.WriteFile(QStringLiteral("Res/Database/") + QFileInfo(copy).fileName(), old);

        MainFormHarness harness;
        harness.Dialogs.AnswerOpen(path);
        harness.Dialogs.AnswerMessage(mrOk);
        {
            const FileSizeLimit fullDisk(old.size() / 2);
            QVERIFY(fullDisk.IsActive());
            harness.Action("OpenMenuItem").trigger();
        }

        QCOMPARE(harness.Dialogs.Messages(),
                 QStringList{QStringLiteral("A save of weapons.txt did not finish, and the table "
                                            "could not be put back as it was before that save. "
                                            "Its old content is kept in %1.")
                                 .arg(QDir::toNativeSeparators(copy))});
        QVERIFY(harness.Dialogs.AllAnswered());
        QCOMPARE(GameDirectory::ReadFile(path), cut);
        QCOMPARE(GameDirectory::ReadFile(copy), old);
        QVERIFY(harness.Form().DatabaseLoaded());
#endif
    }

    // Opened through a link in another folder, the table is found with the
    // old content its save left beside the file the link leads to.
    void anUnfinishedSaveIsPutBackThroughALink()
    {
#ifdef Q_OS_WIN
        QSKIP("the links of Windows are files of their own there");
#else
        GameDirectory game;
        const QByteArray cut = "Weapons\r\nName\tAttack\r\n";
        const QString path = game.WriteTable(QStringLiteral("weapons.txt"), cut);
        const QString copy = BackupName(game.DatabaseDir(), path);
        QVERIFY(WriteContents(copy, WeaponsTable));
        const QString link = game.WriteFile(QStringLiteral("mods/placeholder"), {});
        const QString linkPath = QFileInfo(link).absolutePath() + QStringLiteral("/weapons.txt");
        QVERIFY(QFile::link(path, linkPath));

        MainFormHarness harness;
        harness.Dialogs.AnswerOpen(linkPath);
        harness.Dialogs.AnswerMessage(mrOk);
        harness.Action("OpenMenuItem").trigger();

        QCOMPARE(harness.Dialogs.Messages(),
                 QStringList{QStringLiteral("A save of weapons.txt did not finish: the table was "
                                            "put back as it was before that save.")});
        QCOMPARE(GameDirectory::ReadFile(path), WeaponsTable);
        QVERIFY(!QFileInfo::exists(copy));
        QCOMPARE(CellOf(harness.Grid(), 1, 3), QByteArray("Sword"));
#endif
    }

    // The temporary folder is everyone's: a file there under a copy's name
    // that another user made is not written over the table.
    void anotherUsersCopyIsNotPutBack()
    {
#ifdef Q_OS_WIN
        QSKIP("each user has a temporary folder of his own there");
#else
        if (::geteuid() != 0)
            QSKIP("only root can leave a file of another user");
        GameDirectory game;
        const QString path = game.WriteTable(QStringLiteral("weapons.txt"), WeaponsTable);
        const QString planted = BackupName(QDir::tempPath(), path);
        QVERIFY(WriteContents(planted, "Planted\r\nName\tAttack\r\n"));
        const auto cleanUp = qScopeGuard([&planted] { QFile::remove(planted); });
        QCOMPARE(::chown(planted.toLocal8Bit().constData(), 65534, 65534), 0);

        MainFormHarness harness;
        harness.Open(path);

        QVERIFY(harness.Dialogs.Messages().isEmpty());
        QCOMPARE(GameDirectory::ReadFile(path), WeaponsTable);
        QVERIFY(QFileInfo::exists(planted));
        QCOMPARE(CellOf(harness.Grid(), 1, 3), QByteArray("Sword"));
#endif
    }

    // Past the user's file size limit (ulimit -f), a save fails as on a full
    // disk, without the signal that would end the editor: the table is whole
    // on every name, and nothing is left beside it.
    void aSavePastTheFileSizeLimitFails_data()
    {
        QTest::addColumn<bool>("hardLink");
        QTest::newRow("a table of one link") << false;
        QTest::newRow("a second hard link, written in place") << true;
    }
    void aSavePastTheFileSizeLimitFails()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows has no file size limit");
#else
        QFETCH(bool, hardLink);
        GameDirectory game;
        const QString path = game.WriteTable(QStringLiteral("weapons.txt"), WeaponsTable);
        const QString otherName = game.DatabaseDir() + QStringLiteral("weapons-link.txt");
        if (hardLink)
            QVERIFY(MakeHardLink(path, otherName));
        const QStringList entriesBefore = FolderEntries(QFileInfo(path).absolutePath());

        QProcess child;
        child.setChildProcessModifier([] {
            // As "ulimit -f 1500" does.
            const rlimit limit{1500 * 1024, 1500 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        child.start(
            QStringLiteral(FILE_CHILD_PATH),
            {QStringLiteral("save-large"), path, QStringLiteral("100000"), QStringLiteral("40")});
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 2); // a write failed

        QCOMPARE(GameDirectory::ReadFile(path), WeaponsTable);
        if (hardLink)
            QCOMPARE(GameDirectory::ReadFile(otherName), WeaponsTable);
        QCOMPARE(FolderEntries(QFileInfo(path).absolutePath()), entriesBefore);
#endif
    }
};

QTEST_MAIN(TestFaultInjection)
#include "tst_faultinjection.moc"
