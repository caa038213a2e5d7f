#include "BusyCursor.h"
#include "MainForm.h"
#include "TStringGrid.h"
#include "TableFileReader.h"
#include "TableRules.h"
#include "UndoHistory.h"

#include <new>

void TFormMain::OpenMenuItemClick()
{
    if (m_state.DatabaseLoaded && m_state.DatabaseModified && AskSaveDatabase() == mrCancel)
        return;
    if (!m_dialogs.ExecuteOpen(OpenDBDialog))
        return;
    LoadDatabase();
}

void TFormMain::OpenFile(const QString& fileName)
{
    if (m_state.DatabaseLoaded && m_state.DatabaseModified && AskSaveDatabase() == mrCancel)
        return;
    OpenDBDialog.FileName = fileName;
    LoadDatabase();
}

bool TFormMain::LoadDatabase()
{
    CloseDatabase();
    const TableFileContents contents = [this] {
        const BusyCursor busy(this);
        return ReadTableFile(OpenDBDialog.FileName);
    }();
    if (contents.status == ReadStatus::OpenFailed) {
        m_dialogs.MessageDlg(QStringLiteral("Error opening file!"), TMsgDlgType::mtError, mbOK);
        return false;
    }
    const bool rowsRead = contents.status != ReadStatus::ReadFailed && [&] {
        const BusyCursor busy(this);
        return ReadRowsInMemory(std::string_view(contents.bytes.constData(),
                                                 static_cast<std::size_t>(contents.bytes.size())));
    }();
    if (!rowsRead) {
        m_dialogs.MessageDlg(QStringLiteral("Error reading from file!"), TMsgDlgType::mtError,
                             mbOK);
        return false;
    }

    const BusyCursor busy(this);
    SaveDBDialog.FileName = OpenDBDialog.FileName;
    m_tableFileVersion.Remember(OpenDBDialog.FileName, contents.file, contents.bytes);
    // An empty file has no lines: the rows shown to type into are the
    // start-up grid's, not the last table's.
    m_tableFromEmptyFile = contents.bytes.isEmpty();
    if (m_tableFromEmptyFile)
        DBStringGrid->SetRowCount(StartRowCount);
    DetectHeader();
    NumberRowsAndCols();
    AutoSizeGrid(*DBStringGrid);
    DBStringGrid->setVisible(true);
    // Nothing else gives a grid shown again the keyboard focus.
    DBStringGrid->setFocus(Qt::OtherFocusReason);
    m_state.DatabaseLoaded = true;
    m_state.DatabaseModified = false;
    m_state.MarkedRow = -1;
    UpdateControls();
    return true;
}

void TFormMain::ReadRows(std::string_view text)
{
    TableRules::ReadProgress progress;
    if (text.size() >= static_cast<std::size_t>(m_progressFileSize)) {
        progress = [this, total = text.size(), shown = -1](std::size_t bytesRead) mutable {
            const int percent = static_cast<int>(bytesRead * 100 / total);
            if (percent != shown)
                ShowProgress(QStringLiteral("Loading... %1%").arg(percent));
            shown = percent;
        };
    }
    TableRules::ReadRows(*DBStringGrid, text, progress);
}

bool TFormMain::ReadRowsInMemory(std::string_view text)
{
    // Rows that do not fit in memory fail the load as a failed read does,
    // instead of ending the program.
    try {
        ReadRows(text);
        return true;
    }
    catch (const std::bad_alloc&) {
        ClearGrid(*DBStringGrid);
        return false;
    }
}

void TFormMain::DetectHeader()
{
    TableRules::DetectHeader(*DBStringGrid);
}

void TFormMain::NumberRowsAndCols()
{
    TableRules::NumberRowsAndCols(*DBStringGrid);
}

void TFormMain::CloseDatabase()
{
    ClearGrid(*DBStringGrid);
    m_history->Clear();
    ForgetChanges();
    m_foundCell = m_foundCurrent = {-1, -1};
    m_state.DatabaseLoaded = false;
    m_state.DatabaseModified = false;
    UpdateControls();
}

void TFormMain::ClearGrid(TStringGrid& grid)
{
    grid.setVisible(false);
    grid.ClearCells();
    for (int col = 0; col < grid.ColCount(); ++col)
        grid.SetColWidths(col, 5);
    for (int row = 0; row < grid.RowCount(); ++row)
        grid.SetRowHeights(row, 5);
}
