/*
 * Checks what a TStringGrid tells assistive technology, both when it is asked and when it changes.
 * Tests that ask go through Qt's accessibility interfaces and compare the answers with the grid
 * and its cell source. Tests whose names start with "announces" read a shared log instead, which a
 * handler installed once before the tests fills with each event Qt reports. A test builds its own
 * grid window, and that setup ends by emptying the log; tests with further preparation empty it
 * again right before the step they watch. Where no assistive technology listens, the announcement
 * tests are skipped.
 */
#include "ShownCells.h"
#include "StringGridAccessible.h"
#include "TStringGrid.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

// Test data columns are stored as QVariant, which needs a metatype for these two types before
// addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(TGridRect)
Q_DECLARE_METATYPE(QList<TGridCoord>)

namespace {

// What one announcement said, read while it was made.
struct Heard {
    QAccessible::Event type = QAccessible::InvalidEvent;
    QAccessible::Role role = QAccessible::NoRole;
    // Stays -1 when the event is about the table itself, so HeardCell can't mistake such an event
    // for one about a real cell.
    int col = -1; // of a cell
    int row = -1;
    // The zero value is ModelReset, so a default Heard looks like a reset here. Check type before
    // trusting this field.
    QAccessibleTableModelChangeEvent::ModelChangeType change{};
    // Filled for TableModelChanged alone, in the order left, top, right, bottom.
    TGridRect changed; // the rows and columns a model change names
};

// Global because Qt's update handler is a plain function and can't carry a pointer to the running
// test. It holds events in the order they came, until somebody clears it.
std::vector<Heard> heard;

// Copies plain values at once and keeps no pointer: the event lasts only for this call, and a
// cell's interface can be dropped before a test looks at the log.
void Hear(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    Heard what;
    what.type = event->type();
    what.role = iface ? iface->role() : QAccessible::NoRole;
    if (QAccessibleTableCellInterface* cell = iface ? iface->tableCellInterface() : nullptr) {
        what.col = cell->columnIndex();
        what.row = cell->rowIndex();
    }
    if (event->type() == QAccessible::TableModelChanged) {
        // The type test above makes this downcast valid, as Qt reports TableModelChanged with this
        // event class.
        const auto* change = static_cast<QAccessibleTableModelChangeEvent*>(event);
        what.change = change->modelChangeType();
        what.changed = {change->firstColumn(), change->firstRow(), change->lastColumn(),
                        change->lastRow()};
    }
    heard.push_back(what);
}

// Looks through everything heard since the last clear. It tells neither how often nor in what
// order, so tests that care about these add CountHeard or read the log themselves.
bool HeardCell(QAccessible::Event type, int col, int row)
{
    return std::any_of(heard.begin(), heard.end(), [&](const Heard& what) {
        return what.type == type && what.col == col && what.row == row;
    });
}

// Counts by type alone, whether the event was about a cell or the table.
qsizetype CountHeard(QAccessible::Event type)
{
    return std::count_if(heard.begin(), heard.end(),
                         [type](const Heard& what) { return what.type == type; });
}

// The first table model change heard; a default Heard when none was.
Heard FirstModelChange()
{
    const auto model = std::find_if(heard.begin(), heard.end(), [](const Heard& what) {
        return what.type == QAccessible::TableModelChanged;
    });
    return model != heard.end() ? *model : Heard{};
}

// Whether the interface of that id is still alive.
bool Alive(QAccessible::Id id)
{
    // A lookup by id only consults Qt's cache and makes nothing, so asking can't bring a dropped
    // interface back.
    return QAccessible::accessibleInterface(id) != nullptr;
}

} // namespace

