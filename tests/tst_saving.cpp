/*
 * Drives the table editor's saving through its menu actions, keys and window close, then compares
 * the bytes on disk, the dialogs shown and the modified state. Apart from the real-dialog tests at
 * the end, a test opens a table in a harness with scripted dialogs, edits a cell, queues answers
 * in the order the dialogs will come, triggers the action and reads the recorded questions. The
 * real-dialog tests instead register a handler before the call that blocks in a modal window. The
 * helpers at the top build expected lines, change a file from outside and make writes fail.
 */
#include "FileContents.h"
#include "FileFixtures.h"
#include "MainForm.h"
#include "MainFormHarness.h"
#include "QtDialogService.h"
#include "RealFileDialogs.h"
#include "SystemCalls.h"
#include "TStringGrid.h"
#include "TableDocument.h"
#include "TableFileWriter.h"
#include "WhenModal.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#ifndef Q_OS_WIN
#include "FileSizeLimit.h"
#endif

using namespace Qt::StringLiterals;

namespace {

constexpr int GridDataColumns = 19; // a fresh grid has 20 columns, column 0 holds numbers

// One table line as the editor writes it: the fields, then empty fields up to
// width, joined by tabs and ended with CR LF.
QByteArray Line(const QList<QByteArray>& fields, int width = GridDataColumns)
{
    // A list longer than width is not cut, so callers keep the field count within it. Line({"a",
    // "b"}) gets 17 empty fields, which makes 19 fields and therefore 18 tabs before the CR LF.
    QList<QByteArray> padded = fields;
    while (padded.size() < width)
        padded << QByteArray();
    return padded.join('\t') + "\r\n";
}

// The lines are deliberately shorter than the grid. A save pads them to 19 fields, so the file
// differs from this constant after any save, and the tests take "not equal to WeaponsTable" as
// proof that something was written.
const QByteArray WeaponsTable = "Weapons\r\n"
                                "Name\tAttack\tSpeed\tRange\tNote\r\n"
                                "Sword\t12\t1.5\t1\tsharp\r\n"
                                "Bow\t8\t2\t30\t\r\n";

#ifndef Q_OS_WIN
// A path that does not exist gives false, as stat fails then. The full-device test calls this
// before the save, to see whether it can run, and after it, to see that the device was not
// replaced by a plain file.
bool IsCharacterDevice(const QString& path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISCHR(status.st_mode);
}
#endif

void MakeReadOnly(const QString& path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
}

// Writes blocks until bytesBeforeFailure bytes are written, then fails.
class FailingTableWriter : public TableFileWriter {
public:
    // A limit of 0 lets not a single byte through, so the first block that holds anything already
    // fails.
    explicit FailingTableWriter(qint64 bytesBeforeFailure) : m_room(bytesBeforeFailure) {}

protected:
    bool WriteBlock(FileReplacer& file, std::string_view block) const override
    {
        // With 40 bytes of room and a block of 100, the first 40 go to the file through the base
        // class and the result is false, as 40 is not 100. The room is then 0, so later blocks
        // that are not empty write nothing and fail too.
        const qint64 size = std::min(static_cast<qint64>(block.size()), m_room);
        m_room -= size;
        return TableFileWriter::WriteBlock(file, block.substr(0, static_cast<std::size_t>(size))) &&
               size == static_cast<qint64>(block.size());
    }

private:
    // Counts down across the calls for one writer and is never refilled, so a test that wants
    // another limit needs a new object. It is mutable because WriteBlock is const.
    mutable qint64 m_room;
};

enum class CloseBy { CloseBox, ExitCommand };

// Kept in one place because several tests compare the text word for word with what the form asks.
const QString ChangedQuestion =
    QStringLiteral("The file has been changed by another program. Overwrite it?");

// The kinds differ in what gives the change away: Grown alters the size, Touched only the time,
// Replaced keeps size and time but is another file, and RewrittenTimeKept keeps the file, its size
// and its modification time while the bytes differ.
enum class Change { None, Grown, Touched, Replaced, RewrittenTimeKept, Deleted };

// Changes the file at path as another program would.
bool ChangeFile(const QString& path, Change change)
{
    switch (change) {
    case Change::None:
        return true;
    case Change::Grown:
        return WriteContents(path, WeaponsTable + "Shield\t0\t0\t0\t\r\n");
    case Change::Touched: {
        // Without readable times there is nothing to move, so the result is false and the calling
        // test stops at its QVERIFY.
        const std::optional<FileTimes> times = TimesOf(path);
        return times && SetTimes(path, ModifiedLater(*times, 10));
    }
    case Change::Replaced: {
        // A new file of the same size and time takes its place.
        const std::optional<FileTimes> times = TimesOf(path);
        // The other file is built in full under a second name, and its times are set there, before
        // the rename puts it in place. Writing to path directly would keep the same file and test
        // another case.
        const QString newName = path + QStringLiteral(".new");
        QByteArray other = WeaponsTable;
        // Both words have five letters, so the size stays the same while the content differs.
        other.replace("Sword", "Spear");
        return times && WriteContents(newName, other) && SetTimes(newName, *times) &&
               RenameOver(newName, path);
    }
    case Change::RewrittenTimeKept: {
        // As a tool that rewrites the file and then sets its times back.
        const std::optional<FileTimes> times = TimesOf(path);
        QByteArray content = WeaponsTable;
        content.replace("Sword", "SWORD");
        // ReadWrite opens without emptying the file. The new content is as long as the old, so it
        // overwrites all bytes in place and the size never changes.
        QFile file(path);
        const bool rewritten = times && file.open(QIODevice::ReadWrite) &&
                               file.write(content) == content.size() && file.flush();
        // Closed before the times are set back, because a write that reached the file afterwards
        // would move its modification time again.
        file.close();
        return rewritten && SetTimes(path, *times);
    }
    case Change::Deleted:
        return QFile::remove(path);
    }
    // Reached only with a value that is none of the enumerators, as each case returns by itself.
    return false;
}

void Close(MainFormHarness& harness, CloseBy closeBy)
{
    // Both ways must run into the same save prompt, so the tests pass the way in as data and
    // expect the same outcome from either.
    if (closeBy == CloseBy::CloseBox)
        harness.Form().close();
    else
        harness.Action("ExitMenuItem").trigger();
}

} // namespace

// The test tables store their columns by meta type, so addColumn and QFETCH need these enums known
// to it. The macro has to stand at global scope, which is why it follows the end of the unnamed
// namespace.
Q_DECLARE_METATYPE(CloseBy)
Q_DECLARE_METATYPE(Change)

