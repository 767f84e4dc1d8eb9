/*
 * Answers which kinds of export each import format can be read from, and converts between formats
 * and the package names shown to users. Both directions use one name table indexed by the format's
 * number, so a name from PackageName leads FormatForPackage back to the same format.
 */
#include "import/ledger.h"

#include <array>

namespace FlowmereImportLib {

namespace {

constexpr std::array kFormats = {
    ImportFormat::Accredo,
    ImportFormat::QuickBooksReckon,
    ImportFormat::BankLink,
    ImportFormat::Generic,
    ImportFormat::Xero,
    ImportFormat::MYOBAccountantsOffice,
    ImportFormat::ReckonOnlineCashbook,
    ImportFormat::MoneyWorks,
    ImportFormat::XeroExcel,
    ImportFormat::QuickBooksOnline,
    ImportFormat::MYOBAccountRight,
    ImportFormat::Spreadsheet,
};

// Indexed by the enum's number, so the order must follow ImportFormat. A missing last name would
// still compile, leaving an empty entry.
constexpr std::array<std::string_view, kFormats.size()> kNames = {
    "Accredo",
    "QuickBooks/Reckon",
    "BankLink",
    "Generic",
    "Xero",
    "MYOB Accountants Office",
    "Reckon Online Cashbook",
    "MoneyWorks",
    "Xero (Excel)",
    "QuickBooks Online",
    "MYOB AccountRight",
    "Spreadsheet (xlsx)",
};

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

} // namespace

std::span<const ImportFormat> AllImportFormats()
{
    return kFormats;
}

bool ReadsWorkbooks(ImportFormat format)
{
    return format == ImportFormat::XeroExcel || format == ImportFormat::QuickBooksOnline
        || format == ImportFormat::Spreadsheet;
}

// Not the opposite of ReadsWorkbooks: QuickBooksOnline is true in both.
bool ReadsText(ImportFormat format)
{
    return format != ImportFormat::XeroExcel && format != ImportFormat::Spreadsheet;
}

std::string_view PackageName(ImportFormat format)
{
    // A number outside the table makes at() throw std::out_of_range.
    return kNames.at(size_t(format));
}

std::optional<ImportFormat> FormatForPackage(std::string_view name)
{
    for (const ImportFormat format : kFormats) {
        const std::string_view candidate = PackageName(format);
        // Only whole names match, so a prefix or an empty name finds nothing.
        if (candidate.size() != name.size())
            continue;
        bool same = true;
        for (size_t i = 0; same && i < name.size(); ++i)
            same = Lower(candidate[i]) == Lower(name[i]);
        if (same)
            return format;
    }
    return std::nullopt;
}

} // namespace FlowmereImportLib
