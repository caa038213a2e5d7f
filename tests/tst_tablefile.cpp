#include "FileContents.h"
#include "FileFixtures.h"
#include "KnownFileVersion.h"
#include "PlainGrid.h"
#include "SystemCalls.h"
#include "TableFileReader.h"
#include "TableFileWriter.h"
#include "TableRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

namespace {

// Loads bytes as the editor does into a grid of at least `dataColumns`
// data columns.
PlainGrid Load(const QByteArray& bytes, int dataColumns)
{
    PlainGrid grid(dataColumns + 1, 20, 1, 1);
    TableRules::ReadRows(grid, std::string_view(bytes.constData(), bytes.size()));
    return grid;
}

// Saves as the editor does: every row from 1 on.
WriteStatus Save(const TableFileWriter& writer, const PlainGrid& grid, const QString& path)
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

#endif

// The old content has 13 bytes and the new one 10, so a save in place that did not shorten the
// file would leave three old bytes at its end and fail the comparison.
const QByteArray OldContent = "old\tcontent\r\n";
const QByteArray NewContent = "new\r\nnew\r\n";

// Saves two rows that come out as NewContent. The callback appends the bare text, and the writer
// adds CR LF after each row.
WriteStatus WriteNew(const QString& path)
{
    return TableFileWriter().Write(path, 2, [](qsizetype, std::string& line) { line += "new"; });
}

} // namespace

class TestTableFile : public QObject {
    Q_OBJECT
private slots:
    // As the editor does, so that a pipe whose reader has gone fails a write.
    void initTestCase() { IgnoreSignalsOfFailedWrites(); }

    // Qt Test calls this before every test function and again before every data row. Assigning the
    // new folder destroys the previous QTemporaryDir, which deletes its folder with everything in
    // it. If the check fails, the test itself is not run.
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    // Puts each of the 256 byte values into the file a thousand times, 256,000 bytes in all. A
    // reader that converted line ends or stopped at NUL or Ctrl+Z would return different bytes.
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
        // Hidden files are listed as well, so a helper file left by the save would show up, and so
        // would a changed spelling of the name.
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    // An empty file is a successful read with no bytes, so callers must tell failure by the status
    // and not by empty bytes.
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
        // An absolute name is used as it stands, while the relative names below are looked up in
        // the test's folder.
        QTest::newRow("endless device") << QStringLiteral("/dev/zero");
        QTest::newRow("random device") << QStringLiteral("/dev/urandom");
        QTest::newRow("named pipe without a writer") << QStringLiteral("pipe");
        // The name itself is a link in the test's folder, so the kind of file has to be judged by
        // what the link leads to.
        QTest::newRow("link to an endless device") << QStringLiteral("zero-link");
#endif
    }
    void failsToOpen()
    {
        QFETCH(QString, name);
        // Each row gets the same folder, and on Unix the same pipe and link, although it reads
        // just one name. That leaves missing.txt as the one relative name without an entry.
        QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("folder")));
#ifndef Q_OS_WIN
        QVERIFY(MakePipe(m_folder->filePath(QStringLiteral("pipe"))));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"),
                            m_folder->filePath(QStringLiteral("zero-link"))));
        // The relative names do not depend on the machine, but an absolute one may be absent, for
        // instance in a container. Without the skip, a missing device would pass as a failed open
        // and prove nothing.
        if (QDir::isAbsolutePath(name) && !IsCharacterDevice(name))
            QSKIP("no such device here");
