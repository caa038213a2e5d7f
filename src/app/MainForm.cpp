/*
 * Builds the main window of a table editor and keeps its commands and status bar in step with the
 * table being edited. The constructor creates the grid and status bar, then the menus, then the
 * directory paths and the two dialogs, each step using what earlier ones made. Grid and menu
 * events are routed to member handlers, which share the flags and paths in m_state. After a change
 * to that state UpdateControls works out the enabled commands and the status bar afresh, while a
 * change of selection needs only UpdateEditCommands.
 */
#include "MainForm.h"

#include "DesignFont.h"
#include "EditForm.h"
#include "ModifyForm.h"
#include "PathShortening.h"
#include "TStatusBar.h"
#include "TStringGrid.h"
#include "TableFileWriter.h"
#include "TextMeasure.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

const QString ApplicationTitle = QStringLiteral("Skarrow Dravel Editor");
// Pairs of description and pattern, separated by bars; the open and the save dialog share it.
const QString TableFilter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
constexpr int StatusBarHeight = 19;
// These two index StatusBar->Panels() and must follow the order of the panel list in
// CreateComponents.
constexpr int ModifiedPanel = 0;
constexpr int FileNamePanel = 1;

// False for a directory of that name as well as for a missing path, so a command is not enabled by
// a folder that happens to match.
bool FileExists(const QString& path)
{
    return QFileInfo(path).isFile();
}

} // namespace

TFormMain::TFormMain(const QString& exeDir, DialogService& dialogs, QWidget* parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_tableWriter(std::make_unique<TableFileWriter>())
{
    // FormCreate appends "Res/" directly, so the slash has to be added here: /opt/app becomes
    // /opt/app/ and later /opt/app/Res/.
    m_state.ExeDir = QDir(exeDir).absolutePath() + QLatin1Char('/');
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(ApplicationTitle);
    setFont(DesignFont());
    move(188, 129);
    // Qt holds back the resize event of a hidden window until it is shown. That matters because
    // resizeEvent calls UpdateControls, which uses menu items and a status bar that do not exist
    // yet at this point.
    resize(698, 507);
    setMinimumSize(250, 150);
    // The order is fixed: CreateMenus attaches the popup menu to the grid, FormCreate reads a menu
    // item and updates the status bar, and FormModify takes a reference to the grid.
    CreateComponents();
    CreateMenus();
    FormCreate();
    // The callback is how the dialog reports written cells, so that Save and the MOD mark follow.
    // Both dialogs are children of this window, which deletes them.
    FormModify = new TFormModify(
        *DBStringGrid, m_dialogs, [this] { MarkModified(); }, this);
    FormEdit = new TFormEdit(m_dialogs, this);
}

// Defaulted here because deleting the writer held by the unique_ptr needs the complete
// TableFileWriter type.
TFormMain::~TFormMain() = default;

// Takes ownership of the new writer; the one held until now is destroyed.
void TFormMain::SetTableWriter(std::unique_ptr<TableFileWriter> writer)
{
    m_tableWriter = std::move(writer);
}

void TFormMain::CreateComponents()
{
    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    DBStringGrid = new TStringGrid(client);
    DBStringGrid->setObjectName(QStringLiteral("DBStringGrid"));
    DBStringGrid->setCursor(Qt::ArrowCursor);
    QSizePolicy gridPolicy = DBStringGrid->sizePolicy();
    // The grid starts hidden. Without this the layout would give its space away and the status bar
    // would not stay at the bottom edge.
    gridPolicy.setRetainSizeWhenHidden(true);
    DBStringGrid->setSizePolicy(gridPolicy);
    DBStringGrid->SetColCount(20);
    DBStringGrid->SetRowCount(20);
    DBStringGrid->SetFixedCols(2);
    DBStringGrid->SetFixedRows(3);
    DBStringGrid->Canvas().Font =
        TFont{DBStringGrid->font(), palette().color(QPalette::WindowText)};
    DBStringGrid->setVisible(false);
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
    DBStringGrid->OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        DBStringGridKeyDown(key, shift);
    };
    DBStringGrid->OnKeyUp = [this](int& key, Qt::KeyboardModifiers shift) {
        DBStringGridKeyUp(key, shift);
    };
    DBStringGrid->OnKeyPress = [this](char& key) { DBStringGridKeyPress(key); };
    DBStringGrid->OnDblClick = [this] { DBStringGridDblClick(); };
    // The stretch factor gives the grid all the height that the fixed status bar leaves.
    layout->addWidget(DBStringGrid, 1);

    StatusBar = new TStatusBar(client);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setFixedHeight(StatusBarHeight);
    // The 550 is only a starting width and "MOD" a starting text: UpdateControls replaces both,
    // first when FormCreate calls it.
    StatusBar->Panels() = {{QStringLiteral("MOD"), 30, Qt::AlignHCenter},
                           {QString(), 550, Qt::AlignLeft},
                           {QStringLiteral("Dravel Editor 1.0"), 110, Qt::AlignRight},
                           {QString(), 1, Qt::AlignLeft}};
    layout->addWidget(StatusBar);
    setCentralWidget(client);

    OpenDBDialog.Filter = TableFilter;
    OpenDBDialog.Options = ofHideReadOnly | ofFileMustExist | ofEnableSizing;
    SaveDBDialog.Filter = TableFilter;
    SaveDBDialog.DefaultExt = QStringLiteral("txt");
    SaveDBDialog.Options = ofOverwritePrompt | ofHideReadOnly | ofPathMustExist | ofEnableSizing;
    DBFontDialog.Font = TFont{DesignFont(), palette().color(QPalette::WindowText)};
    DBFontDialog.OnApply = [this] { DBFontDialogApply(); };
}

