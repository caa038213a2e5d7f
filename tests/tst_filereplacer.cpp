#include "FileContents.h"
#include "FileFixtures.h"
#include "FileReplacer.h"
#include "RunAsNobody.h"
#include "SystemCalls.h"
#include "TableFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#ifndef Q_OS_WIN
#include "FileSizeLimit.h"
#endif

namespace {

#ifndef Q_OS_WIN
bool IsCharacterDevice(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISCHR(status.st_mode);
}

// A node of our own for the machine's device at devicePath, made at nodePath,
// so that a writer that wrongly renamed a file over it would spoil only the
// copy: tests run as root. Empty when no such node can be had.
QString OwnDeviceNode(const QString& devicePath, const QString& nodePath)
{
#ifdef Q_OS_LINUX
    struct stat device {};
    if (::stat(QFile::encodeName(devicePath).constData(), &device) != 0 || !S_ISCHR(device.st_mode))
        return {};
    if (::mknod(QFile::encodeName(nodePath).constData(), S_IFCHR | 0666, device.st_rdev) == 0)
        return nodePath;
    // A user who may not make nodes may not rename anything into /dev either.
    return !RunsAsRoot() ? devicePath : QString();
#else
    Q_UNUSED(devicePath);
    Q_UNUSED(nodePath);
    return {};
#endif
}
#endif

// Lets a given number of bytes through, then fails, as a full disk would.
// Notes how large the file being written was at the moment of the failure.
class WriterFailingAfter : public TableFileWriter {
public:
    explicit WriterFailingAfter(qint64 byteLimit) : m_byteLimit(byteLimit) {}
    qint64 FileSizeAtFailure() const { return m_fileSizeAtFailure; }

protected:
    bool WriteBlock(FileReplacer& file, std::string_view block) const override
    {
        const qint64 room = m_byteLimit - m_bytesWritten;
        if (room >= static_cast<qint64>(block.size())) {
            m_bytesWritten += static_cast<qint64>(block.size());
            return TableFileWriter::WriteBlock(file, block);
        }
        TableFileWriter::WriteBlock(file, block.substr(0, static_cast<std::size_t>(room)));
        m_bytesWritten = m_byteLimit;
        m_fileSizeAtFailure = file.Target().size();
        return false;
    }

private:
    qint64 m_byteLimit;
    mutable qint64 m_bytesWritten = 0;
    mutable qint64 m_fileSizeAtFailure = -1;
};

const QByteArray OldContent = "old\tcontent\r\n";
const QByteArray NewContent = "new\r\nnew\r\n";

WriteStatus WriteNew(const QString& path)
{
    return TableFileWriter().Write(path, 2, [](qsizetype, std::string& line) { line += "new"; });
}

// Rows enough for several blocks of writing.
constexpr qint64 FailingRowCount = 100000;
constexpr qint64 FailingRowLength = 40;

WriteStatus WriteLarge(const TableFileWriter& writer, const QString& path)
{
    return writer.Write(path, FailingRowCount,
                        [](qsizetype, std::string& line) { line.append(FailingRowLength, 'x'); });
}

// Runs an action before the first block is written, once the file is open.
class WriterActingFirst : public TableFileWriter {
public:
    explicit WriterActingFirst(std::function<void()> action) : m_action(std::move(action)) {}

protected:
    bool WriteBlock(FileReplacer& file, std::string_view block) const override
    {
        if (m_action)
            std::exchange(m_action, nullptr)();
        return TableFileWriter::WriteBlock(file, block);
    }

private:
    mutable std::function<void()> m_action;
};

// The names of the editor's own files in folder.
QStringList SideFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".DravelEditor-*")},
                                  QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

// How a table's file is replaced or written in place: what stays of the
// file, its names and its neighbours, and what a failure leaves.
class TestFileReplacer : public QObject {
    Q_OBJECT
private slots:
    // As the editor does, so that a pipe whose reader has gone fails a write.
    void initTestCase() { IgnoreSignalsOfFailedWrites(); }

    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    void replacingKeepsPermissions()
    {
        const QString path = m_folder->filePath(QStringLiteral("table.txt"));
        QVERIFY(WriteContents(path, OldContent));
#ifdef Q_OS_WIN
        // The read-only attribute is all there is, which Qt shows for everyone.
        const QFileDevice::Permissions permissions =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
            QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
#else
        const QFileDevice::Permissions permissions =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
#endif
        QVERIFY(QFile::setPermissions(path, permissions));

        const WriteStatus status =
            TableFileWriter().Write(path, 1, [](qsizetype, std::string& line) { line += "new"; });
        QCOMPARE(status, WriteStatus::Ok);
        QCOMPARE(Contents(path), QByteArray("new\r\n"));
        QCOMPARE(ModeBits(path), permissions);
    }

