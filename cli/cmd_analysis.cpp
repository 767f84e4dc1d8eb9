// flowmere-cli solve and sensitivity: what keeps the bank within its limit, and which
// assumptions matter.
#include <algorithm>
#include <charconv>
#include <ctime>
#include <optional>

#include "analysis/goalseek.h"
#include "analysis/sensitivity.h"
#include "commands.h"
#include "csv.h"
#include "fileutil.h"
#include "json.h"
#include "model/cbase.h"
#include "model/cpert.h"
#include "model/modelerror.h"
#include "statement/format.h"

namespace Cli {

namespace {

using Analysis::CalendarMonth;

// Accepts only text that is a decimal integer from its first character to its last. Empty text, a
// leading plus or space, trailing characters and a number that does not fit long long each end in
// a usage error naming what was being parsed.
long long ParseInt(const std::string &text, const std::string &what)
{
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops without an error at the first character it cannot use. For "12x" it yields
    // 12 with end on the x, so only the comparison with the end of the text rejects it.
    if (ec != std::errc() || end != text.data() + text.size())
        throw UsageError(what + " takes an integer, not \"" + text + "\"");
    return value;
}

// Takes an option with several words after it ("--from 2027 3") out of the arguments.
std::optional<std::vector<std::string>> TakeWords(std::vector<std::string> &args,
                                                  const std::string &option, size_t count)
{
    // A repeated option has every occurrence removed and the last one's words win. With no
    // occurrence the result is empty and args stays as it was.
    std::optional<std::vector<std::string>> words;
    for (size_t i = 0; i < args.size();) {
        if (args[i] != option) {
            ++i;
            continue;
        }
        // The last word taken sits at i + count, which must lie inside args. With count 2, "--from
        // 2027 3" has 0 + 2 below its size of 3 and passes, while "--from 2027" has 0 + 2 equal to
        // its size and is refused.
        if (i + count >= args.size())
            throw UsageError("option " + option + " needs " + std::to_string(count) + " values");
        // The words are copied before the erase removes them together with the option. The index
        // stays put afterwards, because the next unread argument has moved into position i.
        words.emplace(args.begin() + long(i) + 1, args.begin() + long(i + count) + 1);
        args.erase(args.begin() + long(i), args.begin() + long(i + count) + 1);
    }
    return words;
}

// Reads words[0] and words[1], so the caller has to pass two words. Both are checked as long long
// first, which makes the casts to int lossless. Months count from 0, so "2027 3" is April 2027.
CalendarMonth ParseMonth(const std::vector<std::string> &words, const std::string &option)
{
    const long long year = ParseInt(words[0], option);
    const long long month = ParseInt(words[1], option);
    if (year < 0 || year > 99999 || month < 0 || month > 11)
        throw UsageError(option + " takes a calendar year and a month 0..11");
    return {int(year), int(month)};
}

// Runs ahead of CommandLine::Parse, which handles options with one value or none and is not told
// about --from. Words left in args would make that call fail with a usage error.
std::optional<CalendarMonth> ParseFrom(std::vector<std::string> &args)
{
    const auto words = TakeWords(args, "--from", 2);
    if (!words)
        return std::nullopt;
    return ParseMonth(*words, "--from");
}

// A percentage with up to two decimals ("10", "-2.5") in hundredths of a percent.
int64_t ParsePercent(const std::string &text, const std::string &option)
{
    const size_t point = text.find('.');
    const std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    // The digit check on the fraction is needed because ParseInt alone would accept a minus sign
    // there, as in "1.-5". An empty fraction passes, so "10." means the same as "10", but ".5" is
    // refused for its missing whole part.
    if (fraction.size() > 2 || whole.empty() || whole == "-"
        || fraction.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError(option + " takes a percentage with up to two decimals, not \"" + text
                         + "\"");
    // Padding on the right gives the digits their place value: "5" becomes "50", so 2.5 counts as
    // 2 percent and 50 hundredths, not 2 percent and 5.
    fraction.resize(2, '0');
    const long long units = ParseInt(whole, option);
    // Checked before the multiplication by 100, so the product stays small. Callers narrow the
    // range further where they need to.
    if (units < -100000 || units > 100000)
        throw UsageError(option + " is out of range");
    const int64_t hundredths = units * 100;
    const int64_t part = ParseInt(fraction, option);
    // The sign comes from the text and not from units, since "-0.5" parses its whole part to 0 and
    // would lose the minus. There the result is 0 - 50 = -50; "-2.5" gives -200 - 50 = -250.
    return text[0] == '-' ? hundredths - part : hundredths + part;
}

// The reverse of ParsePercent, with an explicit sign and two decimals: 250 becomes "+2.50 %" and
// -5 becomes "-0.05 %". Zero gets a plus. The sign is split off first so that the division and
// remainder work on a non-negative number.
std::string PercentText(int64_t hundredths)
{
    const int64_t size = hundredths < 0 ? -hundredths : hundredths;
    std::string fraction = std::to_string(size % 100);
    // A remainder below 10 has one digit and needs a zero in front, or 5 hundredths would read as
    // 0.5 instead of 0.05.
    if (fraction.size() < 2)
        fraction.insert(0, "0");
    return std::string(hundredths < 0 ? "-" : "+") + std::to_string(size / 100) + "." + fraction
        + " %";
}

// Carries the workbook's cents and brackets settings to the text and CSV output. JSON output
// bypasses it and writes plain integers.
struct Display
{
    bool cents = true;
    bool brackets = true;
    std::string Amount(int64_t amount) const
    {
        // Zero is spelled out here and does not go through FormatAmount. Trailing blanks are then
        // cut from the result, so that callers can do their own column padding.
        std::string text =
            amount == 0 ? (cents ? "0.00" : "0") : Statement::FormatAmount(amount, cents, brackets);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    }
};

void WriteMonth(JsonWriter &json, CalendarMonth month)
{
    json.BeginObject().Key("year").Int(month.year).Key("month").Int(month.month).EndObject();
}

// Any word other than limit and zero has to be an integer amount in cents. It may be negative:
// "-50000" sets the floor at minus 500.00.
Analysis::Floor ParseFloor(const std::string &text)
{
    if (text == "limit")
        return {Analysis::Floor::Type::Limit, 0};
    if (text == "zero")
        return {Analysis::Floor::Type::Zero, 0};
    return {Analysis::Floor::Type::Amount, ParseInt(text, "--floor")};
}

// Removes the first --lever and its words from args, so it has to run before CommandLine::Parse.
// The number of words depends on the type: income takes none, item and receipt take two. A second
// --lever stays in args and is then refused there as an unlisted option.
Analysis::Lever ParseLever(std::vector<std::string> &args)
{
    // The bound keeps args[i + 1] readable. A --lever that is the very last argument is therefore
    // not found, and the call ends in the error that solve needs one.
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] != "--lever")
            continue;
        const std::string type = args[i + 1];
        if (type == "income") {
            args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
            return {Analysis::Lever::Type::Income, 0, 0, {}};
        }
        if (type != "item" && type != "receipt")
            throw UsageError("--lever is item KIND INDEX, income or receipt YEAR MONTH");
        if (i + 3 >= args.size())
            throw UsageError("--lever " + type + " needs two values");
        const std::vector<std::string> words{args[i + 2], args[i + 3]};
        // Four entries go: the option, the type and its two values. They were copied into words
        // just before, as the erase shifts later arguments into their places.
        args.erase(args.begin() + long(i), args.begin() + long(i) + 4);
        if (type == "receipt")
            return {Analysis::Lever::Type::Receipt, 0, 0, ParseMonth(words, "--lever receipt")};
        const long long kind = ParseInt(words[0], "--lever item");
        const long long index = ParseInt(words[1], "--lever item");
        if (kind < 0 || kind > 6 || index < 0 || index > INT32_MAX)
            throw UsageError("--lever item takes a kind 0..6 and an item index");
        return {Analysis::Lever::Type::Item, int(kind), int(index), {}};
    }
    throw UsageError("solve needs --lever");
}

