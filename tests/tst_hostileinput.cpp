#include "MainForm.h"
#include "MainFormHarness.h"
#include "TStringGrid.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>

namespace {

constexpr char EndOfText = 26; // Ctrl+Z

// What a load followed by Save As makes of a file, worked out line by line on
// the whole text: LF ends a line and CR LF is written instead; every other CR
// is dropped; a Ctrl+Z ends the file at the start of a line and otherwise the
// rest of its line; a line's final tab is lost; every line is padded with empty
// fields to the widest line, at least 19 fields.
QByteArray LoadedAndSaved(const QByteArray& file)
{
    QList<QByteArrayList> lines;
    QByteArrayList rawLines = file.split('\n');
    if (file.endsWith('\n'))
        rawLines.removeLast();
    for (QByteArray line : std::as_const(rawLines)) {
        if (line.startsWith(EndOfText))
            break;
        if (const qsizetype end = line.indexOf(EndOfText); end >= 0)
            line.truncate(end);
        line.replace('\r', QByteArray());
        if (line.endsWith('\t'))
            line.chop(1);
        lines << (line.isEmpty() ? QByteArrayList() : line.split('\t'));
    }
    qsizetype width = 19;
    for (const QByteArrayList& fields : std::as_const(lines))
        width = std::max(width, fields.size());
    QByteArray saved;
    for (QByteArrayList fields : std::as_const(lines)) {
        while (fields.size() < width)
            fields << QByteArray();
        saved += fields.join('\t') + "\r\n";
    }
    return saved;
}

void PressKey(TStringGrid& grid, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(&grid, key, modifiers);
}

// The cell is current and the grid has scrolled so that it is on screen.
bool IsCurrentAndShown(const TStringGrid& grid, int col, int row)
{
    return grid.Col() == col && grid.Row() == row && !grid.CellRect(col, row).IsEmpty();
}

} // namespace

