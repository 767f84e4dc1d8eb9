/*
 * Turns the arguments into one CommandLine without touching a file or printer. The first argument
 * picks the action, and its branch takes what it needs from the front of the list; what remains
 * then meets two common checks, one for leftover arguments and one for an empty file name. An
 * error throws away all that was gathered and leaves only the Invalid action and its text. The
 * usage text repeats the accepted forms by hand, so a change to the options has to be made in
 * both.
 */
#include "app/frame/commandline.h"

CommandLine ParseCommandLine(const QStringList &arguments)
{
    CommandLine line;
    const auto invalid = [&line](const QString &error) {
        // Resetting first means that a failed line carries no half-read file, printer or page
        // choice.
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
    } else if (first == QLatin1String("--pdf")) {
        // Checked here because the check for empty names at the end looks only at the data file.
        if (rest.isEmpty() || rest.constFirst().isEmpty())
            return invalid(QStringLiteral("--pdf needs the PDF file to write"));
        line.action = CommandLine::Action::ExportPdf;
        line.pdf = rest.takeFirst();
        bool chosen = false;
        while (!rest.isEmpty() && rest.constFirst().startsWith(QLatin1String("--"))) {
            const QString option = rest.takeFirst();
            if (option == QLatin1String("--all")) {
                line.all = true;
                continue;
            }
            int *target = option == QLatin1String("--scenario") ? &line.scenario
                : option == QLatin1String("--company")          ? &line.company
                : option == QLatin1String("--year")             ? &line.year
                                                                : nullptr;
            if (!target)
                return invalid(QStringLiteral("unknown option %1").arg(option));
            // A missing value leaves number false, and so does text such as 3x. A value like -1
            // passes; ranges are not checked here.
            bool number = false;
            *target = rest.isEmpty() ? 0 : rest.takeFirst().toInt(&number);
            if (!number)
                return invalid(QStringLiteral("%1 needs a number").arg(option));
            chosen = true;
        }
        // Tested after the loop, so the order of the options does not matter. The flag is needed
        // because --year 0 leaves the same value as no --year.
        if (line.all && chosen)
            return invalid(QStringLiteral("--all prints everything; it takes no --scenario, "
                                          "--company or --year"));
        if (rest.isEmpty())
            return invalid(QStringLiteral("--pdf needs a data file"));
        line.file = rest.takeFirst();
    } else if (first == QLatin1String("--")) {
        // A lone -- is like no argument; with a name after it, as in -- -plan.cfs, a file starting
        // with a dash can be opened.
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
    if (!rest.isEmpty())
        return invalid(QStringLiteral("one file at a time"));
    // An argument can be present yet empty, which the tests for missing arguments above let
    // through.
    if (line.file.isEmpty()
        && (line.action == CommandLine::Action::FileOpen
            || line.action == CommandLine::Action::FilePrint
            || line.action == CommandLine::Action::FilePrintTo
            || line.action == CommandLine::Action::ExportPdf))
        return invalid(QStringLiteral("empty file name"));
    return line;
}

QString CommandLineUsage()
{
    return QStringLiteral("usage: flowmere [FILE.cfs]\n"
                          "       flowmere --print FILE.cfs\n"
                          "       flowmere --print-to PRINTER FILE.cfs\n"
                          "       flowmere --pdf OUT.pdf [--scenario S --company C --year Y | "
                          "--all] FILE.cfs\n"
                          "       flowmere --help | --version\n");
}
