#include "CommandLine.h"
#include "MainForm.h"
#include "ProgramInfo.h"
#include "QtDialogService.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>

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
    const CommandLine commandLine = CommandLine::Parse(QApplication::arguments());
    if (commandLine.Kind != CommandLine::Action::Run) {
        const bool failed = commandLine.Kind == CommandLine::Action::Fail;
        std::fputs(commandLine.Output.toLocal8Bit().constData(), failed ? stderr : stdout);
        return failed ? 1 : 0;
    }
    // Every window takes the application's icon; on Wayland the desktop entry
    // of this name supplies it.
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("DravelEditor"));
    QtDialogService dialogs;
    TFormMain formMain(QApplication::applicationDirPath(), dialogs);
    dialogs.SetParent(&formMain);
    formMain.show();
    if (!commandLine.TableFile.isEmpty()) {
        // Once the window is up, so that its error boxes have it as their owner.
        QTimer::singleShot(0, &formMain,
                           [&formMain, &commandLine] { formMain.OpenFile(commandLine.TableFile); });
    }
    return QApplication::exec();
}