// Falls back to text when the option is absent. The search compares a std::string with each C
// string, so it matches by content and not by pointer. The error lists the formats the calling
// command passed in.
std::string FormatOption(const CommandLine &line, std::initializer_list<const char *> formats)
{
    const std::string format = line.Value("--format", "text");
    if (std::find(formats.begin(), formats.end(), format) == formats.end()) {
        std::string list;
        for (const char *f : formats)
            list += (list.empty() ? "" : ", ") + std::string(f);
        throw UsageError("--format is " + list + ", not \"" + format + "\"");
    }
    return format;
}

} // namespace

int RunSolve(const std::vector<std::string> &arguments, Streams io)
{
    std::vector<std::string> args = arguments;
    Analysis::GoalSeekRequest request;
    // The multi-word options come out of the private copy of the arguments first; what remains
    // fits the one-value rule of CommandLine::Parse.
    request.from = ParseFrom(args);
    request.lever = ParseLever(args);
    const auto line =
        CommandLine::Parse(args, {"--scenario", "--company", "--floor", "--format", "-o"}, {});
    if (line.Positional().size() != 1)
        throw UsageError("solve takes one data file");
    if (!line.Has("--floor"))
        throw UsageError("solve needs --floor limit, zero or an amount in cents");
    const std::string format = FormatOption(line, {"text", "json"});
    // The bounds are what make the narrowing to int lossless: a larger number is a usage error
    // instead of a wrapped index.
    request.scenario = int(line.IntValue("--scenario", 0, -1, INT32_MAX));
    request.company = int(line.IntValue("--company", 0, -1, INT32_MAX));
    request.floor = ParseFloor(line.Value("--floor"));

    const std::string &path = line.Positional()[0];
    Storage::Document document = LoadOrFail(path, io.err);
    Database::CPERT &root = *document.root;
    root.Recalculate();
    Analysis::GoalSeekResult result;
    try {
        result = Analysis::GoalSeek(root, request);
    } catch (const Analysis::AnalysisError &error) {
        throw CommandError(path, error.what());
    } catch (const Database::ModelError &error) {
        throw CommandError(path, error.what());
    }
    // Decides the unit of result.change throughout the rest of the function: hundredths of a
    // percent when true, cents otherwise.
    const bool percent = request.lever.InPercent();
    if (line.Has("-o")) {
        // With -o, an unreachable floor is a failure and no file is written. Without -o the same
        // outcome is an ordinary answer, reported below with exit code 0.
        if (!result.met)
            throw CommandError(line.Value("-o"), Analysis::kNoChangeText);
        // When no change is needed the document is still saved under the new name, but neither the
        // lever nor the modification time is touched. The start month is handed on only for levers
        // measured in percent.
        if (result.change != 0) {
            Analysis::ApplyLever(root, request.scenario, request.company, request.lever,
                                 percent ? request.from : std::nullopt, result.change);
            document.lastModified = int64_t(std::time(nullptr));
        }
        SaveOrFail(document, line.Value("-o"));
    }

    // JSON always has the same keys, whether or not the floor was met. A percentage change is
    // divided down from hundredths, so 250 is written as 2.5, while a change in cents stays an
    // integer.
    if (format == "json") {
        JsonWriter json(io.out);
        json.BeginObject().Key("met").Bool(result.met).Key("change");
        if (percent)
            json.Double(double(result.change) / 100.0);
        else
            json.Int(result.change);
        json.Key("unit")
            .String(percent ? "percent" : "cents")
            .Key("lowestBefore")
            .Int(result.lowestBefore.amount)
            .Key("lowestAfter")
            .Int(result.lowestAfter.amount)
            .Key("month");
        WriteMonth(json, result.lowestAfter.month);
        json.Key("text").String(result.met ? "" : Analysis::kNoChangeText).EndObject();
        io.out << "\n";
        return ExitOk;
    }
    const Display display{root.showCents != 0, root.showBrackets != 0};
    const auto lowest = [&](const Statement::LowestBalance &l) {
        return display.Amount(l.amount) + " in " + Statement::CalendarMonthText(l.month);
    };
    if (!result.met) {
        io.out << Analysis::kNoChangeText << "\n";
    } else if (result.change == 0) {
        io.out << "No change needed: the floor is kept as it stands\n";
    } else {
        io.out << "Smallest change: "
               << (percent ? PercentText(result.change) : display.Amount(result.change)) << "\n";
    }
    io.out << "Lowest bank balance before: " << lowest(result.lowestBefore) << "\n";
    // The balance after the change is shown only when a change that keeps the floor was found.
    if (result.met)
        io.out << "Lowest bank balance after: " << lowest(result.lowestAfter) << "\n";
    return ExitOk;
}

