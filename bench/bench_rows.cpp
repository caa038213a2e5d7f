// Row edits on a big table: inserting, duplicating and deleting one row of a
// 1,000,000-row table (each done, undone and redone), and the memory an undo
// step holds after deleting a block of 100,000 rows, against the bytes of
// the rows it removed. Works on the open table without a window.

#include "CellEdit.h"
#include "HeapCounter.h"
#include "MedianTime.h"
#include "TableDocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Shared by the generator and by the byte count in main, which must agree: a line has one name and
// the fields field1 to field11, which the open table numbers from column 1 to 12.
constexpr int Columns = 12;

// Builds the file's text in memory: a "Creatures" line, a header line, then the rows, each ended
// by CR LF. With rows at zero or below, only the first two lines remain.
QByteArray Table(int rows)
{
    QByteArray table = "Creatures\r\nName";
    for (int col = 1; col < Columns; ++col)
        table += "\tfield" + QByteArray::number(col);
    table += "\r\n";
    for (int row = 0; row < rows; ++row) {
        table += "creature" + QByteArray::number(row);
        // The values depend on row and column alone, so runs are repeatable; row 2, column 3 gives
        // (62 + 21) % 1000, written as "83.5".
        for (int col = 1; col < Columns; ++col)
            table += '\t' + QByteArray::number((row * 31 + col * 7) % 1000) + ".5";
        table += "\r\n";
    }
    return table;
}

void TimeOneRow(TableDocument& document, const char* name,
                const std::function<CellEdit(const GridData&, const TGridRect&)>& makeEdit)
{
    const int middle = document.Data().RowCount() / 2;
    const TGridRect row{2, middle, 2, middle};
    // Building the edit is timed together with applying it, so the first figure covers the whole
    // command.
    const double done = Milliseconds([&] { document.Apply(makeEdit(document.Data(), row)); });
    const double undone = Milliseconds([&] { document.Undo(); });
    const double redone = Milliseconds([&] { document.Redo(); });
    // Takes back the redone edit, so the next command starts from the same rows and the same
    // middle.
    document.Undo();
    std::printf("%-14s %8.2f ms  undo %8.2f ms  redo %8.2f ms\n", name, done, undone, redone);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    const int block = argc > 2 ? std::atoi(argv[2]) : 100'000;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("rows.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Table(rows)) < 0) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return 1;
    }
    // Closing flushes what QFile still buffers; Load opens the file by its path and would
    // otherwise miss the tail.
    file.close();

    TableDocument document;
    if (document.Load(path) != LoadStatus::Loaded) {
        std::fprintf(stderr, "could not load %s\n", qPrintable(path));
        return 1;
    }
    std::printf("%d rows, one row in the middle:\n", document.Data().RowCount() - 1);
    TimeOneRow(document, "Insert Row", CellEdits::InsertRows);
    TimeOneRow(document, "Duplicate Row", CellEdits::DuplicateRows);
    TimeOneRow(document, "Delete Rows", CellEdits::DeleteRows);

    // The bytes of the block's lines as the file holds them, line ends included.
    const GridData& data = document.Data();
    const int first = data.FixedRows();
    std::size_t removedBytes = 0;
    std::string line;
    // Runs before the deletion, while the rows are still there to read. The block must fit within
    // the data rows.
    for (int row = first; row < first + block; ++row) {
        line.clear();
        data.Row(row).AppendCells(1, Columns, '\t', line);
        // The 2 stands for the CR LF that AppendCells leaves out.
        removedBytes += line.size() + 2;
    }
    // Read after the counting loop, so the buffer of line is in both readings and cancels out.
    const std::size_t heapBefore = LiveHeapBytes();
    double ms = Milliseconds([&] {
        document.Apply(CellEdits::DeleteRows(data, {2, first, 2, first + block - 1}));
    });
    // Read before the undo, while the history still holds the deleted rows.
    const std::size_t heapAfter = LiveHeapBytes();
    // Both heap readings become doubles before subtracting, because an unsigned difference would
    // wrap if the heap shrank.
    std::printf("delete %d rows: %.1f ms; heap %+.2f MiB, undo step %.2f MiB, rows' bytes "
                "%.2f MiB\n",
                block, ms,
                (static_cast<double>(heapAfter) - static_cast<double>(heapBefore)) / (1 << 20),
                static_cast<double>(document.UndoByteSize()) / (1 << 20),
                static_cast<double>(removedBytes) / (1 << 20));
    ms = Milliseconds([&] { document.Undo(); });
    std::printf("undo of the deletion: %.1f ms\n", ms);
    return 0;
}
