#include "MainForm.h"
#include "QtDialogService.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Skarrow Dravel Editor"));
    QtDialogService dialogs;
    TFormMain formMain(QApplication::applicationDirPath(), dialogs);
    dialogs.SetParent(&formMain);
    formMain.show();
    return QApplication::exec();
}
