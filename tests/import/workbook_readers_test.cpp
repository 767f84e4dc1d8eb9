// Today's report layouts (Xero's and QuickBooks Online's workbooks, MYOB AccountRight's text,
// the generic layout on a worksheet) read from fixtures written by two independent programs:
// LibreOffice (committed .xlsx converted from the .csv beside them) and libxlsxwriter (written
// here, with shared strings and with inline strings).

#include "import_test_util.h"

#include "import/amount.h"
#include "import/cell.h"
#include "import/xlsxreader.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace {

using FlowmereImportLib::ImportFormat;
using ImportTest::Entries;

// Binary mode keeps the bytes as stored, which matters both for zip archives and for the line ends
// and UTF-8 mark of the text fixtures.
std::string ReadData(const std::string &name)
{
    std::ifstream in(ImportTest::DataFile(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The copy goes through the stream's buffer and leaves the state of the stream itself alone,
    // so this fails when the file could not be opened. The check does not stop the test: the
    // caller then goes on with an empty string.
    EXPECT_TRUE(in.good() || in.eof()) << name;
    return bytes.str();
}

std::string ReadPath(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Each call uses a new importer, so the message returned can only come from this read. If the read
// succeeds after all, the failure is recorded here and the comparison of the message still runs.
std::u16string Refusal(ImportFormat format, std::string_view bytes)
{
    FlowmereImportLib::Import import;
    EXPECT_FALSE(import.Read(bytes, format));
    return import.Error();
}

// The whole field must be consumed. "-100" passes, while "1,201.00" stops at the comma and
// "$300.00" at the first byte, so both are written to the workbook as text and the reader has to
// understand them there.
bool IsPlainNumber(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

/**
 * A workbook written by libxlsxwriter from a CSV fixture: plain numbers as number cells,
 * everything else as strings. With a cover sheet first when asked, so that the report is the
 * second worksheet.
 */
std::string WriteWithLibxlsxwriter(const std::string &csv, bool inlineStrings,
                                   bool coverSheet = false)
{
    ImportTest::TempFile file("", ".xlsx");
    lxw_workbook_options options{};
    // In constant-memory mode libxlsxwriter writes strings into the sheet itself instead of the
    // shared table. It also flushes each row as the next one starts, so cells must be written in
    // row order, as the loop below does.
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook *workbook = workbook_new_opt(file.Path().c_str(), &options);
    if (coverSheet) {
        lxw_worksheet *cover = workbook_add_worksheet(workbook, "Cover");
        worksheet_write_string(cover, 0, 0, "Prepared for the accountant", nullptr);
    }
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Report");
    std::string text = csv;
    // Left in place, the UTF-8 mark would become part of the text of the first cell.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    std::istringstream lines(text);
    std::string line;
    lxw_row_t row = 0;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The separator is chosen line by line: a single tab anywhere makes the line
        // tab-separated, and its commas are then plain text.
        const auto separator = line.find('\t') != std::string::npos
            ? FlowmereImportLib::Separator::Tab
            : FlowmereImportLib::Separator::Comma;
        const auto fields = FlowmereImportLib::SplitFields(line, separator, true);
        for (size_t c = 0; c < fields.size(); ++c) {
            const std::string field = fields[c].Str();
            // An empty field gets no cell, but the column index still moves on, so the fields
            // after it keep their columns.
            if (field.empty())
                continue;
            if (IsPlainNumber(field))
                worksheet_write_number(sheet, row, lxw_col_t(c), std::stod(field), nullptr);
            else
                worksheet_write_string(sheet, row, lxw_col_t(c), field.c_str(), nullptr);
        }
        // Blank lines count too. The row numbers of the workbook thus equal the line numbers of
        // the CSV, which lets one expected error message serve for both.
        ++row;
    }
    // Closing is what writes the file and frees the workbook, so the bytes can only be read back
    // after it.
    EXPECT_EQ(workbook_close(workbook), LXW_NO_ERROR);
    return ReadPath(file.Path());
}

// Amounts are in ten-thousandths, with income negative and costs positive: 349.41 of fuel is
// 3494100. "Plants and Soil" occurs in two groups, and the group's name in front keeps the two
// ledgers apart.
const Entries kQuickBooksOnline = {
    {"Design income", -22500000},
    {"Discounts given", 895000},
    {"Landscaping Services", -1000000}, // a group with an amount of its own
    {"Fountains and Garden Lighting", -12460000},
    {"Job Materials:Plants and Soil", -23519700},
    {"Installation", -2500000},
    {"Maintenance and Repair", -500000},
    {"Cost of Goods Sold", 4050000},
    {"Fuel", 3494100},
    {"Job Expenses:Plants and Soil", -26660000},
    {"Accounting", 6400000},
    {"Interest Earned", -125000},
};
const Entries kXeroProfitAndLoss = {
    {"Sales", -10000000}, {"Interest Income", -255000}, {"Purchases", 2000000},
    {"Rent", 1000000},    {"Wages", 47000000},
};
// The account code in brackets stays part of the ledger's name.
const Entries kXeroTrialBalance = {
    {"Sales (200)", -10000000},
    {"Rent (400)", 1000000},
    {"Business Bank Account (090)", 50000000},
    {"GST (820)", -625000},
};
const Entries kSpreadsheet = {{"Sales", -12005000}, {"Rent", 3000000}, {"Wages", 47000000}};

struct Layout
{
    // The stem of the fixture names: "-libreoffice.xlsx" and ".csv" are added to it, so a new
    // layout needs both files in the test data.
    const char *source; // the CSV the workbooks are made from
    ImportFormat format;
    const Entries *expected;
};

const std::vector<Layout> kLayouts = {
    {"qbo-profit-and-loss", ImportFormat::QuickBooksOnline, &kQuickBooksOnline},
    {"xero-profit-and-loss", ImportFormat::XeroExcel, &kXeroProfitAndLoss},
    {"xero-trial-balance", ImportFormat::XeroExcel, &kXeroTrialBalance},
    {"spreadsheet-ledgers", ImportFormat::Spreadsheet, &kSpreadsheet},
};

TEST(WorkbookReaders, EveryLayoutGivesItsLedgersFromEitherProgramsWorkbook)
{
    // All three workbooks of a layout must give the same ledgers, so a difference points at how
    // one program stores cells and not at the layout.
    for (const Layout &layout : kLayouts) {
        const std::string source = layout.source;
        const std::string csv = ReadData(source + ".csv");
        EXPECT_EQ(ImportTest::Read(layout.format, ReadData(source + "-libreoffice.xlsx")),
                  *layout.expected)
            << source << " (LibreOffice)";
        EXPECT_EQ(ImportTest::Read(layout.format, WriteWithLibxlsxwriter(csv, false)),
                  *layout.expected)
            << source << " (libxlsxwriter, shared strings)";
        EXPECT_EQ(ImportTest::Read(layout.format, WriteWithLibxlsxwriter(csv, true)),
                  *layout.expected)
            << source << " (libxlsxwriter, inline strings)";
    }
    // QuickBooks Online also exports CSV (this one with a UTF-8 mark).
    EXPECT_EQ(ImportTest::Read(ImportFormat::QuickBooksOnline, ReadData("qbo-profit-and-loss.csv")),
              kQuickBooksOnline);
}

TEST(QuickBooksOnline, PeriodColumnsAndTheTrialBalance)
{
    struct Case
    {
        const char *name;
        std::string csv;
        Entries expected;
    };
    // In the first case Sales must come from the Total column, 300.00, and not from a month. In
    // the last, a debit of 1,201.00 gives 12010000 and a credit of 1,602.67 gives -16026700; the
    // TOTAL row and the section totals give no ledgers.
    const std::vector<Case> cases = {
        {"the Total column of a report by month, under a row of period labels",
         "Profit and Loss\nCo\n\nDistribution account,Jan 2024,Feb 2024,Total\n,Actual,Actual,\n"
         "Income\nSales,100.00,200.00,300.00\nTotal for Income,100.00,200.00,$300.00\n"
         "Expenses\nRent,50.00,50.00,100.00\nTotal for Expenses,50.00,50.00,$100.00\n"
         "Net Income,50.00,150.00,$200.00\n",
         {{"Sales", -3000000}, {"Rent", 1000000}}},
        {"older exports close a group with \"Total X\"",
         "Account,Total\nIncome\nSales,10\nTotal Income,10\nExpenses\nRent,4\nTotal Expenses,4\n",
         {{"Sales", -100000}, {"Rent", 40000}}},
        {"a trial balance: debit less credit, no sections",
         "Trial Balance\nCo\n\n,Debit,Credit\nChecking,\"1,201.00\",\nAccounts Payable (A/P),,"
         "\"1,602.67\"\nTOTAL,\"$1,201.00\",\"$1,602.67\"\n",
         {{"Checking", 12010000}, {"Accounts Payable (A/P)", -16026700}}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ImportTest::Read(ImportFormat::QuickBooksOnline, c.csv), c.expected) << c.name;
        // The same text is read again as a workbook, where "$300.00" and "1,201.00" arrive as
        // string cells and the plain figures as numbers.
        EXPECT_EQ(
            ImportTest::Read(ImportFormat::QuickBooksOnline, WriteWithLibxlsxwriter(c.csv, false)),
            c.expected)
            << c.name << " (workbook)";
    }
}

TEST(WorkbookReaders, AChosenWorksheetIsReadByNameOrNumber)
{
    const std::string workbook =
        WriteWithLibxlsxwriter(ReadData("spreadsheet-ledgers.csv"), false, true);
    // One importer serves all the reads, so a refused read must not spoil the next one.
    FlowmereImportLib::Import import;
    EXPECT_FALSE(import.Read(workbook, ImportFormat::Spreadsheet)); // the cover sheet
    // A number counts the worksheets from 1: the cover is "1" and the report "2", which makes "3"
    // below the first number out of range.
    for (const char *sheet : {"Report", "2"}) {
        // This has to stop the test on failure, because the next line dereferences the ledgers.
        ASSERT_TRUE(import.Read(workbook, ImportFormat::Spreadsheet, sheet)) << sheet;
        EXPECT_EQ(ImportTest::ToEntries(*import.Ledgers()), kSpreadsheet);
    }
    EXPECT_FALSE(import.Read(workbook, ImportFormat::Spreadsheet, "3"));
    EXPECT_FALSE(import.Read(workbook, ImportFormat::Spreadsheet, "Missing"));
    EXPECT_EQ(FlowmereImportLib::XlsxSheetNames(workbook),
              (std::vector<BaseStruct::String>{"Cover", "Report"}));
}

TEST(MyobAccountRight, ReportsAndTheAccountsExportGiveNumberedLedgers)
{
    // Number and name are joined by a space. Debits are positive and credits negative, and the
    // report and the accounts export must agree on both.
    const Entries trialBalance = {{"1-1110 Cheque Account", 100000000},
                                  {"2-1310 GST Collected", -4500000},
                                  {"4-1000 Sales", -45000000},
                                  {"6-1100 Wages & Salaries", 12000000}};
    EXPECT_EQ(ImportTest::Read(ImportFormat::MYOBAccountRight, ReadData("myob-trial-balance.csv")),
              trialBalance);
    EXPECT_EQ(ImportTest::Read(ImportFormat::MYOBAccountRight, ReadData("myob-accounts.txt")),
              trialBalance); // header accounts ("H") are left out
    // The sign does not follow from the account number: among the accounts starting with 6, wages
    // are positive while refunds stand at -50.00.
    EXPECT_EQ(
        ImportTest::Read(ImportFormat::MYOBAccountRight, ReadData("myob-profit-and-loss.txt")),
        (Entries{{"4-1000 Sales", -45000000},
                 {"8-1000 Interest Income", -120000},
                 {"5-1000 Purchases", 10000000},
                 {"6-1100 Wages & Salaries", 12000000},
                 {"6-2000 Refunds", -500000}}));
}

TEST(WorkbookReaders, AnUnreadableAmountRefusesTheFileNamingItsRowAndText)
{
    using namespace std::string_literals;
    std::string csv = ReadData("qbo-profit-and-loss.csv");
    const size_t at = csv.find("349.41");
    // Without this stop, a changed fixture would make the replace below throw std::out_of_range.
    ASSERT_NE(at, std::string::npos);
    csv.replace(at, 6, "n/a");
    const std::u16string expected =
        u"Importing Error - Invalid File Format (row 26: 'n/a' is not an amount)";
    // Ties the fixture to the message above: 25 line ends before the amount put it on row 26. If
    // lines are added to the fixture, this fails first and shows why.
    ASSERT_EQ(std::count(csv.begin(), csv.begin() + std::ptrdiff_t(at), '\n'), 25);
    EXPECT_EQ(Refusal(ImportFormat::QuickBooksOnline, csv), expected);
    EXPECT_EQ(Refusal(ImportFormat::QuickBooksOnline, WriteWithLibxlsxwriter(csv, false)),
              expected);
    // Rows count from 1 and include the header, so Rent is on row 3.
    EXPECT_EQ(Refusal(ImportFormat::Generic, "Ledger,Amount\nSales,-100\nRent,twelve\n"),
              u"Importing Error - Invalid File Format (row 3: 'twelve' is not an amount)");
    EXPECT_EQ(Refusal(ImportFormat::MYOBAccountRight,
                      "Account Number,Account Name,Debit,Credit\n4-1000,Sales,,1.2.3\n"),
              u"Importing Error - Invalid File Format (row 2: '1.2.3' is not an amount)");
    // Not the package's layout at all: the plain refusal.
    EXPECT_EQ(Refusal(ImportFormat::XeroExcel, ReadData("qbo-profit-and-loss-libreoffice.xlsx")),
              u"Importing Error - Invalid File Format");
}

TEST(Amounts, TodaysCurrencyTextIsReadOrRefused)
{
    struct Case
    {
        const char *text;
        // Ten-thousandths of the currency unit; std::nullopt means that the text must be refused.
        std::optional<int64_t> value;
    };
    // Where both separators occur, the last one is the decimal mark: "1.234,56" is 1234.56. A
    // separator that repeats can only group thousands, so "1.234.567" is a whole number, but
    // "12,34,5" has groups of the wrong length and is refused. Blank text and a lone dash count as
    // 0, and a value too large for 64 bits is refused instead of wrapping. Some literals are split
    // after a hex escape because it would otherwise swallow the digits that follow.
    const std::vector<Case> cases = {
        {"1,234.56", 12345600},
        {"\xC2\xA3"
         "1,234.56",
         12345600}, // UTF-8 pound sign
        {"\xA3"
         "1,234.56",
         12345600}, // Windows-1252 pound sign
        {"NZ$100", 1000000},
        {"\xE2\x82\xAC"
         "5",
         50000},
        {"\x80"
         "5",
         50000},
        {"A$7.25", 72500},
        {"C$ 8", 80000},
        {"US$-9.10", -91000},
        {"-$2,666.00", -26660000},
        {"$-2,666.00", -26660000},
        {"NZD 1,000.00", 10000000},
        {"1,000.00 GBP", 10000000},
        {"1.234,56", 12345600},
        {"1.234.567", 12345670000},
        {"12,5", 125000},
        {"1 234.56", 12345600},
        {"1\xC2\xA0"
         "234.56",
         12345600},
        {"1'234.56", 12345600},
        {"(12.00)", -120000},
        {"5.00-", -50000},
        {"\xE2\x88\x92"
         "4.00",
         -40000}, // U+2212
        {"7.50 CR", -75000},
        {"7.50Cr", -75000},
        {"3.25 DR", 32500},
        {"12.345", 123400}, // cut to cents, as ever
        {"", 0},
        {"  ", 0},
        {"-", 0},
        {"$ -", 0},
        {".5", 5000},
        {"abc", std::nullopt},
        {"n/a", std::nullopt},
        {"TBC", std::nullopt},
        {"1.2.3", std::nullopt},
        {"12,34,5", std::nullopt},
        {"--5", std::nullopt},
        {"5 apples", std::nullopt},
        {"#N/A", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case &c : cases) {
        const auto amount = FlowmereImportLib::ReadAmount(c.text);
        if (c.value) {
            ASSERT_TRUE(amount.has_value()) << c.text;
            EXPECT_EQ(amount->Get(), *c.value) << c.text;
        } else {
            EXPECT_FALSE(amount.has_value()) << c.text;
        }
    }
    // The generic layout reads them too, where it once took them for 0.
    EXPECT_EQ(ImportTest::Read(ImportFormat::Generic,
                               "Ledger,Amount\nA,\"\xC2\xA3"
                               "1,234.56\"\nB,NZ$100\nC,\xE2\x82\xAC"
                               "5\n"),
              (Entries{{"A", 12345600}, {"B", 1000000}, {"C", 50000}}));
}

/** A zip archive of the given parts, written with libzip. */
std::string Zip(const std::vector<std::pair<std::string, std::string>> &parts)
{
    ImportTest::TempFile file("", ".xlsx");
    // Only the path is wanted: with no file there, libzip builds the archive from nothing.
    std::filesystem::remove(file.Path());
    int error = 0;
    zip_t *archive = zip_open(file.Path().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    for (const auto &[name, bytes] : parts) {
        // With a last argument of 0, libzip neither copies nor frees the bytes, and it reads them
        // only in zip_close. They must stay alive until then, which is why the loop binds
        // references into the caller's list and not copies.
        zip_source_t *source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        EXPECT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
    }
    // Nothing reaches the disk before this call, so the file is read back after it.
    EXPECT_EQ(zip_close(archive), 0);
    return ReadPath(file.Path());
}

// The reader gets from a sheet's name to its part through r:id: "rId1" here must match an Id in
// the relationships below.
const std::string kWorkbookXml =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"Ledgers\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
// Targets are relative to the xl folder, so "worksheets/sheet1.xml" is the part stored as
// xl/worksheets/sheet1.xml.
const std::string kRelationshipsXml =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
    "Target=\"sharedStrings.xml\"/></Relationships>";

// Only the sheet and the shared strings vary. The archive holds no [Content_Types].xml, and the
// reader is still expected to read it.
std::string HandMade(const std::string &sheet, const std::string &shared)
{
    return Zip({{"xl/workbook.xml", kWorkbookXml},
                {"xl/_rels/workbook.xml.rels", kRelationshipsXml},
                {"xl/worksheets/sheet1.xml", sheet},
                {"xl/sharedStrings.xml", shared}});
}

// Cells refer to these by position from 0. Entry 2 is made of two runs that must be joined into
// one word, while the phonetic text in rPh must stay out of it.
const std::string kShared =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<si><t>Ledger</t></si><si><t>Amount</t></si>"
    "<si><r><t>Caf</t></r><r><t>\xC3\xA9</t></r><rPh><t>KAFE</t></rPh></si></sst>";

// The x: prefix is bound to the spreadsheet namespace, so the rows passed in must carry it as
// well.
std::string Sheet(const std::string &rows)
{
    return "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<x:sheetData>"
        + rows + "</x:sheetData></x:worksheet>";
}

TEST(XlsxReader, ReadsPrefixedElementsRichAndInlineStringsAndBinaryFractions)
{
    // There is no column B, so cells must be placed by their reference and not by their order. The
    // number in C2 is the nearest binary fraction to -4700.76; simply cutting it to cents would
    // give -4700.75, but -47007600 is expected.
    const std::string workbook =
        HandMade(Sheet("<x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c><x:c r=\"C1\" "
                       "t=\"s\"><x:v>1</x:v></x:c></x:row>"
                       "<x:row r=\"2\"><x:c r=\"A2\" t=\"s\"><x:v>2</x:v></x:c><x:c "
                       "r=\"C2\"><x:v>-4700.7599999999993</x:v></x:c></x:row>"
                       "<x:row r=\"5\"><x:c r=\"A5\" t=\"inlineStr\"><x:is><x:t>Rent &amp; "
                       "rates</x:t></x:is></x:c>"
                       "<x:c r=\"C5\" t=\"str\"><x:v>\xE2\x88\x92"
                       "12.50</x:v></x:c></x:row>"),
                 kShared);
    const auto rows = FlowmereImportLib::ReadXlsxSheet(workbook);
    ASSERT_TRUE(rows.has_value());
    // This and the check above stop the test on failure, since the lines below index the rows
    // directly.
    ASSERT_EQ(rows->size(), 4u); // rows 3 and 4 stand as one blank line
    // The blank line takes the number of the first row left out, and the row after it keeps its
    // own number, 5.
    EXPECT_EQ((*rows)[2].line, 3u);
    EXPECT_TRUE((*rows)[2].cells.empty());
    EXPECT_EQ((*rows)[3].line, 5u);
    EXPECT_EQ(ImportTest::Read(ImportFormat::Spreadsheet, workbook),
              (Entries{{"Caf\xE9", -47007600}, {"Rent & rates", -125000}}));
}

TEST(XlsxReader, DamagedOrDisproportionateWorkbooksAreRefused)
{
    const std::string good = ReadData("spreadsheet-ledgers-libreoffice.xlsx");
    // Shows that the fixture reads when whole, so that the refusals of its damaged copies below
    // are due to the damage.
    ASSERT_TRUE(ImportTest::Read(ImportFormat::Spreadsheet, good).has_value());
    // A zip archive keeps its directory at the end, so half a file has lost it. Index 7 points
    // past a table of three strings, and row 2000000 lies beyond the format's 1,048,576. The last
    // two parts are 24 MiB and 8 MiB of one repeated byte, which deflate to very little: the
    // archive is small and only its inflated size is out of bounds.
    std::vector<std::pair<std::string, std::string>> cases = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"only the signature", std::string("PK\x03\x04", 4)},
        {"document type",
         HandMade("<!DOCTYPE x [<!ENTITY a \"aaaa\">]>" + Sheet("<x:row/>"), kShared)},
        {"shared string beyond the table",
         HandMade(Sheet("<x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>7</x:v></x:c></x:row>"),
                  kShared)},
        {"row beyond the spreadsheet's",
         HandMade(Sheet("<x:row r=\"2000000\"><x:c t=\"s\"><x:v>0</x:v></x:c></x:row>"), kShared)},
        {"column beyond any report's",
         HandMade(Sheet("<x:row r=\"1\"><x:c r=\"ZZZ1\"><x:v>1</x:v></x:c></x:row>"), kShared)},
        {"a part that inflates without end", HandMade(Sheet(std::string(24u << 20, ' ')), kShared)},
        {"shared strings out of proportion",
         HandMade(Sheet(""), "<sst><si><t>" + std::string(8u << 20, 'a') + "</t></si></sst>")},
    };
    // A flipped byte inside the deflated sheet fails its checksum or its inflation.
    std::string flipped = good;
    // Zip stores each entry's name uncompressed in front of its data. The name is 24 bytes long,
    // so 60 bytes from its start is well past it, and the XOR with a non-zero value is sure to
    // change the byte.
    const size_t sheet = flipped.find("xl/worksheets/sheet1.xml");
    ASSERT_NE(sheet, std::string::npos);
    flipped[sheet + 60] = char(flipped[sheet + 60] ^ 0x5A);
    cases.emplace_back("flipped byte", flipped);
    for (const auto &[name, bytes] : cases) {
        // No amount is at fault in these files, so the message carries no row or text.
        EXPECT_EQ(Refusal(ImportFormat::Spreadsheet, bytes),
                  u"Importing Error - Invalid File Format")
            << name;
    }
}

TEST(Detection, ProposesThePackagesWhoseReadersAcceptTheFile)
{
    struct Case
    {
        std::string file;
        // Compared in order as well as content: for the Xero workbook, XeroExcel must come before
        // QuickBooksOnline.
        std::vector<ImportFormat> formats;
    };
    const std::vector<Case> cases = {
        {"qbo-profit-and-loss.csv", {ImportFormat::QuickBooksOnline}},
        {"qbo-profit-and-loss-libreoffice.xlsx", {ImportFormat::QuickBooksOnline}},
        // Xero's profit and loss also has the shape QuickBooks Online writes: both are named.
        {"xero-profit-and-loss-libreoffice.xlsx",
         {ImportFormat::XeroExcel, ImportFormat::QuickBooksOnline}},
        {"spreadsheet-ledgers-libreoffice.xlsx", {ImportFormat::Spreadsheet}},
        {"myob-accounts.txt", {ImportFormat::MYOBAccountRight}},
        {"myob-trial-balance.csv", {ImportFormat::MYOBAccountRight}},
        {"myob-general-ledger.rtf", {ImportFormat::MYOBAccountantsOffice}},
        {"xero-cash-summary.xml", {ImportFormat::Xero}},
        {"banklink-ledger.csv", {ImportFormat::BankLink}},
        {"quickbooks-profit-and-loss.txt", {ImportFormat::QuickBooksReckon}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FlowmereImportLib::DetectFormats(ReadData(c.file)), c.formats) << c.file;
    EXPECT_EQ(FlowmereImportLib::DetectFormats("Ledger,Amount\nSales,-5\n"),
              (std::vector<ImportFormat>{ImportFormat::Generic}));

    // The same string is passed twice. The second call has to replace the message about row 2 with
    // the plain one, so an old reason does not linger.
    std::u16string why;
    EXPECT_TRUE(FlowmereImportLib::DetectFormats("Ledger,Amount\nSales,five\n", {}, &why).empty());
    EXPECT_EQ(why, u"Importing Error - Invalid File Format (row 2: 'five' is not an amount)");
    EXPECT_TRUE(FlowmereImportLib::DetectFormats("nothing to see\n", {}, &why).empty());
    EXPECT_EQ(why, u"Importing Error - Invalid File Format");
}

} // namespace
