// Saves a small table over a file, or restores one file over another, as
// whichever user runs it: for tests that run it under another user.
// Usage: file_child save TABLE | file_child restore SOURCE TARGET
// Exit status: 0 done, 1 the file could not be created or opened, 2 a write
// failed, 3 wrong arguments.

#include "DatabaseRestore.h"
#include "TableFileWriter.h"

#include <QCoreApplication>
#include <QStringList>
#include <string>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == QStringLiteral("save")) {
        const WriteStatus status =
            TableFileWriter().Write(arguments.at(2), 2, [](qsizetype row, std::string& line) {
                line = "saved\t" + std::to_string(row);
            });
        return status == WriteStatus::Ok ? 0 : status == WriteStatus::CreateFailed ? 1 : 2;
    }
    if (arguments.size() == 4 && arguments.at(1) == QStringLiteral("restore"))
        return CopyReplacing(arguments.at(2), arguments.at(3)) == CopyStatus::Copied ? 0 : 1;
    return 3;
}
