#pragma once

#include "model/ctaxsetup.h"
#include "model/edit/editcommands.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The tax setup as a workbook operation: what the Tax Setup dialog shows of a tax type, and how
// its edits reach every company. The dialog edits copies of the codes and hands them back here
// on Save; adding, removing and moving tax types act on the workbook at once.
namespace Edit {

/** The period lengths offered, in months, by list position. */
inline constexpr std::array<int32_t, 6> kTaxPeriodLengths{1, 2, 3, 4, 6, 12};
/** The list position of a period length; -1 (blank) for a length the list does not offer. */
int TaxPeriodLengthIndex(int32_t months);

/** A tax type's settings as shown and as saved; -1 is a blank field. */
struct TaxSettings
{
    std::u16string name;
    int32_t periodStart = -1; // calendar month 0..11
    int32_t periodLength = -1; // months
    int32_t paymentDelay = -1; // months
    bool compound = false;
    bool operator==(const TaxSettings &) const = default;
};

/** The tax types' names, in order. */
std::vector<std::u16string> TaxTypeNames(const Database::CPERT &root);

/**
 * The settings of tax type tax for company (-1: all companies). With all companies, a period
 * field that differs between companies is blank; name and compound are the first company's.
 * Nothing when there is no such tax type.
 */
std::optional<TaxSettings> ShownTaxSettings(const Database::CPERT &root, int tax, int company);

/**
 * Working copies of a tax type's codes. Each entry remembers the position it was loaded from;
 * entries appended later have none. Writing back replaces each loaded code by its copy,
 * appends the new entries and removes the codes whose entries were removed.
 */
class TaxCodeCopies
{
public:
    TaxCodeCopies() = default;
    /** Copies of the codes of tax type tax as company shows them (-1: the first company's). */
    TaxCodeCopies(const Database::CPERT &root, int tax, int company);

    int Count() const { return int(m_entries.size()); }
    Database::CTaxRate &At(int entry) { return *m_entries.at(size_t(entry)).code; }
    const Database::CTaxRate &At(int entry) const { return *m_entries.at(size_t(entry)).code; }
    std::optional<int> LoadedPosition(int entry) const
    {
        return m_entries.at(size_t(entry)).loadedPosition;
    }
    void Append(std::unique_ptr<Database::CTaxRate> code);
    void Remove(int entry);

    /** Writes the copies back into tax type tax of every company; 1 when a company failed. */
    int WriteBack(Database::CPERT &root, int tax) const;

private:
    struct Entry
    {
        std::unique_ptr<Database::CTaxRate> code;
        std::optional<int> loadedPosition;
    };
    std::vector<Entry> m_entries;
    int m_loadedCount = 0;
};

/**
 * Save: the trimmed name and the compound flag go to every company that has the tax type;
 * the period fields to company (every tab view and scenario) or, with -1, to every company,
 * a blank field leaving each company's own; then the codes are written back.
 */
Outcome SaveTaxSetup(Database::CPERT &root, int tax, int company, const TaxSettings &settings,
                     const TaxCodeCopies &codes);

/** The one tax type a workbook may have: "TAX", from January, monthly, paid a month later. */
Outcome AddTaxType(Database::CPERT &root);
Outcome RemoveTaxType(Database::CPERT &root, int tax);
/** Moves tax type tax one place up (step -1) or down (+1); refused at either end. */
Outcome MoveTaxType(Database::CPERT &root, int tax, int step);

} // namespace Edit