// Save, Save As and the save prompt that guards unsaved changes.
class TestSaving : public QObject {
    Q_OBJECT

private slots:
    // A save that would open with other frozen rows or columns asks first,
    // default No; No saves nothing and shows the cell that moves the header.
    void aSaveThatChangesTheHeaderAsksFirst()
    {
        MainFormHarness harness;
        const QString path = harness.OpenTable(WeaponsTable);
        TStringGrid& grid = harness.Grid();
        // Column 0 holds the row numbers and the table's first line is row 1, so column 2, row 3
        // is the Attack of Sword, the 12 that is replaced by text here.
        grid.MoveCurrent(2, 3);
        harness.EditCurrentCell(QStringLiteral("strong"));
        // The cursor is moved away on purpose. Only then do the later checks for column 2, row 3
        // prove that refusing the save brought it back to the cell in question.
        grid.MoveCurrent(4, 4);
        // Answers are queued before the action is triggered, because the dialogs come and go
        // inside trigger() and the checks right after it already read the result.
        harness.Dialogs.AnswerMessage(mrNo);
        harness.Action("SaveMenuItem").trigger();
        const QString question =
            QStringLiteral("After saving, Sword's row becomes a header row because the Attack in "
                           "Sword's row (strong) is no number. Save anyway?");
        QCOMPARE(harness.Dialogs.Messages(), QStringList{question});
        // The reference points into the list of recorded questions, so it is read only before the
        // next dialog adds to that list.
        const ScriptedDialogs::Question& asked = harness.Dialogs.Asked.back();
        QCOMPARE(asked.type, TMsgDlgType::mtWarning);
        QCOMPARE(asked.buttons, TMsgDlgButtons(mbYes | mbNo));
        QCOMPARE(asked.defaultButton, mbNo);
        QCOMPARE(GameDirectory::ReadFile(path), WeaponsTable);
        QCOMPARE(harness.PanelText(0), QStringLiteral("MOD"));
        QCOMPARE(grid.Col(), 2);
        QCOMPARE(grid.Row(), 3);

        // Closing the window asks to save, then this; No keeps the window open.
        harness.Dialogs.AnswerMessage(mrYes);
        // The prompt's Yes leads through the save dialog even though the table already has a file,
        // so a path has to be queued between the two message answers.
        harness.Dialogs.AnswerSave(path);
        harness.Dialogs.AnswerMessage(mrNo);
        QVERIFY(!harness.Form().close());
        QCOMPARE(GameDirectory::ReadFile(path), WeaponsTable);

        // The refused save left the edit in place, so the same question comes a second time and
        // Yes now lets the write go through.
        harness.Dialogs.AnswerMessage(mrYes);
        harness.Action("SaveMenuItem").trigger();
        QCOMPARE(harness.Dialogs.Messages().back(), question);
        QCOMPARE(harness.PanelText(0), QString());
        QVERIFY(GameDirectory::ReadFile(path).contains("Sword\tstrong\t"));
        QVERIFY(harness.Dialogs.AllAnswered());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    // Runs once before the tests. They close their windows one after another in a single process,
    // and with Qt's default the last window to close would ask the application to quit while tests
    // are still to come.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void saveAsRightAfterLoadingWritesTheSameBytes_data()
    {
        // Both tables are already in the form the editor writes, with CR LF and padding to one
        // width, so any difference after the save is a loss. The fields include bytes above 0x7F,
        // outer blanks and spellings such as 1e5, which must come back unconverted.
        QTest::addColumn<QByteArray>("table");
        QByteArray nineteenFields = Line({"Title"});
        nineteenFields += Line({"Name", "Cost", "Rate", "", "Chance"});
        nineteenFields += Line({"B\xe4r", "12", "0.5", "", "50%", "\x80\x81", "x"});
        nineteenFields += Line({"Axe", "-3", "1e5", " padded "});
        QTest::newRow("grid width") << nineteenFields;
        // The last line is built as 22 fields, loses its CR LF and gains one more field, which
        // makes 23. Its text stands in the last column, so the width of 23 rests on content and
        // not on padding alone.
        QByteArray wider = Line({"Title"}, 23);
        wider += Line({"Name", "1", "2"}, 23);
        wider += Line({"Bow", "3", "4"}, 22).chopped(2) + "\tlast\r\n";
        QTest::newRow("wider than the grid") << wider;
    }
    void saveAsRightAfterLoadingWritesTheSameBytes()
    {
        QFETCH(QByteArray, table);
        MainFormHarness harness;
        const QString original = harness.OpenTable(table);
        const QString copy = harness.Game.DatabaseDir() + QStringLiteral("copy.txt");
        // A table just loaded is unmodified and Save is disabled for it, so Save As is the way to
        // get it written unchanged.
        harness.Dialogs.AnswerSave(copy);
        harness.Action("SaveAsMenuItem").trigger();

        QCOMPARE(GameDirectory::ReadFile(copy), table);
        QCOMPARE(harness.Dialogs.Asked.back().text, original); // the dialog proposed the open file
        QCOMPARE(harness.Form().CurrentFileName(), copy);
        QVERIFY(harness.Dialogs.Errors.isEmpty());
        QVERIFY(harness.Dialogs.AllAnswered());
    }

    void loadThenSave_data()
    {
        // Each row pairs the bytes loaded with the bytes a save must give. Where no wider line is
        // present, the expected lines have the grid's 19 fields.
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("LF line ends become CR LF")
            << QByteArray("a\tb\n1\t2\n") << Line({"a", "b"}) + Line({"1", "2"});
        // Five fields hold 4 tabs and nineteen need 18, hence 14 more.
        QTest::newRow("a five-field line gains fourteen tabs")
            << QByteArray("a\tb\tc\td\te\r\n")
            << QByteArray("a\tb\tc\td\te") + QByteArray(14, '\t') + "\r\n";
        QTest::newRow("the last line gains its terminator")
            << QByteArray("a\r\n1") << Line({"a"}) + Line({"1"});
        // The empty line between the others counts as a line of 19 empty fields, which are 18
        // tabs. It must not vanish, or the rows below it would move up.
        QTest::newRow("an empty line becomes a line of tabs")
            << QByteArray("a\r\n\r\n1\r\n")
            << Line({"a"}) + QByteArray(18, '\t') + "\r\n" + Line({"1"});
        // The first CR LF ends the line with the 1 and the second ends an empty line, which is
        // then padded like any other.
        QTest::newRow("two terminators at the end add a line of tabs")
            << QByteArray("1\r\n\r\n") << Line({"1"}) + QByteArray(18, '\t') + "\r\n";
        QTest::newRow("one terminator at the end adds nothing")
            << QByteArray("1\r\n") << Line({"1"});
        QTest::newRow("a lone CR is dropped") << QByteArray("a\rb\t1\r\n") << Line({"ab", "1"});
        // The Ctrl+Z at the start of a line ends the table there. It adds no empty line, and
        // neither it nor the text after it is written back.
        QTest::newRow("nothing after a Ctrl+Z line start")
            << QByteArray("1\r\n\x1aignored\r\n") << Line({"1"});
        QTest::newRow("a final empty field comes back with the padding")
            << QByteArray("a\t1\t\r\n") << Line({"a", "1", ""});
        // The last field has text, or it would be no field.
        const QByteArray nineteenFields = Line({"1"}, 18).chopped(2) + "\tlast\r\n";
        QTest::newRow("nineteen fields, as wide as the grid, keep the width")
            << QByteArray("a\r\n") + nineteenFields << Line({"a"}) + nineteenFields;
        // Nineteen fields without their CR LF plus "last" give twenty, one more than a fresh grid
        // offers for data, so the one-field line above is expected with 20 fields too.
        const QByteArray twentyFields = Line({"1"}, 19).chopped(2) + "\tlast\r\n";
        QTest::newRow("twenty fields, one past the grid, widen every line")
            << QByteArray("a\r\n") + twentyFields << Line({"a"}, 20) + twentyFields;
        // Twenty times "1" and a tab, then a final 1, are 21 fields, so the line with only "a" is
        // padded to 21 as well.
        const QByteArray wideLine = QByteArray("1\t").repeated(20) + "1\r\n";
        QTest::newRow("the widest line sets the width of every line")
            << QByteArray("a\r\n") + wideLine << Line({"a"}, 21) + wideLine;
        // No input line means no output line. A table of one empty line would be 18 tabs and a CR
        // LF instead.
        QTest::newRow("an empty file stays empty") << QByteArray() << QByteArray();
    }
    void loadThenSave()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, saved);
        MainFormHarness harness;
        harness.OpenTable(input);
        const QString copy = harness.Game.DatabaseDir() + QStringLiteral("copy.txt");
        harness.Dialogs.AnswerSave(copy);
        harness.Action("SaveAsMenuItem").trigger();

