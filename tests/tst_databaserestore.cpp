#include "DatabaseRestore.h"
#include "FileContents.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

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
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        QVERIFY(WriteContents(Path("source"), SourceContent));
        QVERIFY(WriteContents(Path("target"), OldTargetContent));
        QVERIFY(WriteContents(Path("readonly"), OldTargetContent));
        QVERIFY(QFile::setPermissions(Path("readonly"), ReadOnlyForAll));
        QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("folder")));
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
        QTest::newRow("read-only for all")
            << ReadOnlyForAll << (ReadOnlyForAll | QFileDevice::WriteOwner);
        const QFileDevice::Permissions mixed =
            QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup;
        QTest::newRow("others' bits kept") << mixed << (mixed | QFileDevice::WriteOwner);
        const QFileDevice::Permissions writable = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        QTest::newRow("already writable") << writable << writable;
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
        QVERIFY(CopyReplacing(Path("source"), m_folder->filePath(target)));
        QCOMPARE(Contents(m_folder->filePath(target)), SourceContent);
        QCOMPARE(Contents(Path("source")), SourceContent);
    }

    void copiesLargeFiles()
    {
        QByteArray large;
        for (int block = 0; block < 5000; ++block)
            large += QByteArray::number(block).repeated(200);
        QVERIFY(large.size() > 3 << 20);
        QVERIFY(WriteContents(Path("source"), large));

        QVERIFY(CopyReplacing(Path("source"), Path("target")));
        QVERIFY(Contents(Path("target")) == large);
    }

    void afterMakeOwnerWritableTheCopySucceeds()
    {
        QVERIFY(!CopyReplacing(Path("source"), Path("readonly")));
        MakeOwnerWritable(Path("readonly"));
        QVERIFY(CopyReplacing(Path("source"), Path("readonly")));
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
    }
    void failedCopyChangesNothing()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        const QStringList entriesBefore = Entries();

        QVERIFY(!CopyReplacing(m_folder->filePath(source), m_folder->filePath(target)));
        QCOMPARE(Contents(Path("target")), OldTargetContent);
        QCOMPARE(Contents(Path("readonly")), OldTargetContent);
        QVERIFY(QFileInfo(Path("folder")).isDir());
        QCOMPARE(Entries(), entriesBefore);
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

        QVERIFY(!CopyReplacing(memory, Path("target")));
        QCOMPARE(Contents(Path("target")), OldTargetContent);
        QCOMPARE(Entries(), entriesBefore);
    }

private:
    QString Path(const char* name) const { return m_folder->filePath(QLatin1StringView(name)); }
    QStringList Entries() const
    {
        return QDir(m_folder->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    std::unique_ptr<QTemporaryDir> m_folder;
};

QTEST_GUILESS_MAIN(TestDatabaseRestore)
#include "tst_databaserestore.moc"