    void failsToCreate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<WriteStatus>("status");
        QTest::newRow("read-only file") << QStringLiteral("readonly.txt") << WriteStatus::ReadOnly;
        QTest::newRow("missing folder")
            << QStringLiteral("missing/table.txt") << WriteStatus::CreateFailed;
        QTest::newRow("folder") << QStringLiteral("folder") << WriteStatus::CreateFailed;
        // One byte past the longest name the system takes (savesATableWithALongName):
        // the replacement, under a short name, is written, then cannot take it.
        QTest::newRow("a name of 256 bytes")
            << QString(252, QLatin1Char('t')) + QStringLiteral(".txt") << WriteStatus::WriteFailed;
    }
    void failsToCreate()
    {
        QFETCH(QString, name);
        QFETCH(WriteStatus, status);
        const QString readOnly = m_folder->filePath(QStringLiteral("readonly.txt"));
        QVERIFY(WriteContents(readOnly, OldContent));
        QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("folder")));
        const QStringList entriesBefore = QDir(m_folder->path()).entryList();

        QCOMPARE(TableFileWriter().Write(m_folder->filePath(name), 2,
                                         [](qsizetype, std::string& line) { line += "new"; }),
                 status);
        QCOMPARE(Contents(readOnly), OldContent);
        QCOMPARE(QDir(m_folder->path()).entryList(), entriesBefore);
    }

    void writesDevicesInPlace_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<WriteStatus>("status");
        QTest::newRow("/dev/null takes everything")
            << QStringLiteral("/dev/null") << WriteStatus::Ok;
        QTest::newRow("/dev/full refuses everything")
            << QStringLiteral("/dev/full") << WriteStatus::WriteFailedContentLost;
    }
    void writesDevicesInPlace()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows has no device nodes in the file system");
#else
        QFETCH(QString, device);
        QFETCH(WriteStatus, status);
        const QString node = OwnDeviceNode(device, m_folder->filePath(QStringLiteral("device")));
        if (node.isEmpty())
            QSKIP("needs a character device node of its own");

        QCOMPARE(
            TableFileWriter().Write(node, 3, [](qsizetype, std::string& line) { line += "a\tb"; }),
            status);
        QVERIFY(IsCharacterDevice(node));
