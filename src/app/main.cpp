#include "MainForm.h"
#include "ProgramInfo.h"
#include "QtDialogService.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf16(ProgramTitle));
    QApplication::setApplicationVersion(QString::fromUtf16(ProgramVersion));
    QtDialogService dialogs;
    TFormMain formMain(QApplication::applicationDirPath(), dialogs);
    dialogs.SetParent(&formMain);
    formMain.show();
    return QApplication::exec();
}