int RunSensitivity(const std::vector<std::string> &arguments, Streams io)
{
    std::vector<std::string> args = arguments;
    Analysis::SensitivityRequest request;
    request.from = ParseFrom(args);
    const auto line =
        CommandLine::Parse(args, {"--scenario", "--company", "--percent", "--format"}, {});
    if (line.Positional().size() != 1)
        throw UsageError("sensitivity takes one data file");
    const std::string format = FormatOption(line, {"text", "csv", "json"});
    request.scenario = int(line.IntValue("--scenario", 0, -1, INT32_MAX));
    request.company = int(line.IntValue("--company", 0, -1, INT32_MAX));
    // The default "10" becomes 1000 hundredths. ParsePercent allows zero, negative and larger
    // values, so the check that follows narrows the result to 1..10000, that is 0.01 to 100
    // percent.
    request.percent = ParsePercent(line.Value("--percent", "10"), "--percent");
    if (request.percent <= 0 || request.percent > 10000)
        throw UsageError("--percent is above 0 and at most 100");

    const std::string &path = line.Positional()[0];
    Storage::Document document = LoadOrFail(path, io.err);
    Database::CPERT &root = *document.root;
    // Both commands recalculate the loaded workbook before the analysis reads it.
    root.Recalculate();
    Analysis::Sensitivity result;
    try {
        result = Analysis::FindSensitivity(root, request);
    } catch (const Analysis::AnalysisError &error) {
        throw CommandError(path, error.what());
    } catch (const Database::ModelError &error) {
        throw CommandError(path, error.what());
    }

    if (format == "json") {
        JsonWriter json(io.out);
        json.BeginObject()
            .Key("percent")
            .Double(double(result.percent) / 100.0)
            .Key("base")
            .BeginObject()
            .Key("lowest")
            .Int(result.baseLowest)
            .Key("last")
            .Int(result.baseLast)
            .EndObject()
            .Key("rows")
            .BeginArray();
        for (const Analysis::SensitivityRow &row : result.rows) {
            json.BeginObject()
                .Key("kind")
                .Int(row.kind)
                .Key("index")
                .Int(row.index)
                .Key("name")
                .String(row.name)
                .Key("lowestDown")
                .Int(row.lowestDown)
                .Key("lowestUp")
                .Int(row.lowestUp)
                .Key("lastDown")
                .Int(row.lastDown)
                .Key("lastUp")
                .Int(row.lastUp)
                .EndObject();
        }
        json.EndArray().EndObject();
        io.out << "\n";
        return ExitOk;
    }

    const Display display{root.showCents != 0, root.showBrackets != 0};
    // Drops the leading plus so that the headings can put their own sign in front: 1000 gives
    // "10.00 %", and the columns read "Lowest -10.00 %" and "Lowest +10.00 %".
    const std::string p = PercentText(result.percent).substr(1);
    // One table serves CSV and aligned text. Each row has the same seven cells as the heading row,
    // which the width calculation relies on when it indexes by column.
    std::vector<std::vector<std::string>> table;
    table.push_back(
        {"Kind", "Index", "Item", "Lowest -" + p, "Lowest +" + p, "Last -" + p, "Last +" + p});
    for (const Analysis::SensitivityRow &row : result.rows) {
        table.push_back({std::to_string(row.kind), std::to_string(row.index),
                         Database::ToUtf8(row.name), display.Amount(row.lowestDown),
                         display.Amount(row.lowestUp), display.Amount(row.lastDown),
                         display.Amount(row.lastUp)});
    }
    if (format == "csv") {
        for (const auto &cells : table) {
            for (size_t c = 0; c < cells.size(); ++c)
                io.out << (c ? "," : "") << CsvField(cells[c]);
            io.out << "\r\n";
        }
        return ExitOk;
    }
    io.out << "Lowest bank balance: " << display.Amount(result.baseLowest)
           << "; last closing balance: " << display.Amount(result.baseLast) << "\n\n";
    std::vector<size_t> widths(table.front().size(), 0);
    for (const auto &cells : table) {
        for (size_t c = 0; c < cells.size(); ++c)
            widths[c] = std::max(widths[c], cells[c].size());
    }
    for (const auto &cells : table) {
        std::string text;
        for (size_t c = 0; c < cells.size(); ++c) {
            const std::string pad(widths[c] - cells[c].size(), ' ');
            // Only the item name in column 2 is left-aligned; the numbers are padded on the left
            // so that their last digits line up.
            text += (c ? "  " : "") + (c == 2 ? cells[c] + pad : pad + cells[c]);
        }
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        io.out << text << "\n";
    }
    return ExitOk;
}

} // namespace Cli
