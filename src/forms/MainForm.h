#pragma once

#include "CellFinder.h"
#include "DialogService.h"
#include "GridTypes.h"
#include "MainFormState.h"
#include "SelectionFigures.h"

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

struct CellEdit;
namespace TableRules {
struct ReadLoss;
}
class FindBar;
class HintPanel;
class QAction;
class QMenu;
class QTimer;
class QUrl;
class TFormEdit;
class TFormGoToRow;
class TFormModify;
class TStatusBar;
class TStringGrid;
class TableDocument;
class TableFileWriter;
struct ShownBlock;
class UserSettings;

// The main window: the table grid, its menus and status bar, and every
// command's handler. The handlers of each area live in MainForm<Area>.cpp.
// Creates the Modify and Edit Cell dialogs after its own start-up.
class TFormMain : public QMainWindow {
    Q_OBJECT

public:
    // exeDir is the executable's directory; every game path derives from it.
    TFormMain(const QString& exeDir, DialogService& dialogs, QWidget* parent = nullptr);
    ~TFormMain() override;

    const MainFormState& State() const { return m_state; }
    QString CurrentFileName() const { return SaveDBDialog.FileName; }
    // Replaces how tables are written; tests use it to make writing fail.
    void SetTableWriter(std::unique_ptr<TableFileWriter> writer);
    // The memory the undo history may hold before it drops its oldest steps.
    void SetUndoByteLimit(std::size_t bytes);
    // Bytes held by the undo history's steps.
    std::size_t UndoByteSize() const;
    // Opens a table by name as File, Open does once its dialog has given the
    // name: the save prompt first when the open table is modified, then the
    // same loading and error boxes.
    void OpenFile(const QString& fileName);
    // Loads of files of at least this many bytes show their progress in the
    // status bar (50 MB unless changed).
    void SetProgressFileSize(qsizetype bytes);
    // Takes the window's place and size, the grid's font and the recent
    // tables from settings now, and keeps them there from now on. The
    // settings must outlive the window.
    void UseSettings(UserSettings& settings);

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
    void UpdateEditCommands();
    // Shows the progress of long work in the status bar at once.
    void ShowProgress(const QString& text);
    void ExitMenuItemClick();
    // Shows a passing message where the file name is; the next UpdateControls
    // shows the file name again, and so does an empty text.
    void ShowStatusMessage(const QString& text);
    // A panel after the notice, as wide as its text; the file name's panel
    // takes the rest of the window's width.
    void ShowFittedPanelText(int panel, const QString& text);
    int FileNamePanelWidth() const;
    void DBStringGridMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void DBStringGridKeyDown(int& key, Qt::KeyboardModifiers shift);
    void DBStringGridKeyUp(int& key, Qt::KeyboardModifiers shift);

    // Loading (MainFormLoad.cpp)
    void OpenMenuItemClick();
    bool LoadDatabase();
    void CloseDatabase();
    void ClearGrid(TStringGrid& grid);
    // What the load left out, in a sentence or two: "12 bytes after a
    // Ctrl+Z were not loaded."
    static QString ReadLossText(const TableRules::ReadLoss& loss);

    // Saving and the save prompt (MainFormSave.cpp)
    bool SaveDatabase(const QString& fileName);
    bool MayOverwrite(const QString& fileName);
    // Asks before a save over the loaded file makes what its load left out lost for good.
    bool MayLoseLoadedText(const QString& fileName);
    int AskSaveDatabase();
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
    void MarkRow(int row);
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
    void UpdateHistoryCommands();
    void ShowChangesMenuItemClick();
    // No cell differs from the saved table any more.
    void ChangeMarksCleared();
    void DrawChangeMark(TCanvas& canvas, const TRect& rect);

    // Copy, paste and delete of the selected block (MainFormClipboard.cpp)
    void CopyMenuItemClick();
    void PasteMenuItemClick();
    void DeleteMenuItemClick();
    void CutMenuItemClick();
    void SelectAllMenuItemClick();
    // The block with the frozen header and name cells that belong to it.
    void CopyWithNamesMenuItemClick();

    // Inserting, duplicating and deleting rows (MainFormRows.cpp)
    void InsertRowMenuItemClick();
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

