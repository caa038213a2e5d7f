#include "FindBar.h"
#include "GoToRowForm.h"
#include "MainForm.h"
#include "TStringGrid.h"

#include <QApplication>
#include <algorithm>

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
    const CellFinder finder(text, DBFindBar->Options());
    std::optional<FoundCell> found = finder.Find(DBStringGrid->View(), from, direction);
    // A match in a fixed cell stands for the data cell nearest to it, and a
    // name cell and the data cell beside it may both match: matches that
    // would leave the current cell where it is count as the stop already
    // made. Going all the way round to the first of them means no other
    // cell matches.
    const auto landing = [this](TGridCoord cell) {
        return TGridCoord{std::max(cell.X, DBStringGrid->FixedCols()),
                          std::max(cell.Y, DBStringGrid->FixedRows())};
    };
    const std::optional<FoundCell> first = found;
    bool wrapped = found && found->Wrapped;
    while (found && landing(found->Cell) == current) {
        found = finder.Find(DBStringGrid->View(), found->Cell, direction);
        wrapped = wrapped || (found && found->Wrapped);
        if (found && found->Cell == first->Cell) {
            ShowStatusMessage(
                QStringLiteral("No other cell holds \"%1\".").arg(ShownSearchText(text)));
            QApplication::beep();
            return false;
        }
    }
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
    if (!wrapped)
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
