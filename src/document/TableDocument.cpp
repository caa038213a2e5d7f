/*
 * Ties one table to its view, its undo history and its file. Apply pushes an edit onto the history
 * as a command that works through the cell writer, and the writer's listeners carry row and cell
 * changes on to the comparison, the conflicts, the recorder and the view. Apply, Undo and Redo
 * then send out what was recorded and which cells changed. The filter, conditions and sort keys
 * are kept as settings, from which the row order is made anew whenever rows move. Load begins with
 * Close, and a successful SaveAs makes the present state the history's clean one.
 */
#include "TableDocument.h"

#include "CellChangeWriter.h"
#include "CellChangesCommand.h"
#include "TableComparison.h"
#include "TableFileReader.h"
#include "TableRules.h"
#include "UndoHistory.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

namespace {

// The shape of the grid before the first table: the counts only ever grow
// from here, as loads widen them.
constexpr int InitialCount = 20;
constexpr int InitialFixedCols = 2;
constexpr int InitialFixedRows = 3;

} // namespace

TableDocument::TableDocument(QObject* parent)
    : QObject(parent), m_cells(InitialCount, InitialCount, InitialFixedCols, InitialFixedRows),
      m_cellWriter(std::make_unique<CellChangeWriter>(
          m_cells,
          CellChangeWriter::Listeners{[this](const TGridRect& area, std::span<const int> rows) {
                                          // The area is in table rows and is translated into the
                                          // view as it is at this moment, which may be sorted or
                                          // filtered differently from when the edit was made.
                                          emit AreaToShow(View().ShownBlockOf(area, rows));
                                      },
                                      [this](int row, int count) {
                                          // The comparison, conflicts and recorder take on the new
                                          // row numbers before any signal goes out, so that
                                          // receivers, and a view made anew, do not meet old
                                          // numbers. Removal below keeps the same order.
                                          if (m_comparison)
                                              m_comparison->RowsInserted(Data(), row, count);
                                          m_conflicts.InsertRows(row, count);
                                          m_recorder.RowsInserted(Data(), row, count);
                                          emit TableRowsInserted(row, count);
                                          TableRowsMoved(&TableDocument::RowsInserted, row, count);
                                      },
                                      [this](int row, int count) {
                                          if (m_comparison)
                                              m_comparison->RowsRemoved(Data(), row, count);
                                          m_conflicts.RemoveRows(row, count);
                                          m_recorder.RowsRemoved(row, count);
                                          emit TableRowsRemoved(row, count);
                                          TableRowsMoved(&TableDocument::RowsRemoved, row, count);
                                      },
                                      [this](int kind, const TGridRect& area) {
                                          // The switch holds back only the start of a record; the
                                          // recorder is told of rows and cells either way.
                                          if (m_recordChanges)
                                              m_recorder.Begin(kind, area);
                                      },
                                      [this](const CellChanges& changes, CellChanges::Side side) {
                                          if (m_comparison)
                                              m_comparison->CellsWritten(Data(), changes, side);
                                          m_recorder.CellsWritten(changes, side);
                                      }})),
      m_history(new UndoHistory(UndoByteLimit, this)),
      m_fileWriter(std::make_unique<TableFileWriter>()), m_memoryLimit(TableSizeLimit())
{
    // A change of the history can also change what IsModified returns, so both signals go out
    // together. SaveAs counts on this and sends no StateChanged of its own.
    connect(m_history, &UndoHistory::Changed, this, [this] {
        // Back at the saved table, no row differs from it, even rows that
        // were removed and inserted again across a save.
        if (m_history->IsClean())
            m_cellWriter->ClearRowMarks();
        emit HistoryChanged();
        emit StateChanged();
    });
    connect(m_history, &UndoHistory::OldestStepsDropped, this, &TableDocument::OldestStepsDropped);
}

TableDocument::~TableDocument() = default;

bool TableDocument::IsModified() const
{
    // Without a loaded table there is nothing to save, whatever the history says.
    return m_loaded && !m_history->IsClean();
}

