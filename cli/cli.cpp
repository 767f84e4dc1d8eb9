/*
 * Turns a command line into a call of one subcommand and its result into an exit status. Run looks
 * the first argument up in a table that also supplies the usage texts, and hands the remaining
 * arguments to the entry's function. CommandLine::Parse sorts such arguments into positionals and
 * options, given the option names to accept, and its accessors read them back. Bad usage is
 * reported by throwing UsageError, which Run turns into a message and a status.
 */
#include "cli.h"
#include "cmd_ledgers.h"
#include "commands.h"
#include "flowmere/version.h"

#include <charconv>
#include <functional>
#include <sstream>

namespace Cli {

namespace {

// One subcommand: the exact word that selects it, the text shown in the help, and the function
// that receives the arguments after that word.
struct Command
{
    const char *name;
    const char *synopsis;
    std::function<int(const std::vector<std::string> &, Streams)> run;
};

// Commands arrive with the subsystems they drive; each adds one entry here.
const std::vector<Command> &Commands()
{
    // The order here is the order of the help. Continuation lines in a synopsis carry their own
    // indentation, since the usage texts print it unchanged.
    static const std::vector<Command> commands = {
        {"new", "new OUT.cfs [--region N] [--date YYYY-MM-DD] [--force]", RunNew},
        {"resave", "resave IN.cfs OUT.cfs", RunResave},
        {"dump", "dump IN.cfs [--no-recalc]", RunDump},
        {"synth", "synth OUT.cfs --scenarios N --companies N --years N --items N [--seed N]",
         RunSynth},
        {"ledgers", "ledgers --package NAME|auto [--sheet NAME|N] FILE", RunLedgers},
        {"statement",
         "statement IN.cfs [--scenario S] [--company C] [--year Y] [--format text|csv|json]\n"
         "            [--cents|--no-cents] [--brackets|--no-brackets] "
         "[--percentage|--no-percentage]",
         RunStatement},
        {"compare",
         "compare CURRENT.cfs BASELINE.cfs [--scenario S] [--company C] [--year Y]\n"
         "            [--bridge [--month M]] [--format text|csv|json]",
         RunCompare},
        {"solve",
         "solve IN.cfs [--scenario S] [--company C] --floor limit|zero|AMOUNT\n"
         "            [--from YEAR MONTH] --lever item KIND INDEX|income|receipt YEAR MONTH\n"
         "            [--format text|json] [-o OUT.cfs]",
         RunSolve},
        {"sensitivity",
         "sensitivity IN.cfs [--scenario S] [--company C] [--percent P] [--from YEAR MONTH]\n"
         "            [--format text|csv|json]",
         RunSensitivity},
        {"import",
         "import IN.cfs --company C --year Y --month P --package NAME --ledger-file F\n"
         "         [--tax-inclusive|--tax-exclusive] [--match \"LEDGER=KIND:INDEX\"]...\n"
         "         [--ignore \"LEDGER\"]... [-o OUT.cfs | --dry-run [--format text|json]]",
         RunImport},
        {"export", "export IN.cfs OUT.xlsx", RunExport},
        {"edit",
         "edit IN.cfs OPERATION... [-o OUT.cfs]\n"
         "         operations: --add-scenario NAME [--weight W] [--copy-from K]\n"
         "           --edit-scenario S --name NAME [--weight W]   --remove-scenario S\n"
         "           --add-company NAME [--copy-from K]   --edit-company C --name NAME\n"
         "           --remove-company C   --add-year [--months N] [--copy prior|blank]\n"
         "           --edit-year Y [--year-number N] [--start-month M] [--months N]\n"
         "           --remove-year Y   --add-item KIND NAME   --remove-item KIND INDEX\n"
         "           --hide-item KIND INDEX [--scenario S|all] [--company C|all] [--year Y|all]\n"
         "           --unhide-item KIND INDEX [same scopes]   --merge-item KIND FROM INTO\n"
         "           --set SCENARIO COMPANY YEAR KIND INDEX FIELD MONTH VALUE",
         RunEdit},
    };
    return commands;
}

} // namespace

// Goes through the arguments once, from left to right. Positionals keep their order, and an option
// in neither set throws UsageError, so a misspelt one is not passed over in silence.
CommandLine CommandLine::Parse(const std::vector<std::string> &args,
                               const std::set<std::string> &valueOptions,
                               const std::set<std::string> &flagOptions)
{
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // A one-letter option ("-o") is known only where a command lists it.
        const bool shortOption = arg.size() == 2 && arg[0] == '-' && arg[1] != '-'
            && (valueOptions.count(arg) || flagOptions.count(arg));
        // Whatever is not a listed short option or "--" with something after it is a positional.
        // That includes "-", a bare "--" and a negative number such as "-5".
        if (!shortOption && (arg.size() < 3 || arg.compare(0, 2, "--") != 0)) {
            if (arg.empty())
                throw UsageError("a file name is empty");
            line.m_positional.push_back(arg);
            continue;
        }
        std::string name = arg;
        std::string value;
        bool hasValue = false;
        // Splits at the first equals sign only, so "--match=Sales=2:0" gives the name "--match"
        // and the value "Sales=2:0".
        if (const auto eq = arg.find('='); eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            hasValue = true;
        }
        if (valueOptions.count(name)) {
            if (!hasValue) {
                if (i + 1 >= args.size())
                    throw UsageError("option " + name + " needs a value");
                // The next argument is taken whatever it looks like, so "--floor -500" works, and
                // the increment keeps it from being read again as an argument of its own.
                value = args[++i];
            }
            // An empty value is refused here only for options that name a file. Elsewhere it is
            // stored, and IntValue rejects it if a number was expected.
            if (value.empty() && (name == "-o" || name == "--output" || name == "--ledger-file"))
                throw UsageError("option " + name + " needs a file name");
            // Values are appended, so an option may be repeated: Values returns all of them in
            // order, Value the last.
            line.m_values[name].push_back(value);
        } else if (flagOptions.count(name) && !hasValue) {
            // The empty string only records that the flag was given, which is what Has looks for.
            // A flag written with "=" does not get here and is reported as unknown.
            line.m_values[name].push_back({});
        } else {
            throw UsageError("unknown option " + arg);
        }
    }
    return line;
}

