/*
 * Checks ChangeMarks, which remembers the text a touched cell had before and calls the cell
 * changed while its current text differs from that. Edits are gathered in a CellChanges and handed
 * over by Touch; IsChanged is then asked with a column, a row and the current text. One test
 * covers ways a row's marks may be laid out, another the memory they take. The third drives
 * ChangeMarks and PlainMarks, a simple map, through the same random steps and compares them cell
 * by cell after each step, so both must get the same calls in the same order.
 */
#include "CellChanges.h"
#include "ChangeMarks.h"

#include <QRandomGenerator>
#include <QTest>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Cell = std::pair<int, int>; // row, column

// What the marks must say, kept the plain way: each touched cell's saved bytes.
struct PlainMarks {
    // Ordered by row, then column, so the marks of a row range lie together and RemoveRows can
    // walk them from lower_bound.
    std::map<Cell, std::string> saved;

    void Touch(const CellChanges& changes)
    {
        changes.ForEach([this](int col, int row, std::string_view oldText, std::string_view) {
            // The first saved text wins: a cell touched again keeps the text from before its first
            // touch. ForEach gives the column first, while the key starts with the row.
            saved.try_emplace({row, col}, oldText);
        });
    }
    void InsertRows(int row, int count) { Shift(row, count); }
    // Takes out the marks of count rows from row on, keyed by their distance from row, and closes
    // the gap. With row 5 and count 2, a mark in row 6 is returned under row 1, and one in row 9
    // moves to row 7.
    std::map<Cell, std::string> RemoveRows(int row, int count)
    {
        std::map<Cell, std::string> removed;
        for (auto cell = saved.lower_bound({row, 0});
             cell != saved.end() && cell->first.first < row + count;) {
            removed.emplace(Cell{cell->first.first - row, cell->first.second}, cell->second);
            cell = saved.erase(cell);
        }
        // This has to follow the erasing: marks still in the removed rows could share keys with
        // those moving up, and emplace would drop one of the two.
        Shift(row + count, -count);
        return removed;
    }
    void RestoreRows(int row, int count, const std::map<Cell, std::string>& removed)
    {
        // The gap is opened first, or returned marks could meet marks that have yet to move down
        // and be dropped by emplace.
        Shift(row, count);
        for (const auto& [cell, text] : removed)
            saved.emplace(Cell{cell.first + row, cell.second}, text);
    }
    // Keys of a map cannot be changed in place, so a new map is built and swapped in. A negative
    // by needs the rows it moves onto to be free of marks.
    void Shift(int row, int by)
    {
        std::map<Cell, std::string> shifted;
        for (auto& [cell, text] : saved)
            shifted.emplace(Cell{cell.first >= row ? cell.first + by : cell.first, cell.second},
                            std::move(text));
        saved.swap(shifted);
    }
};

std::string TextOf(int length, char fill)
{
    return std::string(static_cast<std::size_t>(length), fill);
}

} // namespace