const ChangeMarks& TableDocument::Marks() const
{
    return m_cellWriter->Marks();
}

LoadStatus TableDocument::Load(const QString& fileName, const LoadProgress& progress)
{
    // Closing comes first, so a load that fails leaves an empty, closed document and not the
    // previous table.
    Close();
    // Must come before the file is read, so that the read sees what an unfinished save put back.
    m_unfinishedSave = PutBackUnfinishedSave(fileName);
    const TableFileContents contents = ReadTableFile(fileName, m_memoryLimit);
    if (contents.status == ReadStatus::OpenFailed)
        return LoadStatus::OpenFailed;
    if (contents.status == ReadStatus::ReadFailed)
        return LoadStatus::ReadFailed;
    // The rows view the file's bytes in place, so the cells keep them (a
    // shared copy: the bytes themselves are not copied).
    const auto bytes = std::make_shared<const QByteArray>(contents.bytes);
    // The file fits, so bytes->size() is within the limit.
    const std::uint64_t rowMemory = m_memoryLimit - static_cast<std::uint64_t>(bytes->size());
    // What the file's bytes leave of the memory limit, divided by MemoryPerRow, bounds the rows,
    // and MaxRows caps that. A larger file thus leaves room for fewer rows.
    const std::optional<TableRules::ReadLoss> loss = ReadRowsInMemory(
        {std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())), bytes},
        progress,
        static_cast<std::size_t>(
            std::min<std::uint64_t>(rowMemory / MemoryPerRow, TableRules::MaxRows)));
    // The names, the load loss and the file version are set only past this point, so after a
    // failure they stay as Close left them.
    if (!loss)
        return LoadStatus::ReadFailed;
    m_fileName = m_savedFileName = fileName;
    m_loadLoss = *loss;
    m_loadLossFileName = fileName;
    m_fileVersion.Remember(fileName, contents.file, contents.bytes);
    // An empty file has no lines: the rows shown to type into are the
    // start-up grid's, not the last table's.
    m_fromEmptyFile = contents.bytes.isEmpty();
    if (m_fromEmptyFile)
        m_cells.SetRowCount(InitialCount);
    TableRules::DetectHeader(m_cells);
    TableRules::NumberRowsAndCols(m_cells);
    // Reading and numbering count as cell changes. They are dropped here because LayoutChanged
    // covers the whole grid; otherwise the first edit would report them along with its own.
    m_cells.TakeChangedCells();
    m_loaded = true;
    emit LayoutChanged();
    emit StateChanged();
    return LoadStatus::Loaded;
}

std::optional<TableRules::ReadLoss>
TableDocument::ReadRowsInMemory(const TableRules::TableText& text, const LoadProgress& progress,
                                std::size_t maxRows)
{
    TableRules::ReadProgress byteProgress;
    // Smaller files are read without progress calls.
    if (progress && text.Bytes.size() >= static_cast<std::size_t>(m_progressFileSize)) {
        byteProgress = [&progress, total = text.Bytes.size(),
                        shown = -1](std::size_t bytesRead) mutable {
            // Progress is passed on only when the whole percent changes: of 200 bytes, 50 gives 25
            // and is reported, 51 gives 25 again and is not. Starting from -1 lets 0 be reported
            // too.
            const int percent = static_cast<int>(bytesRead * 100 / total);
            if (percent != shown)
                progress(percent);
            shown = percent;
        };
    }
    // Noted before reading, since ReadRows works on m_cells itself and may have changed the counts
    // by the time memory runs out.
    const int colCount = Data().ColCount();
    const int rowCount = Data().RowCount();
    const int fixedCols = Data().FixedCols();
    const int fixedRows = Data().FixedRows();
    // Rows that do not fit in memory fail the load as a failed read does,
    // instead of ending the program, and leave the counts as they were, so
    // that no view needs memory to follow them.
    try {
        return TableRules::ReadRows(m_cells, text, byteProgress, maxRows);
    }
    catch (const std::bad_alloc&) {
        // Rows read so far go before the counts are put back, and the note of changed cells is
        // dropped so that no later edit reports them.
        m_cells.ClearCells();
        m_cells.SetRowCount(rowCount);
        m_cells.SetColCount(colCount);
        m_cells.SetFixedCols(fixedCols);
        m_cells.SetFixedRows(fixedRows);
        m_cells.TakeChangedCells();
        return std::nullopt;
    }
}

