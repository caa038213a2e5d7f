/*
 * Opens tables from files into tabs, and resets the grid when a table is closed. OpenFile shows a
 * table that is already open; for another it puts the name into OpenDBDialog and calls
 * LoadDatabase, which takes the name from there. LoadDatabase reads into a new tab if a table is
 * loaded and into the current one if not. When the read fails in a new tab, that tab is dropped
 * and the previous table comes back. Only after a good load are the grid, the tab bar and the
 * commands brought up to date.
 */
#include "BusyCursor.h"
#include "MainForm.h"
#include "NativeFileNames.h"
#include "OldContentBackup.h"
#include "StatusPanels.h"
#include "TStringGrid.h"
#include "TableDocument.h"
#include "TableTab.h"
#include "UndoBudget.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTabBar>
#include <algorithm>

void TFormMain::OpenMenuItemClick()
{
    if (m_dialogs.ExecuteOpen(OpenDBDialog))
        OpenFile(OpenDBDialog.FileName);
}

void TFormMain::OpenFile(const QString& fileName)
{
    // A table is open once: a second copy would save over the first one's edits.
    const int open = TableIndexOf(fileName);
    if (open >= 0) {
        ShowTable(open);
        return;
    }
    OpenDBDialog.FileName = fileName;
    LoadDatabase();
}

void TFormMain::OpenFiles(const QStringList& fileNames)
{
    // A file that fails to load shows its message, and the next ones are still opened.
    for (const QString& fileName : fileNames)
        OpenFile(fileName);
}

bool TFormMain::LoadDatabase()
{
    // Kept so that a failed load can return to this table.
    const int shown = m_currentTable;
    const bool inNewTab = DatabaseLoaded();
    if (inNewTab) {
        LeaveTable();
        m_tables.push_back(NewTable());
        EnterTable(static_cast<int>(m_tables.size()) - 1);
    }
    else {
        CloseDatabase();
    }
    // The busy cursor ends with the lambda, before a message box can open.
    const LoadStatus status = [this] {
        const BusyCursor busy(this);
        return m_document->Load(OpenDBDialog.FileName, [this](int percent) {
            m_status->ShowProgress(QStringLiteral("Loading... %1%").arg(percent));
        });
    }();
    // Asked before a failed tab is dropped, since the answer is read from the document that tried
    // to load.
    TellOfUnfinishedSave();
    // The new table is the last in m_tables, so pop_back removes that one. Its document is
    // disconnected while it still exists.
    if (status != LoadStatus::Loaded && inNewTab) {
        DisconnectDocument();
        m_tables.pop_back();
        EnterTable(shown);
    }
    if (status == LoadStatus::OpenFailed) {
        m_dialogs.MessageDlg(QStringLiteral("Error opening file!"), TMsgDlgType::mtError, mbOK);
        return false;
    }
    if (status == LoadStatus::ReadFailed) {
        m_dialogs.MessageDlg(QStringLiteral("Error reading from file!"), TMsgDlgType::mtError,
                             mbOK);
        return false;
    }

    const BusyCursor busy(this);
    // The count only grows here: 12 from an earlier table stays 12 for a table of 8 columns.
    m_colCount = std::max(m_colCount, m_document->Data().ColCount());
    AutoSizeGrid(*DBStringGrid);
    DBStringGrid->setVisible(true);
    // Nothing else gives a grid shown again the keyboard focus.
    DBStringGrid->setFocus(Qt::OtherFocusReason);
    // The mark is held twice, as a row of the view and as a row of the table, so both are reset
    // together.
    m_state.MarkedRow = m_markedTableRow = -1;
    if (TableCount() < static_cast<int>(m_tables.size())) {
        TablesTabBar->addTab(QString());
        TablesTabBar->setCurrentIndex(m_currentTable);
    }
    // What reading left out, which a save over the file would lose.
    if (const auto loss = m_document->LoadLossIfSavedTo(OpenDBDialog.FileName))
        m_status->SetNotice(ReadLossText(*loss));
    UpdateControls();
    RememberTable(OpenDBDialog.FileName);
    CompareWithOriginalsFolder();
    return true;
}

void TFormMain::TellOfUnfinishedSave()
{
    // The message names the file in OpenDBDialog, so that must still be the one just loaded.
    TellOfUnfinishedSave(m_document->LastUnfinishedSave(), OpenDBDialog.FileName);
}

void TFormMain::TellOfUnfinishedSave(const UnfinishedSave& unfinished, const QString& fileName)
{
    const QString name = ReadableFileName(QFileInfo(fileName).fileName());
    // Any other outcome shows no message.
    if (unfinished.outcome == UnfinishedSave::Outcome::PutBack)
        m_dialogs.MessageDlg(QStringLiteral("A save of %1 did not finish: the table was put back "
                                            "as it was before that save.")
                                 .arg(name),
                             TMsgDlgType::mtWarning, mbOK);
    else if (unfinished.outcome == UnfinishedSave::Outcome::NotPutBack)
        m_dialogs.MessageDlg(QStringLiteral("A save of %1 did not finish, and the table could not "
                                            "be put back as it was before that save. Its old "
                                            "content is kept in %2.")
                                 .arg(name, QDir::toNativeSeparators(unfinished.backupPath)),
                             TMsgDlgType::mtWarning, mbOK);
}

QString TFormMain::ReadLossText(const TableRules::ReadLoss& loss)
{
    // Both losses can occur at once: 1 byte and 3 lines give two sentences with a space between
    // them. Counts of zero add nothing.
    QStringList sentences;
    if (loss.BytesAfterEndOfText == 1)
        sentences << QStringLiteral("1 byte after a Ctrl+Z was not loaded.");
    else if (loss.BytesAfterEndOfText > 1)
        sentences << QStringLiteral("%1 bytes after a Ctrl+Z were not loaded.")
                         .arg(loss.BytesAfterEndOfText);
    if (loss.LinesEndingInCr == 1)
        sentences << QStringLiteral("1 line ends in CR alone and was read as one with the next.");
    else if (loss.LinesEndingInCr > 1)
        sentences << QStringLiteral("%1 lines end in CR alone and were read as one with the next.")
                         .arg(loss.LinesEndingInCr);
    return sentences.join(QLatin1Char(' '));
}

void TFormMain::CloseDatabase()
{
    ClearGrid(*DBStringGrid);
    m_document->Close();
    m_search->ForgetMatch();
    UpdateControls();
}

void TFormMain::ClearGrid(TStringGrid& grid)
{
    grid.setVisible(false);
    for (int col = 0; col < grid.ColCount(); ++col)
        grid.SetColWidths(col, 5);
    for (int row = 0; row < grid.RowCount(); ++row)
        grid.SetRowHeights(row, 5);
}
