/*
 * Inserts, duplicates and deletes rows through edits applied to the document, and keeps the grid
 * and the marked row in step with the result. The document's row changes arrive in two kinds:
 * those in table rows shift m_markedTableRow, those in shown rows go to the grid. FollowMarkedRow
 * then derives the shown mark from the table row, so that row must already be shifted.
 */
#include "CellEdit.h"
#include "ChangeMarks.h"
#include "MainForm.h"
#include "NativeFileNames.h"
#include "PathShortening.h"
#include "StatusTexts.h"
#include "TStringGrid.h"
#include "TableDocument.h"

#include <QDir>
#include <QFontMetrics>
#include <algorithm>

void TFormMain::InsertRowMenuItemClick()
{
    // The selection keeps its place and so covers the new empty rows.
    ApplyEdit(CellEdits::InsertRows(m_document->Data(), DBStringGrid->Selection()));
    UpdateEditCommands();
}

void TFormMain::InsertRowBelowMenuItemClick()
{
    CellEdit insert = CellEdits::InsertRowsBelow(m_document->Data(), DBStringGrid->Selection());
    // Copied before the edit is moved into Apply, after which its content can't be relied on.
    const TGridRect newRows = insert.area;
    if (!m_document->Apply(std::move(insert)))
        return;
    DBStringGrid->SetSelection(newRows);
    UpdateEditCommands();
}

void TFormMain::DuplicateRowMenuItemClick()
{
    CellEdit duplicate = CellEdits::DuplicateRows(m_document->Data(), DBStringGrid->Selection());
    const TGridRect copies = duplicate.area;
    if (!m_document->Apply(std::move(duplicate)))
        return;
    SelectAndShow(copies);
    UpdateEditCommands();
}

void TFormMain::DeleteRowsMenuItemClick()
{
    const TGridRect selection = DBStringGrid->Selection();
    // Both ends belong to the selection: rows 4 to 6 are 3 rows. A single row is deleted without a
    // question.
    const int count = selection.Bottom - selection.Top + 1;
    if (count > 1 && m_dialogs.MessageDlg(QStringLiteral("Delete %1 rows?").arg(count),
                                          TMsgDlgType::mtConfirmation, mbYes | mbNo, mbNo) != mrYes)
        return;
    if (!m_document->Apply(CellEdits::DeleteRows(m_document->Data(), selection)))
        return;
    // The row that took the place of the first one removed is current.
    DBStringGrid->MoveCurrent(DBStringGrid->Col(),
                              std::min(selection.Top, DBStringGrid->RowCount() - 1));
    UpdateEditCommands();
}

void TFormMain::DocumentRowsInserted(int row, int count)
{
    DBStringGrid->RowsInserted(row, count);
    FitRowNumberColumn();
    FollowMarkedRow();
}

void TFormMain::DocumentRowsRemoved(int row, int count)
{
    DBStringGrid->RowsRemoved(row, count);
    FollowMarkedRow();
}

void TFormMain::DocumentTableRowsInserted(int row, int count)
{
    // With row 5 marked, 2 rows inserted at 5 move the mark to 7; inserted at 6, they leave it.
    if (m_markedTableRow >= row)
        m_markedTableRow += count;
}

void TFormMain::DocumentTableRowsRemoved(int row, int count)
{
    // With rows 3 and 4 removed, a mark on 5 moves to 3, one on 4 is dropped and one on 2 stays.
    if (m_markedTableRow >= row + count)
        m_markedTableRow -= count;
    else if (m_markedTableRow >= row)
        m_markedTableRow = -1;
}

void TFormMain::FollowMarkedRow()
{
    // A marked row that the view hides keeps its table row, so the mark returns when the row is
    // shown again.
    m_state.MarkedRow =
        m_markedTableRow >= 0 ? DBStringGrid->View().ShownRow(m_markedTableRow) : -1;
}

QString TFormMain::FileNameText(int width) const
{
    const int removed = m_document->Marks().RemovedRowCount();
    const QString note = removed == 0
                             ? QString()
                             : Counted(removed, "row", "rows") +
                                   QStringLiteral(" will be removed from the file on save - ");
    const QFontMetrics metrics(font());
    // The note keeps its full length, and the name is shortened to the width left.
    return note + MinimizeName(
                      ReadableFileName(QDir::toNativeSeparators(m_document->FileName())),
                      width - metrics.horizontalAdvance(note),
                      [&metrics](const QString& text) { return metrics.horizontalAdvance(text); },
                      QDir::separator());
}
