#include "FileContents.h"
#include "FileFixtures.h"
#include "FileReplacer.h"
#include "KnownFileVersion.h"
#include "MemoryGrid.h"
#include "RunAsNobody.h"
#include "SystemCalls.h"
#include "TableFileReader.h"
#include "TableFileWriter.h"
#include "TableRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#ifndef Q_OS_WIN
#include "FileSizeLimit.h"
#endif

namespace {

// Loads bytes as the editor does into a grid of at least `dataColumns`
// data columns.
MemoryGrid Load(const QByteArray& bytes, int dataColumns)
{
    MemoryGrid grid(dataColumns + 1, 20, 1, 1);
    TableRules::ReadRows(grid, std::string_view(bytes.constData(), bytes.size()));
    return grid;
}

// Saves as the editor does: every row from 1 on.
WriteStatus Save(const TableFileWriter& writer, const MemoryGrid& grid, const QString& path)
{
    const GridData& data = grid.Data();
    return writer.Write(path, data.RowCount() - 1, [&data](qsizetype index, std::string& line) {
        TableRules::AppendSavedRow(data, static_cast<int>(index) + 1, line);
    });
}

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

class TestTableFile : public QObject {
    Q_OBJECT
private slots:
    // As the editor does, so that a pipe whose reader has gone fails a write.
    void initTestCase() { IgnoreSignalsOfFailedWrites(); }

    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    void readsEveryByte()
    {
        QByteArray bytes;
        for (int repeat = 0; repeat < 1000; ++repeat) {
            for (int byte = 0; byte < 256; ++byte)
                bytes.append(static_cast<char>(byte));
        }
        const QString path = m_folder->filePath(QStringLiteral("all.txt"));
        QVERIFY(WriteContents(path, bytes));
        const TableFileContents contents = ReadTableFile(path);
        QCOMPARE(contents.status, ReadStatus::Ok);
        QVERIFY(contents.bytes == bytes);
    }

    // Names reach the system whole: on Windows through its UTF-16 calls,
    // whatever the code page.
    void readsAndSavesUnderAnyName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("8-bit letters") << QStringLiteral(u"Höhlenbär.txt");
        QTest::newRow("letters outside Windows-1252") << QStringLiteral(u"Σκάρροου Таблица.txt");
        QTest::newRow("ideographs") << QStringLiteral(u"表.txt");
    }
    void readsAndSavesUnderAnyName()
    {
        QFETCH(QString, name);
        const QString path = m_folder->filePath(name);
        QVERIFY(WriteContents(path, OldContent));

        const TableFileContents contents = ReadTableFile(path);
        QCOMPARE(contents.status, ReadStatus::Ok);
        QCOMPARE(contents.bytes, OldContent);
        QCOMPARE(WriteNew(path), WriteStatus::Ok);
        QCOMPARE(Contents(path), NewContent);
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    void readsAnEmptyFile()
    {
        const QString path = m_folder->filePath(QStringLiteral("empty.txt"));
        QVERIFY(WriteContents(path, {}));
        const TableFileContents contents = ReadTableFile(path);
        QCOMPARE(contents.status, ReadStatus::Ok);
        QVERIFY(contents.bytes.isEmpty());
    }

    // Tests run as root, who may open any file whatever its mode bits, so a
    // missing file and a folder stand for the files that cannot be opened.
    // Only regular files are read: a pipe would wait for a writer, a device
    // may never end.
    void failsToOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing file") << QStringLiteral("missing.txt");
        QTest::newRow("folder") << QStringLiteral("folder");
#ifdef Q_OS_WIN
        // The device names stand for devices in every folder.
        QTest::newRow("null device") << QStringLiteral("NUL");
        QTest::newRow("console") << QStringLiteral("CON");
        QTest::newRow("console with an extension") << QStringLiteral("CON.txt");
#else
        QTest::newRow("endless device") << QStringLiteral("/dev/zero");
        QTest::newRow("random device") << QStringLiteral("/dev/urandom");
        QTest::newRow("named pipe without a writer") << QStringLiteral("pipe");
        QTest::newRow("link to an endless device") << QStringLiteral("zero-link");
#endif
    }
    void failsToOpen()
    {
        QFETCH(QString, name);
        QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("folder")));
