/*
 * Turns the program's arguments into one action with its file and printer, and supplies the usage
 * text. The first argument picks the action and takes its operands off the list; checks shared by
 * the actions follow at the end. Errors are returned as the Invalid action with a text, not
 * thrown.
 */
#include "app/commandline.h"

CommandLine ParseCommandLine(const QStringList &arguments)
{
    CommandLine line;
    // Resets the whole line first, so an Invalid result carries no file or printer from the
    // parsing done so far.
    const auto invalid = [&line](const QString &error) {
        line = {};
        line.action = CommandLine::Action::Invalid;
        line.error = error;
        return line;
    };
    QStringList rest = arguments;
    if (rest.isEmpty())
        return line;
    const QString first = rest.takeFirst();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        line.action = CommandLine::Action::ShowHelp;
    } else if (first == QLatin1String("--version")) {
        line.action = CommandLine::Action::ShowVersion;
    } else if (first == QLatin1String("--print")) {
        if (rest.isEmpty())
            return invalid(QStringLiteral("--print needs a file"));
        line.action = CommandLine::Action::FilePrint;
        line.file = rest.takeFirst();
    } else if (first == QLatin1String("--print-to")) {
        if (rest.size() < 2)
            return invalid(QStringLiteral("--print-to needs a printer and a file"));
        line.action = CommandLine::Action::FilePrintTo;
        line.printer = rest.takeFirst();
        line.file = rest.takeFirst();
    } else if (first == QLatin1String("--")) {
        // After "--" the next argument is a file even if it starts with a dash: "-- -a.cfs" opens
        // "-a.cfs". A lone "--" acts like no argument.
        if (rest.isEmpty())
            return line;
        line.action = CommandLine::Action::FileOpen;
        line.file = rest.takeFirst();
    } else if (first.startsWith(QLatin1Char('-'))) {
        return invalid(QStringLiteral("unknown option %1").arg(first));
    } else {
        line.action = CommandLine::Action::FileOpen;
        line.file = first;
    }
    // Applies to the options as well: "--help x" is refused.
    if (!rest.isEmpty())
        return invalid(QStringLiteral("one file at a time"));
    // An argument can be present and still be empty, as with a quoted empty string in a shell.
    if (line.file.isEmpty()
        && (line.action == CommandLine::Action::FileOpen
            || line.action == CommandLine::Action::FilePrint
            || line.action == CommandLine::Action::FilePrintTo))
        return invalid(QStringLiteral("empty file name"));
    return line;
}

QString CommandLineUsage()
{
    return QStringLiteral("usage: flowmere [FILE.cfs]\n"
                          "       flowmere --print FILE.cfs\n"
                          "       flowmere --print-to PRINTER FILE.cfs\n"
                          "       flowmere --help | --version\n");
}
