#include "BlockEdits.h"
#include "BlockText.h"
#include "CellChangesCommand.h"
#include "MainForm.h"
#include "TStringGrid.h"
#include "Win1252.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void TFormMain::CopyMenuItemClick()
{
    const QString text =
        DecodeWin1252(BlockText::Join(DBStringGrid->Data(), DBStringGrid->Selection()));
    auto* mime = new QMimeData;
    mime->setText(text);
    mime->setData(QStringLiteral("text/tab-separated-values"), text.toUtf8());
    QGuiApplication::clipboard()->setMimeData(mime);
}

void TFormMain::PasteMenuItemClick()
{
    const std::optional<std::string> bytes = EncodeWin1252(QGuiApplication::clipboard()->text());
    // Tabs and line ends only split the text; Ctrl+Z would end the table file.
    if (!bytes || bytes->find('\x1a') != std::string::npos) {
        m_dialogs.MessageDlg(
            QStringLiteral("Text contains characters that cannot be stored in the table!"),
            TMsgDlgType::mtError, mbOK);
        return;
    }
    BlockEdits::Paste paste = BlockEdits::PasteRows(DBStringGrid->Data(), DBStringGrid->Selection(),
                                                    BlockText::Split(*bytes));
    PushCellChanges(CellChangeKind::Paste, std::move(paste.changes), paste.area);
    if (paste.written < paste.total) {
        m_dialogs.MessageDlg(
            QStringLiteral("Only %1 of %2 values pasted!").arg(paste.written).arg(paste.total),
            TMsgDlgType::mtInformation, mbOK);
    }
}

void TFormMain::DeleteMenuItemClick()
{
    TGridRect area;
    CellChanges changes = BlockEdits::Clear(DBStringGrid->Data(), DBStringGrid->Selection(), area);
    PushCellChanges(CellChangeKind::Delete, std::move(changes), area);
}
