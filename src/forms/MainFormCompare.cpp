/*
 * Compares the open table with an original: it loads the original, marks the differences in the
 * grid, moves between them, and reverts cells or restores rows. The document holds the comparison,
 * and its Comparison() is null while there is none; menu, status panels and drawing all read it
 * from there. DocumentComparisonChanged brings these three up to date. The commands that move,
 * revert, restore or copy use the comparison without a null check, so they rely on
 * UpdateCompareCommands enabling them only while comparing.
 */
#include "BusyCursor.h"
#include "ChangeLog.h"
#include "ComparisonEdits.h"
#include "Differences.h"
#include "MainForm.h"
#include "StatusPanels.h"
#include "StatusTexts.h"
#include "TStringGrid.h"
#include "TableComparison.h"
#include "TableDocument.h"
#include "UserSettings.h"
#include "Win1252.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <algorithm>

namespace {

// Blue reads apart from the orange marks of unsaved changes, and from the
// selection, the marked row and the fixed cells.
const QColor ComparisonMarkColor(0, 90, 210);
// The width of an added row's bar and of the line where rows were removed.
constexpr int ComparisonLineWidth = 3;

} // namespace

void TFormMain::CreateCompareMenu()
{
    using Key = QKeySequence;
    // Each command gives its name, caption, shortcut, the member that receives its action, and its
    // click handler. The members can be used only after this call, which stores the actions
    // through the addresses given.
    AddCommands(
        AddMenu("CompareMenuItem", QStringLiteral("&Compare")),
        {{"CompareWithOriginalMenuItem", QStringLiteral("Compare with &Original..."),
          Key(Qt::CTRL | Qt::SHIFT | Qt::Key_O), &CompareWithOriginalMenuItem,
          &TFormMain::CompareWithOriginalMenuItemClick},
         {"OriginalsFolderMenuItem", QStringLiteral("Originals &Folder..."), Key(),
          &OriginalsFolderMenuItem, &TFormMain::OriginalsFolderMenuItemClick},
         {"StopComparingMenuItem", QStringLiteral("&Stop Comparing"), Key(), &StopComparingMenuItem,
          &TFormMain::StopComparingMenuItemClick},
         {"N17"},
         {"NextDifferenceMenuItem", QStringLiteral("&Next Difference"), Key(Qt::Key_F8),
          &NextDifferenceMenuItem, &TFormMain::NextDifferenceMenuItemClick},
         {"PreviousDifferenceMenuItem", QStringLiteral("&Previous Difference"),
          Key(Qt::SHIFT | Qt::Key_F8), &PreviousDifferenceMenuItem,
          &TFormMain::PreviousDifferenceMenuItemClick},
         {"OnlyChangedRowsMenuItem", QStringLiteral("Only &Changed Rows"),
          Key(Qt::CTRL | Qt::SHIFT | Qt::Key_D), &OnlyChangedRowsMenuItem,
          &TFormMain::OnlyChangedRowsMenuItemClick},
         {"N18"},
         {"RevertToOriginalMenuItem", QStringLiteral("&Revert to Original"),
          Key(Qt::CTRL | Qt::SHIFT | Qt::Key_R), &RevertToOriginalMenuItem,
          &TFormMain::RevertToOriginalMenuItemClick},
         {"RestoreRemovedRowsMenuItem", QStringLiteral("Restore Remo&ved Rows"), Key(),
          &RestoreRemovedRowsMenuItem, &TFormMain::RestoreRemovedRowsMenuItemClick},
         {"CopyChangesMenuItem", QStringLiteral("Copy C&hanges"), Key(), &CopyChangesMenuItem,
          &TFormMain::CopyChangesMenuItemClick},
         {"N19"},
         {"MergeFromTableMenuItem", QStringLiteral("&Merge from Table..."), Key(),
          &MergeFromTableMenuItem, &TFormMain::MergeFromTableMenuItemClick},
         {"NextConflictMenuItem", QStringLiteral("Next Conf&lict"), Key(Qt::ALT | Qt::Key_F8),
          &NextConflictMenuItem, &TFormMain::NextConflictMenuItemClick},
         {"TakeTheirsMenuItem", QStringLiteral("Take &Theirs"), Key(Qt::CTRL | Qt::ALT | Qt::Key_T),
          &TakeTheirsMenuItem, &TFormMain::TakeTheirsMenuItemClick},
         {"KeepMineMenuItem", QStringLiteral("&Keep Mine"), Key(Qt::CTRL | Qt::ALT | Qt::Key_K),
          &KeepMineMenuItem, &TFormMain::KeepMineMenuItemClick}});
    // Qt flips a checkable action before its click handler runs, so the handler can read the
    // wanted state from it.
    OnlyChangedRowsMenuItem->setCheckable(true);
    // Copies the settings of OpenDBDialog, which must therefore be set up before this menu is
    // created.
    for (TOpenDialog* dialog : {&OriginalDBDialog, &MergeDBDialog}) {
        dialog->Filter = OpenDBDialog.Filter;
        dialog->Options = OpenDBDialog.Options;
    }
}

