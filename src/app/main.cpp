#include "CommandLine.h"
#include "MainForm.h"
#include "ProgramInfo.h"
#include "QtDialogService.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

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