#endif
    }

    // Windows' null device takes everything, in whichever folder it is named,
    // and stays a device.
    void writesTheNullDeviceInPlace()
    {
#ifndef Q_OS_WIN
        QSKIP("a device name of Windows");
#endif
        const QString device = m_folder->filePath(QStringLiteral("NUL"));
        QCOMPARE(WriteNew(device), WriteStatus::Ok);
        QCOMPARE(StatusOf(device)->Type, FileStatus::Kind::Other);
        QCOMPARE(
            QDir(m_folder->path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
    }

    // Saving keeps the file the same file: its other names show the new
    // content, and its owner, group and special mode bits stay.
    void savingKeepsTheSameFile_data()
    {
        QTest::addColumn<bool>("hardLink");
        QTest::addColumn<uint>("owner");
        QTest::addColumn<uint>("mode");
        QTest::newRow("a second hard link") << true << 0U << 0644U;
        QTest::newRow("another owner and group, set-group-ID") << false << NobodyId << 02664U;
        QTest::newRow("set-user-ID, executable") << false << 0U << 04755U;
        QTest::newRow("a second hard link, another owner, set-group-ID")
            << true << NobodyId << 02664U;
    }
    void savingKeepsTheSameFile()
    {
        QFETCH(bool, hardLink);
        QFETCH(uint, owner);
        QFETCH(uint, mode);
        const QString path = m_folder->filePath(QStringLiteral("table.txt"));
        const QString otherName = m_folder->filePath(QStringLiteral("other.txt"));
        QVERIFY(WriteContents(path, OldContent));
#ifdef Q_OS_WIN
        if (owner != 0 || mode != 0644U)
            QSKIP("Windows files have no owner, group or mode bits");
#else
        if (!RunsAsRoot())
            QSKIP("needs root to give files away");
        QVERIFY(SetOwner(path, owner));
        QVERIFY(SetMode(path, mode));
#endif
        if (hardLink)
            QVERIFY(MakeHardLink(path, otherName));
        const FileStatus before = *StatusOf(path);

        QCOMPARE(WriteNew(path), WriteStatus::Ok);
        QCOMPARE(Contents(path), NewContent);
        const std::optional<FileStatus> after = StatusOf(path);
        QVERIFY(after);
        QCOMPARE(after->Owner, before.Owner);
        QCOMPARE(after->Group, before.Group);
        QCOMPARE(after->Mode, before.Mode);
        if (hardLink) {
            QCOMPARE(Contents(otherName), NewContent);
            QVERIFY(after->IsSameFile(before));
            QCOMPARE(after->Links, quint64{2});
        }
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden).size(),
                 hardLink ? 2 : 1);
    }

    // The replacement's name is short, whatever the table's: a name of up to
    // the system's 255 bytes saves, written in place or replaced.
    void savesATableWithALongName_data()
    {
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<bool>("hardLink");
        for (const int length : {248, 249, 255}) {
            QTest::addRow("%d bytes, replaced", length) << length << false;
            QTest::addRow("%d bytes, a second hard link", length) << length << true;
        }
    }
    void savesATableWithALongName()
    {
        QFETCH(int, nameLength);
        QFETCH(bool, hardLink);
        const QString name = QString(nameLength - 4, QLatin1Char('t')) + QStringLiteral(".txt");
        const QString path = m_folder->filePath(name);
        if (!WriteContents(path, OldContent))
            QSKIP("the file system takes no name this long");
        if (hardLink)
            QVERIFY(MakeHardLink(path, m_folder->filePath(QStringLiteral("other.txt"))));

        QCOMPARE(WriteNew(path), WriteStatus::Ok);
        QCOMPARE(Contents(path), NewContent);
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden).size(),
                 hardLink ? 2 : 1);
    }

    // What a killed save left beside its table is removed by the next save
    // into that folder; a replacement that a save still writes, and any file
    // not named as the editor names its own, stay.
    void aSaveRemovesWhatAKilledSaveLeft()
    {
        const QString path = m_folder->filePath(QStringLiteral("table.txt"));
        QVERIFY(WriteContents(path, OldContent));
        const QString leftOver = m_folder->filePath(QStringLiteral(".DravelEditor-new-Ab12Cd"));
        QVERIFY(WriteContents(leftOver, NewContent));
        const QString lookAlike = m_folder->filePath(QStringLiteral("table.txt.backup"));
        QVERIFY(WriteContents(lookAlike, OldContent));
        const QString underWay = m_folder->filePath(QStringLiteral(".DravelEditor-new-Xy34Zw"));
        QFile held;
        QVERIFY(CreateNewFile(held, underWay));
        QVERIFY(HoldAgainstRemoval(held));

        QCOMPARE(WriteNew(path), WriteStatus::Ok);
        QCOMPARE(Contents(path), NewContent);
        QVERIFY(!QFileInfo::exists(leftOver));
        QVERIFY(QFileInfo::exists(underWay));
        QCOMPARE(Contents(lookAlike), OldContent);
        held.close();
    }

    // A link is saved through to the file it leads to and stays a link; a
    // link that leads to no file is not replaced by one.
    void savesThroughSymbolicLinks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<WriteStatus>("status");
        QTest::newRow("link to the table") << QStringLiteral("link") << WriteStatus::Ok;
        QTest::newRow("link to that link") << QStringLiteral("link-link") << WriteStatus::Ok;
        QTest::newRow("link loop") << QStringLiteral("loop") << WriteStatus::CreateFailed;
        QTest::newRow("link to nothing") << QStringLiteral("dangling") << WriteStatus::CreateFailed;
    }
    void savesThroughSymbolicLinks()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows makes symbolic links only in developer mode");
