#pragma once

#include "DialogService.h"
#include "GridTypes.h"
#include "MainFormState.h"

#include <QKeySequence>
#include <QMainWindow>
#include <initializer_list>
#include <memory>
#include <string_view>

class QAction;
class QMenu;
class TFormEdit;
class TFormModify;
class TStatusBar;
class TStringGrid;
class TextMeasure;
class TableFileWriter;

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
    // Loads of files of at least this many bytes show their progress in the
    // status bar (50 MB unless changed).
    void SetProgressFileSize(qsizetype bytes) { m_progressFileSize = bytes; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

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
    void UpdateEditCommands();
    // Shows the progress of long work in the status bar at once.
    void ShowProgress(const QString& text);
    void ExitMenuItemClick();
    void DBStringGridMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void DBStringGridKeyDown(int& key, Qt::KeyboardModifiers shift);
    void DBStringGridKeyUp(int& key, Qt::KeyboardModifiers shift);

    // Loading (MainFormLoad.cpp)
    void OpenMenuItemClick();
    bool LoadDatabase();
    void ReadRows(std::string_view text);
    void CloseDatabase();
    void ClearGrid(TStringGrid& grid);
    void DetectHeader();
    void NumberRowsAndCols();

    // Saving and the save prompt (MainFormSave.cpp)
    bool SaveDatabase(const QString& fileName);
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
    void RedrawCell(TStringGrid* grid, int col, int row);
    void RedrawRow(TStringGrid* grid, int row);
    void RedrawCol(TStringGrid* grid, int col);
    void DBStringGridMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void CrossLinesMenuItemClick();

    // Editing (MainFormEdit.cpp, MainFormModify.cpp)
    void EditCell(int col, int row);
    void EditCellMenuItemClick();
    void EditCellPopupMenuItemClick();
    void DBStringGridKeyPress(char& key);
    void DBStringGridDblClick();
    void ModifyMenuItemClick();
    void ModifyPopupMenuItemClick();
    void MarkModified();

    // Game database tools (MainFormTools.cpp)
    void CompileMenuItemClick();
    void TestMenuItemClick();
    void RestoreOriginalDBMenuItemClick();
    void RestoreModDBMenuItemClick();
    void RestoreDatabase(const QString& sourceName);
    void RunScript(const QString& scriptName, const QString& errorText);

    DialogService& m_dialogs;
    MainFormState m_state;
    std::unique_ptr<TableFileWriter> m_tableWriter;
    qsizetype m_progressFileSize = 50'000'000;

    TStringGrid* DBStringGrid = nullptr;
    TStatusBar* StatusBar = nullptr;
    TOpenDialog OpenDBDialog;
    TSaveDialog SaveDBDialog;
    TFontDialog DBFontDialog;
    QMenu* DBStringGridPopupMenu = nullptr;
    TFormModify* FormModify = nullptr;
    TFormEdit* FormEdit = nullptr;

    QAction* OpenMenuItem = nullptr;
    QAction* SaveMenuItem = nullptr;
    QAction* SaveAsMenuItem = nullptr;
    QAction* ExitMenuItem = nullptr;
    QAction* EditCellMenuItem = nullptr;
    QAction* ModifyMenuItem = nullptr;
    QAction* FontMenuItem = nullptr;
    QAction* CrossLinesMenuItem = nullptr;
    QAction* CompileMenuItem = nullptr;
    QAction* TestMenuItem = nullptr;
    QAction* RestoreOriginalDBMenuItem = nullptr;
    QAction* RestoreModDBMenuItem = nullptr;
    QAction* EditCellPopupMenuItem = nullptr;
    QAction* ModifyPopupMenuItem = nullptr;
};
