/*
 * Merges another table into the current one and lets the user settle the conflicts that remain.
 * MergeFrom does the work in the document and keeps the conflicts there; the other commands step
 * through them, take one side or the other, describe the one at the current cell and frame them in
 * the grid. Conflicts are looked up by table row, while the grid counts the rows its view shows,
 * so each lookup first converts the row through the view.
 */
#include "BusyCursor.h"
#include "MainForm.h"
#include "MergeConflicts.h"
#include "StatusTexts.h"
#include "TStringGrid.h"
#include "TableDocument.h"
#include "TableTab.h"

#include <QApplication>
#include <QFileInfo>

namespace {

// Apart from the blue of the comparison and the orange of unsaved changes.
const QColor ConflictMarkColor(190, 0, 170);
constexpr int ConflictFrameWidth = 2;

} // namespace

void TFormMain::MergeFromTableMenuItemClick()
{
    MergeDBDialog.InitialDir = m_state.DatabaseDir.chopped(1);
    if (!m_dialogs.ExecuteOpen(MergeDBDialog))
        return;
    const QString name = QFileInfo(MergeDBDialog.FileName).fileName();
    // The busy cursor is gone once the lambda returns, so the messages below appear with the
    // normal one.
    const TableDocument::MergeResult result = [this] {
        const BusyCursor busy(this);
        return m_document->MergeFrom(MergeDBDialog.FileName);
    }();
    switch (result.status) {
    case TableDocument::MergeStatus::OpenFailed:
        m_dialogs.MessageDlg(QStringLiteral("Error opening file!"), TMsgDlgType::mtError, mbOK);
        return;
    case TableDocument::MergeStatus::ReadFailed:
        m_dialogs.MessageDlg(QStringLiteral("Error reading from file!"), TMsgDlgType::mtError,
                             mbOK);
        return;
    case TableDocument::MergeStatus::NoCommonRows:
        m_dialogs.MessageDlg(
            QStringLiteral("%1 has no row in common with the original: it is not made from it!")
                .arg(name),
            TMsgDlgType::mtError, mbOK);
        return;
    case TableDocument::MergeStatus::Merged:
        break;
    }
    // Stored with the table, and only after a good merge, because the conflict texts name the
    // table merged from.
    CurrentTable().mergedTableName = name;
    UpdateCompareCommands();
    ShowStatusMessage(QStringLiteral("Merged %1: %2 and %3 taken, %4")
                          .arg(name, Counted(result.cells, "cell", "cells"),
                               Counted(result.rows, "row", "rows"),
                               Counted(result.conflicts, "conflict", "conflicts")));
}

void TFormMain::NextConflictMenuItemClick()
{
    const TGridCoord current{DBStringGrid->Col(), DBStringGrid->Row()};
    const std::optional<TGridCoord> found =
        NextConflict(DBStringGrid->View(), m_document->Conflicts(), current);
    // The search can come back to the current cell, which means that it holds the only conflict
    // shown. Nothing found means that the view shows none.
    if (!found || *found == current) {
        ShowStatusMessage(found ? QStringLiteral("No other conflict.")
                                : QStringLiteral("No conflict among the rows shown."));
        QApplication::beep();
        return;
    }
    DBStringGrid->MoveCurrent(found->X, found->Y);
    UpdateEditCommands();
}

void TFormMain::TakeTheirsMenuItemClick()
{
    const int tableRow = DBStringGrid->View().TableRow(DBStringGrid->Row());
    // False means that there was no conflict here to settle, so the commands need no update.
    if (!m_document->TakeTheirs(DBStringGrid->Col(), tableRow)) {
        ShowStatusMessage(QStringLiteral("No conflict in the current cell."));
        return;
    }
    UpdateEditCommands();
}

void TFormMain::KeepMineMenuItemClick()
{
    const int tableRow = DBStringGrid->View().TableRow(DBStringGrid->Row());
    if (!m_document->KeepMine(DBStringGrid->Col(), tableRow)) {
        ShowStatusMessage(QStringLiteral("No conflict in the current cell."));
        return;
    }
    UpdateEditCommands();
}

QString TFormMain::CurrentConflictText() const
{
    const ShownTable& view = DBStringGrid->View();
    const int row = DBStringGrid->Row();
    // Checked before the row is converted, since the current row may lie outside the rows the view
    // has.
    if (!DatabaseLoaded() || row < 0 || row >= view.RowCount())
        return {};
    const int col = DBStringGrid->Col();
    const MergeConflict* conflict = m_document->Conflicts().Find(col, view.TableRow(row));
    if (conflict == nullptr)
        return {};
    // A conflict over a whole row has no single cell values to compare, so the text tells of the
    // removal instead.
    if (conflict->col == MergeConflict::WholeRow)
        return QStringLiteral("Conflict: %1 removed this row, changed here")
            .arg(CurrentTable().mergedTableName);
    // The value here is read from the view as it is now; the other two come from the conflict.
    return QStringLiteral("Conflict: original %1, here %2, %3 %4")
        .arg(conflict->inOriginal ? QuotedCell(conflict->original) : QStringLiteral("(none)"),
             QuotedCell(view.Cell(col, row)), CurrentTable().mergedTableName,
             QuotedCell(conflict->theirs));
}

void TFormMain::DrawConflictMark(TCanvas& canvas, const TStringGrid& grid, int col, int row,
                                 const TRect& rect)
{
    const MergeConflicts& conflicts = m_document->Conflicts();
    // Without conflicts, the lookup for each drawn cell is skipped.
    if (conflicts.IsEmpty())
        return;
    const MergeConflict* conflict = conflicts.Find(col, grid.View().TableRow(row));
    // A row's conflict is marked in its number cell.
    if (conflict == nullptr || (conflict->col == MergeConflict::WholeRow && col != 0))
        return;
    canvas.Brush.Color = ConflictMarkColor;
    // Each ring lies one pixel further in: a cell from 10,10 to 50,30 gets frames at 10,10,50,30
    // and 11,11,49,29.
    for (int ring = 0; ring < ConflictFrameWidth; ++ring)
        canvas.FrameRect(
            {rect.Left + ring, rect.Top + ring, rect.Right - ring, rect.Bottom - ring});
}
