#include "BlockText.h"
#include "CellEdit.h"
#include "EncodeCellText.h"
#include "MainForm.h"
#include "TStringGrid.h"
#include "TableDocument.h"
#include "Win1252.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

void PutOnClipboard(const std::string& bytes)
{
    const QString text = DecodeWin1252(bytes);
    auto* mime = new QMimeData;
    mime->setText(text);
    mime->setData(QStringLiteral("text/tab-separated-values"), text.toUtf8());
    QGuiApplication::clipboard()->setMimeData(mime);
}

} // namespace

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

void TFormMain::PasteMenuItemClick()
{
    const std::optional<std::string> bytes = EncodeBlockText(QGuiApplication::clipboard()->text());
    if (!bytes) {
        m_dialogs.MessageDlg(
            QStringLiteral("Text contains characters that cannot be stored in the table!"),
            TMsgDlgType::mtError, mbOK);
        return;
    }
    CellEdit paste =
        CellEdits::Paste(m_document->View(), DBStringGrid->Selection(), BlockText::Split(*bytes));
    const long long written = paste.written;
    const long long total = paste.total;
    const int addedRows = paste.rowChange.Count();
    const TGridRect pasted = paste.area;
    if (m_document->Apply(std::move(paste)))
        SelectAndShow(m_document->View().ShownArea(pasted));
    if (addedRows > 0) {
        ShowStatusMessage(addedRows == 1 ? QStringLiteral("1 row added")
                                         : QStringLiteral("%1 rows added").arg(addedRows));
    }
    if (written < total) {
        m_dialogs.MessageDlg(QStringLiteral("Only %1 of %2 values pasted!").arg(written).arg(total),
                             TMsgDlgType::mtInformation, mbOK);
    }
}

void TFormMain::DeleteMenuItemClick()
{
    ApplyEdit(CellEdits::Delete(m_document->View(), DBStringGrid->Selection()));
}