// Files that are not tables, or tables far beyond any real game: the editor
// loads them, stays usable and loses no byte the format can hold.
class TestHostileInput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // A program file holds every byte value, CRs and Ctrl+Z bytes among them.
    void anExecutableOpensAndSavesWhatTheFormatHolds()
    {
        QFile program(QStringLiteral("/bin/true"));
        if (!program.open(QIODevice::ReadOnly))
            QSKIP("needs /bin/true");
        const QByteArray binary = program.readAll();
        MainFormHarness harness;
        const QString path = harness.OpenTable(binary, QStringLiteral("true.txt"));
        QVERIFY(harness.Form().DatabaseLoaded());
        harness.Grid().Repaint();

        const QString copy = harness.Game.DatabaseDir() + QStringLiteral("copy.txt");
        harness.Dialogs.AnswerSave(copy);
        harness.Action("SaveAsMenuItem").trigger();
        const QByteArray saved = GameDirectory::ReadFile(copy);
        QCOMPARE(saved, LoadedAndSaved(binary));
        QCOMPARE(GameDirectory::ReadFile(path), binary);

        // What the format holds comes back byte for byte.
        harness.Open(copy);
        const QString again = harness.Game.DatabaseDir() + QStringLiteral("again.txt");
        harness.Dialogs.AnswerSave(again);
        harness.Action("SaveAsMenuItem").trigger();
        QCOMPARE(GameDirectory::ReadFile(again), saved);
        QVERIFY(harness.Dialogs.Messages().isEmpty());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    void aFiftyMegabyteLineLeavesTheWindowUsable()
    {
        QByteArray line(50 * 1024 * 1024, 'x');
        line.replace(0, 6, "Huge\t1");
        MainFormHarness harness;
        harness.OpenTable(line);
        TStringGrid& grid = harness.Grid();
        QVERIFY(harness.Form().DatabaseLoaded());
        QCOMPARE(grid.Cells(2, 1).size(), std::size_t(line.size() - 5));
        QVERIFY(grid.ColWidths(2) > 0);
        grid.Repaint();
        PressKey(grid, Qt::Key_End);
        PressKey(grid, Qt::Key_Home);
        grid.Repaint();
        QVERIFY(IsCurrentAndShown(grid, grid.FixedCols(), 1));
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    void aLineOfAHundredThousandFieldsScrollsToItsEndAndBack()
    {
        constexpr int FieldCount = 100000;
        QByteArrayList fields;
        for (int field = 1; field <= FieldCount; ++field)
            fields << QByteArray::number(field);
        MainFormHarness harness;
        harness.OpenTable(fields.join('\t') + "\r\n" + fields.join('\t') + "\r\n");
        TStringGrid& grid = harness.Grid();
        QCOMPARE(grid.ColCount(), FieldCount + 1);
        QCOMPARE(grid.Cells(FieldCount, 2), std::string_view("100000"));

        PressKey(grid, Qt::Key_End, Qt::ControlModifier);
        grid.Repaint();
        QVERIFY(IsCurrentAndShown(grid, FieldCount, grid.RowCount() - 1));
        PressKey(grid, Qt::Key_Home, Qt::ControlModifier);
        PressKey(grid, Qt::Key_End);
        grid.Repaint();
        QVERIFY(IsCurrentAndShown(grid, FieldCount, grid.FixedRows()));
        PressKey(grid, Qt::Key_Home);
        grid.Repaint();
        QVERIFY(IsCurrentAndShown(grid, grid.FixedCols(), grid.FixedRows()));
        QCOMPARE(grid.TopLeft().X, grid.FixedCols());
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    void twoMillionEmptyLinesPageAndJumpToTheEnd()
    {
        constexpr int LineCount = 2000000;
        MainFormHarness harness;
        harness.OpenTable(QByteArray(LineCount, '\n'));
        TStringGrid& grid = harness.Grid();
        QCOMPARE(grid.RowCount(), LineCount + 1);
        QCOMPARE(grid.Cells(0, LineCount), std::string_view("2000000"));

        const int rowBefore = grid.Row();
        PressKey(grid, Qt::Key_PageDown);
        QVERIFY(grid.Row() > rowBefore);
        QVERIFY(IsCurrentAndShown(grid, grid.Col(), grid.Row()));
        PressKey(grid, Qt::Key_End, Qt::ControlModifier);
        grid.Repaint();
        QVERIFY(IsCurrentAndShown(grid, grid.ColCount() - 1, LineCount));
        PressKey(grid, Qt::Key_Home, Qt::ControlModifier);
        QVERIFY(IsCurrentAndShown(grid, grid.FixedCols(), grid.FixedRows()));
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    // This process's memory opens as a file, but reading it fails, for root as
    // for anyone.
    void aFileThatFailsToReadLeavesNoTableOpen()
    {
        const QString memory = QStringLiteral("/proc/self/mem");
        if (!QFileInfo::exists(memory))
            QSKIP("needs /proc/self/mem");
        MainFormHarness harness;
        const QString before = harness.OpenTable("Name\tHP\r\nWolf\t10\r\n");

        harness.Dialogs.AnswerOpen(memory);
        harness.Dialogs.AnswerMessage(mrOk);
        harness.Action("OpenMenuItem").trigger();

        QCOMPARE(harness.Dialogs.Messages(),
                 QStringList{QStringLiteral("Error reading from file!")});
        QCOMPARE(harness.Dialogs.Asked.back().type, TMsgDlgType::mtError);
        // The table open before stays, in the one tab.
        QCOMPARE(harness.Form().TableCount(), 1);
        QVERIFY(!harness.Grid().isHidden());
        QVERIFY(harness.Form().DatabaseLoaded());
        QVERIFY(harness.Action("EditCellMenuItem").isEnabled());
        QCOMPARE(harness.Form().CurrentFileName(), before);
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }

    void aNameWithSpacesAndUmlautsOpensAndSavesBack()
    {
        const QString name = QStringLiteral("Wäffen Tabelle ü.txt");
        MainFormHarness harness;
        const QString path = harness.OpenTable("Name\tHP\r\nWolf\t10\r\n", name);
        QVERIFY(harness.Form().DatabaseLoaded());
        QVERIFY2(harness.PanelText(1).endsWith(name), qPrintable(harness.PanelText(1)));
        const QStringList entriesBefore = QDir(harness.Game.DatabaseDir()).entryList(QDir::Files);

        harness.EditCurrentCell(QStringLiteral("25"));
        harness.Action("SaveMenuItem").trigger();

        QVERIFY(harness.Dialogs.Messages().isEmpty());
        QVERIFY(!harness.Form().DatabaseModified());
        QVERIFY(GameDirectory::ReadFile(path).startsWith("Name\tHP\t"));
        QVERIFY(GameDirectory::ReadFile(path).contains("\r\nWolf\t25\t"));
        QCOMPARE(QDir(harness.Game.DatabaseDir()).entryList(QDir::Files), entriesBefore);
        QVERIFY(harness.Dialogs.Errors.isEmpty());
    }
};

QTEST_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
