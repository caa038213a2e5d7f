#pragma once

#include "CellFinder.h"
#include "DialogService.h"
#include "GridTypes.h"
#include "MainFormState.h"
#include "ShownRows.h"
#include "TableFileWriter.h"
#include "TableSearch.h"

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct CellEdit;
namespace TableRules {
struct ReadLoss;
}
class FindBar;
class HintPanel;
class QAction;
class QMenu;
class QTabBar;
class QUrl;
class SelectionFiguresCounter;
class StatusPanels;
class TFormEdit;
class TFormFilterByValue;
class TFormGoToRow;
class TFormModify;
class TStatusBar;
class TStringGrid;
class TableDocument;
class TableJournal;
class UnsavedTable;
struct UnfinishedSave;
struct ShownBlock;
class UserSettings;
struct TableTab;
class UndoBudget;

// The main window: the table grid, its menus and status bar, and every
// command's handler. The handlers of each area live in MainForm<Area>.cpp.
// Creates the Modify and Edit Cell dialogs after its own start-up. It keeps
// every open table in a tab and shows the current one.
class TFormMain : public QMainWindow, private SearchHost {
    Q_OBJECT

public:
    // exeDir is the executable's directory; every game path derives from it.
    TFormMain(const QString& exeDir, DialogService& dialogs, QWidget* parent = nullptr);
    ~TFormMain() override;

    const MainFormState& State() const { return m_state; }
    // The table the window shows, of those open.
    TableDocument& Document() const { return *m_document; }
    // The open tables, in the order of their tabs.
    int TableCount() const;
    TableDocument& TableAt(int index) const;
    bool DatabaseLoaded() const;
    bool DatabaseModified() const;
    // The shown table's file, which Save writes to and Save As offers.
    QString CurrentFileName() const;
    // Opens a table by name as File, Open does once its dialog has given the
    // name: in a tab of its own, with the same loading and error boxes, or
    // by showing its tab when it is open already.
    void OpenFile(const QString& fileName);
    // Opens every table named, in this order, the last one shown.
    void OpenFiles(const QStringList& fileNames);
    // Takes the window's place and size, the grid's font and the recent
    // tables from settings now, and keeps them there from now on. The
    // settings must outlive the window.
    void UseSettings(UserSettings& settings);
    // Opens the tables open when the editor last ended, the one shown then
    // shown, when File, Reopen Tables at Start is on; a table no longer there
    // is skipped with a note in the status bar.
    void ReopenLastSession();
    // Compares the open table with the original as Compare with Original
    // does once its dialog has given the name.
    void CompareWith(const QString& originalFileName);
    // Keeps a journal of the open table's unsaved changes in folder from now
    // on, and offers from there what editors no longer running left.
    void UseRecoveryFolder(const QString& folder);
    // Asks, one table at a time, whether to recover the unsaved changes that
    // editors no longer running left in the recovery folder.
    void OfferRecovery();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateComponents();
    // One menu command: its action's object name, caption, shortcut, the
    // member that keeps the action and its handler. Only a name makes a
    // separator.
    struct MenuCommand {
        const char* name;
        QString caption = {};
        QKeySequence shortcut = {};
        QAction** action = nullptr;
        void (TFormMain::*handler)() = nullptr;
    };
    void CreateMenus();
    QMenu* AddMenu(const char* name, const QString& caption);
    void AddCommands(QMenu* menu, std::initializer_list<MenuCommand> commands);

    // Start-up and command state (MainForm.cpp)
    void FormCreate();
    void UpdateControls();
    // The table's file name, "*" while it has unsaved changes, the program's title.
    void UpdateCaption();
    void UpdateEditCommands() override;
    void ExitMenuItemClick();
    // Shows a passing message where the file name is; the next UpdateControls
    // shows the file name again, and so does an empty text.
    void ShowStatusMessage(const QString& text) override;
    void DBStringGridMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void DBStringGridKeyDown(int& key, Qt::KeyboardModifiers shift);
    void DBStringGridKeyUp(int& key, Qt::KeyboardModifiers shift);

