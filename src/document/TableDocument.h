#pragma once

#include "CellEdit.h"
#include "CellFinder.h"
#include "GridTypes.h"
#include "KnownFileVersion.h"
#include "RowOrder.h"
#include "ShownRows.h"
#include "TableFileWriter.h"
#include "TableRules.h"
#include "TableView.h"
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
class GridData;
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
    TableView View() const { return {m_cells.Data(), m_rowOrder}; }
    bool IsLoaded() const { return m_loaded; }
    // Loaded, and not as it was when last loaded or saved.
    bool IsModified() const;
    // The file last loaded or saved.
    const QString& FileName() const { return m_fileName; }
    const ChangeMarks& Marks() const;
    const UndoHistory& History() const { return *m_history; }

    // Reads the table from the file; whatever was open is closed first, and
    // after a failure no table is open. Files of at least ProgressFileSize
    // bytes report their progress.
    LoadStatus Load(const QString& fileName, const LoadProgress& progress = {});
    void SetProgressFileSize(qsizetype bytes) { m_progressFileSize = bytes; }
    // Empties the cells and forgets the history and the file; counts stay.
    void Close();

    // True when fileName is the file last loaded or saved and another
    // program has changed it since.
    bool ChangedOnDisk(const QString& fileName) const;
    // Writes the table to its file, or to fileName, which then becomes its
    // file. Only a complete write makes the table the saved one.
    WriteStatus Save();
    WriteStatus SaveAs(const QString& fileName);
    // Replaces how tables are written; tests use it to make writing fail.
    void SetTableWriter(std::unique_ptr<TableFileWriter> writer);

    // Makes the edit one step of the history, done at once; false, and no
    // step, when it changes no cell and no row.
    bool Apply(CellEdit edit);
    void Undo();
    void Redo();
    // The memory the history may hold before it drops its oldest steps.
    void SetUndoByteLimit(std::size_t bytes);
    std::size_t UndoByteSize() const;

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
    // An undone or redone step wants its block selected and shown.
    void AreaToShow(const TGridRect& area);
    // IsLoaded or IsModified may have changed.
    void StateChanged();
    // What Undo and Redo would do has changed.
    void HistoryChanged();
    // The history dropped its oldest steps for the first time since the load.
    void OldestStepsDropped();
    // Marked cells are no longer marked: the table was saved or closed.
    void MarksCleared();

private:
    bool ReadRowsInMemory(const TableRules::TableText& text, const LoadProgress& progress);
    void ClearMarks();
    void EmitChangedCells();
    // Applies the filters and the sorts to the table's rows as they are now.
    void UpdateRowOrder();
    // Shows the rows (of the filter, or all), sorted if asked.
    void SetRowOrder(std::vector<int> rows);
    // Rows were inserted or removed: the view follows them.
    void TableRowsMoved(void (TableDocument::*signal)(int, int), int row, int count);
    // The data rows the filters show, in file order.
    std::vector<int> FilteredRows(const std::optional<CellFinder>& filter,
                                  const std::vector<ValueCondition>& conditions) const;

    TrackedCells m_cells;
    std::optional<CellFinder> m_filter;
    std::vector<ValueCondition> m_conditions;
    std::vector<SortKey> m_sortKeys;
    RowOrder m_rowOrder;
    std::unique_ptr<CellChangeWriter> m_writer;
    UndoHistory* m_history;
    std::unique_ptr<TableFileWriter> m_tableWriter;
    KnownFileVersion m_fileVersion; // of the file last loaded or saved
    QString m_fileName;
    bool m_loaded = false;
    // Loaded from an empty file: it saves only the rows up to the last one typed into.
    bool m_fromEmptyFile = false;
    qsizetype m_progressFileSize = 50'000'000;
};