        QCOMPARE(GameDirectory::ReadFile(copy), saved);
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    void aWiderTableLoadedEarlierKeepsTheWidth()
    {
        // The first table has 23 fields plus "last", so 24. The second has only two, yet its lines
        // are saved with 24, because the columns gained by the first load are still there.
        MainFormHarness harness;
        harness.OpenTable(Line({"wide", "1"}, 23).chopped(2) + "\tlast\r\n",
                          QStringLiteral("wide.txt"));
        harness.OpenTable("a\tb\r\n1\t2\r\n");
        const QString copy = harness.Game.DatabaseDir() + QStringLiteral("copy.txt");
        harness.Dialogs.AnswerSave(copy);
        harness.Action("SaveAsMenuItem").trigger();

        QCOMPARE(GameDirectory::ReadFile(copy), Line({"a", "b"}, 24) + Line({"1", "2"}, 24));
    }

    void saveIsPossibleOnlyWhileModified()
    {
        MainFormHarness harness;
        // The LF line ends make an unwanted save visible: any write would turn them into CR LF and
        // pad the lines.
        const QByteArray lfTable = "Name\tAttack\nSword\t12\n";
        const QString path = harness.OpenTable(lfTable);
        QVERIFY(!harness.Action("SaveMenuItem").isEnabled());
        QVERIFY(harness.Action("SaveAsMenuItem").isEnabled());
        // Triggering a disabled action does nothing in Qt, so the file must still hold its LF line
        // ends.
        harness.Action("SaveMenuItem").trigger();
        QCOMPARE(GameDirectory::ReadFile(path), lfTable);

        // After loading, the cursor stands on the first cell below the header and right of the
        // names, here Sword's Attack, so the 12 becomes 13.
        harness.EditCurrentCell(QStringLiteral("13"));
        QVERIFY(harness.Action("SaveMenuItem").isEnabled());
        QCOMPARE(harness.PanelText(0), QStringLiteral("MOD"));
        harness.Action("SaveMenuItem").trigger();

        QCOMPARE(GameDirectory::ReadFile(path), Line({"Name", "Attack"}) + Line({"Sword", "13"}));
        QVERIFY(!harness.Form().DatabaseModified());
        QCOMPARE(harness.PanelText(0), QString());
        QVERIFY(!harness.Action("SaveMenuItem").isEnabled());
        QCOMPARE(harness.Dialogs.Asked.size(),
                 std::size_t{2}); // open dialog, Edit Cell: no question
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    // Close Table (Ctrl+W) asks as the design's save prompt does; Open asks
    // nothing, as the table stays open in its tab.
    void closeTableAsksFirst_data()
    {
        // saveDialogConfirmed has a meaning only for the answer Yes. With No and Cancel no save
        // dialog appears, and the test queues none.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveDialogConfirmed");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        // Yes followed by a cancelled save dialog counts as a cancelled close: the table stays
        // open with its changes.
        QTest::newRow("yes, save dialog cancelled") << int(mrYes) << false << false << false;
        QTest::newRow("yes, saved") << int(mrYes) << true << true << true;
        QTest::newRow("no") << int(mrNo) << false << true << false;
        QTest::newRow("cancel") << int(mrCancel) << false << false << false;
    }
    void closeTableAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, saveDialogConfirmed);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        MainFormHarness harness;
        const QString path = harness.OpenTable(WeaponsTable);
        harness.EditCurrentCell(QStringLiteral("99"));
        const QString other = harness.Game.WriteTable(QStringLiteral("other.txt"), WeaponsTable);
        harness.Open(other);
        QCOMPARE(harness.Form().TableCount(), 2);
        QCOMPARE(harness.Dialogs.Asked.back().kind, ScriptedDialogs::Kind::Open);
        // Opening the second table put it in front, so Ctrl+PageUp goes back to the edited one,
        // which Ctrl+W is to close.
        QTest::keyClick(&harness.Grid(), Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(harness.Form().CurrentFileName(), path);
        // Forgets the two open dialogs and the cell edit, so that the first recorded question
        // below is the save prompt.
        harness.Dialogs.Asked.clear();

        harness.Dialogs.AnswerMessage(answer);
        // The empty optional stands for a cancelled save dialog. It is queued only after Yes, as
        // an answer nobody asks for would be left over and fail AllAnswered.
        if (answer == mrYes)
            harness.Dialogs.AnswerSave(saveDialogConfirmed ? std::optional(path) : std::nullopt);
        QTest::keyClick(&harness.Grid(), Qt::Key_W, Qt::ControlModifier);

        QVERIFY(harness.Dialogs.Errors.isEmpty());
        QVERIFY(harness.Dialogs.AllAnswered());
        const ScriptedDialogs::Question& prompt = harness.Dialogs.Asked.front();
        QCOMPARE(prompt.text, QStringLiteral("Save current database?"));
        QCOMPARE(prompt.type, TMsgDlgType::mtConfirmation);
        QCOMPARE(prompt.buttons, TMsgDlgButtons(mbYes | mbNo | mbCancel));
        QCOMPARE(harness.Form().TableCount(), closed ? 1 : 2);
        QCOMPARE(harness.Form().CurrentFileName(), closed ? other : path);
        QCOMPARE(harness.Form().DatabaseLoaded(), true);
        // After closing, the current table is the untouched other one. If the close was called
        // off, it is still the edited one, so the modified state is the reverse of closed.
        QCOMPARE(harness.Form().DatabaseModified(), !closed);
        QCOMPARE(GameDirectory::ReadFile(path) != WeaponsTable, saved);
    }

    // Without changes Close Table asks nothing; the last one leaves the
    // window empty, with its hint.
    void closeTableWithoutChanges()
    {
        MainFormHarness harness;
        harness.OpenTable(WeaponsTable);
        harness.Dialogs.Asked.clear();
        QVERIFY(harness.Action("CloseTableMenuItem").isEnabled());
        // No answer is queued, because an unmodified table has to close without any dialog.
        QTest::keyClick(&harness.Grid(), Qt::Key_W, Qt::ControlModifier);
        QVERIFY(harness.Dialogs.Asked.empty());
        QCOMPARE(harness.Form().TableCount(), 0);
        QVERIFY(!harness.Form().DatabaseLoaded());
        QVERIFY(harness.Grid().isHidden());
        QVERIFY(!harness.Action("CloseTableMenuItem").isEnabled());
        QVERIFY(!harness.Action("SaveAsMenuItem").isEnabled());
        QCOMPARE(harness.PanelText(1), QString());
        QCOMPARE(harness.Form().windowTitle(), QStringLiteral("Skarrow Dravel Editor"));
    }

