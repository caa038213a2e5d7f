// Times what the recovery journal costs the window: Modify (multiply by
// 1.5) over 1,000,000 numeric cells applied to a document without a journal
// and to one with its journal kept, then the undo of it; and how long the
// journal's thread takes to write and sync the change.

#include "CellEdit.h"
#include "SelectionModification.h"
#include "TableDocument.h"
#include "TableJournal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

// 50,000 rows of 20 numeric columns make the 1,000,000 cells that are modified.
constexpr int DataRows = 50'000;
constexpr int DataCols = 20;

// A header line, then rows of a name and 20 integers: row 1 holds 8 to 27, the last row 350,001 to
// 350,020. QByteArray copies the bytes, so the local string may go.
QByteArray TableText()
{
    std::string text = "Name";
    for (int col = 1; col <= DataCols; ++col)
        text += "\tField " + std::to_string(col);
    text += "\r\n";
    for (int row = 1; row <= DataRows; ++row) {
        text += "Row " + std::to_string(row);
        for (int col = 1; col <= DataCols; ++col)
            text += '\t' + std::to_string(row * 7 + col);
        text += "\r\n";
    }
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// std::clock counts the processor time of the whole process, so work another thread does in the
// interval, such as the journal's, is included. It can therefore exceed the wall time.
double CpuMsSince(std::clock_t start)
{
    return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

struct Times {
    qint64 modifyMs;
    double modifyCpuMs;
    qint64 undoMs;
};

Times ModifyAndUndo(TableDocument& document)
{
    const GridData& data = document.Data();
    // Left, top, right, bottom: columns 2 to 21 and rows 2 to 50,001. Column 1 holds the row names
    // and row 1 the header, so the block starts past both and covers numbers alone.
    const TGridRect block{2, 2, DataCols + 1, DataRows + 1};
    // The new values are worked out before the timer starts, so the figures cover applying the
    // edit and not the arithmetic.
    CellEdit edit = CellEdits::Modify(
        data, block,
        *SelectionModification::Compute(data, block, ModifyOperationType::Multiply, 1.5L));
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuStart = std::clock();
    document.Apply(std::move(edit));
    // The clocks are read before the undo begins; the 0 only fills the undo's place until the
    // return below supplies it.
    const Times times{timer.elapsed(), CpuMsSince(cpuStart), 0};
    timer.restart();
    document.Undo();
    return {times.modifyMs, times.modifyCpuMs, timer.elapsed()};
}

} // namespace

int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("table.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(TableText()) < 0)
        return 1;
    // Closing writes out what QFile still buffers, so that both loads below read the complete
    // file.
    file.close();

    TableDocument plain;
    if (plain.Load(path) != LoadStatus::Loaded)
        return 1;
    const Times without = ModifyAndUndo(plain);

    // A second document loads the same file, so both measurements start from the same unmodified
    // table.
    TableDocument journaled;
    if (journaled.Load(path) != LoadStatus::Loaded)
        return 1;
    // The journal is attached after loading, which keeps it out of the load, and before the change
    // it has to record. It is declared after the document it refers to and so is destroyed first.
    TableJournal journal(journaled, folder.filePath(QStringLiteral("recovery")));
    const Times with = ModifyAndUndo(journaled);
    // The undo is a change of its own: redo it, so that the table is unsaved.
    journaled.Redo();
    QElapsedTimer flushTimer;
    flushTimer.start();
    const bool flushed = journal.Flush();
    const qint64 flushMs = flushTimer.elapsed();
    // The size is taken after the flush, when the steps have been handed to the file.
    const qint64 journalBytes = QFileInfo(journal.Path()).size();

    std::printf("Modify, Multiply by 1.5 over %d numeric cells, then Undo\n", DataRows * DataCols);
    std::printf("  without a journal: Apply %lld ms wall, %.0f ms processor; Undo %lld ms\n",
                static_cast<long long>(without.modifyMs), without.modifyCpuMs,
                static_cast<long long>(without.undoMs));
    std::printf("  with the journal:  Apply %lld ms wall, %.0f ms processor; Undo %lld ms\n",
                static_cast<long long>(with.modifyMs), with.modifyCpuMs,
                static_cast<long long>(with.undoMs));
    // The three steps are the Apply, the Undo and the Redo. Sizes here are in units of 2^20 bytes.
    std::printf("  journal of the three steps: %.1f MB, written and synced in %lld ms%s\n",
                static_cast<double>(journalBytes) / (1 << 20), static_cast<long long>(flushMs),
                flushed ? "" : " (FAILED)");
    // A failed flush also makes the exit status 1, so a script notices it without reading the
    // text.
    return flushed ? 0 : 1;
}
