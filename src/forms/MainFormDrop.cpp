#include "MainForm.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

void TFormMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    // Answered once the drop is over: a message box or save prompt inside
    // the drop would keep the program the file came from waiting.
    QMetaObject::invokeMethod(
        this, [this, urls = event->mimeData()->urls()] { OpenDroppedFiles(urls); },
        Qt::QueuedConnection);
}

void TFormMain::OpenDroppedFiles(const QList<QUrl>& urls)
{
    // All or nothing: a drop of tables and something else opens none of them.
    QStringList fileNames;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) {
            m_dialogs.MessageDlg(QStringLiteral("Only table files can be dropped."),
                                 TMsgDlgType::mtError, mbOK);
            return;
        }
        fileNames << url.toLocalFile();
        if (QFileInfo(fileNames.back()).isDir()) {
            m_dialogs.MessageDlg(QStringLiteral("A folder cannot be opened as a table."),
                                 TMsgDlgType::mtError, mbOK);
            return;
        }
    }
    OpenFiles(fileNames);
}