#endif
        // A reader that opened the pipe in the ordinary blocking way would hang here instead of
        // failing, since nobody writes to it.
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
        // This row and the next mark the boundary: the limit is inclusive, so 100 bytes fail at 99
        // and pass at 100.
        QTest::newRow("100 bytes, limit 99")
            << hundredBytes << quint64{99} << ReadStatus::ReadFailed;
        QTest::newRow("100 bytes, limit 100") << hundredBytes << quint64{100} << ReadStatus::Ok;
        // The file reports size 0 but yields more than 100 bytes, so comparing the reported size
        // with the limit is not enough. The bytes must be counted while they are read.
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
        // The relative name gets a file of exactly 100 bytes. The absolute one belongs to the
        // system and can only be looked for.
        if (!QDir::isAbsolutePath(name))
            QVERIFY(WriteContents(path, QByteArray(100, 'h')));
        else if (!QFileInfo::exists(path))
            QSKIP("no such file here");

        const TableFileContents contents = ReadTableFile(path, sizeLimit);
        QCOMPARE(contents.status, status);
        // A failed read hands back no partial content: the bytes are empty exactly in the rows
        // that expect a failure.
        QCOMPARE(contents.bytes.isEmpty(), status != ReadStatus::Ok);
    }

    // A sparse file costs no disk space, so its size can be any.
    void failsToReadAFileLargerThanMemory()
    {
        // Must be a compile-time constant: the braces in quint64{OneTiB} allow a signed value to
        // become unsigned only when the compiler can see that it fits.
        constexpr qint64 OneTiB = qint64{1} << 40;
        // Where the limit reaches a terabyte, the read would be attempted in earnest instead of
        // being refused.
        if (TableSizeLimit() >= quint64{OneTiB})
            QSKIP("this machine may hold a terabyte");
        const QString path = m_folder->filePath(QStringLiteral("huge.txt"));
        QFile huge(path);
        // Resizing sets the length without writing data. File systems that cannot hold such a
        // length refuse it, and the test is skipped.
        if (!huge.open(QIODevice::WriteOnly) || !huge.resize(OneTiB))
            QSKIP("no sparse terabyte file here");
        huge.close();

        QCOMPARE(ReadTableFile(path).status, ReadStatus::ReadFailed);
    }

    // Opening succeeds and the failure comes with the first read, so the expected status is
    // ReadFailed and not OpenFailed.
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
        // The line has as many fields as the grid has data columns, so nothing is padded. The
        // 8-bit letters and the number texts -3.25 and 25% must not be converted or reformatted on
        // the way.
        QTest::newRow("full-width CR LF lines come back byte for byte")
            << QByteArray("T\xe4tel\t\xe9\t2004\r\na\t-3.25\t25%\r\n")
            << QByteArray("T\xe4tel\t\xe9\t2004\r\na\t-3.25\t25%\r\n");
        QTest::newRow("LF becomes CR LF")
            << QByteArray("a\tb\tc\nd\te\tf\n") << QByteArray("a\tb\tc\r\nd\te\tf\r\n");
        // A saved line has one tab fewer than there are data columns. With three columns, a single
        // field is followed by two tabs, and an empty line becomes two tabs alone.
        QTest::newRow("short lines padded to the width")
            << QByteArray("a\r\nb\tc\r\n") << QByteArray("a\t\t\r\nb\tc\t\r\n");
        QTest::newRow("empty line becomes tabs")
            << QByteArray("a\tb\tc\r\n\r\nd\r\n") << QByteArray("a\tb\tc\r\n\t\t\r\nd\t\t\r\n");
        QTest::newRow("last line gains its terminator")
            << QByteArray("a\tb\tc\r\nd\te\tf") << QByteArray("a\tb\tc\r\nd\te\tf\r\n");
        // The first terminator ends the line of text and the second ends an empty line, which is
        // kept as a row.
        QTest::newRow("two terminators at the end give a line of tabs")
            << QByteArray("a\tb\tc\r\n\r\n") << QByteArray("a\tb\tc\r\n\t\t\r\n");
        QTest::newRow("lone CR is gone")
            << QByteArray("a\rb\tc\td\r\n") << QByteArray("ab\tc\td\r\n");
        QTest::newRow("text after Ctrl+Z in a line is gone")
            << QByteArray("a\x1ajunk\tx\r\nb\r\n") << QByteArray("a\t\t\r\nb\t\t\r\n");
        // The literal is split after \x1a because b is a hexadecimal digit and would otherwise
        // become part of the escape.
        QTest::newRow("lines from a Ctrl+Z at a line start are gone") << QByteArray("a\r\n\x1a"
                                                                                    "b\r\nc\r\n")
                                                                      << QByteArray("a\t\t\r\n");
        // The final tab adds no field, so the line fills two of the three columns. Padding the
        // third column on saving puts the tab back.
        QTest::newRow("final tab comes back when the grid is wider")
            << QByteArray("a\tb\t\r\n") << QByteArray("a\tb\t\r\n");
        // Here the four fields widen the grid to exactly four data columns. The empty field after
        // the last tab is not counted, so d fills the last column and no tab follows it.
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
        // The save goes over the very file that was loaded, which works because contents already
        // holds all its bytes in memory. The 3 is the width that the padding in the data rows is
        // based on.
        QCOMPARE(Save(TableFileWriter(), Load(contents.bytes, 3), path), WriteStatus::Ok);
        QCOMPARE(Contents(path), saved);
    }

    // A load fills the grid 65,536 rows at a time: a table of as many rows,
    // and one of a row more, whose last line is the widest.
    void readsRowsAcrossParts_data()
    {
        QTest::addColumn<int>("lineCount");
        QTest::newRow("65,536 lines") << 65536;
        QTest::newRow("65,537 lines") << 65537;
    }
    void readsRowsAcrossParts()
    {
        QFETCH(int, lineCount);
        QByteArray bytes;
        QByteArray saved;
        for (int line = 0; line < lineCount - 1; ++line) {
            bytes += QByteArray::number(line) + "\r\n";
            saved += QByteArray::number(line) + "\t\r\n";
        }
        const QByteArray last = QByteArray::number(lineCount - 1) + "\tlast\r\n";
        bytes += last;
        saved += last;

        const PlainGrid grid = Load(bytes, 1);
        QCOMPARE(grid.Data().RowCount(), lineCount + 1);
        QCOMPARE(grid.Data().ColCount(), 3);
        const QString path = m_folder->filePath(QStringLiteral("rows.txt"));
        QCOMPARE(Save(TableFileWriter(), grid, path), WriteStatus::Ok);
        QVERIFY(Contents(path) == saved);
    }

    void writesManyRowsAcrossBlocks()
    {
        const QString path = m_folder->filePath(QStringLiteral("big.txt"));
        QByteArray expected;
        // Each row carries its own number, so lost, doubled or swapped rows show. The run of x
        // grows from 0 to 96 and starts over, which makes line ends fall at changing places within
        // the blocks.
        const auto rowText = [](qsizetype row) {
            return "row " + std::to_string(row) + "\t" + std::string(row % 97, 'x');
        };
        const qsizetype rowCount = 100000;
        for (qsizetype row = 0; row < rowCount; ++row)
            expected += QByteArray::fromStdString(rowText(row)) + "\r\n";

        const WriteStatus status =
            TableFileWriter().Write(path, rowCount, [&](qsizetype row, std::string& line) {
                // The writer must hand over an empty line for every row, so that a callback may
                // simply append. A failure here leaves just the callback, but it still marks the
                // test as failed.
                QVERIFY(line.empty());
                line += rowText(row);
            });
        QCOMPARE(status, WriteStatus::Ok);
        // Guards the purpose of the test: the rows add up to 5,988,575 bytes, well over 4 MiB, so
        // the text cannot fit into one block of 1 MiB.
        QVERIFY(expected.size() > 4 << 20);
        QVERIFY(Contents(path) == expected);
    }

    // Up to 16 MB, a file's content tells whether another program changed
    // it behind a status that looks the same; past that, only the status
    // change time tells, which also changes with a new name or new mode bits.
    void theContentTellsAChangeUpTo16MB_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("otherContent");
        QTest::addColumn<bool>("changed");
        constexpr qsizetype limit = qsizetype{16} << 20;
        QTest::newRow("16 MB, the same content") << limit << false << false;
        QTest::newRow("16 MB, another content") << limit << true << true;
        QTest::newRow("a byte more, the same content") << limit + 1 << false << true;
    }
    void theContentTellsAChangeUpTo16MB()
    {
        QFETCH(qsizetype, size);
        QFETCH(bool, otherContent);
        QFETCH(bool, changed);
        const QString path = m_folder->filePath(QStringLiteral("table.txt"));
        QByteArray content(size, 'x');
        QVERIFY(WriteContents(path, content));
        if (otherContent)
            content.back() = 'y';
        // Only the status change time differs from the file's.
        FileStatus status = *StatusOf(path);
        ++status.ChangedNs;

        KnownFileVersion version;
        version.Remember(path, status, content);
        QCOMPARE(version.ChangedSince(path), changed);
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

private:
    // A name in the test's folder, or an absolute path as it is.
    QString PathOf(const QString& name) const
    {
        return QDir::isAbsolutePath(name) ? name : m_folder->filePath(name);
    }

    // Held by pointer so that init() can put a new folder in place of the old one. The last folder
    // is deleted together with this object.
    std::unique_ptr<QTemporaryDir> m_folder;
};

// Provides a QCoreApplication without any GUI. The .moc file has to be included below because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestTableFile)
#include "tst_tablefile.moc"
