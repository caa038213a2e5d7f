#include "CommandLine.h"
#include "MainForm.h"
#include "NativeFileNames.h"
#include "ProgramInfo.h"
#include "QtDialogService.h"
#include "RecoveryFolder.h"
#include "StringGridAccessible.h"
#include "SystemCalls.h"
#include "UserSettings.h"

#include <QApplication>
#include <QCoreApplication>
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

void NameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Skarrow"));
    QCoreApplication::setApplicationName(QString::fromUtf16(ProgramTitle));
    QCoreApplication::setApplicationVersion(QString::fromUtf16(ProgramVersion));
}

// Help and version are printed without a window system, so that they work
// where no display is. Qt's own options (-platform) are known only once the
// window system is up: any other command line is parsed again then.
bool PrintedWithoutDisplay(int& argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    NameApplication();
    const CommandLine commandLine = CommandLine::Parse(ProgramArguments(argc, argv));
    if (commandLine.Kind != CommandLine::Action::Print)
        return false;
    std::fputs(commandLine.Output.toLocal8Bit().constData(), stdout);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // A save to a pipe whose reader has gone, or past the user's file size
    // limit, is then a failed write that the window reports.
    IgnoreSignalsOfFailedWrites();
    if (PrintedWithoutDisplay(argc, argv))
        return 0;
    QApplication application(argc, argv);
    NameApplication();
    // QApplication has taken its own options out of argc and argv.
    const CommandLine commandLine = CommandLine::Parse(ProgramArguments(argc, argv));
    if (commandLine.Kind != CommandLine::Action::Run) {
        const bool failed = commandLine.Kind == CommandLine::Action::Fail;
        std::fputs(commandLine.Output.toLocal8Bit().constData(), failed ? stderr : stdout);
        return failed ? 1 : 0;
    }
    // Every window takes the application's icon; on Wayland the desktop entry
    // of this name supplies it.
    QApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("DravelEditor"));
    // Screen readers read the grid as a table of cells.
    StringGridAccessible::InstallFactory();
    QtDialogService dialogs;
    UserSettings settings;
    TFormMain formMain(QApplication::applicationDirPath(), dialogs);
    formMain.UseSettings(settings);
    formMain.UseRecoveryFolder(RecoveryFolder::Path());
    dialogs.SetParent(&formMain);
    formMain.show();
    // Once the window is up, so that its boxes have it as their owner.
    QTimer::singleShot(0, &formMain, [&formMain, &commandLine] {
        if (!commandLine.TableFiles.isEmpty()) {
            formMain.OpenFiles(commandLine.TableFiles);
            if (!commandLine.OriginalFile.isEmpty())
                formMain.CompareWith(commandLine.OriginalFile);
        }
        else {
            formMain.ReopenLastSession();
        }
        formMain.OfferRecovery();
    });
    return QApplication::exec();
}
