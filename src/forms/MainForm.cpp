/*
 * Builds the main window around a grid that shows the current table, and keeps its commands,
 * caption and status bar in step with that table. The constructor creates the widgets first, then
 * connects the document, then creates the menus, because each step uses what the one before has
 * made. Menu entries, grid events and shortcuts lead to handler methods of the form.
 * UpdateControls is the full refresh, and UpdateEditCommands the smaller one that follows the
 * selection; both work out the enabled state anew from the document, the grid and the files on
 * disk instead of tracking it.
 */
#include "MainForm.h"

#include "DesignFont.h"
#include "EditForm.h"
#include "FilterByValueForm.h"
#include "FindBar.h"
#include "GameFiles.h"
#include "GoToRowForm.h"
#include "HintPanel.h"
#include "ModifyForm.h"
#include "NativeFileNames.h"
#include "ProgramInfo.h"
#include "SelectionFiguresCounter.h"
#include "StatusPanels.h"
#include "SystemColors.h"
#include "TStatusBar.h"
#include "TStringGrid.h"
#include "TableDocument.h"
#include "TableFileWriter.h"
#include "TableJournal.h"
#include "TableTab.h"
#include "TextMeasure.h"
#include "UndoBudget.h"
#include "UserSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QVBoxLayout>
#include <memory>

namespace {

const QString TableFilter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
constexpr int StatusBarHeight = 19;
const QString EmptyWindowHint =
    QStringLiteral("Open a table with File, Open (Ctrl+O), by dropping it here, or by naming it "
                   "on the command line.");

// False for a folder of that name as well as for a missing path.
bool FileExists(const QString& path)
{
    return QFileInfo(path).isFile();
}

} // namespace

TFormMain::TFormMain(const QString& exeDir, DialogService& dialogs, QWidget* parent)
    : QMainWindow(parent), m_dialogs(dialogs)
{
    // Ends with a slash, so that file and folder names can be appended to it directly.
    m_state.ExeDir = QDir(exeDir).absolutePath() + QLatin1Char('/');
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QString::fromUtf16(ProgramTitle));
    setFont(DesignFont());
    move(188, 129);
    resize(698, 507);
    setMinimumSize(250, 150);
    setAcceptDrops(true);
    CreateComponents();
    // The grid has to exist by now, and it is given the document's view before the document's
    // signals are connected.
    DBStringGrid->ShowData(m_document->View());
    ConnectDocument();
    CreateMenus();
    // Reads the check marks of menu items and enables commands, so it must follow CreateMenus.
    FormCreate();
    // The dialogs are children of the window: they live hidden between uses and are deleted with
    // it.
    FormModify = new TFormModify(m_dialogs, this);
    FormEdit = new TFormEdit(m_dialogs, this);
    FormGoToRow = new TFormGoToRow(this);
    FormFilterByValue = new TFormFilterByValue(this);
}

TFormMain::~TFormMain()
{
    // The documents go before the window's widgets that follow them.
    DisconnectDocument();
    m_tables.clear();
}

