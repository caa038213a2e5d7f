#pragma once

#include "CellEdit.h"
#include "CellFinder.h"
#include "GridTypes.h"
#include "KnownFileVersion.h"
#include "MergeConflicts.h"
#include "OldContentBackup.h"
#include "RowOrder.h"
#include "ShownRows.h"
#include "ShownTable.h"
#include "TableChangeRecorder.h"
#include "TableFileWriter.h"
#include "TableRules.h"
#include "TrackedCells.h"
#include "ValueCondition.h"

#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ChangeMarks;
class CellChangeWriter;
class TableComparison;
class GridData;
class UndoBudget;
class UndoHistory;

enum class LoadStatus { Loaded, OpenFailed, ReadFailed };

// The open table apart from any window: its cells, the undo history of its
// edits, the marks of the cells that differ from the saved file, the file's
// name and the version of it on disk, and whether a table is loaded and
// modified. Views show View(), the table's rows as filtered and sorted for
// the user (every row in file order until asked), and follow the signals.
// Edits name table rows; saving writes the rows in file order.
class TableDocument : public QObject {
    Q_OBJECT

public:
    // Called with the percentage of the file's text read so far.
    using LoadProgress = std::function<void(int percent)>;

    explicit TableDocument(QObject* parent = nullptr);
    ~TableDocument() override;

    const GridData& Data() const { return m_cells.Data(); }
    // The rows shown, and in what order; it follows the document's changes.
    ShownTable View() const { return {m_cells.Data(), m_rowOrder}; }
    bool IsLoaded() const { return m_loaded; }
    // Loaded, and not as it was when last loaded or saved.
    bool IsModified() const;
    // The table's file, which Save writes to: the one last loaded or saved,
    // or named since.
    const QString& FileName() const { return m_fileName; }
    // Names the table's file before anything is written to it: a Save As
    // that then fails keeps the new name for the next Save.
    void SetFileName(const QString& fileName);
    // The file that holds the table as last loaded or saved, which its
    // unsaved changes start from.
    const QString& SavedFileName() const { return m_savedFileName; }
    // That file as it was when last loaded or saved.
    const KnownFileVersion& FileVersion() const { return m_fileVersion; }
    const ChangeMarks& Marks() const;
    const UndoHistory& History() const { return *m_history; }

    // Reads the table from the file; whatever was open is closed first, and
    // after a failure no table is open. Files of at least ProgressFileSize
    // bytes report their progress. A file whose bytes and rows together would
    // take more than the memory limit (half the physical memory unless set)
    // fails as a failed read does, before any row is made. A save of the file
    // in place that did not finish is undone first (PutBackUnfinishedSave),
    // and LastUnfinishedSave tells of it.
    LoadStatus Load(const QString& fileName, const LoadProgress& progress = {});
    // What the last Load found of a save that did not finish.
    const UnfinishedSave& LastUnfinishedSave() const { return m_unfinishedSave; }
    qsizetype ProgressFileSize() const { return m_progressFileSize; }
    void SetProgressFileSize(qsizetype bytes) { m_progressFileSize = bytes; }
    std::uint64_t MemoryLimit() const { return m_memoryLimit; }
    void SetMemoryLimit(std::uint64_t bytes) { m_memoryLimit = bytes; }
    // What a table row costs beside its text, counted against the limit: the
    // grid's row, its number's text, its places in a view's order and its
    // height in the window that shows it.
    static constexpr std::uint64_t MemoryPerRow =
        sizeof(GridRow) + NumberTexts::SlotSize + 2 * sizeof(int) + sizeof(int);
    // Empties the cells and forgets the history and the file; counts stay.
    void Close();
    // What the last load left out of its file's text by the line rules, as
    // long as the file was not saved over since: a save to fileName would
    // make it permanent. Nullopt when nothing was left out or it is another file.
    std::optional<TableRules::ReadLoss> LoadLossIfSavedTo(const QString& fileName) const;

