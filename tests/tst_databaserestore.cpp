/*
 * Checks how a stored copy is put over a database file, using real files, links and pipes in a
 * temporary folder that init fills anew before each test. Most of the tests call CopyReplacing and
 * then compare the status, the bytes of the files concerned and the folder's list of entries, so
 * that a changed neighbour or a temporary file left behind shows as well. Two cases need another
 * user or a memory limit and run the restore in a child process, where its exit code 0 stands for
 * success.
 */
#include "DatabaseRestore.h"
#include "FileContents.h"
#include "FileFixtures.h"
#include "RunAsNobody.h"
#include "SystemCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#ifndef Q_OS_WIN
#include "FileSizeLimit.h"

#include <sys/resource.h>
#endif

namespace {

// The length is given because the content has a zero byte in it, where a plain literal would end:
// 15 characters of text and 3 more bytes make 18.
const QByteArray SourceContent("stored database\0\x01\xff", 18);
const QByteArray OldTargetContent = "game database in use";

constexpr QFileDevice::Permissions ReadOnlyForAll =
    QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

} // namespace

class TestDatabaseRestore : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // QTest calls init before each test and each data row. Assigning a new folder destroys the
        // former one with its files, so no test sees what another left.
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        QVERIFY(WriteContents(Path("source"), SourceContent));
        QVERIFY(WriteContents(Path("target"), OldTargetContent));
        QVERIFY(WriteContents(Path("readonly"), OldTargetContent));
        // Comes after the writing, since a file without write permission could not be filled by an
        // ordinary user.
        QVERIFY(QFile::setPermissions(Path("readonly"), ReadOnlyForAll));
        QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("folder")));
#ifndef Q_OS_WIN
        QVERIFY(MakePipe(Path("pipe")));
        QVERIFY(MakeSymbolicLink(QStringLiteral("/dev/zero"), Path("zero")));
        // These two links lead to each other, so following either of them never reaches a file.
        // Relative link targets are looked up from the link's own folder.
        QVERIFY(MakeSymbolicLink(QStringLiteral("loop-back"), Path("loop")));
        QVERIFY(MakeSymbolicLink(QStringLiteral("loop"), Path("loop-back")));
        QVERIFY(MakeSymbolicLink(QStringLiteral("missing"), Path("dangling")));
        QVERIFY(MakeSymbolicLink(QStringLiteral("target"), Path("link")));
#endif
    }

    void tellsReadOnlyFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("writable file") << QStringLiteral("target") << false;
        QTest::newRow("owner-write bit off") << QStringLiteral("readonly") << true;
        QTest::newRow("missing file") << QStringLiteral("missing") << false;
        QTest::newRow("folder") << QStringLiteral("folder") << false;
    }
    // False does not promise that a path can be written: a missing file and a folder give false as
    // well.
    void tellsReadOnlyFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, readOnly);
        QCOMPARE(IsReadOnlyFile(m_folder->filePath(name)), readOnly);
    }

    void makeOwnerWritableSetsOnlyThatBit_data()
    {
        QTest::addColumn<QFileDevice::Permissions>("before");
        QTest::addColumn<QFileDevice::Permissions>("after");
#ifdef Q_OS_WIN
        // All there is is the read-only attribute, which Qt shows for everyone.
        const QFileDevice::Permissions writable = ReadOnlyForAll | QFileDevice::WriteOwner |
                                                  QFileDevice::WriteGroup | QFileDevice::WriteOther;
        QTest::newRow("read-only for all") << ReadOnlyForAll << writable;
        QTest::newRow("already writable") << writable << writable;
#else
        QTest::newRow("read-only for all")
            << ReadOnlyForAll << (ReadOnlyForAll | QFileDevice::WriteOwner);
        const QFileDevice::Permissions mixed =
            QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup;
        // 0450 must become 0650: the group's execute bit stays and nobody but the owner gains a
        // write bit.
        QTest::newRow("others' bits kept") << mixed << (mixed | QFileDevice::WriteOwner);
        const QFileDevice::Permissions writable = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        QTest::newRow("already writable") << writable << writable;
#endif
    }
    void makeOwnerWritableSetsOnlyThatBit()
    {
        QFETCH(QFileDevice::Permissions, before);
        QFETCH(QFileDevice::Permissions, after);
        QVERIFY(QFile::setPermissions(Path("target"), before));
        QCOMPARE(ModeBits(Path("target")), before);

        MakeOwnerWritable(Path("target"));
        QCOMPARE(ModeBits(Path("target")), after);
        QVERIFY(!IsReadOnlyFile(Path("target")));
    }

    void copiesOverTheTarget_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("existing target") << QStringLiteral("target");
        QTest::newRow("new target") << QStringLiteral("new");
    }
    void copiesOverTheTarget()
    {
        QFETCH(QString, target);
        QCOMPARE(CopyReplacing(Path("source"), m_folder->filePath(target)), CopyStatus::Copied);
        QCOMPARE(Contents(m_folder->filePath(target)), SourceContent);
        QCOMPARE(Contents(Path("source")), SourceContent);
    }

    void copiesLargeFiles()
    {
        QByteArray large;
        // The blocks hold different numbers, so one that is lost, repeated or out of place would
        // show. The digits add up to 10 + 180 + 2700 + 16000 = 18890, times 200 is 3778000 bytes,
        // more than the 3145728 asked for below.
        for (int block = 0; block < 5000; ++block)
            large += QByteArray::number(block).repeated(200);
        QVERIFY(large.size() > 3 << 20);
        QVERIFY(WriteContents(Path("source"), large));

        QCOMPARE(CopyReplacing(Path("source"), Path("target")), CopyStatus::Copied);
        QVERIFY(Contents(Path("target")) == large);
    }

    void afterMakeOwnerWritableTheCopySucceeds()
    {
        // CopyReplacing refuses a read-only target and does not clear the protection itself; a
        // caller who wants to overwrite it must call MakeOwnerWritable first.
        QCOMPARE(CopyReplacing(Path("source"), Path("readonly")), CopyStatus::Failed);
        MakeOwnerWritable(Path("readonly"));
        QCOMPARE(CopyReplacing(Path("source"), Path("readonly")), CopyStatus::Copied);
        QCOMPARE(Contents(Path("readonly")), SourceContent);
    }

    void failedCopyChangesNothing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        const QString source = QStringLiteral("source");
        const QString target = QStringLiteral("target");
        QTest::newRow("missing source") << QStringLiteral("missing") << target;
        QTest::newRow("source is a folder") << QStringLiteral("folder") << target;
        QTest::newRow("read-only target") << source << QStringLiteral("readonly");
        QTest::newRow("target is a folder") << source << QStringLiteral("folder");
        QTest::newRow("target's folder missing") << source << QStringLiteral("missing/target");