// The string grid as screen readers see it: a table of its cells, with the
// fixed rows and columns as headers, the current cell focused and the
// selection selected, told of what changes.
class TestGridAccessibility : public QObject {
    Q_OBJECT

private:
    // 6 x 8 cells of 30 x 12 pixels, three fixed rows and two fixed columns
    // (as a loaded table has them), shown 180 x 96 with the focus.
    struct Fixture {
        // The order is columns, rows, fixed columns, fixed rows, so the first data cell is column
        // 2, row 3. Declared before the grid, this member is destroyed after it.
        ShownCells cells{6, 8, 2, 3};
        std::unique_ptr<TStringGrid> grid = std::make_unique<TStringGrid>();
        Fixture()
        {
            cells.ShowIn(*grid);
            for (int i = 0; i < 8; ++i) {
                grid->SetColWidths(i, 30);
                grid->SetRowHeights(i, 12);
            }
            // Each text spells its own position, such as c4r5 for column 4, row 5, so a wrong cell
            // shows up by name. The lines after the loop overwrite a few of them.
            for (int col = 0; col < 6; ++col) {
                for (int row = 0; row < 8; ++row)
                    cells.SetCells(col, row, u"c%1r%2"_s.arg(col).arg(row).toStdString());
            }
            // Column 2 gets a heading in three parts with an empty middle one, to show what
            // becomes of an empty header cell.
            cells.SetCells(2, 0, "2");
            cells.SetCells(2, 1, "");
            cells.SetCells(2, 2, "Level");
            // One Windows-1252 byte, expected back as U+00E4. The r is no hex digit, so it ends
            // the escape.
            cells.SetCells(1, 4, "B\xe4r");
            grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            grid->setFrameShape(QFrame::NoFrame);
            // Exactly the whole grid: 6 columns of 30 make 180, 8 rows of 12 make 96. The frame
            // and scroll bars are off so that they take nothing from it.
            grid->resize(180, 96);
            grid->show();
            grid->activateWindow();
            grid->setFocus();
            // Focus states and key presses need an active window. A QVERIFY here would only leave
            // the constructor and let the test go on, hence the fatal end.
            if (!QTest::qWaitForWindowActive(grid.get()))
                qFatal("grid not active");
            // Showing and focusing the grid can make announcements too; a test should see only its
            // own.
            heard.clear();
        }
        // Qt's cache owns the interface and gives the same one for as long as it lives, so tests
        // may compare addresses and must not delete it.
        QAccessibleInterface& Table() const
        {
            return *QAccessible::queryAccessibleInterface(grid.get());
        }
        QAccessibleTableInterface& Cells() const { return *Table().tableInterface(); }
        // Takes the column first, whereas Qt's cellAt takes the row first. The table owns the cell
        // and may drop it when rows change or the event loop runs, so hold an id rather than this
        // reference across such steps.
        QAccessibleInterface& Cell(int col, int row) const
        {
            QAccessibleInterface* cell = Cells().cellAt(row, col);
            if (!cell)
                qFatal("no cell");
            return *cell;
        }
    };

    // An empty name keeps its place in the list, so the result has as many entries as there are
    // cells.
    static QStringList Names(const QList<QAccessibleInterface*>& cells)
    {
        QStringList names;
        for (QAccessibleInterface* cell : cells)
            names << cell->text(QAccessible::Name);
        return names;
    }

private slots:
    void initTestCase()
    {
        // Must come before the first grid is asked for its interface: Qt caches that answer, and a
        // later factory would not change it.
        StringGridAccessible::InstallFactory();
        QAccessible::installUpdateHandler(Hear);
        // Asked to listen on an accessibility bus, Qt does once it has reached it.
        if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
    }

    void theGridIsATableOfItsCells()
    {
        Fixture f;
        QAccessibleInterface& table = f.Table();
        QCOMPARE(table.role(), QAccessible::Table);
        QVERIFY(table.tableInterface() != nullptr);
        // Fixed rows and columns count as well: 8 rows by 6 columns give the 48 children below.
        QCOMPARE(f.Cells().rowCount(), 8);
        QCOMPARE(f.Cells().columnCount(), 6);
        QCOMPARE(table.childCount(), 48);
        // Children row by row, as AT-SPI numbers a table's cells.
        for (const int index : {0, 5, 6, 23, 47}) {
            // With 6 columns, index 5 ends row 0 at (5, 0) and index 6 starts row 1 at (0, 1);
            // index 23 is column 23 % 6 = 5, row 23 / 6 = 3.
            QAccessibleInterface* child = table.child(index);
            QVERIFY(child != nullptr);
            QCOMPARE(child, &f.Cell(index % 6, index / 6));
            QCOMPARE(child->parent(), &table);
            QCOMPARE(table.indexOfChild(child), index);
        }
        // One step outside on each side gives null and doesn't wrap into a neighbouring row.
        QCOMPARE(table.child(48), nullptr);
        QCOMPARE(table.child(-1), nullptr);
        QCOMPARE(f.Cells().cellAt(8, 0), nullptr);
        QCOMPARE(f.Cells().cellAt(0, 6), nullptr);
    }

