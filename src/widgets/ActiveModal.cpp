#include "ActiveModal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

int ExecAsActiveWindow(QDialog& dialog)
{
    // What had the keyboard before: a dialog that shows a message (whether or
    // not it has been activated yet), or else the active window.
    QPointer<QWidget> previousWindow = QApplication::activeModalWidget();
    if (!previousWindow)
        previousWindow = QApplication::activeWindow();
    if (!previousWindow && dialog.parentWidget() != nullptr)
        previousWindow = dialog.parentWidget()->window();
    const QPointer<QWidget> previousFocus =
        previousWindow ? previousWindow->focusWidget() : nullptr;
    // Queued, so that it runs in the dialog's own loop, once its window is shown.
    QMetaObject::invokeMethod(
        &dialog,
        [&dialog] {
            // A native dialog (the file dialogs on Windows) activates itself.
            if (dialog.testAttribute(Qt::WA_DontShowOnScreen))
                return;
            dialog.raise();
            dialog.activateWindow();
        },
        Qt::QueuedConnection);
    const int result = dialog.exec();
    if (previousWindow) {
        previousWindow->activateWindow();
        if (previousFocus)
            previousFocus->setFocus(Qt::ActiveWindowFocusReason);
    }
    return result;
}