#ifdef Q_OS_WIN
        // The device names stand for devices in every folder.
        QTest::newRow("source is the null device") << QStringLiteral("NUL") << target;
        QTest::newRow("target is the null device") << source << QStringLiteral("NUL");
#else
        // A pipe without a writer would block a plain open for reading, and the device behind
        // "zero" never comes to an end, so both must be turned down before any copying starts.
        QTest::newRow("source is a pipe") << QStringLiteral("pipe") << target;
        QTest::newRow("source is an endless device") << QStringLiteral("zero") << target;
        QTest::newRow("target is a pipe") << source << QStringLiteral("pipe");
#endif
    }
    void failedCopyChangesNothing()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        // Taken before the copy and compared after it, so that a temporary file left behind or a
        // folder made for "missing/target" would be noticed.
        const QStringList entriesBefore = Entries();

        QCOMPARE(CopyReplacing(m_folder->filePath(source), m_folder->filePath(target)),
                 CopyStatus::Failed);
        QCOMPARE(Contents(Path("target")), OldTargetContent);
        QCOMPARE(Contents(Path("readonly")), OldTargetContent);
        QVERIFY(QFileInfo(Path("folder")).isDir());
#ifndef Q_OS_WIN
        QCOMPARE(StatusOf(Path("pipe"))->Type, FileStatus::Kind::Other);
        for (const char* link : {"zero", "loop", "loop-back", "dangling", "link"})
            QVERIFY2(QFileInfo(Path(link)).isSymLink(), link);
