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

    // Shows only the data rows with a matching cell; false, and no change,
    // when no data row has one.
    bool FilterRows(const CellFinder& finder);
    // Shows every data row again, sorted still if it was.
    void ShowAllRows();
    bool IsFiltered() const { return m_filter.has_value(); }
    // Shows the rows ordered by their cells in the column (see ShownRows::Sort).
    void SortRows(int col, SortDirection direction);
    // Shows the rows in file order again, filtered still if they were.
    void ShowFileOrder();
    bool IsSorted() const { return m_sort.has_value(); }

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

private:
    // Nullopt when the rows do not fit in memory.
    std::optional<TableRules::ReadLoss> ReadRowsInMemory(const TableRules::TableText& text,
                                                         const LoadProgress& progress);
    void ClearMarks();
    void EmitChangedCells();
    // Applies the filter and the sort to the table's rows as they are now.
    void UpdateRowOrder();
    // Shows the rows (of the filter, or all), sorted if asked.
    void SetRowOrder(std::vector<int> rows);
    // Rows were inserted or removed: the view follows them.
    void TableRowsMoved(void (TableDocument::*signal)(int, int), int row, int count);

    TrackedCells m_cells;
    struct SortColumn {
        int col;
        SortDirection direction;
    };
    std::optional<CellFinder> m_filter;
    std::optional<SortColumn> m_sort;
    RowOrder m_rowOrder;
    std::unique_ptr<CellChangeWriter> m_writer;
    UndoHistory* m_history;
    std::unique_ptr<TableFileWriter> m_tableWriter;
    KnownFileVersion m_fileVersion; // of the file last loaded or saved
    QString m_fileName;
    // Left out of the text of the file loaded last, until a save over it.
    TableRules::ReadLoss m_loadLoss;
    QString m_loadLossFileName;
    bool m_loaded = false;
    // Loaded from an empty file: it saves only the rows up to the last one typed into.
    bool m_fromEmptyFile = false;
    qsizetype m_progressFileSize = 50'000'000;
};