    void closingAsksFirst_data()
    {
        // With Yes and a read-only target the save fails, and a failed save must keep the window
        // open whichever way it was asked to close. Closing then would lose the changes.
        QTest::addColumn<CloseBy>("closeBy");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("readOnlyTarget");
        QTest::addColumn<bool>("closes");
        QTest::newRow("close box, yes, read-only file")
            << CloseBy::CloseBox << int(mrYes) << true << false;
        QTest::newRow("exit, yes, read-only file")
            << CloseBy::ExitCommand << int(mrYes) << true << false;
        QTest::newRow("close box, yes, saved") << CloseBy::CloseBox << int(mrYes) << false << true;
        QTest::newRow("close box, no") << CloseBy::CloseBox << int(mrNo) << false << true;
        QTest::newRow("exit, no") << CloseBy::ExitCommand << int(mrNo) << false << true;
        QTest::newRow("close box, cancel") << CloseBy::CloseBox << int(mrCancel) << false << false;
        QTest::newRow("exit, cancel") << CloseBy::ExitCommand << int(mrCancel) << false << false;
    }
    void closingAsksFirst()
    {
        QFETCH(CloseBy, closeBy);
        QFETCH(int, answer);
        QFETCH(bool, readOnlyTarget);
        QFETCH(bool, closes);
        MainFormHarness harness;
        const QString path = harness.OpenTable(WeaponsTable);
        harness.EditCurrentCell(QStringLiteral("99"));
        // The read-only file is made for all rows, not only those that save to it, and before the
        // listing is taken. That way one comparison of the folder fits every row.
        const QString readOnly = harness.Game.WriteTable(QStringLiteral("locked.txt"), "old");
        MakeReadOnly(readOnly);
        // The same listing is expected after the close, so a temporary file left behind by a save,
        // failed or not, would be noticed.
        const QStringList filesBefore = QDir(harness.Game.DatabaseDir()).entryList(QDir::Files);

        harness.Dialogs.AnswerMessage(answer);
        if (answer == mrYes)
            harness.Dialogs.AnswerSave(readOnlyTarget ? readOnly : path);
        // The failed save shows an error box, which comes last and needs its own OK.
        if (readOnlyTarget)
            harness.Dialogs.AnswerMessage(mrOk);
        Close(harness, closeBy);

        QVERIFY(harness.Dialogs.Errors.isEmpty());
        QVERIFY(harness.Dialogs.AllAnswered());
        QCOMPARE(harness.Dialogs.Messages().front(), QStringLiteral("Save current database?"));
        QCOMPARE(harness.Form().isVisible(), !closes);
        // Only Yes with a writable target saves. After No the window closes but the table still
        // counts as modified, since nothing was written.
        const bool saved = answer == mrYes && !readOnlyTarget;
        QCOMPARE(harness.Form().DatabaseModified(), !saved);
        QCOMPARE(GameDirectory::ReadFile(path) != WeaponsTable, saved);
        QCOMPARE(GameDirectory::ReadFile(readOnly), QByteArray("old"));
        QCOMPARE(QDir(harness.Game.DatabaseDir()).entryList(QDir::Files), filesBefore);
        if (readOnlyTarget) {
            QCOMPARE(harness.Dialogs.Messages().back(), QStringLiteral("locked.txt is read-only!"));
            QCOMPARE(harness.Dialogs.Asked.back().type, TMsgDlgType::mtError);
            QCOMPARE(harness.Dialogs.Asked.back().buttons, TMsgDlgButtons(mbOK));
            // The name chosen in the dialog is taken over even though writing to it failed.
            QCOMPARE(harness.Form().CurrentFileName(), readOnly);
            // The status bar shows the new name only at its next update.
            QVERIFY(harness.PanelText(1).endsWith(QFileInfo(path).fileName()));
        }
    }

