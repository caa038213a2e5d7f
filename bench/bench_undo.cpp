// Memory of the undo history over a long day of big edits: Modify over every
// data cell of a table, multiplying by 0.5 and by 2 in turn, as many steps as
// asked (200 by default), through the main window and its Modify dialog.
// Prints the process's resident memory as the steps go: with a byte limit on
// the history, it must level off at about the limit plus the newest step.

#include "MainForm.h"
#include "MainFormHarness.h"
#include "ResidentMemory.h"
#include "TStringGrid.h"
#include "TableDocument.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

void MultiplyAll(MainFormHarness& harness, const QString& factor)
{
    TStringGrid& grid = harness.Grid();
    grid.SetSelection(
        {grid.FixedCols(), grid.FixedRows(), grid.ColCount() - 1, grid.RowCount() - 1});
    harness.Dialogs.AnswerModal([=](QDialog& form) {
        form.findChild<QComboBox*>(u"OperationTypeComboBox"_s)->setCurrentIndex(0);
        form.findChild<QLineEdit*>(u"ValueLabeledEdit"_s)->setText(factor);
        form.findChild<QPushButton*>(u"OkButton"_s)->click();
        return form.result();
    });
    harness.Action("ModifyMenuItem").trigger();
}

double MiB(double kib)
{
    return kib / 1024.0;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TABLE [STEPS]\n", argv[0]);
        return 2;
    }
    const QString table = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const int steps = argc > 2 ? std::max(2, std::atoi(argv[2])) : 200;

    MainFormHarness harness;
    harness.Open(table);
    if (!harness.Form().DatabaseLoaded()) {
        std::fprintf(stderr, "could not open %s\n", argv[1]);
        return 1;
    }
    const long loaded = ResidentKiB();
    std::size_t firstStep = 0;
    long highest = loaded;
    long afterFirstSteps = 0;
    std::printf("step  RSS MiB  growth MiB  history MiB\n");
    for (int step = 1; step <= steps; ++step) {
        MultiplyAll(harness, step % 2 == 1 ? u"0.5"_s : u"2"_s);
        const std::size_t history = harness.Form().Document().UndoByteSize();
        if (step == 1)
            firstStep = history;
        const long rss = ResidentKiB();
        highest = std::max(highest, rss);
        if (step == 10)
            afterFirstSteps = rss;
        if (step <= 4 || step % 20 == 0)
            std::printf("%4d  %7.0f  %10.0f  %11.0f\n", step, MiB(rss), MiB(rss - loaded),
                        static_cast<double>(history) / (1 << 20));
        std::fflush(stdout);
    }
    if (!harness.Dialogs.AllAnswered() || !harness.Dialogs.Errors.isEmpty()) {
        std::fprintf(stderr, "the Modify dialog was not answered as expected\n");
        return 1;
    }
    std::printf("loaded %.0f MiB; highest %.0f MiB; growth after step 10 to the end %.0f MiB; "
                "one step %.0f MiB\n",
                MiB(loaded), MiB(highest), MiB(ResidentKiB() - afterFirstSteps),
                static_cast<double>(firstStep) / (1 << 20));
    return 0;
}
