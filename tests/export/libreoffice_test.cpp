// The written files as LibreOffice reads them: every sheet opens, and LibreOffice's own
// recalculation of every formula gives the result the file carries.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "export/textwidth.h"
#include "export/xlsxfile.h"
#include "model/cbase.h"
#include "storage/datafile.h"
#include "storage/synthetic.h"
#include "workbook_fixture.h"

using namespace ExportFixture;
namespace fs = std::filesystem;

namespace {

// Returns the first executable soffice, trying the PATH entries in their order and then one fixed
// place, or an empty path if there is none. The caller skips the test on an empty path.
fs::path FindSoffice()
{
    std::vector<fs::path> places;
    if (const char *path = std::getenv("PATH")) {
        std::string list = path;
        // The condition includes the position just past the text, so an empty entry after a final
        // colon is still taken. For "/a:/b" the entries end at 2 and 5, and the next start, 6,
        // ends the loop.
        for (size_t start = 0; start <= list.size();) {
            const size_t end = std::min(list.find(':', start), list.size());
            places.push_back(fs::path(list.substr(start, end - start)) / "soffice");
            start = end + 1;
        }
    }
    places.push_back("/usr/lib/libreoffice/program/soffice");
    for (const fs::path &place : places) {
        if (!place.empty() && ::access(place.c_str(), X_OK) == 0)
            return place;
    }
    return {};
}

// One CSV file as LibreOffice writes it: quoted fields, doubled quotes inside them.
std::vector<std::vector<std::string>> ReadCsv(const fs::path &file)
{
    // A file that cannot be opened reads as empty text and gives no rows, with no error, so
    // callers check that the file exists or how many rows it has.
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // One row is open from the start, which lets rows.back() be used before any line end has been
    // seen.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote is one quote character and a single one closes the
            // field. Commas and line ends there are content, so "a ""b"", c" is the one field a
            // "b", c.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(std::move(field));
            // A moved-from string has an unspecified value, so it is cleared before the next field
            // is collected.
            field.clear();
        } else if (c == '\n') {
            rows.back().push_back(std::move(field));
            field.clear();
            rows.emplace_back();
        } else if (c != '\r') {
            field += c;
        }
    }
    // Text without a final line end still has a field to store. After a final line end the row
    // opened for the next line is empty and is dropped, so it does not count as a row.
    if (!field.empty() || !rows.back().empty())
        rows.back().push_back(std::move(field));
    else
        rows.pop_back();
    return rows;
}

// A row or column beyond the data reads as an empty string, because a CSV may hold fewer rows or
// fields than the layout. A negative index turns into a huge size_t and is caught by the same
// test.
std::string Field(const std::vector<std::vector<std::string>> &rows, int row, int column)
{
    if (size_t(row) >= rows.size() || size_t(column) >= rows[size_t(row)].size())
        return {};
    return rows[size_t(row)][size_t(column)];
}

