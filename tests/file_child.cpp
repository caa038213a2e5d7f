// Saves or restores as whichever user runs it, for tests that run it under
// another user or under limits of its own, and for the kill loop of
// scripts/check-killed-saves.sh. It ignores the signals of failed writes as
// the editor does.
// Usage: file_child save TABLE | file_child save-large TABLE ROWS FIELDS |
//        file_child open TABLE | file_child restore SOURCE TARGET
// save writes a small table, save-large a table of ROWS rows of FIELDS
// fields; open puts back what a save in place that did not finish left, as
// opening the table in the editor does, and prints what it found ("none",
// "put back", "not put back").
// Exit status: 0 done, 1 the file could not be created or opened, 2 a write
// failed, 3 wrong arguments.

#include "DatabaseRestore.h"
#include "OldContentBackup.h"
#include "SystemCalls.h"
#include "TableFileWriter.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <string>

namespace {

int ExitStatus(WriteStatus status)
{
    return status == WriteStatus::Ok ? 0 : status == WriteStatus::CreateFailed ? 1 : 2;
}

int SaveLarge(const QString& path, qsizetype rowCount, int fieldCount)
{
    return ExitStatus(
        TableFileWriter().Write(path, rowCount, [fieldCount](qsizetype row, std::string& line) {
            line = "Row " + std::to_string(row);
            for (int field = 1; field < fieldCount; ++field)
                line += '\t' + std::to_string(row * fieldCount + field);
        }));
}

const char* OutcomeText(UnfinishedSave::Outcome outcome)
{
    switch (outcome) {
    case UnfinishedSave::Outcome::PutBack:
        return "put back";
    case UnfinishedSave::Outcome::NotPutBack:
        return "not put back";
    case UnfinishedSave::Outcome::None:
        break;
    }
    return "none";
}

} // namespace

int main(int argc, char* argv[])
{
    IgnoreSignalsOfFailedWrites();
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString command = arguments.value(1);
    if (arguments.size() == 3 && command == QStringLiteral("save")) {
        return ExitStatus(
            TableFileWriter().Write(arguments.at(2), 2, [](qsizetype row, std::string& line) {
                line = "saved\t" + std::to_string(row);
            }));
    }
    if (arguments.size() == 5 && command == QStringLiteral("save-large"))
        return SaveLarge(arguments.at(2), arguments.at(3).toLongLong(), arguments.at(4).toInt());
    if (arguments.size() == 3 && command == QStringLiteral("open")) {
        std::puts(OutcomeText(PutBackUnfinishedSave(arguments.at(2)).outcome));
        return 0;
    }
    if (arguments.size() == 4 && command == QStringLiteral("restore"))
        return CopyReplacing(arguments.at(2), arguments.at(3)) == CopyStatus::Copied ? 0 : 1;
    return 3;
}