    void closingAnUnmodifiedTableAsksNothing()
    {
        MainFormHarness harness;
        harness.OpenTable(WeaponsTable);
        harness.Action("ExitMenuItem").trigger();
        QVERIFY(!harness.Form().isVisible());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    void saveAsToANameThatFailsThenSaveWritesThere_data()
    {
        // The two rows fail for different reasons: one target exists but cannot be written, the
        // other lies in a folder that does not exist. Each has its own message.
        QTest::addColumn<bool>("missingFolder");
        QTest::addColumn<QString>("message");
        QTest::newRow("read-only file") << false << QStringLiteral("target.txt is read-only!");
        QTest::newRow("missing folder") << true << QStringLiteral("Error creating new file!");
    }
    void saveAsToANameThatFailsThenSaveWritesThere()
    {
        QFETCH(bool, missingFolder);
        QFETCH(QString, message);
        MainFormHarness harness;
        const QString original = harness.OpenTable(WeaponsTable);
        harness.EditCurrentCell(QStringLiteral("99"));
        const QString target = missingFolder
                                   ? harness.Game.DatabaseDir() + QStringLiteral("new/target.txt")
                                   : harness.Game.WriteTable(QStringLiteral("target.txt"), "old");
        if (!missingFolder)
            MakeReadOnly(target);

        harness.Dialogs.AnswerSave(target);
        harness.Dialogs.AnswerMessage(mrOk);
        harness.Action("SaveAsMenuItem").trigger();
        QCOMPARE(harness.Dialogs.Messages(), QStringList{message});
        QVERIFY(harness.Form().DatabaseModified());
        QCOMPARE(harness.PanelText(0), QStringLiteral("MOD"));
        QCOMPARE(harness.Form().CurrentFileName(), target);
        // The status bar shows the new name only at its next update.
        QVERIFY(harness.PanelText(1).endsWith(QFileInfo(original).fileName()));

        // Removes the obstacle only, by creating the folder or giving back the write permission.
        // The plain Save that follows has to reach the target without any further dialog, as the
        // name was kept from the failed Save As.
        if (missingFolder)
            QDir().mkpath(QFileInfo(target).absolutePath());
        else
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        harness.Action("SaveMenuItem").trigger();
        // The first line is expected with its padding, "Weapons" and 18 tabs, which tells the
        // editor's own output from the old content.
        QVERIFY(GameDirectory::ReadFile(target).startsWith(Line({"Weapons"})));
        QCOMPARE(GameDirectory::ReadFile(original), WeaponsTable);
        QVERIFY(!harness.Form().DatabaseModified());
        QVERIFY(harness.PanelText(1).endsWith(QStringLiteral("target.txt")));
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    // The old file stays whole, written in place (a second hard link) or
    // replaced; what this editor wrote is no other program's change, so the
    // next save asks nothing.
    void aFailedWriteKeepsTheOldFile_data()
    {
        // The limit of 40 falls inside the second line, because the first takes 7 letters, 18 tabs
        // and the CR LF, 27 bytes. The failure thus leaves a piece of a table and not just
        // nothing.
        QTest::addColumn<qint64>("bytesBeforeFailure");
        QTest::addColumn<bool>("hardLink");
        QTest::newRow("at once") << qint64(0) << false;
        QTest::newRow("after some bytes") << qint64(40) << false;
        QTest::newRow("in place, at once") << qint64(0) << true;
        QTest::newRow("in place, after some bytes") << qint64(40) << true;
    }
    void aFailedWriteKeepsTheOldFile()
    {
        QFETCH(qint64, bytesBeforeFailure);
        QFETCH(bool, hardLink);
        MainFormHarness harness;
        const QString path = harness.OpenTable(WeaponsTable);
        const QString otherName = harness.Game.DatabaseDir() + QStringLiteral("other.txt");
        // With a second name for the same file, replacing it would part the two names. Both are
        // compared afterwards, since a half-written file would show under either.
        if (hardLink)
            QVERIFY(MakeHardLink(path, otherName));
        harness.EditCurrentCell(QStringLiteral("99"));
        const QStringList filesBefore = QDir(harness.Game.DatabaseDir()).entryList(QDir::Files);
        // The failing writer is put in only after the table was opened and edited, so it affects
        // the save alone. The document takes ownership of it.
        harness.Form().Document().SetFileWriter(
            std::make_unique<FailingTableWriter>(bytesBeforeFailure));

        harness.Dialogs.AnswerMessage(mrOk);
        harness.Action("SaveMenuItem").trigger();

        QCOMPARE(harness.Dialogs.Messages(), QStringList{QStringLiteral("Error writing to file!")});
        QCOMPARE(harness.Dialogs.Asked.back().type, TMsgDlgType::mtError);
        QCOMPARE(GameDirectory::ReadFile(path), WeaponsTable);
        if (hardLink)
            QCOMPARE(GameDirectory::ReadFile(otherName), WeaponsTable);
        // Neither the failed writing in place nor the failed replacement may leave a helper file
        // in the folder.
        QCOMPARE(QDir(harness.Game.DatabaseDir()).entryList(QDir::Files), filesBefore);
        QVERIFY(harness.Form().DatabaseModified());
        QCOMPARE(harness.PanelText(0), QStringLiteral("MOD"));
        QVERIFY(harness.Action("SaveMenuItem").isEnabled());

        // With the normal writer back, the same Save must work at once. An empty message list
        // shows that the failed attempt did not make the file look changed from outside.
        harness.Form().Document().SetFileWriter(std::make_unique<TableFileWriter>());
        harness.Dialogs.Asked.clear();
        harness.Action("SaveMenuItem").trigger();
        QVERIFY(harness.Dialogs.Messages().isEmpty());
        QVERIFY(GameDirectory::ReadFile(path).contains("\t99\t"));
        QVERIFY(!harness.Form().DatabaseModified());
    }

    // A disk too full for the new content of a table written in place (it
    // has a second hard link): the room is reserved before the old content
    // is touched, so the table stays whole on both names and the history's
    // loaded state is still the file's.
    void aFullDiskKeepsATableWrittenInPlace()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows has no file size limit to stand for a full disk");
#else
        MainFormHarness harness;
        const QString path = harness.OpenTable(WeaponsTable);
        const QString otherName = harness.Game.DatabaseDir() + QStringLiteral("other.txt");
        QVERIFY(MakeHardLink(path, otherName));
        // The 4000 letters are what breaks the limit set below. WeaponsTable has 74 bytes and
        // grows to 134 with its padding, which would fit into the 274 bytes allowed.
        harness.EditCurrentCell(QString(4000, QLatin1Char('x')));

        // The long text is no number: the table would open with another header.
        harness.Dialogs.AnswerMessage(mrYes);
        harness.Dialogs.AnswerMessage(mrOk);
        {
            // The limit object lives only in this block, so it covers the save and none of the
            // steps after it. IsActive is checked first, because without a limit the save would
            // succeed and the test would mean nothing.
            const FileSizeLimit fullDisk(WeaponsTable.size() + 200);
            QVERIFY(fullDisk.IsActive());
            harness.Action("SaveMenuItem").trigger();
        }

        QCOMPARE(harness.Dialogs.Messages().size(), 2);
        QVERIFY(harness.Dialogs.Messages().front().startsWith(QStringLiteral("After saving, ")));
        QCOMPARE(harness.Dialogs.Messages().back(), QStringLiteral("Error writing to file!"));
        QCOMPARE(GameDirectory::ReadFile(path), WeaponsTable);
        QCOMPARE(GameDirectory::ReadFile(otherName), WeaponsTable);
        QCOMPARE(harness.PanelText(0), QStringLiteral("MOD"));
        // The file still holds the loaded content, so undoing the one edit brings the table back
        // in line with it and it counts as unmodified.
        harness.Action("UndoMenuItem").trigger();
        QVERIFY(!harness.Form().DatabaseModified());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
#endif
    }

    // An empty file is a table of no lines, whatever table was loaded before
    // it: it saves as nothing until text is typed into it, then as the rows
    // up to the last one that holds text.
    void anEmptyFileSavesOnlyWhatIsTypedIntoIt_data()
    {
        QTest::addColumn<bool>("afterALongerTable");
        QTest::newRow("at start") << false;
        QTest::newRow("after a table of 26 lines") << true;
    }
    void anEmptyFileSavesOnlyWhatIsTypedIntoIt()
    {
        QFETCH(bool, afterALongerTable);
        MainFormHarness harness;
        if (afterALongerTable) {
            // Two heading lines and 24 data lines make 26, which with the numbering row at the top
            // gives the 27 grid rows checked below.
            QByteArray longTable = "Title\r\nName\tValue\r\n";
            for (int row = 0; row < 24; ++row)
                longTable += "n\t" + QByteArray::number(row) + "\r\n";
            harness.OpenTable(longTable, QStringLiteral("long.txt"));
            QCOMPARE(harness.Grid().RowCount(), 27);
        }
        harness.Open(harness.Game.WriteTable(QStringLiteral("empty.txt"), QByteArray()));
        // The grid goes back from 27 rows to 20, so no row of the longer table can slip into the
        // save.
        QCOMPARE(harness.Grid().RowCount(), 20);
        const QString copy = harness.Game.DatabaseDir() + QStringLiteral("copy.txt");
        harness.Dialogs.AnswerSave(copy);
        harness.Action("SaveAsMenuItem").trigger();
        // The check for existence tells a file written with no bytes from a save that wrote no
        // file at all.
        QVERIFY(QFileInfo::exists(copy));
        QCOMPARE(GameDirectory::ReadFile(copy), QByteArray());

        TStringGrid& grid = harness.Grid();
        // The first cell that is not fixed lies at FixedCols, FixedRows. Going one column and two
        // rows further leaves empty cells before the typed one, which the save has to keep as
        // empty fields and lines.
        grid.MoveCurrent(grid.FixedCols() + 1, grid.FixedRows() + 2);
        harness.EditCurrentCell(QStringLiteral("x"));
        harness.Action("SaveMenuItem").trigger();

        // Column 0 shows row numbers and is not saved, hence one less than the grid's column
        // count.
        const int width = grid.ColCount() - 1;
        QByteArray expected;
        // The rows above the typed cell are saved as lines of tabs, starting with row 1 because
        // row 0 is no table line. Rows below it do not appear in the expected bytes.
        for (int row = 1; row < grid.Row(); ++row)
            expected += Line({}, width);
        // Creates that many empty fields to the left of the typed one. In column 3, for example,
        // two empty fields come first and "x" is the third.
        QList<QByteArray> fields(grid.Col() - 1);
        fields << "x";
        expected += Line(fields, width);
        QCOMPARE(GameDirectory::ReadFile(copy), expected);
        QVERIFY(harness.Dialogs.Messages().isEmpty());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    void saveOverAReadOnlyFileFails()
    {
        MainFormHarness harness;
        const QString path = harness.OpenTable(WeaponsTable);
        harness.EditCurrentCell(QStringLiteral("99"));
        // The permission is taken away only after loading and editing, so the save is the first
        // step to run into it.
        MakeReadOnly(path);

        harness.Dialogs.AnswerMessage(mrOk);
        harness.Action("SaveMenuItem").trigger();

        QCOMPARE(harness.Dialogs.Messages(),
                 QStringList{QStringLiteral("table.txt is read-only!")});
        QCOMPARE(harness.Dialogs.Asked.back().type, TMsgDlgType::mtError);
        QCOMPARE(GameDirectory::ReadFile(path), WeaponsTable);
        // The file is also still read-only: the save must not lift the protection to get its way.
        QVERIFY(!QFileInfo(path).permissions().testFlag(QFile::WriteOwner));
        QVERIFY(harness.Form().DatabaseModified());
    }

    // Another program holds the table open without sharing it (Windows):
    // Save takes the unreadable file for no change, says who holds it, and
    // the table stays modified until a save after the other program let go.
    void saveOfATableAnotherProgramHolds()
    {
#ifndef Q_OS_WIN
        QSKIP("outside Windows, holding a file open stops no other program");
#else
        MainFormHarness harness;
        const QString path = harness.OpenTable(WeaponsTable);
        harness.EditCurrentCell(QStringLiteral("99"));
        // The third argument, 0, is the share mode: while this handle is open, Windows refuses
        // other attempts to open the file. The cast fits because wchar_t has 16 bits there.
        const HANDLE holder = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()),
                                          GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        QVERIFY(holder != INVALID_HANDLE_VALUE);

        harness.Dialogs.AnswerMessage(mrOk);
        harness.Action("SaveMenuItem").trigger();
        // Let go before the checks, as reading the file needs it free, and a failing QCOMPARE
        // returns from the function and would leave the handle open.
        CloseHandle(holder);

        QCOMPARE(harness.Dialogs.Messages(),
                 QStringList{QStringLiteral(
                     "table.txt is in use by another program! Close it there and save again.")});
        QCOMPARE(harness.Dialogs.Asked.back().type, TMsgDlgType::mtError);
        QCOMPARE(GameDirectory::ReadFile(path), WeaponsTable);
        QVERIFY(harness.Form().DatabaseModified());
        QVERIFY(harness.Action("SaveMenuItem").isEnabled());

        harness.Dialogs.Asked.clear();
        harness.Action("SaveMenuItem").trigger();
        QVERIFY(harness.Dialogs.Messages().isEmpty());
        QVERIFY(GameDirectory::ReadFile(path).contains("\t99\t"));
        QVERIFY(!harness.Form().DatabaseModified());
#endif
    }

    void saveToAFullDeviceFails()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows has no device that refuses every write");
#else
        // On Linux this device can be opened for writing but refuses the bytes with the error for
        // a full disk, so the failure comes from the write and not from creating the file.
        const QString device = QStringLiteral("/dev/full");
        if (!IsCharacterDevice(device))
            QSKIP("no /dev/full here");
        MainFormHarness harness;
        harness.OpenTable(WeaponsTable);
        harness.EditCurrentCell(QStringLiteral("99"));
        harness.Dialogs.AnswerSave(device);
        harness.Dialogs.AnswerMessage(mrOk);
        harness.Action("SaveAsMenuItem").trigger();

        QCOMPARE(harness.Dialogs.Messages(), QStringList{QStringLiteral("Error writing to file!")});
        // The path must still be the device. A save that builds a new file and renames it over the
        // target would have put a plain file there.
        QVERIFY(IsCharacterDevice(device));
        QCOMPARE(harness.Form().CurrentFileName(), device);
        QVERIFY(harness.Dialogs.Errors.isEmpty());
        // What the device holds now is no state of the history, the loaded one included.
        harness.Action("UndoMenuItem").trigger();
        // The only edit is undone, so the table equals what was loaded, yet it stays modified
        // because the current file is now the device. After the full-disk test the same Undo gives
        // an unmodified table, as its file was left whole.
        QVERIFY(!harness.Action("UndoMenuItem").isEnabled());
        QVERIFY(harness.Form().DatabaseModified());
        QCOMPARE(harness.PanelText(0), QStringLiteral("MOD"));
        QVERIFY(harness.Action("SaveMenuItem").isEnabled());
#endif
    }