void TFormMain::UpdateCompareCommands()
{
    const TableComparison* comparison = m_document->Comparison();
    // Also guards the use of the pointer below: RemovedRows() is asked only when this is true.
    const bool comparing = DatabaseLoaded() && comparison != nullptr;
    CompareWithOriginalMenuItem->setEnabled(DatabaseLoaded());
    for (QAction* action :
         {StopComparingMenuItem, NextDifferenceMenuItem, PreviousDifferenceMenuItem,
          OnlyChangedRowsMenuItem, RevertToOriginalMenuItem, CopyChangesMenuItem})
        action->setEnabled(comparing);
    // Rows come and go only where the table's order shows, as for Insert Row.
    RestoreRemovedRowsMenuItem->setEnabled(comparing && comparison->RemovedRows() > 0 &&
                                           DBStringGrid->View().IsFileOrder());
    // The check mark follows the document and not the click, since the document can turn the
    // request down.
    OnlyChangedRowsMenuItem->setChecked(m_document->ShowsOnlyChangedRows());
    // A merge needs the original as the common ancestor.
    MergeFromTableMenuItem->setEnabled(comparing);
    // Conflicts are asked of the document itself, so these commands do not depend on a comparison
    // being there.
    const bool conflicts = DatabaseLoaded() && !m_document->Conflicts().IsEmpty();
    for (QAction* action : {NextConflictMenuItem, TakeTheirsMenuItem, KeepMineMenuItem})
        action->setEnabled(conflicts);
    // Fitted again here, as the window's width changes.
    ShowComparisonSummary();
}

void TFormMain::CompareWithOriginalMenuItemClick()
{
    // Without an originals folder the dialog starts in the folder of the tables. chopped(1) takes
    // off the last character, so "C:/Tables/" becomes "C:/Tables".
    OriginalDBDialog.InitialDir =
        m_originalsFolder.isEmpty() ? m_state.DatabaseDir.chopped(1) : m_originalsFolder;
    if (!m_dialogs.ExecuteOpen(OriginalDBDialog))
        return;
    CompareWith(OriginalDBDialog.FileName);
}

void TFormMain::CompareWith(const QString& originalFileName)
{
    if (!DatabaseLoaded())
        return;
    // The lambda runs at once and limits the busy cursor to the loading, so it is gone before an
    // error message opens.
    const LoadStatus status = [&] {
        const BusyCursor busy(this);
        return m_document->CompareWith(originalFileName);
    }();
    if (status == LoadStatus::Loaded)
        return;
    m_dialogs.MessageDlg(status == LoadStatus::OpenFailed
                             ? QStringLiteral("Error opening file!")
                             : QStringLiteral("Error reading from file!"),
                         TMsgDlgType::mtError, mbOK);
    // No comparison is better than one with another original than chosen.
    ChangeShownRows([this] { m_document->StopComparing(); });
}

