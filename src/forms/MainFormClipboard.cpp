/*
 * Moves cell values between the grid and the system clipboard, and applies the edits that cutting,
 * deleting and pasting make. Copying joins the selected cells into Windows-1252 bytes, which are
 * decoded to text for the clipboard; pasting encodes the clipboard's text, splits it into rows and
 * builds an edit from them. An edit is computed first and handed over afterwards, so the table
 * stays as it was until then, and the counts for messages are read before the edit is moved away.
 */
#include "BlockText.h"
#include "CellEdit.h"
#include "EncodeCellText.h"
#include "MainForm.h"
#include "PasteByNames.h"
#include "StatusTexts.h"
#include "TStringGrid.h"
#include "TableDocument.h"
#include "Win1252.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace {

// "2 rows not found: Sturmtroll, Frosttroll", the first few names of a long list.
QString NamesNote(const std::vector<std::string>& names, const QString& what)
{
    constexpr std::size_t ShownNames = 10;
    QStringList shown;
    for (std::size_t i = 0; i < std::min(names.size(), ShownNames); ++i)
        shown << DecodeWin1252(names[i]);
    // Twelve names give the first ten and then "2 more"; exactly ten get no such ending.
    if (names.size() > ShownNames)
        shown << QStringLiteral("%1 more").arg(names.size() - ShownNames);
    // The full count fills %1, so the caller's text needs that marker. The names are joined on
    // afterwards, so a percent sign in one is left alone.
    return what.arg(names.size()) + QStringLiteral(": ") + shown.join(QStringLiteral(", "));
}

} // namespace

void TFormMain::PutOnClipboard(const std::string& bytes)
{
    const QString text = DecodeWin1252(bytes);
    auto* mime = new QMimeData;
    mime->setText(text);
    // The same text in a second format, for programs that ask for tab-separated cells.
    mime->setData(QStringLiteral("text/tab-separated-values"), text.toUtf8());
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
}

void TFormMain::CopyMenuItemClick()
{
    PutOnClipboard(BlockText::Join(m_document->View(), DBStringGrid->Selection()));
}

void TFormMain::CopyWithNamesMenuItemClick()
{
    PutOnClipboard(BlockText::JoinWithNames(m_document->View(), DBStringGrid->Selection()));
}

void TFormMain::CutMenuItemClick()
{
    // Copying comes first, while the selected cells still hold their values.
    CopyMenuItemClick();
    ApplyEdit(CellEdits::Cut(m_document->View(), DBStringGrid->Selection()));
}

void TFormMain::SelectAllMenuItemClick()
{
    // The first data cell stays current, shown, as the far corner's anchor.
    DBStringGrid->MoveCurrent(DBStringGrid->ColCount() - 1, DBStringGrid->RowCount() - 1);
    DBStringGrid->MoveCurrent(DBStringGrid->FixedCols(), DBStringGrid->FixedRows(), true);
    UpdateEditCommands();
}

// An empty result means the text could not be encoded and the user has been told, so callers just
// return.
std::optional<std::string> TFormMain::ClipboardBytes()
{
    std::optional<std::string> bytes = EncodeBlockText(QGuiApplication::clipboard()->text());
    if (!bytes) {
        m_dialogs.MessageDlg(UnstorableTextMessage(), TMsgDlgType::mtError, mbOK);
    }
    return bytes;
}

void TFormMain::PasteMenuItemClick()
{
    const std::optional<std::string> bytes = ClipboardBytes();
    if (!bytes)
        return;
    CellEdit paste =
        CellEdits::Paste(m_document->View(), DBStringGrid->Selection(), BlockText::Split(*bytes));
    // What the messages need is read now, since the edit is moved away below.
    const long long written = paste.written;
    const long long total = paste.total;
    const int addedRows = paste.rowChange.Count();
    const TGridRect pasted = paste.area;
    // With neither changed cells nor added rows, the selection stays where it was.
    const bool pastesAny = !paste.changes.IsEmpty() || paste.rowChange.Count() > 0;
    const QString textsNote = ApplyEditNotingTexts(std::move(paste));
    // The view is asked for again, as the edit may have added rows to the table.
    if (pastesAny)
        SelectAndShow(m_document->View().ShownArea(pasted));
    ShowEditNotes(
        {addedRows == 0 ? QString() : Counted(addedRows, "row added", "rows added"), textsNote});
    // Told after the edit is applied: with 3 of 10 values written, those 3 stay in the table.
    if (written < total) {
        m_dialogs.MessageDlg(QStringLiteral("Only %1 of %2 values pasted!").arg(written).arg(total),
                             TMsgDlgType::mtInformation, mbOK);
    }
}

void TFormMain::DeleteMenuItemClick()
{
    ApplyEdit(CellEdits::Delete(m_document->View(), DBStringGrid->Selection()));
}

void TFormMain::PasteByNamesMenuItemClick()
{
    const std::optional<std::string> bytes = ClipboardBytes();
    if (!bytes)
        return;
    const auto rows = BlockText::Split(*bytes);
    // One view and one selection serve both Paste calls and the final edit, though a question may
    // come in between.
    const ShownTable view = m_document->View();
    const TGridRect selection = DBStringGrid->Selection();
    // A first try that adds no rows. It only finds out which names are unknown or hidden; nothing
    // is applied yet.
    PasteByNames::Result paste = PasteByNames::Paste(view, selection, rows, false);
    QStringList notes;
    if (!paste.unknownCols.empty()) {
        notes << NamesNote(paste.unknownCols, paste.unknownCols.size() == 1
                                                  ? QStringLiteral("%1 column not found")
                                                  : QStringLiteral("%1 columns not found"));
    }
    if (!paste.hiddenRows.empty()) {
        notes << NamesNote(paste.hiddenRows,
                           paste.hiddenRows.size() == 1
                               ? QStringLiteral("%1 row not shown by the filter")
                               : QStringLiteral("%1 rows not shown by the filter"));
    }
    if (!paste.unknownRows.empty()) {
        notes << NamesNote(paste.unknownRows, paste.unknownRows.size() == 1
                                                  ? QStringLiteral("%1 row not found")
                                                  : QStringLiteral("%1 rows not found"));
        const QString question = paste.unknownRows.size() == 1
                                     ? QStringLiteral("Add it as a new row at the end?")
                                     : QStringLiteral("Add them as new rows at the end?");
        const int answer =
            m_dialogs.MessageDlg(notes.join(QStringLiteral(". ")) + QStringLiteral(". ") + question,
                                 TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel, mbNo);
        // Cancel leaves the table untouched. No goes on with the first result, without the unknown
        // rows.
        if (answer == mrCancel)
            return;
        // Worked out anew from the same input, this time with the unknown names added as rows.
        if (answer == mrYes)
            paste = PasteByNames::Paste(view, selection, rows, true);
        // The question has already shown these notes, so the box at the end must not repeat them.
        notes.clear();
    }
    const int pastedRows = paste.pastedRows;
    const int addedRows = paste.addedRows;
    const QString textsNote = ApplyEditNotingTexts(CellEdits::NamedPaste(view, std::move(paste)));
    QString status = Counted(pastedRows, "row pasted by names", "rows pasted by names");
    if (addedRows > 0)
        status += QStringLiteral(", ") + Counted(addedRows, "row added", "rows added");
    ShowEditNotes({status, textsNote});
    if (!notes.isEmpty()) {
        m_dialogs.MessageDlg(notes.join(QStringLiteral(". ")) + QStringLiteral("!"),
                             TMsgDlgType::mtInformation, mbOK);
    }
}