bool CommandLine::Has(const std::string &option) const
{
    return m_values.count(option) != 0;
}

std::string CommandLine::Value(const std::string &option, const std::string &fallback) const
{
    const auto found = m_values.find(option);
    // back() needs a non-empty list, which holds because Parse creates an entry only to append to
    // it at once.
    return found == m_values.end() ? fallback : found->second.back();
}

std::vector<std::string> CommandLine::Values(const std::string &option) const
{
    const auto found = m_values.find(option);
    return found == m_values.end() ? std::vector<std::string>{} : found->second;
}

long long CommandLine::IntValue(const std::string &option, long long fallback) const
{
    // The fallback stands in for a missing option only; one given with an empty value goes on to
    // the conversion and fails there.
    if (!Has(option))
        return fallback;
    const std::string text = Value(option);
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must take up the whole text: "12x" stops at the x and is refused, as is "+5",
    // because from_chars accepts a minus sign but no plus.
    if (ec != std::errc() || end != text.data() + text.size())
        throw UsageError("option " + option
                         + (ec == std::errc::result_out_of_range ? " is out of range, not \""
                                                                 : " needs a whole number, not \"")
                         + text + "\"");
    return value;
}

long long CommandLine::IntValue(const std::string &option, long long fallback, long long low,
                                long long high) const
{
    // The fallback passes through the same check, so it must itself lie between low and high, both
    // inclusive; otherwise leaving the option out would throw.
    const long long value = IntValue(option, fallback);
    if (value < low || value > high)
        throw UsageError("option " + option + " must be between " + std::to_string(low) + " and "
                         + std::to_string(high) + ", not \"" + Value(option) + "\"");
    return value;
}

std::string UsageText()
{
    std::string text = "usage: flowmere-cli COMMAND [ARGUMENTS]\n"
                       "       flowmere-cli --help | --version\n"
                       "       flowmere-cli COMMAND --help\n\n"
                       "Headless companion of Flowmere Standard.\n\n";
    if (Commands().empty()) {
        text += "No commands are available in this build yet.\n";
    } else {
        text += "Commands:\n";
        for (const auto &command : Commands())
            text += std::string("  ") + command.synopsis + "\n";
    }
    text += "\nExit status: 0 success, 1 the work could not be done, 2 usage error.\n";
    return text;
}

// The usage of one command, or the full text when the name is not in the table.
std::string CommandUsageText(const std::string &name)
{
    for (const auto &command : Commands()) {
        if (name == command.name)
            return std::string("usage: flowmere-cli ") + command.synopsis + "\n";
    }
    return UsageText();
}

// Help and version texts that were asked for go to the output stream with ExitOk; the same usage
// text shown because of a mistake goes to the error stream with ExitUsage.
int Run(const std::vector<std::string> &args, Streams io)
{
    if (args.empty()) {
        io.err << UsageText();
        return ExitUsage;
    }
    const std::string &name = args.front();
    if (name == "--help" || name == "-h" || name == "help") {
        io.out << UsageText();
        return ExitOk;
    }
    if (name == "--version") {
        io.out << "flowmere-cli " << Version::kText << "\n";
        return ExitOk;
    }
    for (const auto &command : Commands()) {
        if (name != command.name)
            continue;
        // Help is recognised only directly after the command's name. Further along it reaches the
        // command as an ordinary argument.
        if (args.size() >= 2 && (args[1] == "--help" || args[1] == "-h")) {
            io.out << CommandUsageText(command.name);
            return ExitOk;
        }
        try {
            // Output is held back until the command has succeeded: no partial documents.
            std::ostringstream buffer;
            // Only the output is buffered. The error stream is passed straight through, so a
            // command's messages appear even when its output is dropped for a status other than
            // ExitOk.
            const int code = command.run({args.begin() + 1, args.end()}, {buffer, io.err});
            if (code == ExitOk)
                io.out << buffer.str();
            return code;
        } catch (const UsageError &e) {
            io.err << "flowmere-cli: " << e.what() << "\n\n" << UsageText();
            return ExitUsage;
        } catch (const CommandError &e) {
            // The subject the exception carries is printed ahead of its message. The usage text is
            // left out, as the command line itself was understood.
            io.err << "flowmere-cli: " << e.subject << ": " << e.what() << "\n";
            return ExitFailed;
        }
    }
    io.err << "flowmere-cli: unknown command \"" << name << "\"\n\n" << UsageText();
    return ExitUsage;
}

} // namespace Cli