    // Loading (MainFormLoad.cpp)
    void OpenMenuItemClick();
    // Loads OpenDBDialog's file into a new tab, or into the window when no
    // table is open; after a failure the tables open stay as they were.
    bool LoadDatabase();
    // Tells of a save of the table just opened that did not finish.
    void TellOfUnfinishedSave();
    // Tells what was found of a save of the file that did not finish.
    void TellOfUnfinishedSave(const UnfinishedSave& unfinished, const QString& fileName);
    void CloseDatabase();
    void ClearGrid(TStringGrid& grid);
    // What the load left out, in a sentence or two: "12 bytes after a
    // Ctrl+Z were not loaded."
    static QString ReadLossText(const TableRules::ReadLoss& loss);

    // Saving and the save prompt (MainFormSave.cpp)
    bool SaveDatabase(const QString& fileName);
    // Save's questions before it writes; false when one was answered No.
    bool MaySave(const QString& fileName);
    // The current table to the file, without a message box.
    WriteStatus WriteTable(const QString& fileName);
    bool MayOverwrite(const QString& fileName);
    // Shows SaveDBDialog, which offers the table's file; the file chosen
    // becomes the table's file at once. False when it was cancelled.
    bool ChooseFileName();
    // True when the saved table opens with the frozen rows and columns the
    // window shows, or the user answers that it may change; otherwise the
    // cell that changes them becomes current.
    bool KeepsHeader();
    // Asks before a save over the loaded file makes what its load left out lost for good.
    bool MayLoseLoadedText(const QString& fileName);
    int AskSaveDatabase();
    // True when nothing unsaved would be lost, or the user has saved it or
    // chosen to discard it; false when the save prompt was cancelled.
    bool MayDiscardChanges();
    // MayDiscardChanges for every open table: one question for all of those
    // modified (Yes saves them all), the design's question for just one.
    bool MayDiscardAllChanges();
    // The indexes of the modified tables.
    std::vector<int> ModifiedTables() const;
    // Saves every modified table as Save does; one box names those that
    // failed (false), the others are saved all the same.
    bool SaveAllTables();
    void SaveAllMenuItemClick();
    void SaveMenuItemClick();
    void SaveAsMenuItemClick();
    void FormCloseQuery(bool& canClose);

    // Sizing and font (MainFormSizing.cpp)
    void AutoSizeGrid(TStringGrid& grid);
    // Rows were added: the row number column widens to the last number.
    void FitRowNumberColumn();
    // A double click on a column's border: the column fits its widest text.
    void DBStringGridColBorderDblClick(int col);
    void FontMenuItemClick();
    void DBFontDialogApply();

    // Painting, row marking and cross lines (MainFormPaint.cpp, MainFormCrossLines.cpp)
    void DBStringGridDrawCell(TStringGrid& sender, int col, int row, const TRect& rect,
                              TGridDrawState state);
    void DBStringGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // Marks a row as a click in a fixed column does.
    void MarkRow(int row) override;
    void RedrawCell(TStringGrid* grid, int col, int row);
    void RedrawRow(TStringGrid* grid, int row);
    void RedrawCol(TStringGrid* grid, int col);
    void DBStringGridMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void CrossLinesMenuItemClick();

    // Editing (MainFormEdit.cpp, MainFormModify.cpp)
    void EditCell(int col, int row);
    // Edit Cell with text in place of the cell's, the cursor after it.
    void EditCellStartingWith(int col, int row, const QString& text);
    void StoreEditedCell(int col, int row);
    // F2 opens Edit Cell; the modifiers tell typed text from commands.
    void EditCellKeyDown(int& key, Qt::KeyboardModifiers shift);
    void EditCellMenuItemClick();
    void EditCellPopupMenuItemClick();
    void DBStringGridKeyPress(char& key);
    void DBStringGridDblClick();
    void ModifyMenuItemClick();
    void ModifyPopupMenuItemClick();

    // Undo history and change marks (MainFormUndo.cpp)
    // Applies the edit as one step of the history.
    void ApplyEdit(CellEdit edit);
    // Applies the edit; the note of the texts it wrote into columns of
    // numbers ("Level: 1 text written among numbers"), or an empty text.
    QString ApplyEditNotingTexts(CellEdit edit) override;
    // Shows the notes that are not empty in the status bar, one after another.
    void ShowEditNotes(const QStringList& notes) override;
    void UndoMenuItemClick();
    void RedoMenuItemClick();
    // The document's loaded or modified state may have changed.
    void DocumentStateChanged();
    void OldestUndoStepsDropped();
    // Selects the block of an undone or redone step, its top-left cell current
    // and shown; where its rows stand apart or are not shown, the first row's
    // cells, and the status bar tells.
    void ShowEditedArea(const ShownBlock& block);
    // Selects the block with its top-left cell current, scrolled so that as
    // much of it is shown as fits.
    void SelectAndShow(const TGridRect& block);
    // Undo and Redo name the shown table's next steps; follows its history.
    void UpdateHistoryCommands();
    void ShowChangesMenuItemClick();
    // No cell differs from the saved table any more.
    void ChangeMarksCleared();