// The action belongs to the window and not to the menu, and is returned unconnected; CreateMenus
// connects it. An empty key sequence means no shortcut.
QAction* TFormMain::AddAction(QMenu* menu, const char* name, const QString& caption,
                              const QKeySequence& shortcut)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    menu->addAction(action);
    return action;
}

void TFormMain::CreateMenus()
{
    QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu->setObjectName(QStringLiteral("FileMenuItem"));
    OpenMenuItem = AddAction(fileMenu, "OpenMenuItem", QStringLiteral("&Open..."),
                             QKeySequence(Qt::CTRL | Qt::Key_O));
    SaveMenuItem = AddAction(fileMenu, "SaveMenuItem", QStringLiteral("&Save"),
                             QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveAsMenuItem = AddAction(fileMenu, "SaveAsMenuItem", QStringLiteral("Save &As..."),
                               QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    fileMenu->addSeparator()->setObjectName(QStringLiteral("N3"));
    ExitMenuItem = AddAction(fileMenu, "ExitMenuItem", QStringLiteral("E&xit"), QKeySequence());

    QMenu* editMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    editMenu->setObjectName(QStringLiteral("EditMenuItem"));
    EditCellMenuItem = AddAction(editMenu, "EditCellMenuItem", QStringLiteral("&Edit Cell..."),
                                 QKeySequence(Qt::CTRL | Qt::Key_E));
    ModifyMenuItem = AddAction(editMenu, "ModifyMenuItem", QStringLiteral("&Modify..."),
                               QKeySequence(Qt::CTRL | Qt::Key_M));

    QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    viewMenu->setObjectName(QStringLiteral("ViewMenuItem"));
    FontMenuItem = AddAction(viewMenu, "FontMenuItem", QStringLiteral("&Font"),
                             QKeySequence(Qt::CTRL | Qt::Key_F));
    CrossLinesMenuItem = AddAction(viewMenu, "CrossLinesMenuItem", QStringLiteral("C&ross Lines"),
                                   QKeySequence(Qt::CTRL | Qt::Key_R));
    CrossLinesMenuItem->setCheckable(true);
    // This check mark is the starting value of the cross lines setting, since FormCreate copies it
    // into m_state.CrossLinesOn.
    CrossLinesMenuItem->setChecked(true);

    QMenu* databaseMenu = menuBar()->addMenu(QStringLiteral("&Database"));
    databaseMenu->setObjectName(QStringLiteral("DravelMenuItem"));
    CompileMenuItem = AddAction(databaseMenu, "CompileMenuItem", QStringLiteral("&Compile"),
                                QKeySequence(Qt::CTRL | Qt::Key_F9));
    TestMenuItem =
        AddAction(databaseMenu, "TestMenuItem", QStringLiteral("&Test"), QKeySequence(Qt::Key_F9));
    databaseMenu->addSeparator()->setObjectName(QStringLiteral("N4"));
    RestoreOriginalDBMenuItem =
        AddAction(databaseMenu, "RestoreOriginalDBMenuItem", QStringLiteral("Restore &Original DB"),
                  QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O));
    RestoreModDBMenuItem =
        AddAction(databaseMenu, "RestoreModDBMenuItem", QStringLiteral("Restore &ZE-Der DB"),
                  QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));

    DBStringGridPopupMenu = new QMenu(this);
    DBStringGridPopupMenu->setObjectName(QStringLiteral("DBStringGridPopupMenu"));
    EditCellPopupMenuItem = AddAction(DBStringGridPopupMenu, "EditCellPopupMenuItem",
                                      QStringLiteral("&Edit Cell..."), QKeySequence());
    ModifyPopupMenuItem = AddAction(DBStringGridPopupMenu, "ModifyPopupMenuItem",
                                    QStringLiteral("&Modify..."), QKeySequence());
    DBStringGrid->PopupMenu = DBStringGridPopupMenu;

    connect(OpenMenuItem, &QAction::triggered, this, &TFormMain::OpenMenuItemClick);
    connect(ExitMenuItem, &QAction::triggered, this, &TFormMain::ExitMenuItemClick);
    connect(SaveMenuItem, &QAction::triggered, this, &TFormMain::SaveMenuItemClick);
    connect(SaveAsMenuItem, &QAction::triggered, this, &TFormMain::SaveAsMenuItemClick);
    connect(FontMenuItem, &QAction::triggered, this, &TFormMain::FontMenuItemClick);
    // triggered is not emitted by setChecked, so setting the check mark from code does not run
    // this handler.
    connect(CrossLinesMenuItem, &QAction::triggered, this, &TFormMain::CrossLinesMenuItemClick);
    connect(ModifyMenuItem, &QAction::triggered, this, &TFormMain::ModifyMenuItemClick);
    connect(ModifyPopupMenuItem, &QAction::triggered, this, &TFormMain::ModifyPopupMenuItemClick);
    connect(EditCellMenuItem, &QAction::triggered, this, &TFormMain::EditCellMenuItemClick);
    connect(EditCellPopupMenuItem, &QAction::triggered, this,
            &TFormMain::EditCellPopupMenuItemClick);
    connect(CompileMenuItem, &QAction::triggered, this, &TFormMain::CompileMenuItemClick);
    connect(TestMenuItem, &QAction::triggered, this, &TFormMain::TestMenuItemClick);
    connect(RestoreOriginalDBMenuItem, &QAction::triggered, this,
            &TFormMain::RestoreOriginalDBMenuItemClick);
    connect(RestoreModDBMenuItem, &QAction::triggered, this, &TFormMain::RestoreModDBMenuItemClick);
}

