/*
 * Runs table files of chosen bytes through the main window's Open command and checks what reaches
 * the grid, the split into header and data, the numbering and the outcome of a failed load. The
 * tests with a twin ending in _data run once for each row that twin adds, and each run builds its
 * own harness and so starts from a fresh window. Answers for the open dialog and the error box are
 * queued before the action is triggered, since the dialogs appear while it runs. The failure tests
 * share one helper, which expects the Wolf table to have been opened first.
 */
#include "AllocationLimit.h"
#include "FileFixtures.h"
#include "MainForm.h"
#include "MainFormHarness.h"
#include "TStringGrid.h"
#include "TableFileReader.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <string>

namespace {

// Row r of the grid, columns 1 to last, joined by '|'.
QByteArray RowOf(TStringGrid& grid, int row, int last)
{
    // Column 0 is left out because it holds row numbers. Empty cells still add their separator, so
    // a row with "a" in column 1 and last = 3 gives "a||".
    QByteArray joined;
    for (int col = 1; col <= last; ++col)
        joined += (col > 1 ? "|" : "") + CellOf(grid, col, row);
    return joined;
}

// After a load that failed: no tab is added, the table that was open before
// is still shown and current, and the editor goes on to open another.
void VerifyNoTableAfterFailure(MainFormHarness& harness, const QString& before,
                               const QString& message)
{
    // The whole list is compared, so the failed load must have shown exactly one message since the
    // harness was made. A failed check returns from this helper only; the calling test goes on.
    QCOMPARE(harness.Dialogs.Messages(), QStringList{message});
    QCOMPARE(harness.Dialogs.Asked.back().type, TMsgDlgType::mtError);
    QCOMPARE(harness.Form().TableCount(), 1);
    QVERIFY(!harness.Grid().isHidden());
    QVERIFY(harness.Form().DatabaseLoaded());
    QCOMPARE(harness.PanelText(1), QDir::toNativeSeparators(before));
    QCOMPARE(harness.Form().CurrentFileName(), before);
    // Line n of a file lands in grid row n, below the number row 0, so Wolf from the second line
    // is in row 2.
    QCOMPARE(RowOf(harness.Grid(), 2, 2), QByteArray("Wolf|10"));
    QVERIFY(harness.Dialogs.Errors.isEmpty());

    // Opening a second table shows that the failure left the loader usable. It adds a tab and
    // becomes current, so Grid() then means the table with Ork.
    const QString other =
        harness.Game.WriteTable(QStringLiteral("other.txt"), "Name\tHP\r\nOrk\t9\r\n");
    harness.Open(other);
    QCOMPARE(harness.Form().TableCount(), 2);
    QCOMPARE(RowOf(harness.Grid(), 2, 2), QByteArray("Ork|9"));
}

// VerifyNoTableAfterFailure looks for Wolf and 10 in row 2, so the two must change together.
const QByteArray WolfTable = "Name\tHP\r\nWolf\t10\r\n";

} // namespace

