/*
 * Passes edits, undo and redo to the current document and shows their results. The handlers that
 * start a step don't touch the grid; the document's signals, connected when its table is entered,
 * lead back to the slots here, which select the edited area, refresh the menu captions and repaint
 * the marks. Remarks on a step go to the status bar.
 */
#include "CellEdit.h"
#include "ColumnTitle.h"
#include "MainForm.h"
#include "StatusPanels.h"
#include "StatusTexts.h"
#include "TStringGrid.h"
#include "TableDocument.h"
#include "TextAmongNumbers.h"
#include "UndoHistory.h"

#include <QAction>
#include <QStringList>
#include <utility>
#include <vector>

namespace {

// An empty step text leaves the caption alone, without a trailing space.
QString PrefixedCaption(const QString& caption, const QString& stepText)
{
    return stepText.isEmpty() ? caption : caption + QLatin1Char(' ') + stepText;
}

} // namespace

void TFormMain::ApplyEdit(CellEdit edit)
{
    m_document->Apply(std::move(edit));
}

// Returns one remark for each column that Count reports, joined by commas, or an empty string if
// there is none.
QString TFormMain::ApplyEditNotingTexts(CellEdit edit)
{
    // Collected first, because the edit is moved away by the next call. The counting comes after
    // it, as it reads the document's data with the edit applied.
    const std::vector<TGridCoord> texts =
        TextAmongNumbers::WrittenTexts(edit.changes, m_document->Data().FixedCols());
    ApplyEdit(std::move(edit));
    QStringList notes;
    for (const auto& [col, count] : TextAmongNumbers::Count(m_document->Data(), texts)) {
        notes << QStringLiteral("%1: %2 written among numbers")
                     .arg(ColumnTitle(m_document->View(), col), Counted(count, "text", "texts"));
    }
    return notes.join(QStringLiteral(", "));
}

void TFormMain::ShowEditNotes(const QStringList& notes)
{
    QStringList shown = notes;
    // ApplyEditNotingTexts returns an empty string when there is nothing to tell; dropped here, it
    // leaves no stray separator.
    shown.removeAll(QString());
    if (!shown.isEmpty())
        ShowStatusMessage(shown.join(QStringLiteral("; ")));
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
    UpdateControls();
}

void TFormMain::ShowEditedArea(const ShownBlock& block)
{
    SelectAndShow(block.Area);
    // Told once the step is done, by the status bar's next update.
    QStringList notes;
    if (!block.Together && block.ShownRows > 0) {
        // Left and Right both belong to the area, hence the + 1: columns 2 to 4 in 5 shown rows
        // make (4 - 2 + 1) * 5 = 15 cells. The cast comes before the multiplication, so that the
        // product is not cut to int.
        const long long cells =
            static_cast<long long>(block.Area.Right - block.Area.Left + 1) * block.ShownRows;
        notes << QStringLiteral("The step's %1 cells are in %2 rows apart; the first row's cells "
                                "are selected.")
                     .arg(cells)
                     .arg(block.ShownRows);
    }
    // Tested first, so that a step with a single row, hidden, is told as "None" and not as "1 of
    // the step's rows". This remark can follow the one about rows apart.
    if (block.HiddenRows > 0 && block.ShownRows == 0)
        notes << QStringLiteral("None of the step's rows is shown.");
    else if (block.HiddenRows == 1)
        notes << QStringLiteral("1 of the step's rows is not shown.");
    else if (block.HiddenRows > 1)
        notes << QStringLiteral("%1 of the step's rows are not shown.").arg(block.HiddenRows);
    if (!notes.isEmpty())
        m_status->SetNotice(notes.join(QLatin1Char(' ')));
}

void TFormMain::SelectAndShow(const TGridRect& block)
{
    // The far corner first, so that a block that fits on screen ends up wholly shown.
    DBStringGrid->MoveCurrent(block.Right, block.Bottom);
    DBStringGrid->MoveCurrent(block.Left, block.Top, true);
}

void TFormMain::OldestUndoStepsDropped()
{
    m_status->SetNotice(QStringLiteral("Oldest undo steps dropped to save memory"));
}

void TFormMain::UpdateHistoryCommands()
{
    const UndoHistory& history = m_document->History();
    const QString undoCaption = PrefixedCaption(QStringLiteral("&Undo"), history.UndoText());
    const QString redoCaption = PrefixedCaption(QStringLiteral("&Redo"), history.RedoText());
    // The main menu and the popup menu carry the same command, so both get the same state and
    // caption.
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
    // The marks are only painted over the cells, so no data or size has to be worked out again.
    DBStringGrid->Repaint();
}

void TFormMain::ChangeMarksCleared()
{
    if (m_state.ShowChangesOn)
        DBStringGrid->Repaint();
}
