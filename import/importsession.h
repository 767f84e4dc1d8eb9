#pragma once

#include "import/import.h"
#include "import/matching.h"
#include "import/posting.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Database {
class CPERT;
class CYear;
} // namespace Database

namespace Import {

/** The pictures of the importer's lists, by their place in the shared image strip. */
enum Image : int {
    kImageError = 0,
    kImageMatchedLedger = 1,
    kImageItem = 2,
    kImageMatching = 3,
    kImageUnmatchedLedger = 4,
    kImagePlain = 5, // a zero unmatched ledger, or an ignored one in the matching list
    kImageMissingItem = 6,
};

struct Column
{
    std::u16string heading;
    bool rightAligned = false;
};

struct Row
{
    int image = kImageError;
    std::vector<std::u16string> cells; // one per column
    int id = -1; // ledger rows: the ledger's position; matching rows: the matching's index
};

/** What one of the importer's lists shows: its columns and rows, or a message. */
struct ListContent
{
    std::vector<Column> columns;
    std::vector<Row> rows;
    /** A single "Error" column with one row: the list has nothing to show. */
    bool IsMessage() const { return columns.size() == 1 && columns[0].heading == u"Error"; }
};

/** Something the caller must show before an import goes ahead. */
struct Prompt
{
    enum class Kind {
        Error, // shown with OK; the import does not go ahead
        Question, // asked Yes/No; anything but Yes stops the import
    };
    Kind kind = Kind::Error;
    std::u16string caption;
    std::u16string text;
};

/**
 * The importer's state without any widget: the loaded ledgers, the forecast's items and the
 * matchings between them, with what each of the three lists shows. A dialog draws it and
 * forwards the user's actions; the command-line import drives it directly.
 */
class ImportSession
{
public:
    /** Nothing loaded: every list shows its message. */
    ImportSession() = default;

    /**
     * The importer opened on company `company` and year `year` of scenario 0: the items of
     * that year, a copy of the company's matchings and its last import settings. Raises
     * "Not Found" when the company or year does not exist.
     */
    static ImportSession Open(const Database::CPERT &root, int company, int year);

    /** One entry per item of kinds 0..10 of the year, in that order, with part 0. */
    static std::vector<FlowmereLedger> ItemsOf(const Database::CYear &year);

    // The format list, in the order it is shown.
    static std::span<const FlowmereImportLib::ImportFormat> FormatEntries();
    static std::u16string FormatText(int entry);
    std::optional<int> SelectedFormat() const { return m_format; }
    /** Selects an entry (none for nothing); BankLink forces "Tax Exclusive". */
    void SelectFormat(std::optional<int> entry);
    /** The first entry whose text begins with name, ignoring case; none for an empty name. */
    static std::optional<int> FindFormat(std::u16string_view name);
    /** The text of the selected entry, or nothing. */
    std::u16string Package() const;

    TaxChoice GetTaxChoice() const { return m_taxChoice; }
    /** False while the selected format fixes the tax choice. */
    bool TaxChoiceEnabled() const { return m_taxEnabled; }
    void SetTaxChoice(TaxChoice choice);

    /** The symbol the lists show amounts with ("$" until set). */
    void SetCurrencySymbol(std::u16string symbol) { m_currency = std::move(symbol); }

    const std::u16string &Path() const { return m_path; }
    void SetPath(std::u16string path) { m_path = std::move(path); }

    const std::u16string &CompanyName() const { return m_companyName; }
    /** The company's years as "%d" of their labels. */
    std::vector<std::u16string> YearTexts() const;
    int SelectedYear() const { return m_year; }
    /** Chooses another year; its month list replaces the old one, with nothing selected. */
    void SelectYear(int year);
    /** "January" .. "December" for the selected year's months, from its first month. */
    std::vector<std::u16string> MonthTexts() const;
    std::optional<int> SelectedMonth() const { return m_month; }
    /** Position in MonthTexts, or none. */
    void SelectMonth(std::optional<int> position);

    bool ShowAll() const { return m_showAll; }
    bool HideZeros() const { return m_hideZeros; }
    void SetShowAll(bool on) { m_showAll = on; }
    void SetHideZeros(bool on) { m_hideZeros = on; }

