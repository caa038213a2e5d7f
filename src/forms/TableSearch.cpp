#include "TableSearch.h"

#include "BusyCursor.h"
#include "CellEdit.h"
#include "DialogService.h"
#include "EncodeCellText.h"
#include "FindBar.h"
#include "StatusTexts.h"
#include "TStringGrid.h"
#include "TableDocument.h"

#include <QApplication>
#include <algorithm>
#include <utility>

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

TableSearch::TableSearch(TStringGrid& grid, FindBar& bar, DialogService& dialogs, SearchHost& host,
                         QObject* parent)
    : QObject(parent), m_grid(grid), m_bar(bar), m_dialogs(dialogs), m_host(host)
{
    connect(&bar, &FindBar::Submitted, this, &TableSearch::Submitted);
    connect(&bar, &FindBar::FindRequested, this, &TableSearch::FindCell);
    connect(&bar, &FindBar::Closed, this, &TableSearch::Closed);
    connect(&bar, &FindBar::ReplaceRequested, this, &TableSearch::ReplaceCurrent);
    connect(&bar, &FindBar::ReplaceAllRequested, this, &TableSearch::ReplaceAll);
    connect(&bar, &FindBar::FilterToggled, this, &TableSearch::FilterRows);
}

void TableSearch::Show(TableDocument& document, SearchState& state)
{
    m_document = &document;
    m_state = &state;
}

void TableSearch::ForgetMatch()
{
    m_state->foundCell = m_state->foundCurrent = {-1, -1};
}

void TableSearch::Find()
{
    m_bar.Activate();
}

void TableSearch::Replace()
{
    m_bar.Activate(true);
}

void TableSearch::Submitted()
{
    // A filter follows the text it is given.
    const FindOptions options = m_bar.Options();
    if (m_document->IsTextFiltered() && (m_bar.Text() != m_state->filterText ||
                                         options.MatchCase != m_state->filterOptions.MatchCase ||
                                         options.WholeCell != m_state->filterOptions.WholeCell))
        FilterRows(true);
    // The found cell takes the keyboard, so that Enter then edits it.
    if (FindCell(FindDirection::Forward))
        m_grid.setFocus(Qt::OtherFocusReason);
}

void TableSearch::Closed()
{
    m_grid.setFocus(Qt::OtherFocusReason);
}

