#pragma once

#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace Cli {

/** Exit codes of flowmere-cli. */
enum ExitCode : int { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

/** The arguments are not what the command takes: usage text, exit 2. */
class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/** The work cannot be done: one line "flowmere-cli: SUBJECT: MESSAGE", exit 1. */
class CommandError : public std::runtime_error
{
public:
    CommandError(std::string subject, const std::string &message)
        : std::runtime_error(message)
        , subject(std::move(subject))
    { }
    std::string subject;
};

/** A command's arguments after parsing: positionals, valued options and flags. */
class CommandLine
{
public:
    /**
     * Splits args (without the command name). Options in valueOptions take the next argument
     * ("--year 2" or "--year=2"); those in flagOptions take none; anything else starting with
     * "--" is a usage error. A one-letter option such as "-o" is an option only when listed.
     * Positionals are file names: an empty one is a usage error, as is an empty value of a
     * file option (-o, --output, --ledger-file).
     */
    static CommandLine Parse(const std::vector<std::string> &args,
                             const std::set<std::string> &valueOptions,
                             const std::set<std::string> &flagOptions);

    const std::vector<std::string> &Positional() const { return m_positional; }
    bool Has(const std::string &option) const;
    /** The last value given for option, or fallback. */
    std::string Value(const std::string &option, const std::string &fallback = {}) const;
    /** Every value given for a repeatable option, in order. */
    std::vector<std::string> Values(const std::string &option) const;
    /** The option's value as an integer; a usage error when it is not one or does not fit. */
    long long IntValue(const std::string &option, long long fallback) const;
    /** The same, and a usage error naming the option when the value is outside [low, high]. */
    long long IntValue(const std::string &option, long long fallback, long long low,
                       long long high) const;

private:
    std::vector<std::string> m_positional;
    std::map<std::string, std::vector<std::string>> m_values;
};

struct Streams
{
    std::ostream &out;
    std::ostream &err;
};

/** Runs flowmere-cli with argv[1..] and returns the exit code. */
int Run(const std::vector<std::string> &args, Streams io);

/** The usage text printed on a usage error and by --help. */
std::string UsageText();
/** One command's usage line, printed by COMMAND --help; the whole text for an unknown name. */
std::string CommandUsageText(const std::string &name);

} // namespace Cli