// File, Open: reading lines and fields, header detection, numbering, errors.
class TestLoading : public QObject {
    Q_OBJECT

private slots:
    void readsLinesAndFields_data()
    {
        // rowCount includes the number row 0, so two lines give 3. The bars in the first expected
        // row also set how many columns are compared.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QByteArrayList>("rows");
        QTest::newRow("CR LF") << QByteArray("a\tb\r\nc\td\r\n") << 3
                               << QByteArrayList{"a|b|", "c|d|"};
        QTest::newRow("LF") << QByteArray("a\tb\nc\td\n") << 3 << QByteArrayList{"a|b|", "c|d|"};
        // A last line without LF still counts as a line.
        QTest::newRow("no final terminator")
            << QByteArray("a\nb") << 3 << QByteArrayList{"a||", "b||"};
        // The second LF ends an empty line of its own, but nothing after it counts as a third
        // line: 2 lines and the number row make 3.
        QTest::newRow("two final terminators")
            << QByteArray("a\n\n") << 3 << QByteArrayList{"a||", "||"};
        QTest::newRow("lone CR dropped")
            << QByteArray("a\rb\tc\r\n") << 2 << QByteArrayList{"ab|c|"};
        // The literal is split because a hex escape takes in every hex digit that follows: "\x1ab"
        // would be read as one escape, with the b swallowed.
        QTest::newRow("Ctrl+Z at a line start ends the file") << QByteArray("a\n\x1a"
                                                                            "b\nc\n")
                                                              << 2 << QByteArrayList{"a||"};
        // The tab parts two empty fields and the last is dropped, so the line still takes up a
        // row.
        QTest::newRow("one tab") << QByteArray("\t\n") << 2 << QByteArrayList{"||"};
        QTest::newRow("leading and inner empty fields")
            << QByteArray("\ta\t\tb\n") << 2 << QByteArrayList{"|a||b"};
        QTest::newRow("trailing tab loses only its empty field")
            << QByteArray("a\tb\t\n") << 2 << QByteArrayList{"a|b|"};
    }
    void readsLinesAndFields()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, rowCount);
        QFETCH(QByteArrayList, rows);
        MainFormHarness harness;
        harness.OpenTable(file);
        TStringGrid& grid = harness.Grid();
        QCOMPARE(grid.RowCount(), rowCount);
        // "a|b|" has two bars and so stands for three columns; the third proves that nothing
        // spilled past the fields of the file.
        const int last = static_cast<int>(rows.constFirst().count('|')) + 1;
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(RowOf(grid, r + 1, last), rows.at(r));
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    void headerDetection_data()
    {
        // The expected pair is the grid position of the first cell that reads as a number, looking
        // down each column before going on to the next.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("fixedCols");
        QTest::addColumn<int>("fixedRows");
        // Column 1 holds only names; column 2 has its first number, 10, in row 2, hence 2 and 2.
        QTest::newRow("names then numbers")
            << QByteArray("Name\tHP\tAtk\r\nWolf\t10\t2\r\nBear\t30\t5\r\n") << 2 << 2;
        // Column 3 has its first number in row 7; column 5 one in row 2.
        QTest::newRow("column-major search")
            << QByteArray("a\tb\tc\td\te\r\na\tb\tc\td\t9\r\na\tb\tc\r\na\tb\tc\r\na\tb\tc\r\n"
                          "a\tb\tc\r\na\tb\t7\r\n")
            << 3 << 7;
        // 2004 stands in row 1 of column 2 and is met before the 10 in row 3, so only the number
        // row stays fixed.
        QTest::newRow("a year in the header counts")
            << QByteArray("Season\t2004\r\nName\tHP\r\nWolf\t10\r\n") << 2 << 1;
        // With no number to find, two columns stay fixed as in an empty grid, while the rows fall
        // to 1.
        QTest::newRow("no number anywhere keeps FixedCols")
            << QByteArray("Title\r\nName\tKind\r\nWolf\tbeast\r\n") << 2 << 1;
        // The percent sign does not stop 25% from counting as a number.
        QTest::newRow("percent cell") << QByteArray("x\ty\r\nz\t25%\r\n") << 2 << 2;
    }
    void headerDetection()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, fixedCols);
        QFETCH(int, fixedRows);
        MainFormHarness harness;
        harness.OpenTable(file);
        TStringGrid& grid = harness.Grid();
        QCOMPARE(grid.FixedCols(), fixedCols);
        QCOMPARE(grid.FixedRows(), fixedRows);
        // The first data cell is current and in the top-left corner.
        QCOMPARE(grid.Col(), fixedCols);
        QCOMPARE(grid.Row(), fixedRows);
        QCOMPARE(grid.TopLeft(), (TGridCoord{fixedCols, fixedRows}));
    }

    void numbersDataRowsAndColumns()
    {
        MainFormHarness harness;
        harness.OpenTable("Name\tHP\tAtk\tDef\tSpd\r\nWolf\t10\t2\t1\t5\r\nBear\t30\t5\t4\t2\r\n");
        TStringGrid& grid = harness.Grid();
        // Five fields and the number column need 6 columns; the grid keeps its 20.
        QCOMPARE(grid.ColCount(), 20);
        // Numbering starts at the first data row and column. Row 1 is the header here and stays
        // blank, and row 2 gets 1.
        QCOMPARE(CellOf(grid, 0, 1), QByteArray());
        QCOMPARE(CellOf(grid, 0, 2), QByteArray("1"));
        QCOMPARE(CellOf(grid, 0, 3), QByteArray("2"));
        QCOMPARE(CellOf(grid, 1, 0), QByteArray());
        QCOMPARE(CellOf(grid, 2, 0), QByteArray("1"));
        // Columns beyond the file's five fields are numbered too: 19 - 2 + 1 = 18.
        QCOMPARE(CellOf(grid, 19, 0), QByteArray("18"));
        QCOMPARE(CellOf(grid, 0, 0), QByteArray());
    }

    void openingShowsTheTableAndItsName()
    {
        MainFormHarness harness;
        const QString path =
            harness.OpenTable("Name\tHP\r\nWolf\t10\r\n", QStringLiteral("beasts.txt"));
        QVERIFY(!harness.Grid().isHidden());
        QVERIFY(harness.Form().DatabaseLoaded());
        QVERIFY(!harness.Form().DatabaseModified());
        QCOMPARE(harness.Form().CurrentFileName(), path);
        QVERIFY(harness.PanelText(1).endsWith(QStringLiteral("beasts.txt")));
        QVERIFY(harness.Action("SaveAsMenuItem").isEnabled());
        QVERIFY(harness.Action("FontMenuItem").isEnabled());
        // Save stays off until something is changed, while Save As needs only a loaded table.
        QVERIFY(!harness.Action("SaveMenuItem").isEnabled());
        QVERIFY(harness.Action("EditCellMenuItem").isEnabled());
        QVERIFY(harness.Action("ModifyMenuItem").isEnabled());
        // The open dialog starts in the game's Database folder.
        QCOMPARE(harness.Dialogs.Asked.front().kind, ScriptedDialogs::Kind::Open);
        // DatabaseDir() ends with a slash, as file names are appended to it directly; cleanPath
        // removes it, so the slash cannot decide the comparison.
        QCOMPARE(QDir::cleanPath(harness.Dialogs.Asked.front().folder),
                 QDir::cleanPath(harness.Game.DatabaseDir()));
    }

    void columnCountNeverShrinks()
    {
        MainFormHarness harness;
        QByteArray wide;
        for (int i = 0; i < 40; ++i)
            wide += "7\t";
        harness.OpenTable(wide + "\r\n", QStringLiteral("wide.txt"));
        // The trailing tab's empty field is dropped: 40 fields.
        QCOMPARE(harness.Grid().ColCount(), 41);
        // Three fields need only 4 columns, but the 41 of the wide table carry over.
        harness.OpenTable("1\t2\t3\r\n", QStringLiteral("narrow.txt"));
        QCOMPARE(harness.Grid().ColCount(), 41);
        // The first number is in column 1, so numbering starts there and column 40 is number 40.
        QCOMPARE(CellOf(harness.Grid(), 40, 0), QByteArray("40"));
    }

    void emptyFileKeepsTheCounts()
    {
        MainFormHarness harness;
        harness.OpenTable(QByteArray());
        TStringGrid& grid = harness.Grid();
        // A file with no lines leaves the sizes and fixed cells a new window starts with, and
        // still counts as a loaded table.
        QCOMPARE(grid.RowCount(), 20);
        QCOMPARE(grid.ColCount(), 20);
        QCOMPARE(grid.FixedCols(), 2);
        QCOMPARE(grid.FixedRows(), 3);
        // With three fixed rows, row 3 is the first data row and gets number 1.
        QCOMPARE(CellOf(grid, 0, 3), QByteArray("1"));
        QVERIFY(!grid.isHidden());
        QVERIFY(harness.Form().DatabaseLoaded());
    }

    // With no table open, a failed load leaves none; with one open, it stays.
    void aMissingFileLeavesTheTablesAsTheyWere()
    {
        MainFormHarness harness;
        // The first pass runs with no table open. The OpenTable at the end of the body gives the
        // second pass its open table.
        for (const bool tableOpen : {false, true}) {
            harness.Dialogs.AnswerOpen(harness.Game.DatabaseDir() + QStringLiteral("gone.txt"));
            harness.Dialogs.AnswerMessage(mrOk);
            harness.Action("OpenMenuItem").trigger();
            // Messages pile up over both passes, so only the newest is compared.
            QCOMPARE(harness.Dialogs.Messages().back(), QStringLiteral("Error opening file!"));
            QCOMPARE(harness.Dialogs.Asked.back().type, TMsgDlgType::mtError);
            QCOMPARE(harness.Grid().isHidden(), !tableOpen);
            QCOMPARE(harness.Form().DatabaseLoaded(), tableOpen);
            QCOMPARE(harness.Action("SaveAsMenuItem").isEnabled(), tableOpen);
            QCOMPARE(harness.Form().TableCount(), tableOpen ? 1 : 0);
            QCOMPARE(harness.PanelText(1).isEmpty(), !tableOpen);
            harness.OpenTable("Name\tHP\r\nWolf\t10\r\n");
        }
    }

    void aFolderCannotBeOpened()
    {
        MainFormHarness harness;
        harness.Dialogs.AnswerOpen(harness.Game.DatabaseDir());
        harness.Dialogs.AnswerMessage(mrOk);
        harness.Action("OpenMenuItem").trigger();
        QCOMPARE(harness.Dialogs.Messages(), QStringList{QStringLiteral("Error opening file!")});
        QVERIFY(!harness.Form().DatabaseLoaded());
    }

    // None of these is read: the error box comes at once, without waiting
    // for a pipe's writer, reading an endless device or filling memory.
    void whatCannotBeATableLeavesNoTableOpen_data()
    {
        // The message tells the stages apart: devices and pipes are refused on opening, the huge
        // file only when it is to be read.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const QString openError = QStringLiteral("Error opening file!");
#ifdef Q_OS_WIN
        // The device names stand for devices in every folder.
        QTest::newRow("null device") << QStringLiteral("NUL") << openError;
        QTest::newRow("console") << QStringLiteral("CON") << openError;
#else
        QTest::newRow("endless device") << QStringLiteral("/dev/zero") << openError;
        QTest::newRow("random device") << QStringLiteral("/dev/urandom") << openError;
        QTest::newRow("named pipe") << QStringLiteral("pipe") << openError;
#endif
        QTest::newRow("sparse file of a terabyte")
            << QStringLiteral("huge.txt") << QStringLiteral("Error reading from file!");
    }
    void whatCannotBeATableLeavesNoTableOpen()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        MainFormHarness harness;
        const QString before = harness.OpenTable(WolfTable);
        // Bare names go into the Database folder, the Windows device names among them.
        const QString path = QDir::isAbsolutePath(name) ? name : harness.Game.DatabaseDir() + name;
