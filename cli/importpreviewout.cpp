/*
 * Prints an import preview as a text report or as one JSON document, both from the same
 * ImportPreview. The text form turns amounts into strings first and passes rows of cells to
 * WriteTable, which sizes the columns; the JSON form sends raw integers through a JsonWriter. The
 * text drops most sections that have nothing to say, while the JSON writes its arrays even when
 * they are empty, so a reader can rely on the keys being there.
 */
#include "importpreviewout.h"

#include "json.h"

#include "import/matching.h"
#include "model/months.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Cli {

namespace {

std::string Utf8(std::u16string_view text)
{
    return ToUtf8(text);
}

// Characters as a terminal counts them, near enough for names in any script.
size_t Width(const std::string &utf8)
{
    // Counts the bytes that do not continue a UTF-8 sequence (continuation bytes have the form
    // 10xxxxxx). "é" is the two bytes C3 A9 and counts as one.
    return size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string Pad(const std::string &text, size_t width, bool right)
{
    const size_t w = Width(text);
    // The test comes before the subtraction because size_t would wrap to a huge count for text
    // wider than the column. Such text is returned uncut.
    const std::string fill(w < width ? width - w : 0, ' ');
    return right ? fill + text : text + fill;
}

// Rows of cells printed in columns; the columns flagged right are numbers.
void WriteTable(std::ostream &out, const std::vector<std::vector<std::string>> &rows,
                const std::vector<bool> &right)
{
    // right decides the number of columns: a row may have fewer cells but must not have more,
    // since the cell's position indexes both widths and right.
    std::vector<size_t> widths(right.size(), 0);
    for (const auto &row : rows) {
        for (size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], Width(row[c]));
    }
    for (const auto &row : rows) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c)
            line += "  " + Pad(row[c], widths[c], right[c]);
        // A left-aligned last column is padded like the others, which would leave blanks at the
        // end of the line.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out << line << "\n";
    }
}

std::string Cents(int64_t cents)
{
    return Utf8(Import::PreviewCents(cents));
}

std::string Ledger(int64_t amount)
{
    return Utf8(Import::PreviewLedgerAmount(amount));
}

} // namespace

void WritePreviewText(std::ostream &out, const Import::ImportPreview &preview)
{
    // calendarMonth indexes the name table directly and must be a valid zero-based month; a
    // negative value would become a huge index through the cast.
    out << "Import preview: " << Utf8(preview.companyName) << ", year " << preview.yearNumber
        << ", " << Database::kMonthNames[size_t(preview.calendarMonth)] << " (month position "
        << preview.monthPosition << "). Nothing has been written.\n\n";

    out << "Figures the import changes:\n";
    // This section says "none" when it is empty, whereas the ones below vanish together with their
    // headings.
    if (preview.lines.empty()) {
        out << "  none\n";
    } else {
        // The headings are an ordinary first row, so their lengths count towards the column widths
        // and they are aligned like the figures under them.
        std::vector<std::vector<std::string>> rows = {
            {"Scenario", "Item", "Figure", "Current", "Posted", "Difference"}};
        for (const Import::PreviewLine &line : preview.lines) {
            rows.push_back({Utf8(line.scenarioName), Utf8(line.itemName), Utf8(line.field),
                            Cents(line.current), Cents(line.posted), Cents(line.Difference())});
        }
        WriteTable(out, rows, {false, false, false, true, true, true});
    }

    if (!preview.unmatched.empty()) {
        out << "\nUnmatched ledgers (not posted):\n";
        std::vector<std::vector<std::string>> rows;
        for (const Import::ImportLedger &ledger : preview.unmatched)
            rows.push_back({Utf8(ledger.name.WideText()), Ledger(ledger.amount.Get())});
        WriteTable(out, rows, {false, true});
    }
    if (!preview.missingItems.empty()) {
        out << "\nMatched to an item that is no longer in the forecast (not posted):\n";
        std::vector<std::vector<std::string>> rows;
        for (const Import::Matching &matching : preview.missingItems) {
            // The middle cell joins the item's remembered name with its type and index, as in "->
            // Office rent (type 3)", because the item itself can no longer be looked up in the
            // forecast.
            rows.push_back({Utf8(matching.ledgerName.WideText()),
                            "-> " + Utf8(matching.itemName.WideText()) + " ("
                                + Utf8(Import::TypeText(matching.kind, matching.part)) + " "
                                + std::to_string(matching.index) + ")",
                            Ledger(matching.amount.Get())});
        }
        WriteTable(out, rows, {false, false, true});
    }
    if (!preview.unhidden.empty()) {
        out << "\nHidden items that the import shows again:\n";
        for (const std::u16string &text : preview.unhidden)
            out << "  " << Utf8(text) << "\n";
    }

    bool bankShown = false;
    for (const Import::BankAdjustmentParts &bank : preview.bank) {
        // A scenario is left out only when both amounts are zero. An adjustment of zero beside a
        // non-zero ledger amount still gets its breakdown.
        if (bank.Adjustment() == 0 && bank.fromLedgers == 0)
            continue;
        // The heading waits for the first scenario that passes the test above, so it does not
        // appear over an empty section.
        if (!bankShown)
            out << "\nWhere the bank adjustment comes from:\n";
        bankShown = true;
        out << "  " << Utf8(bank.scenarioName) << ":\n";
        // Each scenario has a table of its own, so amounts line up within a scenario but not
        // necessarily between scenarios.
        WriteTable(out,
                   {{"    Bank ledgers", Cents(bank.fromLedgers)},
                    {"    less income and costs posted", Cents(bank.items)},
                    {"    less tax", Cents(bank.tax)},
                    {"    less investments and loans", Cents(bank.loans)},
                    {"    Adjustment", Cents(bank.Adjustment())}},
                   {false, true});
    }

    const Import::PreviewCheck &check = preview.check;
    out << "\nCheck against the report:\n";
    // The check is made in the report's own unit, hence Ledger and not Cents. These three rows
    // appear even when they are zero.
    std::vector<std::vector<std::string>> rows = {
        {"Report net total", Ledger(check.reportNet)},
        {"Net to be posted", Ledger(check.posted)},
        {"Difference", Ledger(check.Difference())},
    };
    // Amounts that help to explain the difference; those that are zero are dropped below. The
    // leading blanks indent them under the Difference row.
    const std::pair<const char *, int64_t> parts[] = {
        {"  unmatched", check.unmatched},
        {"  ignored", check.ignored},
        {"  item no longer in the forecast", check.missingItem},
        {"  Other Income (an import does not post it)", check.otherIncome},
    };
    for (const auto &[name, amount] : parts) {
        if (amount != 0)
            rows.push_back({name, Ledger(amount)});
    }
    WriteTable(out, rows, {false, true});
}

