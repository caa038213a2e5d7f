#include "CutField.h"
#include "FieldSeparator.h"
#include "LineReader.h"
#include "MainForm.h"
#include "NumericText.h"
#include "TStringGrid.h"
#include "TableFileReader.h"

#include <climits>
#include <new>
#include <string>
#include <vector>

void TFormMain::OpenMenuItemClick()
{
    if (m_state.DatabaseLoaded && m_state.DatabaseModified && AskSaveDatabase() == mrCancel)
        return;
    if (!m_dialogs.ExecuteOpen(OpenDBDialog))
        return;
    LoadDatabase();
}

bool TFormMain::LoadDatabase()
{
    CloseDatabase();
    const TableFileContents contents = ReadTableFile(OpenDBDialog.FileName);
    if (contents.status == ReadStatus::OpenFailed) {
        m_dialogs.MessageDlg(QStringLiteral("Error opening file!"), TMsgDlgType::mtError, mbOK);
        return false;
    }
    if (contents.status == ReadStatus::ReadFailed ||
        !ReadRowsInMemory(std::string_view(contents.bytes.constData(),
                                           static_cast<std::size_t>(contents.bytes.size())))) {
        m_dialogs.MessageDlg(QStringLiteral("Error reading from file!"), TMsgDlgType::mtError,
                             mbOK);
        return false;
    }

    SaveDBDialog.FileName = OpenDBDialog.FileName;
    m_tableFileVersion.Remember(OpenDBDialog.FileName, contents.file);
    DetectHeader();
    NumberRowsAndCols();
    AutoSizeGrid(*DBStringGrid);
    DBStringGrid->setVisible(true);
    m_state.DatabaseLoaded = true;
    m_state.DatabaseModified = false;
    m_state.MarkedRow = -1;
    UpdateControls();
    return true;
}

void TFormMain::ReadRows(std::string_view text)
{
    // Each line's RowCount is line + 1. Raising it line by line would touch
    // the row arrays for every line, so it grows ahead by doubling and is set
    // to its exact value at the end; only the first line's RowCount of 2 can
    // lower FixedRows, and it is set as such.
    LineReader reader(text);
    std::vector<std::string_view> cells;
    int row = 0;
    while (const std::optional<std::string_view> line = reader.NextLine()) {
        ++row;
        if (row == 1)
            DBStringGrid->SetRowCount(2);
        else if (row >= DBStringGrid->RowCount())
            DBStringGrid->SetRowCount(row < INT_MAX / 2 ? row * 2 : INT_MAX);
        cells.assign(1, std::string_view());
        std::string_view rest = *line;
        while (!rest.empty())
            cells.push_back(CutField(rest, FieldSeparator));
        const int fieldCount = static_cast<int>(cells.size()) - 1;
        if (fieldCount + 1 > DBStringGrid->ColCount())
            DBStringGrid->SetColCount(fieldCount + 1);
        DBStringGrid->AssignRow(row, cells);
    }
    if (row > 0)
        DBStringGrid->SetRowCount(row + 1);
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
    const GridData& data = DBStringGrid->Data();
    for (int col = 1; col < data.ColCount(); ++col) {
        for (int row = 1; row < data.RowCount(); ++row) {
            // Most cells of a sparse table are empty, and empty text is no number.
            const std::string_view text = data.Cell(col, row);
            if (!text.empty() && NumericText::IsNumber(text)) {
                DBStringGrid->SetFixedCols(col);
                DBStringGrid->SetFixedRows(row);
                return;
            }
        }
    }
}

void TFormMain::NumberRowsAndCols()
{
    const int fixedRows = DBStringGrid->FixedRows();
    for (int row = fixedRows; row < DBStringGrid->RowCount(); ++row)
        DBStringGrid->SetCells(0, row, std::to_string(row - fixedRows + 1));
    // Row 0 is filled in one rebuild: setting its cells one by one would copy
    // the whole row for every column of a very wide table.
    const int fixedCols = DBStringGrid->FixedCols();
    std::vector<std::string> numbers;
    numbers.reserve(static_cast<std::size_t>(DBStringGrid->ColCount() - fixedCols));
    for (int col = fixedCols; col < DBStringGrid->ColCount(); ++col)
        numbers.push_back(std::to_string(col - fixedCols + 1));
    std::vector<CellText> cells;
    cells.reserve(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i)
        cells.push_back({fixedCols + static_cast<int>(i), numbers[i]});
    DBStringGrid->SetRowCells(0, cells);
}

void TFormMain::CloseDatabase()
{
    ClearGrid(*DBStringGrid);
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
