/*
 * Hands the find and replace commands to m_search, and moves the current cell to a row chosen by
 * its number, in the same column.
 */
#include "GoToRowForm.h"
#include "MainForm.h"
#include "TStringGrid.h"
#include "TableDocument.h"

#include <QApplication>

void TFormMain::FindMenuItemClick()
{
    m_search->Find();
}

void TFormMain::FindNextMenuItemClick()
{
    m_search->FindCell(FindDirection::Forward);
}

void TFormMain::FindPreviousMenuItemClick()
{
    m_search->FindCell(FindDirection::Backward);
}

void TFormMain::ReplaceMenuItemClick()
{
    m_search->Replace();
}

void TFormMain::GoToRowMenuItemClick()
{
    // Rows go by the numbers they have in the file, whatever the view shows.
    const int fixedRows = DBStringGrid->FixedRows();
    // Fixed rows are not counted: 101 table rows with 1 fixed give 100 as the last number.
    FormGoToRow->SetLastRow(m_document->Data().RowCount() - fixedRows);
    if (m_dialogs.ShowModal(*FormGoToRow) != mrOk)
        return;
    // With 1 fixed row, number 5 is table row 1 + 5 - 1 = 5, counted from 0.
    const int row = DBStringGrid->View().ShownRow(fixedRows + FormGoToRow->RowNumber() - 1);
    if (row < 0) {
        ShowStatusMessage(
            QStringLiteral("Row %1 is not shown by the filter.").arg(FormGoToRow->RowNumber()));
        QApplication::beep();
        return;
    }
    DBStringGrid->MoveCurrent(DBStringGrid->Col(), row);
    UpdateEditCommands();
}