#ifndef Q_OS_WIN
        QVERIFY(MakePipe(m_folder->filePath(QStringLiteral("pipe"))));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"),
                            m_folder->filePath(QStringLiteral("zero-link"))));
        if (QDir::isAbsolutePath(name) && !IsCharacterDevice(name))
            QSKIP("no such device here");
#endif
        QCOMPARE(ReadTableFile(PathOf(name)).status, ReadStatus::OpenFailed);
    }

    // A file that cannot be held in memory is not read, whatever its size
    // claims: a file of size 0 (as /proc gives them) is read on only up to the
    // limit.
    void failsToReadBeyondTheSizeLimit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint64>("sizeLimit");
        QTest::addColumn<ReadStatus>("status");
        const QString hundredBytes = QStringLiteral("hundred.txt");
        const QString sizeUnknown = QStringLiteral("/proc/self/status");
        QTest::newRow("100 bytes, limit 99")
            << hundredBytes << quint64{99} << ReadStatus::ReadFailed;
        QTest::newRow("100 bytes, limit 100") << hundredBytes << quint64{100} << ReadStatus::Ok;
        QTest::newRow("size unknown, limit 100")
            << sizeUnknown << quint64{100} << ReadStatus::ReadFailed;
        QTest::newRow("size unknown, limit 1 MB")
            << sizeUnknown << quint64{1 << 20} << ReadStatus::Ok;
    }
    void failsToReadBeyondTheSizeLimit()
    {
        QFETCH(QString, name);
        QFETCH(quint64, sizeLimit);
        QFETCH(ReadStatus, status);
        const QString path = PathOf(name);
        if (!QDir::isAbsolutePath(name))
            QVERIFY(WriteContents(path, QByteArray(100, 'h')));
        else if (!QFileInfo::exists(path))
            QSKIP("no such file here");

        const TableFileContents contents = ReadTableFile(path, sizeLimit);
        QCOMPARE(contents.status, status);
        QCOMPARE(contents.bytes.isEmpty(), status != ReadStatus::Ok);
    }

    // A sparse file costs no disk space, so its size can be any.
    void failsToReadAFileLargerThanMemory()
    {
        constexpr qint64 OneTiB = qint64{1} << 40;
        if (TableSizeLimit() >= quint64{OneTiB})
            QSKIP("this machine may hold a terabyte");
        const QString path = m_folder->filePath(QStringLiteral("huge.txt"));
        QFile huge(path);
        if (!huge.open(QIODevice::WriteOnly) || !huge.resize(OneTiB))
            QSKIP("no sparse terabyte file here");
        huge.close();

        QCOMPARE(ReadTableFile(path).status, ReadStatus::ReadFailed);
    }

    void reportsAFailingRead()
    {
        // This process's memory opens as a file, but reading its unmapped first
        // page fails with an I/O error, for root as for anyone.
        const QString memory = QStringLiteral("/proc/self/mem");
        if (!QFileInfo::exists(memory))
            QSKIP("needs /proc/self/mem");
        QCOMPARE(ReadTableFile(memory).status, ReadStatus::ReadFailed);
    }

    // What a load followed by a save changes, in a grid of at least three
    // data columns.
    void loadAndSaveRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("full-width CR LF lines come back byte for byte")
            << QByteArray("T\xe4tel\t\xe9\t2004\r\na\t-3.25\t25%\r\n")
            << QByteArray("T\xe4tel\t\xe9\t2004\r\na\t-3.25\t25%\r\n");
        QTest::newRow("LF becomes CR LF")
            << QByteArray("a\tb\tc\nd\te\tf\n") << QByteArray("a\tb\tc\r\nd\te\tf\r\n");
        QTest::newRow("short lines padded to the width")
            << QByteArray("a\r\nb\tc\r\n") << QByteArray("a\t\t\r\nb\tc\t\r\n");
        QTest::newRow("empty line becomes tabs")
            << QByteArray("a\tb\tc\r\n\r\nd\r\n") << QByteArray("a\tb\tc\r\n\t\t\r\nd\t\t\r\n");
        QTest::newRow("last line gains its terminator")
            << QByteArray("a\tb\tc\r\nd\te\tf") << QByteArray("a\tb\tc\r\nd\te\tf\r\n");
        QTest::newRow("two terminators at the end give a line of tabs")
            << QByteArray("a\tb\tc\r\n\r\n") << QByteArray("a\tb\tc\r\n\t\t\r\n");
        QTest::newRow("lone CR is gone")
            << QByteArray("a\rb\tc\td\r\n") << QByteArray("ab\tc\td\r\n");
        QTest::newRow("text after Ctrl+Z in a line is gone")
            << QByteArray("a\x1ajunk\tx\r\nb\r\n") << QByteArray("a\t\t\r\nb\t\t\r\n");
        QTest::newRow("lines from a Ctrl+Z at a line start are gone") << QByteArray("a\r\n\x1a"
                                                                                    "b\r\nc\r\n")
                                                                      << QByteArray("a\t\t\r\n");
        QTest::newRow("final tab comes back when the grid is wider")
            << QByteArray("a\tb\t\r\n") << QByteArray("a\tb\t\r\n");
        QTest::newRow("final tab of the widest line is lost")
            << QByteArray("a\tb\tc\td\t\r\ne\r\n") << QByteArray("a\tb\tc\td\r\ne\t\t\t\r\n");
        QTest::newRow("a wider line widens every line")
            << QByteArray("a\r\nb\tc\td\te\r\n") << QByteArray("a\t\t\t\r\nb\tc\td\te\r\n");
    }
    void loadAndSaveRoundTrip()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, saved);
        const QString path = m_folder->filePath(QStringLiteral("table.txt"));
        QVERIFY(WriteContents(path, file));

        const TableFileContents contents = ReadTableFile(path);
        QCOMPARE(contents.status, ReadStatus::Ok);
        QCOMPARE(Save(TableFileWriter(), Load(contents.bytes, 3), path), WriteStatus::Ok);
        QCOMPARE(Contents(path), saved);
    }

    void writesManyRowsAcrossBlocks()
    {
        const QString path = m_folder->filePath(QStringLiteral("big.txt"));
        QByteArray expected;
        const auto rowText = [](qsizetype row) {
            return "row " + std::to_string(row) + "\t" + std::string(row % 97, 'x');
        };
        const qsizetype rowCount = 100000;
        for (qsizetype row = 0; row < rowCount; ++row)
            expected += QByteArray::fromStdString(rowText(row)) + "\r\n";

        const WriteStatus status =
            TableFileWriter().Write(path, rowCount, [&](qsizetype row, std::string& line) {
                QVERIFY(line.empty());
                line += rowText(row);
            });
        QCOMPARE(status, WriteStatus::Ok);
        QVERIFY(expected.size() > 4 << 20);
        QVERIFY(Contents(path) == expected);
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

    // Another program that holds the table open without sharing it (Windows)
    // keeps it from being read; that is no change of its content.
    void aFileThatCannotBeReadForItsDigestShowsNoChange()
    {
#ifdef Q_OS_WIN
        const QString path = m_folder->filePath(QStringLiteral("table.txt"));
        QVERIFY(WriteContents(path, OldContent));
        KnownFileVersion version;
        version.Remember(path);
        const HANDLE holder = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()),
                                          GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        QVERIFY(holder != INVALID_HANDLE_VALUE);
        QFile reader(path);
        QVERIFY(!reader.open(QIODevice::ReadOnly));
        const bool changed = version.ChangedSince(path);
        CloseHandle(holder);
        QVERIFY(!changed);
        QCOMPARE(WriteNew(path), WriteStatus::Ok);
        QVERIFY(version.ChangedSince(path));
#else
        // Reading this process's memory from its start fails for root too,
        // while its status stays as it was.
        const QString path = QStringLiteral("/proc/self/mem");
        const std::optional<FileStatus> status = StatusOf(path);
        if (!status || status->Type != FileStatus::Kind::Regular || status->Size != 0)
            QSKIP("needs /proc/self/mem");
        KnownFileVersion version;
        version.Remember(path, *status, QByteArrayView());
        QFile reader;
        QVERIFY(OpenWithoutWaiting(reader, path, QIODevice::ReadOnly));
        char byte = 0;
        QCOMPARE(reader.read(&byte, 1), qint64{-1});
        QVERIFY(!version.ChangedSince(path));
#endif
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
    // A name in the test's folder, or an absolute path as it is.
    QString PathOf(const QString& name) const
    {
        return QDir::isAbsolutePath(name) ? name : m_folder->filePath(name);
    }

    std::unique_ptr<QTemporaryDir> m_folder;
};

QTEST_GUILESS_MAIN(TestTableFile)
#include "tst_tablefile.moc"