#endif
        QCOMPARE(Entries(), entriesBefore);
    }

    // A target that is a link to anything but the source is replaced by a
    // file of its own: whatever it led to keeps its bytes.
    void aLinkedTargetBecomesAFileOfItsOwn_data()
    {
        QTest::addColumn<bool>("hardLink");
        QTest::addColumn<QString>("linkTo");
        QTest::newRow("a hard link to another file") << true << QStringLiteral("target");
        QTest::newRow("a symbolic link to another file") << false << QStringLiteral("target");
        QTest::newRow("a symbolic link outside the folder") << false << QStringLiteral("outside");
        QTest::newRow("a symbolic link loop") << false << QStringLiteral("loop-back");
        QTest::newRow("a symbolic link to nothing") << false << QStringLiteral("missing");
    }
    void aLinkedTargetBecomesAFileOfItsOwn()
    {
        QFETCH(bool, hardLink);
        QFETCH(QString, linkTo);
        QTemporaryDir outside;
        QVERIFY(outside.isValid());
        const QString outsideFile = outside.filePath(QStringLiteral("elsewhere"));
        QVERIFY(WriteContents(outsideFile, OldTargetContent));
        // The data rows are made before the outside folder exists, so they carry the word
        // "outside", which is replaced by the real path here.
        const QString linked =
            linkTo == QStringLiteral("outside") ? outsideFile : m_folder->filePath(linkTo);
        const QString database = Path("database");
        if (hardLink) {
            QVERIFY(MakeHardLink(linked, database));
        }
        else {
#ifdef Q_OS_WIN
            QSKIP("Windows makes symbolic links only in developer mode");
#else
            QVERIFY(MakeSymbolicLink(linked, database));
#endif
        }
        const QStringList entriesBefore = Entries();

        QCOMPARE(CopyReplacing(Path("source"), database), CopyStatus::Copied);
        QVERIFY(!QFileInfo(database).isSymLink());
        // A link count of 1 shows that the hard link was given up. Writing through it would have
        // changed "target" too, whose old bytes are checked below.
        QCOMPARE(StatusOf(database)->Links, 1U);
        QCOMPARE(Contents(database), SourceContent);
        QCOMPARE(Contents(Path("source")), SourceContent);
        QCOMPARE(Contents(Path("target")), OldTargetContent);
        QCOMPARE(Contents(outsideFile), OldTargetContent);
        QCOMPARE(Entries(), entriesBefore);
    }

    // A database of a single link stays the same file, with its owner, group
    // and special mode bits.
    void restoreKeepsTheOwnerAndMode()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows files have no owner, group or mode bits");
#else
        if (!RunsAsRoot())
            QSKIP("needs root to give files away");
        // The owner is set before the mode because a change of owner can clear the set-ID bits.
        // 02664 is the set-group-ID bit with read and write for owner and group and read for
        // others.
        QVERIFY(SetOwner(Path("target"), NobodyId));
        QVERIFY(SetMode(Path("target"), 02664U));
        const FileStatus before = *StatusOf(Path("target"));

        QCOMPARE(CopyReplacing(Path("source"), Path("target")), CopyStatus::Copied);
        QCOMPARE(Contents(Path("target")), SourceContent);
        const std::optional<FileStatus> after = StatusOf(Path("target"));
        QVERIFY(after);
        QCOMPARE(after->Owner, before.Owner);
        QCOMPARE(after->Group, before.Group);
        QCOMPARE(after->Mode, before.Mode);
#endif
    }

    // The target is the source under another name, as a tool that links
    // equal files leaves them: it holds the source's bytes already.
    void restoreOntoTheSourceItself_data()
    {
        QTest::addColumn<bool>("hardLink");
        QTest::newRow("a hard link to the source") << true;
        QTest::newRow("a symbolic link to the source") << false;
    }
    void restoreOntoTheSourceItself()
    {
        QFETCH(bool, hardLink);
        // init has made a plain file of this name, and a link cannot be created over it.
        QVERIFY(QFile::remove(Path("target")));
        if (hardLink) {
            QVERIFY(MakeHardLink(Path("source"), Path("target")));
        }
        else {
#ifdef Q_OS_WIN
            QSKIP("Windows makes symbolic links only in developer mode");
#else
            QVERIFY(MakeSymbolicLink(Path("source"), Path("target")));
#endif
        }

        // Source and target are one file here, so emptying the target before reading the source
        // would destroy the stored copy itself.
        QCOMPARE(CopyReplacing(Path("source"), Path("target")), CopyStatus::Copied);
        QCOMPARE(Contents(Path("source")), SourceContent);
        QCOMPARE(Contents(Path("target")), SourceContent);
    }

    // A target with a second hard link, on a disk too full for the source,
    // keeps its old content on both names, and the copy fails.
    void aFullDiskKeepsALinkedTarget()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows has no file size limit to stand for a full disk");
#else
        QVERIFY(WriteContents(Path("source"), SourceContent.repeated(1000)));
        QVERIFY(MakeHardLink(Path("target"), Path("other")));
        bool copied = true;
        {
            // The limit is 20 + 100 = 120 bytes: room for the old content, but not for the 18000
            // bytes of the source. The result is carried out of the block so that the limit object
            // is gone before the checks report.
            const FileSizeLimit fullDisk(OldTargetContent.size() + 100);
            QVERIFY(fullDisk.IsActive());
            copied = CopyReplacing(Path("source"), Path("target")) == CopyStatus::Copied;
        }
        QVERIFY(!copied);
        QCOMPARE(Contents(Path("target")), OldTargetContent);
        QCOMPARE(Contents(Path("other")), OldTargetContent);