// Creates the widgets from top to bottom. The order of the addWidget calls is the order on screen:
// table tabs, grid, find bar, status bar. Moving a block moves its widget, and some blocks use the
// widgets made before them.
void TFormMain::CreateComponents()
{
    ClientPanel = new HintPanel(this);
    ClientPanel->setObjectName(QStringLiteral("ClientPanel"));
    QWidget* client = ClientPanel;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    CreateTableTabs();
    layout->addWidget(TablesTabBar);

    DBStringGrid = new TStringGrid(client);
    DBStringGrid->setObjectName(QStringLiteral("DBStringGrid"));
    DBStringGrid->setCursor(Qt::ArrowCursor);
    QSizePolicy gridPolicy = DBStringGrid->sizePolicy();
    // The hidden grid keeps its place in the layout. Without this the other widgets would share
    // out its space while no table is shown, and would move when the grid appears.
    gridPolicy.setRetainSizeWhenHidden(true);
    DBStringGrid->setSizePolicy(gridPolicy);
    DBStringGrid->Canvas().Font = TFont{DBStringGrid->font(), SystemColors::clWindowText()};
    DBStringGrid->setVisible(false);
    // The grid reports its events through plain callbacks instead of Qt signals; each one passes
    // its arguments on to the handler of the same name in the form.
    DBStringGrid->OnDrawCell = [this](TStringGrid& sender, int col, int row, const TRect& rect,
                                      TGridDrawState state) {
        DBStringGridDrawCell(sender, col, row, rect, state);
    };
    DBStringGrid->OnMouseDown = [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                       int y) { DBStringGridMouseDown(button, shift, x, y); };
    DBStringGrid->OnMouseUp = [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                     int y) { DBStringGridMouseUp(button, shift, x, y); };
    DBStringGrid->OnMouseMove = [this](Qt::KeyboardModifiers shift, int x, int y) {
        DBStringGridMouseMove(shift, x, y);
    };
    // The key goes to the handler by reference, so a handler can change it for the code that
    // called it.
    DBStringGrid->OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        DBStringGridKeyDown(key, shift);
    };
    DBStringGrid->OnKeyUp = [this](int& key, Qt::KeyboardModifiers shift) {
        DBStringGridKeyUp(key, shift);
    };
    DBStringGrid->OnKeyPress = [this](char& key) { DBStringGridKeyPress(key); };
    DBStringGrid->OnDblClick = [this] { DBStringGridDblClick(); };
    DBStringGrid->OnColBorderDblClick = [this](int col) { DBStringGridColBorderDblClick(col); };
    // The stretch of 1 gives the grid the height that the bars do not take.
    layout->addWidget(DBStringGrid, 1);

    DBFindBar = new FindBar(client);
    DBFindBar->setVisible(false);
    // Takes the grid and the find bar by reference, so both must have been created before it.
    m_search = new TableSearch(*DBStringGrid, *DBFindBar, m_dialogs, *this, this);
    layout->addWidget(DBFindBar);

    StatusBar = new TStatusBar(client);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setFixedHeight(StatusBarHeight);
    // Holds a reference to the status bar, which is why the bar is created first.
    m_status = std::make_unique<StatusPanels>(*StatusBar, *this);
    m_figures = new SelectionFiguresCounter(this);
    // The counter sends its text by signal, so whatever starts a count need not wait for the
    // result or know the status bar.
    connect(m_figures, &SelectionFiguresCounter::FiguresChanged, this, [this](const QString& text) {
        m_status->ShowFitted(StatusPanels::Fitted::Figures, text);
    });
    layout->addWidget(StatusBar);
    setCentralWidget(client);

    OpenDBDialog.Filter = TableFilter;
    // A name that does not exist is refused by the dialog itself, before any loading starts.
    OpenDBDialog.Options = ofHideReadOnly | ofFileMustExist | ofEnableSizing;
    SaveDBDialog.Filter = TableFilter;
    // Added to a name typed without an extension: "items" is saved as "items.txt".
    SaveDBDialog.DefaultExt = QStringLiteral("txt");
    SaveDBDialog.Options = ofOverwritePrompt | ofHideReadOnly | ofPathMustExist | ofEnableSizing;
    DBFontDialog.Font = TFont{DesignFont(), SystemColors::clWindowText()};
    // Lets a font be tried on the grid while the dialog is still open.
    DBFontDialog.OnApply = [this] { DBFontDialogApply(); };
}

// Adds the entries to the menu in the order listed. For a command it creates the action, connects
// it to the handler and stores it through the entry's pointer in the form's own field. Those
// fields can be used only after the call that fills them, so code that enables or checks an item
// has to run later.
void TFormMain::AddCommands(QMenu* menu, std::initializer_list<MenuCommand> commands)
{
    for (const MenuCommand& command : commands) {
        // An entry with a name alone, such as {"N3"}, has no action to fill in and becomes a
        // separator.
        if (command.action == nullptr) {
            menu->addSeparator()->setObjectName(QString::fromLatin1(command.name));
            continue;
        }
        // The window owns the action, not the menu it is added to.
        auto* action = new QAction(command.caption, this);
        action->setObjectName(QString::fromLatin1(command.name));
        action->setShortcut(command.shortcut);
        connect(action, &QAction::triggered, this, command.handler);
        menu->addAction(action);
        *command.action = action;
    }
}

