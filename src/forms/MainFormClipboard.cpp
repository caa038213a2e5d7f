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

void TFormMain::CopyMenuItemClick()
{
    const QString text =
        DecodeWin1252(BlockText::Join(m_document->View(), DBStringGrid->Selection()));
    auto* mime = new QMimeData;
    mime->setText(text);
    mime->setData(QStringLiteral("text/tab-separated-values"), text.toUtf8());
    QGuiApplication::clipboard()->setMimeData(mime);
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
    ApplyEdit(std::move(paste));
    if (written < total) {
        m_dialogs.MessageDlg(QStringLiteral("Only %1 of %2 values pasted!").arg(written).arg(total),
                             TMsgDlgType::mtInformation, mbOK);
    }
}

void TFormMain::DeleteMenuItemClick()
{
    ApplyEdit(CellEdits::Delete(m_document->View(), DBStringGrid->Selection()));
}
