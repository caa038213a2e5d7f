#pragma once

#include <QString>
#include <QStringList>

// What the program's arguments ask for: `DravelEditor [TABLE...]`,
// `DravelEditor --compare ORIGINAL TABLE`, --help and --version. Help and
// version texts use the application's name and version.
struct CommandLine {
    enum class Action {
        Run,   // start the editor, opening the TableFiles
        Print, // print Output and exit successfully
        Fail,  // print Output as an error and exit with a failure
    };

    Action Kind = Action::Run;
    QStringList TableFiles; // absolute, from the current directory
    QString OriginalFile;   // to compare the one table with; absolute, or empty
    QString Output;

    // arguments as ProgramArguments gives them, program first.
    static CommandLine Parse(const QStringList& arguments);
};
