// Times the Edit Cell dialog on one long cell: opening it (fill, show, first
// paint, caret at the end), the CPU it uses while it waits, and one typed key; beside it a bare
// line edit holding the same text, which is how the dialog showed every text.
// Usage: bench_editcell [MEGABYTES]
#include "EditForm.h"
#include "MedianTime.h"
#include "QtDialogService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sys/resource.h>

namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU seconds per wall second while the event loop waits for 3 s.
double IdleLoad()
{
    const double before = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
    return (CpuSeconds() - before) / (static_cast<double>(wall.nsecsElapsed()) / 1e9);
}

void Report(const char* what, double openSeconds, QWidget& window, QWidget& editor)
{
    const double idle = IdleLoad();
    const double key = MedianSeconds(3, [&] {
        QTest::keyClick(&editor, Qt::Key_X);
        window.repaint();
        QCoreApplication::processEvents();
    });
    std::printf("%-40s open %7.3f s   idle %5.1f %% of a core   key %7.3f s\n", what, openSeconds,
                100 * idle, key);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const double megabytes = argc > 1 ? std::max(0.1, std::atof(argv[1])) : 10;
    const QString longText(static_cast<qsizetype>(megabytes * 1e6), u'w');
    QtDialogService dialogs;

    const auto openDialog = [&](const char* what, const QString& text) {
        TFormEdit form(dialogs);
        QElapsedTimer timer;
        timer.start();
        form.StartWith(text);
        form.show();
        QCoreApplication::processEvents();
        form.repaint();
        const double open = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        Report(what, open, form, *form.focusWidget());
        if (form.Value().size() != text.size() + 3) {
            std::fprintf(stderr, "%s: the typed key did not reach the text\n", what);
            std::exit(1);
        }
    };
    openDialog("Edit Cell dialog, long text", longText);
    openDialog("Edit Cell dialog, 65,535 characters", QString(65535, u'w'));

    QLineEdit lineEdit;
    lineEdit.setMaxLength(std::numeric_limits<int>::max());
    QElapsedTimer timer;
    timer.start();
    lineEdit.setText(longText);
    lineEdit.show();
    lineEdit.setFocus();
    QCoreApplication::processEvents();
    lineEdit.repaint();
    Report("bare line edit, long text", static_cast<double>(timer.nsecsElapsed()) / 1e9, lineEdit,
           lineEdit);
    return 0;
}