class TestChangeMarks : public QObject {
    Q_OBJECT

private slots:
    // Every cell of a row is found with its saved bytes, and no other
    // column, whatever the row's length, columns and text sizes.
    void everyMarkedCellOfARowIsFound_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<int>("firstCol");
        QTest::addColumn<int>("colStep");
        QTest::addColumn<int>("textLength");
        QTest::newRow("one cell") << 1 << 3 << 1 << 2;
        QTest::newRow("a full stretch of 32") << 32 << 1 << 1 << 3;
        QTest::newRow("one past a stretch") << 33 << 1 << 1 << 3;
        QTest::newRow("many stretches, every other column") << 200 << 2 << 2 << 5;
        // Columns 100000 to 169000.
        QTest::newRow("far columns") << 70 << 100000 << 1000 << 1;
        // An empty saved text is still a mark: the cell is unchanged while empty and changed with
        // "new".
        QTest::newRow("empty saved texts") << 40 << 1 << 3 << 0;
        QTest::newRow("long saved texts") << 40 << 1 << 1 << 300;
        QTest::newRow("the widest one-byte step and size") << 40 << 1 << 8 << 15;
        QTest::newRow("a step past them") << 40 << 1 << 9 << 15;
        QTest::newRow("a size past them") << 40 << 1 << 8 << 16;
    }
    void everyMarkedCellOfARowIsFound()
    {
        QFETCH(int, cells);
        QFETCH(int, firstCol);
        QFETCH(int, colStep);
        QFETCH(int, textLength);
        constexpr int Row = 7;
        CellChanges changes;
        // Columns from the right, as a paste into a sorted view may add them.
        for (int i = cells - 1; i >= 0; --i)
            changes.Add(firstCol + i * colStep, Row,
                        TextOf(textLength, static_cast<char>('a' + i % 26)), "new");
        ChangeMarks marks;
        marks.Touch(changes, CellChanges::Side::New);
        for (int i = 0; i < cells; ++i) {
            const int col = firstCol + i * colStep;
            const std::string saved = TextOf(textLength, static_cast<char>('a' + i % 26));
            QVERIFY2(!marks.IsChanged(col, Row, saved), qPrintable(QString::number(col)));
            QVERIFY2(marks.IsChanged(col, Row, "new"), qPrintable(QString::number(col)));
            // With a step of 1 the next column is usually marked too, so just the wider steps have
            // a gap to ask about.
            if (colStep > 1)
                QVERIFY(!marks.IsChanged(col + 1, Row, "new"));
            QVERIFY(!marks.IsChanged(col, Row + 1, "new"));
            QVERIFY(!marks.IsChanged(col, Row - 1, "new"));
        }
        QVERIFY(!marks.IsChanged(firstCol - 1, Row, "new"));
        // One step past the last mark: 200 cells from column 2 in steps of 2 end at column 400,
        // and this asks for 402.
        QVERIFY(!marks.IsChanged(firstCol + cells * colStep, Row, "new"));
    }

    // Touches of rows marked before and not, in stretches, rows inserted,
    // removed and put back, a save: the marks say what the plain record says.
    void marksAgreeWithAPlainRecord()
    {
        // The fixed seed repeats the same steps on each run, so a failure can be reproduced.
        QRandomGenerator random(20261217);
        ChangeMarks marks;
        PlainMarks plain;
        int rows = 60;
        std::vector<std::tuple<int, int, ChangeMarks::RemovedRows, std::map<Cell, std::string>>>
            removedStack;
        int writes = 0;
        for (int step = 0; step < 400; ++step) {
            // Of the 14 values, 8 touch, 2 remove, 2 restore, 1 saves and 1 inserts. A removal
            // with too few rows, or a restore with nothing removed, falls through to a later
            // branch.
            const int action = random.bounded(14);
            if (action < 8) {
                CellChanges changes;
                const int stretches = 1 + random.bounded(4);
                for (int s = 0; s < stretches; ++s) {
                    const int row = random.bounded(rows);
                    const int first = random.bounded(80);
                    // The last column is at most 79 + 50 - 1 = 128, inside the 140 columns
                    // compared below.
                    const int count = 1 + random.bounded(50);
                    for (int col = first; col < first + count; ++col)
                        changes.Add(col, row, TextOf(random.bounded(4), 'a' + step % 26),
                                    std::to_string(++writes));
                }
                plain.Touch(changes);
                marks.Touch(changes, CellChanges::Side::New);
            }
            else if (action < 10 && rows > 5) {
                // Row is at most rows - 5 and count at most 4, so the range ends before the last
                // row and rows never drops to 0, which bounded needs.
                const int row = random.bounded(rows - 4);
                const int count = 1 + random.bounded(4);
                removedStack.emplace_back(row, count, marks.RemoveRows(row, count),
                                          plain.RemoveRows(row, count));
                rows -= count;
            }
            else if (action < 12 && !removedStack.empty()) {
                // Moved out before pop_back destroys the entry. The rows removed last go back
                // first, so the stored row number fits the table again.
                auto [row, count, removed, plainRemoved] = std::move(removedStack.back());
                removedStack.pop_back();
                marks.RestoreRows(row, std::move(removed));
                plain.RestoreRows(row, count, plainRemoved);
                rows += count;
            }
            else if (action < 13) {
                // A save: rows taken out before come back unmarked.
                marks.Clear();
                plain.saved.clear();
                // Empties just the plain copies. The RemovedRows stay as they are, so RestoreRows
                // itself must bring back no marks from before the Clear.
                for (auto& removed : removedStack)
                    std::get<3>(removed).clear();
            }
            else {
                const int row = random.bounded(rows);
                const int count = 1 + random.bounded(3);
                marks.InsertRows(row, count);
                plain.InsertRows(row, count);
                rows += count;
                // Rows taken out before now stand elsewhere; they are not put back.
                removedStack.clear();
            }
            for (int row = 0; row < rows; ++row) {
                for (int col = 0; col < 140; ++col) {
                    const auto saved = plain.saved.find({row, col});
                    // "now" never equals a saved text, which is at most three copies of one
                    // letter, so the answer depends on the mark alone.
                    QCOMPARE(marks.IsChanged(col, row, "now"), saved != plain.saved.end());
                    if (saved != plain.saved.end())
                        QVERIFY(!marks.IsChanged(col, row, saved->second));
                }
            }
        }
        marks.Clear();
        QVERIFY(!marks.IsChanged(0, 0, "now"));
    }

    // Touching marked cells again keeps the marks' memory, and a mark costs
    // little more than its saved text.
    void touchingMarkedCellsAgainTakesNoMemory()
    {
        CellChanges changes;
        for (int row = 0; row < 1000; ++row)
            for (int col = 1; col <= 20; ++col)
                changes.Add(col, row, "1234", "5678");
        ChangeMarks marks;
        marks.Touch(changes, CellChanges::Side::New);
        const std::size_t once = marks.ByteSize();
        // 20000 marks with 4 bytes of saved text each may cost 4 more bytes apiece, 160000 in
        // total.
        QVERIFY2(once <= 20000 * (4 + 4), qPrintable(QString::number(once)));
        for (int again = 0; again < 10; ++again)
            marks.Touch(changes, again % 2 == 0 ? CellChanges::Side::Old : CellChanges::Side::New);
        QCOMPARE(marks.ByteSize(), once);
        // The last cell still has its first saved text after ten more touches from both sides.
        QVERIFY(!marks.IsChanged(20, 999, "1234"));
    }
};

QTEST_APPLESS_MAIN(TestChangeMarks)
#include "tst_changemarks.moc"
