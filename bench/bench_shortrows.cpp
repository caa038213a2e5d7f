// The memory a table of short rows takes to open in a shown main window: the
// process's peak resident size before and after File, Open, per row. Rows
// cost the same whatever their few bytes, so a file of empty lines shows
// the cost of a row itself. Usage: bench_shortrows TABLE
#include "MainForm.h"
#include "MainFormHarness.h"
#include "TStringGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <sys/resource.h>

namespace {

double PeakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024; // KiB on Linux
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s TABLE\n", argv[0]);
        return 2;
    }
    const QFileInfo file(QString::fromLocal8Bit(argv[1]));
    MainFormHarness harness;
    const double before = PeakResidentMegabytes();
    QElapsedTimer timer;
    timer.start();
    harness.Open(file.absoluteFilePath());
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    const double after = PeakResidentMegabytes();
    if (!harness.Form().DatabaseLoaded()) {
        std::printf("open %s (%.0f MB): not loaded (%s), peak %.0f MB\n", argv[1],
                    static_cast<double>(file.size()) / 1e6,
                    qPrintable(harness.Dialogs.Asked.empty() ? QStringLiteral("no message")
                                                             : harness.Dialogs.Asked.back().text),
                    after);
        return 1;
    }
    const int rows = harness.Grid().RowCount() - 1;
    std::printf("open %s (%.0f MB, %d rows): %.2f s, peak %.0f MB (%.0f MB before), %.1f bytes "
                "a row\n",
                argv[1], static_cast<double>(file.size()) / 1e6, rows, seconds, after, before,
                (after - before) * 1024 * 1024 / rows);
    return 0;
}
