/*
 * Works out what a confirmed import would do without changing the workbook, and formats the
 * amounts for display. PreviewImport copies the workbook, recalculates the copy, notes the month's
 * figures, posts the session's outcome into the copy and notes them again; pairs that differ
 * become the preview's lines. It then sorts the report's ledgers by why they are not posted and
 * sets the report's net against what the items hold. Workbook figures are in cents and report
 * amounts in ten-thousandths, so units are matched before comparing.
 */
#include "import/importpreview.h"

#include "archive/archive.h"
#include "model/classtable.h"
#include "model/items.h"
#include "model/money.h"
#include "model/months.h"
#include "model/workbook.h"

#include <limits>

namespace Import {

namespace {

struct Figure
{
    const char16_t *field; // null: the item's kind names it
    int64_t value;
};

// The month's figures of an item that a posting writes or that follow from what it writes.
std::vector<Figure> FiguresOf(const Item::CBaseItem &item, int month)
{
    const size_t m = size_t(month);
    if (const auto *ordinary = Item::ItemCast<Item::CItem>(&item))
        return {{nullptr, ordinary->expected[m]}};
    if (const auto *bank = Item::ItemCast<Item::CBank>(&item))
        return {{u"Adjustment", bank->expectedAdjustment[m]}};
    if (const auto *loan = Item::ItemCast<Item::CLoan>(&item)) {
        // Four figures in a fixed order: the lists before and after the posting are paired by
        // position, so their order and number must not depend on the values.
        return {{u"Advance", loan->expectedAdvance[m]},
                {u"Payment", loan->expectedPayment[m]},
                {u"Interest", loan->expectedInterest[m]},
                {u"Adjustment", loan->expectedAdjustment[m]}};
    }
    if (const auto *sum = Item::ItemCast<Item::CTaxSum>(&item))
        return {{u"Adjustment", sum->expectedAdjustments[m]}};
    return {};
}

struct Snapshot
{
    int scenario;
    int kind;
    int index;
    std::u16string itemName;
    std::u16string field;
    int64_t value;
};

// Walks the first tab's scenarios, then kinds, then items. A scenario that lacks the company or
// the year adds nothing. The month indexes the figures directly, so it must be a calendar month
// from 0 to 11, not a position in the year.
std::vector<Snapshot> Take(const Database::CPERT &root, int company, int year, int month)
{
    std::vector<Snapshot> figures;
    const Database::CTabView &tab = root.GetTabView(0);
    for (int s = 0; s < tab.ScenarioCount(); ++s) {
        const Database::CCompany *c = tab.FindScenario(s)->FindCompany(company);
        const Database::CYear *y = c ? c->years.At(year) : nullptr;
        if (!y)
            continue;
        for (int kind = Item::kIncome; kind <= Item::kLoan; ++kind) {
            for (int index = 0; index < y->ItemCount(kind); ++index) {
                const Item::CBaseItem &item = y->GetItem(kind, index);
                for (const Figure &figure : FiguresOf(item, month)) {
                    figures.push_back({s, kind, index, item.GetName(),
                                       figure.field ? figure.field : TypeText(kind, 0),
                                       figure.value});
                }
            }
        }
    }
    return figures;
}

int64_t Sum(int64_t a, int64_t b)
{
    return Money::SaturateAdd(a, b);
}

} // namespace

namespace {

// Builds the text from the last digit forward, putting a comma in front once three more digits are
// done: 1234 gives 4, 34, 234, then "1,234". The loop runs once even for 0, which gives "0".
std::u16string Grouped(uint64_t whole)
{
    std::u16string digits;
    int count = 0;
    do {
        if (count > 0 && count % 3 == 0)
            digits.insert(digits.begin(), u',');
        digits.insert(digits.begin(), char16_t(u'0' + whole % 10));
        whole /= 10;
        ++count;
    } while (whole != 0);
    return digits;
}

// Pads with zeros on the left, so 5 in two digits is "05". Digits beyond the width are dropped;
// the callers pass remainders that fit.
std::u16string Fraction(uint64_t value, int digits)
{
    std::u16string text(size_t(digits), u'0');
    for (int i = digits - 1; i >= 0; --i) {
        text[size_t(i)] = char16_t(u'0' + value % 10);
        value /= 10;
    }
    return text;
}

} // namespace

// The sign is written apart from the digits, since a whole part of zero would lose it: -5 cents is
// "-0.05".
std::u16string PreviewCents(int64_t cents)
{
    const uint64_t magnitude = Money::Magnitude(cents);
    return (cents < 0 ? u"-" : u"") + Grouped(magnitude / 100) + u"."
        + Fraction(magnitude % 100, 2);
}

std::u16string PreviewLedgerAmount(int64_t amount)
{
    const uint64_t magnitude = Money::Magnitude(amount);
    const uint64_t fraction = magnitude % 10000;
    // 12345600 leaves 5600, whose last two digits are zero, and shows as 1,234.56; 12345678 leaves
    // 5678 and shows as 1,234.5678.
    const std::u16string decimals =
        fraction % 100 == 0 ? Fraction(fraction / 100, 2) : Fraction(fraction, 4);
    return (amount < 0 ? u"-" : u"") + Grouped(magnitude / 10000) + u"." + decimals;
}

int64_t PreviewLine::Difference() const
{
    return Money::SaturateAdd(posted, Money::SaturateNeg(current));
}

// A difference can be by design: unmatched, ignored and Other Income ledgers count in reportNet
// but not in posted.
int64_t PreviewCheck::Difference() const
{
    return Money::SaturateAdd(reportNet, Money::SaturateNeg(posted));
}

std::unique_ptr<Database::CPERT> CopyWorkbook(const Database::CPERT &root)
{
    Archive::Archive out;
    // Storing reads the workbook only.
    const_cast<Database::CPERT &>(root).Serialize(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    Archive::Archive in(bytes, Database::ModelClassTable());
    auto copy = std::make_unique<Database::CPERT>();
    copy->Serialize(in);
    // The tax mode is derived when a file is read; the copy keeps the workbook's own.
    for (int t = 0; t < root.tabViews.Count(); ++t) {
        if (Database::CTabView *tab = copy->tabViews.At(t))
            tab->taxMode = root.tabViews.At(t)->taxMode;
    }
    return copy;
}

std::optional<ImportPreview> PreviewImport(const Database::CPERT &root, int company,
                                           const ImportSession &session)
{
    const ImportOutcome outcome = session.Outcome();
    const Database::CTabView *tab = root.tabViews.At(0);
    const Database::CScenario *scenario0 = tab ? tab->FindScenario(0) : nullptr;
    const Database::CCompany *company0 =
        scenario0 && company >= 0 ? scenario0->FindCompany(company) : nullptr;
    const Database::CYear *year0 = company0 ? company0->years.At(outcome.year) : nullptr;
    // A missing tab, scenario, company or year ends up as a null year0, so one test covers them;
    // -1 is the position of a session without a month.
    if (!year0 || outcome.monthPosition < 0)
        return std::nullopt;

    ImportPreview preview;
    preview.companyName = company0->GetName();
    preview.yearNumber = year0->yearNumber;
    preview.monthPosition = outcome.monthPosition;
    // Wraps into 0 to 11 even for a negative start month: start 9 and position 4 give 13, which
    // becomes 1, February.
    preview.calendarMonth = (((year0->startMonth + outcome.monthPosition) % 12) + 12) % 12;

    // The figures now are those the statement shows: recalculated, as the view has them.
    std::unique_ptr<Database::CPERT> copy = CopyWorkbook(root);
    copy->Recalculate();
    // Must come after the recalculation, since the copy's stored form carries no derived figures,
    // and before the posting changes the copy.
    const std::vector<Snapshot> before = Take(*copy, company, outcome.year, preview.calendarMonth);
    const int status = ImportIntoMonth(
        *copy, company, outcome,
        [&](const std::u16string &text) { preview.unhidden.push_back(text); }, &preview.bank);
    if (status != 0)
        return std::nullopt;
    const std::vector<Snapshot> after = Take(*copy, company, outcome.year, preview.calendarMonth);
    // A posting never changes the workbook's shape, so the two walks pair one by one.
    for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i].value == after[i].value)
            continue;
        const Database::CScenario *scenario = tab->FindScenario(before[i].scenario);
        preview.lines.push_back({before[i].scenario, scenario ? scenario->GetName() : u"",
                                 before[i].kind, before[i].index, before[i].itemName,
                                 before[i].field, before[i].value, after[i].value});
    }

    preview.unmatched = session.UnmatchedLedgers();
    if (session.Matchings()) {
        // A matching whose item is gone matters only if the report has a ledger of that name; the
        // break keeps a repeated name from listing it twice.
        for (const Matching &matching : *session.Matchings()) {
            if (!matching.IsIgnored() && !session.MatchedItem(matching) && session.Ledgers()) {
                for (const ImportLedger &ledger : *session.Ledgers()) {
                    if (ledger.name == matching.ledgerName) {
                        preview.missingItems.push_back(matching);
                        break;
                    }
                }
            }
        }
    }

    PreviewCheck &check = preview.check;
    if (session.Ledgers()) {
        for (const ImportLedger &ledger : *session.Ledgers()) {
            const int64_t amount = ledger.amount.Get();
            check.reportNet = Sum(check.reportNet, amount);
            // MatchedItem gives null for an ignored matching too, so the ignored test below must
            // come before the one for a missing item. A ledger that none of the tests takes is
            // counted through the items further down.
            const Matching *matching = session.FindMatching(ledger.name);
            const FlowmereLedger *item = matching ? session.MatchedItem(*matching) : nullptr;
            if (!matching)
                check.unmatched = Sum(check.unmatched, amount);
            else if (matching->IsIgnored())
                check.ignored = Sum(check.ignored, amount);
            else if (!item)
                check.missingItem = Sum(check.missingItem, amount);
            else if (item->kind == Item::kOtherIncome)
                check.otherIncome = Sum(check.otherIncome, amount);
        }
    }
    // What is posted is what the items hold once the posting is done and the workbook
    // recalculated, in the report's units and signs, so that a figure the recalculation moves
    // off the ledger's shows as a difference. Where the posting converts for tax, the posted
    // figure differs from the report's by design, and the items' own amounts are counted.
    const bool sameTax = (root.GetTaxMode(0) == 1) == (outcome.taxChoice == TaxChoice::Exclusive);
    const Database::CCompany *posted0 = copy->GetTabView(0).FindScenario(0)->FindCompany(company);
    const Database::CYear *postedYear = posted0 ? posted0->years.At(outcome.year) : nullptr;
    // The kind is checked before it indexes the year's items. Other Income is left out because an
    // import does not post it, and so is an item the year no longer has.
    for (const FlowmereLedger &item : outcome.items) {
        if (item.kind < Item::kIncome || item.kind > Item::kLoan || item.kind == Item::kOtherIncome
            || !year0->items[size_t(item.kind)].At(item.index))
            continue;
        const Item::CBaseItem *after =
            postedYear ? postedYear->items[size_t(item.kind)].At(item.index) : nullptr;
        const auto *ordinary = Item::ItemCast<Item::CItem>(after);
        if (ordinary && sameTax) {
            // Cents become ten-thousandths by the factor 100 and take the report's sign: with sign
            // 1, 12345 cents count as -1234500, which is -123.45.
            const int64_t cents = ordinary->expected[size_t(preview.calendarMonth)];
            check.posted = Sum(check.posted,
                               Money::SaturateMul(Money::SaturateMul(-ordinary->sign, cents), 100));
        } else {
            check.posted = Sum(check.posted, item.amount.Get());
        }
    }
    return preview;
}

} // namespace Import