#else
        QFETCH(QString, name);
        QFETCH(WriteStatus, status);
        const QString table = m_folder->filePath(QStringLiteral("table.txt"));
        QVERIFY(WriteContents(table, OldContent));
        const QStringList links{QStringLiteral("link"), QStringLiteral("link-link"),
                                QStringLiteral("loop"), QStringLiteral("loop-back"),
                                QStringLiteral("dangling")};
        const QStringList targets{QStringLiteral("table.txt"), QStringLiteral("link"),
                                  QStringLiteral("loop-back"), QStringLiteral("loop"),
                                  QStringLiteral("missing.txt")};
        for (qsizetype i = 0; i < links.size(); ++i)
            QVERIFY(MakeSymbolicLink(targets.at(i), m_folder->filePath(links.at(i))));
        const QStringList entriesBefore =
            QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);

        QCOMPARE(WriteNew(m_folder->filePath(name)), status);
        QCOMPARE(Contents(table), status == WriteStatus::Ok ? NewContent : OldContent);
        for (const QString& link : links)
            QVERIFY2(QFileInfo(m_folder->filePath(link)).isSymLink(), qPrintable(link));
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden),
                 entriesBefore);
#endif
    }

    // A chain of links is followed as far as the system follows one, 40
    // links, and no further.
    void savesThroughAsManyLinksAsTheSystemFollows_data()
    {
        QTest::addColumn<int>("links");
        QTest::addColumn<WriteStatus>("status");
        QTest::newRow("40 links") << 40 << WriteStatus::Ok;
        QTest::newRow("41 links") << 41 << WriteStatus::CreateFailed;
    }
    void savesThroughAsManyLinksAsTheSystemFollows()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows makes symbolic links only in developer mode");
#else
        QFETCH(int, links);
        QFETCH(WriteStatus, status);
        const QString table = m_folder->filePath(QStringLiteral("table.txt"));
        QVERIFY(WriteContents(table, OldContent));
        // link1 leads to link2, and so on; the last one to the table.
        for (int link = 1; link <= links; ++link) {
            const QString target = link == links ? QStringLiteral("table.txt")
                                                 : QStringLiteral("link%1").arg(link + 1);
            QVERIFY(
                MakeSymbolicLink(target, m_folder->filePath(QStringLiteral("link%1").arg(link))));
        }
        QFile opened(m_folder->filePath(QStringLiteral("link1")));
        QCOMPARE(opened.open(QIODevice::ReadOnly),
                 status == WriteStatus::Ok); // as the system has it
        opened.close();

        QCOMPARE(WriteNew(m_folder->filePath(QStringLiteral("link1"))), status);
        QCOMPARE(Contents(table), status == WriteStatus::Ok ? NewContent : OldContent);
        QVERIFY(QFileInfo(m_folder->filePath(QStringLiteral("link1"))).isSymLink());
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(),
                 links + 1);
#endif
    }

    // Another program holds the table open, as the game holds its database:
    // where it lets others write the file but not delete it, as most
    // programs do, a replacement could not take the file's place, and the
    // table is written in place.
    void savesATableThatAnotherProgramHoldsOpen_data()
    {
        QTest::addColumn<QIODevice::OpenMode>("mode");
        QTest::newRow("held for reading") << QIODevice::OpenMode(QIODevice::ReadOnly);
        QTest::newRow("held for reading and writing") << QIODevice::OpenMode(QIODevice::ReadWrite);
    }
    void savesATableThatAnotherProgramHoldsOpen()
    {
        QFETCH(QIODevice::OpenMode, mode);
        const QString path = m_folder->filePath(QStringLiteral("table.txt"));
        QVERIFY(WriteContents(path, OldContent));
        QFile holder(path);
        QVERIFY(holder.open(mode));

        QCOMPARE(WriteNew(path), WriteStatus::Ok);
        QCOMPARE(Contents(path), NewContent);
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("table.txt")});
    }

    // A pipe is opened without waiting for a reader: with none, the save
    // fails at once.
    void writesPipesWithoutWaiting_data()
    {
        QTest::addColumn<bool>("withReader");
        QTest::addColumn<WriteStatus>("status");
        QTest::newRow("no reader") << false << WriteStatus::CreateFailed;
        QTest::newRow("a reader") << true << WriteStatus::Ok;
    }
    void writesPipesWithoutWaiting()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows has no named pipes in the file system");
