/*
 * Keeps several tables open over one grid, each in a TableTab, with a tab bar to switch between
 * them. m_tables is kept in the order of the bar's tabs; m_currentTable and m_document name the
 * table in the grid. ShowTable switches: LeaveTable stores the grid's place and marks in the tab
 * and cuts the document's signals, then EnterTable connects the next document and restores what
 * its tab stored. CreateTableTabs must run first, as it makes the bar, the undo budget and the
 * first table. That table gets no tab there, so m_tables can hold an entry while TableCount is 0.
 */
#include "HintPanel.h"
#include "MainForm.h"
#include "NativeFileNames.h"
#include "TStringGrid.h"
#include "TableDocument.h"
#include "TableTab.h"
#include "UndoBudget.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTabBar>

namespace {

// The same file whatever name leads to it; a file not there is its absolute name.
QString CanonicalName(const QString& fileName)
{
    const QFileInfo file(fileName);
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

} // namespace

void TFormMain::CreateTableTabs()
{
    TablesTabBar = new QTabBar(ClientPanel);
    TablesTabBar->setObjectName(QStringLiteral("TablesTabBar"));
    TablesTabBar->setMovable(true);
    TablesTabBar->setDocumentMode(true);
    TablesTabBar->setExpanding(false);
    TablesTabBar->setUsesScrollButtons(true);
    TablesTabBar->setElideMode(Qt::ElideNone);
    // The grid keeps the keyboard: a click on a tab only switches.
    TablesTabBar->setFocusPolicy(Qt::NoFocus);
    TablesTabBar->setVisible(false);
    // The bar reports index -1 when its last tab is removed; no table belongs to that.
    connect(TablesTabBar, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            ShowTable(index);
    });
    connect(TablesTabBar, &QTabBar::tabMoved, this, &TFormMain::TablesTabMoved);
    // NewTable shares this budget and uses the bar as a connection's receiver, so both must exist
    // before it is called.
    m_undoBudget = std::make_unique<UndoBudget>(TableDocument::UndoByteLimit);
    m_tables.push_back(NewTable());
    m_document = m_tables.front()->document.get();
}

std::unique_ptr<TableTab> TFormMain::NewTable()
{
    auto tab = std::make_unique<TableTab>();
    // A table is as wide as the widest loaded since start-up, as the one
    // grid of old was, and loads as the others do.
    tab->document->WidenTo(m_colCount);
    tab->document->ShareUndoBudget(*m_undoBudget);
    // The first table has no earlier document to take these limits from.
    if (m_document != nullptr) {
        tab->document->SetProgressFileSize(m_document->ProgressFileSize());
        tab->document->SetMemoryLimit(m_document->MemoryLimit());
    }
    if (!m_recoveryFolder.isEmpty())
        KeepJournal(*tab);
    // Every tab's document tells its own tab of a change, shown or not.
    connect(tab->document.get(), &TableDocument::StateChanged, TablesTabBar,
            [this] { UpdateTableTabs(); });
    return tab;
}

int TFormMain::TableCount() const
{
    return TablesTabBar->count();
}

TableDocument& TFormMain::TableAt(int index) const
{
    return *m_tables.at(static_cast<std::size_t>(index))->document;
}

int TFormMain::TableIndexOf(const QString& fileName) const
{
#ifdef Q_OS_WIN
    // Names that differ in case only are one file there.
    constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity FileNameCase = Qt::CaseSensitive;
#endif
    // Both sides of the comparison are made canonical, so a link and its target count as one file.
    // The first match wins, and -1 means that no tab holds the file.
    const QString wanted = CanonicalName(fileName);
    for (int index = 0; index < TableCount(); ++index) {
        if (CanonicalName(TableAt(index).FileName()).compare(wanted, FileNameCase) == 0)
            return index;
    }
    return -1;
}

void TFormMain::ShowTable(int index)
{
    // This also ends the way back from EnterTable: its setCurrentIndex makes the bar emit
    // currentChanged, which calls this again with the index already current.
    if (index == m_currentTable)
        return;
    LeaveTable();
    EnterTable(index);
}

void TFormMain::LeaveTable()
{
    // Must run while m_currentTable, m_document and the grid still belong to the table being left.
    TableTab& tab = CurrentTable();
    tab.place = DBStringGrid->Place();
    tab.markedRow = m_state.MarkedRow;
    tab.markedTableRow = m_markedTableRow;
    DisconnectDocument();
}

void TFormMain::EnterTable(int index)
{
    // The order matters: CurrentTable reads m_currentTable, and ConnectDocument reads both that
    // and m_document.
    m_currentTable = index;
    TableTab& tab = CurrentTable();
    m_document = tab.document.get();
    ConnectDocument();
    m_state.MarkedRow = tab.markedRow;
    m_markedTableRow = tab.markedTableRow;
    m_clickedNameCol = NameColumnClick();
    // The remembered cross lines belong to the other table's cells, so they are forgotten.
    m_state.CrossCol = m_state.CrossRow = -1;
    if (m_document->IsLoaded()) {
        // The stored place is moved out of the tab; LeaveTable fills it in again at the next
        // switch.
        DBStringGrid->ShowData(m_document->View(), std::move(tab.place));
        DBStringGrid->setVisible(true);
        DBStringGrid->setFocus(Qt::OtherFocusReason);
    }
    else {
        DBStringGrid->ShowData(m_document->View());
        ClearGrid(*DBStringGrid);
    }
    // An entry of m_tables that has no tab yet leaves nothing to select in the bar.
    if (index < TableCount())
        TablesTabBar->setCurrentIndex(index);
    // While another table was shown, this document's signals did not reach these slots, so they
    // are called once by hand.
    ShownRowsChanged();
    DocumentComparisonChanged();
    UpdateHistoryCommands();
    UpdateControls();
}