void TFormMain::OriginalsFolderMenuItemClick()
{
    // Goes in as the folder to start from and comes back as the one chosen.
    QString folder = m_originalsFolder.isEmpty() ? m_state.DatabaseDir : m_originalsFolder;
    if (!m_dialogs.ExecuteFolder(QStringLiteral("Originals Folder"), folder))
        return;
    // An absolute path keeps its meaning if the working directory changes. Without settings the
    // folder lasts only as long as this form.
    m_originalsFolder = QDir(folder).absolutePath();
    if (m_settings != nullptr)
        m_settings->SetOriginalsFolder(m_originalsFolder);
    CompareWithOriginalsFolder();
}

void TFormMain::CompareWithOriginalsFolder()
{
    if (!DatabaseLoaded() || m_originalsFolder.isEmpty())
        return;
    // The original is looked for under the table's own file name, so a renamed table finds none.
    // In that case this returns without a message and leaves the comparison as it is. Canonical
    // paths resolve links and dots, so one file reached by two paths is still recognised as the
    // same.
    const QFileInfo table(m_document->FileName());
    const QFileInfo original(QDir(m_originalsFolder).filePath(table.fileName()));
    // The original itself, opened to look at, is no mod of it.
    if (!original.isFile() || original.canonicalFilePath() == table.canonicalFilePath())
        return;
    CompareWith(original.filePath());
}

void TFormMain::StopComparingMenuItemClick()
{
    // Goes through ChangeShownRows because ending the comparison can also end Only Changed Rows
    // and bring hidden rows back.
    ChangeShownRows([this] { m_document->StopComparing(); });
}

void TFormMain::DocumentComparisonChanged()
{
    // This refreshes the summary panel too, so only the text for the current cell is left to do.
    UpdateCompareCommands();
    ShowCurrentOriginal();
    // A renamed or moved row can change the matches of rows anywhere.
    DBStringGrid->Invalidate();
}

void TFormMain::ShowComparisonSummary()
{
    const TableComparison* comparison = m_document->Comparison();
    if (comparison == nullptr) {
        // An empty text clears what an earlier comparison left in the panel.
        m_status->ShowFitted(StatusPanels::Fitted::Comparison, QString());
        return;
    }
    const QString against =
        QStringLiteral("Against %1: ").arg(QFileInfo(m_document->OriginalFileName()).fileName());
    if (!comparison->HasDifferences()) {
        m_status->ShowFitted(StatusPanels::Fitted::Comparison,
                             against + QStringLiteral("no differences"));
        return;
    }
    // Reads, for example, "5 cells changed in 2 rows, 1 row added, 0 removed". The first arg call
    // fills %1 to %3 together and the second fills %4, the only marker left. The file name is
    // joined on in front of the filled text, so a percent sign in it is not taken for a marker.
    m_status->ShowFitted(StatusPanels::Fitted::Comparison,
                         against + QStringLiteral("%1 changed in %2, %3 added, %4 removed")
                                       .arg(Counted(comparison->ChangedCells(), "cell", "cells"),
                                            Counted(comparison->ChangedRows(), "row", "rows"),
                                            Counted(comparison->AddedRows(), "row", "rows"))
                                       .arg(comparison->RemovedRows()));
}

