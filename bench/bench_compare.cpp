// Comparing a table with its original: two 1,000,000-row tables (a mod that
// changed every 50th row, added and removed rows and moved a block), the
// memory the comparison holds beside the original's bytes, and what a cell
// edit, a renamed row and an inserted row cost to re-compare. Then merging
// two such mods of a 100,000-row original through the open document, from
// reading the other mod to the merge's undo step.

#include "CellChanges.h"
#include "FileContents.h"
#include "MedianTime.h"
#include "PlainGrid.h"
#include "ResidentMemory.h"
#include "TableComparison.h"
#include "TableDocument.h"
#include "TableRules.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int Columns = 20;

std::string Line(int row, int variant)
{
    std::string line = "creature" + std::to_string(row);
    for (int col = 1; col < Columns; ++col) {
        line += '\t';
        line += std::to_string((row * 31 + col * 7 + (col == 3 ? variant : 0)) % 1000);
    }
    return line + "\r\n";
}

std::string Header()
{
    std::string header = "Creatures\r\nName";
    for (int col = 1; col < Columns; ++col)
        header += "\tfield" + std::to_string(col);
    return header + "\r\n";
}

std::string Original(int rows)
{
    std::string text = Header();
    for (int row = 0; row < rows; ++row)
        text += Line(row, 0);
    return text;
}

// Every 50th row changed (from the `offset`th on), every 1000th removed, a
// new row after every 2000th, and the rows of the last tenth put first.
std::string Mod(int rows, int offset = 0)
{
    std::string text = Header();
    const int moved = rows - rows / 10;
    const auto add = [&text, offset](int row) {
        if ((row + offset) % 1000 == 999)
            return;
        text += Line(row, (row + offset) % 50 == 0 ? 1 + offset : 0);
        if ((row + offset) % 2000 == 1)
            text += "new creature" + std::to_string(row) + "-" + std::to_string(offset) + "\t1\r\n";
    };
    for (int row = moved; row < rows; ++row)
        add(row);
    for (int row = 0; row < moved; ++row)
        add(row);
    return text;
}

} // namespace

// Merging mods of a table of `rows` rows: one changed every 50th row, the
// other the ones 25 after them; each removed and added rows of its own.
void TimeMerge(int rows)
{
    QTemporaryDir folder;
    TableDocument document;
    const QString original = folder.filePath(QStringLiteral("original.txt"));
    const QString mine = folder.filePath(QStringLiteral("mine.txt"));
    const QString theirs = folder.filePath(QStringLiteral("theirs.txt"));
    const auto write = [](const QString& path, const std::string& text) {
        return WriteContents(path, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    };
    if (!write(original, Original(rows)) || !write(mine, Mod(rows)) ||
        !write(theirs, Mod(rows, 25))) {
        std::fprintf(stderr, "could not write the tables\n");
        return;
    }
    TableDocument::MergeResult result;
    const Seconds merge = MedianTimes(
        3, [&] { result = document.MergeFrom(theirs); },
        [&] {
            document.Load(mine);
            document.CompareWith(original);
        });
    std::printf("merging two mods of %d rows  %.3f s wall, %.3f s CPU\n", rows, merge.Wall,
                merge.Cpu);
    std::printf("  %lld cells and %d rows taken, %d conflicts\n", result.cells, result.rows,
                result.conflicts);
}

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    const auto original = std::make_shared<const std::string>(Original(rows));
    PlainGrid table(20, 20, 2, 3);
    TableRules::ReadRows(table, Mod(rows));
    TableRules::DetectHeader(table);
    TableRules::NumberRowsAndCols(table);

    // What the process grows by for a comparison, as a user would see it:
    // the first one, before freed memory can be reused.
    const long residentBefore = ResidentKiB();
    auto comparison = std::make_unique<TableComparison>(TableRules::TableText{*original, original});
    comparison->Compare(table.Data());
    const long residentGrowth = ResidentKiB() - residentBefore;
    const Seconds compare = MedianTimes(3, [&] {
        comparison = std::make_unique<TableComparison>(TableRules::TableText{*original, original});
        comparison->Compare(table.Data());
    });
    std::printf("%d rows against %d: read the original and compare  %.3f s wall, %.3f s CPU\n",
                table.Data().RowCount() - 1, comparison->Original().RowCount() - 1, compare.Wall,
                compare.Cpu);
    std::printf("  %lld cells changed in %d rows, %d added, %d removed\n",
                comparison->ChangedCells(), comparison->ChangedRows(), comparison->AddedRows(),
                comparison->RemovedRows());
    const double fileBytes = static_cast<double>(original->size());
    std::printf("  beside the original's %.1f MB the process grew by %.1f MB (%.2fx the file); "
                "the comparison counts %.1f MB of its own\n",
                fileBytes / 1e6, residentGrowth * 1024 / 1e6, residentGrowth * 1024 / fileBytes,
                static_cast<double>(comparison->ByteSize()) / 1e6);

    const int middle = table.Data().RowCount() / 2;
    const auto write = [&](int col, const std::string& text) {
        CellChanges changes;
        changes.Add(col, middle, table.Data().Cell(col, middle), text);
        changes.WriteTo(table, CellChanges::Side::New);
        comparison->CellsWritten(table.Data(), changes, CellChanges::Side::New);
    };
    const std::string oldName(table.Data().Cell(1, middle));
    std::printf("  a cell edit          %8.4f ms\n", Milliseconds([&] { write(5, "12345"); }));
    std::printf("  a renamed row        %8.4f ms\n", Milliseconds([&] { write(1, "renamed"); }));
    std::printf("  its name back        %8.4f ms\n", Milliseconds([&] { write(1, oldName); }));
    // The table's own work and the comparison's, apart.
    const double inserted =
        Milliseconds([&] { table.InsertRows(middle, table.Data().CopyRows(middle, 1)); });
    const double insertCompared =
        Milliseconds([&] { comparison->RowsInserted(table.Data(), middle, 1); });
    std::printf("  a copy of a row inserted: the table %.2f ms, the comparison %.2f ms\n", inserted,
                insertCompared);
    const double removed = Milliseconds([&] { table.RemoveRows(middle, 1); });
    const double removeCompared =
        Milliseconds([&] { comparison->RowsRemoved(table.Data(), middle, 1); });
    std::printf("  that row removed: the table %.2f ms, the comparison %.2f ms\n", removed,
                removeCompared);
    TimeMerge(argc > 2 ? std::atoi(argv[2]) : 100'000);
    return 0;
}
