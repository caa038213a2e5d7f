#include "CellEdit.h"
#include "MainForm.h"
#include "TStringGrid.h"
#include "TableDocument.h"
#include "UndoHistory.h"

#include <QAction>
#include <QStringList>
#include <algorithm>
#include <utility>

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
    m_document->SetUndoByteLimit(bytes);
}

std::size_t TFormMain::UndoByteSize() const
{
    return m_document->UndoByteSize();
}

void TFormMain::ApplyEdit(CellEdit edit)
{
    m_document->Apply(std::move(edit));
}

void TFormMain::UndoMenuItemClick()
{
    m_document->Undo();
}

void TFormMain::RedoMenuItemClick()
{
    m_document->Redo();
}

void TFormMain::DocumentStateChanged()
{
    m_state.DatabaseLoaded = m_document->IsLoaded();
    m_state.DatabaseModified = m_document->IsModified();
    UpdateControls();
}

void TFormMain::ShowEditedArea(const ShownBlock& block)
{
    SelectAndShow(block.Area);
    // Told once the step is done, by the status bar's next update.
    QStringList notes;
    if (!block.Together && block.ShownRows > 0) {
        const long long cells =
            static_cast<long long>(block.Area.Right - block.Area.Left + 1) * block.ShownRows;
        notes << QStringLiteral("The step's %1 cells are in %2 rows apart; the first row's cells "
                                "are selected.")
                     .arg(cells)
                     .arg(block.ShownRows);
    }
    if (block.HiddenRows > 0 && block.ShownRows == 0)
        notes << QStringLiteral("None of the step's rows is shown.");
    else if (block.HiddenRows == 1)
        notes << QStringLiteral("1 of the step's rows is not shown.");
    else if (block.HiddenRows > 1)
        notes << QStringLiteral("%1 of the step's rows are not shown.").arg(block.HiddenRows);
    if (!notes.isEmpty())
        m_statusNotice = notes.join(QLatin1Char(' '));
}

void TFormMain::SelectAndShow(const TGridRect& block)
{
    // The far corner first, so that a block that fits on screen ends up wholly shown.
    DBStringGrid->MoveCurrent(block.Right, block.Bottom);
    DBStringGrid->MoveCurrent(block.Left, block.Top, true);
}

void TFormMain::OldestUndoStepsDropped()
{
    m_statusNotice = QStringLiteral("Oldest undo steps dropped to save memory");
}

void TFormMain::UpdateHistoryCommands()
{
    const UndoHistory& history = m_document->History();
    const QString undoCaption = PrefixedCaption(QStringLiteral("&Undo"), history.UndoText());
    const QString redoCaption = PrefixedCaption(QStringLiteral("&Redo"), history.RedoText());
    for (QAction* undo : {UndoMenuItem, UndoPopupMenuItem}) {
        undo->setEnabled(history.CanUndo());
        undo->setText(undoCaption);
    }
    for (QAction* redo : {RedoMenuItem, RedoPopupMenuItem}) {
        redo->setEnabled(history.CanRedo());
        redo->setText(redoCaption);
    }
}

void TFormMain::ShowChangesMenuItemClick()
{
    m_state.ShowChangesOn = ShowChangesMenuItem->isChecked();
    DBStringGrid->Repaint();
}

void TFormMain::ChangeMarksCleared()
{
    if (m_state.ShowChangesOn)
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