void TFormMain::ShowCurrentOriginal()
{
    const TableComparison* comparison = m_document->Comparison();
    const ShownTable& view = DBStringGrid->View();
    const int col = DBStringGrid->Col();
    const int row = DBStringGrid->Row();
    // A conflict in the current cell goes before the original value; the comparison is looked at
    // only when there is no conflict text.
    QString text = CurrentConflictText();
    if (text.isEmpty() && comparison != nullptr && DatabaseLoaded() && row >= 0 &&
        row < view.RowCount()) {
        // The comparison counts rows of the table, while the grid may show them filtered or in
        // another order, so the row is translated first. The range check above has to come before
        // this.
        const int tableRow = view.TableRow(row);
        // Asked before the cell is compared, so an added row is named as such whichever of its
        // cells is current.
        if (comparison->IsAddedRow(tableRow)) {
            text = QStringLiteral("Added row");
        }
        else if (comparison->IsChanged(view.Data(), col, tableRow)) {
            const std::string_view original = comparison->OriginalCell(col, tableRow);
            text = QStringLiteral("Original: ") + QuotedCell(original);
        }
    }
    // Setting only a changed text spares fitting the panel again when the current cell moves but
    // the text stays the same.
    if (m_status->Text(StatusPanels::Fitted::Original) != text)
        m_status->ShowFitted(StatusPanels::Fitted::Original, text);
}

// Draws on top of a cell, within its rectangle. The marks do not exclude each other, so a cell can
// carry more than one.
void TFormMain::DrawComparisonMarks(TCanvas& canvas, const TStringGrid& grid, int col, int row,
                                    const TRect& rect)
{
    if (!m_state.ShowChangesOn)
        return;
    // Drawn before the null check, so conflicts are marked even without a comparison.
    DrawConflictMark(canvas, grid, col, row, rect);
    const TableComparison* comparison = m_document->Comparison();
    if (comparison == nullptr)
        return;
    const ShownTable& view = grid.View();
    const int tableRow = view.TableRow(row);
    // Set after the conflict mark, which draws on the same canvas and may leave another colour
    // behind.
    canvas.Brush.Color = ComparisonMarkColor;
    // An added row: a bar down the left of its number cell.
    if (col == 0 && comparison->IsAddedRow(tableRow))
        canvas.FillRect({rect.Left, rect.Top, rect.Left + ComparisonLineWidth, rect.Bottom});
    // A changed cell: a triangle in the bottom-left corner, away from the
    // top-right one of unsaved changes.
    if (comparison->IsChanged(view.Data(), col, tableRow)) {
        // A third of the cell's height, kept from 3 to 7 pixels: a height of 18 gives 6, 30 gives
        // 7 and 6 gives 3.
        const int size = std::clamp((rect.Bottom - rect.Top) / 3, 3, 7);
        // Builds the triangle from lines one pixel high. With size 6 the top line is 1 pixel wide
        // and each one below is a pixel wider, up to 6 at the cell's bottom edge. The limit at
        // rect.Right keeps a very narrow column from being painted over its edge.
        for (int line = 0; line < size; ++line)
            canvas.FillRect({rect.Left, rect.Bottom - size + line,
                             std::min(rect.Left + line + 1, rect.Right),
                             rect.Bottom - size + line + 1});
    }
    // Removed original rows: a line along the bottom of the row before their place.
    if (comparison->RemovedRowsFollow(tableRow))
        canvas.FillRect({rect.Left, std::max(rect.Bottom - ComparisonLineWidth, rect.Top),
                         rect.Right, rect.Bottom});
}

void TFormMain::NextDifferenceMenuItemClick()
{
    MoveToDifference(true);
}

void TFormMain::PreviousDifferenceMenuItemClick()
{
    MoveToDifference(false);
}

