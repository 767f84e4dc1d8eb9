/*
 * Holds the state of one import between opening it for a company and posting it: the chosen
 * package, year and month, the ledgers read, the forecast's items and the matchings that join
 * them. Open fills it from the workbook, Load or LoadBytes reads an export through the driver,
 * Match, Ignore and UnMatch edit the matchings, and Outcome hands a copy of the result to the
 * posting. Changes to ledgers, items or matchings end in Recompute, which rebuilds the amounts of
 * items and matchings from zero. The list methods turn that state into rows for display. Only
 * SaveMatchings writes to the workbook.
 */
#include "import/importsession.h"

#include "model/modelerror.h"
#include "model/months.h"
#include "model/workbook.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>
#include <unordered_map>

namespace Import {

using FlowmereImportLib::ImportFormat;

namespace {

// An entry, as kept in m_format and passed by callers, is a position in this list and not the
// enum's value. Companies store a package by its name, which FindFormat looks up, so entries may
// move without spoiling a stored whole name.
constexpr std::array kFormatEntries = {
    ImportFormat::Accredo,
    ImportFormat::BankLink,
    ImportFormat::Generic,
    ImportFormat::MoneyWorks,
    ImportFormat::MYOBAccountantsOffice,
    ImportFormat::MYOBAccountRight,
    ImportFormat::QuickBooksOnline,
    ImportFormat::QuickBooksReckon,
    ImportFormat::ReckonOnlineCashbook,
    ImportFormat::Spreadsheet,
    ImportFormat::Xero,
    ImportFormat::XeroExcel,
};

// One byte becomes one character, which is right for ASCII only; ledger and item names go through
// WideText instead.
std::u16string Widen(std::string_view ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

char16_t Lower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
}

// One column and one row stand in for the list; the id -1 marks a row that belongs to no ledger or
// matching.
ListContent Message(std::u16string text)
{
    return {{{u"Error", false}}, {{kImageError, {std::move(text)}, -1}}};
}

// Sums that do not fit stay at the largest amount of their sign rather than wrapping.
void AddTo(BaseStruct::Currency &sum, BaseStruct::Currency amount)
{
    // A sum can only leave the range when both parts have the same sign, so the amount's sign
    // tells which limit was passed.
    if (!sum.Add(amount))
        sum.Set(amount.Get() > 0 ? std::numeric_limits<int64_t>::max()
                                 : std::numeric_limits<int64_t>::min());
}

// Works on const and mutable lists alike, the pointer taking its constness from the list. It
// points into the vector and must not be kept once the vector grows or loses an element.
template<class List>
auto FindMatchingIn(List &matchings, const BaseStruct::String &ledgerName)
    -> decltype(matchings.data())
{
    for (auto &matching : matchings) {
        if (matching.ledgerName == ledgerName)
            return &matching;
    }
    return nullptr;
}

template<class List>
auto FindItemIn(List &items, std::string_view key) -> decltype(items.data())
{
    for (auto &item : items) {
        if (item.Key() == key)
            return &item;
    }
    return nullptr;
}

// Lookups for whole lists at once, finding what the one-by-one finders find: the first
// matching of each ledger name (viewed in place: the list must outlive the map, hence no
// temporaries) and the first item of each key.
std::unordered_map<std::string_view, size_t>
MatchingsByName(const std::optional<std::vector<Matching>> &list)
{
    std::unordered_map<std::string_view, size_t> map;
    // emplace leaves a key that is already there alone, so the first of several equal names wins;
    // a list not loaded gives an empty map.
    for (size_t i = 0; list && i < list->size(); ++i)
        map.emplace((*list)[i].ledgerName.Bytes(), i);
    return map;
}
void MatchingsByName(std::optional<std::vector<Matching>> &&) = delete;

std::unordered_map<std::string, size_t>
ItemsByKey(const std::optional<std::vector<FlowmereLedger>> &list)
{
    std::unordered_map<std::string, size_t> map;
    for (size_t i = 0; list && i < list->size(); ++i)
        map.emplace((*list)[i].Key(), i);
    return map;
}

// A year's months as far as the lists and the posting can use them.
int UsableMonthCount(int32_t monthCount)
{
    return std::clamp(monthCount, 0, 12);
}

} // namespace

ImportSession ImportSession::Open(const Database::CPERT &root, int company, int year)
{
    if (company < 0)
        throw Database::ModelError(Database::kNotFound);
    // Items, matchings and years are copied below, so later changes to the workbook's items or
    // matchings reach the session only through SetItems and SetMatchings.
    const Database::CCompany &company0 = root.GetTabView(0).GetScenario(0).GetCompany(company);
    const Database::CYear &year0 = company0.GetYear(year);

    ImportSession session;
    session.m_companyName = company0.GetName();
    for (const auto &y : company0.years)
        session.m_years.push_back({y->yearNumber, y->startMonth, y->monthCount});
    session.m_year = year;
    session.m_items = ItemsOf(year0);
    std::vector<Matching> matchings;
    for (const Database::Matching &stored : company0.matchings.matchings)
        matchings.push_back(Matching::FromModel(stored));
    session.m_matchings = std::move(matchings);
    session.m_path = company0.importPath;
    session.m_taxChoice = company0.importTaxInclusive ? TaxChoice::Inclusive : TaxChoice::Exclusive;
    // After the tax choice: a stored BankLink import overrides it.
    session.SelectFormat(FindFormat(company0.importPackage));
    session.Recompute();
    return session;
}

std::vector<FlowmereLedger> ImportSession::ItemsOf(const Database::CYear &year)
{
    std::vector<FlowmereLedger> items;
    for (int kind = Item::kIncome; kind <= Item::kLoan; ++kind) {
        for (int index = 0; index < year.ItemCount(kind); ++index) {
            FlowmereLedger entry;
            // The name is kept beside the kind and index because MatchedItem checks both: the
            // index alone shifts when an item before it is removed.
            entry.name = Narrow(year.GetItem(kind, index).GetName());
            entry.kind = kind;
            entry.index = index;
            items.push_back(std::move(entry));
        }
    }
    return items;
}

std::span<const ImportFormat> ImportSession::FormatEntries()
{
    return kFormatEntries;
}

std::u16string ImportSession::FormatText(int entry)
{
    if (entry < 0 || entry >= int(kFormatEntries.size()))
        return {};
    return Widen(FlowmereImportLib::PackageName(kFormatEntries[size_t(entry)]));
}

std::optional<int> ImportSession::FindFormat(std::u16string_view name)
{
    // An empty name would begin every entry; a company that never imported chooses itself.
    if (name.empty())
        return std::nullopt;
    // A whole name first; then a name's beginning, which stored before today's packages were
    // added ("QuickBooks") meant one of the packages read since the start.
    const auto begins = [&](int entry) {
        // std::equal reads as many characters of text as name has, so the length must be checked
        // first.
        const std::u16string text = FormatText(entry);
        return text.size() >= name.size()
            && std::equal(name.begin(), name.end(), text.begin(),
                          [](char16_t a, char16_t b) { return Lower(a) == Lower(b); });
    };
    for (int entry = 0; entry < int(kFormatEntries.size()); ++entry) {
        if (FormatText(entry).size() == name.size() && begins(entry))
            return entry;
    }
    // Formats numbered up to MoneyWorks are tried first, whatever their place in the list. A
    // beginning shared by an older and a newer package therefore finds the older one. The rule
    // rests on the enum's numbers: a new format must be numbered after MoneyWorks to stay behind.
    for (const bool longStanding : {true, false}) {
        for (int entry = 0; entry < int(kFormatEntries.size()); ++entry) {
            const bool old = int(kFormatEntries[size_t(entry)]) <= int(ImportFormat::MoneyWorks);
            if (old == longStanding && begins(entry))
                return entry;
        }
    }
    return std::nullopt;
}

void ImportSession::SelectFormat(std::optional<int> entry)
{
    // An entry outside the list counts as none chosen, so later code can index kFormatEntries with
    // a set m_format unchecked.
    if (entry && (*entry < 0 || *entry >= int(kFormatEntries.size())))
        entry.reset();
    m_format = entry;
    // BankLink reports carry no tax: its figures are always tax-exclusive.
    m_taxEnabled = !(entry && kFormatEntries[size_t(*entry)] == ImportFormat::BankLink);
    // Choosing another package afterwards frees the choice again but leaves it at Exclusive, since
    // the former one is not kept.
    if (!m_taxEnabled)
        m_taxChoice = TaxChoice::Exclusive;
}

std::u16string ImportSession::Package() const
{
    return m_format ? FormatText(*m_format) : std::u16string();
}

void ImportSession::SetTaxChoice(TaxChoice choice)
{
    if (m_taxEnabled)
        m_taxChoice = choice;
}

std::vector<std::u16string> ImportSession::YearTexts() const
{
    std::vector<std::u16string> texts;
    for (const YearInfo &year : m_years)
        texts.push_back(Database::FormatInt(year.yearNumber));
    return texts;
}

void ImportSession::SelectYear(int year)
{
    if (year < 0 || year >= int(m_years.size()))
        return;
    m_year = year;
    // A position may mean another month in another year, or none, so the month has to be chosen
    // again. The items stay those of the former year until SetItems replaces them.
    m_month.reset();
}

std::vector<std::u16string> ImportSession::MonthTexts() const
{
    std::vector<std::u16string> texts;
    if (m_year < 0 || m_year >= int(m_years.size()))
        return texts;
    const YearInfo &year = m_years[size_t(m_year)];
    // Brings any start month, negative ones included, into 0 to 11: -3 gives 9. From there,
    // position 3 is (9 + 3) % 12 = 0, January.
    const int start = ((year.startMonth % 12) + 12) % 12;
    for (int p = 0; p < UsableMonthCount(year.monthCount); ++p)
        texts.push_back(Widen(Database::kMonthNames[size_t((start + p) % 12)]));
    return texts;
}

void ImportSession::SelectMonth(std::optional<int> position)
{
    if (position && (*position < 0 || *position >= int(MonthTexts().size())))
        position.reset();
    m_month = position;
}

bool ImportSession::Load()
{
    // Dropped before reading, so a failed load leaves no ledgers of the earlier export behind.
    m_ledgers.reset();
    bool ok = false;
    if (m_format) {
        const std::filesystem::path path(Database::ToUtf8(m_path));
        ok = m_driver.Run(path, kFormatEntries[size_t(*m_format)]);
    }
    TakeLedgers(ok);
    return ok;
}

std::vector<int> ImportSession::DetectEntries(std::string_view bytes)
{
    std::vector<int> entries;
    // Keeps the detector's order, in which the reader that found the most ledgers comes first, so
    // the first entry is the likeliest.
    for (const ImportFormat format : FlowmereImportLib::DetectFormats(bytes)) {
        for (size_t entry = 0; entry < kFormatEntries.size(); ++entry) {
            if (kFormatEntries[entry] == format)
                entries.push_back(int(entry));
        }
    }
    return entries;
}

bool ImportSession::LoadBytes(std::string_view bytes)
{
    m_ledgers.reset();
    const bool ok = m_format && m_driver.Read(bytes, kFormatEntries[size_t(*m_format)]);
    TakeLedgers(ok);
    return ok;
}

void ImportSession::TakeLedgers(bool ok)
{
    m_loadFailed = !ok;
    if (ok) {
        std::vector<ImportLedger> ledgers;
        // Numbers the ledgers in file order; LedgerList uses the number as row id and sorts by it.
        // The driver has ledgers to read only after a successful run, hence the test above.
        int32_t position = 0;
        for (const FlowmereImportLib::Ledger &ledger : *m_driver.Ledgers())
            ledgers.push_back({ledger.name, ledger.amount, position++});
        m_ledgers = std::move(ledgers);
    }
    Recompute();
}

void ImportSession::SetItems(std::vector<FlowmereLedger> items)
{
    m_items = std::move(items);
    Recompute();
}

void ImportSession::SetMatchings(std::vector<Matching> matchings)
{
    m_matchings = std::move(matchings);
    Recompute();
}

const FlowmereLedger *ImportSession::FindItem(std::string_view key) const
{
    return m_items ? FindItemIn(*m_items, key) : nullptr;
}

const Matching *ImportSession::FindMatching(const BaseStruct::String &ledgerName) const
{
    return m_matchings ? FindMatchingIn(*m_matchings, ledgerName) : nullptr;
}

const FlowmereLedger *ImportSession::MatchedItem(const Matching &matching) const
{
    if (matching.IsIgnored())
        return nullptr;
    const FlowmereLedger *item = FindItem(matching.Key());
    // If the item at index 2 is removed, index 2 names the one that followed; its name then
    // differs from the stored one and the matching counts as having no item.
    return item && item->name == matching.itemName ? item : nullptr;
}

std::vector<ImportLedger> ImportSession::UnmatchedLedgers() const
{
    std::vector<ImportLedger> unmatched;
    if (!m_ledgers)
        return unmatched;
    const auto matchings = MatchingsByName(m_matchings);
    for (const ImportLedger &ledger : *m_ledgers) {
        // An ignored ledger has a matching and so is not listed; zero amounts are left out since
        // they leave nothing to post.
        if (!ledger.amount.IsZero() && !matchings.count(ledger.name.Bytes()))
            unmatched.push_back(ledger);
    }
    return unmatched;
}

bool ImportSession::Match(const BaseStruct::String &ledgerName, std::string_view key)
{
    const FlowmereLedger *item = FindItem(key);
    if (!item)
        return false;
    if (!m_matchings)
        m_matchings.emplace();
    // Reuses the ledger's matching if it has one, so matching again replaces the item rather than
    // adding a second entry. The item pointer stays good, as it points into m_items, which does
    // not grow here.
    Matching *matching = FindMatchingIn(*m_matchings, ledgerName);
    if (!matching)
        matching = &m_matchings->emplace_back(Matching{ledgerName, {}, 0, 0, 0, {}});
    matching->itemName = item->name;
    matching->kind = item->kind;
    matching->index = item->index;
    matching->part = item->part;
    m_saveEnabled = true;
    Recompute();
    return true;
}

void ImportSession::Ignore(const BaseStruct::String &ledgerName)
{
    if (!m_matchings)
        m_matchings.emplace();
    Matching *matching = FindMatchingIn(*m_matchings, ledgerName);
    if (!matching)
        matching = &m_matchings->emplace_back(Matching{ledgerName, {}, 0, 0, 0, {}});
    // An ignored ledger keeps a matching with no item name and zeros for its key, so it no longer
    // counts as unmatched; UnMatch is what removes the entry.
    matching->itemName.Clear();
    matching->kind = 0;
    matching->index = 0;
    matching->part = 0;
    Recompute();
}

void ImportSession::UnMatch(const BaseStruct::String &ledgerName)
{
    if (m_matchings) {
        std::erase_if(*m_matchings, [&](const Matching &m) { return m.ledgerName == ledgerName; });
    }
    m_saveEnabled = true;
    Recompute();
}

void ImportSession::SaveMatchings(Database::CPERT &root, int company) const
{
    if (!m_matchings)
        return;
    try {
        Database::CCompany &company0 = root.GetTabView(0).GetScenario(0).GetCompany(company);
        // GetCompany comes first: if it throws, the stored list has not yet been cleared. The
        // matchings go to the first scenario of the first tab, where Open reads them.
        company0.matchings.matchings.clear();
        for (const Matching &matching : *m_matchings)
            company0.matchings.matchings.push_back(matching.ToModel());
    } catch (const Database::ModelError &) {
        // The company is gone: there is nowhere to remember them.
    }
}

void ImportSession::Recompute()
{
    // Amounts always come from the ledgers loaded now; none loaded leaves nothing matched.
    if (m_items) {
        // Amounts are added up below, so they must start from zero: two ledgers "Sales" of 100 and
        // 50 give 150, and without the reset a second run would give 300. It comes before the
        // early return so that dropping the ledgers clears the amounts as well.
        for (FlowmereLedger &item : *m_items)
            item.amount.Set(0);
    }
    if (m_matchings) {
        for (Matching &matching : *m_matchings)
            matching.amount.Set(0);
    }
    if (!m_ledgers || !m_matchings)
        return;
    const auto matchings = MatchingsByName(m_matchings);
    const auto items = ItemsByKey(m_items);
    for (const ImportLedger &ledger : *m_ledgers) {
        const auto found = matchings.find(ledger.name.Bytes());
        if (found == matchings.end())
            continue;
        Matching *matching = &(*m_matchings)[found->second];
        // A name may appear more than once in an export: the matching shows their sum,
        // as its item receives it.
        AddTo(matching->amount, ledger.amount);
        // An ignored ledger goes nowhere, although its key 0-0-0 may name an item.
        if (matching->IsIgnored())
            continue;
        // Items move up when one before them is removed: a key that now names another item
        // is a matching whose item is gone.
        const auto item = items.find(matching->Key());
        if (item != items.end() && (*m_items)[item->second].name == matching->itemName)
            AddTo((*m_items)[item->second].amount, ledger.amount);
    }
}

ListContent ImportSession::LedgerList() const
{
    if (!m_ledgers) {
        return Message(m_loadFailed ? m_driver.Error() : u"Please import a ledger");
    }
    ListContent list{{{u"Ledger", false}, {u"Amount", true}}, {}};
    const auto matchings = MatchingsByName(m_matchings);
    for (const ImportLedger &ledger : *m_ledgers) {
        const bool matched = matchings.count(ledger.name.Bytes()) != 0;
        if ((!m_showAll && matched) || (m_hideZeros && ledger.amount.IsZero()))
            continue;
        const int image = matched    ? kImageMatchedLedger
            : ledger.amount.IsZero() ? kImagePlain
                                     : kImageUnmatchedLedger;
        list.rows.push_back(
            {image, {ledger.name.WideText(), ledger.amount.Format(m_currency)}, ledger.position});
    }
    std::stable_sort(list.rows.begin(), list.rows.end(),
                     [](const Row &a, const Row &b) { return a.id < b.id; });
    return list;
}

ListContent ImportSession::ItemList() const
{
    if (!m_items)
        return Message(u"Flowmere ledgers are not loaded");
    ListContent list{{{u"Name", false}, {u"Type", false}, {u"Amount", true}, {u"ID", false}}, {}};
    // Pointers are sorted, so m_items itself keeps its order.
    std::vector<const FlowmereLedger *> items;
    for (const FlowmereLedger &item : *m_items)
        items.push_back(&item);
    std::stable_sort(items.begin(), items.end(), [](const auto *a, const auto *b) {
        return a->kind != b->kind ? a->kind < b->kind : a->index < b->index;
    });
    for (const FlowmereLedger *item : items) {
        list.rows.push_back({kImageItem,
                             {item->name.WideText(), TypeText(item->kind, item->part),
                              item->amount.Format(m_currency), Widen(item->Key())},
                             -1});
    }
    return list;
}

ListContent ImportSession::MatchingList() const
{
    if (!m_matchings)
        return Message(u"Matchings are not loaded");
    ListContent list{
        {{u"Import Ledger", false}, {u"Flowmere Name", false}, {u"Type", false}, {u"Amount", true}},
        {}};
    const auto items = ItemsByKey(m_items);
    for (size_t i = 0; i < m_matchings->size(); ++i) {
        const Matching &matching = (*m_matchings)[i];
        const auto item = items.find(matching.Key());
        // The same test as MatchedItem, made through the map to avoid searching the item list for
        // each matching.
        const bool reaches =
            item != items.end() && (*m_items)[item->second].name == matching.itemName;
        const int image = matching.IsIgnored() ? kImagePlain
            : reaches                          ? kImageMatching
                                               : kImageMissingItem;
        list.rows.push_back(
            {image,
             {matching.ledgerName.WideText(), matching.itemName.WideText(),
              matching.IsIgnored() ? std::u16string() : TypeText(matching.kind, matching.part),
              matching.amount.Format(m_currency)},
             int(i)});
    }
    if (m_matchingSort && *m_matchingSort >= 0 && *m_matchingSort < int(list.columns.size())) {
        const size_t column = size_t(*m_matchingSort);
        const auto &matchings = *m_matchings;
        std::stable_sort(list.rows.begin(), list.rows.end(), [&](const Row &a, const Row &b) {
            if (column == 3) {
                // Amounts compare as numbers: as text, 1000.00 would come before 200.00. The row
                // id leads back to the matching, since it is the position in m_matchings whatever
                // the sort order.
                return matchings[size_t(a.id)].amount.Get() < matchings[size_t(b.id)].amount.Get();
            }
            return a.cells[column] < b.cells[column];
        });
    }
    return list;
}

std::vector<Prompt> ImportSession::ImportPrompts() const
{
    // A missing month is an error returned alone; the questions are asked only once there is a
    // month to post into.
    if (!m_month)
        return {{Prompt::Kind::Error, u"Error", u"Please select a month to import data into"}};
    std::vector<Prompt> prompts;
    if (!UnmatchedLedgers().empty()) {
        prompts.push_back({Prompt::Kind::Question, u"Warning",
                           u"There are unmatched amounts, do you wish to continue with import?"});
    }
    prompts.push_back({Prompt::Kind::Question, u"Warning",
                       u"Are you sure you wish to import data into the selected period?"});
    return prompts;
}

ImportOutcome ImportSession::Outcome() const
{
    ImportOutcome outcome;
    outcome.path = m_path;
    outcome.package = Package();
    outcome.taxChoice = m_taxChoice;
    outcome.year = m_year;
    // Without a month the posting refuses the outcome.
    outcome.monthPosition = m_month.value_or(-1);
    // Copies, with the amounts of the last Recompute, so editing the session afterwards does not
    // alter the outcome; lists not loaded become empty ones.
    outcome.items = m_items.value_or(std::vector<FlowmereLedger>{});
    outcome.matchings = m_matchings.value_or(std::vector<Matching>{});
    return outcome;
}

} // namespace Import
