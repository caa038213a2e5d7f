/*
 * Turns the argument list into a CommandLine value and leaves printing and exiting to the caller.
 * A parse error is settled first, then help, then version, so either of those wins over a wrong
 * use of --compare. Only then are the table names gathered, as --compare depends on how many there
 * are.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

CommandLine CommandLine::Parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Edits the tab-separated tables of the game's database."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption compare(
        QStringLiteral("compare"),
        QStringLiteral("Compares TABLE with ORIGINAL, the game's own table it was made from."),
        QStringLiteral("ORIGINAL"));
    parser.addOption(compare);
    parser.addPositionalArgument(
        QStringLiteral("TABLE"),
        QStringLiteral("The tables to open. Put -- before a name that begins with -."),
        QStringLiteral("[--] [TABLE...]"));

    CommandLine result;
    // Unlike process(), parse() returns on an error instead of ending the program.
    if (!parser.parse(arguments)) {
        result.Kind = Action::Fail;
        result.Output = parser.errorText() + QLatin1Char('\n');
        return result;
    }
    // addHelpOption also adds help-all, which the returned option does not cover.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        result.Kind = Action::Print;
        result.Output = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.Kind = Action::Print;
        result.Output = QCoreApplication::applicationName() + QLatin1Char(' ') +
                        QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return result;
    }
    for (const QString& table : parser.positionalArguments()) {
        // Empty names are dropped before the count below, so --compare a "" has no table and
        // fails.
        if (!table.isEmpty())
            result.TableFiles << QFileInfo(table).absoluteFilePath();
    }
    if (parser.isSet(compare)) {
        // The parser takes the original as the option's value: --compare a b leaves one table, b,
        // while --compare a b c leaves two and fails.
        if (result.TableFiles.size() != 1 || parser.value(compare).isEmpty()) {
            result.Kind = Action::Fail;
            result.Output = QStringLiteral("Give the original and the table: --compare ORIGINAL "
                                           "TABLE.\n");
            return result;
        }
        result.OriginalFile = QFileInfo(parser.value(compare)).absoluteFilePath();
    }
    return result;
}