    // True when fileName is the file last loaded or saved and another
    // program has changed it since.
    bool ChangedOnDisk(const QString& fileName) const;
    // Writes the table to its file, or to fileName, which then becomes its
    // file. Only a complete write makes the table the saved one.
    WriteStatus Save();
    WriteStatus SaveAs(const QString& fileName);
    // Makes the grid at least colCount columns wide, as a wider table loaded
    // before would have.
    void WidenTo(int colCount);
    // Replaces how the table is written to its file; tests use it to make
    // writing fail.
    void SetFileWriter(std::unique_ptr<TableFileWriter> writer);

    // Makes the edit one step of the history, done at once; false, and no
    // step, when it changes no cell and no row.
    bool Apply(CellEdit edit);
    void Undo();
    void Redo();
    // Enough for a Modify over millions of cells.
    static constexpr std::size_t UndoByteLimit = std::size_t{256} << 20;
    // The memory the history may hold before it drops its oldest steps.
    void SetUndoByteLimit(std::size_t bytes);
    // The history keeps within the budget too, which it shares with those of
    // other tables.
    void ShareUndoBudget(UndoBudget& budget);
    std::size_t UndoByteSize() const;
    // Whether every edit, undo and redo is told as a ChangeMade; off at first.
    void SetChangesRecorded(bool recorded) { m_recordChanges = recorded; }

    // Shows only the data rows with a matching cell that meet the value
    // conditions too; false, and no change, when no data row does.
    bool FilterRows(const CellFinder& finder);
    // Ends the filter of FilterRows; the value conditions stay.
    void EndTextFilter();
    // Shows only the data rows that meet the condition too, in place of a
    // condition on the same column; false, and no change, when no shown row
    // would be left.
    bool AddValueCondition(ValueCondition condition);
    // Ends every filter and shows every data row again, sorted still if it was.
    void ShowAllRows();
    bool IsFiltered() const { return m_filter.has_value() || !m_conditions.empty(); }
    bool IsTextFiltered() const { return m_filter.has_value(); }
    // In the order they were set.
    const std::vector<ValueCondition>& ValueConditions() const { return m_conditions; }
    // Shows the rows ordered by their cells in the column (see ShownRows::Sort),
    // and among equal cells in the order of the sorts before, as far back as
    // the last ShowFileOrder: sorting by one column and then by another
    // orders by the second, then the first. A column sorted again counts as
    // sorted last.
    void SortRows(int col, SortDirection direction);
    // Shows the rows in file order again, filtered still if they were.
    void ShowFileOrder();
    bool IsSorted() const { return !m_sortKeys.empty(); }
    struct SortKey {
        int col;
        SortDirection direction;
    };
    // The columns the rows are sorted by, in the order they were asked for:
    // the last one decides first.
    const std::vector<SortKey>& SortKeys() const { return m_sortKeys; }

    // Comparing with the original (TableDocumentComparison.cpp). Reads the
    // original, which is never written, and compares the table with it from
    // now on, through edits, undo, saves, filters and sorts, until another
    // table is loaded or comparing stops. After a failure the comparison
    // there was goes on.
    LoadStatus CompareWith(const QString& originalFileName);
    void StopComparing();
    // nullptr while not comparing.
    const TableComparison* Comparison() const { return m_comparison.get(); }
    const QString& OriginalFileName() const { return m_originalFileName; }
    // Shows only the changed and added data rows (of the filter, if on);
    // false, and no change, when there are none.
    bool ShowOnlyChangedRows(bool on);
    bool ShowsOnlyChangedRows() const { return m_onlyChangedRows; }

