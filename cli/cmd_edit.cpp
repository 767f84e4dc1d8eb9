// flowmere-cli edit: the desktop program's editing commands, applied in order, all or nothing.
#include "commands.h"
#include "fileutil.h"

#include "archive/archive.h"
#include "model/edit/editcommands.h"
#include "model/items.h"
#include "model/workbook.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <limits>
#include <map>
#include <optional>

namespace Cli {

namespace {

// One operation as given: its name, its fixed arguments and its options.
struct Operation
{
    // Includes the leading dashes and is one of the keys of Grammars(), such as "--add-year".
    std::string name;
    // Parse fills this with exactly the number of words the grammar asks for, so later code
    // indexes it without checking its size.
    std::vector<std::string> args;
    // Keyed by the option with its dashes. Values stay text until CheckForm and Apply convert
    // them.
    std::map<std::string, std::string> options;
    std::string text; // as given, for messages

    bool Has(const std::string &option) const { return options.count(option) != 0; }
};

// What Parse may take after an operation's name: a fixed number of words, then any of the listed
// options.
struct Grammar
{
    size_t args;
    std::vector<std::string> options;
};

// Parse recognises an operation by finding its name here. A new operation also needs a branch in
// Apply, which treats whatever is left at its end as --set, and one in CheckForm unless all its
// arguments are whole numbers.
const std::map<std::string, Grammar> &Grammars()
{
    // Built once, on the first call. Parse holds an iterator into the table across further work,
    // so it must stay the same object and be returned by reference.
    static const std::map<std::string, Grammar> grammars = {
        {"--add-scenario", {1, {"--weight", "--copy-from"}}},
        {"--edit-scenario", {1, {"--name", "--weight"}}},
        {"--remove-scenario", {1, {}}},
        {"--add-company", {1, {"--copy-from"}}},
        {"--edit-company", {1, {"--name"}}},
        {"--remove-company", {1, {}}},
        {"--add-year", {0, {"--months", "--copy"}}},
        {"--edit-year", {1, {"--year-number", "--start-month", "--months"}}},
        {"--remove-year", {1, {}}},
        {"--add-item", {2, {}}},
        {"--remove-item", {2, {}}},
        {"--hide-item", {2, {"--scenario", "--company", "--year"}}},
        {"--unhide-item", {2, {"--scenario", "--company", "--year"}}},
        {"--merge-item", {3, {}}},
        {"--set", {8, {}}},
    };
    return grammars;
}

// A whole number of type T written exactly, or a usage error naming what it was for.
template<class T>
T ToNumber(const std::string &text, const std::string &what)
{
    T value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" reads 12 but leaves end
    // before the x and is refused. A value outside the range of T sets ec. Leading spaces and a
    // plus sign are refused too.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        throw UsageError(what + " needs a whole number, not \"" + text + "\"");
    return value;
}

int ToInt(const std::string &text, const std::string &what)
{
    return ToNumber<int>(text, what);
}

// A figure to store: a whole number, nothing when it is too large for any int64 (refused
// later with the amount limit, like any other figure beyond it).
std::optional<long long> ToFigure(const std::string &text, const std::string &what)
{
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Out of range with all the text consumed means a well-formed number that is just too big:
    // twenty nines give nullopt. The same digits followed by "x" leave end short of the text's end
    // and fall through to the usage error.
    if (ec == std::errc::result_out_of_range && end == text.data() + text.size())
        return std::nullopt;
    // Parses the text a second time so that malformed input gets the same message as any other
    // number.
    return ToNumber<long long>(text, what);
}

// The command line after Parse: in is not empty, and operations holds at least one entry in the
// order given.
struct Parsed
{
    std::string in;
    // Empty when no output was named; RunEdit then writes back to the input path.
    std::optional<std::string> out;
    std::vector<Operation> operations;
};

// Reads the words once from left to right. Each round of the loop takes an output option, the data
// file, or an operation with all its arguments and options, and moves i past what it used.
Parsed Parse(const std::vector<std::string> &args)
{
    Parsed parsed;
    for (size_t i = 0; i < args.size();) {
        std::string arg = args[i];
        std::string inlineValue;
        bool hasInline = false;
        // Only words starting with "--" are split at "=", so a file name like a=b stays whole. The
        // split works on a copy, which leaves args[i] complete for the error message.
        if (arg.rfind("--", 0) == 0) {
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                hasInline = true;
            }
        }
        // May stand before, between or after operations; if given more than once, the last one
        // counts. Inside an operation's fixed arguments the same word would be taken as an
        // argument.
        if (arg == "-o" || arg == "--output") {
            if (!hasInline && i + 1 >= args.size())
                throw UsageError("option " + arg + " needs a value");
            parsed.out = hasInline ? inlineValue : args[i + 1];
            i += hasInline ? 1 : 2;
            continue;
        }
        const auto grammar = Grammars().find(arg);
        if (grammar == Grammars().end()) {
            // A lone "-" passes this test and is taken as the data file; a longer word starting
            // with a dash is an error.
            if (arg.size() > 1 && arg[0] == '-')
                throw UsageError("unknown operation or option " + args[i]);
            if (!parsed.in.empty())
                throw UsageError("edit takes one data file, then operations");
            parsed.in = arg;
            ++i;
            continue;
        }
        if (hasInline)
            throw UsageError(arg + " takes its arguments as separate words");
        Operation op;
        op.name = arg;
        op.text = arg;
        ++i;
        // The words are taken whatever they look like, so a negative number or a name starting
        // with dashes can be an argument.
        for (size_t a = 0; a < grammar->second.args; ++a, ++i) {
            if (i >= args.size())
                throw UsageError(arg + " needs " + std::to_string(grammar->second.args)
                                 + " argument(s)");
            op.args.push_back(args[i]);
            op.text += " " + args[i];
        }
        // The operation's options follow it, in any order.
        while (i < args.size()) {
            std::string name = args[i];
            std::string value;
            bool inlined = false;
            if (const auto eq = name.find('=');
                name.rfind("--", 0) == 0 && eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                inlined = true;
            }
            const auto &allowed = grammar->second.options;
            // The first word that is not an option of this operation ends it, and i stays on that
            // word for the outer loop. After --add-company, for example, --weight stops here and
            // is then reported as unknown.
            if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
                break;
            if (!inlined) {
                if (i + 1 >= args.size())
                    throw UsageError("option " + name + " needs a value");
                value = args[i + 1];
            }
            if (op.Has(name))
                throw UsageError(arg + " takes " + name + " once");
            op.options[name] = value;
            // Both spellings end up alike in messages: --weight=2 is shown as "--weight 2".
            op.text += " " + name + " " + value;
            i += inlined ? 1 : 2;
        }
        parsed.operations.push_back(std::move(op));
    }
    // Tested only after the loop, because the data file may come after the operations.
    if (parsed.in.empty())
        throw UsageError("edit needs a data file");
    if (parsed.operations.empty())
        throw UsageError("edit needs at least one operation");
    return parsed;
}

// A scope option: "all", or an index (default 0).
std::pair<int, bool> Scope(const Operation &op, const std::string &option, int allIndex)
{
    // Returns the index and whether the scope is "all". With Apply's allIndex of -1, "--company
    // all" gives {-1, true}, "--company 3" gives {3, false}, and no option gives {0, false}.
    if (!op.Has(option))
        return {0, false};
    const std::string &value = op.options.at(option);
    if (value == "all")
        return {allIndex, true};
    return {ToInt(value, option), false};
}

// Checks every argument's form before anything runs, so a bad command line changes nothing.
void CheckForm(const Operation &op)
{
    // Only the form is checked, since no document is loaded yet; whether an index exists is
    // settled when the operation runs. The results of the conversions are dropped, and a bad one
    // throws UsageError.
    const std::string &n = op.name;
    if (n == "--add-scenario" || n == "--add-company") {
        for (const char *option : {"--weight", "--copy-from"}) {
            if (op.Has(option))
                ToInt(op.options.at(option), option);
        }
    } else if (n == "--edit-scenario" || n == "--edit-company") {
        ToInt(op.args[0], n);
        // Apply reads --name with at(), so it has to be present by then.
        if (!op.Has("--name"))
            throw UsageError(n + " needs --name");
        if (op.Has("--weight"))
            ToInt(op.options.at("--weight"), "--weight");
    } else if (n == "--add-year") {
        if (op.Has("--months"))
            ToInt(op.options.at("--months"), "--months");
        if (op.Has("--copy") && op.options.at("--copy") != "prior"
            && op.options.at("--copy") != "blank")
            throw UsageError("--copy takes prior or blank");
    } else if (n == "--edit-year") {
        ToInt(op.args[0], n);
        for (const char *option : {"--year-number", "--start-month", "--months"}) {
            if (op.Has(option))
                ToInt(op.options.at(option), option);
        }
    } else if (n == "--add-item") {
        ToInt(op.args[0], n);
    } else if (n == "--hide-item" || n == "--unhide-item") {
        ToInt(op.args[0], n);
        ToInt(op.args[1], n);
        // Called only for its check of the value, so the allIndex passed here does not matter.
        for (const char *option : {"--scenario", "--company", "--year"})
            Scope(op, option, 0);
    } else if (n == "--set") {
        for (size_t a = 0; a < op.args.size(); ++a) {
            // Argument 5 is the field name. Its validity depends on the type of item addressed, so
            // SetField judges it.
            if (a == 5)
                continue;
            // The figure is 64-bit. One too large even for that passes here and is refused by
            // SetField with the amount limit.
            if (a == 7)
                ToFigure(op.args[a], n);
            else
                ToInt(op.args[a], n);
        }
    } else {
        // Covers the remove operations and --merge-item, whose arguments are all whole numbers.
        for (const std::string &arg : op.args)
            ToInt(arg, n);
    }
}

Edit::Outcome Refusal(std::string why)
{
    Edit::Outcome out;
    out.status = Edit::Outcome::Status::Refused;
    out.message = std::move(why);
    return out;
}

// The amount limit, with the same limit in cents as VALUE takes it.
std::string LimitText()
{
    const std::string cents = std::to_string(Archive::kMoneyLimit);
    return std::string(Archive::kMoneyLimitMessage) + " (VALUE in cents: -" + cents + " to " + cents
        + ")";
}

// Finds the item, picks the storage for the named field, checks month and amount, and only then
// writes, so a refused operation leaves the figure as it was. The arguments are scenario, company,
// year, kind, index, field, month and value.
Edit::Outcome SetField(Database::CPERT &root, const Operation &op)
{
    Edit::Outcome out;
    auto refuse = [&out](std::string why) {
        out.status = Edit::Outcome::Status::Refused;
        out.message = std::move(why);
        return out;
    };
    const int scenario = ToInt(op.args[0], "--set");
    const int company = ToInt(op.args[1], "--set");
    const int year = ToInt(op.args[2], "--set");
    const int kind = ToInt(op.args[3], "--set");
    const int index = ToInt(op.args[4], "--set");
    const std::string &field = op.args[5];
    const int month = ToInt(op.args[6], "--set");
    const std::optional<long long> value = ToFigure(op.args[7], "--set");
    // Apply itself passes -1 to GetScenario and GetCompany, so a negative index is refused here
    // and not left to the lookup.
    if (scenario < 0 || company < 0)
        return refuse("figures are typed at a real scenario and company");
    Database::ModelAddress address;
    address.tabView = 0;
    address.scenario = scenario;
    address.company = company;
    address.year = year;
    address.kind = kind;
    address.item = index;
    Database::CBase *found = nullptr;
    // A failed lookup becomes a refusal, which lets RunEdit report it together with the
    // operation's text.
    try {
        found = &root.ResolveAddress(address);
    } catch (const Database::ModelError &e) {
        return refuse(e.Text());
    }
    auto *item = dynamic_cast<Item::CBaseItem *>(found);
    // At most one of these two pointers gets set: single for an opening balance, array for a
    // monthly series. Both still null after the branches means the item has no such input field.
    int64_t *single = nullptr;
    Item::MonthArray *array = nullptr;
    // A CItem of a kind above kCapitalPayment fails this condition and goes on to the later
    // branches.
    if (auto *line = Item::ItemCast<Item::CItem>(item); line && kind <= Item::kCapitalPayment) {
        // The pointers lead into the item itself, so the write at the end changes the document.
        // Names not listed, such as basis, cannot be set even though dump shows them.
        const std::map<std::string, Item::MonthArray *> fields = {
            {"expected", &line->expected},
            {"actual", &line->actual},
            {"percentage", &line->percentage},
        };
        if (auto f = fields.find(field); f != fields.end())
            array = f->second;
    } else if (auto *bank = Item::ItemCast<Item::CBank>(item)) {
        const std::map<std::string, Item::MonthArray *> fields = {
            {"actualCreditInterest", &bank->actualCreditInterest},
            {"actualDebitInterest", &bank->actualDebitInterest},
            {"actualAdjustment", &bank->actualAdjustment},
            {"actualOverdraftLimit", &bank->actualOverdraftLimit},
            {"expectedAdjustment", &bank->expectedAdjustment},
            {"overdraftLimit", &bank->overdraftLimit},
            {"overdraftRate", &bank->overdraftRate},
            {"excessRate", &bank->excessRate},
            {"creditRate", &bank->creditRate},
        };
        if (auto f = fields.find(field); f != fields.end())
            array = f->second;
        // Opening balances are single values. The month argument must still be given as a whole
        // number, but it is not used for them.
        if (field == "openingExpected")
            single = &bank->openingExpected;
        if (field == "openingActual")
            single = &bank->openingActual;
    } else if (auto *loan = Item::ItemCast<Item::CLoan>(item)) {
        const std::map<std::string, Item::MonthArray *> fields = {
            {"expectedAdvance", &loan->expectedAdvance},
            {"interestRate", &loan->interestRate},
            {"expectedPayment", &loan->expectedPayment},
            {"expectedAdjustment", &loan->expectedAdjustment},
            {"actualAdvance", &loan->actualAdvance},
            {"actualInterest", &loan->actualInterest},
            {"actualPayment", &loan->actualPayment},
            {"actualAdjustment", &loan->actualAdjustment},
        };
        if (auto f = fields.find(field); f != fields.end())
            array = f->second;
        if (field == "openingExpected")
            single = &loan->openingExpected;
        if (field == "openingActual")
            single = &loan->openingActual;
    } else if (auto *tax = Item::ItemCast<Item::CTaxSum>(item)) {
        // Of the tax figures only the two adjustment series can be typed in.
        if (field == "expectedAdjustments")
            array = &tax->expectedAdjustments;
        if (field == "actualAdjustments")
            array = &tax->actualAdjustments;
    }
    if (!single && !array)
        return refuse("item " + std::to_string(index) + " of kind " + std::to_string(kind)
                      + " has no input field \"" + field + "\"");
    // Checked before the month is used as an array index; 12 is refused, not wrapped to the next
    // year.
    if (array && (month < 0 || month > 11))
        return refuse("the month must be a calendar month 0..11");
    // The file keeps a figure exactly only within the limit; beyond it the saved workbook
    // would change the figure or no longer open.
    if (!value || !Archive::MoneyWithinLimit(*value))
        return refuse(LimitText());
    // A pointer is set and the month and value are checked by now, so both the index and *value
    // are valid.
    if (array)
        (*array)[size_t(month)] = *value;
    else
        *single = *value;
    // Set even when the new figure equals the old one.
    out.modified = true;
    return out;
}

// Runs one operation that has passed CheckForm, so the number conversions here do not fail again.
// The outcome, refusal included, goes back to RunEdit.
Edit::Outcome Apply(Database::CPERT &root, const Operation &op)
{
    const std::string &n = op.name;
    auto text = [](const std::string &s) { return Database::FromUtf8(s); };
    auto option = [&op](const char *name, int fallback) {
        return op.Has(name) ? ToInt(op.options.at(name), name) : fallback;
    };
    auto arg = [&op](size_t a) { return ToInt(op.args[a], op.name); };
    // The dialog's list index of --copy-from K: -1 (blank) is entry 0, K entry K + 1.
    const int copy = option("--copy-from", -1);
    // The list index is copy + 1, which would overflow int at 2147483647, so that value is refused
    // before the addition.
    if (copy == std::numeric_limits<int>::max() && (n == "--add-scenario" || n == "--add-company"))
        return Refusal("there is no "
                       + std::string(n == "--add-scenario" ? "scenario " : "company ")
                       + std::to_string(copy) + " to copy");
    auto copyFrom = [copy]() { return copy + 1; };
    if (n == "--add-scenario") {
        // -1 (blank) is the dialog's first entry; scenario k its entry k + 1.
        return Edit::AddScenario(root, text(op.args[0]), option("--weight", 1), copyFrom());
    }
    if (n == "--edit-scenario") {
        // An empty optional means the weight was not given, which is different from a weight of 0.
        std::optional<int> weight;
        if (op.Has("--weight"))
            weight = option("--weight", 0);
        return Edit::EditScenario(root, arg(0), text(op.options.at("--name")), weight);
    }
    if (n == "--remove-scenario")
        return Edit::RemoveScenario(root, arg(0));
    if (n == "--add-company")
        return Edit::AddCompany(root, text(op.args[0]), copyFrom());
    if (n == "--edit-company")
        return Edit::EditCompany(root, arg(0), text(op.options.at("--name")));
    if (n == "--remove-company")
        return Edit::RemoveCompany(root, arg(0));
    if (n == "--add-year") {
        // Leaving out --copy has the same effect as "blank"; only "prior" passes 1.
        const bool prior = op.Has("--copy") && op.options.at("--copy") == "prior";
        return Edit::AddYear(root, option("--months", 12), prior ? 1 : 0);
    }
    if (n == "--edit-year") {
        std::optional<int> number;
        std::optional<int> start;
        if (op.Has("--year-number"))
            number = option("--year-number", 0);
        if (op.Has("--start-month"))
            start = option("--start-month", 0);
        // EditYear takes the month count as a plain int, with no way to say "not given", so the
        // current count has to be looked up.
        int months = option("--months", 0);
        if (!op.Has("--months")) {
            // Unchanged, as the dialog shows it.
            const int y = arg(0);
            const auto &company = root.GetTabView(0).GetScenario(-1).GetCompany(-1);
            // The range test keeps GetYear from being called with a bad index. 12 is then only a
            // filler, and the index still goes to EditYear as given.
            months = y >= 0 && y < company.YearCount() ? company.GetYear(y).monthCount : 12;
        }
        return Edit::EditYear(root, arg(0), number, start, months);
    }
    if (n == "--remove-year")
        return Edit::RemoveYear(root, arg(0));
    // The command line gives the number first and the name second; AddItem takes them the other
    // way round.
    if (n == "--add-item")
        return Edit::AddItem(root, text(op.args[1]), arg(0));
    if (n == "--remove-item")
        return Edit::DeleteItem(root, arg(0), arg(1));
    if (n == "--hide-item" || n == "--unhide-item") {
        // For "all" the index is -1 for scenario and company but 0 for the year; the flag in
        // Scopes carries the "all".
        const auto [scenario, allScenarios] = Scope(op, "--scenario", -1);
        const auto [company, allCompanies] = Scope(op, "--company", -1);
        const auto [year, allYears] = Scope(op, "--year", 0);
        const Edit::Position at{scenario, company, year, arg(0), arg(1)};
        const Edit::Scopes scopes{allScenarios, allCompanies, allYears};
        return n == "--hide-item" ? Edit::HideItem(root, at, scopes)
                                  : Edit::UnhideItem(root, at, scopes);
    }
    if (n == "--merge-item")
        return Edit::MergeItem(root, arg(0), arg(1), arg(2));
    // Only --set is left, because Parse accepts no name outside the grammar table.
    return SetField(root, op);
}

} // namespace

// Parses and checks the whole command line before loading, applies the operations in memory, and
// saves once at the end. An exception on the way skips the save, so a failed operation also
// discards the ones before it.
int RunEdit(const std::vector<std::string> &args, Streams io)
{
    const Parsed parsed = Parse(args);
    for (const Operation &op : parsed.operations)
        CheckForm(op);

    Storage::Document document = LoadOrFail(parsed.in, io.err);
    const WorkbookLeftAtExit leave(document);
    bool modified = false;
    for (const Operation &op : parsed.operations) {
        // Each operation sees the results of the earlier ones, so indexes refer to the workbook as
        // it stands at that point.
        const Edit::Outcome outcome = Apply(*document.root, op);
        if (!outcome.Done()) {
            throw CommandError(
                op.text, outcome.message.empty() ? "the workbook refused it" : outcome.message);
        }
        // Once true it stays true, even if later operations change nothing.
        modified |= outcome.modified;
    }
    // The time stamp moves only when something changed, but the save below happens either way, so
    // -o still gets its file.
    if (modified)
        document.lastModified = int64_t(std::time(nullptr));
    SaveOrFail(document, parsed.out.value_or(parsed.in));
    return ExitOk;
}

} // namespace Cli