// Resets what belongs to the table: cells, history, marks, names, view settings, comparison and
// conflicts. LayoutChanged and StateChanged wait until the end, so their receivers find the
// document already closed. m_unfinishedSave is not touched.
void TableDocument::Close()
{
    m_cells.ClearCells();
    m_cells.TakeChangedCells();
    m_history->Clear();
    ClearMarks();
    m_fileName.clear();
    m_savedFileName.clear();
    m_loadLoss = {};
    m_loadLossFileName.clear();
    m_fileVersion = KnownFileVersion();
    m_fromEmptyFile = false;
    m_filter.reset();
    m_conditions.clear();
    m_sortKeys.clear();
    m_rowOrder = RowOrder();
    StopComparing();
    m_conflicts = MergeConflicts();
    m_loaded = false;
    emit LayoutChanged();
    emit StateChanged();
}

std::optional<TableRules::ReadLoss> TableDocument::LoadLossIfSavedTo(const QString& fileName) const
{
    // Loss matters only when saving over the file it was found in; under another name that file
    // stays as it is. Names are compared as given, so another spelling of the same path does not
    // match.
    if (m_loadLoss.IsEmpty() || fileName != m_loadLossFileName)
        return std::nullopt;
    return m_loadLoss;
}

bool TableDocument::ChangedOnDisk(const QString& fileName) const
{
    return m_fileVersion.ChangedSince(fileName);
}

void TableDocument::SetFileName(const QString& fileName)
{
    // Only the name Save will write to changes; m_savedFileName keeps naming the file last loaded
    // or saved.
    m_fileName = fileName;
}

WriteStatus TableDocument::Save()
{
    return SaveAs(m_fileName);
}

WriteStatus TableDocument::SaveAs(const QString& fileName)
{
    const GridData& data = Data();
    // Row 0 is not saved, so line index 0 is table row 1, and a table of 21 rows gives 20 lines.
    // For a table from an empty file the rows after the last text are only there to type into and
    // are left out.
    const int rowCount = m_fromEmptyFile ? TableRules::LastRowWithText(data) : data.RowCount() - 1;
    const WriteStatus status =
        m_fileWriter->Write(fileName, rowCount, [&data](qsizetype index, std::string& line) {
            TableRules::AppendSavedRow(data, static_cast<int>(index) + 1, line);
        });
    // After any other failure the remembered version stays, so ChangedOnDisk goes on comparing
    // with the file as it was known before.
    if (status == WriteStatus::WriteFailed || status == WriteStatus::WriteFailedContentLost) {
        // The file is as this editor left it, whatever it holds now.
        m_fileVersion.Remember(fileName);
        // Neither the old nor the new table is on disk: no state is the saved one.
        if (status == WriteStatus::WriteFailedContentLost)
            m_history->ForgetSavedState();
    }
    if (status != WriteStatus::Ok)
        return status;
    // The names move only once the write has succeeded; after a failure the document still belongs
    // to its former file.
    m_fileName = m_savedFileName = fileName;
    m_fileVersion.Remember(fileName);
    // The file now holds this table, so what loading lost is no longer in it to be warned about.
    if (fileName == m_loadLossFileName)
        m_loadLoss = {};
    // Marks go before the history is set clean, so that receivers of the signals that follow find
    // none left.
    ClearMarks();
    // The history's clean state is the saved table: this tells of the state.
    m_history->SetClean();
    return status;
}