// Menus stand in the menu bar in the order of these calls.
QMenu* TFormMain::AddMenu(const char* name, const QString& caption)
{
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

// Creates the menu bar, the shortcuts that belong to no menu, and the grid's popup menu. Within
// one window a key sequence may belong to one enabled action only: Qt treats a sequence found on
// two as ambiguous and triggers neither. Check a new shortcut against the whole method, including
// the setShortcuts calls. Ctrl+F, for example, is taken by Font, and Find has Ctrl+Shift+F.
void TFormMain::CreateMenus()
{
    using Key = QKeySequence;
    QMenu* fileMenu = AddMenu("FileMenuItem", QStringLiteral("&File"));
    AddCommands(fileMenu, {{"OpenMenuItem", QStringLiteral("&Open..."), Key(Qt::CTRL | Qt::Key_O),
                            &OpenMenuItem, &TFormMain::OpenMenuItemClick},
                           {"SaveMenuItem", QStringLiteral("&Save"), Key(Qt::CTRL | Qt::Key_S),
                            &SaveMenuItem, &TFormMain::SaveMenuItemClick},
                           {"SaveAsMenuItem", QStringLiteral("Save &As..."),
                            Key(Qt::CTRL | Qt::ALT | Qt::Key_S), &SaveAsMenuItem,
                            &TFormMain::SaveAsMenuItemClick},
                           {"N3"},
                           {"ExitMenuItem", QStringLiteral("E&xit"), Key(), &ExitMenuItem,
                            &TFormMain::ExitMenuItemClick}});
    fileMenu->addSeparator()->setObjectName(QStringLiteral("N10"));
    // A submenu is no single command with a handler, so it cannot go through AddCommands; this is
    // why the File menu is put together in two calls.
    RecentTablesMenuItem = fileMenu->addMenu(QStringLiteral("Recent &Tables"));
    RecentTablesMenuItem->setObjectName(QStringLiteral("RecentTablesMenuItem"));
    // Needs the submenu created just above.
    FillRecentTablesMenu();
    AddCommands(
        fileMenu,
        {{"N17"},
         {"CloseTableMenuItem", QStringLiteral("&Close Table"), Key(Qt::CTRL | Qt::Key_W),
          &CloseTableMenuItem, &TFormMain::CloseTableMenuItemClick},
         {"SaveAllMenuItem", QStringLiteral("Save A&ll"), Key(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
          &SaveAllMenuItem, &TFormMain::SaveAllMenuItemClick},
         {"ReopenTablesMenuItem", QStringLiteral("Reopen Tables at Start"), Key(),
          &ReopenTablesMenuItem, &TFormMain::ReopenTablesMenuItemClick}});
    ReopenTablesMenuItem->setCheckable(true);
    // Sets the starting state without running the click handler, since setChecked emits toggled
    // but not triggered. On a click Qt flips the mark first and then emits triggered, so the
    // handler already finds the new state.
    ReopenTablesMenuItem->setChecked(true);
    AddCommands(
        AddMenu("EditMenuItem", QStringLiteral("&Edit")),
        {{"EditCellMenuItem", QStringLiteral("&Edit Cell..."), Key(Qt::CTRL | Qt::Key_E),
          &EditCellMenuItem, &TFormMain::EditCellMenuItemClick},
         {"ModifyMenuItem", QStringLiteral("&Modify..."), Key(Qt::CTRL | Qt::Key_M),
          &ModifyMenuItem, &TFormMain::ModifyMenuItemClick},
         {"N5"},
         {"UndoMenuItem", QStringLiteral("&Undo"), Key(Qt::CTRL | Qt::Key_Z), &UndoMenuItem,
          &TFormMain::UndoMenuItemClick},
         {"RedoMenuItem", QStringLiteral("&Redo"), Key(Qt::CTRL | Qt::Key_Y), &RedoMenuItem,
          &TFormMain::RedoMenuItemClick},
         {"N7"},
         {"CopyMenuItem", QStringLiteral("&Copy"), Key(Qt::CTRL | Qt::Key_C), &CopyMenuItem,
          &TFormMain::CopyMenuItemClick},
         {"PasteMenuItem", QStringLiteral("&Paste"), Key(Qt::CTRL | Qt::Key_V), &PasteMenuItem,
          &TFormMain::PasteMenuItemClick},
         {"DeleteMenuItem", QStringLiteral("&Delete"), Key(Qt::Key_Delete), &DeleteMenuItem,
          &TFormMain::DeleteMenuItemClick},
         {"N9"},
         {"FindMenuItem", QStringLiteral("&Find..."), Key(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
          &FindMenuItem, &TFormMain::FindMenuItemClick},
         {"FindNextMenuItem", QStringLiteral("Find &Next"), Key(Qt::Key_F3), &FindNextMenuItem,
          &TFormMain::FindNextMenuItemClick},
         {"FindPreviousMenuItem", QStringLiteral("Find &Previous"), Key(Qt::SHIFT | Qt::Key_F3),
          &FindPreviousMenuItem, &TFormMain::FindPreviousMenuItemClick},
         {"GoToRowMenuItem", QStringLiteral("&Go to Row..."), Key(Qt::CTRL | Qt::Key_G),
          &GoToRowMenuItem, &TFormMain::GoToRowMenuItemClick},
         {"N11"},
         {"InsertRowMenuItem", QStringLiteral("&Insert Row"), Key(Qt::CTRL | Qt::Key_Plus),
          &InsertRowMenuItem, &TFormMain::InsertRowMenuItemClick},
         {"DuplicateRowMenuItem", QStringLiteral("D&uplicate Row"), Key(Qt::CTRL | Qt::Key_D),
          &DuplicateRowMenuItem, &TFormMain::DuplicateRowMenuItemClick},
         {"DeleteRowsMenuItem", QStringLiteral("Delete &Rows"), Key(Qt::CTRL | Qt::Key_Minus),
          &DeleteRowsMenuItem, &TFormMain::DeleteRowsMenuItemClick},
         {"N12"},
         {"CutMenuItem", QStringLiteral("Cu&t"), Key(Qt::CTRL | Qt::Key_X), &CutMenuItem,
          &TFormMain::CutMenuItemClick},
         {"SelectAllMenuItem", QStringLiteral("Select &All"), Key(Qt::CTRL | Qt::Key_A),
          &SelectAllMenuItem, &TFormMain::SelectAllMenuItemClick},
         {"CopyWithNamesMenuItem", QStringLiteral("Copy &with Names"),
          Key(Qt::CTRL | Qt::SHIFT | Qt::Key_N), &CopyWithNamesMenuItem,
          &TFormMain::CopyWithNamesMenuItemClick},
         {"N16"},
         {"ReplaceMenuItem", QStringLiteral("&Replace..."), Key(Qt::CTRL | Qt::Key_H),
          &ReplaceMenuItem, &TFormMain::ReplaceMenuItemClick},
         {"N17"},
         {"InsertRowBelowMenuItem", QStringLiteral("Insert Row &Below"),
          Key(Qt::CTRL | Qt::ALT | Qt::Key_Plus), &InsertRowBelowMenuItem,
          &TFormMain::InsertRowBelowMenuItemClick},
         {"PasteByNamesMenuItem", QStringLiteral("Paste by &Names"),
          Key(Qt::CTRL | Qt::SHIFT | Qt::Key_V), &PasteByNamesMenuItem,
          &TFormMain::PasteByNamesMenuItemClick}});
    // setShortcuts replaces the whole list, so the sequence given in the table above has to be
    // repeated here along with the second one. The first of the list is the one the menu shows.
    RedoMenuItem->setShortcuts({Key(Qt::CTRL | Qt::Key_Y), Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    CopyMenuItem->setShortcuts({Key(Qt::CTRL | Qt::Key_C), Key(Qt::CTRL | Qt::Key_Insert)});
    PasteMenuItem->setShortcuts({Key(Qt::CTRL | Qt::Key_V), Key(Qt::SHIFT | Qt::Key_Insert)});
    CutMenuItem->setShortcuts({Key(Qt::CTRL | Qt::Key_X), Key(Qt::SHIFT | Qt::Key_Delete)});
    AddCommands(AddMenu("ViewMenuItem", QStringLiteral("&View")),
                {{"FontMenuItem", QStringLiteral("&Font"), Key(Qt::CTRL | Qt::Key_F), &FontMenuItem,
                  &TFormMain::FontMenuItemClick},
                 {"CrossLinesMenuItem", QStringLiteral("C&ross Lines"), Key(Qt::CTRL | Qt::Key_R),
                  &CrossLinesMenuItem, &TFormMain::CrossLinesMenuItemClick},
                 {"ShowChangesMenuItem", QStringLiteral("Show &Changes"),
                  Key(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &ShowChangesMenuItem,
                  &TFormMain::ShowChangesMenuItemClick},
                 {"N15"},
                 {"FilterRowsMenuItem", QStringLiteral("F&ilter Rows"),
                  Key(Qt::CTRL | Qt::SHIFT | Qt::Key_L), &FilterRowsMenuItem,
                  &TFormMain::FilterRowsMenuItemClick},
                 {"SortAscendingMenuItem", QStringLiteral("Sort &Ascending"),
                  Key(Qt::CTRL | Qt::ALT | Qt::Key_Up), &SortAscendingMenuItem,
                  &TFormMain::SortAscendingMenuItemClick},
                 {"SortDescendingMenuItem", QStringLiteral("Sort &Descending"),
                  Key(Qt::CTRL | Qt::ALT | Qt::Key_Down), &SortDescendingMenuItem,
                  &TFormMain::SortDescendingMenuItemClick},
                 {"FileOrderMenuItem", QStringLiteral("File &Order"), Key(), &FileOrderMenuItem,
                  &TFormMain::FileOrderMenuItemClick},
                 {"N19"},
                 {"FilterByValueMenuItem", QStringLiteral("Filter by &Value..."),
                  Key(Qt::CTRL | Qt::ALT | Qt::Key_L), &FilterByValueMenuItem,
                  &TFormMain::FilterByValueMenuItemClick},
                 {"ClearFiltersMenuItem", QStringLiteral("C&lear Filters"), Key(),
                  &ClearFiltersMenuItem, &TFormMain::ClearFiltersMenuItemClick}});
    // Starts unchecked, unlike the two items below, whose marks FormCreate copies into the form's
    // state.
    FilterRowsMenuItem->setCheckable(true);
    CrossLinesMenuItem->setCheckable(true);
    CrossLinesMenuItem->setChecked(true);
    ShowChangesMenuItem->setCheckable(true);
    ShowChangesMenuItem->setChecked(true);
    // These commands depend on files on disk and not on a loaded table; UpdateControls looks for
    // the files.
    AddCommands(AddMenu("DravelMenuItem", QStringLiteral("&Database")),
                {{"CompileMenuItem", QStringLiteral("&Compile"), Key(Qt::CTRL | Qt::Key_F9),
                  &CompileMenuItem, &TFormMain::CompileMenuItemClick},
                 {"TestMenuItem", QStringLiteral("&Test"), Key(Qt::Key_F9), &TestMenuItem,
                  &TFormMain::TestMenuItemClick},
                 {"N4"},
                 {"RestoreOriginalDBMenuItem", QStringLiteral("Restore &Original DB"),
                  Key(Qt::CTRL | Qt::ALT | Qt::Key_O), &RestoreOriginalDBMenuItem,
                  &TFormMain::RestoreOriginalDBMenuItemClick},
                 {"RestoreModDBMenuItem", QStringLiteral("Restore &ZE-Der DB"),
                  Key(Qt::CTRL | Qt::ALT | Qt::Key_E), &RestoreModDBMenuItem,
                  &TFormMain::RestoreModDBMenuItemClick}});
    CreateCompareMenu();
    // Ctrl+Tab and Ctrl+PgUp/PgDn do in the grid only what Tab and PgUp/PgDn do.
    NextTableAction = new QAction(this);
    NextTableAction->setObjectName(QStringLiteral("NextTableAction"));
    NextTableAction->setShortcuts({Key(Qt::CTRL | Qt::Key_Tab), Key(Qt::CTRL | Qt::Key_PageDown)});
    connect(NextTableAction, &QAction::triggered, this, &TFormMain::NextTableClick);
    PreviousTableAction = new QAction(this);
    PreviousTableAction->setObjectName(QStringLiteral("PreviousTableAction"));
    // With Shift held, Qt may report the Tab key as Backtab, so both forms are listed for the same
    // keys.
    PreviousTableAction->setShortcuts({Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                       Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                       Key(Qt::CTRL | Qt::Key_PageUp)});
    connect(PreviousTableAction, &QAction::triggered, this, &TFormMain::PreviousTableClick);
    // The two actions are in no menu, and a shortcut works only once its action has been added to
    // a widget.
    addActions({NextTableAction, PreviousTableAction});

    DBStringGridPopupMenu = new QMenu(this);
    DBStringGridPopupMenu->setObjectName(QStringLiteral("DBStringGridPopupMenu"));
    // The popup has actions of its own, mostly with the handlers of the main menu. They are given
    // no shortcuts, since a second action with the same keys would make those keys ambiguous.
    // Because they are separate objects, code that enables a command has to set both the menu item
    // and its popup twin.
    AddCommands(DBStringGridPopupMenu,
                {{"EditCellPopupMenuItem", QStringLiteral("&Edit Cell..."), Key(),
                  &EditCellPopupMenuItem, &TFormMain::EditCellPopupMenuItemClick},
                 {"ModifyPopupMenuItem", QStringLiteral("&Modify..."), Key(), &ModifyPopupMenuItem,
                  &TFormMain::ModifyPopupMenuItemClick},
                 {"N6"},
                 {"UndoPopupMenuItem", QStringLiteral("&Undo"), Key(), &UndoPopupMenuItem,
                  &TFormMain::UndoMenuItemClick},
                 {"RedoPopupMenuItem", QStringLiteral("&Redo"), Key(), &RedoPopupMenuItem,
                  &TFormMain::RedoMenuItemClick},
                 {"N8"},
                 {"CopyPopupMenuItem", QStringLiteral("&Copy"), Key(), &CopyPopupMenuItem,
                  &TFormMain::CopyMenuItemClick},
                 {"PastePopupMenuItem", QStringLiteral("&Paste"), Key(), &PastePopupMenuItem,
                  &TFormMain::PasteMenuItemClick},
                 {"N13"},
                 {"InsertRowPopupMenuItem", QStringLiteral("&Insert Row"), Key(),
                  &InsertRowPopupMenuItem, &TFormMain::InsertRowMenuItemClick},
                 {"DuplicateRowPopupMenuItem", QStringLiteral("D&uplicate Row"), Key(),
                  &DuplicateRowPopupMenuItem, &TFormMain::DuplicateRowMenuItemClick},
                 {"DeleteRowsPopupMenuItem", QStringLiteral("Delete &Rows"), Key(),
                  &DeleteRowsPopupMenuItem, &TFormMain::DeleteRowsMenuItemClick},
                 {"N14"},
                 {"CutPopupMenuItem", QStringLiteral("Cu&t"), Key(), &CutPopupMenuItem,
                  &TFormMain::CutMenuItemClick},
                 {"SelectAllPopupMenuItem", QStringLiteral("Select &All"), Key(),
                  &SelectAllPopupMenuItem, &TFormMain::SelectAllMenuItemClick},
                 {"CopyWithNamesPopupMenuItem", QStringLiteral("Copy &with Names"), Key(),
                  &CopyWithNamesPopupMenuItem, &TFormMain::CopyWithNamesMenuItemClick},
                 {"N18"},
                 {"InsertRowBelowPopupMenuItem", QStringLiteral("Insert Row &Below"), Key(),
                  &InsertRowBelowPopupMenuItem, &TFormMain::InsertRowBelowMenuItemClick}});
    DBStringGrid->PopupMenu = DBStringGridPopupMenu;
}

// Works out the folders from ExeDir and takes the starting state of the view from the menu, so it
// needs ExeDir set and the menus created.
void TFormMain::FormCreate()
{
    m_state.ResDir = m_state.ExeDir + QString::fromUtf16(GameFiles::ResFolder);
    m_state.DatabaseDir = m_state.ResDir + QString::fromUtf16(GameFiles::DatabaseFolder);
    // The stored folder ends with a separator, ready for a file name to be appended; chopped(1)
    // cuts that last character off for the dialog.
    OpenDBDialog.InitialDir = m_state.DatabaseDir.chopped(1);
    // The check marks set in CreateMenus are the one place where these defaults are written; the
    // state only copies them.
    m_state.CrossLinesOn = CrossLinesMenuItem->isChecked();
    m_state.ShowChangesOn = ShowChangesMenuItem->isChecked();
    UpdateHistoryCommands();
    UpdateControls();
}

QString TFormMain::CurrentFileName() const
{
    return m_document->FileName();
}

bool TFormMain::DatabaseLoaded() const
{
    return m_document->IsLoaded();
}

bool TFormMain::DatabaseModified() const
{
    return m_document->IsModified();
}

// Brings menus, status bar, caption and tabs in line with the current document. It works out
// everything afresh and keeps no record of what changed, so it can be called after any change and
// as often as needed.
void TFormMain::UpdateControls()
{
    SaveMenuItem->setEnabled(DatabaseLoaded() && DatabaseModified());
    SaveAsMenuItem->setEnabled(DatabaseLoaded());
    CloseTableMenuItem->setEnabled(DatabaseLoaded());
    // Looks at the whole set of open tables, so it can be enabled while Save is not, when the
    // current table is unchanged but another one is modified.
    SaveAllMenuItem->setEnabled(!ModifiedTables().empty());
    FontMenuItem->setEnabled(DatabaseLoaded());
    for (QAction* action :
         {FindMenuItem, FindNextMenuItem, FindPreviousMenuItem, GoToRowMenuItem, ReplaceMenuItem})
        action->setEnabled(DatabaseLoaded());
    // The view's commands update the Compare menu's as well.
    UpdateViewCommands();
    UpdateEditCommands();
    // The disk is looked at on every refresh, so a script that appears or goes while the program
    // runs is noticed at the next one, not at once.
    CompileMenuItem->setEnabled(
        FileExists(m_state.DatabaseDir + QString::fromUtf16(GameFiles::CompilerScript)));
    // Needs both the script in the database folder and the game's program file next to this one.
    TestMenuItem->setEnabled(
        FileExists(m_state.DatabaseDir + QString::fromUtf16(GameFiles::TestScript)) &&
        FileExists(m_state.ExeDir + QString::fromUtf16(GameFiles::GameExecutable)));
    RestoreOriginalDBMenuItem->setEnabled(
        FileExists(m_state.DatabaseDir + QString::fromUtf16(GameFiles::OriginalDBName)));
    RestoreModDBMenuItem->setEnabled(
        FileExists(m_state.DatabaseDir + QString::fromUtf16(GameFiles::ModDBName)));
    // The name is passed as a function of the width, so that the status bar can ask for a text
    // that fits the room it has. It gives an empty text when no table is loaded.
    m_status->Update(DatabaseLoaded() && DatabaseModified(), [this](int width) {
        return DatabaseLoaded() ? FileNameText(width) : QString();
    });
    UpdateCaption();
    UpdateTableTabs();
}

// With a table loaded the caption is the file name without its folder, a star when modified, and
// the program's title, as in "items.txt* - Title". Without one it is the title alone, and the
// panel shows how to open a table.
void TFormMain::UpdateCaption()
{
    const QString title = QString::fromUtf16(ProgramTitle);
    if (!DatabaseLoaded()) {
        setWindowTitle(title);
        ClientPanel->SetHint(EmptyWindowHint);
        return;
    }
    // Must be cleared once a table is loaded, or the hint for the empty window would stay set.
    ClientPanel->SetHint(QString());
    const QString modified = DatabaseModified() ? QStringLiteral("*") : QString();
    setWindowTitle(ReadableFileName(QFileInfo(m_document->FileName()).fileName()) + modified +
                   QStringLiteral(" - ") + title);
}

// Enables the commands that depend on the selection, in three steps of growing strictness: a
// current cell, whole data rows in file order, and rows that may be deleted. It is called from the
// grid's mouse and key events as well as from UpdateControls, so it leaves out the file checks
// made there.
void TFormMain::UpdateEditCommands()
{
    // A column or row below 0 means that the grid has no current cell.
    const bool editable = DatabaseLoaded() && DBStringGrid->Col() >= 0 && DBStringGrid->Row() >= 0;
    // These need just a current cell. Unlike the row commands below, they stay enabled while the
    // rows are sorted or filtered.
    for (QAction* command :
         {ModifyMenuItem, ModifyPopupMenuItem, CopyMenuItem, CopyPopupMenuItem, PasteMenuItem,
          PastePopupMenuItem, DeleteMenuItem, CutMenuItem, CutPopupMenuItem, CopyWithNamesMenuItem,
          CopyWithNamesPopupMenuItem, PasteByNamesMenuItem})
        command->setEnabled(editable);
    // Needs a table but no current cell, since it makes the selection itself.
    SelectAllMenuItem->setEnabled(DatabaseLoaded());
    SelectAllPopupMenuItem->setEnabled(DatabaseLoaded());
    const TGridRect selection = DBStringGrid->Selection();
    // Rows above the first data row are never inserted into, copied or removed,
    // and rows come and go only where the table's order shows.
    const bool dataRows = editable && DBStringGrid->View().IsFileOrder() &&
                          selection.Top >= DBStringGrid->FixedRows() &&
                          selection.Bottom >= selection.Top &&
                          selection.Bottom < DBStringGrid->RowCount();
    for (QAction* command :
         {InsertRowMenuItem, InsertRowPopupMenuItem, DuplicateRowMenuItem,
          DuplicateRowPopupMenuItem, InsertRowBelowMenuItem, InsertRowBelowPopupMenuItem})
        command->setEnabled(dataRows);
    // A table keeps one data row at least.
    const bool deletable =
        dataRows && DBStringGrid->RowCount() - (selection.Bottom - selection.Top + 1) >
                        DBStringGrid->FixedRows();
    // With 2 fixed rows and 10 rows in all, selecting rows 2 to 9 would leave 10 - 8 = 2, which is
    // not more than 2, so deleting is off. Rows 2 to 8 would leave 3, and it is on.
    DeleteRowsMenuItem->setEnabled(deletable);
    DeleteRowsPopupMenuItem->setEnabled(deletable);
    // The selection is one cell when its opposite corners are the same. The edit dialog holds the
    // text of a single cell, so a larger selection turns the command off.
    const bool singleCell =
        editable && selection.Left == selection.Right && selection.Top == selection.Bottom;
    EditCellMenuItem->setEnabled(singleCell);
    EditCellPopupMenuItem->setEnabled(singleCell);
    UpdateSelectionFigures();
    ShowCurrentOriginal();
}

// The file name in the status bar is fitted to its width, so it has to be worked out again for the
// new size. The base class handles the event first.
void TFormMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    UpdateControls();
}

// Asks FormCloseQuery, which can set canClose to false; the event is then ignored and the window
// stays open.
void TFormMain::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    event->setAccepted(canClose);
    // Window placement and session are stored only once closing is settled, so a cancelled close
    // leaves the settings as they were. Without a settings object nothing is remembered.
    if (canClose && m_settings != nullptr) {
        m_settings->SetWindowGeometry(saveGeometry());
        RememberSession();
    }
}

void TFormMain::ExitMenuItemClick()
{
    // Goes through closeEvent, so Exit asks the same questions as the window's close box.
    close();
}

// An empty text ends the message: the full refresh fills the status bar again with what it
// normally shows.
void TFormMain::ShowStatusMessage(const QString& text)
{
    if (text.isEmpty())
        UpdateControls();
    else
        m_status->ShowMessage(text);
}

// The selection may have been dragged to a new size by now, so the commands are checked against it
// again.
void TFormMain::DBStringGridMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    UpdateEditCommands();
}

void TFormMain::DBStringGridKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // Comes before EditCellKeyDown, so the commands match the current cell when that method acts
    // on the key.
    UpdateEditCommands();
    EditCellKeyDown(key, shift);
}

// Key down saw the selection as it was at that moment; this second refresh takes in what the key
// has changed since, such as a move to another cell.
void TFormMain::DBStringGridKeyUp(int&, Qt::KeyboardModifiers)
{
    UpdateEditCommands();
}