void TFormMain::MoveToDifference(bool forward)
{
    const TGridCoord current{DBStringGrid->Col(), DBStringGrid->Row()};
    const std::optional<TGridCoord> found =
        Differences::Next(DBStringGrid->View(), *m_document->Comparison(), current, forward);
    // Finding the current cell again means the search went all the way round and this is the only
    // difference. Nothing found means there is none at all. Either way the current cell stays.
    if (!found || *found == current) {
        ShowStatusMessage(found ? QStringLiteral("No other difference from the original.")
                                : QStringLiteral("No difference from the original."));
        QApplication::beep();
        return;
    }
    DBStringGrid->MoveCurrent(found->X, found->Y);
    // The search does not report that it wrapped, so this is told from the positions, compared by
    // row and then by column. Going forward from row 40 to row 3 has passed the end, and so has
    // going from column 5 to column 2 of the same row. Going backward, the comparisons are turned
    // round.
    if (forward ? (found->Y < current.Y || (found->Y == current.Y && found->X < current.X))
                : (found->Y > current.Y || (found->Y == current.Y && found->X > current.X)))
        ShowStatusMessage(forward
                              ? QStringLiteral("Passed the end of the table; found from the top.")
                              : QStringLiteral("Passed the top of the table; found from the end."));
    UpdateEditCommands();
}

void TFormMain::OnlyChangedRowsMenuItemClick()
{
    // Already the new state, as Qt flips the check mark before this handler is called.
    const bool on = OnlyChangedRowsMenuItem->isChecked();
    bool shown = true;
    // The lambda writes to a local variable by reference, so ChangeShownRows has to run it before
    // returning, not later.
    ChangeShownRows([&] {
        const BusyCursor busy(this);
        shown = m_document->ShowOnlyChangedRows(on);
    });
    if (!shown) {
        ShowStatusMessage(QStringLiteral("No shown row differs from the original."));
        QApplication::beep();
    }
    // Sets the check mark back to what the document really shows, which matters when the request
    // was turned down. Setting it from code does not trigger the command again.
    UpdateCompareCommands();
}

void TFormMain::RevertToOriginalMenuItemClick()
{
    CellEdit revert = ComparisonEdits::RevertToOriginal(
        DBStringGrid->View(), DBStringGrid->Selection(), *m_document->Comparison());
    // Read before the edit is moved into Apply.
    const long long reverted = revert.written;
    // Apply gives false when there was nothing to change, which here means that the selection
    // already matches the original.
    if (!m_document->Apply(std::move(revert))) {
        ShowStatusMessage(QStringLiteral("The selected cells are as in the original."));
        return;
    }
    ShowStatusMessage(Counted(reverted, "cell", "cells") + QStringLiteral(" reverted"));
}

void TFormMain::RestoreRemovedRowsMenuItemClick()
{
    // Works on the whole table and not on the selection, so the removed rows come back wherever
    // they belonged.
    CellEdit restore =
        ComparisonEdits::RestoreRemovedRows(m_document->Data(), *m_document->Comparison());
    const TGridRect rows = restore.area;
    const long long restored = restore.written;
    if (!m_document->Apply(std::move(restore)))
        return;
    // The edit's area goes to the grid without being translated to shown rows. This relies on the
    // command being enabled only while the view is in file order.
    DBStringGrid->SetSelection(rows);
    UpdateEditCommands();
    ShowStatusMessage(Counted(restored, "row", "rows") + QStringLiteral(" restored"));
}

void TFormMain::CopyChangesMenuItemClick()
{
    const QString tableName = QFileInfo(m_document->FileName()).fileName();
    // PutOnClipboard decodes its bytes from Windows-1252, so the file name has to be in that
    // encoding as well. A name it cannot hold falls back to Latin-1, where the characters that do
    // not fit are replaced or dropped, so the changes can still be copied.
    const std::string lines =
        ChangeLog::Lines(EncodeWin1252(tableName).value_or(tableName.toLatin1().toStdString()),
                         m_document->Data(), *m_document->Comparison());
    if (lines.empty()) {
        ShowStatusMessage(QStringLiteral("No difference from the original to copy."));
        return;
    }
    PutOnClipboard(lines);
    // Counts line ends, so each difference must be one line closed by a newline: three such lines
    // are reported as "3 differences copied".
    ShowStatusMessage(
        Counted(std::count(lines.begin(), lines.end(), '\n'), "difference", "differences") +
        QStringLiteral(" copied"));
}
