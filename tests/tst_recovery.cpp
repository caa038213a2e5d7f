/*
 * Tests how a table's unsaved changes are kept in a journal on disk and offered again at the next
 * start. Near the top are helpers: letters stand for edit steps, a session ties a document to its
 * journal in a temporary folder, and a flushed copy of that journal plays the one a dead editor
 * left. The tests work upwards from there, from the journal's bytes to the rebuilt table, the lock
 * and the removal, and then to the main form's questions. The form tests queue their answers
 * first, because the questions are asked and answered inside OfferRecovery.
 */
#include "BlockText.h"
#include "CellFinder.h"
#include "ComparisonEdits.h"
#include "FileContents.h"
#include "JournalWriter.h"
#include "MainForm.h"
#include "MainFormHarness.h"
#include "NativeFileNames.h"
#include "OldContentBackup.h"
#include "RecoveryFolder.h"
#include "RecoveryJournalFormat.h"
#include "SelectionModification.h"
#include "SystemCalls.h"
#include "TableChange.h"
#include "TableDocument.h"
#include "TableJournal.h"
#include "UndoHistory.h"
#include "UnsavedTable.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Two fixed columns and two fixed rows: the data starts at column 2, row 2.
const QByteArray ItemsTable = "Name\tAttack\tNote\r\n"
                              "Sword\t12\tsharp\r\n"
                              "Axe\t20\t\r\n"
                              "Bow\t8\tx\r\n"
                              "Club\t5\tblunt\r\n"
                              "Spear\t14\tlong\r\n"
                              "Dagger\t3\tshort\r\n";

// Every cell of the table's rows and columns, a row to a line, joined by '|'.
QByteArray Cells(const TableDocument& document)
{
    const GridData& data = document.Data();
    QByteArray text;
    // Row 0 and column 0 are skipped, as the file's own text starts at (1, 1): for ItemsTable the
    // result begins with "Name|Attack|Note|". The loops run to the grid's full size, so two tables
    // give the same text only if their widths and row counts agree too, not just their filled
    // cells.
    for (int row = 1; row < data.RowCount(); ++row) {
        for (int col = 1; col < data.ColCount(); ++col) {
            const std::string_view cell = data.Cell(col, row);
            text += QByteArray(cell.data(), qsizetype(cell.size())) + '|';
        }
        text += '\n';
    }
    return text;
}

// One step of a user's session, by letter: E Edit Cell, M Modify, P Paste
// past the last row, D Delete, I Insert Row, U Duplicate Row, R Delete Rows,
// X Cut, A Replace All, z Undo, y Redo, s Save; o sorts the rows shown by
// the second column, descending, and F shows the file's order again. The
// cell commands work on the rows as shown, the row commands in file order.
void Do(TableDocument& document, char step, int& counter)
{
    // Both are taken before the step. The row commands I, U and R get the table in file order, the
    // cell commands get it as shown, and the two differ after 'o'.
    const GridData& file = document.Data();
    const ShownTable data = document.View();
    // The last row's index, for ItemsTable as loaded 7: row 1 holds the column names, Sword is row
    // 2 and Dagger row 7.
    const int last = data.RowCount() - 1;
    switch (step) {
    case 'E':
        // The counter makes the text of each edit differ ("edit 1", "edit 2"), so a second E in
        // the same session is a real change of the cell. With ItemsTable in file order the cell
        // (3, 3) is Axe's empty Note.
        document.Apply(CellEdits::EditCell(data, 3, 3, "edit " + std::to_string(++counter)));
        return;
    case 'o':
        document.SortRows(2, SortDirection::Descending);
        return;
    case 'F':
        document.ShowFileOrder();
        return;
    case 'M': {
        // A rectangle is given as left, top, right, bottom: here column 2 from the first data row
        // to the last. Its numbers are multiplied by 3, so Sword's 12 becomes 36.
        const TGridRect block{2, 2, 2, last};
        document.Apply(CellEdits::Modify(
            data, block,
            *SelectionModification::Compute(data, block, ModifyOperationType::Multiply, 3)));
        return;
    }
    case 'P':
        // Three lines are pasted from the row before the last, so two land on rows that exist and
        // the third needs a new row. With ItemsTable, Spear gets 1 and 2, Dagger 3 and 4, and the
        // added row 5 and 6.
        document.Apply(CellEdits::Paste(data, {2, last - 1, 2, last - 1},
                                        BlockText::Split("1\t2\n3\t4\n5\t6\n")));
        return;
    case 'D':
        document.Apply(CellEdits::Delete(data, {2, 3, 3, 3}));
        return;
    case 'I':
        document.Apply(CellEdits::InsertRows(file, {1, 3, 1, 4}));
        return;
    case 'U':
        document.Apply(CellEdits::DuplicateRows(file, {1, 2, 1, 3}));
        return;
    case 'R':
        // Rows 4 and 5, which are Bow and Club in the table as loaded. Axe in row 3, which E
        // edits, stays.
        document.Apply(CellEdits::DeleteRows(file, {1, 4, 1, 5}));
        return;
    case 'X':
        document.Apply(CellEdits::Cut(data, {3, 2, 3, 4}));
        return;
    case 'A':
        document.Apply(CellEdits::Replace(data, {0, 0, data.ColCount() - 1, last},
                                          CellFinder(QStringLiteral("1"), {}), "one"));
        return;
    case 'z':
        document.Undo();
        return;
    case 'y':
        document.Redo();
        return;
    case 's':
        // A failed check leaves only this helper, not the test that called it. The test is still
        // marked as failed, but its next lines run.
        QCOMPARE(int(document.Save()), int(WriteStatus::Ok));
        return;
    }
    // A letter without a case fails the test, so a mistyped step string cannot pass as a shorter
    // session.
    QFAIL("no such step");
}