    void eachCellIsNamedByItsText_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        // Roles travel as int, which test data handles without a further metatype declaration.
        QTest::addColumn<int>("role");
        QTest::newRow("data cell") << 3 << 5 << u"c3r5"_s << int(QAccessible::Cell);
        QTest::newRow("last cell") << 5 << 7 << u"c5r7"_s << int(QAccessible::Cell);
        QTest::newRow("in a fixed row") << 2 << 2 << u"Level"_s << int(QAccessible::ColumnHeader);
        QTest::newRow("empty, in a fixed row")
            << 2 << 1 << QString() << int(QAccessible::ColumnHeader);
        QTest::newRow("in a fixed column, a Windows-1252 letter")
            << 1 << 4 << u"B\u00e4r"_s << int(QAccessible::RowHeader);
        // This cell lies in a fixed row and a fixed column at once; the row decides, so it is a
        // column header.
        QTest::newRow("the corner") << 0 << 0 << u"c0r0"_s << int(QAccessible::ColumnHeader);
    }
    void eachCellIsNamedByItsText()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(int, role);
        Fixture f;
        QAccessibleInterface& cell = f.Cell(col, row);
        QCOMPARE(cell.text(QAccessible::Name), name);
        QCOMPARE(int(cell.role()), role);
        QVERIFY(cell.tableCellInterface() != nullptr);
        QCOMPARE(cell.tableCellInterface()->columnIndex(), col);
        QCOMPARE(cell.tableCellInterface()->rowIndex(), row);
        QCOMPARE(cell.tableCellInterface()->table(), &f.Table());
        QCOMPARE(&f.Cell(col, row), &cell); // kept, not made again

        // The interface was fetched before this change, so the new name shows that the text is
        // read on each request and not stored in it.
        f.cells.SetCells(col, row, "new");
        QCOMPARE(cell.text(QAccessible::Name), u"new"_s);
    }

    void fixedRowsAndColumnsHeadTheOthers()
    {
        Fixture f;
        QAccessibleTableCellInterface& data = *f.Cell(2, 4).tableCellInterface();
        // Headers come from the fixed rows, top to bottom, and the empty one at row 1 is still
        // listed. The row headers come from fixed columns 0 and 1, left to right.
        QCOMPARE(Names(data.columnHeaderCells()), (QStringList{u"2"_s, QString(), u"Level"_s}));
        QCOMPARE(Names(data.rowHeaderCells()), (QStringList{u"c0r4"_s, u"B\u00e4r"_s}));
        // A row's name heads its row, and has the column's headers above it.
        QAccessibleTableCellInterface& name = *f.Cell(1, 4).tableCellInterface();
        QCOMPARE(name.rowHeaderCells(), QList<QAccessibleInterface*>());
        QCOMPARE(Names(name.columnHeaderCells()), (QStringList{u"c1r0"_s, u"c1r1"_s, u"c1r2"_s}));
        // A cell in a fixed row is itself a heading, so it has no column headers, not even those
        // above it.
        QAccessibleTableCellInterface& heading = *f.Cell(2, 2).tableCellInterface();
        QCOMPARE(heading.columnHeaderCells(), QList<QAccessibleInterface*>());
        // The description joins the header texts with a space and leaves out empty ones: "2", ""
        // and "Level" give "2 Level", with one space.
        QCOMPARE(f.Cells().columnDescription(2), u"2 Level"_s);
        QCOMPARE(f.Cells().rowDescription(4), u"c0r4 B\u00e4r"_s);
        // Column 6 is one past the last and gets an empty description.
        QCOMPARE(f.Cells().columnDescription(6), QString());
    }

    void theCurrentCellIsTheFocusedChild()
    {
        Fixture f;
        // Moving the current cell also makes it the whole selection, which is why it is expected
        // to be selected below.
        f.grid->MoveCurrent(4, 5);
        QCOMPARE(f.Table().focusChild(), &f.Cell(4, 5));
        QVERIFY(f.Cell(4, 5).state().focused);
        QVERIFY(f.Cell(4, 5).state().selected);
        QVERIFY(!f.Cell(2, 3).state().focused);
        QVERIFY(f.Cell(2, 3).state().focusable);
        QVERIFY(!f.Cell(1, 5).state().focusable); // fixed cells are never current

        // The focused state needs the keyboard focus in the grid; focusChild doesn't, and goes on
        // naming the current cell.
        f.grid->clearFocus();
        QVERIFY(!f.Cell(4, 5).state().focused);
        QCOMPARE(f.Table().focusChild(), &f.Cell(4, 5));
    }

    void theSelectionIsTheSelectedCells()
    {
        Fixture f;
        // Both ends are included: columns 3 to 4 and rows 4 to 5, four cells, listed row by row.
        f.grid->SetSelection({3, 4, 4, 5});
        QCOMPARE(f.Cells().selectedCellCount(), 4);
        QCOMPARE(Names(f.Cells().selectedCells()),
                 (QStringList{u"c3r4"_s, u"c4r4"_s, u"c3r5"_s, u"c4r5"_s}));
        QVERIFY(f.Cell(4, 5).tableCellInterface()->isSelected());
        QVERIFY(!f.Cell(2, 5).tableCellInterface()->isSelected());
        // A row counts as selected only when its data columns 2 to 5 all are. Here columns 2 and 5
        // are missing.
        QCOMPARE(f.Cells().selectedRowCount(), 0);
        QCOMPARE(f.Cells().selectedColumnCount(), 0);
        QVERIFY(!f.Cells().isRowSelected(4));
        // The grid keeps one block: its keys and mouse choose it.
        QVERIFY(!f.Cells().selectRow(6));
        QCOMPARE(f.grid->Selection(), (TGridRect{3, 4, 4, 5}));

        f.grid->SetSelection({2, 4, 5, 5}); // rows 4 and 5, every data column
        QCOMPARE(f.Cells().selectedRows(), (QList<int>{4, 5}));
        QCOMPARE(f.Cells().selectedRowCount(), 2);
        QVERIFY(f.Cells().isRowSelected(5));
        QVERIFY(!f.Cells().isRowSelected(6));
        // No column is complete, since rows 3, 6 and 7 are outside the block. Fixed rows and
        // columns aren't needed for a complete column or row.
        QCOMPARE(f.Cells().selectedColumns(), QList<int>());

        f.grid->SetSelection({3, 3, 3, 7}); // column 3, every data row
        QCOMPARE(f.Cells().selectedColumns(), QList<int>{3});
        QVERIFY(f.Cells().isColumnSelected(3));
        QVERIFY(!f.Cells().isColumnSelected(2));
    }

    // A list names every selected cell up to ListedCells, and no more.
    void theSelectedCellsListedAtTheLimit_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("listed");
        // The selection is 4 columns wide: ListedCells / 4 rows fill a list.
        constexpr int FullRows = StringGridAccessible::ListedCells / 4;
        QTest::newRow("a full list") << FullRows << StringGridAccessible::ListedCells;
        QTest::newRow("one row more") << FullRows + 1 << StringGridAccessible::ListedCells;
        // A row less takes 4 cells off the list, which shows that short selections are listed
        // whole.
        QTest::newRow("one row less") << FullRows - 1 << StringGridAccessible::ListedCells - 4;
    }
    void theSelectedCellsListedAtTheLimit()
    {
        QFETCH(int, rows);
        QFETCH(int, listed);
        Fixture f;
        f.cells.SetRowCount(1000);
        // The last row is included, hence the - 1: two rows from 3 would end at row 4.
        f.grid->SetSelection({2, 3, 5, 3 + rows - 1});
        // The count is never cut short; only the list is.
        QCOMPARE(f.Cells().selectedCellCount(), 4 * rows);
        const QList<QAccessibleInterface*> cells = f.Cells().selectedCells();
        QCOMPARE(cells.size(), listed);
        // The list is cut at its end, not thinned out: 8 listed cells would be rows 3 and 4 in
        // full, ending at (5, 4).
        QCOMPARE(cells.back(), &f.Cell(5, 3 + listed / 4 - 1));
    }

    // Every cell of 100,000 rows selected: the counts are the true ones, the
    // lists name a few cells, and no more cell interfaces than that are made.
    void aHugeSelectionListsAFewCells()
    {
        Fixture f;
        f.cells.SetRowCount(100000);
        f.grid->SetSelection({2, 3, 5, 99999});
        // Rows 3 to 99999 are 99997 rows, and 4 data columns make 399988 cells.
        QCOMPARE(f.Cells().selectedCellCount(), 4 * 99997);
        QCOMPARE(f.Cells().selectedRowCount(), 99997);
        QCOMPARE(f.Cells().selectedColumnCount(), 4);
        const QList<QAccessibleInterface*> cells = f.Cells().selectedCells();
        QCOMPARE(cells.size(), StringGridAccessible::ListedCells);
        QCOMPARE(cells.front(), &f.Cell(2, 3));
        QCOMPARE(cells.back()->tableCellInterface()->rowIndex(),
                 3 + StringGridAccessible::ListedCells / 4 - 1);
        // The list of rows has the same limit but counts rows, not cells, so it reaches further
        // down than the list of cells.
        QCOMPARE(f.Cells().selectedRows().size(), StringGridAccessible::ListedCells);
        QCOMPARE(f.Cells().selectedRows().back(), 3 + StringGridAccessible::ListedCells - 1);
        QCOMPARE(f.Table().childCount(), 600000);
    }

    // Cells made for a walk through the table: while one request runs every
    // cell it made stays, then only the latest KeptCells do.
    void onlyTheLatestCellsAreKept_data()
    {
        QTest::addColumn<int>("walked");
        QTest::newRow("as many as are kept") << StringGridAccessible::KeptCells;
        QTest::newRow("one more") << StringGridAccessible::KeptCells + 1;
        QTest::newRow("a long walk") << StringGridAccessible::KeptCells + 700;
    }
    void onlyTheLatestCellsAreKept()
    {
        QFETCH(int, walked);
        Fixture f;
        f.cells.SetRowCount(2000);
        std::vector<QAccessible::Id> ids;
        // Goes down column 3 from row 0, fixed rows included. Ids are collected because a pointer
        // to a dropped cell could not be used any more.
        for (int row = 0; row < walked; ++row)
            ids.push_back(QAccessible::uniqueId(&f.Cell(3, row)));
        QVERIFY(std::all_of(ids.begin(), ids.end(), Alive));

        // Dropping surplus cells waits for the event loop, so a caller can still use what it was
        // given within one request.
        QCoreApplication::processEvents();
        const auto kept = std::count_if(ids.begin(), ids.end(), Alive);
        QCOMPARE(kept, StringGridAccessible::KeptCells);
        // The oldest go first: with exactly KeptCells walked the first cell survives, with one
        // more it is the one dropped.
        QCOMPARE(Alive(ids.front()), walked == StringGridAccessible::KeptCells);
        QVERIFY(Alive(ids.back()));
        // A dropped cell is made anew when asked for.
        QAccessibleInterface& first = f.Cell(3, 0);
        QVERIFY(first.isValid());
        QCOMPARE(first.text(QAccessible::Name), u"c3r0"_s);
    }

    void cellsGoWithTheirGrid()
    {
        Fixture f;
        // Both ids are taken while the grid lives; afterwards there is no widget left to ask.
        const QAccessible::Id table = QAccessible::uniqueId(&f.Table());
        const QAccessible::Id cell = QAccessible::uniqueId(&f.Cell(3, 4));
        // Leaves rows 0 to 3, so the cell in row 4 no longer has a place in the table.
        f.cells.SetRowCount(4);
        // Its row is gone: dropped where a listener heard of it, invalid where not.
        const QAccessibleInterface* gone = QAccessible::accessibleInterface(cell);
        QVERIFY(!gone || !gone->isValid());
        f.grid.reset();
        QVERIFY(!Alive(table));
        QVERIFY(!Alive(cell));
    }

    void aPointFindsTheCellUnderIt()
    {
        Fixture f;
        const QRect cellRect = f.Cell(3, 4).rect();
        // CellRect counts from the viewport's corner while accessibility uses screen coordinates,
        // hence the mapping below.
        const TRect onScreen = f.grid->CellRect(3, 4);
        QCOMPARE(cellRect,
                 QRect(f.grid->viewport()->mapToGlobal(QPoint(onScreen.Left, onScreen.Top)),
                       QSize(30, 12)));
        QCOMPARE(f.Table().childAt(cellRect.center().x(), cellRect.center().y()), &f.Cell(3, 4));
        // Five pixels left of the viewport, though at the height of row 0.
        const QPoint outside = f.grid->viewport()->mapToGlobal(QPoint(-5, 10));
        QCOMPARE(f.Table().childAt(outside.x(), outside.y()), nullptr);
        // Scrolled out of view: no rectangle, and off screen.
        f.cells.SetRowCount(20);
        // Row 10 becomes the first one below the fixed rows, so row 4 is scrolled away. The 20
        // rows are needed because the original 8 fit the window and leave nothing to scroll.
        f.grid->SetTopLeft({2, 10});
        QVERIFY(f.Cell(3, 4).rect().isEmpty());
        QVERIFY(f.Cell(3, 4).state().offscreen);
        QVERIFY(!f.Cell(3, 10).state().offscreen);
    }

    // The announcements need a listening assistive technology:
    // scripts/check-accessibility.sh runs these on an AT-SPI bus.
    void init()
    {
        // QTest calls init before each test and each of its data rows, so the name decides: a new
        // test that relies on announcements must start with "announces" to be skipped where
        // nothing listens.
        const QByteArray test = QTest::currentTestFunction();
        if (test.startsWith("announces") && !QAccessible::isActive())
            QSKIP("no assistive technology listens on this platform");
    }

    void announcesTheCurrentCellAndTheSelection()
    {
        Fixture f;
        f.grid->MoveCurrent(4, 5);
        QVERIFY(HeardCell(QAccessible::Focus, 4, 5));
        QVERIFY(HeardCell(QAccessible::Selection, 4, 5));

        heard.clear();
        // Extends the selection from (4, 5) to (5, 5). One cell joins, so one SelectionAdd is due,
        // along with one SelectionWithin for the change as a whole.
        QTest::keyClick(f.grid.get(), Qt::Key_Right, Qt::ShiftModifier);
        QVERIFY(HeardCell(QAccessible::Focus, 5, 5));
        QVERIFY(HeardCell(QAccessible::SelectionAdd, 5, 5));
        QCOMPARE(CountHeard(QAccessible::SelectionAdd), 1);
        QCOMPARE(CountHeard(QAccessible::SelectionWithin), 1);
        // The block is now two columns wide, so a further row brings in two cells, and Key_Up
        // below takes the same two away.
        QTest::keyClick(f.grid.get(), Qt::Key_Down, Qt::ShiftModifier);
        QVERIFY(HeardCell(QAccessible::SelectionAdd, 4, 6));
        QVERIFY(HeardCell(QAccessible::SelectionAdd, 5, 6));

        heard.clear();
        QTest::keyClick(f.grid.get(), Qt::Key_Up, Qt::ShiftModifier);
        QVERIFY(HeardCell(QAccessible::SelectionRemove, 4, 6));
        QVERIFY(HeardCell(QAccessible::SelectionRemove, 5, 6));
        QCOMPARE(CountHeard(QAccessible::SelectionAdd), 0);

        // Without the focus the current cell moves silently; the selection does not.
        f.grid->clearFocus();
        // Cleared after the focus is gone, so that nothing said about losing it is counted.
        heard.clear();
        f.grid->MoveCurrent(2, 3);
        QCOMPARE(CountHeard(QAccessible::Focus), 0);
        QVERIFY(HeardCell(QAccessible::Selection, 2, 3));
        f.grid->setFocus();
        // Lets announcements that were put off to the event loop arrive before the log is
        // searched.
        QCoreApplication::processEvents();
        // After Qt's announcement of the grid itself, so that the cell keeps the focus.
        const auto focus = std::find_if(heard.rbegin(), heard.rend(), [](const Heard& what) {
            return what.type == QAccessible::Focus;
        });
        // The search ran backwards, so this is the last Focus event. Had the grid itself come
        // last, its column and row would be -1.
        QVERIFY(focus != heard.rend());
        QCOMPARE((TGridCoord{focus->col, focus->row}), (TGridCoord{2, 3}));
    }

    // From a 2 x 2 block at (3, 4) to another: exactly the cells it gains
    // and loses are announced.
    void announcesTheCellsASelectionGainsAndLoses_data()
    {
        using Cells = QList<TGridCoord>;
        QTest::addColumn<TGridRect>("selection");
        QTest::addColumn<Cells>("added");
        QTest::addColumn<Cells>("removed");
        // Expected cells are written as column, row and sorted by row, then column, to match the
        // sorting in the test.
        QTest::newRow("grown left") << TGridRect{2, 4, 4, 5} << Cells{{2, 4}, {2, 5}} << Cells{};
        QTest::newRow("grown down") << TGridRect{3, 4, 4, 6} << Cells{{3, 6}, {4, 6}} << Cells{};
        QTest::newRow("shrunk from the right")
            << TGridRect{3, 4, 3, 5} << Cells{} << Cells{{4, 4}, {4, 5}};
        QTest::newRow("shrunk from the top")
            << TGridRect{3, 5, 4, 5} << Cells{} << Cells{{3, 4}, {4, 4}};
        // Columns 3 to 4, rows 4 to 5 become columns 4 to 5, rows 5 to 6. Only (4, 5) is in both,
        // and it must not be announced at all.
        QTest::newRow("moved by one diagonally")
            << TGridRect{4, 5, 5, 6} << Cells{{5, 5}, {4, 6}, {5, 6}}
            << Cells{{3, 4}, {4, 4}, {3, 5}};
        // The blocks share no cell, so all four old cells go and both new ones come.
        QTest::newRow("moved apart") << TGridRect{2, 6, 3, 6} << Cells{{2, 6}, {3, 6}}
                                     << Cells{{3, 4}, {4, 4}, {3, 5}, {4, 5}};
    }
    void announcesTheCellsASelectionGainsAndLoses()
    {
        using Cells = QList<TGridCoord>;
        QFETCH(TGridRect, selection);
        QFETCH(Cells, added);
        QFETCH(Cells, removed);
        Fixture f;
        f.grid->SetSelection({3, 4, 4, 5});
        // The starting block makes announcements of its own, which don't belong to the change
        // under test.
        heard.clear();
        f.grid->SetSelection(selection);
        // Row by row, in whatever order they were announced.
        const auto cells = [](QAccessible::Event type) {
            Cells announced;
            for (const Heard& what : heard) {
                if (what.type == type)
                    announced << TGridCoord{what.col, what.row};
            }
            // Compares the row before the column, so (5, 5) comes before (4, 6).
            std::sort(announced.begin(), announced.end(), [](TGridCoord a, TGridCoord b) {
                return std::pair(a.Y, a.X) < std::pair(b.Y, b.X);
            });
            return announced;
        };
        // Whole lists are compared, so a cell announced twice fails as surely as one left out.
        QCOMPARE(cells(QAccessible::SelectionAdd), added);
        QCOMPARE(cells(QAccessible::SelectionRemove), removed);
    }

    // The cells a change selects or unselects are announced one by one up to
    // ListedCells of them; more are one announcement for the table.
    void announcesASelectionCellByCellUpToTheLimit_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("added");
        // From the first data cell alone to a block of one column.
        constexpr int Limit = StringGridAccessible::ListedCells;
        // The first cell is selected already, so a block of Limit + 1 rows gains just Limit cells;
        // one more row crosses the limit and none is announced singly.
        QTest::newRow("at the limit") << Limit + 1 << Limit;
        QTest::newRow("past it") << Limit + 2 << 0;
    }
    void announcesASelectionCellByCellUpToTheLimit()
    {
        QFETCH(int, rows);
        QFETCH(int, added);
        Fixture f;
        f.cells.SetRowCount(1000);
        heard.clear();
        f.grid->SetSelection({2, 3, 2, 3 + rows - 1});
        QCOMPARE(CountHeard(QAccessible::SelectionAdd), added);
        // The table-wide announcement is made once on either side of the limit, so a listener can
        // rely on it whatever the size.
        QCOMPARE(CountHeard(QAccessible::SelectionWithin), 1);
        // The block's last cell is heard along with the others, or not at all; the list of
        // announcements isn't cut off part way.
        QCOMPARE(HeardCell(QAccessible::SelectionAdd, 2, 3 + rows - 1), added > 0);
    }

    // Ctrl+Shift+Space on 100,000 rows: one announcement, not one a cell.
    void announcesAHugeSelectionAsOneChange()
    {
        Fixture f;
        f.cells.SetRowCount(100000);
        heard.clear();
        // The shortcut selects the data cells alone: the fixed rows and columns stay out of the
        // block.
        QTest::keyClick(f.grid.get(), Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.grid->Selection(), (TGridRect{2, 3, 5, 99999}));
        QCOMPARE(CountHeard(QAccessible::SelectionWithin), 1);
        QCOMPARE(CountHeard(QAccessible::SelectionAdd), 0);
    }

    void announcesChangedTexts()
    {
        Fixture f;
        // Called for its effect: it makes the interface, so this cell counts as seen, while (4, 4)
        // is never asked for.
        f.Cell(3, 4);
        f.cells.SetCells(3, 4, "new");
        f.cells.SetCells(4, 4, "other");
        QCOMPARE(CountHeard(QAccessible::TableModelChanged), 2);
        QCOMPARE(FirstModelChange().change, QAccessibleTableModelChangeEvent::DataChanged);
        QCOMPARE(FirstModelChange().changed, (TGridRect{3, 4, 3, 4}));
        // Only a cell a listener has seen is renamed.
        QCOMPARE(CountHeard(QAccessible::NameChanged), 1);
        QVERIFY(HeardCell(QAccessible::NameChanged, 3, 4));

        heard.clear();
        // No text differs here; being told that the block changed is enough to rename the seen
        // cell. The model change names the whole block at once.
        f.grid->CellsChanged({2, 3, 5, 7});
        QVERIFY(HeardCell(QAccessible::NameChanged, 3, 4));
        QCOMPARE(FirstModelChange().changed, (TGridRect{2, 3, 5, 7}));
    }

    void announcesRowsAndNewCells_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<TGridRect>("changed");
        // Two rows from row 4, across columns 0 to 5 with the fixed ones. A removal names the rows
        // by their numbers before they went.
        QTest::newRow("inserted") << int(QAccessibleTableModelChangeEvent::RowsInserted)
                                  << TGridRect{0, 4, 5, 5};
        QTest::newRow("removed") << int(QAccessibleTableModelChangeEvent::RowsRemoved)
                                 << TGridRect{0, 4, 5, 5};
        // A reset concerns the whole table, so it names no rows or columns and has -1 throughout.
        QTest::newRow("reset") << int(QAccessibleTableModelChangeEvent::ModelReset)
                               << TGridRect{-1, -1, -1, -1};
    }
    void announcesRowsAndNewCells()
    {
        QFETCH(int, change);
        QFETCH(TGridRect, changed);
        Fixture f;
        // Row 6 lies below the changed rows: inserting two moves its content to row 8, removing
        // two moves it to row 4. A cell interface stands for a position, so it is dropped and
        // doesn't follow.
        const QAccessible::Id kept = QAccessible::uniqueId(&f.Cell(3, 6));
        if (change == QAccessibleTableModelChangeEvent::RowsInserted)
            f.cells.InsertRows(4, RowBlock::Empty(2));
        else if (change == QAccessibleTableModelChangeEvent::RowsRemoved)
            f.cells.RemoveRows(4, 2);
        else
            f.cells.SetFixedRows(2);
        // Checked first, because a default Heard would pass for a reset in the next comparison.
        QCOMPARE(FirstModelChange().type, QAccessible::TableModelChanged);
        QCOMPARE(int(FirstModelChange().change), change);
        QCOMPARE(FirstModelChange().changed, changed);
        // The cells moved: the kept ones go, and the current cell is told anew.
        QVERIFY(!Alive(kept));
        // The grid is asked for its current cell now, after the change, as that may have moved it.
        QVERIFY(HeardCell(QAccessible::Focus, f.grid->Col(), f.grid->Row()));
    }
};

// Supplies a main with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestGridAccessibility)
#include "tst_gridaccessibility.moc"