#ifndef Q_OS_WIN
        // Nothing ever writes to this pipe, so an open that waited for a writer would hang the
        // test.
        if (name == QStringLiteral("pipe"))
            QVERIFY(MakePipe(path));
#endif
        if (name == QStringLiteral("huge.txt")) {
            // 2^40 bytes. Resizing sets the length without writing data, which takes up little
            // space where the file system supports holes. If the size limit reaches a terabyte,
            // the refusal cannot be tested and the row is skipped.
            constexpr qint64 OneTiB = qint64{1} << 40;
            QFile huge(path);
            if (TableSizeLimit() >= quint64{OneTiB} || !huge.open(QIODevice::WriteOnly) ||
                !huge.resize(OneTiB))
                QSKIP("needs a sparse file larger than memory");
        }
        if (QDir::isAbsolutePath(name) && !QFileInfo::exists(path))
            QSKIP("no such device here");

        harness.Dialogs.AnswerOpen(path);
        harness.Dialogs.AnswerMessage(mrOk);
        harness.Action("OpenMenuItem").trigger();

        VerifyNoTableAfterFailure(harness, before, message);
    }

    // Rows are built in memory (a line read in place takes none, one that
    // must be cleaned of a CR is copied); when it runs out, the load fails
    // as a failed read does.
    void rowsThatDoNotFitInMemoryLeaveNoTableOpen_data()
    {
        QTest::addColumn<QByteArray>("file");
        // 2^18 = 262,144 bytes, the same figure the test gives AllocationLimit. The CR between two
        // halves forces a copy of 524,288 bytes, twice that.
        const QByteArray half(1 << 18, 'x');
        QTest::newRow("one copied row too large") << half + '\r' + half;
        // These lines hold no text, so the storage for the rows themselves has to exceed the
        // limit: 262,144 bytes over 50,000 rows is about 5 bytes each.
        QTest::newRow("too many rows") << QByteArray(50000, '\n');
    }
    void rowsThatDoNotFitInMemoryLeaveNoTableOpen()
    {
        QFETCH(QByteArray, file);
        MainFormHarness harness;
        const QString before = harness.OpenTable(WolfTable);
        const QString path = harness.Game.WriteTable(QStringLiteral("large.txt"), file);

        harness.Dialogs.AnswerOpen(path);
        harness.Dialogs.AnswerMessage(mrOk);
        {
            // The limit covers the load alone. The block ends it before the checks, which open
            // another table and need memory for it.
            const AllocationLimit limit(1 << 18);
            harness.Action("OpenMenuItem").trigger();
        }

        VerifyNoTableAfterFailure(harness, before, QStringLiteral("Error reading from file!"));
        // The same file loads once the limit is gone, so memory and not its content made the first
        // attempt fail.
        harness.Open(path);
        QVERIFY(harness.Form().DatabaseLoaded());
        QCOMPARE(harness.Form().CurrentFileName(), path);
    }

    void hostileContentLoadsWithoutHarm_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("rowCount");
        // The length is given because a QByteArray made from a plain literal ends at the first
        // NUL. The 10 bytes hold two lines, and the number row makes 3.
        QTest::newRow("NUL bytes") << QByteArray("a\0b\tc\r\n\0\r\n", 10) << 3;
        QByteArray binary;
        // 37 is odd, so the products run through all 256 byte values before they repeat, 16 times
        // over in 4096 bytes.
        for (int i = 0; i < 4096; ++i)
            binary += char((i * 37) % 256);
        // -1 leaves the row count unchecked; what matters is that the load succeeds.
        QTest::newRow("binary") << binary << -1;
        QTest::newRow("a 4 MB line") << QByteArray(4 * 1024 * 1024, 'x') << 2;
    }
    void hostileContentLoadsWithoutHarm()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, rowCount);
        MainFormHarness harness;
        harness.OpenTable(file);
        QVERIFY(harness.Form().DatabaseLoaded());
        if (rowCount > 0)
            QCOMPARE(harness.Grid().RowCount(), rowCount);
        QVERIFY(harness.Dialogs.Errors.isEmpty());
        // Painting comes last, so that drawing the odd content is exercised as well as loading it.
        harness.Grid().Repaint();
    }

    void nulBytesAreKeptInCells()
    {
        MainFormHarness harness;
        harness.OpenTable(QByteArray("a\0b\tc\r\n", 7));
        // The expected value needs its length too, or it would be just "a" and would not show that
        // the cell goes on past the NUL.
        QCOMPARE(CellOf(harness.Grid(), 1, 1), QByteArray("a\0b", 3));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output is included below; without it
// the meta-object would be undefined at link time.
QTEST_MAIN(TestLoading)
#include "tst_loading.moc"
