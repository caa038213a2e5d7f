#include "CellChangeWriter.h"
#include "CellChangesCommand.h"
#include "MainForm.h"
#include "TStringGrid.h"
#include "UndoHistory.h"

#include <QAction>
#include <algorithm>

namespace {

// Reads on white, the selection, the marked row and the fixed cells alike.
const QColor ChangeMarkColor(224, 64, 0);

QString PrefixedCaption(const QString& caption, const QString& stepText)
{
    return stepText.isEmpty() ? caption : caption + QLatin1Char(' ') + stepText;
}

} // namespace

void TFormMain::SetUndoByteLimit(std::size_t bytes)
{
    m_history->SetByteLimit(bytes);
}

std::size_t TFormMain::UndoByteSize() const
{
    return m_history->ByteSize();
}

void TFormMain::PushCellChanges(CellChangeKind kind, CellChanges changes, const TGridRect& area)
{
    if (changes.IsEmpty())
        return;
    m_history->Push(
        std::make_unique<CellChangesCommand>(kind, std::move(changes), area, *m_cellWriter));
}

void TFormMain::UndoMenuItemClick()
{
    m_history->Undo();
}

void TFormMain::RedoMenuItemClick()
{
    m_history->Redo();
}

void TFormMain::HistoryChanged()
{
    m_state.DatabaseModified = m_state.DatabaseLoaded && !m_history->IsClean();
    UpdateControls();
}

void TFormMain::OldestUndoStepsDropped()
{
    m_statusNotice = QStringLiteral("Oldest undo steps dropped to save memory");
}

void TFormMain::UpdateHistoryCommands()
{
    const QString undoCaption = PrefixedCaption(QStringLiteral("&Undo"), m_history->UndoText());
    const QString redoCaption = PrefixedCaption(QStringLiteral("&Redo"), m_history->RedoText());
    for (QAction* undo : {UndoMenuItem, UndoPopupMenuItem}) {
        undo->setEnabled(m_history->CanUndo());
        undo->setText(undoCaption);
    }
    for (QAction* redo : {RedoMenuItem, RedoPopupMenuItem}) {
        redo->setEnabled(m_history->CanRedo());
        redo->setText(redoCaption);
    }
}

void TFormMain::ShowChangesMenuItemClick()
{
    m_state.ShowChangesOn = ShowChangesMenuItem->isChecked();
    DBStringGrid->Repaint();
}

void TFormMain::ForgetChanges()
{
    const bool marked = !m_cellWriter->Marks().IsEmpty();
    m_cellWriter->ClearMarks();
    if (marked && m_state.ShowChangesOn)
        DBStringGrid->Repaint();
}

void TFormMain::DrawChangeMark(TCanvas& canvas, const TRect& rect)
{
    // A right triangle in the top-right corner, drawn a pixel row at a time.
    const int size = std::clamp((rect.Bottom - rect.Top) / 3, 3, 7);
    canvas.Brush.Color = ChangeMarkColor;
    for (int line = 0; line < size; ++line)
        canvas.FillRect({std::max(rect.Right - size + line, rect.Left), rect.Top + line, rect.Right,
                         rect.Top + line + 1});
}