    // Copy, paste and delete of the selected block (MainFormClipboard.cpp)
    // Tab-separated lines of cell bytes, as plain text and as a spreadsheet's.
    static void PutOnClipboard(const std::string& bytes);
    void CopyMenuItemClick();
    void PasteMenuItemClick();
    void DeleteMenuItemClick();
    void CutMenuItemClick();
    void SelectAllMenuItemClick();
    // The block with the frozen header and name cells that belong to it.
    void CopyWithNamesMenuItemClick();
    // A block with names pasted onto the rows (and columns) of those names.
    void PasteByNamesMenuItemClick();
    // The clipboard's text as cell bytes; nullopt after an error box when a
    // character cannot be stored.
    std::optional<std::string> ClipboardBytes();

    // Inserting, duplicating and deleting rows (MainFormRows.cpp)
    void InsertRowMenuItemClick();
    // Empty rows after the selected ones, which become the selection.
    void InsertRowBelowMenuItemClick();
    void DuplicateRowMenuItemClick();
    void DeleteRowsMenuItemClick();
    // The document's rows moved on screen.
    void DocumentRowsInserted(int row, int count);
    void DocumentRowsRemoved(int row, int count);
    // The table's rows moved, whatever the view: the marked row goes with its row.
    void DocumentTableRowsInserted(int row, int count);
    void DocumentTableRowsRemoved(int row, int count);
    // The marked row is shown where its table row is now, if it is shown.
    void FollowMarkedRow();
    // The file name panel's text: the file name, after a note of the rows a
    // save will remove from the file, if any.
    QString FileNameText(int width) const;

    // The tabs of the open tables (MainFormTabs.cpp)
    void CreateTableTabs();
    // A table of its own, not yet shown nor loaded.
    std::unique_ptr<TableTab> NewTable();
    // The tab of the open table of that file, or -1.
    int TableIndexOf(const QString& fileName) const;
    // Shows the table of that index, which keeps its state in the window.
    void ShowTable(int index);
    // The window's state of the current table goes into its tab, and the
    // window stops following its document.
    void LeaveTable();
    // The window shows the table of that index as it was left.
    void EnterTable(int index);
    void ConnectDocument();
    void DisconnectDocument();
    // The table's unsaved changes are kept in the recovery folder.
    void KeepJournal(TableTab& tab);
    // The current table's file name, "*" while modified, the path as tip.
    void UpdateTableTabs();
    TableTab& CurrentTable() const;
    void CloseTableMenuItemClick();
    // Closes the current table without a question.
    void CloseTable();
    void NextTableClick();
    void PreviousTableClick();
    void TablesTabMoved(int from, int to);

    // Finding cells and going to a row (MainFormFind.cpp)
    void FindMenuItemClick();
    void FindNextMenuItemClick();
    void FindPreviousMenuItemClick();
    void GoToRowMenuItemClick();
    void ReplaceMenuItemClick();

    // Filtering and sorting the shown rows (MainFormViews.cpp)
    void FilterRowsMenuItemClick();
    void SortAscendingMenuItemClick();
    void SortDescendingMenuItemClick();
    // Sorts by ChosenColumn.
    void SortRows(SortDirection direction);
    // The current cell's column, or the name column clicked last.
    int ChosenColumn() const;
    // Asks for a condition on ChosenColumn and shows only the rows that meet it too.
    void FilterByValueMenuItemClick();
    void ClearFiltersMenuItemClick();
    // A click in a frozen name column makes it the column the next sort takes.
    void ChooseNameColumn(int col);
    // What shows a sort's direction in the column's number cell and the status bar.
    static QString SortArrow(SortDirection direction);
    void FileOrderMenuItemClick();
    // Makes the change to the shown rows; the current and the marked row
    // stay on their table rows where those are still shown.
    void ChangeShownRows(const std::function<void()>& change) override;
    // The document shows other rows or a new table.
    void ShownRowsChanged();
    void UpdateViewCommands() override;

    // Figures of the selected cells (MainFormFigures.cpp)
    // Counts the selection's figures again if it, or its cells, changed.
    void UpdateSelectionFigures(bool cellsChanged = false);

