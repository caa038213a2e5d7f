// Times the editor's own code paths on one table file, under the offscreen
// platform: open (read, split, detect headers, number, fit, first paint),
// save, a mouse move with cross lines, a page scroll, editing one cell, and
// the memory the table holds. Usage: bench_editor TABLE [REPEATS]
#include "EditForm.h"
#include "MainForm.h"
#include "MainFormHarness.h"
#include "MedianTime.h"
#include "ResidentMemory.h"
#include "TStringGrid.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// The event is delivered straight to the viewport and its handlers have run by the time this
// returns, so the event can live on the stack. A repaint the handlers ask for with an update
// request stays pending until events are processed.
void MoveMouse(QWidget* viewport, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

} // namespace

int main(int argc, char* argv[])
{
    // The platform has to be chosen before QApplication is constructed, because its constructor
    // loads the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TABLE [REPEATS]\n", argv[0]);
        return 2;
    }
    const QString table = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    // At least one run is needed: MedianTimes picks the middle element of its samples, and with
    // zero runs there would be none. Text that is not a number reads as 0 and so becomes 1.
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const double megabytes = static_cast<double>(QFileInfo(table).size()) / 1e6;

    MainFormHarness harness;
    TStringGrid& grid = harness.Grid();
    // The viewport is repainted at once, not through the event queue, so that the paint falls
    // inside the timed call.
    const auto openTable = [&] {
        harness.Open(table);
        grid.viewport()->repaint();
    };
    // Memory is read around the first open, before later opens fragment the heap.
    const long rssBefore = ResidentKiB();
    // This open is not timed. It gives the memory figure and also takes the one-time costs of a
    // first open out of the runs below.
    openTable();
    const long rssAfter = ResidentKiB();
    const Seconds open = MedianTimes(repeats, openTable);
    if (!harness.Form().DatabaseLoaded()) {
        std::fprintf(stderr, "could not open %s\n", argv[1]);
        return 1;
    }

    const QString saved = harness.Game.ExeDir() + QStringLiteral("saved.txt");
    const Seconds save = MedianTimes(repeats, [&] {
        // The answer to the save dialog is set before the action is triggered, and again for each
        // run. The runs all write the same path.
        harness.Dialogs.AnswerSave(saved);
        harness.Action("SaveAsMenuItem").trigger();
    });
    QFile written(saved);
    // The first 16 hex digits of the digest let the output of two builds be compared: equal tables
    // should give equal digits whatever the timings. The file is read after the timing, so hashing
    // costs the save nothing.
    const QByteArray savedDigest =
        written.open(QIODevice::ReadOnly)
            ? QCryptographicHash::hash(written.readAll(), QCryptographicHash::Sha256)
                  .toHex()
                  .left(16)
            : QByteArray("unreadable");

    constexpr int Moves = 200;
    const double move =
        MedianSeconds(repeats,
                      [&] {
                          // The pointer hops 7 pixels right and 5 down, wrapping within x 40 to
                          // 439 and y 30 to 329; move 60, for example, lands on (60, 30). Events
                          // are processed once after the batch, so the figure per move holds the
                          // handler's cost and a 200th of the paint left pending.
                          for (int i = 0; i < Moves; ++i)
                              MoveMouse(grid.viewport(),
                                        QPoint(40 + (i * 7) % 400, 30 + (i * 5) % 300));
                          QApplication::processEvents();
                      }) /
        Moves;

    constexpr int Pages = 20;
    const double page =
        MedianSeconds(repeats,
                      [&] {
                          for (int i = 0; i < Pages; ++i) {
                              // Down and up alternate, starting with down, so the view swings
                              // between two neighbouring pages and does not run to the end of a
                              // short table. Pages is even, so each run ends on an up.
                              QTest::keyClick(&grid, i % 2 ? Qt::Key_PageUp : Qt::Key_PageDown);
                              grid.viewport()->repaint();
                          }
                      }) /
        Pages;

    int edits = 0;
    const double edit = MedianSeconds(repeats, [&] {
        harness.Dialogs.AnswerModal([&edits](QDialog& dialog) {
            auto& form = static_cast<TFormEdit&>(dialog);
            // The counter grows with each run, giving "edited 1", "edited 2" and so on, so no run
            // writes back the text the previous one left.
            form.SetValue(QStringLiteral("edited %1").arg(++edits));
            form.OkButtonClick();
            return form.result();
        });
        // The handler set above acts as the user: it fills in the dialog and accepts it. It must
        // be in place before this trigger.
        harness.Action("EditCellMenuItem").trigger();
        grid.viewport()->repaint();
    });

    std::printf("table        %s (%.1f MB, %d rows x %d columns)\n", argv[1], megabytes,
                grid.RowCount() - 1, grid.ColCount() - 1);
    std::printf("open         %.3f s wall, %.3f s CPU  (read, split, detect, number, fit, first "
                "paint)\n",
                open.Wall, open.Cpu);
    // The two figures use different units. Growth of 200,000 KiB prints as 195.3 MB of 2^20 bytes,
    // while the ratio uses plain bytes: 204.8 million over a 100 million byte file gives 2.05x.
    std::printf("memory       %.1f MB held by the table (%.2fx the file)\n",
                static_cast<double>(rssAfter - rssBefore) / 1024.0,
                static_cast<double>(rssAfter - rssBefore) * 1024.0 / 1e6 / megabytes);
    std::printf("save         %.3f s wall, %.3f s CPU  (saved file sha256 %s)\n", save.Wall,
                save.Cpu, savedDigest.constData());
    std::printf("mouse move   %.3f ms (cross lines on)\n", move * 1e3);
    std::printf("page scroll  %.3f ms\n", page * 1e3);
    std::printf("edit cell    %.3f ms (edit, command state, repaint)\n", edit * 1e3);
    return 0;
}