void TFormMain::ConnectDocument()
{
    m_search->Show(*m_document, CurrentTable().search);
    // Qt calls directly connected slots in the order of their connection. The grid comes first, so
    // that it has taken over the new layout or rows by the time the form's own slots read its
    // view.
    connect(m_document, &TableDocument::CellsChanged, DBStringGrid, &TStringGrid::CellsChanged);
    connect(m_document, &TableDocument::LayoutChanged, DBStringGrid, &TStringGrid::DataReset);
    connect(m_document, &TableDocument::RowsChanged, DBStringGrid, &TStringGrid::RowsReset);
    connect(m_document, &TableDocument::CellsChanged, this,
            [this] { UpdateSelectionFigures(true); });
    connect(m_document, &TableDocument::LayoutChanged, this, &TFormMain::ShownRowsChanged);
    // A click on another table's names chooses no column of this one.
    connect(m_document, &TableDocument::LayoutChanged, this,
            [this] { m_clickedNameCol = NameColumnClick(); });
    connect(m_document, &TableDocument::RowsChanged, this, &TFormMain::ShownRowsChanged);
    connect(m_document, &TableDocument::RowsInserted, this, &TFormMain::DocumentRowsInserted);
    connect(m_document, &TableDocument::RowsRemoved, this, &TFormMain::DocumentRowsRemoved);
    connect(m_document, &TableDocument::TableRowsInserted, this,
            &TFormMain::DocumentTableRowsInserted);
    connect(m_document, &TableDocument::TableRowsRemoved, this,
            &TFormMain::DocumentTableRowsRemoved);
    connect(m_document, &TableDocument::AreaToShow, this, &TFormMain::ShowEditedArea);
    connect(m_document, &TableDocument::StateChanged, this, &TFormMain::DocumentStateChanged);
    connect(m_document, &TableDocument::HistoryChanged, this, &TFormMain::UpdateHistoryCommands);
    connect(m_document, &TableDocument::OldestStepsDropped, this,
            &TFormMain::OldestUndoStepsDropped);
    connect(m_document, &TableDocument::MarksCleared, this, &TFormMain::ChangeMarksCleared);
    connect(m_document, &TableDocument::ComparisonChanged, this,
            &TFormMain::DocumentComparisonChanged);
}

void TFormMain::DisconnectDocument()
{
    // Cuts every connection from the document to the grid and to the form, lambdas with the form
    // as context included. The StateChanged connection made in NewTable has the tab bar as
    // receiver and survives, so the tab of a table not shown still follows its document.
    disconnect(m_document, nullptr, DBStringGrid, nullptr);
    disconnect(m_document, nullptr, this, nullptr);
}

void TFormMain::UpdateTableTabs()
{
    for (int index = 0; index < TableCount(); ++index) {
        const TableDocument& document = TableAt(index);
        QString name = ReadableFileName(QFileInfo(document.FileName()).fileName());
        // A tab's text marks its access letter with "&".
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        TablesTabBar->setTabText(index, document.IsModified() ? name + QLatin1Char('*') : name);
        TablesTabBar->setTabToolTip(index, QDir::toNativeSeparators(document.FileName()));
    }
    TablesTabBar->setVisible(TableCount() > 0);
}

TableTab& TFormMain::CurrentTable() const
{
    return *m_tables[static_cast<std::size_t>(m_currentTable)];
}

void TFormMain::CloseTableMenuItemClick()
{
    if (MayDiscardChanges())
        CloseTable();
}

void TFormMain::CloseTable()
{
    // The last table is closed but its entry stays in m_tables, so that CurrentTable and
    // m_document still have a table to refer to.
    if (TableCount() == 1) {
        CloseDatabase();
        TablesTabBar->removeTab(0);
        UpdateControls();
        return;
    }
    // LeaveTable is not used here: a table about to go needs no stored place or marks.
    const int closing = m_currentTable;
    DisconnectDocument();
    // The tab bar would show its neighbour first, through the table closing.
    m_currentTable = -1;
    TablesTabBar->blockSignals(true);
    TablesTabBar->removeTab(closing);
    TablesTabBar->blockSignals(false);
    m_tables.erase(m_tables.begin() + closing);
    // The tab that moved into the gap is shown, or the new last one. Closing index 2 of 3 tabs
    // leaves 2, and min(2, 1) gives 1.
    EnterTable(std::min(closing, TableCount() - 1));
}

void TFormMain::NextTableClick()
{
    // The remainder wraps around: with 3 tabs, index 2 leads to (2 + 1) % 3 = 0.
    if (TableCount() > 1)
        TablesTabBar->setCurrentIndex((m_currentTable + 1) % TableCount());
}

void TFormMain::PreviousTableClick()
{
    // Adding the count first keeps the sum from going below zero: with 3 tabs, index 0 leads to (0
    // + 3 - 1) % 3 = 2.
    if (TableCount() > 1)
        TablesTabBar->setCurrentIndex((m_currentTable + TableCount() - 1) % TableCount());
}

void TFormMain::TablesTabMoved(int from, int to)
{
    // The bar has already moved its tab; m_tables must follow, or an index would name different
    // tables in the two.
    auto moved = std::move(m_tables[static_cast<std::size_t>(from)]);
    m_tables.erase(m_tables.begin() + from);
    m_tables.insert(m_tables.begin() + to, std::move(moved));
    // The same table stays current under its new index. With index 2 current, a move from 0 to 3
    // closes the gap before it and makes it 1; a move from 3 to 1 pushes it to 3.
    if (m_currentTable == from)
        m_currentTable = to;
    else if (from < m_currentTable && to >= m_currentTable)
        --m_currentTable;
    else if (from > m_currentTable && to <= m_currentTable)
        ++m_currentTable;
}
