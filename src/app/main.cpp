#include "MainForm.h"
#include "ProgramInfo.h"
#include "QtDialogService.h"

#include <QApplication>
#include <QIcon>

namespace {

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/DravelEditor-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf16(ProgramTitle));
    QApplication::setApplicationVersion(QString::fromUtf16(ProgramVersion));
    // Every window takes the application's icon; on Wayland the desktop entry
    // of this name supplies it.
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("DravelEditor"));
    QtDialogService dialogs;
    TFormMain formMain(QApplication::applicationDirPath(), dialogs);
    dialogs.SetParent(&formMain);
    formMain.show();
    return QApplication::exec();
}