void TFormMain::FormCreate()
{
    m_state.ResDir = m_state.ExeDir + QStringLiteral("Res/");
    m_state.DatabaseDir = m_state.ResDir + QStringLiteral("Database/");
    // Drops the trailing slash, so the dialog gets ".../Res/Database" while m_state keeps
    // ".../Res/Database/" for appending file names.
    OpenDBDialog.InitialDir = m_state.DatabaseDir.chopped(1);
    m_state.CrossLinesOn = CrossLinesMenuItem->isChecked();
    UpdateControls();
}

// Derives everything from m_state, the window width and the files on disk, so it can be called at
// any time once the menus and status bar exist. The files are looked up on each call; one that
// appears or vanishes shows in the menu only after the next call.
void TFormMain::UpdateControls()
{
    SaveMenuItem->setEnabled(m_state.DatabaseLoaded && m_state.DatabaseModified);
    SaveAsMenuItem->setEnabled(m_state.DatabaseLoaded);
    FontMenuItem->setEnabled(m_state.DatabaseLoaded);
    UpdateEditCommands();
    CompileMenuItem->setEnabled(
        FileExists(m_state.DatabaseDir + QStringLiteral("MakeDatabase.bat")));
    // Needs files from two directories: the batch file beside the database and the game beside
    // this program.
    TestMenuItem->setEnabled(FileExists(m_state.DatabaseDir + QStringLiteral("TestDatabase.bat")) &&
                             FileExists(m_state.ExeDir + QStringLiteral("Game.exe")));
    RestoreOriginalDBMenuItem->setEnabled(
        FileExists(m_state.DatabaseDir + QString::fromUtf16(OriginalDBName)));
    RestoreModDBMenuItem->setEnabled(
        FileExists(m_state.DatabaseDir + QString::fromUtf16(ModDBName)));
    StatusBar->SetPanelText(ModifiedPanel, m_state.DatabaseLoaded && m_state.DatabaseModified
                                               ? QStringLiteral("MOD")
                                               : QString());
    // The status bar spans the window; during a resize its own width is not yet updated.
    int width = this->width();
    // The file name panel gets what the others leave. With the widths from CreateComponents, a
    // window 698 wide gives 698 - 30 - 110 - 1 = 557, and the minimum width of 250 still leaves
    // 109.
    const auto& panels = StatusBar->Panels();
    for (std::size_t i = 0; i < panels.size(); ++i) {
        if (i != FileNamePanel)
            width -= panels[i].Width;
    }
    StatusBar->SetPanelWidth(FileNamePanel, width);
    QString fileText;
    if (m_state.DatabaseLoaded) {
        const QFontMetrics metrics(font());
        // SaveDBDialog.FileName serves as the path of the loaded table, so it must be set before
        // this runs. The path is converted to native separators to match the separator passed as
        // the last argument.
        fileText = MinimizeName(
            QDir::toNativeSeparators(SaveDBDialog.FileName), width,
            [&metrics](const QString& text) { return metrics.horizontalAdvance(text); },
            QDir::separator());
    }
    StatusBar->SetPanelText(FileNamePanel, fileText);
}

