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
    if (urls.size() != 1 || !urls.front().isLocalFile()) {
        m_dialogs.MessageDlg(QStringLiteral("Drop one table file at a time."), TMsgDlgType::mtError,
                             mbOK);
        return;
    }
    const QString fileName = urls.front().toLocalFile();
    if (QFileInfo(fileName).isDir()) {
        m_dialogs.MessageDlg(QStringLiteral("A folder cannot be opened as a table."),
                             TMsgDlgType::mtError, mbOK);
        return;
    }
    OpenFile(fileName);
}
