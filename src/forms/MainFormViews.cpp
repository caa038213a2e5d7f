/*
 * Filters and sorts the rows shown, without a change to the table's cells, and tells the state in
 * the status bar and the menus. The value filter, clearing, sorting and file order run through
 * ChangeShownRows, which keeps the current cell on its table row while the document changes its
 * view. ShownRowsChanged follows from the document's signals and from entering a table.
 * ChosenColumn decides which column a filter or sort applies to.
 */
#include "BusyCursor.h"
#include "ColumnTitle.h"
#include "FilterByValueForm.h"
#include "FindBar.h"
#include "MainForm.h"
#include "StatusPanels.h"
#include "TStringGrid.h"
#include "TableDocument.h"

#include <QAction>
#include <QStringList>
#include <algorithm>

void TFormMain::FilterRowsMenuItemClick()
{
    m_search->FilterRows(FilterRowsMenuItem->isChecked());
}

void TFormMain::FilterByValueMenuItemClick()
{
    // Fetched once before the dialog, so that the search for an old condition, the title and the
    // message all speak of the same column.
    const int col = ChosenColumn();
    const ShownTable& view = DBStringGrid->View();
    const QString title = ColumnTitle(view, col);
    const auto& conditions = m_document->ValueConditions();
    const auto old = std::ranges::find_if(
        conditions, [col](const ValueCondition& condition) { return condition.Col() == col; });
    // A condition already set on this column is handed to the dialog; a null pointer means there
    // is none.
    FormFilterByValue->SetColumn(col, title, old != conditions.end() ? &*old : nullptr);
    if (m_dialogs.ShowModal(*FormFilterByValue) != mrOk)
        return;
    // Relies on the dialog holding a condition whenever it ends with mrOk.
    const ValueCondition& condition = *FormFilterByValue->Condition();
    bool shown = false;
    ChangeShownRows([&] {
        const BusyCursor busy(this);
        shown = m_document->AddValueCondition(condition);
    });
    // The message waits until the change is over, so the busy cursor is gone and the current cell
    // settled before it opens.
    if (!shown) {
        m_dialogs.MessageDlg(
            QStringLiteral("No row is left with %1!").arg(ConditionText(title, condition)),
            TMsgDlgType::mtInformation, mbOK);
    }
    UpdateViewCommands();
}

void TFormMain::ClearFiltersMenuItemClick()
{
    ChangeShownRows([this] { m_document->ShowAllRows(); });
    UpdateViewCommands();
}

void TFormMain::SortAscendingMenuItemClick()
{
    SortRows(SortDirection::Ascending);
}

void TFormMain::SortDescendingMenuItemClick()
{
    SortRows(SortDirection::Descending);
}

int TFormMain::ChosenColumn() const
{
    // A name column is chosen by a click on it, as long as the current cell
    // stays where the click left it.
    const TGridCoord current{DBStringGrid->Col(), DBStringGrid->Row()};
    // After a click on the name of column 1 with the current cell at column 4, row 7, the answer
    // is 1. Once the current cell moves to row 8, the positions differ and the answer is 4.
    return m_clickedNameCol.col >= 0 && m_clickedNameCol.current == current ? m_clickedNameCol.col
                                                                            : current.X;
}

void TFormMain::SortRows(SortDirection direction)
{
    const int col = ChosenColumn();
    ChangeShownRows([&] {
        const BusyCursor busy(this);
        m_document->SortRows(col, direction);
    });
}

void TFormMain::ChooseNameColumn(int col)
{
    // The current cell is stored along with the column, because ChosenColumn compares it to tell
    // whether the click still counts.
    m_clickedNameCol = {col, {DBStringGrid->Col(), DBStringGrid->Row()}};
}

QString TFormMain::SortArrow(SortDirection direction)
{
    return QString(QChar(direction == SortDirection::Ascending ? 0x25B2 : 0x25BC));
}

void TFormMain::FileOrderMenuItemClick()
{
    ChangeShownRows([this] { m_document->ShowFileOrder(); });
}

void TFormMain::ChangeShownRows(const std::function<void()>& change)
{
    const ShownTable& view = DBStringGrid->View();
    // Grid rows are positions in the view and change with it, so the table's own row number is
    // kept across the change. If grid row 5 shows table row 12 and a sort puts that row at 3, the
    // current cell goes to grid row 3. A row no longer shown gives a negative number, and the
    // first row below the fixed ones is taken.
    const int currentRow = view.TableRow(DBStringGrid->Row());
    change();
    // The view follows the document: the same table rows, where they are now.
    const int shownCurrent = view.ShownRow(currentRow);
    DBStringGrid->MoveCurrent(DBStringGrid->Col(),
                              shownCurrent >= 0 ? shownCurrent : DBStringGrid->FixedRows());
    DBStringGrid->Invalidate();
    UpdateEditCommands();
}

void TFormMain::ShownRowsChanged()
{
    UpdateViewCommands();
    FollowMarkedRow();
    // An undone row step in a sorted or filtered view may have added rows.
    if (DatabaseLoaded())
        FitRowNumberColumn();
    const GridData& data = m_document->Data();
    const ShownTable& view = DBStringGrid->View();
    QString text;
    if (m_document->IsFiltered() || m_document->ShowsOnlyChangedRows()) {
        // Fixed rows are left out of both numbers: 31 of 120 rows with 1 fixed row read "30 of 119
        // rows shown". Only value conditions are listed in brackets; a text filter or the changed
        // rows view adds nothing there.
        text = QStringLiteral("%1 of %2 rows shown")
                   .arg(view.RowCount() - view.FixedRows())
                   .arg(data.RowCount() - data.FixedRows());
        QStringList conditions;
        for (const ValueCondition& condition : m_document->ValueConditions())
            conditions << ConditionText(ColumnTitle(view, condition.Col()), condition);
        if (!conditions.isEmpty())
            text += QStringLiteral(" (%1)").arg(conditions.join(QStringLiteral(", ")));
    }
    if (m_document->IsSorted()) {
        const auto& keys = m_document->SortKeys();
        QStringList columns;
        // Keys are read from last to first, so the last one in the list is named first: keys A, B
        // give "Sorted by B, then A", each with its arrow.
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            columns << ColumnTitle(view, key->col) + QLatin1Char(' ') + SortArrow(key->direction);
        text += (text.isEmpty() ? QStringLiteral("Sorted by ") : QStringLiteral(", sorted by ")) +
                columns.join(QStringLiteral(", then "));
    }
    m_status->ShowFitted(StatusPanels::Fitted::RowsShown, text);
    UpdateSelectionFigures(true);
}

void TFormMain::UpdateViewCommands()
{
    // Without a loaded table every command set here is disabled.
    for (QAction* action : {FilterRowsMenuItem, SortAscendingMenuItem, SortDescendingMenuItem})
        action->setEnabled(DatabaseLoaded());
    FileOrderMenuItem->setEnabled(DatabaseLoaded() && m_document->IsSorted());
    FilterByValueMenuItem->setEnabled(DatabaseLoaded() && DBStringGrid->Col() >= 0);
    ClearFiltersMenuItem->setEnabled(DatabaseLoaded() && m_document->IsFiltered());
    // The menu item and the find bar both take their state from the document, so they also come
    // out right after a switch to another table.
    FilterRowsMenuItem->setChecked(m_document->IsTextFiltered());
    DBFindBar->SetShowsOnlyMatchingRows(m_document->IsTextFiltered());
    UpdateCompareCommands();
}
