// Several tables open at once: 20 copies of a table of the sample's size
// and one of 100,000 rows, each in its tab, through the main window. Prints
// the process's resident memory after each table (it grows by each table's
// own share, not more) and how long switching between tabs takes (no
// reload and no refit: the time stays flat whatever the tables' sizes).
// Usage: bench_tabs SAMPLE_TABLE [SWITCHES]

#include "MainForm.h"
#include "MainFormHarness.h"
#include "ResidentMemory.h"
#include "TStringGrid.h"
#include "TableDocument.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

QByteArray LargeTable(int rows)
{
    QByteArray table = "Name\tLevel\tHit points\tArmour\tSpeed\tLoot\r\n";
    for (int row = 1; row <= rows; ++row) {
        table += "Creature" + QByteArray::number(row) + '\t' + QByteArray::number(row % 50) + '\t' +
                 QByteArray::number(row * 7 % 1000) + '\t' + QByteArray::number(row % 30) +
                 "\t1.25\tBeast\r\n";
    }
    return table;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SAMPLE_TABLE [SWITCHES]\n", argv[0]);
        return 2;
    }
    QFile sample(QString::fromLocal8Bit(argv[1]));
    if (!sample.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "could not read %s\n", argv[1]);
        return 1;
    }
    const QByteArray sampleBytes = sample.readAll();
    const int switches = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2000;

    MainFormHarness harness;
    const long start = ResidentKiB();
    std::printf("%-22s %10s %12s\n", "table", "rows", "RSS MiB");
    for (int index = 1; index <= 20; ++index) {
        const QString name = QStringLiteral("Sample%1.txt").arg(index, 2, 10, QLatin1Char('0'));
        harness.OpenTable(sampleBytes, name);
        std::printf("%-22s %10d %12.1f\n", qPrintable(name),
                    harness.Form().Document().Data().RowCount() - 1, ResidentKiB() / 1024.0);
    }
    const long beforeLarge = ResidentKiB();
    harness.OpenTable(LargeTable(100'000), QStringLiteral("Large.txt"));
    const long afterLarge = ResidentKiB();
    std::printf("%-22s %10d %12.1f\n", "Large.txt", harness.Form().Document().Data().RowCount() - 1,
                afterLarge / 1024.0);
    std::printf("20 sample tables: %.1f MiB; the large one: %.1f MiB\n",
                (beforeLarge - start) / 1024.0, (afterLarge - beforeLarge) / 1024.0);

    // Ctrl+PgDn through every tab, the large one among them.
    TStringGrid& grid = harness.Grid();
    QElapsedTimer timer;
    qint64 slowest = 0;
    timer.start();
    for (int step = 0; step < switches; ++step) {
        QElapsedTimer one;
        one.start();
        QTest::keyClick(&grid, Qt::Key_PageDown, Qt::ControlModifier);
        slowest = std::max(slowest, one.nsecsElapsed());
    }
    const double total = static_cast<double>(timer.nsecsElapsed());
    std::printf("%d switches over %d tabs: %.3f ms each on average, %.3f ms the slowest\n",
                switches, harness.Form().TableCount(), total / switches / 1e6,
                static_cast<double>(slowest) / 1e6);
    std::printf("RSS after switching: %.1f MiB\n", ResidentKiB() / 1024.0);
    return 0;
}
