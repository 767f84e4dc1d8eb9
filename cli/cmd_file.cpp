// Commands that make or rewrite data files: new, resave.
#include "commands.h"
#include "fileutil.h"

#include "storage/datafile.h"
#include "storage/newdocument.h"
#include "storage/synthetic.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <limits>

namespace Cli {

namespace {

// The date on the local calendar, not UTC, so near midnight it can differ from the UTC date.
Storage::Date Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, while tm_mday already starts at 1: tm_year 124
    // with tm_mon 0 becomes year 2024, month 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// The month must lie in 1 to 12, as it indexes the table; ParseDate tests that before it calls
// here.
int DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap years only when 400 divides them: 1900 has 28 days in February, 2000
    // has 29.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Exactly YYYY-MM-DD, a real day of the Gregorian calendar from year 1.
Storage::Date ParseDate(const std::string &text)
{
    // Reads a fixed run of digits. Anything else in the run, a sign or a blank included, gives -1,
    // which the range test below refuses.
    const auto number = [&](size_t from, size_t length) {
        int value = 0;
        for (size_t i = from; i < from + length; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    // The length is settled first, so the reads at fixed positions stay inside the text; a
    // misshapen text gives -1 for all three parts.
    const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-';
    const int year = shaped ? number(0, 4) : -1;
    const int month = shaped ? number(5, 2) : -1;
    const int day = shaped ? number(8, 2) : -1;
    // The tests run from left to right, so DaysInMonth sees only a month from 1 to 12.
    // "2023-02-29" fails here because 29 is more than 28.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw UsageError("option --date needs a real date as YYYY-MM-DD, not \"" + text + "\"");
    return {year, month, day};
}

} // namespace

int RunNew(const std::vector<std::string> &args, Streams)
{
    const auto line = CommandLine::Parse(args, {"--region", "--date"}, {"--force"});
    if (line.Positional().size() != 1)
        throw UsageError("new takes one output file");
    const std::string &out = line.Positional()[0];
    const long long region = line.IntValue("--region", 0, 0, Storage::kRegionCount - 1);
    const Storage::Date date = line.Has("--date") ? ParseDate(line.Value("--date")) : Today();
    std::error_code error;
    // exists() follows links and reports a dangling one as absent, so is_symlink() is asked too
    // and such a link is not replaced without --force.
    if (!line.Has("--force")
        && (std::filesystem::exists(out, error) || std::filesystem::is_symlink(out, error)))
        throw CommandError(out, "the file exists already (use --force to replace it)");

    Storage::Document document;
    Storage::NewDocument(document, int(region), date);
    SaveOrFail(document, out);
    return ExitOk;
}

// Nothing is edited or recalculated between the load and the save.
int RunResave(const std::vector<std::string> &args, Streams io)
{
    const auto line = CommandLine::Parse(args, {}, {});
    if (line.Positional().size() != 2)
        throw UsageError("resave takes an input and an output file");
    Storage::Document document = LoadOrFail(line.Positional()[0], io.err);
    const WorkbookLeftAtExit leave(document);
    SaveOrFail(document, line.Positional()[1]);
    return ExitOk;
}

int RunSynth(const std::vector<std::string> &args, Streams)
{
    const auto line = CommandLine::Parse(
        args, {"--scenarios", "--companies", "--years", "--items", "--seed"}, {});
    if (line.Positional().size() != 1)
        throw UsageError("synth takes one output file");
    for (const char *required : {"--scenarios", "--companies", "--years", "--items"}) {
        if (!line.Has(required))
            throw UsageError(std::string("synth needs ") + required);
    }
    Storage::SyntheticShape shape;
    // The low bound doubles as the fallback, which is not reached because the loop above insists
    // on all four options. The cast to int relies on IntValue holding the bounds, the largest
    // being 1000.
    auto count = [&](const char *option, long long low, long long high) {
        return int(line.IntValue(option, low, low, high));
    };
    shape.scenarios = count("--scenarios", 1, 100);
    shape.companies = count("--companies", 1, 100);
    shape.years = count("--years", 1, 50);
    shape.items = count("--items", 0, 1000);
    // The seed alone is optional and falls back to 1, so runs without it share one seed.
    shape.seed = uint64_t(line.IntValue("--seed", 1, 0, std::numeric_limits<long long>::max()));
    Storage::Document document = Storage::SynthesizeWorkbook(shape);
    const WorkbookLeftAtExit leave(document);
    SaveOrFail(document, line.Positional()[0]);
    return ExitOk;
}

} // namespace Cli