    // Finding cells and going to a row (MainFormFind.cpp)
    void FindMenuItemClick();
    void FindNextMenuItemClick();
    void FindPreviousMenuItemClick();
    void FindBarSubmitted();
    void FindBarClosed();
    // Makes the next matching cell current; false when there is none.
    bool FindCell(FindDirection direction);
    void GoToRowMenuItemClick();
    void ReplaceMenuItemClick();
    // Replaces the match where the current cell is, then finds the next one.
    void FindBarReplace();
    // The matching cell that the current cell is or stands for; nullopt when none is.
    std::optional<TGridCoord> MatchAtCurrentCell(const CellFinder& finder) const;
    // Replaces every match in the table (the rows shown), or in the
    // selection when the find bar asks for it.
    void FindBarReplaceAll();
    // The replacement's bytes when a replace can go ahead; nullopt without a
    // table, with the find bar opened when there is no find text, and after an
    // error box when a cell cannot hold them.
    std::optional<std::string> ReplacementBytes();
    // Tells that the find text is not in what was searched ("the table").
    void ShowNotFound(const QString& text, const QString& searched);
    // What a search of the table looks at: the table, or the rows shown.
    QString SearchedRows() const;

    // Filtering and sorting the shown rows (MainFormViews.cpp)
    void FilterRowsMenuItemClick();
    void FindBarFilterToggled(bool on);
    // Shows only the rows that match the find bar's text, or every row.
    void FilterRows(bool on);
    void SortAscendingMenuItemClick();
    void SortDescendingMenuItemClick();
    void FileOrderMenuItemClick();
    // Makes the change to the shown rows; the current and the marked row
    // stay on their table rows where those are still shown.
    void ChangeShownRows(const std::function<void()>& change);
    // The document shows other rows or a new table.
    void ShownRowsChanged();
    void UpdateViewCommands();

    // Figures of the selected cells (MainFormFigures.cpp)
    // Counts the selection's figures again if it, or its cells, changed.
    void UpdateSelectionFigures(bool cellsChanged = false);
    // Counts a part of the selection; the rest on the next turn of the event loop.
    void CountSelectionFigures();

    // Remembered settings and recent tables (MainFormSettings.cpp)
    void RememberTable(const QString& fileName);
    void RememberFont();
    void FillRecentTablesMenu();

    // Dropping a file on the window (MainFormDrop.cpp)
    void OpenDroppedFiles(const QList<QUrl>& urls);

    // Game database tools (MainFormTools.cpp)
    void CompileMenuItemClick();
    void TestMenuItemClick();
    void RestoreOriginalDBMenuItemClick();
    void RestoreModDBMenuItemClick();
    void RestoreDatabase(const QString& sourceName);
    void RunScript(const QString& scriptName, const QString& errorText);

    // The status panels after the notice: the rows a filter or sort shows,
    // and the figures of a selection of several cells.
    static constexpr int RowsShownPanel = 4;
    static constexpr int FiguresPanel = 5;

    DialogService& m_dialogs;
    MainFormState m_state;
    // Where the last search matched, and the current cell it left: a match in
    // a fixed cell makes the nearest data cell current, and the next search
    // goes on from the match as long as that cell is still current.
    TGridCoord m_foundCell{-1, -1};
    TGridCoord m_foundCurrent{-1, -1};
    TableDocument* m_document;
    // The table row of the marked row, kept while views and rows change; -1 for none.
    int m_markedTableRow = -1;
    Qt::KeyboardModifiers m_keyDownShift; // of the grid's last key down
    // Shown once in the file name panel by the next UpdateControls.
    QString m_statusNotice;
    UserSettings* m_settings = nullptr;
    // What the filter shows rows for.
    QString m_filterText;
    FindOptions m_filterOptions;
    // The selection whose figures are being counted, how far, and what so far.
    struct FiguresCount {
        TGridRect selection{-1, -1, -1, -1};
        int nextRow = 0;
        SelectionFigures figures;
    };
    FiguresCount m_figures;
    QTimer* m_figuresTimer = nullptr;

    HintPanel* ClientPanel = nullptr;
    TStringGrid* DBStringGrid = nullptr;
    TStatusBar* StatusBar = nullptr;
    FindBar* DBFindBar = nullptr;
    TOpenDialog OpenDBDialog;
    TSaveDialog SaveDBDialog;
    TFontDialog DBFontDialog;
    QMenu* DBStringGridPopupMenu = nullptr;
    QMenu* RecentTablesMenuItem = nullptr;
    TFormModify* FormModify = nullptr;
    TFormEdit* FormEdit = nullptr;
    TFormGoToRow* FormGoToRow = nullptr;

    QAction* OpenMenuItem = nullptr;
    QAction* SaveMenuItem = nullptr;
    QAction* SaveAsMenuItem = nullptr;
    QAction* ExitMenuItem = nullptr;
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
};