#else
        QFETCH(bool, withReader);
        QFETCH(WriteStatus, status);
        const QString pipe = m_folder->filePath(QStringLiteral("pipe"));
        QVERIFY(MakePipe(pipe));
        QFile reader;
        if (withReader)
            QVERIFY(OpenWithoutWaiting(reader, pipe, QIODevice::ReadOnly));

        QCOMPARE(WriteNew(pipe), status);
        if (withReader)
            QCOMPARE(reader.readAll(), NewContent);
        QCOMPARE(StatusOf(pipe)->Type, FileStatus::Kind::Other);
#endif
    }

    // A pipe's reader that stops reading, or goes, fails the save: the window
    // waits a few seconds at most, and the editor lives on.
    void aPipeWhoseReaderStopsFailsTheSave_data()
    {
        QTest::addColumn<bool>("readerGoes");
        QTest::newRow("a reader that never reads") << false;
        QTest::newRow("a reader that goes") << true;
    }
    void aPipeWhoseReaderStopsFailsTheSave()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows has no named pipes in the file system");
#else
        QFETCH(bool, readerGoes);
        const QString pipe = m_folder->filePath(QStringLiteral("pipe"));
        QVERIFY(MakePipe(pipe));
        QFile reader;
        QVERIFY(OpenWithoutWaiting(reader, pipe, QIODevice::ReadOnly));

        const WriterActingFirst writer([&reader, readerGoes] {
            if (readerGoes)
                reader.close();
        });
        QCOMPARE(WriteLarge(writer, pipe), WriteStatus::WriteFailedContentLost);
        QCOMPARE(StatusOf(pipe)->Type, FileStatus::Kind::Other);