    /**
     * Reads the file at Path with the selected format. On failure the ledgers are gone and
     * the ledger list shows "Importing Error - Invalid File Format". Returns success.
     */
    bool Load();
    /** The same for an export already in memory. */
    bool LoadBytes(std::string_view bytes);
    /**
     * The format entries whose readers accept the export, best first (DetectFormats): the
     * first is the one to propose, and more than one means the user should be told so.
     */
    static std::vector<int> DetectEntries(std::string_view bytes);
    /** Why the last load failed, as the ledger list shows it. */
    const std::u16string &LoadError() const { return m_driver.Error(); }
    /** Ledgers are loaded: the import can be confirmed. */
    bool CanImport() const { return m_ledgers.has_value(); }

    const std::optional<std::vector<ImportLedger>> &Ledgers() const { return m_ledgers; }
    const std::optional<std::vector<FlowmereLedger>> &Items() const { return m_items; }
    const std::optional<std::vector<Matching>> &Matchings() const { return m_matchings; }
    /** Replaces the item list, as after an item was added to the forecast. */
    void SetItems(std::vector<FlowmereLedger> items);
    void SetMatchings(std::vector<Matching> matchings);

    /** The first item with that key, or null. */
    const FlowmereLedger *FindItem(std::string_view key) const;
    const Matching *FindMatching(const BaseStruct::String &ledgerName) const;
    /**
     * The item a matching's ledgers go to: the item with its key, when that item still has the
     * name the matching was made with. Null for an ignored ledger and for an item that is gone
     * (removed, or another item now at that place), so that nothing reaches a wrong item.
     */
    const FlowmereLedger *MatchedItem(const Matching &matching) const;
    /** Loaded ledgers with a non-zero amount and no matching. */
    std::vector<ImportLedger> UnmatchedLedgers() const;

    /**
     * Matches the ledger name to the item with that key (a new matching, or the ledger's
     * matching changed). False, changing nothing, when no item has that key.
     */
    bool Match(const BaseStruct::String &ledgerName, std::string_view key);
    /** Marks the ledger name as ignored. */
    void Ignore(const BaseStruct::String &ledgerName);
    /** Removes the ledger name's matching. */
    void UnMatch(const BaseStruct::String &ledgerName);
    /** Matching or unmatching has changed what the company has stored. */
    bool SaveMatchingsEnabled() const { return m_saveEnabled; }
    /** Stores copies of the matchings in the company of scenario 0 (if it still exists). */
    void SaveMatchings(Database::CPERT &root, int company) const;

    /** Sets every matching's and item's amount from the loaded ledgers. */
    void Recompute();

    ListContent LedgerList() const;
    ListContent ItemList() const;
    ListContent MatchingList() const;
    /** Sorts the matching list by a column from now on, ascending. */
    void SortMatchingsBy(int column) { m_matchingSort = column; }

    /** What to show, in order, when the user confirms the import. */
    std::vector<Prompt> ImportPrompts() const;
    /** The state the posting needs; a month must be selected. */
    ImportOutcome Outcome() const;

private:
    struct YearInfo
    {
        int32_t yearNumber = 0;
        int32_t startMonth = 0;
        int32_t monthCount = 0;
    };

    void TakeLedgers(bool ok);

    std::u16string m_companyName;
    std::vector<YearInfo> m_years;
    int m_year = 0;
    std::optional<int> m_month;
    std::optional<int> m_format;
    TaxChoice m_taxChoice = TaxChoice::Exclusive;
    bool m_taxEnabled = true;
    std::u16string m_path;
    std::u16string m_currency = u"$";
    bool m_showAll = false;
    bool m_hideZeros = false;
    bool m_loadFailed = false;
    bool m_saveEnabled = false;
    std::optional<int> m_matchingSort;
    FlowmereImportLib::Import m_driver;
    std::optional<std::vector<ImportLedger>> m_ledgers;
    std::optional<std::vector<FlowmereLedger>> m_items;
    std::optional<std::vector<Matching>> m_matchings;
};

} // namespace Import