// Removes spaces only. For "  12.00 " the first other character is at 2 and the last at 6, which
// gives 5 characters. Text made up of spaces alone gives an empty string instead of calling substr
// with npos.
std::string Trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The example workbook, a random one with consolidated sheets, and two small ones with the
// cases a spreadsheet computes differently from plain arithmetic: division by a zero income,
// negative figures, a 6-month year, two taxes, blocks of investments and loans.
std::vector<std::pair<std::string, Storage::Document>> Workbooks()
{
    std::vector<std::pair<std::string, Storage::Document>> books;
    books.emplace_back("example",
                       Storage::LoadDocumentFile(FLOWMERE_SOURCE_DIR "/examples/example.cfs"));
    books.emplace_back("random", Storage::SynthesizeWorkbook({2, 2, 2, 3, 11}));
    // Only the two workbooks added so far are recalculated here; the two built by hand join the
    // list after this loop.
    for (auto &[name, document] : books)
        document.root->Recalculate();

    Book zeroIncome;
    zeroIncome.AddTax(u"GST", {u"S"});
    zeroIncome.Add(Item::kIncome, u"Sales").hidden = true;
    // The comma and the quotes in the name make the CSV field quoted with doubled quotes, which
    // ReadCsv has to undo before the text can match.
    zeroIncome.Add(Item::kExpense, u"Rent, \"Main\" Street").expected = Months(-123456);
    auto &bond = zeroIncome.Add<Item::CLoan>(Item::kInvestment, u"Bond");
    bond.expectedOpeningMonth = Months(1000000);
    bond.expectedPayment = Months(33333);
    auto &van = zeroIncome.Add<Item::CLoan>(Item::kLoan, u"Van");
    van.expectedInterestPaid = Months(1999);
    van.expectedAdvance[5] = 1500000;
    zeroIncome.root->showBrackets = 0;
    // Without cents the shown text is rounded, so 1999, which is 19.99, appears as 20 while the
    // value behind it keeps its cents.
    zeroIncome.root->showCents = 0;
    books.emplace_back("zero-income", Storage::Document{});
    // The root moves into the document, so the Book must not be used after this line. The same
    // holds for the short year below.
    books.back().second.root = std::move(zeroIncome.root);

    Book shortYear(6);
    shortYear.AddTax(u"GST");
    shortYear.AddTax(u"PST");
    shortYear.root->SetTaxMode(0);
    auto &sales = shortYear.Add(Item::kIncome, u"Sales");
    // Each month gets a different figure, 0.03, 79.22, 158.41 and so on, so a formula that reads
    // the wrong month gives a wrong result. All twelve are set although the year has six months.
    for (size_t m = 0; m < 12; ++m)
        sales.expected[m] = int64_t(m * 7919 + 3);
    shortYear.Add(Item::kDirectCost, u"Stock").expected = Months(1111);
    shortYear.Year().GetTaxSum(1)->expectedPayments = Months(-77);
    shortYear.Year().GetBank()->expectedOpening = Months(-250001);
    books.emplace_back("short-year", Storage::Document{});
    books.back().second.root = std::move(shortYear.root);
    return books;
}