#endif
    }

    // Another user may write the table but not replace it: the folder is not
    // theirs to write, or it is a sticky folder and the table not theirs. The
    // table is then written in place and stays its owner's.
    void anotherUserSavesATableTheyMayOnlyWrite_data()
    {
        QTest::addColumn<uint>("folderMode");
        QTest::newRow("a folder they cannot write") << 0755U;
        QTest::newRow("a sticky folder everyone may write") << 01777U;
    }
    void anotherUserSavesATableTheyMayOnlyWrite()
    {
        QFETCH(uint, folderMode);
        if (!CanRunAsNobody())
            QSKIP("needs root and setpriv to run as another user");
        const QString folder = m_folder->filePath(QStringLiteral("shared"));
        QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("shared")));
        QVERIFY(SetMode(m_folder->path(), 0755));
        QVERIFY(SetMode(folder, folderMode));
        const QString path = folder + QStringLiteral("/table.txt");
        QVERIFY(WriteContents(path, OldContent));
        QVERIFY(SetMode(path, 0666));
        const FileStatus before = *StatusOf(path);

        QCOMPARE(RunAsNobody(QStringLiteral(FILE_CHILD_PATH), {QStringLiteral("save"), path}), 0);
        QCOMPARE(Contents(path), QByteArray("saved\t0\r\nsaved\t1\r\n"));
        const std::optional<FileStatus> after = StatusOf(path);
        QVERIFY(after && after->IsSameFile(before));
        QCOMPARE(after->Owner, before.Owner);
        QCOMPARE(after->Mode, 0666U);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("table.txt")});
    }

    // Before the first byte of a file written in place is overwritten, a
    // copy of its old content is on the disk beside it, under a name of the
    // editor's own; it goes once the new content is written (after a failed
    // write, once it is put back: aFailedWriteInPlaceKeepsTheOldContent).
    void aSaveInPlaceKeepsACopyOfTheOldContentMeanwhile()
    {
        const QString path = m_folder->filePath(QStringLiteral("table.txt"));
        QVERIFY(WriteContents(path, OldContent));
        QVERIFY(MakeHardLink(path, m_folder->filePath(QStringLiteral("other.txt"))));
        QStringList copies;
        QByteArray copied;
        const WriterActingFirst writer([&] {
            copies = SideFiles(m_folder->path());
            if (copies.size() == 1)
                copied = Contents(m_folder->filePath(copies.front()));
        });

        const WriteStatus status = WriteLarge(writer, path);
        QCOMPARE(copies.size(), 1);
        QVERIFY(copies.front().startsWith(QStringLiteral(".DravelEditor-old-")));
        QCOMPARE(copied, OldContent);
        QVERIFY(SideFiles(m_folder->path()).isEmpty());
        QCOMPARE(status, WriteStatus::Ok);
        QCOMPARE(Contents(path).size(), FailingRowCount * (FailingRowLength + 2));
    }

    // A file written in place gets its old content back when writing fails
    // part-way, on every one of its names.
    void aFailedWriteInPlaceKeepsTheOldContent_data()
    {
        QTest::addColumn<qint64>("byteLimit");
        QTest::newRow("inside the first block") << qint64{1000};
        QTest::newRow("after the first block") << qint64{(1 << 20) + 1000};
    }
    void aFailedWriteInPlaceKeepsTheOldContent()
    {
        QFETCH(qint64, byteLimit);
        const QString path = m_folder->filePath(QStringLiteral("table.txt"));
        const QString otherName = m_folder->filePath(QStringLiteral("other.txt"));
        QVERIFY(WriteContents(path, OldContent));
        QVERIFY(MakeHardLink(path, otherName));

        const WriterFailingAfter writer(byteLimit);
        const WriteStatus status =
            writer.Write(path, FailingRowCount,
                         [](qsizetype, std::string& line) { line.append(FailingRowLength, 'x'); });
        QCOMPARE(status, WriteStatus::WriteFailed);
        QVERIFY(writer.FileSizeAtFailure() >= byteLimit); // written in place
        QCOMPARE(Contents(path), OldContent);
        QCOMPARE(Contents(otherName), OldContent);
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // A file written in place on a disk too full for its new content is left
    // as it was: the room is reserved before the old content is touched.
    void aFullDiskLeavesAFileWrittenInPlaceWhole_data()
    {
        QTest::addColumn<bool>("hardLink");
        QTest::addColumn<qint64>("rowCount");
        QTest::newRow("a second hard link, one block") << true << qint64{100};
        QTest::newRow("a second hard link, many blocks") << true << FailingRowCount;
        QTest::newRow("a replaceable file") << false << FailingRowCount;
    }
    void aFullDiskLeavesAFileWrittenInPlaceWhole()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows has no file size limit to stand for a full disk");
#else
        QFETCH(bool, hardLink);
        QFETCH(qint64, rowCount);
        const QString path = m_folder->filePath(QStringLiteral("table.txt"));
        const QString otherName = m_folder->filePath(QStringLiteral("other.txt"));
        const QByteArray oldContent = OldContent.repeated(200);
        QVERIFY(WriteContents(path, oldContent));
        if (hardLink)
            QVERIFY(MakeHardLink(path, otherName));

        WriteStatus status;
        {
            const FileSizeLimit fullDisk(oldContent.size() + 100);
            QVERIFY(fullDisk.IsActive());
            status = TableFileWriter().Write(path, rowCount, [](qsizetype, std::string& line) {
                line.append(FailingRowLength, 'x');
            });
        }
        QCOMPARE(status, WriteStatus::WriteFailed);
        QCOMPARE(Contents(path), oldContent);
        if (hardLink)
            QCOMPARE(Contents(otherName), oldContent);
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden).size(),
                 hardLink ? 2 : 1);
#endif
    }

    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<qint64>("byteLimit");
        QTest::newRow("first byte") << qint64{0};
        QTest::newRow("inside the first block") << qint64{1000};
        QTest::newRow("after the first block") << qint64{(1 << 20) + 1000};
        QTest::newRow("last byte") << qint64{FailingRowCount * (FailingRowLength + 2) - 1};
    }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(qint64, byteLimit);
        const QString path = m_folder->filePath(QStringLiteral("table.txt"));
        QVERIFY(WriteContents(path, OldContent));

        const WriterFailingAfter writer(byteLimit);
        const WriteStatus status =
            writer.Write(path, FailingRowCount,
                         [](qsizetype, std::string& line) { line.append(FailingRowLength, 'x'); });
        QCOMPARE(status, WriteStatus::WriteFailed);
        QCOMPARE(Contents(path), OldContent);
        QCOMPARE(writer.FileSizeAtFailure(), byteLimit); // the new content was under way
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("table.txt")});
    }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

QTEST_GUILESS_MAIN(TestFileReplacer)
#include "tst_filereplacer.moc"