// The encoded change as a QByteArray, the type a journal record holds. The size is passed along,
// so a zero byte in the encoding does not end the copy early.
QByteArray ChangeBytes(const TableChange& change)
{
    const std::string bytes = change.Encode();
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// A change that uses both halves of the format, inserted rows and changed cells, with the awkward
// values among them: an empty cell, a row without cells, a cell of 300 characters, whose length
// does not fit in one byte, and a cell with a tab and a byte that is not valid UTF-8 by itself.
TableChange SampleChange()
{
    TableChange change;
    change.kind = 3;
    change.area = {1, 4, 5, 6};
    change.rows = TableChange::Rows::Insert;
    change.row = 4;
    change.insertedRows = {{"Wolf", "", "12%"}, {}, {std::string(300, 'x')}};
    change.cells = {{2, 4, "7"}, {3, 4, ""}, {2, 9, "\xE4\t"}};
    return change;
}

// A header with its fields filled in. The path has a letter outside ASCII, and the two file times
// lie a tenth of a second apart, so a reader that mixed them up would fail the comparison.
JournalHeader SampleHeader()
{
    JournalHeader header;
    header.tableFile = QStringLiteral("/games/Skarrow/Res/Database/Creatures \u00e4.txt");
    header.colCount = 20;
    FileStatus status;
    status.Type = FileStatus::Kind::Regular;
    status.Size = 929;
    status.ModifiedNs = 1'700'000'000'123'456'789;
    status.ChangedNs = 1'700'000'000'223'456'789;
    status.Device = 2049;
    status.Inode = 1234567;
    header.fileStatus = status;
    header.fileDigest = QByteArray(32, '\x5a');
    header.startedMs = 1'700'000'000'000;
    return header;
}

// A journal of the header and three records, and where its last record begins.
struct SampleJournal {
    SampleJournal()
    {
        bytes = RecoveryJournalFormat::Start(SampleHeader());
        for (int i = 0; i < 3; ++i) {
            // The records differ in time and in row (4, 5 and 6), so records read in the wrong
            // order would not match. They must still come out equally long, because
            // damagedRecordEndsTheJournal finds their starts by multiplying one record's size.
            TableChange change = SampleChange();
            change.row += i;
            records.push_back({1'700'000'000'000 + i, ChangeBytes(change)});
            // Noted before each append, so after the loop it is the start of the third record,
            // which is also the end of a whole journal of two.
            lastRecordAt = bytes.size();
            bytes += RecoveryJournalFormat::Record(records.back());
        }
    }

    QByteArray bytes;
    std::vector<JournalRecord> records;
    qsizetype lastRecordAt = 0;
};

// Checks that exactly the first count of the kept records were read, in their order, with the same
// times and change bytes.
void CompareRecords(const std::vector<JournalRecord>& read, const std::vector<JournalRecord>& kept,
                    std::size_t count)
{
    // Must come first: a failed comparison returns here, before the loop indexes past the end of
    // what was read.
    QCOMPARE(read.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        QCOMPARE(read[i].timeMs, kept[i].timeMs);
        QCOMPARE(read[i].change, kept[i].change);
    }
}

// A table in a folder of its own, open in a document that keeps its journal
// in the folder's "recovery" folder, as a running editor does.
struct Session {
    explicit Session(const QByteArray& table = ItemsTable)
    {
        WriteContents(path, table);
        // Kept in a field because a constructor has no way to stop the test. A test that wants to
        // be sure of the load checks it itself.
        loaded = document.Load(path) == LoadStatus::Loaded;
    }

    // The journals in the folder, including the one this session still holds locked; the lock
    // files beside them are not counted.
    QStringList Journals() const { return RecoveryFolder::Journals(journals); }

    // The order of these fields matters. They are made from top to bottom, so the folder exists
    // before the paths in it and the document before the journal that watches it. They are
    // destroyed from bottom to top, so the journal ends while its document and folder are still
    // there.
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("items.txt"));
    QString journals = folder.filePath(QStringLiteral("recovery"));
    TableDocument document;
    TableJournal journal{document, journals};
    bool loaded = false;
};

// A copy of the session's journal, as one left by an editor that ended
// without closing it: nobody holds its lock.
QString LeaveJournal(Session& session, const QString& name = QStringLiteral("left.journal"))
{
    // The flush puts the changes made so far on disk before the file is copied. An empty string is
    // returned when it fails.
    if (!session.journal.Flush())
        return {};
    const QString left = session.journals + QLatin1Char('/') + name;
    // QFile::copy does not overwrite, so a second copy in the same session needs another name. The
    // copy has no lock of its own, while the session goes on holding the original in the same
    // folder.
    return QFile::copy(session.journal.Path(), left) ? left : QString();
}

// The session's table with one cell edited, left in a journal as an editor
// that ended without closing it leaves it; the journal's path.
QString LeaveEditedJournal(Session& session)
{
    int counter = 0;
    Do(session.document, 'E', counter);
    return LeaveJournal(session);
}

} // namespace