void TableDocument::WidenTo(int colCount)
{
    // Only widens: a smaller or equal count changes nothing and sends no signal.
    if (colCount <= Data().ColCount())
        return;
    m_cells.SetColCount(colCount);
    m_cells.TakeChangedCells();
    emit LayoutChanged();
}

void TableDocument::SetFileWriter(std::unique_ptr<TableFileWriter> writer)
{
    m_fileWriter = std::move(writer);
}

bool TableDocument::Apply(CellEdit edit)
{
    // An edit that does nothing is turned away before it reaches the history, so it leaves no
    // empty undo step. A side effect alone is enough to make it count.
    if (edit.changes.IsEmpty() && edit.rowChange.Count() == 0 && !edit.sideEffect &&
        std::ranges::all_of(edit.laterRowChanges,
                            [](const RowChange& change) { return change.Count() == 0; }))
        return false;
    // A block of a sorted or filtered view keeps its rows, which may stand
    // apart in another view.
    std::vector<int> areaRows = View().BlockRows(edit.area);
    // The area's rows are looked up before the edit is moved into the command and before its row
    // changes can renumber the view.
    m_history->Push(
        std::make_unique<CellChangesCommand>(std::move(edit), std::move(areaRows), *m_cellWriter));
    EmitRecordedChange();
    EmitChangedCells();
    return true;
}

void TableDocument::Undo()
{
    // The command works through the same cell writer as the first time, so the listeners keep the
    // comparison, conflicts and recorder in step here too.
    m_history->Undo();
    EmitRecordedChange();
    EmitChangedCells();
}

void TableDocument::Redo()
{
    m_history->Redo();
    EmitRecordedChange();
    EmitChangedCells();
}

void TableDocument::SetUndoByteLimit(std::size_t bytes)
{
    m_history->SetByteLimit(bytes);
}

void TableDocument::ShareUndoBudget(UndoBudget& budget)
{
    m_history->ShareBudget(&budget);
}

std::size_t TableDocument::UndoByteSize() const
{
    return m_history->ByteSize();
}

bool TableDocument::FilterRows(const CellFinder& finder)
{
    // The rows are worked out before anything is stored, so a search without matches returns false
    // and leaves the view alone. A new finder replaces the old one, while value conditions still
    // apply.
    std::vector<int> rows = FilteredRows(finder, m_conditions, m_onlyChangedRows);
    if (rows.empty())
        return false;
    m_filter = finder;
    SetRowOrder(std::move(rows));
    return true;
}

void TableDocument::EndTextFilter()
{
    m_filter.reset();
    UpdateRowOrder();
}

bool TableDocument::AddValueCondition(ValueCondition condition)
{
    // Tried on a copy, so that a condition no row meets leaves the present ones in force. A column
    // has one condition at most: a new one for column 3 replaces the old one there and keeps that
    // of column 5.
    std::vector<ValueCondition> conditions = m_conditions;
    std::erase_if(conditions,
                  [&](const ValueCondition& old) { return old.Col() == condition.Col(); });
    conditions.push_back(std::move(condition));
    std::vector<int> rows = FilteredRows(m_filter, conditions, m_onlyChangedRows);
    if (rows.empty())
        return false;
    m_conditions = std::move(conditions);
    SetRowOrder(std::move(rows));
    return true;
}

// Sorting and the limit to changed rows stay in force; UpdateRowOrder applies them to the full
// list.
void TableDocument::ShowAllRows()
{
    m_filter.reset();
    m_conditions.clear();
    UpdateRowOrder();
}

std::vector<int> TableDocument::FilteredRows(const std::optional<CellFinder>& filter,
                                             const std::vector<ValueCondition>& conditions,
                                             bool onlyChanged) const
{
    std::vector<int> rows = filter ? ShownRows::Matching(Data(), *filter) : ShownRows::All(Data());
    ShownRows::KeepHolding(Data(), rows, conditions);
    return onlyChanged ? ChangedRowsAmong(rows) : rows;
}