    void saveOntoAPipeWithoutReaderFailsAtOnce()
    {
#ifdef Q_OS_WIN
        QSKIP("Windows has no named pipes in the file system");
#else
        // Opening a pipe for writing normally waits until someone reads from it, which would hang
        // the editor. The test expects an error without any wait.
        MainFormHarness harness;
        harness.OpenTable(WeaponsTable);
        harness.EditCurrentCell(QStringLiteral("99"));
        const QString pipe = harness.Game.DatabaseDir() + QStringLiteral("pipe");
        QVERIFY(MakePipe(pipe));

        harness.Dialogs.AnswerSave(pipe);
        harness.Dialogs.AnswerMessage(mrOk);
        harness.Action("SaveAsMenuItem").trigger();

        QCOMPARE(harness.Dialogs.Messages(),
                 QStringList{QStringLiteral("Error creating new file!")});
        QVERIFY(harness.Form().DatabaseModified());
        QCOMPARE(harness.PanelText(0), QStringLiteral("MOD"));
        // The pipe must still be one, and not have been replaced by a regular file.
        QCOMPARE(StatusOf(pipe)->Type, FileStatus::Kind::Other);
        QVERIFY(harness.Dialogs.Errors.isEmpty());
#endif
    }

    // Another program changes the table after it was loaded: Save asks before
    // it writes over that change, No by default.
    void saveAsksBeforeOverwritingAnotherProgramsChange_data()
    {
        // Rows that expect no question carry mrNone, which is never queued, so a question that
        // came anyway would find no answer prepared.
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<int>("answer");
        QTest::newRow("unchanged") << Change::None << false << int(mrNone);
        QTest::newRow("grown, No") << Change::Grown << true << int(mrNo);
        QTest::newRow("grown, Yes") << Change::Grown << true << int(mrYes);
        QTest::newRow("touched, No") << Change::Touched << true << int(mrNo);
        QTest::newRow("replaced by one of the same size and time, No")
            << Change::Replaced << true << int(mrNo);
        QTest::newRow("rewritten with its size and time kept, No")
            << Change::RewrittenTimeKept << true << int(mrNo);
        // With the file gone there is no foreign content to overwrite, so the save simply creates
        // it again.
        QTest::newRow("deleted: nothing to lose") << Change::Deleted << false << int(mrNone);
    }
    void saveAsksBeforeOverwritingAnotherProgramsChange()
    {
        QFETCH(Change, change);
        QFETCH(bool, asks);
        QFETCH(int, answer);
        MainFormHarness harness;
        const QString path = harness.OpenTable(WeaponsTable);
        harness.EditCurrentCell(QStringLiteral("99"));
        QVERIFY(ChangeFile(path, change));
        // Read after the change, because a refused save must leave the other program's version and
        // not the one that was loaded.
        const QByteArray changed = GameDirectory::ReadFile(path);
        harness.Dialogs.Asked.clear();

        if (asks)
            harness.Dialogs.AnswerMessage(answer);
        harness.Action("SaveMenuItem").trigger();

        QVERIFY(harness.Dialogs.Errors.isEmpty());
        QVERIFY(harness.Dialogs.AllAnswered());
        QCOMPARE(harness.Dialogs.Messages(), asks ? QStringList{ChangedQuestion} : QStringList{});
        if (asks) {
            const ScriptedDialogs::Question& question = harness.Dialogs.Asked.front();
            QCOMPARE(question.type, TMsgDlgType::mtWarning);
            QCOMPARE(question.buttons, TMsgDlgButtons(mbYes | mbNo));
            QCOMPARE(question.defaultButton, mbNo);
        }
        // An unasked save counts as done, so only the answer No leaves the file without the 99 and
        // the table modified.
        const bool saved = !asks || answer == mrYes;
        QCOMPARE(GameDirectory::ReadFile(path).contains("\t99\t"), saved);
        if (!saved)
            QCOMPARE(GameDirectory::ReadFile(path), changed);
        QCOMPARE(harness.Form().DatabaseModified(), !saved);
        QCOMPARE(harness.Action("SaveMenuItem").isEnabled(), !saved);

        // Once saved, the file is known as the editor wrote it.
        harness.EditCurrentCell(QStringLiteral("98"));
        harness.Dialogs.Asked.clear();
        // After a No the foreign change is still on disk, so the next save has to ask again and is
        // answered Yes. After a completed save the file is the editor's own work and no message
        // may come.
        if (!saved)
            harness.Dialogs.AnswerMessage(mrYes);
        harness.Action("SaveMenuItem").trigger();
        QCOMPARE(harness.Dialogs.Messages().size(), saved ? 0 : 1);
        QVERIFY(GameDirectory::ReadFile(path).contains("\t98\t"));
        QVERIFY(harness.Dialogs.AllAnswered());
    }

