// A stand-in for an editor that dies while saving: writes a large table over
// the file named on the command line and, once the first block is written,
// prints "writing" and stalls until its standard input closes, waiting to be
// killed.

#include "FileReplacer.h"
#include "TableFileWriter.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Writes the first block, then reports and waits instead of writing more.
class StallingTableWriter : public TableFileWriter {
protected:
    bool WriteBlock(FileReplacer& file, std::string_view block) const override
    {
        if (!TableFileWriter::WriteBlock(file, block))
            return false;
        std::fputs("writing\n", stdout);
        std::fflush(stdout);
        char byte = 0;
        while (::read(STDIN_FILENO, &byte, 1) > 0) {
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fputs("usage: save_child TABLE\n", stderr);
        return 2;
    }
    constexpr qsizetype RowCount = 200000;
    const WriteStatus status = StallingTableWriter().Write(
        arguments.at(1), RowCount, [](qsizetype row, std::string& line) {
            line = "Row\t" + std::to_string(row) + "\tsome text to make the table large";
        });
    return status == WriteStatus::Ok ? 0 : 1;
}
