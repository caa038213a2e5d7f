// Times opening the table shapes whose header detection once looked at
// every cell of ColCount x RowCount: a wide first line over a million short
// lines, and a file of empty lines opened after a very wide table (the
// column count carries over). Usage: bench_headers WIDE_THEN_SHORT WIDE EMPTY_LINES
#include "MainForm.h"
#include "MainFormHarness.h"
#include "TStringGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

namespace {

double OpenSeconds(MainFormHarness& harness, const char* path)
{
    QElapsedTimer timer;
    timer.start();
    harness.Open(QFileInfo(QString::fromLocal8Bit(path)).absoluteFilePath());
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s WIDE_THEN_SHORT WIDE EMPTY_LINES\n", argv[0]);
        return 2;
    }
    MainFormHarness first;
    const double wideThenShort = OpenSeconds(first, argv[1]);
    std::printf("open %-40s %.3f s  (%d columns x %d rows)\n", argv[1], wideThenShort,
                first.Grid().ColCount(), first.Grid().RowCount());

    MainFormHarness second;
    OpenSeconds(second, argv[2]);
    const double emptyLines = OpenSeconds(second, argv[3]);
    std::printf("open %-40s %.3f s  (after %s: %d columns x %d rows)\n", argv[3], emptyLines,
                argv[2], second.Grid().ColCount(), second.Grid().RowCount());
    return first.Form().DatabaseLoaded() && second.Form().DatabaseLoaded() ? 0 : 1;
}