    // Bytes the line rules left out are named in the status bar at once, and
    // the first save over the file asks before it makes that final; Save As
    // to another name leaves the file as it is and asks nothing.
    void aSaveOverALoadThatLeftBytesOutAsksOnce_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("notice"); // empty: nothing was left out
        // Inside a line, Ctrl+Z cuts off only the rest of that line. The 5 bytes are the blank and
        // "lost"; the CR LF is not counted and the Bear line is loaded.
        QTest::newRow("Ctrl+Z inside a line")
            << QByteArray("Name\tHP\r\nWolf\t10\x1a lost\r\nBear\t20\r\n")
            << u"5 bytes after a Ctrl+Z were not loaded."_s;
        // At the start of a line Ctrl+Z ends the whole table, so all that follows counts: 4
        // letters, a tab, 2 digits and CR LF are 9 bytes. The literal is split after \x1a because
        // the B, e and a of Bear would be read as further hex digits.
        QTest::newRow("Ctrl+Z starting a line") << QByteArray("Name\tHP\r\nWolf\t10\r\n\x1a"
                                                              "Bear\t20\r\n")
                                                << u"9 bytes after a Ctrl+Z were not loaded."_s;
        // There are three CRs but only two are counted, as the last one has no next line to be
        // joined with.
        QTest::newRow("CR line ends") << QByteArray("Name\tHP\rWolf\t10\rBear\t20\r")
                                      << u"2 lines end in CR alone and were read as one with "
                                         "the next."_s;
        QTest::newRow("both") << QByteArray("Name\tHP\rWolf\t10\r\nBear\t20\x1a!\r\n")
                              << u"1 byte after a Ctrl+Z was not loaded. 1 line ends in CR "
                                 "alone and was read as one with the next."_s;
        // Nothing follows the Ctrl+Z, so nothing was lost: the status bar shows the path as usual
        // and no save asks.
        QTest::newRow("a Ctrl+Z as the last byte")
            << QByteArray("Name\tHP\r\nWolf\t10\r\n\x1a") << QString();
    }
    void aSaveOverALoadThatLeftBytesOutAsksOnce()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, notice);
        MainFormHarness harness;
        const QString path = harness.OpenTable(input);
        QCOMPARE(harness.PanelText(1), notice.isEmpty() ? QDir::toNativeSeparators(path) : notice);
        harness.EditCurrentCell(u"77"_s);
        harness.Dialogs.Asked.clear();
        const QString copy = harness.Game.DatabaseDir() + u"copy.txt"_s;
        harness.Dialogs.AnswerSave(copy);
        harness.Action("SaveAsMenuItem").trigger();
        QCOMPARE(harness.Dialogs.Messages(), QStringList());

        // Back over the loaded file: No writes nothing, and Save asks again.
        const QString question =
            notice + u" Saving over the file makes this permanent. Save anyway?"_s;
        const QStringList asked = notice.isEmpty() ? QStringList() : QStringList{question};
        harness.EditCurrentCell(u"78"_s);
        harness.Dialogs.Asked.clear();
        // The current file is the copy by now. Choosing the loaded file again must still ask, as
        // its left-out bytes are on disk until it is overwritten.
        harness.Dialogs.AnswerSave(path);
        if (!notice.isEmpty())
            harness.Dialogs.AnswerMessage(mrNo);
        harness.Action("SaveAsMenuItem").trigger();
        QCOMPARE(harness.Dialogs.Messages(), asked);
        // The file equals the input only if the question came and was refused. In the row without
        // a notice the save went through and its padding changed the bytes.
        QCOMPARE(GameDirectory::ReadFile(path) == input, !notice.isEmpty());
        QCOMPARE(harness.Form().DatabaseModified(), !notice.isEmpty());
        // The steps below are about repeating the question, which the row without a notice never
        // gets.
        if (notice.isEmpty())
            return;
        const ScriptedDialogs::Question& box = harness.Dialogs.Asked.back();
        QCOMPARE(box.type, TMsgDlgType::mtWarning);
        QCOMPARE(box.buttons, TMsgDlgButtons(mbYes | mbNo));
        QCOMPARE(box.defaultButton, mbNo);

        TStringGrid& grid = harness.Grid();
        // Save goes through the shortcut here. The grid gets the focus first, so that the key
        // press arrives there and not at a widget used before.
        const auto pressSave = [&grid] {
            grid.setFocus();
            QTest::keyClick(&grid, Qt::Key_S, Qt::ControlModifier);
        };
        harness.Dialogs.AnswerMessage(mrYes);
        // The refused Save As had already made the loaded file the current one again, so this Save
        // writes to it and not to the copy.
        pressSave();
        QVERIFY(GameDirectory::ReadFile(path).contains("\t78\t"));
        harness.EditCurrentCell(u"79"_s);
        pressSave();
        // Two questions in all: the one refused at Save As and the one accepted at the first Save.
        // The second Save, with 79, adds none, since the lost bytes are gone from the file by
        // then.
        QCOMPARE(harness.Dialogs.Messages(), (QStringList{question, question}));
        QVERIFY(GameDirectory::ReadFile(path).contains("\t79\t"));
        QVERIFY(harness.Dialogs.AllAnswered());
    }

    // Only a save over the file the table was loaded from asks; Save As and
    // the save prompt to another name do not.
    void onlyASaveOverTheLoadedFileAsks_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<bool>("sameName");
        QTest::newRow("Save As, the loaded file") << true << true;
        QTest::newRow("Save As, another name") << true << false;
        QTest::newRow("save prompt, the loaded file") << false << true;
        QTest::newRow("save prompt, another name") << false << false;
    }
    void onlyASaveOverTheLoadedFileAsks()
    {
        QFETCH(bool, saveAs);
        QFETCH(bool, sameName);
        MainFormHarness harness;
        const QString path = harness.OpenTable(WeaponsTable);
        harness.EditCurrentCell(QStringLiteral("99"));
        // The loaded file is changed from outside in all rows, so the question would be due in
        // each if the target did not matter.
        QVERIFY(ChangeFile(path, Change::Grown));
        const QString target =
            sameName ? path : harness.Game.DatabaseDir() + QStringLiteral("copy.txt");
        harness.Dialogs.Asked.clear();

        // The order of the queue is the order of the dialogs: the prompt when closing, the save
        // dialog, and the question about the change only for the loaded file.
        if (!saveAs)
            harness.Dialogs.AnswerMessage(mrYes);
        harness.Dialogs.AnswerSave(target);
        if (sameName)
            harness.Dialogs.AnswerMessage(mrNo);
        if (saveAs)
            harness.Action("SaveAsMenuItem").trigger();
        else
            harness.Form().close();

        QVERIFY(harness.Dialogs.Errors.isEmpty());
        QVERIFY(harness.Dialogs.AllAnswered());
        QCOMPARE(harness.Dialogs.Messages().contains(ChangedQuestion), sameName);
        QCOMPARE(GameDirectory::ReadFile(target).contains("\t99\t"), !sameName);
        QCOMPARE(harness.Form().DatabaseModified(), sameName);
        // Save As never closes the window. Through the prompt it closes only when the save was
        // carried out, which the No for the loaded file prevents.
        QCOMPARE(harness.Form().isVisible(), saveAs || sameName);
    }

    // The real message box for a question whose default answer is No.
    void realQuestionWithNoAsDefault()
    {
        QtDialogService dialogs;
        QWidget context;
        QString defaultButton;
        // Registered before MessageDlg, which returns only once the box is closed. The handler
        // notes the default button and presses Enter, so the answer shows what Enter alone would
        // do.
        WhenModal<QMessageBox>(context, [&defaultButton](QMessageBox& box) {
            defaultButton = box.defaultButton() ? box.defaultButton()->text() : QString();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        const int answer =
            dialogs.MessageDlg(ChangedQuestion, TMsgDlgType::mtWarning, mbYes | mbNo, mbNo);
        // The ampersand is part of the button text, as it marks the shortcut letter.
        QCOMPARE(defaultButton, QStringLiteral("&No"));
        QCOMPARE(answer, int(mrNo));
    }

    // The save prompt as the real message box shows it.
    void realPromptBox_data()
    {
        // A key of 0 means that the button named in the next column is clicked. For the other rows
        // the name stays empty and the key decides.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Esc is Cancel") << int(Qt::Key_Escape) << QString() << false;
        QTest::newRow("Enter is Yes: the save dialog, cancelled")
            << int(Qt::Key_Return) << QString() << false;
        QTest::newRow("No") << 0 << QStringLiteral("&No") << true;
        QTest::newRow("Cancel") << 0 << QStringLiteral("Cancel") << false;
    }
    void realPromptBox()
    {
        QFETCH(int, key);
        QFETCH(QString, button);
        QFETCH(bool, closes);
        GameDirectory game;
        const QString path = game.WriteTable(QStringLiteral("weapons.txt"), WeaponsTable);
        QtDialogService dialogs;
        // The form is declared after the dialog service it uses, so it is destroyed first. The
        // service learns its parent window only afterwards, as the form has to exist for that.
        TFormMain form(game.ExeDir(), dialogs);
        dialogs.SetParent(&form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        OpenThroughRealDialog(form, path);
        QVERIFY(form.DatabaseLoaded());
        // The handler has to wait before the action is triggered, because trigger() does not
        // return until the edit window is closed by the Enter pressed here.
        WhenModal<QDialog>(form, [](QDialog& editForm) {
            QTest::keyClicks(editForm.findChild<QLineEdit*>(QStringLiteral("ValueEdit")), u"99"_s);
            QTest::keyClick(editForm.findChild<QLineEdit*>(QStringLiteral("ValueEdit")),
                            Qt::Key_Return);
        });
        form.findChild<QAction*>(QStringLiteral("EditCellMenuItem"))->trigger();
        QVERIFY(form.DatabaseModified());

        // Copied out inside the handler and compared after close() has returned, as the message
        // box no longer exists then.
        QString title, text, defaultButton, escapeButton;
        bool saveDialogShown = false;
        WhenModal<QMessageBox>(form, [&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            defaultButton = box.defaultButton() ? box.defaultButton()->text() : QString();
            escapeButton = box.escapeButton() ? box.escapeButton()->text() : QString();
            if (key == Qt::Key_Return) {
                // Set up from inside the first handler, just before the key is sent: Enter picks
                // Yes, which opens the save dialog, and that one has to be answered for the form's
                // close() to return.
                WhenModal<QFileDialog>(form, [&saveDialogShown](QFileDialog& dialog) {
                    saveDialogShown = true;
                    dialog.reject();
                });
            }
            if (key != 0) {
                QTest::keyClick(&box, Qt::Key(key));
                return;
            }
            for (QAbstractButton* choice : box.buttons()) {
                if (choice->text() == button)
                    choice->click();
            }
        });
        form.close();

        QCOMPARE(title, QStringLiteral("Confirm"));
        QCOMPARE(text, QStringLiteral("Save current database?"));
        QCOMPARE(defaultButton, QStringLiteral("&Yes"));
        QCOMPARE(escapeButton, QStringLiteral("Cancel"));
        QCOMPARE(saveDialogShown, key == Qt::Key_Return);
        QCOMPARE(form.isVisible(), !closes);
        // None of the rows saves: the prompt is cancelled, the save dialog is cancelled, or the
        // answer is No. So the table is still modified and the file unchanged, even where the
        // window closed.
        QVERIFY(form.DatabaseModified());
        QCOMPARE(GameDirectory::ReadFile(path), WeaponsTable);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // The real save dialog refuses a name in a folder that does not exist and
    // stays open; cancelled then, it leaves the current file as it was.
    void realSaveDialogRefusesAMissingFolder_data()
    {
        QTest::addColumn<bool>("fromPrompt");
        QTest::newRow("Save As") << false;
        QTest::newRow("save prompt on close") << true;
    }
    void realSaveDialogRefusesAMissingFolder()
    {
        QFETCH(bool, fromPrompt);
        GameDirectory game;
        const QString path = game.WriteTable(QStringLiteral("weapons.txt"), WeaponsTable);
        // The folder is named here but never created.
        const QString missing = game.DatabaseDir() + QStringLiteral("missing/weapons.txt");
        QtDialogService dialogs;
        TFormMain form(game.ExeDir(), dialogs);
        dialogs.SetParent(&form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        OpenThroughRealDialog(form, path);
        WhenModal<QDialog>(form, [](QDialog& editForm) {
            editForm.findChild<QLineEdit*>(QStringLiteral("ValueEdit"))->setText(u"99"_s);
            editForm.findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
        });
        form.findChild<QAction*>(QStringLiteral("EditCellMenuItem"))->trigger();
        QVERIFY(form.DatabaseModified());

        QStringList messages;
        // Starts as false, so the test also fails if the save dialog never came up.
        bool openAfterRefusal = false;
        const auto answerSaveDialog = [&](QFileDialog& dialog) {
            // The handler for the refusal is registered before Save is pressed, as the message box
            // opens during that press and has to be closed for it to end.
            WhenModal<QMessageBox>(form, [&messages](QMessageBox& box) {
                messages << box.text();
                box.accept();
            });
            dialog.selectFile(missing);
            PressSave(dialog);
            // Read before reject(), which hides the dialog in any case and would make the answer
            // worthless.
            openAfterRefusal = dialog.isVisible();
            dialog.reject();
        };
        if (fromPrompt) {
            WhenModal<QMessageBox>(form, [&](QMessageBox& box) {
                messages << box.text();
                // Must come before Yes is clicked, because that click leads on to the save dialog.
                WhenModal<QFileDialog>(form, answerSaveDialog);
                for (QAbstractButton* choice : box.buttons()) {
                    if (choice->text() == QStringLiteral("&Yes"))
                        choice->click();
                }
            });
            form.close();
        }
        else {
            WhenModal<QFileDialog>(form, answerSaveDialog);
            form.findChild<QAction*>(QStringLiteral("SaveAsMenuItem"))->trigger();
        }

        QVERIFY(openAfterRefusal);
        // Coming from the prompt, its own text is recorded first and the refusal second. With Save
        // As there is only the refusal, so the last entry is the refusal either way.
        QCOMPARE(messages.size(), fromPrompt ? 2 : 1);
        QVERIFY2(messages.back().contains(QStringLiteral("The folder does not exist.")),
                 qPrintable(messages.back()));
        // Unlike a write that fails after the dialog, a name refused inside the dialog is never
        // taken over as the current file.
        QCOMPARE(form.CurrentFileName(), path);
        QVERIFY(form.DatabaseModified());
        QVERIFY(form.isVisible());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestSaving)
#include "tst_saving.moc"