bool TableSearch::FindCell(FindDirection direction)
{
    if (!m_document->IsLoaded())
        return false;
    const QString text = m_bar.Text();
    if (text.isEmpty()) {
        m_bar.Activate();
        return false;
    }
    const TGridCoord current{m_grid.Col(), m_grid.Row()};
    const TGridCoord from = current == m_state->foundCurrent ? m_state->foundCell : current;
    const CellFinder finder(text, m_bar.Options());
    std::optional<FoundCell> found = finder.Find(m_grid.View(), from, direction);
    // A match in a fixed cell stands for the data cell nearest to it, and a
    // name cell and the data cell beside it may both match: matches that
    // would leave the current cell where it is count as the stop already
    // made. Going all the way round to the first of them means no other
    // cell matches.
    const auto landing = [this](TGridCoord cell) {
        return TGridCoord{std::max(cell.X, m_grid.FixedCols()),
                          std::max(cell.Y, m_grid.FixedRows())};
    };
    const std::optional<FoundCell> first = found;
    bool wrapped = found && found->Wrapped;
    while (found && landing(found->Cell) == current) {
        found = finder.Find(m_grid.View(), found->Cell, direction);
        wrapped = wrapped || (found && found->Wrapped);
        if (found && found->Cell == first->Cell) {
            m_host.ShowStatusMessage(QStringLiteral("No other cell in %1 holds \"%2\".")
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
    m_grid.MoveCurrent(found->Cell.X, found->Cell.Y);
    if (found->Cell.X < m_grid.FixedCols() && found->Cell.Y >= m_grid.FixedRows())
        m_host.MarkRow(found->Cell.Y);
    m_state->foundCell = found->Cell;
    m_state->foundCurrent = {m_grid.Col(), m_grid.Row()};
    m_host.UpdateEditCommands();
    if (!wrapped)
        m_host.ShowStatusMessage(QString());
    else if (direction == FindDirection::Forward)
        m_host.ShowStatusMessage(
            QStringLiteral("Passed the end of the table; found from the top."));
    else
        m_host.ShowStatusMessage(
            QStringLiteral("Passed the top of the table; found from the end."));
    return true;
}

void TableSearch::ShowNotFound(const QString& text, const QString& searched)
{
    m_host.ShowStatusMessage(
        QStringLiteral("\"%1\" was not found in %2.").arg(ShownSearchText(text), searched));
    QApplication::beep();
}

QString TableSearch::SearchedRows() const
{
    return m_document->IsFiltered() ? QStringLiteral("the rows shown")
                                    : QStringLiteral("the table");
}

std::optional<std::string> TableSearch::ReplacementBytes()
{
    if (!m_document->IsLoaded())
        return std::nullopt;
    if (m_bar.Text().isEmpty()) {
        m_bar.Activate(true);
        return std::nullopt;
    }
    std::optional<std::string> bytes = EncodeCellText(m_bar.ReplaceText());
    if (!bytes)
        m_dialogs.MessageDlg(UnstorableTextMessage(), TMsgDlgType::mtError, mbOK);
    return bytes;
}

void TableSearch::ReplaceCurrent()
{
    const std::optional<std::string> replacement = ReplacementBytes();
    if (!replacement)
        return;
    // Without a match where the current cell is, the press only finds the next one.
    const CellFinder finder(m_bar.Text(), m_bar.Options());
    const std::optional<TGridCoord> match = MatchAtCurrentCell(finder);
    if (match)
        m_document->Apply(CellEdits::Replace(
            m_grid.View(), {match->X, match->Y, match->X, match->Y}, finder, *replacement));
    // That the text is found nowhere else is no news after the last one was replaced.
    if (!FindCell(FindDirection::Forward) && match)
        m_host.ShowStatusMessage(QStringLiteral("Replaced; no other cell in %1 holds \"%2\".")
                                     .arg(SearchedRows(), ShownSearchText(m_bar.Text())));
}

std::optional<TGridCoord> TableSearch::MatchAtCurrentCell(const CellFinder& finder) const
{
    const ShownTable& view = m_grid.View();
    const TGridCoord current{m_grid.Col(), m_grid.Row()};
    const TGridCoord found = m_state->foundCell;
    if (current == m_state->foundCurrent && finder.Matches(view.Cell(found.X, found.Y)))
        return found;
    // The fixed cells that the current cell stands for, as a search lands on
    // it from them, in the order a search meets them: the name cells of its
    // row in the first data column, the heading cells above the first data row.
    const int firstCol = current.X == m_grid.FixedCols() ? 1 : current.X;
    const int firstRow = current.Y == m_grid.FixedRows() ? 1 : current.Y;
    for (int row = firstRow; row <= current.Y; ++row) {
        for (int col = firstCol; col <= current.X; ++col) {
            if (finder.Matches(view.Cell(col, row)))
                return TGridCoord{col, row};
        }
    }
    return std::nullopt;
}

void TableSearch::ReplaceAll()
{
    const std::optional<std::string> replacement = ReplacementBytes();
    if (!replacement)
        return;
    const QString text = m_bar.Text();
    const bool inSelection = m_bar.ReplacesInSelection();
    const TGridRect block = inSelection
                                ? m_grid.Selection()
                                : TGridRect{0, 0, m_grid.ColCount() - 1, m_grid.RowCount() - 1};
    long long found = 0;
    long long replaced = 0;
    QString textsNote;
    {
        const BusyCursor busy(m_grid.window());
        CellEdit edit = CellEdits::Replace(m_grid.View(), block, CellFinder(text, m_bar.Options()),
                                           *replacement);
        found = edit.total;
        replaced = edit.written;
        textsNote = m_host.ApplyEditNotingTexts(std::move(edit));
    }
    if (found == 0) {
        ShowNotFound(text, inSelection ? QStringLiteral("the selection") : SearchedRows());
        return;
    }
    m_host.ShowEditNotes({Counted(replaced, "cell replaced", "cells replaced"), textsNote});
}

void TableSearch::FilterRows(bool on)
{
    const QString text = m_bar.Text();
    if (on && text.isEmpty()) {
        // The filter needs a text to look for first.
        m_bar.Activate();
    }
    else if (on) {
        const CellFinder finder(text, m_bar.Options());
        bool matched = false;
        m_host.ChangeShownRows([&] {
            const BusyCursor busy(m_grid.window());
            matched = m_document->FilterRows(finder);
        });
        if (matched) {
            m_state->filterText = text;
            m_state->filterOptions = m_bar.Options();
        }
        else {
            ShowNotFound(text, QStringLiteral("the table"));
        }
    }
    else if (m_document->IsTextFiltered()) {
        m_host.ChangeShownRows([this] { m_document->EndTextFilter(); });
    }
    m_host.UpdateViewCommands();
}