    // Remembered settings and recent tables (MainFormSettings.cpp)
    void RememberTable(const QString& fileName);
    void RememberFont();
    void FillRecentTablesMenu();
    void ReopenTablesMenuItemClick();
    // The open tables and the one shown, for the next start.
    void RememberSession();

    // Unsaved changes kept and recovered (MainFormRecovery.cpp)
    // False when the user cancelled the save prompt: no further table is offered.
    bool OfferUnsavedTable(const QString& journalPath);
    // Makes the changes steps of the table just loaded from the table's file.
    void RecoverUnsavedTable(const UnsavedTable& table);
    void DiscardUnsavedTable(const UnsavedTable& table);

    // Dropping a file on the window (MainFormDrop.cpp)
    void OpenDroppedFiles(const QList<QUrl>& urls);

    // Comparing with the original (MainFormCompare.cpp)
    void CreateCompareMenu();
    void UpdateCompareCommands();
    void CompareWithOriginalMenuItemClick();
    void OriginalsFolderMenuItemClick();
    void StopComparingMenuItemClick();
    // A table just opened is compared with its namesake in the originals folder.
    void CompareWithOriginalsFolder();
    // The comparison is new or gone, or what differs may have changed.
    void DocumentComparisonChanged();
    // The status panels of the current cell's original and of the summary.
    void ShowComparisonSummary();
    void ShowCurrentOriginal();
    void DrawComparisonMarks(TCanvas& canvas, const TStringGrid& grid, int col, int row,
                             const TRect& rect);
    void NextDifferenceMenuItemClick();
    void PreviousDifferenceMenuItemClick();
    void MoveToDifference(bool forward);
    void OnlyChangedRowsMenuItemClick();
    void RevertToOriginalMenuItemClick();
    void RestoreRemovedRowsMenuItemClick();
    void CopyChangesMenuItemClick();

    // Merging another mod (MainFormMerge.cpp)
    void MergeFromTableMenuItemClick();
    void NextConflictMenuItemClick();
    void TakeTheirsMenuItemClick();
    void KeepMineMenuItemClick();
    // The current cell's conflict in words; empty when it has none.
    QString CurrentConflictText() const;
    void DrawConflictMark(TCanvas& canvas, const TStringGrid& grid, int col, int row,
                          const TRect& rect);

    // Game database tools (MainFormTools.cpp)
    void CompileMenuItemClick();
    void TestMenuItemClick();
    void RestoreOriginalDBMenuItemClick();
    void RestoreModDBMenuItemClick();
    void RestoreDatabase(const QString& sourceName);
    void RunScript(const QString& scriptName, const QString& errorText);

    DialogService& m_dialogs;
    MainFormState m_state;
    // The undo memory of every open table together, outliving the tables.
    std::unique_ptr<UndoBudget> m_undoBudget;
    // The open tables in the order of their tabs; one table, not loaded,
    // while none is open.
    std::vector<std::unique_ptr<TableTab>> m_tables;
    int m_currentTable = 0;
    // The columns of the widest table loaded since start-up.
    int m_colCount = 0;
    TableDocument* m_document = nullptr; // the current table's
    // The table row of the marked row, kept while views and rows change; -1 for none.
    int m_markedTableRow = -1;
    Qt::KeyboardModifiers m_keyDownShift; // of the grid's last key down
    UserSettings* m_settings = nullptr;
    QString m_recoveryFolder;
    // The name column clicked last and the current cell then; col is -1 after
    // a click elsewhere.
    struct NameColumnClick {
        int col = -1;
        TGridCoord current{-1, -1};
    };
    NameColumnClick m_clickedNameCol;
    SelectionFiguresCounter* m_figures = nullptr;
    TableSearch* m_search = nullptr;

    HintPanel* ClientPanel = nullptr;
    QTabBar* TablesTabBar = nullptr;
    TStringGrid* DBStringGrid = nullptr;
    TStatusBar* StatusBar = nullptr;
    std::unique_ptr<StatusPanels> m_status;
    FindBar* DBFindBar = nullptr;
    TOpenDialog OpenDBDialog;
    TSaveDialog SaveDBDialog;
    TFontDialog DBFontDialog;
    TOpenDialog OriginalDBDialog;
    TOpenDialog MergeDBDialog;
    // Every table opened is compared with its namesake here, when there is one.
    QString m_originalsFolder;
    QMenu* DBStringGridPopupMenu = nullptr;
    QMenu* RecentTablesMenuItem = nullptr;
    TFormModify* FormModify = nullptr;
    TFormEdit* FormEdit = nullptr;
    TFormGoToRow* FormGoToRow = nullptr;
    TFormFilterByValue* FormFilterByValue = nullptr;

