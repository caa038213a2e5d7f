#include "BusyCursor.h"
#include "CellEdit.h"
#include "EncodeCellText.h"
#include "FindBar.h"
#include "GoToRowForm.h"
#include "MainForm.h"
#include "TStringGrid.h"
#include "TableDocument.h"

#include <QApplication>
#include <algorithm>
#include <utility>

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
    // A filter follows the text it is given.
    const FindOptions options = DBFindBar->Options();
    if (m_document->IsTextFiltered() &&
        (DBFindBar->Text() != m_filterText || options.MatchCase != m_filterOptions.MatchCase ||
         options.WholeCell != m_filterOptions.WholeCell))
        FilterRows(true);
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
    if (!DatabaseLoaded())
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
            ShowStatusMessage(QStringLiteral("No other cell in %1 holds \"%2\".")
                                  .arg(SearchedRows(), ShownSearchText(text)));
            QApplication::beep();
            return false;
        }
    }
    if (!found) {
        ShowNotFound(text, SearchedRows());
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

void TFormMain::ShowNotFound(const QString& text, const QString& searched)
{
    ShowStatusMessage(
        QStringLiteral("\"%1\" was not found in %2.").arg(ShownSearchText(text), searched));
    QApplication::beep();
}

QString TFormMain::SearchedRows() const
{
    return m_document->IsFiltered() ? QStringLiteral("the rows shown")
                                    : QStringLiteral("the table");
}

void TFormMain::GoToRowMenuItemClick()
{
    // Rows go by the numbers they have in the file, whatever the view shows.
    const int fixedRows = DBStringGrid->FixedRows();
    FormGoToRow->SetLastRow(m_document->Data().RowCount() - fixedRows);
    if (m_dialogs.ShowModal(*FormGoToRow) != mrOk)
        return;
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

void TFormMain::ReplaceMenuItemClick()
{
    DBFindBar->Activate(true);
}

std::optional<std::string> TFormMain::ReplacementBytes()
{
    if (!DatabaseLoaded())
        return std::nullopt;
    if (DBFindBar->Text().isEmpty()) {
        DBFindBar->Activate(true);
        return std::nullopt;
    }
    std::optional<std::string> bytes = EncodeCellText(DBFindBar->ReplaceText());
    if (!bytes) {
        m_dialogs.MessageDlg(UnstorableTextMessage(), TMsgDlgType::mtError, mbOK);
    }
    return bytes;
}

void TFormMain::FindBarReplace()
{
    const std::optional<std::string> replacement = ReplacementBytes();
    if (!replacement)
        return;
    // Without a match where the current cell is, the press only finds the next one.
    const CellFinder finder(DBFindBar->Text(), DBFindBar->Options());
    const std::optional<TGridCoord> match = MatchAtCurrentCell(finder);
    if (match)
        ApplyEdit(CellEdits::Replace(DBStringGrid->View(), {match->X, match->Y, match->X, match->Y},
                                     finder, *replacement));
    // That the text is found nowhere else is no news after the last one was replaced.
    if (!FindCell(FindDirection::Forward) && match)
        ShowStatusMessage(QStringLiteral("Replaced; no other cell in %1 holds \"%2\".")
                              .arg(SearchedRows(), ShownSearchText(DBFindBar->Text())));
}

std::optional<TGridCoord> TFormMain::MatchAtCurrentCell(const CellFinder& finder) const
{
    const ShownTable& view = DBStringGrid->View();
    const TGridCoord current{DBStringGrid->Col(), DBStringGrid->Row()};
    if (current == m_foundCurrent && finder.Matches(view.Cell(m_foundCell.X, m_foundCell.Y)))
        return m_foundCell;
    // The fixed cells that the current cell stands for, as a search lands on
    // it from them, in the order a search meets them: the name cells of its
    // row in the first data column, the heading cells above the first data row.
    const int firstCol = current.X == DBStringGrid->FixedCols() ? 1 : current.X;
    const int firstRow = current.Y == DBStringGrid->FixedRows() ? 1 : current.Y;
    for (int row = firstRow; row <= current.Y; ++row) {
        for (int col = firstCol; col <= current.X; ++col) {
            if (finder.Matches(view.Cell(col, row)))
                return TGridCoord{col, row};
        }
    }
    return std::nullopt;
}

void TFormMain::FindBarReplaceAll()
{
    const std::optional<std::string> replacement = ReplacementBytes();
    if (!replacement)
        return;
    const QString text = DBFindBar->Text();
    const bool inSelection = DBFindBar->ReplacesInSelection();
    const TGridRect block =
        inSelection ? DBStringGrid->Selection()
                    : TGridRect{0, 0, DBStringGrid->ColCount() - 1, DBStringGrid->RowCount() - 1};
    long long found = 0;
    long long replaced = 0;
    QString textsNote;
    {
        const BusyCursor busy(this);
        CellEdit edit = CellEdits::Replace(DBStringGrid->View(), block,
                                           CellFinder(text, DBFindBar->Options()), *replacement);
        found = edit.total;
        replaced = edit.written;
        textsNote = ApplyEditNotingTexts(std::move(edit));
    }
    if (found == 0) {
        ShowNotFound(text, inSelection ? QStringLiteral("the selection") : SearchedRows());
        return;
    }
    ShowEditNotes({replaced == 1 ? QStringLiteral("1 cell replaced")
                                 : QStringLiteral("%1 cells replaced").arg(replaced),
                   textsNote});
}
