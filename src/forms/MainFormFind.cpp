#include "FindBar.h"
#include "GoToRowForm.h"
#include "MainForm.h"
#include "TStringGrid.h"

#include <QApplication>

void TFormMain::FindMenuItemClick()
{
    DBFindBar->Activate();
}

void TFormMain::FindNextMenuItemClick()
{
    FindCell(FindDirection::Forward);
}

void TFormMain::FindPreviousMenuItemClick()
{
    FindCell(FindDirection::Backward);
}

void TFormMain::FindBarSubmitted()
{
    // The found cell takes the keyboard, so that Enter then edits it.
    if (FindCell(FindDirection::Forward))
        DBStringGrid->setFocus(Qt::OtherFocusReason);
}

void TFormMain::FindBarClosed()
{
    DBStringGrid->setFocus(Qt::OtherFocusReason);
}

namespace {

// A search text as long as a status bar can show.
constexpr qsizetype ShownSearchTextLength = 40;

QString ShownSearchText(const QString& text)
{
    if (text.size() <= ShownSearchTextLength)
        return text;
    return text.left(ShownSearchTextLength - 1) + QChar(0x2026); // an ellipsis
}

} // namespace

bool TFormMain::FindCell(FindDirection direction)
{
    if (!m_state.DatabaseLoaded)
        return false;
    const QString text = DBFindBar->Text();
    if (text.isEmpty()) {
        DBFindBar->Activate();
        return false;
    }
    const TGridCoord current{DBStringGrid->Col(), DBStringGrid->Row()};
    const TGridCoord from = current == m_foundCurrent ? m_foundCell : current;
    const std::optional<FoundCell> found =
        CellFinder(text, DBFindBar->Options()).Find(DBStringGrid->Data(), from, direction);
    if (!found) {
        ShowStatusMessage(QStringLiteral("\"%1\" was not found.").arg(ShownSearchText(text)));
        QApplication::beep();
        return false;
    }
    // A fixed cell cannot be current: the nearest data cell stands in for it,
    // and a match in a fixed column marks its row as a click there does.
    DBStringGrid->MoveCurrent(found->Cell.X, found->Cell.Y);
    if (found->Cell.X < DBStringGrid->FixedCols() && found->Cell.Y >= DBStringGrid->FixedRows())
        MarkRow(found->Cell.Y);
    m_foundCell = found->Cell;
    m_foundCurrent = {DBStringGrid->Col(), DBStringGrid->Row()};
    UpdateEditCommands();
    if (!found->Wrapped)
        ShowStatusMessage(QString());
    else if (direction == FindDirection::Forward)
        ShowStatusMessage(QStringLiteral("Passed the end of the table; found from the top."));
    else
        ShowStatusMessage(QStringLiteral("Passed the top of the table; found from the end."));
    return true;
}

void TFormMain::GoToRowMenuItemClick()
{
    const int fixedRows = DBStringGrid->FixedRows();
    FormGoToRow->SetLastRow(DBStringGrid->RowCount() - fixedRows);
    if (m_dialogs.ShowModal(*FormGoToRow) != mrOk)
        return;
    DBStringGrid->MoveCurrent(DBStringGrid->Col(), fixedRows + FormGoToRow->RowNumber() - 1);
    UpdateEditCommands();
}