void TableDocument::SortRows(int col, SortDirection direction)
{
    // The newest key goes last and weighs most. Sorting by column 2 and then 5 orders the rows by
    // 5, with equal cells in the order of 2; sorting by 2 again moves it to the end, and 5 then
    // settles its ties.
    std::erase_if(m_sortKeys, [col](const SortKey& key) { return key.col == col; });
    m_sortKeys.push_back({col, direction});
    UpdateRowOrder();
}

void TableDocument::ShowFileOrder()
{
    m_sortKeys.clear();
    UpdateRowOrder();
}

void TableDocument::UpdateRowOrder()
{
    std::vector<int> rows;
    bool filtered = IsFiltered();
    if (filtered) {
        // The limit to changed rows is left out here and applied below, so that an empty list
        // tells which setting to drop: the filters, or that limit.
        rows = FilteredRows(m_filter, m_conditions, false);
        // No row matches any more (an undo took the rows away): all are shown.
        if (rows.empty()) {
            m_filter.reset();
            m_conditions.clear();
            filtered = false;
        }
    }
    if (m_onlyChangedRows) {
        std::vector<int> changed = ChangedRowsAmong(filtered ? rows : ShownRows::All(Data()));
        // With no changed row left, the limit is switched off and the filtered rows stand.
        if (changed.empty())
            m_onlyChangedRows = false;
        else
            rows = std::move(changed);
    }
    // With no setting left in force, a default RowOrder stands for file order and no list is kept.
    if (!filtered && !IsSorted() && !m_onlyChangedRows) {
        m_rowOrder = RowOrder();
        emit RowsChanged();
        return;
    }
    // When only sorting is on, rows was never filled, so the full list is taken.
    SetRowOrder(filtered || m_onlyChangedRows ? std::move(rows) : ShownRows::All(Data()));
}

// The listener passes the signal that fits, RowsInserted or RowsRemoved. It goes out only in plain
// file order, where view and table rows move alike; otherwise the view made anew sends RowsChanged
// in its place.
void TableDocument::TableRowsMoved(void (TableDocument::*signal)(int, int), int row, int count)
{
    // Rows come and go by table row; a view of some rows or another order is made anew.
    if (IsFiltered() || IsSorted() || m_onlyChangedRows)
        UpdateRowOrder();
    else
        emit(this->*signal)(row, count);
}

void TableDocument::SetRowOrder(std::vector<int> rows)
{
    // Each stable sort keeps the order of the ones before among its equal cells.
    for (const SortKey& key : m_sortKeys)
        ShownRows::Sort(Data(), rows, key.col, key.direction);
    m_rowOrder = RowOrder(std::move(rows), Data().RowCount());
    emit RowsChanged();
}

void TableDocument::ClearMarks()
{
    // Without marks no signal is sent, so Close and SaveAs can call this every time.
    if (m_cellWriter->Marks().IsEmpty())
        return;
    m_cellWriter->ClearMarks();
    emit MarksCleared();
}

void TableDocument::EmitRecordedChange()
{
    for (const TableChange& change : m_recorder.Finish())
        emit ChangeMade(change);
}

void TableDocument::EmitChangedCells()
{
    // Sent even if no cell changed, since a step that only moves rows can change the comparison or
    // the conflicts as well.
    if (m_comparison || std::exchange(m_conflictsChanged, false))
        emit ComparisonChanged();
    // Taking the block also clears it, so each step reports only its own cells.
    const std::optional<TGridRect> changed = m_cells.TakeChangedCells();
    if (!changed)
        return;
    // Table rows stand anywhere in a sorted or filtered view: the block's
    // columns change in every shown row.
    const ShownTable view = View();
    // In a sorted view of 50 rows, a change in columns 3 to 4 of table rows 10 to 12 is reported
    // as columns 3 to 4 of view rows 0 to 49.
    if (view.IsFileOrder())
        emit CellsChanged(*changed);
    else
        emit CellsChanged({changed->Left, 0, changed->Right, view.RowCount() - 1});
}