    // Merging another table made from the same original, which is the
    // common ancestor (see TableMerge): one step, which also sets the
    // conflicts to resolve; the other table is never written.
    enum class MergeStatus { Merged, OpenFailed, ReadFailed, NoCommonRows };
    struct MergeResult {
        MergeStatus status = MergeStatus::Merged;
        long long cells = 0; // taken from the other table
        int rows = 0;        // inserted or removed
        int conflicts = 0;
    };
    // Needs a comparison.
    MergeResult MergeFrom(const QString& otherFileName);
    const MergeConflicts& Conflicts() const { return m_conflicts; }
    // The conflict of the cell or of its whole row, resolved as one step:
    // the other table's text (for a row: without the row), or this one's;
    // false, and no step, when the cell has none.
    bool TakeTheirs(int col, int tableRow);
    bool KeepMine(int col, int tableRow);

signals:
    // The cells of the block (bounds inclusive) have new texts.
    void CellsChanged(const TGridRect& cells);
    // Counts, fixed counts and every cell may have changed: a load or close.
    void LayoutChanged();
    // The view shows other rows or another order; the cells are the same.
    void RowsChanged();
    // In file order, rows [row, row + count) are new, the rows after them
    // moved down; the fixed counts stay. (A filtered or sorted view is made
    // anew instead, and tells RowsChanged, for this and RowsRemoved.)
    void RowsInserted(int row, int count);
    // Rows [row, row + count) are gone, the rows after them moved up.
    void RowsRemoved(int row, int count);
    // Table rows [row, row + count) are new, or gone, whatever the view
    // shows; told before the view follows.
    void TableRowsInserted(int row, int count);
    void TableRowsRemoved(int row, int count);
    // An undone or redone step wants its block selected and shown, or, when
    // its rows stand apart in this view, the first of them.
    void AreaToShow(const ShownBlock& block);
    // IsLoaded or IsModified may have changed.
    void StateChanged();
    // What Undo and Redo would do has changed.
    void HistoryChanged();
    // The history dropped its oldest steps for the first time since the load.
    void OldestStepsDropped();
    // Marked cells are no longer marked: the table was saved or closed.
    void MarksCleared();
    // The table is compared with another original, or no longer, or what
    // differs from it may have changed.
    void ComparisonChanged();
    // What an edit, an undo or a redo did to the rows and cells, while
    // changes are recorded: one change for each place its rows moved at.
    void ChangeMade(const TableChange& change);

private:
    // Nullopt when the rows do not fit in memory.
    std::optional<TableRules::ReadLoss> ReadRowsInMemory(const TableRules::TableText& text,
                                                         const LoadProgress& progress,
                                                         std::size_t maxRows);
    void ClearMarks();
    void EmitChangedCells();
    void EmitRecordedChange();
    // Applies the filters and the sorts to the table's rows as they are now.
    void UpdateRowOrder();
    // Shows the rows (of the filter, or all), sorted if asked.
    void SetRowOrder(std::vector<int> rows);
    // Rows were inserted or removed: the view follows them.
    void TableRowsMoved(void (TableDocument::*signal)(int, int), int row, int count);
    // The changed and added rows among these.
    std::vector<int> ChangedRowsAmong(const std::vector<int>& rows) const;
    // The conflict taken out by a step, and back when it is undone.
    std::function<void(CellChanges::Side)> ResolvesConflict(const MergeConflict& conflict);
    // The data rows the filters show, in file order.
    // With onlyChanged, of those only the rows that differ from the original.
    std::vector<int> FilteredRows(const std::optional<CellFinder>& filter,
                                  const std::vector<ValueCondition>& conditions,
                                  bool onlyChanged) const;

    TrackedCells m_cells;
    std::optional<CellFinder> m_filter;
    std::vector<ValueCondition> m_conditions;
    std::vector<SortKey> m_sortKeys;
    RowOrder m_rowOrder;
    std::unique_ptr<TableComparison> m_comparison;
    // Kept for comparing other tables with the original too (merges).
    std::shared_ptr<const QByteArray> m_originalBytes;
    QString m_originalFileName;
    bool m_onlyChangedRows = false;
    MergeConflicts m_conflicts;
    // A step changed the conflicts since the views last heard of them.
    bool m_conflictsChanged = false;
    std::unique_ptr<CellChangeWriter> m_cellWriter;
    UndoHistory* m_history;
    std::unique_ptr<TableFileWriter> m_fileWriter;
    KnownFileVersion m_fileVersion; // of the file last loaded or saved
    QString m_fileName;
    QString m_savedFileName;
    // Left out of the text of the file loaded last, until a save over it.
    TableRules::ReadLoss m_loadLoss;
    QString m_loadLossFileName;
    bool m_loaded = false;
    // Loaded from an empty file: it saves only the rows up to the last one typed into.
    bool m_fromEmptyFile = false;
    UnfinishedSave m_unfinishedSave;
    qsizetype m_progressFileSize = 50'000'000;
    std::uint64_t m_memoryLimit;
    TableChangeRecorder m_recorder;
    bool m_recordChanges = false;
};