TEST(LibreOffice, RecalculatesEveryFormulaToTheResultWritten)
{
    const fs::path soffice = FindSoffice();
    if (soffice.empty())
        GTEST_SKIP() << "LibreOffice's soffice was not found: install libreoffice-calc-nogui "
                        "to check the exported files in LibreOffice";

    // The process id keeps test runs that go on at the same time out of each other's files and
    // LibreOffice profile. Anything left under the same id is removed first.
    const fs::path folder =
        fs::temp_directory_path() / ("flowmere-libreoffice-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "profile" / "user");
    // A profile of its own that recalculates every formula on load instead of trusting the
    // results in the file, which is what is being checked.
    std::ofstream(folder / "profile" / "user" / "registrymodifications.xcu")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
           "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
           "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\">"
           "<prop oor:name=\"OOXMLRecalcMode\" oor:op=\"fuse\"><value>0</value></prop></item>\n"
           "</oor:items>\n";

    // A file whose one result is wrong on purpose shows that the results are recalculated.
    {
        // EvaluateFormulas is not called for this sheet, so the 6 expected further down, 2 * 3,
        // has to come from LibreOffice.
        Export::SheetLayout check("Check", 1);
        check.At(0, 0) = Export::Cell::Number(2);
        check.At(1, 0) = Export::Cell::Formula("=R[-1]C[0]*3");
        Export::XlsxFile file(folder / "recalculation.xlsx");
        file.AddSheet(check);
        file.Close();
    }
    const auto books = Workbooks();
    std::string files = (folder / "recalculation.xlsx").string();
    for (const auto &[name, document] : books) {
        const fs::path file = folder / (name + ".xlsx");
        // The number after the root is also given to LayOutSheet below, so the file and the layout
        // it is compared with are made from the same input.
        ASSERT_EQ(Export::ExportWorkbook({document.root.get(), 1736867045, {}}, file),
                  Export::ExportStatus::Done);
        files += " " + file.string();
    }
    // Every sheet to CSV twice: the values, and the texts as the cells' formats show them.
    for (const char *shown : {"false", "true"}) {
        // Each pass writes to a folder of its own, named false or true, since the CSV names are
        // the same in both. In the filter options 44 and 34 are the character codes of the comma
        // and the double quote that ReadCsv expects, and the final -1 asks for one file per sheet.
        const std::string command = soffice.string()
            + " --headless --norestore -env:UserInstallation=file://"
            + (folder / "profile").string()
            + " --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true," + shown
            + ",false,false,-1' --outdir " + (folder / shown).string() + " " + files + " > "
            + (folder / "soffice.log").string() + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Checked before anything else: had LibreOffice kept the stored results, the comparisons below
    // would only compare the exporter with itself.
    const auto check = ReadCsv(folder / "false" / "recalculation-Check.csv");
    ASSERT_EQ(check.size(), 2u);
    ASSERT_EQ(check[1], std::vector<std::string>{"6"}) << "LibreOffice did not recalculate";

    // The counts are tested at the end, so the test cannot pass merely because the sheets held no
    // formulas or no errors.
    int formulas = 0;
    int errors = 0;
    int amounts = 0; // figures whose shown text was compared
    for (const auto &[name, document] : books) {
        // The expected cells come from planning and laying out the same workbook again, not from
        // reading the written file back.
        const auto plan = Export::PlanSheets(*document.root);
        for (const Export::PlannedSheet &planned : plan) {
            const std::string sheetName = Database::ToUtf8(planned.name);
            const fs::path csv = name + "-" + sheetName + ".csv";
            // Needed before reading, because a missing file would give no rows and every cell
            // expected to be empty would then pass.
            ASSERT_TRUE(fs::exists(folder / "false" / csv))
                << csv << " (LibreOffice could not read the sheet)";
            const auto rows = ReadCsv(folder / "false" / csv);
            const auto texts = ReadCsv(folder / "true" / csv);
            const bool brackets = document.root->showBrackets != 0;
            const bool cents = document.root->showCents != 0;
            const Export::SheetLayout sheet =
                Export::LayOutSheet(*document.root, planned, 1736867045);
            for (int r = 0; r < sheet.RowCount(); ++r) {
                for (int c = 0; c < sheet.ColumnCount(); ++c) {
                    const Export::Cell &cell = sheet.At(r, c);
                    const std::string shown = Field(rows, r, c);
                    const std::string text = Trimmed(Field(texts, r, c));
                    const bool amount = cell.style.numberFormat == Export::NumberFormat::Amount
                        && cell.error.empty();
                    amounts += amount && cell.kind != Export::CellKind::Blank
                        && cell.kind != Export::CellKind::Text;
                    const std::string where =
                        name + " " + sheetName + " " + Export::CellAddress(r, c) + " " + cell.text;
                    switch (cell.kind) {
                    case Export::CellKind::Empty:
                    // A cell with nothing in it and a blank one look the same in a CSV, so the two
                    // kinds share one check.
                    case Export::CellKind::Blank:
                        EXPECT_EQ(shown, "") << where;
                        break;
                    case Export::CellKind::Text:
                        EXPECT_EQ(shown, cell.text) << where;
                        break;
                    case Export::CellKind::Number:
                        EXPECT_DOUBLE_EQ(std::strtod(shown.c_str(), nullptr), cell.value) << where;
                        break;
                    case Export::CellKind::Formula:
                        ++formulas;
                        if (!cell.error.empty()) {
                            ++errors;
                            // An error is compared by its text, such as #DIV/0!. The break then
                            // leaves the switch, as there is no number to compare.
                            EXPECT_EQ(shown, cell.error) << where;
                            break;
                        }
                        // These declarations work without braces only because this is the last
                        // case: a label after them would jump past their initialisation and not
                        // compile.
                        char *end = nullptr;
                        const double value = std::strtod(shown.c_str(), &end);
                        // The whole field must be a number. An unexpected #VALUE! would otherwise
                        // convert to 0 and could pass where 0 was written.
                        EXPECT_TRUE(!shown.empty() && *end == '\0') << where << ": " << shown;
                        // The tolerance is relative above 1 and absolute below it: 0.00025 for a
                        // value of 250000, but 1e-9 for 0.01, so that results near 0 are not held
                        // to an impossibly small difference.
                        EXPECT_LE(std::fabs(value - cell.value),
                                  1e-9 * std::max(1.0, std::fabs(cell.value)))
                            << where << ": LibreOffice " << shown << ", written " << cell.value;
                        if (amount) {
                            // The text was trimmed because the amount formats pad with spaces,
                            // while the digits, sign or brackets must match exactly.
                            EXPECT_EQ(text, Export::ShownAmount(cell.value, brackets, cents))
                                << where;
                        }
                        break;
                    }
                }
            }
        }
    }
    EXPECT_GT(formulas, 5000);
    EXPECT_GT(errors, 0);
    EXPECT_GT(amounts, formulas);
    // After a failure the folder stays, with the workbooks, the CSV files and soffice.log to look
    // into. A failed ASSERT returns before this point and leaves it too.
    if (!HasFailure())
        fs::remove_all(folder);
}

} // namespace