#endif
    }

    // A user who may write the database but not its folder restores it in place.
    void anotherUserRestoresADatabaseInAFolderTheyCannotWrite()
    {
        if (!CanRunAsNobody())
            QSKIP("needs root and setpriv to run as another user");
        // QTemporaryDir opens its folder to the owner alone. With 0755 the other user can reach
        // the files but cannot create or rename any, which leaves writing into the target itself.
        QVERIFY(SetMode(m_folder->path(), 0755));
        QVERIFY(SetMode(Path("source"), 0644));
        QVERIFY(SetMode(Path("target"), 0666));
        const QStringList entriesBefore = Entries();

        QCOMPARE(RunAsNobody(QStringLiteral(FILE_CHILD_PATH),
                             {QStringLiteral("restore"), Path("source"), Path("target")}),
                 0);
        QCOMPARE(Contents(Path("target")), SourceContent);
        // The file still belongs to root, so it was rewritten in place; a new file made by the
        // other user would have had that user as owner.
        QCOMPARE(StatusOf(Path("target"))->Owner, 0U);
        QCOMPARE(Entries(), entriesBefore);
    }

    // A stored copy as large as all the memory the program may have is
    // copied and compared a block at a time: the restore succeeds where
    // reading it whole would end the program.
    void restoresACopyLargerThanTheMemoryLeft()
    {
#if defined(Q_OS_WIN)
        QSKIP("Windows has no limit of a process's address space to set");
#elif defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer needs more address space than any such limit");
#else
        // 160 MiB, used both as the size of the file and as the child's limit of address space, so
        // the program could not hold the file beside its own code.
        constexpr qint64 Size = qint64{160} << 20;
        QFile source(Path("source"));
        QVERIFY(source.open(QIODevice::ReadWrite));
        QVERIFY(source.resize(Size)); // a hole, read as zeros
        // Puts real bytes in the middle of the zeros, so a copy that loses or shifts data halfway
        // does not pass as equal.
        QVERIFY(source.seek(Size / 2));
        QVERIFY(source.write(SourceContent) == SourceContent.size());
        // Flushes the buffered write before the child process opens the file.
        source.close();
        QVERIFY(MakeHardLink(Path("target"), Path("other")));

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        // Runs in the child between fork and exec, so the limit does not touch this test's own
        // process. Just calls that are allowed after a fork, such as setrlimit, may stand in here.
        child.setChildProcessModifier([] {
            const rlimit limit{Size, Size};
            ::setrlimit(RLIMIT_AS, &limit);
        });
        child.start(QStringLiteral(FILE_CHILD_PATH),
                    {QStringLiteral("restore"), Path("source"), Path("target")});
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QFileInfo(Path("target")).size(), Size);
        // Both files are read whole here, which works because this process is not under the limit.
        QVERIFY(Contents(Path("target")) == Contents(Path("source")));
        QCOMPARE(Contents(Path("other")), OldTargetContent);
#endif
    }

    void makeOwnerWritableKeepsTheSpecialModeBits()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows files have no mode bits beyond read-only");
#endif
        // 06444 is set-user-ID and set-group-ID with read for all. Qt's permission flags have no
        // place for the first two, so setting the mode through them would lose these bits.
        QVERIFY(SetMode(Path("target"), 06444));
        MakeOwnerWritable(Path("target"));
        QCOMPARE(StatusOf(Path("target"))->Mode, 06644U);
    }

    void readFailureMidwayKeepsTheOldTarget()
    {
        // This process's memory opens as a file, but reading its unmapped first
        // page fails with an I/O error, for root as for anyone: the copy fails
        // after its temporary file was made.
        const QString memory = QStringLiteral("/proc/self/mem");
        if (!QFileInfo::exists(memory))
            QSKIP("needs /proc/self/mem");
        const QStringList entriesBefore = Entries();

        QCOMPARE(CopyReplacing(memory, Path("target")), CopyStatus::Failed);
        QCOMPARE(Contents(Path("target")), OldTargetContent);
        QCOMPARE(Entries(), entriesBefore);
    }

private:
    QString Path(const char* name) const
    {
        return m_folder->filePath(QLatin1StringView(name));
    }
    // Hidden takes in names that begin with a dot, and System takes in pipes and broken links,
    // which Qt otherwise leaves out. The default order is by name, so two lists of the same
    // entries compare equal.
    QStringList Entries() const
    {
        return QDir(m_folder->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    // Held by pointer so that init can put a new folder in its place; it is null until the first
    // init.
    std::unique_ptr<QTemporaryDir> m_folder;
};

// Needs no GUI: the tests run under a QCoreApplication, which is enough for QProcess as well.
QTEST_GUILESS_MAIN(TestDatabaseRestore)
#include "tst_databaserestore.moc"
