// Takes a recovery journal's lock and holds it until it is killed: for the
// tests of a lock whose editor ended.
// Usage: lock_child JOURNAL. Prints "locked" once it holds the lock, or
// "taken" and ends with status 1 when another process holds it.

#include "RecoveryFolder.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2)
        return 3;
    const std::unique_ptr<QLockFile> lock = RecoveryFolder::Claim(arguments.at(1));
    std::fputs(lock ? "locked\n" : "taken\n", stdout);
    std::fflush(stdout);
    if (!lock)
        return 1;
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}
