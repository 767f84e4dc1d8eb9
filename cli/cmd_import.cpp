// flowmere-cli import: posts one month of an accounting package's export, as the importer does.
#include "commands.h"
#include "fileutil.h"
#include "importpreviewout.h"
#include "json.h"

#include "archive/archive.h"
#include "import/importpreview.h"
#include "import/importsession.h"
#include "import/posting.h"
#include "model/modelerror.h"

#include <charconv>
#include <filesystem>
#include <set>
#include <sstream>

namespace Cli {

namespace {

// One --match option, parsed before the workbook is loaded and applied once the session is open
// and the file read.
struct GivenMatching
{
    std::string text; // as given, for messages
    BaseStruct::String ledger;
    // Kind and index are only known to be numbers at this point; session.Match decides later
    // whether the year has such an item.
    int kind = 0;
    int index = 0;
};

// The whole text must be one number. Empty text, a leading blank or plus sign, trailing characters
// as in "12x" and a value too large for int all fail; a minus sign is accepted.
bool ParseInt(std::string_view text, int &value)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// "LEDGER=KIND:INDEX"; the ledger name may itself hold "=", the item part never does.
GivenMatching ParseMatching(const std::string &text)
{
    GivenMatching given;
    given.text = text;
    // The last "=" divides the two parts, and the colon is looked for only after it, so a ledger
    // name may hold either sign: "Tax: A=B=3:5" gives ledger "Tax: A=B", kind 3, index 5.
    const size_t eq = text.rfind('=');
    const size_t colon = eq == std::string::npos ? eq : text.find(':', eq);
    // The position tests come first, because the substr calls after them need both positions to be
    // real. A text that starts with its only "=" has no ledger name and is refused.
    if (eq == std::string::npos || eq == 0 || colon == std::string::npos
        || !ParseInt(std::string_view(text).substr(eq + 1, colon - eq - 1), given.kind)
        || !ParseInt(std::string_view(text).substr(colon + 1), given.index))
        throw UsageError("--match needs \"LEDGER=KIND:INDEX\", not \"" + text + "\"");
    given.ledger = BaseStruct::String(text.substr(0, eq));
    return given;
}

std::string Shown(const BaseStruct::String &name)
{
    return Database::ToUtf8(name.WideText());
}

} // namespace

// Works in stages: check the options, load the workbook, open a session on the year, read the
// ledger file into it, apply matchings and ignores, then preview or post. A fault at any stage
// throws before SaveOrFail is reached, so a half-done import is not written out.
int RunImport(const std::vector<std::string> &args, Streams io)
{
    const auto line =
        CommandLine::Parse(args,
                           {"--company", "--year", "--month", "--package", "--ledger-file",
                            "--match", "--ignore", "-o", "--output", "--format"},
                           {"--tax-inclusive", "--tax-exclusive", "--dry-run"});
    if (line.Positional().size() != 1)
        throw UsageError("import takes one data file");
    for (const char *required : {"--month", "--package", "--ledger-file"}) {
        if (!line.Has(required))
            throw UsageError(std::string("import needs ") + required);
    }
    if (line.Has("--tax-inclusive") && line.Has("--tax-exclusive"))
        throw UsageError("give either --tax-inclusive or --tax-exclusive");
    const bool dryRun = line.Has("--dry-run");
    const std::string output = line.Value("--format", "text");
    if (line.Has("--format") && !dryRun)
        throw UsageError("--format is for --dry-run");
    if (output != "text" && output != "json")
        throw UsageError("--format is text or json, not \"" + output + "\"");
    if (dryRun && (line.Has("-o") || line.Has("--output")))
        throw UsageError("--dry-run writes nothing: leave out -o");
    // Only parsed here; the ranges depend on the workbook and are tested after it is loaded.
    const long long company = line.IntValue("--company", 0);
    const long long year = line.IntValue("--year", 0);
    const long long month = line.IntValue("--month", 0);

    const std::string packageName = line.Value("--package");
    const auto format = FlowmereImportLib::FormatForPackage(packageName);
    if (!format)
        throw UsageError("unknown package \"" + packageName + "\"");
    if (*format == FlowmereImportLib::ImportFormat::BankLink && line.Has("--tax-inclusive"))
        throw UsageError("BankLink figures are always imported tax-exclusive");

    std::vector<GivenMatching> matches;
    // Ledger names from --match, kept so that the loop over --ignore can refuse a name given to
    // both.
    std::set<std::string> matched;
    for (const std::string &text : line.Values("--match")) {
        matches.push_back(ParseMatching(text));
        matched.insert(matches.back().ledger.Str());
    }
    const std::vector<std::string> ignores = line.Values("--ignore");
    for (const std::string &name : ignores) {
        if (matched.count(name))
            throw UsageError("ledger \"" + name + "\" is both matched and ignored");
    }

    const std::string &in = line.Positional()[0];
    // -o wins over --output, and with neither the input file itself is rewritten.
    const std::string out = line.Has("-o") ? line.Value("-o") : line.Value("--output", in);
    const std::string ledgerFile = line.Value("--ledger-file");

    Storage::Document document = LoadOrFail(in, io.err);
    const WorkbookLeftAtExit leave(document);
    Database::CPERT &root = *document.root;
    // Compared as long long, before the casts to int below, so a huge number cannot wrap round to
    // a valid one. The consolidated -1 that the statement command takes is refused here.
    if (company < 0 || company >= root.CompanyCount())
        throw CommandError(in, "there is no company " + std::to_string(company));
    if (year < 0 || year >= root.YearCount())
        throw CommandError(in, "there is no year " + std::to_string(year));

    Import::ImportSession session;
    try {
        // A ModelError is turned into a CommandError so that the message names the input file.
        session = Import::ImportSession::Open(root, int(company), int(year));
    } catch (const Database::ModelError &e) {
        throw CommandError(in, e.Text());
    }
    // The month is a position in the list of the opened year, counted from 0, and not a calendar
    // month; hence it can be tested only once the session exists. With 12 texts the last valid
    // position is 11.
    if (month < 0 || month >= (long long)session.MonthTexts().size())
        throw CommandError(
            in, "year " + std::to_string(year) + " has no month position " + std::to_string(month));
    session.SelectMonth(int(month));

    // SelectFormat takes a position in this list, not the format itself, so the chosen format is
    // looked up first.
    const auto entries = Import::ImportSession::FormatEntries();
    for (size_t entry = 0; entry < entries.size(); ++entry) {
        if (entries[entry] == *format)
            session.SelectFormat(int(entry));
    }
    // With neither option the session keeps the tax choice it already has.
    if (line.Has("--tax-inclusive"))
        session.SetTaxChoice(Import::TaxChoice::Inclusive);
    else if (line.Has("--tax-exclusive"))
        session.SetTaxChoice(Import::TaxChoice::Exclusive);

    // Read here, by the name's own bytes (which need not be UTF-8), for a clearer line about
    // the file; the importer says the same for every fault. The remembered path is for show.
    const std::string bytes = ReadLedgerFileOrFail(ledgerFile);
    // With the error code the call does not throw; on failure it returns an empty path, and the
    // name as given is used instead.
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(ledgerFile, ignored);
    session.SetPath(Database::FromUtf8(absolute.empty() ? ledgerFile : absolute.string()));
    if (!session.LoadBytes(bytes))
        throw CommandError(ledgerFile, ToUtf8(session.LoadError()));
    // A month of zeros from a file that holds nothing is never what was meant.
    if (session.Ledgers()->empty())
        throw CommandError(ledgerFile, "the file has no ledgers; nothing was imported");

    const auto inFile = [&](const BaseStruct::String &name) {
        for (const Import::ImportLedger &ledger : *session.Ledgers()) {
            if (ledger.name == name)
                return true;
        }
        return false;
    };
    // An item the year lacks stops the command, while a ledger the file lacks only earns a
    // warning, since its matching is kept all the same.
    for (const GivenMatching &given : matches) {
        if (!session.Match(given.ledger, Import::MakeKey(given.kind, given.index, 0))) {
            throw CommandError("--match " + given.text,
                               "the year has no item " + std::to_string(given.index) + " of kind "
                                   + std::to_string(given.kind));
        }
        if (!inFile(given.ledger))
            io.err << "flowmere-cli: warning: the file has no ledger \"" << Shown(given.ledger)
                   << "\"; its matching is remembered\n";
    }
    for (const std::string &name : ignores)
        session.Ignore(BaseStruct::String(name));

    if (dryRun) {
        const auto preview = Import::PreviewImport(root, int(company), session);
        if (!preview) {
            // Posted into a copy once more, to say which of the two it was.
            const auto copy = Import::CopyWorkbook(root);
            // The handler is left empty because only the status is wanted from this second
            // posting, and its changes stay in the copy.
            const bool beyond = Import::ImportIntoMonth(*copy, int(company), session.Outcome(), {})
                == Import::kPostingBeyondLimit;
            throw CommandError(in,
                               beyond ? Archive::kMoneyLimitMessage : "the month cannot be posted");
        }
        // Whole, or not at all: nothing reaches the output before the preview is complete.
        std::ostringstream text;
        if (output == "json")
            WritePreviewJson(text, *preview, int(company), int(year),
                             session.GetTaxChoice() == Import::TaxChoice::Inclusive);
        else
            WritePreviewText(text, *preview);
        io.out << text.str();
        return ExitOk;
    }

    // Unmatched amounts do not stop the import. They are reported ahead of the posting, so the
    // warnings appear even if the posting then fails.
    for (const Import::ImportLedger &ledger : session.UnmatchedLedgers()) {
        io.err << "flowmere-cli: warning: unmatched amount " << Shown(ledger.amount.Format())
               << " in ledger \"" << Shown(ledger.name) << "\"\n";
    }

    // Posting works on the loaded workbook in memory. Both failure tests below must stay ahead of
    // SaveOrFail, or a month that was refused could reach the file; the money limit is tested
    // first because it has a message of its own.
    const int status = Import::ImportIntoMonth(
        root, int(company), session.Outcome(), [&](const std::u16string &message) {
            io.err << "flowmere-cli: warning: " << Database::ToUtf8(message) << "\n";
        });
    if (status == Import::kPostingBeyondLimit)
        throw CommandError(in, Archive::kMoneyLimitMessage);
    if (status != 0)
        throw CommandError(in, "the month cannot be posted");
    SaveOrFail(document, out);
    return ExitOk;
}

} // namespace Cli
