// Commands that make or rewrite data files: new, resave.
#include "commands.h"
#include "fileutil.h"

#include "storage/datafile.h"
#include "storage/newdocument.h"
#include "storage/synthetic.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace Cli {

namespace {

Storage::Date Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

Storage::Date ParseDate(const std::string &text)
{
    int year = 0, month = 0, day = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) != 3 || month < 1
        || month > 12 || day < 1 || day > 31)
        throw UsageError("--date needs a date as YYYY-MM-DD, not \"" + text + "\"");
    return {year, month, day};
}

} // namespace

int RunNew(const std::vector<std::string> &args, Streams)
{
    const auto line = CommandLine::Parse(args, {"--region", "--date"}, {"--force"});
    if (line.Positional().size() != 1)
        throw UsageError("new takes one output file");
    const std::string &out = line.Positional()[0];
    const long long region = line.IntValue("--region", 0);
    const Storage::Date date = line.Has("--date") ? ParseDate(line.Value("--date")) : Today();
    if (!line.Has("--force") && std::filesystem::exists(out))
        throw CommandError(out, "the file exists already (use --force to replace it)");

    Storage::Document document;
    Storage::NewDocument(document, int(region), date);
    SaveOrFail(document, out);
    return ExitOk;
}

int RunResave(const std::vector<std::string> &args, Streams)
{
    const auto line = CommandLine::Parse(args, {}, {});
    if (line.Positional().size() != 2)
        throw UsageError("resave takes an input and an output file");
    Storage::Document document = LoadOrFail(line.Positional()[0]);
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
    auto count = [&](const char *option, long long low, long long high) {
        const long long value = line.IntValue(option, low);
        if (value < low || value > high)
            throw UsageError(std::string(option) + " must be between " + std::to_string(low)
                             + " and " + std::to_string(high));
        return int(value);
    };
    shape.scenarios = count("--scenarios", 1, 100);
    shape.companies = count("--companies", 1, 100);
    shape.years = count("--years", 1, 50);
    shape.items = count("--items", 0, 1000);
    shape.seed = uint64_t(line.IntValue("--seed", 1));
    Storage::Document document = Storage::SynthesizeWorkbook(shape);
    SaveOrFail(document, line.Positional()[0]);
    return ExitOk;
}

} // namespace Cli