void WritePreviewJson(std::ostream &out, const Import::ImportPreview &preview, int company,
                      int year, bool taxInclusive)
{
    JsonWriter json(out);
    // company and year repeat the caller's selection, while yearNumber and the month fields come
    // from the preview.
    json.BeginObject()
        .Key("company")
        .Int(company)
        .Key("companyName")
        .String(preview.companyName)
        .Key("year")
        .Int(year)
        .Key("yearNumber")
        .Int(preview.yearNumber)
        .Key("month")
        .Int(preview.monthPosition)
        .Key("calendarMonth")
        .Int(preview.calendarMonth)
        .Key("monthName")
        .String(Database::kMonthNames[size_t(preview.calendarMonth)])
        .Key("taxInclusive")
        .Bool(taxInclusive);
    json.Key("changes").BeginArray();
    // kind and index go out as raw numbers beside the name, so a script can tell apart items that
    // share a name.
    for (const Import::PreviewLine &line : preview.lines) {
        json.BeginObject()
            .Key("scenario")
            .Int(line.scenario)
            .Key("scenarioName")
            .String(line.scenarioName)
            .Key("kind")
            .Int(line.kind)
            .Key("index")
            .Int(line.index)
            .Key("item")
            .String(line.itemName)
            .Key("figure")
            .String(line.field)
            .Key("current")
            .Int(line.current)
            .Key("posted")
            .Int(line.posted)
            .Key("difference")
            .Int(line.Difference())
            .EndObject();
    }
    // The array has to be closed before the next Key, which is only valid when the innermost open
    // level is an object.
    json.EndArray().Key("unmatched").BeginArray();
    // Ledger amounts are not scaled to cents: 12.50 is written as 125000, while the same value
    // among the changes above is 1250. A reader has to convert before comparing the two.
    for (const Import::ImportLedger &ledger : preview.unmatched) {
        json.BeginObject()
            .Key("name")
            .String(ledger.name.WideText())
            .Key("amount")
            .Int(ledger.amount.Get())
            .EndObject();
    }
    json.EndArray().Key("missingItems").BeginArray();
    for (const Import::Matching &matching : preview.missingItems) {
        json.BeginObject()
            .Key("ledgerName")
            .String(matching.ledgerName.WideText())
            .Key("itemName")
            .String(matching.itemName.WideText())
            .Key("kind")
            .Int(matching.kind)
            .Key("index")
            .Int(matching.index)
            .Key("part")
            .Int(matching.part)
            .Key("amount")
            .Int(matching.amount.Get())
            .EndObject();
    }
    json.EndArray().Key("unhidden").BeginArray();
    for (const std::u16string &text : preview.unhidden)
        json.String(text);
    json.EndArray().Key("bankAdjustments").BeginArray();
    // Every scenario of the preview is listed here, including those with zero amounts that the
    // text report skips.
    for (const Import::BankAdjustmentParts &bank : preview.bank) {
        json.BeginObject()
            .Key("scenario")
            .Int(bank.scenario)
            .Key("fromLedgers")
            .Int(bank.fromLedgers)
            .Key("items")
            .Int(bank.items)
            .Key("tax")
            .Int(bank.tax)
            .Key("loans")
            .Int(bank.loans)
            .Key("adjustment")
            .Int(bank.Adjustment())
            .EndObject();
    }
    const Import::PreviewCheck &check = preview.check;
    json.EndArray()
        .Key("check")
        .BeginObject()
        .Key("reportNet")
        .Int(check.reportNet)
        .Key("posted")
        .Int(check.posted)
        .Key("difference")
        .Int(check.Difference())
        .Key("unmatched")
        .Int(check.unmatched)
        .Key("ignored")
        .Int(check.ignored)
        .Key("missingItem")
        .Int(check.missingItem)
        .Key("otherIncome")
        .Int(check.otherIncome)
        .EndObject()
        .EndObject();
    // The writer adds no line break of its own; this one ends the document's single line.
    out << "\n";
}

} // namespace Cli
