/*
 * Carries out the commands that change a workbook's structure: adding, editing and removing
 * scenarios, companies and years, and adding, deleting, merging and hiding items. The commands
 * check their arguments before they touch the model, then report through an Outcome whether it
 * changed and what to select next. Removals go through RemoveAddress, which turns a ModelError
 * into a failed outcome. Editing the first year is the longest path: it appends a new run of
 * years, carries the old months into it company by company, and then removes the old years.
 * IsEnabled tells whether a command applies at a position, but the commands do not call it and
 * test for themselves.
 */
#include "model/edit/editcommands.h"

#include "model/items.h"
#include "model/money.h"
#include "model/workbook.h"

#include "archive/archive.h"

#include <algorithm>

namespace Edit {

using Database::CCompany;
using Database::CPERT;
using Database::CYear;
using Database::ModelAddress;
using Database::ModelError;

namespace {

// Marks a level of an address that is not given, so that the address means the whole of the level
// above it.
constexpr int kNone = ModelAddress::kNotGiven;

Outcome Refused(std::string why)
{
    Outcome out;
    out.status = Outcome::Status::Refused;
    out.message = std::move(why);
    return out;
}

// The outcome of a command that has begun to change the model. A later failure overwrites the
// status and message but leaves modified set.
Outcome Modified()
{
    Outcome out;
    out.modified = true;
    return out;
}

std::string RangeText(int low, int high)
{
    return "Enter an integer between " + std::to_string(low) + " and " + std::to_string(high) + ".";
}

// Both ends are included. For an empty list the callers' upper end, count - 1, is -1, so no index
// passes.
bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

// Kinds an item command may remove, hide or merge: not Other Income's neighbours Tax and Bank.
bool RemovableKind(int kind)
{
    // The range leans on the order of the kind constants: a kind placed between kIncome and
    // kCapitalPayment becomes removable, and through AddableKind addable too.
    return InRange(kind, Item::kIncome, Item::kCapitalPayment) || kind == Item::kInvestment
        || kind == Item::kLoan;
}

bool AddableKind(int kind)
{
    return RemovableKind(kind) && kind != Item::kOtherIncome;
}

bool RealYear(const CPERT &root, int year)
{
    return InRange(year, 0, root.YearCount() - 1);
}

// Does not test whether the workbook has such a year; RemoveYear asks RealYear before it.
bool FirstOrLastYear(const CPERT &root, int year)
{
    return year == 0 || year == root.YearCount() - 1;
}

// The model reports a missing address by throwing, so the address is resolved just to see whether
// it throws. Exceptions other than ModelError pass through to the caller.
bool Exists(const CPERT &root, const ModelAddress &address)
{
    try {
        root.ResolveAddress(address);
        return true;
    } catch (const ModelError &) {
        return false;
    }
}

Outcome RemoveAddress(CPERT &root, const ModelAddress &address)
{
    // The document counts as changed even when the model gives up half way.
    Outcome out = Modified();
    try {
        root.Remove(address);
    } catch (const ModelError &) {
        out.status = Outcome::Status::Failed;
        out.message = kFailedToDelete;
    }
    return out;
}

// --- Carrying old years into new years --------------------------------------------------

struct MonthRef
{
    // Points into the company's own years, so a reference must not be used after its year is
    // removed. EditYear removes the old years only after CarryYears has returned for each company.
    CYear *year;
    int month; // calendar month
    // One running number makes months comparable across years: December 2024 is 12 x 2024 + 11 =
    // 24299 and January 2025 is 24300.
    int date; // 12 x calendar year + calendar month
};

// Lists the months of the years from first up to but not including end, in order of time.
std::vector<MonthRef> Walk(CCompany &company, int first, int end)
{
    std::vector<MonthRef> months;
    for (int y = first; y < end; ++y) {
        CYear *year = company.years.At(y);
        // Positions can run past 11 when a year reaches into the next calendar year; p % 12 brings
        // them back to a calendar month, so position 14 is March.
        for (int p = year->FirstPosition(); p <= year->LastPosition(); ++p)
            months.push_back({year, p % 12, 12 * year->CalendarYearOf(p) + p % 12});
    }
    return months;
}

// The month's display flags and graph month flags, without figures, into a month of the year.
int CopyMonthSettings(CYear &to, int month, const CYear &from, int sourceMonth)
{
    // A month that the year does not contain is no failure; there is just nothing to set.
    if (!to.ContainsMonth(month))
        return 0;
    // Graphs are paired by their index, so lists of different length cannot be matched and nothing
    // is copied.
    if (to.graphs.Count() != from.graphs.Count())
        return 1;
    to.displaySettings.CopyMonthFlags(month, from.displaySettings, sourceMonth);
    for (int g = 0; g < to.graphs.Count(); ++g)
        to.graphs.At(g)->CopyMonth(month, *from.graphs.At(g), sourceMonth);
    return 0;
}

// The bank account's and every investment's and loan's stored openings, item by item.
template<class Fn>
int ForEachOpeningItem(CYear &to, const CYear &from, Fn fn)
{
    int failed = 0;
    for (int kind : {int(Item::kBank), int(Item::kInvestment), int(Item::kLoan)}) {
        auto &list = to.items[size_t(kind)];
        for (int i = 0; i < list.Count(); ++i) {
            // The lists are paired by index. A missing source item marks the whole run as failed,
            // but the remaining items are still handled.
            const Item::CBaseItem *source = from.items[size_t(kind)].At(i);
            if (!source) {
                failed = 1;
                continue;
            }
            fn(list.At(i), source);
        }
    }
    return failed;
}

// Takes the openings as they were entered in the old year. This suits a new timeline that begins
// earlier than the old one, where the entered opening moves to the new start.
int TakeStoredOpenings(CYear &to, const CYear &from)
{
    return ForEachOpeningItem(to, from, [](Item::CBaseItem *target, const Item::CBaseItem *source) {
        if (auto *bank = Item::ItemCast<Item::CBank>(target)) {
            if (const auto *old = Item::ItemCast<Item::CBank>(source)) {
                bank->openingExpected = old->openingExpected;
                bank->openingActual = old->openingActual;
            }
        } else if (auto *loan = Item::ItemCast<Item::CLoan>(target)) {
            if (const auto *old = Item::ItemCast<Item::CLoan>(source)) {
                loan->openingExpected = old->openingExpected;
                loan->openingActual = old->openingActual;
            }
        }
    });
}

// Takes the balance worked out for the given month as the new opening, because copying may start
// in the middle of an old year. With month 3 the new year opens at the old year's April opening.
// The figures must have been recalculated beforehand.
int TakeComputedOpenings(CYear &to, const CYear &from, int month)
{
    const auto m = size_t(month);
    return ForEachOpeningItem(to, from,
                              [m](Item::CBaseItem *target, const Item::CBaseItem *source) {
                                  if (auto *bank = Item::ItemCast<Item::CBank>(target)) {
                                      if (const auto *old = Item::ItemCast<Item::CBank>(source)) {
                                          bank->openingExpected = old->expectedOpening[m];
                                          bank->openingActual = old->actualOpening[m];
                                      }
                                  } else if (auto *loan = Item::ItemCast<Item::CLoan>(target)) {
                                      if (const auto *old = Item::ItemCast<Item::CLoan>(source)) {
                                          loan->openingExpected = old->expectedOpeningMonth[m];
                                          loan->openingActual = old->actualOpeningMonth[m];
                                      }
                                  }
                              });
}

// The first n years of the company are the old timeline, the rest the new one.
int CarryYears(CCompany &company, int n)
{
    const std::vector<MonthRef> old = Walk(company, 0, n);
    const std::vector<MonthRef> fresh = Walk(company, n, company.YearCount());
    // With nothing on one side there is nothing to carry, which counts as success.
    if (old.empty() || fresh.empty())
        return 0;
    int failed = 0;
    // The dates only decide where copying starts; after that the months pair one by one, so
    // a timeline that skips or repeats calendar months still carries every month in its turn.
    // A year reaching into the next calendar year is dated from the one before, as everywhere.
    const int oldStart = old.front().date;
    const int newStart = fresh.front().date;
    size_t o = 0;
    size_t f = 0;
    // A later start drops the old months before it. With the old years from January 2024 and the
    // new ones from April 2024, o stops at 3 and f stays 0. If the new start lies after all old
    // months, o reaches the end and nothing is copied.
    if (newStart > oldStart) {
        while (o < old.size() && old[o].date < newStart)
            ++o;
    } else if (newStart < oldStart) {
        // An earlier start leaves new months that have no old counterpart. With the old years from
        // April 2024 and the new ones from January 2024, three months are cleared, given the
        // settings of the first old month, and f ends at 3. The |= runs each call even after a
        // failure, which || would not.
        failed |= TakeStoredOpenings(*company.years.At(n), *company.years.At(0));
        for (; f < fresh.size() && fresh[f].date < oldStart; ++f) {
            failed |= fresh[f].year->ClearMonthAll(fresh[f].month);
            failed |= CopyMonthSettings(*fresh[f].year, fresh[f].month, *old[0].year, old[0].month);
        }
    }
    const MonthRef *lastCopied = nullptr;
    // Must look at the month pair where copying starts, before the loop below moves o and f on. If
    // that month lies in the first new year, these openings replace the stored ones taken above.
    if (o < old.size() && f < fresh.size())
        failed |= TakeComputedOpenings(*fresh[f].year, *old[o].year, old[o].month);
    for (; o < old.size() && f < fresh.size(); ++o, ++f) {
        failed |= fresh[f].year->CopyMonthAll(fresh[f].month, *old[o].year, old[o].month);
        lastCopied = &old[o];
    }

    // Each new year: the months from where copying stopped to the twelfth position are
    // cleared; those inside the year continue the settings of the last month copied.
    size_t walked = 0;
    for (int y = n; y < company.YearCount(); ++y) {
        CYear &year = *company.years.At(y);
        const size_t count = size_t(year.monthCount);
        // Counts how many months of this year are already dealt with. With f at 18 and two years
        // of 12 months, it is 12 for the first and 6 for the second. The test of f against walked
        // keeps the unsigned subtraction from wrapping.
        const size_t reached = f > walked ? std::min(f - walked, count) : 0;
        walked += count;
        // Runs over twelve positions whatever the year's length, so a year of 9 months also has
        // its three unused months cleared. Only positions inside the year get settings.
        for (int p = year.FirstPosition() + int(reached); p <= year.FirstPosition() + 11; ++p) {
            failed |= year.ClearMonthAll(p % 12);
            if (lastCopied && p <= year.LastPosition())
                failed |= CopyMonthSettings(year, p % 12, *lastCopied->year, lastCopied->month);
        }
    }
    return failed;
}

// Whether every figure a merge stores stays within the amount limit: each sum of two stored
// figures, and (withRate, once recalculated) an investment's or loan's rate from its merged
// interest and opening. Adding nothing keeps a figure as it is, however large.
bool MergeFits(const CPERT &root, int kind, int from, int into, bool withRate)
{
    // The sum is held at the end of the range instead of wrapping, so an overflow cannot come out
    // as a small figure that seems to fit.
    auto sumFits = [](int64_t a, int64_t b) {
        return b == 0 || Archive::MoneyWithinLimit(Money::SaturateAdd(a, b));
    };
    auto monthsFit = [&](const Item::MonthArray &a, const Item::MonthArray &b) {
        for (size_t m = 0; m < 12; ++m) {
            if (!sumFits(a[m], b[m]))
                return false;
        }
        return true;
    };
    bool fits = true;
    root.ForEachYear([&](const CYear &year) {
        const auto &list = year.items[size_t(kind)];
        // An ordinary item is checked here and the return ends this year's turn only; fits carries
        // the result over all years. Other items go on to the loan fields below, which serve
        // investments as well.
        if (const auto *a = Item::ItemCast<Item::CItem>(list.At(into))) {
            const auto *b = Item::ItemCast<Item::CItem>(list.At(from));
            fits = fits
                && (!b
                    || (monthsFit(a->expected, b->expected) && monthsFit(a->actual, b->actual)
                        && monthsFit(a->percentage, b->percentage)));
            return;
        }
        const auto *a = Item::ItemCast<Item::CLoan>(list.At(into));
        const auto *b = Item::ItemCast<Item::CLoan>(list.At(from));
        if (!a || !b)
            return;
        fits = fits && sumFits(a->openingExpected, b->openingExpected)
            && sumFits(a->openingActual, b->openingActual)
            && monthsFit(a->expectedAdvance, b->expectedAdvance)
            && monthsFit(a->expectedPayment, b->expectedPayment)
            && monthsFit(a->expectedAdjustment, b->expectedAdjustment)
            && monthsFit(a->actualAdvance, b->actualAdvance)
            && monthsFit(a->actualInterest, b->actualInterest)
            && monthsFit(a->actualPayment, b->actualPayment)
            && monthsFit(a->actualAdjustment, b->actualAdjustment);
        // The computed arrays are read only when withRate is set, and the loop ends at the first
        // month that does not fit.
        for (size_t m = 0; withRate && fits && m < 12; ++m) {
            // A month whose merged opening is 0 has no rate, and the test below keeps it from
            // being divided by.
            const int64_t opening =
                Money::WrapAdd(a->expectedOpeningMonth[m], b->expectedOpeningMonth[m]);
            const int64_t interest = Money::WrapAdd(a->expectedInterest[m], b->expectedInterest[m]);
            // The yearly rate in hundredths of a percent is interest over opening x 12 months x
            // 100 x 100. Interest of 500 on an opening of 100000 gives 0.005 x 120000 = 600, which
            // is 6.00 percent.
            fits = opening == 0
                || Archive::MoneyWithinLimit(
                       Money::Truncate(double(interest) / double(opening) * 120000.0));
        }
    });
    return fits;
}

} // namespace

bool IsEnabled(const CPERT &root, const Position &at, Command command)
{
    // A negative scenario or company stands for a consolidated tab, where commands that need a
    // real one are off.
    const bool realScenario = at.scenario >= 0;
    const bool realCompany = at.company >= 0;
    const bool realYear = RealYear(root, at.year);
    switch (command) {
    case Command::AddScenario:
    case Command::AddCompany:
    case Command::AddYear:
        return true;
    case Command::EditScenario:
        return realScenario;
    case Command::EditCompany:
        return realScenario && realCompany;
    case Command::EditYear:
        return realScenario && realCompany && FirstOrLastYear(root, at.year);
    case Command::RemoveScenario:
        return realScenario && root.ScenarioCount() >= 2;
    // The scenario does not matter here, because RemoveCompany's address names a company and
    // nothing else.
    case Command::RemoveCompany:
        return realCompany && root.CompanyCount() >= 2;
    case Command::RemoveYear:
        return FirstOrLastYear(root, at.year) && root.YearCount() >= 2;
    case Command::EditItem:
    case Command::AddItem:
    case Command::Import:
        return realScenario && realCompany && realYear;
    case Command::DeleteItem:
    case Command::HideItem:
        return RemovableKind(at.kind);
    case Command::MergeItem:
        return RemovableKind(at.kind) && root.ItemCount(at.kind) > 1;
    case Command::UnhideItem:
        // Needs a walk over the items of the shown year on each call. A position that does not
        // exist gives an empty list, so the command is off there.
        return !HiddenItems(root, at.scenario, at.company, at.year).empty();
    }
    return false;
}

Outcome AddScenario(CPERT &root, std::u16string_view name, int weighting, int copyFrom)
{
    if (!InRange(weighting, 0, 100))
        return Refused(RangeText(0, 100));
    // copyFrom is one more than the index of the scenario to copy: 2 means scenario 1, and 0 names
    // no real scenario. The message widens to 64 bits so that subtracting 1 cannot overflow.
    if (!InRange(copyFrom, 0, root.ScenarioCount()))
        return Refused("there is no scenario " + std::to_string(int64_t(copyFrom) - 1)
                       + " to copy");
    if (root.AddScenario(Database::TrimName(name), weighting, copyFrom) != 0)
        return Refused("the scenario could not be added");
    // Index -1 is the consolidated tab, which is brought out when a second scenario gives it
    // something to consolidate. Testing for exactly 2 leaves its hidden state alone on later
    // additions.
    if (root.ScenarioCount() == 2)
        root.SetScenarioHidden(-1, false);
    Outcome out = Modified();
    out.selectScenario = root.ScenarioCount() - 1;
    return out;
}

Outcome EditScenario(CPERT &root, int index, std::u16string_view name, std::optional<int> weighting)
{
    if (!InRange(index, 0, root.ScenarioCount() - 1))
        return Refused("there is no scenario " + std::to_string(index));
    if (weighting && !InRange(*weighting, 0, 100))
        return Refused(RangeText(0, 100));
    // The model's call needs a weighting each time, so when none is given the stored one is passed
    // back and stays as it is.
    const int32_t shown = weighting ? *weighting : root.GetTabView(0).GetScenario(index).weighting;
    if (root.EditScenario(index, Database::TrimName(name), shown, true) != 0)
        return Refused("the scenario could not be changed");
    return Modified();
}

Outcome RemoveScenario(CPERT &root, int index)
{
    if (!InRange(index, 0, root.ScenarioCount() - 1) || root.ScenarioCount() < 2)
        return Refused("scenario " + std::to_string(index)
                       + " cannot be removed: it must exist and another must remain");
    // Only the scenario is filled in, so the address means that scenario as a whole. The first
    // scenario is selected afterwards, also when the removal failed.
    ModelAddress address;
    address.scenario = index;
    Outcome out = RemoveAddress(root, address);
    out.selectScenario = 0;
    return out;
}

Outcome AddCompany(CPERT &root, std::u16string_view name, int copyFrom)
{
    if (!InRange(copyFrom, 0, root.CompanyCount()))
        return Refused("there is no company " + std::to_string(int64_t(copyFrom) - 1) + " to copy");
    if (root.AddCompany(Database::TrimName(name), 1.0, copyFrom) != 0)
        return Refused("the company could not be added");
    // As with scenarios, the consolidated company tab comes out when the second company is added,
    // and only then.
    if (root.CompanyCount() == 2)
        root.SetCompanyHidden(-1, false);
    Outcome out = Modified();
    out.selectCompany = root.CompanyCount() - 1;
    return out;
}

Outcome EditCompany(CPERT &root, int index, std::u16string_view name)
{
    if (!InRange(index, 0, root.CompanyCount() - 1))
        return Refused("there is no company " + std::to_string(index));
    if (root.EditCompany(index, Database::TrimName(name), 1.0, false) != 0)
        return Refused("the company could not be changed");
    return Modified();
}

Outcome RemoveCompany(CPERT &root, int index)
{
    if (!InRange(index, 0, root.CompanyCount() - 1) || root.CompanyCount() < 2)
        return Refused("company " + std::to_string(index)
                       + " cannot be removed: it must exist and another must remain");
    ModelAddress address;
    address.company = index;
    Outcome out = RemoveAddress(root, address);
    out.selectCompany = 0;
    return out;
}

YearInput AddYearProposal(const CPERT &root)
{
    YearInput proposal;
    const int years = root.YearCount();
    if (years == 0)
        return proposal;
    // The timeline is read from the consolidated company, whose years stand for the years of the
    // whole workbook.
    const CYear &last = root.GetTabView(0).GetScenario(-1).GetCompany(-1).GetYear(years - 1);
    proposal.yearNumber = last.yearNumber + 1;
    // After a single year the next one begins where its months end: start 3 with 9 months gives 12
    // % 12 = 0, January. With more years AddYear first stretches the last one to twelve months, so
    // the following year starts in the same month.
    proposal.startMonth = years == 1 ? (last.startMonth + last.monthCount) % 12 : last.startMonth;
    proposal.months = 12;
    proposal.copyMode = 0;
    return proposal;
}

Outcome AddYear(CPERT &root, int months, int copyMode)
{
    if (root.YearCount() == 0)
        return Refused("the workbook has no year to follow");
    const YearInput proposal = AddYearProposal(root);
    // The year field is shown disabled but still checked.
    if (!InRange(proposal.yearNumber, 1950, 3000))
        return Refused(RangeText(1950, 3000));
    if (!InRange(months, 1, 12))
        return Refused(RangeText(1, 12));
    if (copyMode != 0 && copyMode != 1)
        return Refused("the copy choice must be blank or prior year");
    // The last year must be full before another follows it, and this has to come before the
    // model's AddYear, after which the last year would be the new one. A sole first year keeps its
    // length, and the proposed start month allows for that.
    if (root.YearCount() >= 2 && SetLastYearMonths(root, 12) != 0)
        return Refused("the last year could not be extended");
    if (root.AddYear(proposal.yearNumber, proposal.startMonth, months, copyMode) != 0)
        return Refused("the year could not be added");
    Outcome out = Modified();
    out.selectYear = root.YearCount() - 1;
    return out;
}

// Sets the length of the last year in each company and returns nonzero on failure. A company
// without years marks the call as failed, but the others are still changed.
int SetLastYearMonths(CPERT &root, int c)
{
    if (!InRange(c, 1, 12))
        return 1;
    int failed = 0;
    root.ForEachCompany([&](CCompany &company) {
        CYear *year = company.years.Last();
        if (!year) {
            failed = 1;
            return;
        }
        // Must come before monthCount is overwritten, because the display settings are extended
        // from the old length to the new one.
        if (c > year->monthCount)
            year->displaySettings.ExtendMonths(year->startMonth, year->monthCount, c);
        year->monthCount = c;
        year->ClearMonthsOutside();
    });
    return failed;
}

Outcome EditYear(CPERT &root, int y, std::optional<int> yearNumber, std::optional<int> startMonth,
                 int months)
{
    if (!RealYear(root, y))
        return Refused("there is no year " + std::to_string(y));
    if (yearNumber && !InRange(*yearNumber, 1950, 3000))
        return Refused(RangeText(1950, 3000));
    if (startMonth && !InRange(*startMonth, 0, 11))
        return Refused("the start month must be between 0 and 11");
    if (!InRange(months, 1, 12))
        return Refused(RangeText(1, 12));
    // Only an edit of the first year rebuilds the timeline, and the later years then take their
    // number and start month from it.
    if (y != 0 && (yearNumber || startMonth))
        return Refused("only the first year's number and start month can be changed");

    // Set before the steps that can fail, so a refusal from here on still reports the workbook as
    // modified.
    Outcome out = Modified();
    if (y == 0) {
        // The carried openings are computed balances.
        root.Recalculate();
        const CCompany &shape = root.GetTabView(0).GetScenario(-1).GetCompany(-1);
        // The old years are counted before any is added, as n later marks the border between the
        // old and new years in each company.
        const int n = shape.YearCount();
        int total = 0;
        for (const auto &year : shape.years)
            total += year->monthCount;
        const CYear &first = *shape.years.At(0);
        // Values that were not given are copied from the old first year now, while it still
        // exists.
        const int number = yearNumber.value_or(first.yearNumber);
        const int start = startMonth.value_or(first.startMonth);

        auto ended = [&out](const char *why) {
            out.status = Outcome::Status::Refused;
            out.message = why;
            return out;
        };
        if (root.AddYear(number, start, months, 1) != 0)
            return ended("the new first year could not be added");
        // The new timeline covers as many months as the old one. With 30 months in all and a first
        // year of 9, the remaining 21 make years of 12 and 9. If the first year takes them all, no
        // further year is added.
        int remaining = total - months;
        for (int i = 1; remaining > 0; ++i, remaining -= 12) {
            // The start month is the same for each following year, since all but the last have
            // twelve months.
            if (root.AddYear(number + i, (start + months) % 12, std::min(remaining, 12), 1) != 0)
                return ended("a new year could not be added");
        }
        int failed = 0;
        root.ForEachCompany([&](CCompany &company) { failed |= CarryYears(company, n); });
        if (failed)
            return ended("the old years could not be carried into the new ones");
        // Each removal moves the remaining years down by one, so the index stays 0 and the n old
        // years go one after another.
        for (int i = 0; i < n; ++i) {
            if (root.RemoveYear(0) != 0)
                return ended("an old year could not be removed");
        }
    }
    // The year count is read afresh because the rebuild may have changed it. A first year that is
    // also the last passes through both steps.
    if (y == root.YearCount() - 1 && SetLastYearMonths(root, months) != 0) {
        out.status = Outcome::Status::Refused;
        out.message = "the last year's months could not be set";
    }
    return out;
}

Outcome RemoveYear(CPERT &root, int index)
{
    if (!RealYear(root, index) || !FirstOrLastYear(root, index) || root.YearCount() < 2)
        return Refused("year " + std::to_string(index)
                       + " cannot be removed: only the first or last of two or more years");
    ModelAddress address;
    address.year = index;
    Outcome out = RemoveAddress(root, address);
    out.selectYear = 0;
    return out;
}

Outcome AddItem(CPERT &root, std::u16string_view name, int kind)
{
    if (!AddableKind(kind))
        return Refused("items of kind " + std::to_string(kind) + " cannot be added");
    // An empty name is no error: the outcome is neither refused nor modified, and nothing is
    // added.
    if (name.empty())
        return {};
    if (root.AddItem(Database::TrimName(name), kind) != 0)
        return Refused("the item could not be added");
    return Modified();
}

Outcome DeleteItem(CPERT &root, int kind, int index)
{
    if (!RemovableKind(kind))
        return Refused("items of kind " + std::to_string(kind) + " cannot be deleted");
    if (!InRange(index, 0, root.ItemCount(kind) - 1))
        return Refused("there is no item " + std::to_string(index) + " of kind "
                       + std::to_string(kind));
    // Without a scenario, company or year the address means the item throughout the workbook,
    // which matches the count checked above.
    ModelAddress address;
    address.kind = kind;
    address.item = index;
    Outcome out = RemoveAddress(root, address);
    out.clearLine = true;
    return out;
}

Outcome MergeItem(CPERT &root, int kind, int from, int into)
{
    if (!RemovableKind(kind))
        return Refused("items of kind " + std::to_string(kind) + " cannot be merged");
    const int count = root.ItemCount(kind);
    if (!InRange(from, 0, count - 1) || !InRange(into, 0, count - 1) || from == into)
        return Refused("merging needs two different items of the kind");
    // An investment's or loan's merged rate is read from its computed interest and opening.
    if (!MergeFits(root, kind, from, into, false))
        return Refused(Archive::kMoneyLimitMessage);
    // The first check reads stored figures only. Rates need computed interest and openings, so the
    // model is recalculated before the second check; otherwise it would judge by figures that may
    // be out of date.
    if (kind == Item::kInvestment || kind == Item::kLoan) {
        root.Recalculate();
        if (!MergeFits(root, kind, from, into, true))
            return Refused(Archive::kMoneyLimitMessage);
    }
    Outcome out = Modified();
    out.clearLine = true;
    if (root.MergeItems(kind, from, into) != 0) {
        out.status = Outcome::Status::Refused;
        out.message = "the items could not be merged";
    }
    return out;
}

std::vector<std::u16string> MergeCandidates(const CPERT &root, int kind, int from)
{
    std::vector<std::u16string> names;
    ModelAddress address;
    address.tabView = 0;
    address.scenario = -1;
    address.company = -1;
    address.year = 0;
    address.kind = kind;
    // The walk has no count to go by and ends when the first missing index throws.
    for (address.item = 0;; ++address.item) {
        try {
            const Database::CBase &item = root.ResolveAddress(address);
            // Leaving out the item itself shifts the rest: with three items and from 1, the names
            // at positions 0 and 1 belong to items 0 and 2. A choice at or after from therefore
            // means the next higher index.
            if (address.item != from)
                names.push_back(item.GetName());
        } catch (const ModelError &) {
            break;
        }
    }
    return names;
}

namespace {

// Hides or unhides the item at every address of the scopes; a level walked over "All" ends at
// the first index the workbook does not have.
Outcome SetHiddenInScopes(CPERT &root, const Position &at, const Scopes &scopes, bool flag)
{
    ModelAddress current;
    current.tabView = 0;
    current.scenario = at.scenario;
    current.company = at.company;
    current.year = at.year;
    current.kind = at.kind;
    current.item = at.item;
    // Checked before the loops, which would otherwise end quietly without having changed anything.
    if (!Exists(root, current))
        return Refused("there is no such item at the current scenario, company and year");

    Outcome out;
    ModelAddress address = current;
    // Gives the first index of a level and whether to go on from there. With all years chosen it
    // is 0 and true; otherwise, at year 2, it is 2 and false, which ends the loop after one turn.
    auto level = [](bool all, int first, int here) { return std::pair{all ? first : here, all}; };
    for (auto [s, allS] = level(scopes.allScenarios, -1, at.scenario);; ++s) {
        // The inner loops leave their own levels filled in, so these are reset each time.
        // Otherwise the test below would ask for an old company, year or item as well, and not for
        // the scenario alone.
        address.scenario = s;
        address.company = kNone;
        address.year = kNone;
        address.kind = kNone;
        address.item = kNone;
        if (!Exists(root, address))
            break;
        for (auto [c, allC] = level(scopes.allCompanies, -1, at.company);; ++c) {
            address.company = c;
            address.year = kNone;
            address.kind = kNone;
            address.item = kNone;
            if (!Exists(root, address))
                break;
            for (auto [y, allY] = level(scopes.allYears, 0, at.year);; ++y) {
                address.year = y;
                address.kind = at.kind;
                address.item = at.item;
                try {
                    root.ResolveAddress(address).SetHidden(flag);
                    // Reached only when the item was found, because a missing address throws on
                    // the line before. The catch then ends the walk over the years of this
                    // company.
                    out.modified = true;
                } catch (const ModelError &) {
                    break;
                }
                if (!allY)
                    break;
            }
            if (!allC)
                break;
        }
        if (!allS)
            break;
    }
    // Hiding takes the shown line away, while unhiding leaves it in place.
    out.clearLine = flag;
    return out;
}

} // namespace

Outcome HideItem(CPERT &root, const Position &at, const Scopes &scopes)
{
    if (!RemovableKind(at.kind))
        return Refused("items of kind " + std::to_string(at.kind) + " cannot be hidden");
    return SetHiddenInScopes(root, at, scopes, true);
}

Outcome UnhideItem(CPERT &root, const Position &at, const Scopes &scopes)
{
    // Accepts more kinds than HideItem does, the same range that HiddenItems lists, so each row of
    // that list can be unhidden.
    if (!InRange(at.kind, 0, Item::kLoan)) {
        Outcome out = Refused("items of kind " + std::to_string(at.kind) + " cannot be unhidden");
        return out;
    }
    Outcome out = SetHiddenInScopes(root, at, scopes, false);
    if (!out.Done()) {
        // The item of the listed row is gone from the workbook.
        out.status = Outcome::Status::Failed;
        out.message = kFailedToUnhide;
    }
    return out;
}

std::vector<HiddenItem> HiddenItems(const CPERT &root, int scenario, int company, int year)
{
    std::vector<HiddenItem> found;
    ModelAddress address;
    address.tabView = 0;
    address.scenario = scenario;
    address.company = company;
    address.year = year;
    // Makes sure that the chain of getters below has a year to return.
    if (!Exists(root, address))
        return found;
    const CYear &shown = root.GetTabView(0).GetScenario(scenario).GetCompany(company).GetYear(year);
    for (int kind = 0; kind <= Item::kLoan; ++kind) {
        auto &list = shown.items[size_t(kind)];
        for (int i = 0; i < list.Count(); ++i) {
            // Kind and index are stored with the name so that the caller can address the item
            // again when it is to be unhidden.
            if (list.At(i)->IsHidden())
                found.push_back({kind, i, list.At(i)->GetName()});
        }
    }
    return found;
}

// Asks about the narrowest level that is given, so an address with both a company and a year
// speaks of the year. The scenario is what remains when nothing narrower is given.
std::string DeleteQuestion(const ModelAddress &address)
{
    const char *what = "scenario";
    if (address.kind != kNone || address.item != kNone)
        what = "item";
    else if (address.year != kNone)
        what = "year";
    else if (address.company != kNone)
        what = "company";
    return std::string("Are you sure you want to delete the current ") + what + "?";
}

} // namespace Edit