// The flag is set first because UpdateControls reads it to enable Save and show MOD.
void TFormMain::MarkModified()
{
    m_state.DatabaseModified = true;
    UpdateControls();
}

// Kept apart from UpdateControls so that mouse and key events do not look up files each time. A
// negative column or row counts as no current cell and disables all four commands.
void TFormMain::UpdateEditCommands()
{
    const bool editable =
        m_state.DatabaseLoaded && DBStringGrid->Col() >= 0 && DBStringGrid->Row() >= 0;
    ModifyMenuItem->setEnabled(editable);
    ModifyPopupMenuItem->setEnabled(editable);
    const TGridRect selection = DBStringGrid->Selection();
    // Modify accepts a block, Edit Cell just one cell: columns 4 to 4 and rows 7 to 7 enable both,
    // columns 4 to 5 only Modify.
    const bool singleCell =
        editable && selection.Left == selection.Right && selection.Top == selection.Bottom;
    EditCellMenuItem->setEnabled(singleCell);
    EditCellPopupMenuItem->setEnabled(singleCell);
}

// The file name has to be shortened again to fit the new width.
void TFormMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    UpdateControls();
}

// FormCloseQuery can veto by clearing canClose; the event is then ignored and the window stays
// open.
void TFormMain::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    event->setAccepted(canClose);
}

void TFormMain::ExitMenuItemClick()
{
    // Sends a close event, so Exit passes the same query as the window's close box.
    close();
}

// A selection dragged with the mouse has its final extent when the button is released.
void TFormMain::DBStringGridMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    UpdateEditCommands();
}

void TFormMain::DBStringGridKeyDown(int&, Qt::KeyboardModifiers)
{
    UpdateEditCommands();
}

// Repeats the update made on key down, to catch a selection that changed after that handler ran.
void TFormMain::DBStringGridKeyUp(int&, Qt::KeyboardModifiers)
{
    UpdateEditCommands();
}