// The recovery journal of unsaved changes: its bytes, what it keeps of
// every kind of edit, undo and redo, when it is removed, its lock, and the
// questions the editor asks at start about what another run left.
class TestRecovery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Nothing here may touch the real user's data.
        QStandardPaths::setTestModeEnabled(true);
    }

    // A round trip of a whole journal: header and three records come back as written, and nothing
    // is reported as torn.
    void journalReadsBackItsHeaderAndRecords()
    {
        const SampleJournal journal;
        const JournalContents read = RecoveryJournalFormat::Read(journal.bytes);
        QCOMPARE(int(read.status), int(JournalContents::Status::Read));
        QVERIFY(!read.tornTail);
        const JournalHeader header = SampleHeader();
        QCOMPARE(read.header.tableFile, header.tableFile);
        QCOMPARE(read.header.colCount, header.colCount);
        QVERIFY(read.header.fileStatus.has_value());
        QCOMPARE(read.header.fileStatus->Size, header.fileStatus->Size);
        QCOMPARE(read.header.fileStatus->ModifiedNs, header.fileStatus->ModifiedNs);
        QCOMPARE(read.header.fileStatus->ChangedNs, header.fileStatus->ChangedNs);
        QCOMPARE(read.header.fileStatus->Inode, header.fileStatus->Inode);
        QCOMPARE(read.header.fileDigest, header.fileDigest);
        QCOMPARE(read.header.startedMs, header.startedMs);
        CompareRecords(read.records, journal.records, 3);
    }

    // The file's status and digest are optional and must come back as absent, not as zeros. It
    // also shows that a journal of a header alone is readable and has no records.
    void journalWithoutFileVersionReadsBack()
    {
        JournalHeader header = SampleHeader();
        header.fileStatus.reset();
        header.fileDigest.clear();
        const JournalContents read =
            RecoveryJournalFormat::Read(RecoveryJournalFormat::Start(header));
        QCOMPARE(int(read.status), int(JournalContents::Status::Read));
        QVERIFY(!read.header.fileStatus.has_value());
        QVERIFY(read.header.fileDigest.isEmpty());
        QVERIFY(read.records.empty());
    }

    // A crash or a power cut may end the journal anywhere in its last record.
    void tornLastRecordIsLeftOut()
    {
        const SampleJournal journal;
        // Starts one byte into the last record, as a cut exactly at its start leaves a whole
        // journal of two records, checked below. From there on, whatever length is left, the first
        // two records are read and the tail is reported as torn.
        for (qsizetype size = journal.lastRecordAt + 1; size < journal.bytes.size(); ++size) {
            const JournalContents read = RecoveryJournalFormat::Read(journal.bytes.first(size));
            QCOMPARE(int(read.status), int(JournalContents::Status::Read));
            QVERIFY2(read.tornTail, qPrintable(QString::number(size)));
            CompareRecords(read.records, journal.records, 2);
        }
        const JournalContents whole =
            RecoveryJournalFormat::Read(journal.bytes.first(journal.lastRecordAt));
        QVERIFY(!whole.tornTail);
        CompareRecords(whole.records, journal.records, 2);
    }

    void damagedRecordEndsTheJournal_data()
    {
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("offset"); // into the record: its size, CRC, time or change
        QTest::addColumn<int>("recordsRead");
        // Reading stops at the first record that fails its check, and the intact ones after it are
        // dropped too: damage in the first record leaves none of the three. Later changes name
        // rows as the earlier ones left them, so they could not be made without those.
        QTest::newRow("first record's change") << 0 << 20 << 0;
        QTest::newRow("second record's time") << 1 << 9 << 1;
        QTest::newRow("second record's CRC") << 1 << 5 << 1;
        QTest::newRow("last record's size") << 2 << 0 << 2;
        QTest::newRow("last record's last byte") << 2 << -1 << 2;
    }
    void damagedRecordEndsTheJournal()
    {
        QFETCH(int, record);
        QFETCH(int, offset);
        QFETCH(int, recordsRead);
        const SampleJournal journal;
        const qsizetype recordSize = journal.bytes.size() - journal.lastRecordAt;
        // The three records are equally long, so their starts are counted back from the end. For a
        // journal of N bytes and records of R, record 0 starts at N - 3R, record 1 at N - 2R and
        // record 2 at N - R.
        const qsizetype start = journal.bytes.size() - (3 - record) * recordSize;
        QByteArray bytes = journal.bytes;
        // A negative offset counts from the end of the record: -1 in record 2 is start + R - 1,
        // the last byte of the journal.
        const qsizetype at = offset >= 0 ? start + offset : start + recordSize + offset;
        // Flips one bit, so the byte is sure to differ from what it was, whatever its value.
        bytes[at] = char(bytes[at] ^ 0x10);

        const JournalContents read = RecoveryJournalFormat::Read(bytes);
        // Damage among the records does not make the journal unreadable; what comes before it is
        // still handed out.
        QCOMPARE(int(read.status), int(JournalContents::Status::Read));
        QVERIFY(read.tornTail);
        CompareRecords(read.records, journal.records, std::size_t(recordsRead));
    }

    // Unlike damage in a record, damage in the header leaves nothing to recover: without it the
    // reader does not know which table the changes belong to. The journal starts with a mark of 8
    // bytes, so the version is the byte at index 8, and the first 8 bytes alone are a mark with no
    // header after it.
    void unreadableJournals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray start = RecoveryJournalFormat::Start(SampleHeader());
        QByteArray otherVersion = start;
        otherVersion[8] = char(RecoveryJournalFormat::Version + 1);
        QByteArray otherMark = start;
        otherMark[0] = 'd';
        QByteArray damagedHeader = start;
        damagedHeader[20] = char(damagedHeader[20] ^ 1);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another version") << otherVersion;
        QTest::newRow("not a journal") << otherMark;
        QTest::newRow("torn header") << start.first(start.size() - 1);
        QTest::newRow("damaged header") << damagedHeader;
        QTest::newRow("the mark alone") << start.first(8);
    }
    void unreadableJournals()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(int(RecoveryJournalFormat::Read(bytes).status),
                 int(JournalContents::Status::Unreadable));
    }

    void crcIsTheStandardOne()
    {
        // The check value of CRC-32 (zlib, PNG, Ethernet).
        QCOMPARE(RecoveryJournalFormat::Crc32("123456789"), 0xCBF43926U);
        // CRC-32 starts from all ones and inverts its result at the end, so no input at all gives
        // 0.
        QCOMPARE(RecoveryJournalFormat::Crc32(""), 0U);
    }

    void changeEncodesAndDecodes()
    {
        const TableChange change = SampleChange();
        const std::string bytes = change.Encode();
        // Decode returns an optional, which equals a value only if it holds one. The check
        // therefore also fails when nothing was decoded.
        QVERIFY(TableChange::Decode(bytes) == change);
        // The other direction: removed rows are told by their first row and a count, without their
        // contents.
        TableChange removal;
        removal.rows = TableChange::Rows::Remove;
        removal.row = 3;
        removal.count = 2;
        QVERIFY(TableChange::Decode(removal.Encode()) == removal);
        // A change cut short, or with bytes after it, is none.
        for (std::size_t size = 0; size < bytes.size(); ++size)
            QVERIFY2(!TableChange::Decode(std::string_view(bytes).substr(0, size)),
                     qPrintable(QString::number(size)));
        // Adds one real zero byte to the string. The decoder must use up its input to the last
        // byte.
        QVERIFY(!TableChange::Decode(bytes + '\0'));
    }

    // A recovered step is undone under its own command's name, whichever it is.
    void recoveredStepKeepsItsKind_data()
    {
        QTest::addColumn<int>("kind");
        // Runs over the numbers from 0 to PasteByNames, so a kind numbered after that one is
        // tested only when this bound is moved.
        for (int kind = 0; kind <= int(CellChangeKind::PasteByNames); ++kind)
            QTest::addRow("kind %d", kind) << kind;
    }
    void recoveredStepKeepsItsKind()
    {
        QFETCH(int, kind);
        Session session;
        TableChange change;
        change.kind = kind;
        change.area = {3, 3, 3, 3};
        change.cells.push_back({3, 3, "recovered"});
        // Recovered only builds the edit from the journal's change and the table it is meant for;
        // nothing is applied here.
        const std::optional<CellEdit> edit = CellEdits::Recovered(session.document.Data(), change);
        QVERIFY(edit.has_value());
        QCOMPARE(int(edit->kind), kind);
    }

    // Whatever the user did since the table was loaded or saved, the table
    // on disk with the journal's changes made again is the table the user
    // had; undoing every recovered step gives the file back.
    void journalRebuildsTheUnsavedTable_data()
    {
        QTest::addColumn<QByteArray>("steps");
        // Each string is a session for Do and must end with the document modified, or there is no
        // journal left to read.
        QTest::newRow("one edit of each kind") << QByteArray("EMPDIURXA");
        QTest::newRow("undo and redo between") << QByteArray("EMzPIzzyUyRz");
        // The save puts the three steps into the file and the undos then take them out of the
        // document. The journal has to hold the way back from the saved file, although the steps
        // themselves were made before the save.
        QTest::newRow("undo past a save") << QByteArray("EMPszzz");
        QTest::newRow("rows removed, duplicated, undone") << QByteArray("RUzRzIA");
        QTest::newRow("edits after a save") << QByteArray("PDsMXEA");
        // "Ez" comes back to the saved table, which removes the journal, and M then has to begin a
        // new one that knows nothing of the first edit.
        QTest::newRow("back to the saved table and on") << QByteArray("EzMEz");
        QTest::newRow("undo of an insert with cells") << QByteArray("PMz");
        // Cells are changed at the places shown after sorting, but the recovered document below is
        // loaded in file order and compared in file order. The journal must therefore name the
        // file's rows, not the shown ones.
        QTest::newRow("edits in a sorted view") << QByteArray("oEMDXAz");
        QTest::newRow("sorted, then file order again") << QByteArray("oEMFIUPz");
    }
    void journalRebuildsTheUnsavedTable()
    {
        QFETCH(QByteArray, steps);
        Session session;
        QVERIFY(session.loaded);
        int counter = 0;
        for (const char step : steps)
            Do(session.document, step, counter);
        QVERIFY(session.document.IsModified());
        QVERIFY(session.journal.Flush());
        // One journal per document, even if the steps made it, removed it and made it again.
        QCOMPARE(session.Journals(), QStringList{session.journal.Path()});

        const std::optional<UnsavedTable> unsaved = UnsavedTable::Read(session.journal.Path());
        QVERIFY(unsaved.has_value());
        QCOMPARE(unsaved->TableFile(), session.path);
        // A save among the steps has rewritten the file, so the journal must carry the state of
        // the file as last saved, not as first loaded.
        QVERIFY(!unsaved->FileChanged());
        // A fresh document loaded from disk stands for the next start of the editor.
        TableDocument recovered;
        QCOMPARE(int(recovered.Load(session.path)), int(LoadStatus::Loaded));
        // Read from the loaded file and not taken from ItemsTable, as the steps with an 's' have
        // changed what is on disk.
        const QByteArray onDisk = Cells(recovered);
        QVERIFY(unsaved->ApplyTo(recovered));
        QCOMPARE(Cells(recovered), Cells(session.document));
        QVERIFY(recovered.IsModified());

        // The recovered changes are ordinary undo steps. With the last one undone, the document
        // has the file's content and counts as unmodified again.
        while (recovered.History().CanUndo())
            recovered.Undo();
        QCOMPARE(Cells(recovered), onDisk);
        QVERIFY(!recovered.IsModified());
    }

    // Restore Removed Rows puts rows back at two places in one step, and its
    // undo takes them out again: the journal makes both again.
    void journalRebuildsRowsAtSeveralPlaces_data()
    {
        QTest::addColumn<bool>("undone");
        QTest::newRow("restored") << false;
        QTest::newRow("restore undone") << true;
    }
    void journalRebuildsRowsAtSeveralPlaces()
    {
        QFETCH(bool, undone);
        Session session;
        // The session's table with two rows more: Mace before Axe and Sling after Dagger. Compared
        // with it, the session's table lacks rows at two places that do not touch.
        const QString original = session.folder.filePath(QStringLiteral("original.txt"));
        QVERIFY(WriteContents(
            original,
            QByteArray(ItemsTable).replace("Axe", "Mace\t9\t\r\nAxe").append("Sling\t2\tx\r\n")));
        // Has to succeed first, because the restore below dereferences the comparison it makes.
        QCOMPARE(int(session.document.CompareWith(original)), int(LoadStatus::Loaded));
        int counter = 0;
        // An edit before the restore, so the journal has to rebuild the restore on top of an
        // earlier change. Its row 3 is also where Mace goes in, which moves the edited Axe down by
        // one.
        Do(session.document, 'E', counter);
        QVERIFY(session.document.Apply(ComparisonEdits::RestoreRemovedRows(
            session.document.Data(), *session.document.Comparison())));
        if (undone)
            session.document.Undo();
        QVERIFY(session.journal.Flush());

        const std::optional<UnsavedTable> unsaved = UnsavedTable::Read(session.journal.Path());
        QVERIFY(unsaved.has_value());
        TableDocument recovered;
        QCOMPARE(int(recovered.Load(session.path)), int(LoadStatus::Loaded));
        QVERIFY(unsaved->ApplyTo(recovered));
        QCOMPARE(Cells(recovered), Cells(session.document));
        QCOMPARE(recovered.Data().RowCount(), session.document.Data().RowCount());
    }

    // The grid never narrows: a table opened after a wider one can be edited
    // in columns past its own, and is saved that wide.
    void journalKeepsTheGridsWidth()
    {
        Session session;
        const QString wide = session.folder.filePath(QStringLiteral("wide.txt"));
        // "Name", 29 tabs and "1" make 30 fields, so the grid grows to at least column 30, and
        // column 25 can be edited after the small table is loaded into the same document.
        QVERIFY(WriteContents(wide, "Name" + QByteArray(29, '\t') + "1\r\n"));
        QCOMPARE(int(session.document.Load(wide)), int(LoadStatus::Loaded));
        QCOMPARE(int(session.document.Load(session.path)), int(LoadStatus::Loaded));
        session.document.Apply(CellEdits::EditCell(session.document.Data(), 25, 3, "far"));
        const std::optional<UnsavedTable> unsaved = UnsavedTable::Read(LeaveJournal(session));

        TableDocument recovered;
        QCOMPARE(int(recovered.Load(session.path)), int(LoadStatus::Loaded));
        // Makes sure that column 25 does not exist here yet. Otherwise the edit would fit without
        // any widening and the test would prove nothing.
        QVERIFY(recovered.Data().ColCount() < 26);
        QVERIFY(unsaved->ApplyTo(recovered));
        // ApplyTo has to widen the grid to the width it had in the session, not just as far as the
        // edited column.
        QCOMPARE(recovered.Data().ColCount(), session.document.Data().ColCount());
        QCOMPARE(Cells(recovered), Cells(session.document));
    }

    void summaryCountsWhatDiffersFromTheFile()
    {
        Session session;
        int counter = 0;
        for (const char step : QByteArray("EEPDz"))
            Do(session.document, step, counter);
        // Summarize needs the table still on disk, since it counts the difference between the file
        // and the rebuilt table, not the steps taken.
        const std::optional<UnsavedTable> unsaved = UnsavedTable::Read(LeaveJournal(session));
        QVERIFY(unsaved.has_value());
        const std::optional<UnsavedTable::Summary> summary = unsaved->Summarize();
        QVERIFY(summary.has_value());
        // Cell (3, 3) edited twice; the paste over Spear and Dagger changes
        // three cells (Dagger's 3 stays) and adds a row for its last line;
        // the Delete was undone.
        QCOMPARE(summary->cells, std::size_t(4));
        QCOMPARE(summary->addedRows, 1);
        QCOMPARE(summary->removedRows, 0);
    }

    void journalTellsAChangedFile()
    {
        Session session;
        const QString left = LeaveEditedJournal(session);
        QVERIFY(!UnsavedTable::Read(left)->FileChanged());
        // "Axt" is as long as "Axe", so the file's size stays the same and cannot be what gives
        // the change away.
        QVERIFY(WriteContents(session.path, QByteArray(ItemsTable).replace("Axe", "Axt")));
        QVERIFY(UnsavedTable::Read(left)->FileChanged());
    }

    // A Save As that failed names the table's next file, but its unsaved
    // changes still start from the file it was loaded from.
    void journalAfterAFailedSaveAsNamesTheLoadedFile()
    {
        Session session;
        // The folder "missing" does not exist, so the file cannot be created there.
        const QString nowhere = session.folder.filePath(QStringLiteral("missing/items.txt"));
        session.document.SetFileName(nowhere);
        QCOMPARE(int(session.document.Save()), int(WriteStatus::CreateFailed));
        // The failed save leaves the new name in place, so the journal cannot simply take the
        // document's current name for the file its changes start from.
        QCOMPARE(session.document.FileName(), nowhere);
        const std::optional<UnsavedTable> unsaved = UnsavedTable::Read(LeaveEditedJournal(session));
        QVERIFY(unsaved.has_value());
        QCOMPARE(unsaved->TableFile(), session.path);
        QVERIFY(!unsaved->FileChanged());
    }

    void changeThatDoesNotFitIsLeftOut()
    {
        Session session;
        int counter = 0;
        for (const char step : QByteArray("PE"))
            Do(session.document, step, counter);
        const std::optional<UnsavedTable> unsaved = UnsavedTable::Read(LeaveJournal(session));
        // The file loses its last rows: the pasted cells' rows are there,
        // the edit's are not.
        QVERIFY(WriteContents(session.path, ItemsTable.first(ItemsTable.indexOf("Club"))));
        TableDocument recovered;
        QCOMPARE(int(recovered.Load(session.path)), int(LoadStatus::Loaded));
        // The file now ends with Bow in row 4. The cell edited in row 3 still has its place, but
        // the pasted cells in rows 6 and 7 have none, and ApplyTo reports that by returning false.
        QVERIFY(!unsaved->ApplyTo(recovered));
    }

    void journalIsRemovedWhenNothingIsUnsaved_data()
    {
        QTest::addColumn<QByteArray>("steps");
        QTest::addColumn<QString>("then");
        // The first step runs before the journal is checked for, the rest after it, and the last
        // column is what is done then; an empty one adds nothing. Opening a table or closing it
        // drops the changes without saving and so ends the journal as a save does.
        QTest::newRow("saved") << QByteArray("EMs") << QString();
        QTest::newRow("undone to the saved table") << QByteArray("EMzz") << QString();
        QTest::newRow("another table opened") << QByteArray("EM") << QStringLiteral("load");
        QTest::newRow("closed") << QByteArray("EM") << QStringLiteral("close");
    }
    void journalIsRemovedWhenNothingIsUnsaved()
    {
        QFETCH(QByteArray, steps);
        QFETCH(QString, then);
        Session session;
        int counter = 0;
        for (const char step : steps.first(1))
            Do(session.document, step, counter);
        // Flushed after the first step, so the journal is known to exist on disk. Without this the
        // checks below would also pass for a journal that was never written.
        QVERIFY(session.journal.Flush());
        // Copied now, because the journal gives an empty path once its file is gone.
        const QString path = session.journal.Path();
        QVERIFY(QFileInfo::exists(path));
        for (const char step : steps.sliced(1))
            Do(session.document, step, counter);
        if (then == QStringLiteral("load"))
            session.document.Load(session.path);
        if (then == QStringLiteral("close"))
            session.document.Close();
        QVERIFY(session.journal.Path().isEmpty());
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".lock")));
        QVERIFY(session.Journals().isEmpty());
    }

    void editorEndingRemovesItsJournal()
    {
        QTemporaryDir folder;
        const QString table = folder.filePath(QStringLiteral("items.txt"));
        WriteContents(table, ItemsTable);
        TableDocument document;
        document.Load(table);
        QString path;
        {
            // Made after the table was loaded, unlike in Session, and ended by the closing brace
            // while the document still has an unsaved edit. An editor that ends in the normal way
            // thus leaves nothing to offer, and only one that was cut off does.
            TableJournal journal(document, folder.path());
            int counter = 0;
            Do(document, 'E', counter);
            QVERIFY(journal.Flush());
            path = journal.Path();
            QVERIFY(QFileInfo::exists(path));
        }
        QVERIFY(!QFileInfo::exists(path));
    }

    void writerWritesWithoutBeingFlushed()
    {
        QTemporaryDir folder;
        // The folder "sub" does not exist yet; Create has to make it.
        const QString path = folder.filePath(QStringLiteral("sub/a.journal"));
        const std::unique_ptr<JournalWriter> writer =
            JournalWriter::Create(path, RecoveryJournalFormat::Start(SampleHeader()));
        QVERIFY(writer != nullptr);
        // Its bytes start with the same header that the writer was given, so they are the full
        // content the file should reach.
        const SampleJournal journal;
        for (const JournalRecord& record : journal.records)
            writer->Append(RecoveryJournalFormat::Record(record));
        // The three appends come to disk in one write, on the writer's thread.
        QTRY_COMPARE_WITH_TIMEOUT(Contents(path), journal.bytes, 20'000);
        // Removes the journal together with its lock file, and does so while the writer still
        // exists.
        writer->Remove();
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".lock")));
    }

    void journalOfALongTableNameCanBeMade()
    {
        QTemporaryDir folder;
        const QString table =
            folder.filePath(QString(250, QLatin1Char('n')) + QStringLiteral(".txt"));
        // The table's name has 254 characters, one less than common file systems allow, so a
        // journal name that added its own ending to it would be too long and the name must be
        // shortened. The table itself is not created; only its path is used.
        const QString path = RecoveryFolder::NewJournalPath(folder.path(), table);
        QVERIFY(QFileInfo(path).fileName().size() <= 255);
        QVERIFY(JournalWriter::Create(path, QByteArray("x")) != nullptr);
    }

    // A name of characters that take three bytes each on the disk.
    void journalOfALongWideTableNameCanBeMade()
    {
        QTemporaryDir folder;
        // 120 characters of three bytes and the ending ".txt" come to 364 bytes in UTF-8, though
        // just 124 characters. A limit counted in characters would let this name through, so the
        // shortening has to go by the bytes of the native name.
        const QString table = folder.filePath(QString(120, QChar(0x8868)) + QStringLiteral(".txt"));
        const QString path = RecoveryFolder::NewJournalPath(folder.path(), table);
        QVERIFY(NativeFileName(QFileInfo(path).fileName()).size() <= 255);
        // Create also needs a lock file, whose name is the journal's with ".lock" added, so its
        // success shows that the longer name fits as well.
        QVERIFY(JournalWriter::Create(path, QByteArray("x")) != nullptr);
    }

    void editorTellsWhenNoJournalCanBeKept()
    {
        MainFormHarness harness;
        QTemporaryDir folder;
        // A file where the folder of journals would be.
        const QString journals = folder.filePath(QStringLiteral("recovery"));
        QVERIFY(WriteContents(journals, "x"));
        harness.Form().UseRecoveryFolder(journals);
        harness.OpenTable(ItemsTable);
        harness.EditCurrentCell(QStringLiteral("7"));
        // The user is told in the status panel and not by a dialog, and the edit itself goes
        // through.
        QCOMPARE(harness.PanelText(1),
                 QStringLiteral("Unsaved changes cannot be kept for recovery"));
        QVERIFY(harness.Form().DatabaseModified());
    }

    void journalBelongsToOneEditor()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("a.journal"));
        std::unique_ptr<QLockFile> first = RecoveryFolder::Claim(path);
        QVERIFY(first != nullptr);
        // The lock counts within one process as well: a second claim gets null, and so does a
        // writer for the same path.
        QVERIFY(RecoveryFolder::Claim(path) == nullptr);
        QVERIFY(JournalWriter::Create(path, QByteArray("x")) == nullptr);
        // The claim lasts as long as the lock object. Once it is destroyed the path can be claimed
        // again.
        first.reset();
        QVERIFY(RecoveryFolder::Claim(path) != nullptr);
    }

    // The system lets a lock go when its process ends, even killed.
    void lockOfAKilledEditorCanBeTaken()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("a.journal"));
        QProcess child;
        // LOCK_CHILD_PATH is set by the build and names a small program that locks the path it is
        // given and then prints "locked".
        child.start(QStringLiteral(LOCK_CHILD_PATH), {path});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(60'000));
        // The line is the sign that the child has the lock. Claiming before it was read could win
        // the lock from a child still starting.
        QCOMPARE(child.readLine().trimmed(), QByteArray("locked"));
        QVERIFY(RecoveryFolder::Claim(path) == nullptr);
        child.kill();
        // The system releases the lock when the process has ended, so the claim below has to wait
        // for that and not just for the kill to be sent.
        QVERIFY(child.waitForFinished());
        // The lock file stays behind, held by nobody.
        QVERIFY(QFileInfo::exists(path + QStringLiteral(".lock")));
        QVERIFY(RecoveryFolder::Claim(path) != nullptr);
    }

    // A save in place that a kill cut short left the old content's copy beside
    // the table and its note in the recovery folder: the next start puts the
    // table back before anything is offered, whichever table is opened then.
    void aSaveCutShortIsPutRightAtTheNextStart()
    {
        QTemporaryDir folder;
        const QString journals = folder.filePath(QStringLiteral("recovery"));
        const QString table = folder.filePath(QStringLiteral("items.txt"));
        QVERIFY(WriteContents(table, ItemsTable));
        // The order is that of a real save: the copy is made while the table is whole, then the
        // note is written, then the table is overwritten. The object that Make returns is dropped
        // at once, and the copy stays on disk.
        QVERIFY(OldContentBackup::Make(table, *StatusOf(table)) != nullptr);
        QVERIFY(QDir().mkpath(journals));
        QVERIFY(
            WriteContents(journals + QStringLiteral("/items.txt-1.saving"), NativeFileName(table)));
        QVERIFY(WriteContents(table, "Name\tAttack\r\nhalf of a new table"));
        // A note its editor still holds belongs to a save under way.
        const std::unique_ptr<RecoveryFolder::SaveNote> underWay =
            RecoveryFolder::SaveNote::Make(journals, folder.filePath(QStringLiteral("other.txt")));
        QVERIFY(underWay != nullptr);

        MainFormHarness harness;
        harness.Form().UseRecoveryFolder(journals);
        harness.Dialogs.AnswerMessage(mrOk);
        harness.Form().OfferRecovery();
        // One message in all: the note for items.txt is acted on, the held one for other.txt is
        // passed over, and with no journal in the folder no question follows.
        QCOMPARE(harness.Dialogs.Messages(),
                 QStringList{QStringLiteral("A save of items.txt did not finish: the table was "
                                            "put back as it was before that save.")});
        QCOMPARE(Contents(table), ItemsTable);
        // The one note left is the held one of other.txt; that of the repaired save has been
        // removed.
        QCOMPARE(QDir(journals).entryList({QStringLiteral("*.saving")}, QDir::Files).size(), 1);

        // A save that ends leaves no note of its own.
        harness.Open(table);
        harness.EditCurrentCell(QStringLiteral("7"));
        harness.Action("SaveMenuItem").trigger();
        QVERIFY(!harness.Form().DatabaseModified());
        QCOMPARE(QDir(journals).entryList({QStringLiteral("*.saving")}, QDir::Files).size(), 1);
    }

    void recoveryQuestionRecoversTheChanges()
    {
        Session left;
        // Made after the session and so destroyed before it, while the session's folder with the
        // table and the journals still exists.
        MainFormHarness harness;
        int counter = 0;
        for (const char step : QByteArray("EPM"))
            Do(left.document, step, counter);
        const QByteArray expected = Cells(left.document);
        const QString journal = LeaveJournal(left);
        // Read before the offer, since recovering removes this journal and the expected text needs
        // the time of its last change.
        const std::optional<UnsavedTable> unsaved = UnsavedTable::Read(journal);
        harness.Form().UseRecoveryFolder(left.journals);

        harness.Dialogs.AnswerMessage(mrYes);
        harness.Form().OfferRecovery();
        QVERIFY(harness.Dialogs.AllAnswered());
        QCOMPARE(harness.Dialogs.Asked.size(), std::size_t(1));
        const ScriptedDialogs::Question& asked = harness.Dialogs.Asked.front();
        // The 9 cells are the difference from the file, not the sum of the steps: Axe's edited
        // Note, the tripled Attack of Sword, Axe, Bow and Club, and both pasted cells of Spear and
        // of Dagger. Dagger's 3 was pasted as 3 but is tripled to 9 by M, so it counts here. The
        // added row is told separately.
        QCOMPARE(asked.text,
                 QStringLiteral("items.txt has unsaved changes from %1 (9 cells, 1 row added). "
                                "Recover them?")
                     .arg(unsaved->LastChange().toString(QStringLiteral("HH:mm"))));
        QCOMPARE(int(asked.type), int(TMsgDlgType::mtConfirmation));
        QCOMPARE(asked.buttons, TMsgDlgButtons(mbYes | mbNo));
        QCOMPARE(int(asked.defaultButton), int(mbYes));

        QCOMPARE(harness.Form().CurrentFileName(), left.path);
        QVERIFY(harness.Form().DatabaseModified());
        QCOMPARE(harness.PanelText(0), QStringLiteral("MOD"));
        // M was the last step, and the recovered history offers to undo it under its own name.
        QCOMPARE(harness.Action("UndoMenuItem").text(), QStringLiteral("&Undo Modify"));
        // The recovered table has a journal of its own; the old one is gone.
        QVERIFY(!QFileInfo::exists(journal));
        // The session's own journal, still locked by it, and the new one of the recovered table.
        QCOMPARE(left.Journals().size(), 2);
        harness.Action("SaveMenuItem").trigger();
        TableDocument saved;
        saved.Load(left.path);
        // Loaded from disk again, so this checks what the save wrote and not what the form shows.
        QCOMPARE(Cells(saved), expected);
        // The save has removed the recovered table's journal, and the session's own is left.
        QCOMPARE(left.Journals(), QStringList{left.journal.Path()});
    }

    // Recovering opens the table in a tab of its own: the open table and
    // its unsaved changes stay, with no question.
    void recoveringOpensBesideTheOpenTable()
    {
        Session left;
        MainFormHarness harness;
        const QString journal = LeaveEditedJournal(left);
        const QString open = harness.OpenTable(ItemsTable, QStringLiteral("open.txt"));
        harness.EditCurrentCell(QStringLiteral("mine"));
        harness.Form().UseRecoveryFolder(left.journals);

        harness.Dialogs.AnswerMessage(mrYes);
        harness.Form().OfferRecovery();
        QVERIFY(harness.Dialogs.AllAnswered());
        // Just the recovery question was asked, so the edit in the open table raised no save
        // prompt.
        QCOMPARE(harness.Dialogs.Messages().size(), 1);
        QCOMPARE(harness.Form().TableCount(), 2);
        QCOMPARE(harness.Form().CurrentFileName(), left.path);
        QVERIFY(harness.Form().DatabaseModified());
        QCOMPARE(harness.Form().TableAt(0).FileName(), open);
        QVERIFY(harness.Form().TableAt(0).IsModified());
        QVERIFY(!QFileInfo::exists(journal));
    }

    // A table open already is recovered in its tab, after the save prompt
    // for its own unsaved changes.
    void recoveringATableOpenAlreadyAsksFirst()
    {
        Session left;
        MainFormHarness harness;
        const QString journal = LeaveEditedJournal(left);
        harness.Open(left.path);
        harness.EditCurrentCell(QStringLiteral("mine"));
        harness.Form().UseRecoveryFolder(left.journals);

        // The first answer is for the recovery question, the second for the save prompt that it
        // leads to.
        harness.Dialogs.AnswerMessage(mrYes);
        harness.Dialogs.AnswerMessage(mrCancel);
        harness.Form().OfferRecovery();
        QVERIFY(harness.Dialogs.AllAnswered());
        QCOMPARE(harness.Dialogs.Messages().last(), QStringLiteral("Save current database?"));
        QCOMPARE(harness.Form().TableCount(), 1);
        QCOMPARE(harness.Form().CurrentFileName(), left.path);
        QVERIFY(harness.Form().DatabaseModified());
        // Cancelling the save prompt cancels the recovery, not the changes: the journal stays to
        // be offered again and the user's own edit stays in its tab.
        QVERIFY(QFileInfo::exists(journal));
    }

    void noAsksAgainBeforeItDiscards_data()
    {
        QTest::addColumn<int>("confirmation");
        QTest::addColumn<bool>("kept");
        QTest::newRow("discarded") << int(mrYes) << false;
        QTest::newRow("kept for the next start") << int(mrNo) << true;
    }
    void noAsksAgainBeforeItDiscards()
    {
        QFETCH(int, confirmation);
        QFETCH(bool, kept);
        Session left;
        MainFormHarness harness;
        const QString journal = LeaveEditedJournal(left);
        harness.Form().UseRecoveryFolder(left.journals);

        harness.Dialogs.AnswerMessage(mrNo);
        // The second answer is for the confirmation. Saying No to recovering is not enough to
        // delete the journal.
        harness.Dialogs.AnswerMessage(confirmation);
        harness.Form().OfferRecovery();
        QVERIFY(harness.Dialogs.AllAnswered());
        QCOMPARE(harness.Dialogs.Messages().size(), 2);
        const ScriptedDialogs::Question& second = harness.Dialogs.Asked.back();
        QCOMPARE(second.text, QStringLiteral("The unsaved changes to items.txt will be lost for "
                                             "good. Discard them?"));
        QCOMPARE(int(second.type), int(TMsgDlgType::mtWarning));
        QCOMPARE(second.buttons, TMsgDlgButtons(mbYes | mbNo));
        // No is the default here, so pressing Enter by habit keeps the changes.
        QCOMPARE(int(second.defaultButton), int(mbNo));
        QCOMPARE(QFileInfo::exists(journal), kept);
        // Neither answer opens the table.
        QVERIFY(!harness.Form().DatabaseLoaded());
    }

    void changedFileIsToldBeforeRecovering_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("recovered");
        QTest::addColumn<bool>("kept");
        // Yes puts the changes into a table with a new journal and the old one goes. No opens the
        // file unmodified and keeps the journal for the next start. Cancel opens nothing and
        // deletes the journal after one more confirmation.
        QTest::newRow("recover onto the new file") << int(mrYes) << true << false;
        QTest::newRow("open the file, keep the changes") << int(mrNo) << false << true;
        QTest::newRow("discard") << int(mrCancel) << false << false;
    }
    void changedFileIsToldBeforeRecovering()
    {
        QFETCH(int, answer);
        QFETCH(bool, recovered);
        QFETCH(bool, kept);
        Session left;
        MainFormHarness harness;
        const QString journal = LeaveEditedJournal(left);
        const std::optional<UnsavedTable> unsaved = UnsavedTable::Read(journal);
        QVERIFY(WriteContents(left.path, QByteArray(ItemsTable).replace("Axe", "Axt")));
        harness.Form().UseRecoveryFolder(left.journals);

        // Yes to the first question leads on to the second, which tells of the changed file.
        harness.Dialogs.AnswerMessage(mrYes);
        harness.Dialogs.AnswerMessage(answer);
        // Discarding from this question asks for the same confirmation as before, so a third
        // answer must be waiting.
        if (answer == mrCancel)
            harness.Dialogs.AnswerMessage(mrYes);
        harness.Form().OfferRecovery();
        QVERIFY(harness.Dialogs.AllAnswered());
        const ScriptedDialogs::Question& asked = harness.Dialogs.Asked[1];
        QCOMPARE(asked.text,
                 QStringLiteral("items.txt has been changed by another program since %1. Recover "
                                "the unsaved changes onto it as it is now (Yes), open it and keep "
                                "them for later (No), or discard them (Cancel)?")
                     .arg(unsaved->LastChange().toString(QStringLiteral("HH:mm"))));
        QCOMPARE(int(asked.type), int(TMsgDlgType::mtWarning));
        QCOMPARE(asked.buttons, TMsgDlgButtons(mbYes | mbNo | mbCancel));
        // The default is the answer that loses nothing: the file is opened as it is and the
        // changes are kept.
        QCOMPARE(int(asked.defaultButton), int(mbNo));

        QCOMPARE(harness.Form().DatabaseLoaded(), answer != mrCancel);
        QCOMPARE(harness.Form().DatabaseModified(), recovered);
        if (recovered)
            QCOMPARE(CellOf(harness.Grid(), 1, 3), QByteArray("Axt"));
        QCOMPARE(QFileInfo::exists(journal), kept);
    }

    // The copy that a save in place cut short left beside the table, with no
    // note of the save, is put back and told of before the question.
    void anUnfinishedSaveIsPutBackBeforeTheQuestion()
    {
        Session left;
        MainFormHarness harness;
        const QString journal = LeaveEditedJournal(left);
        // Read before the table is overwritten, because the copy is known by the table's device
        // and inode. They stand in its name in hexadecimal: device 2049 and inode 1234567 would
        // give a name ending in "801-12d687".
        const FileStatus status = *StatusOf(left.path);
        const QString copy =
            QFileInfo(left.path).absolutePath() + QStringLiteral("/.DravelEditor-old-%1-%2")
                                                      .arg(status.Device, 0, 16)
                                                      .arg(status.Inode, 0, 16);
        QVERIFY(QFile::copy(left.path, copy));
        QVERIFY(WriteContents(left.path, "Name\tAttack\r\nSwo"));
        harness.Form().UseRecoveryFolder(left.journals);

        harness.Dialogs.AnswerMessage(mrOk);
        // After the message about the repaired table come No to recovering and No to discarding,
        // so the journal has to survive.
        harness.Dialogs.AnswerMessage(mrNo);
        harness.Dialogs.AnswerMessage(mrNo);
        harness.Form().OfferRecovery();
        QVERIFY(harness.Dialogs.AllAnswered());
        const QStringList messages = harness.Dialogs.Messages();
        QCOMPARE(messages.size(), 3);
        QCOMPARE(messages[0], QStringLiteral("A save of items.txt did not finish: the table was "
                                             "put back as it was before that save."));
        // The count is taken against the table that was put back. The half-written file had just
        // two lines, so the edited row 3 was not in it, which is why the repair has to come before
        // the question.
        QVERIFY2(messages[1].endsWith(QStringLiteral("(1 cell). Recover them?")),
                 qPrintable(messages[1]));
        QCOMPARE(Contents(left.path), ItemsTable);
        // The copy goes once its content is back in the table.
        QVERIFY(!QFileInfo::exists(copy));
        QVERIFY(QFileInfo::exists(journal));
    }

    void tableThatCannotBeOpenedIsNamed_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("kept");
        // Yes means keep here, the opposite of the discard question. No leads on to the
        // confirmation, which needs an answer of its own.
        QTest::newRow("kept for the next start") << int(mrYes) << true;
        QTest::newRow("discarded") << int(mrNo) << false;
    }
    void tableThatCannotBeOpenedIsNamed()
    {
        QFETCH(int, answer);
        QFETCH(bool, kept);
        Session left;
        MainFormHarness harness;
        const QString journal = LeaveEditedJournal(left);
        const std::optional<UnsavedTable> unsaved = UnsavedTable::Read(journal);
        // The table is gone, so there is nothing to make the changes on and the form asks only
        // what to do with the journal.
        QVERIFY(QFile::remove(left.path));
        harness.Form().UseRecoveryFolder(left.journals);

        harness.Dialogs.AnswerMessage(answer);
        if (answer == mrNo)
            harness.Dialogs.AnswerMessage(mrYes);
        harness.Form().OfferRecovery();
        QVERIFY(harness.Dialogs.AllAnswered());
        const ScriptedDialogs::Question& asked = harness.Dialogs.Asked.front();
        QCOMPARE(asked.text, QStringLiteral("%1 cannot be opened to recover its unsaved changes "
                                            "from %2. Keep them for the next start?")
                                 .arg(QDir::toNativeSeparators(left.path),
                                      unsaved->LastChange().toString(QStringLiteral("HH:mm"))));
        QCOMPARE(asked.buttons, TMsgDlgButtons(mbYes | mbNo));
        QCOMPARE(int(asked.defaultButton), int(mbYes));
        QCOMPARE(QFileInfo::exists(journal), kept);
        QVERIFY(!harness.Form().DatabaseLoaded());
    }

    void unreadableJournalIsNamedAndKept()
    {
        MainFormHarness harness;
        QTemporaryDir folder;
        const QString journal = folder.filePath(QStringLiteral("items.txt-1.journal"));
        QVERIFY(WriteContents(journal, "not a journal"));
        harness.Form().UseRecoveryFolder(folder.path());

        // A single answer is enough: the user is told and not asked, and the journal stays on disk
        // for someone to look at.
        harness.Dialogs.AnswerMessage(mrOk);
        harness.Form().OfferRecovery();
        QVERIFY(harness.Dialogs.AllAnswered());
        QCOMPARE(harness.Dialogs.Messages(),
                 QStringList{QStringLiteral("The unsaved changes in %1 cannot be read! The file "
                                            "is kept.")
                                 .arg(QDir::toNativeSeparators(journal))});
        QCOMPARE(int(harness.Dialogs.Asked.front().type), int(TMsgDlgType::mtError));
        QVERIFY(QFileInfo::exists(journal));
    }

    void severalJournalsAskOneQuestionEach()
    {
        Session left;
        MainFormHarness harness;
        int counter = 0;
        Do(left.document, 'E', counter);
        // Copies of the same journal at two moments. The first has just the edited cell; the
        // second has that cell and the removed rows 4 and 5, as the journal goes on growing.
        LeaveJournal(left, QStringLiteral("first.journal"));
        Do(left.document, 'R', counter);
        LeaveJournal(left, QStringLiteral("second.journal"));
        harness.Form().UseRecoveryFolder(left.journals);

        // Two answers for each of the two journals: No to recovering and No to discarding.
        harness.Dialogs.AnswerMessage(mrNo);
        harness.Dialogs.AnswerMessage(mrNo);
        harness.Dialogs.AnswerMessage(mrNo);
        harness.Dialogs.AnswerMessage(mrNo);
        harness.Form().OfferRecovery();
        QVERIFY(harness.Dialogs.AllAnswered());
        const QStringList messages = harness.Dialogs.Messages();
        QCOMPARE(messages.size(), 4);
        // The messages come in pairs, so 0 and 2 are the recovery questions and 1 and 3 the
        // confirmations.
        QStringList questions{messages[0], messages[2]};
        // Sorted so that the test does not depend on which journal is offered first. With the same
        // time in both texts, "(1 cell)" comes before "(1 cell, 2 rows removed)", because ')'
        // sorts before ','.
        questions.sort();
        QVERIFY2(questions[0].endsWith(QStringLiteral("(1 cell). Recover them?")),
                 qPrintable(questions[0]));
        QVERIFY2(questions[1].endsWith(QStringLiteral("(1 cell, 2 rows removed). Recover them?")),
                 qPrintable(questions[1]));
    }

    // A second editor started while the first runs leaves its journal alone.
    void runningEditorsJournalIsNotOffered()
    {
        Session running;
        MainFormHarness harness;
        int counter = 0;
        Do(running.document, 'E', counter);
        QVERIFY(running.journal.Flush());
        harness.Form().UseRecoveryFolder(running.journals);

        harness.Form().OfferRecovery();
        // No answer was queued, since no question may come: the session still holds the lock on
        // its journal, and that is what tells a running editor from one that ended.
        QVERIFY(harness.Dialogs.Asked.empty());
        QVERIFY(QFileInfo::exists(running.journal.Path()));
    }
};

// Runs the private slots as tests, with a slot of the same name ending in _data giving the rows
// for it. The include that follows has to stay: the class with Q_OBJECT is defined in this source
// file, so its generated code must be compiled here as well.
QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
