#pragma once

#include "CellFinder.h"
#include "DialogService.h"
#include "GridTypes.h"
#include "KnownFileVersion.h"
#include "MainFormState.h"

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string_view>

class CellChangeWriter;
class CellChanges;
class FindBar;
class QAction;
class QMenu;
class QUrl;
class TFormEdit;
class TFormGoToRow;
class TFormModify;
class TStatusBar;
class TStringGrid;
class TextMeasure;
class TableFileWriter;
class UndoHistory;
enum class CellChangeKind;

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
    void SetProgressFileSize(qsizetype bytes) { m_progressFileSize = bytes; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The rows of the grid at start-up, and of a table loaded from an empty file.
    static constexpr int StartRowCount = 20;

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
    void UpdateEditCommands();
    // Shows the progress of long work in the status bar at once.
    void ShowProgress(const QString& text);
    void ExitMenuItemClick();
    // Shows a passing message where the file name is; the next UpdateControls
    // shows the file name again, and so does an empty text.
    void ShowStatusMessage(const QString& text);
    void DBStringGridMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void DBStringGridKeyDown(int& key, Qt::KeyboardModifiers shift);
    void DBStringGridKeyUp(int& key, Qt::KeyboardModifiers shift);

    // Loading (MainFormLoad.cpp)
    void OpenMenuItemClick();
    bool LoadDatabase();
    void ReadRows(std::string_view text);
    bool ReadRowsInMemory(std::string_view text);
    void CloseDatabase();
    void ClearGrid(TStringGrid& grid);
    void DetectHeader();
    void NumberRowsAndCols();

    // Saving and the save prompt (MainFormSave.cpp)
    bool SaveDatabase(const QString& fileName);
    bool MayOverwrite(const QString& fileName);
    int AskSaveDatabase();
    void SaveMenuItemClick();
    void SaveAsMenuItemClick();
    void FormCloseQuery(bool& canClose);

    // Sizing and font (MainFormSizing.cpp)
    void AutoSizeGrid(TStringGrid& grid);
    void FitCell(TStringGrid& grid, const TextMeasure& measure, int col, int row);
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
    // Makes the changes one step of the history, done at once; no change, no step.
    void PushCellChanges(CellChangeKind kind, CellChanges changes, const TGridRect& area);
    void UndoMenuItemClick();
    void RedoMenuItemClick();
    void HistoryChanged();
    void OldestUndoStepsDropped();

    // Copy, paste and delete of the selected block (MainFormClipboard.cpp)
    void CopyMenuItemClick();
    void PasteMenuItemClick();
    void DeleteMenuItemClick();
    void UpdateHistoryCommands();
    void ShowChangesMenuItemClick();
    // No cell differs from the saved table any more.
    void ForgetChanges();
    void DrawChangeMark(TCanvas& canvas, const TRect& rect);

    // Finding cells and going to a row (MainFormFind.cpp)
    void FindMenuItemClick();
    void FindNextMenuItemClick();
    void FindPreviousMenuItemClick();
    void FindBarSubmitted();
    void FindBarClosed();
    // Makes the next matching cell current; false when there is none.
    bool FindCell(FindDirection direction);
    void GoToRowMenuItemClick();

    // Dropping a file on the window (MainFormDrop.cpp)
    void OpenDroppedFiles(const QList<QUrl>& urls);

    // Game database tools (MainFormTools.cpp)
    void CompileMenuItemClick();
    void TestMenuItemClick();
    void RestoreOriginalDBMenuItemClick();
    void RestoreModDBMenuItemClick();
    void RestoreDatabase(const QString& sourceName);
    void RunScript(const QString& scriptName, const QString& errorText);

    DialogService& m_dialogs;
    MainFormState m_state;
    // Where the last search matched, and the current cell it left: a match in
    // a fixed cell makes the nearest data cell current, and the next search
    // goes on from the match as long as that cell is still current.
    TGridCoord m_foundCell{-1, -1};
    TGridCoord m_foundCurrent{-1, -1};
    std::unique_ptr<TableFileWriter> m_tableWriter;
    KnownFileVersion m_tableFileVersion; // of the file last loaded or saved
    // The table was loaded from an empty file: it has no lines but those typed into it.
    bool m_tableFromEmptyFile = false;
    std::unique_ptr<CellChangeWriter> m_cellWriter;
    UndoHistory* m_history = nullptr;
    Qt::KeyboardModifiers m_keyDownShift; // of the grid's last key down
    // Shown once in the file name panel by the next UpdateControls.
    QString m_statusNotice;
    qsizetype m_progressFileSize = 50'000'000;

    TStringGrid* DBStringGrid = nullptr;
    TStatusBar* StatusBar = nullptr;
    FindBar* DBFindBar = nullptr;
    TOpenDialog OpenDBDialog;
    TSaveDialog SaveDBDialog;
    TFontDialog DBFontDialog;
    QMenu* DBStringGridPopupMenu = nullptr;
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
    QAction* FontMenuItem = nullptr;
    QAction* CrossLinesMenuItem = nullptr;
    QAction* ShowChangesMenuItem = nullptr;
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
};