    QAction* OpenMenuItem = nullptr;
    QAction* SaveMenuItem = nullptr;
    QAction* SaveAsMenuItem = nullptr;
    QAction* ExitMenuItem = nullptr;
    QAction* CloseTableMenuItem = nullptr;
    QAction* SaveAllMenuItem = nullptr;
    QAction* ReopenTablesMenuItem = nullptr;
    // Not in a menu: Ctrl+Tab and Ctrl+PgDn, Ctrl+Shift+Tab and Ctrl+PgUp.
    QAction* NextTableAction = nullptr;
    QAction* PreviousTableAction = nullptr;
    QAction* EditCellMenuItem = nullptr;
    QAction* ModifyMenuItem = nullptr;
    QAction* UndoMenuItem = nullptr;
    QAction* RedoMenuItem = nullptr;
    QAction* CopyMenuItem = nullptr;
    QAction* PasteMenuItem = nullptr;
    QAction* DeleteMenuItem = nullptr;
    QAction* FindMenuItem = nullptr;
    QAction* FindNextMenuItem = nullptr;
    QAction* FindPreviousMenuItem = nullptr;
    QAction* GoToRowMenuItem = nullptr;
    QAction* ReplaceMenuItem = nullptr;
    QAction* FontMenuItem = nullptr;
    QAction* CrossLinesMenuItem = nullptr;
    QAction* ShowChangesMenuItem = nullptr;
    QAction* FilterRowsMenuItem = nullptr;
    QAction* SortAscendingMenuItem = nullptr;
    QAction* SortDescendingMenuItem = nullptr;
    QAction* FileOrderMenuItem = nullptr;
    QAction* CompileMenuItem = nullptr;
    QAction* TestMenuItem = nullptr;
    QAction* RestoreOriginalDBMenuItem = nullptr;
    QAction* RestoreModDBMenuItem = nullptr;
    QAction* CompareWithOriginalMenuItem = nullptr;
    QAction* OriginalsFolderMenuItem = nullptr;
    QAction* StopComparingMenuItem = nullptr;
    QAction* NextDifferenceMenuItem = nullptr;
    QAction* PreviousDifferenceMenuItem = nullptr;
    QAction* OnlyChangedRowsMenuItem = nullptr;
    QAction* RevertToOriginalMenuItem = nullptr;
    QAction* RestoreRemovedRowsMenuItem = nullptr;
    QAction* CopyChangesMenuItem = nullptr;
    QAction* MergeFromTableMenuItem = nullptr;
    QAction* NextConflictMenuItem = nullptr;
    QAction* TakeTheirsMenuItem = nullptr;
    QAction* KeepMineMenuItem = nullptr;
    QAction* EditCellPopupMenuItem = nullptr;
    QAction* ModifyPopupMenuItem = nullptr;
    QAction* UndoPopupMenuItem = nullptr;
    QAction* RedoPopupMenuItem = nullptr;
    QAction* CopyPopupMenuItem = nullptr;
    QAction* PastePopupMenuItem = nullptr;
    QAction* InsertRowMenuItem = nullptr;
    QAction* DuplicateRowMenuItem = nullptr;
    QAction* DeleteRowsMenuItem = nullptr;
    QAction* CutMenuItem = nullptr;
    QAction* SelectAllMenuItem = nullptr;
    QAction* CopyWithNamesMenuItem = nullptr;
    QAction* InsertRowPopupMenuItem = nullptr;
    QAction* DuplicateRowPopupMenuItem = nullptr;
    QAction* DeleteRowsPopupMenuItem = nullptr;
    QAction* CutPopupMenuItem = nullptr;
    QAction* SelectAllPopupMenuItem = nullptr;
    QAction* CopyWithNamesPopupMenuItem = nullptr;
    QAction* InsertRowBelowMenuItem = nullptr;
    QAction* InsertRowBelowPopupMenuItem = nullptr;
    QAction* FilterByValueMenuItem = nullptr;
    QAction* ClearFiltersMenuItem = nullptr;
    QAction* PasteByNamesMenuItem = nullptr;
};
