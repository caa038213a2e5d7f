#include "BusyCursor.h"
#include "FindBar.h"
#include "MainForm.h"
#include "TStringGrid.h"
#include "TableDocument.h"

#include <QAction>

void TFormMain::FilterRowsMenuItemClick()
{
    FilterRows(FilterRowsMenuItem->isChecked());
}

void TFormMain::FindBarFilterToggled(bool on)
{
    FilterRows(on);
}

void TFormMain::FilterRows(bool on)
{
    const QString text = DBFindBar->Text();
    if (on && text.isEmpty()) {
        // The filter needs a text to look for first.
        DBFindBar->Activate();
    }
    else if (on) {
        const CellFinder finder(text, DBFindBar->Options());
        bool matched = false;
        ChangeShownRows([&] {
            const BusyCursor busy(this);
            matched = m_document->FilterRows(finder);
        });
        if (matched) {
            m_filterText = text;
            m_filterOptions = DBFindBar->Options();
        }
        else {
            ShowNotFound(text, QStringLiteral("the table"));
        }
    }
    else if (m_document->IsFiltered()) {
        ChangeShownRows([this] { m_document->ShowAllRows(); });
    }
    UpdateViewCommands();
}

void TFormMain::SortAscendingMenuItemClick()
{
    const int col = DBStringGrid->Col();
    ChangeShownRows([&] {
        const BusyCursor busy(this);
        m_document->SortRows(col, SortDirection::Ascending);
    });
}

void TFormMain::SortDescendingMenuItemClick()
{
    const int col = DBStringGrid->Col();
    ChangeShownRows([&] {
        const BusyCursor busy(this);
        m_document->SortRows(col, SortDirection::Descending);
    });
}

void TFormMain::FileOrderMenuItemClick()
{
    ChangeShownRows([this] { m_document->ShowFileOrder(); });
}

void TFormMain::ChangeShownRows(const std::function<void()>& change)
{
    const TableView& view = DBStringGrid->View();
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
    if (m_state.DatabaseLoaded)
        FitRowNumberColumn();
    const GridData& data = m_document->Data();
    const TableView& view = DBStringGrid->View();
    QString text;
    if (m_document->IsFiltered()) {
        text = QStringLiteral("%1 of %2 rows shown")
                   .arg(view.RowCount() - view.FixedRows())
                   .arg(data.RowCount() - data.FixedRows());
    }
    if (m_document->IsSorted())
        text += text.isEmpty() ? QStringLiteral("Sorted") : QStringLiteral(", sorted");
    ShowFittedPanelText(RowsShownPanel, text);
    UpdateSelectionFigures(true);
}

void TFormMain::UpdateViewCommands()
{
    for (QAction* action : {FilterRowsMenuItem, SortAscendingMenuItem, SortDescendingMenuItem})
        action->setEnabled(m_state.DatabaseLoaded);
    FileOrderMenuItem->setEnabled(m_state.DatabaseLoaded && m_document->IsSorted());
    FilterRowsMenuItem->setChecked(m_document->IsFiltered());
    DBFindBar->SetShowsOnlyMatchingRows(m_document->IsFiltered());
}
