/*
 * Runs two report readers, one for MYOB's rich text and one for Xero's XML cash summary, on small
 * reports built in memory. The MYOB tests look first at the tokens cut from single lines, then at
 * the ledgers a whole report gives. The Xero tests build documents from one shared list of rows,
 * then move, drop or damage parts of it. Amounts are whole ten-thousandths, so 750.00 is expected
 * as 7500000, and a refused document gives std::nullopt.
 */
#include "import/myobimport.h"
#include "import/xeroimport.h"

#include "import_test_util.h"

#include <gtest/gtest.h>

using FlowmereImportLib::ImportFormat;
using FlowmereImportLib::MYOBImport;
using ImportTest::Entries;

TEST(MYOB, TextRunsFollowAControlWordsSpace)
{
    struct Case
    {
        std::string line;
        std::vector<std::string> tokens;
    };
    // A token starts after the one space that ends a control word and stops at the next backslash
    // or brace. A second space therefore belongs to the text, an empty run gives no token, and a
    // run that meets the end of the line first is lost.
    const std::vector<Case> cases = {
        {"\\cell Account No. 4-1000 Sales\\", {"Account No. 4-1000 Sales"}},
        {"\\cell dropped at the end of the line", {}},
        {"{\\f0 Arial;}{\\f1  two  spaces }", {"Arial;", " two  spaces "}},
        {"text before any control word\\par", {"before any control word"}},
        {"\\a \\b x\\c  \\d {}", {"x", " "}},
    };
    for (const Case &c : cases) {
        MYOBImport reader;
        reader.AddLine(c.line);
        std::vector<std::string> tokens;
        for (const auto &token : reader.Tokens())
            tokens.push_back(token.Str());
        EXPECT_EQ(tokens, c.tokens) << c.line;
    }
}

TEST(MYOB, TotalsGiveDebitMinusCredit)
{
    // Each totals line ends in a backslash because its last figure would otherwise be dropped with
    // the line end. The first gives 1,000.00 - 250.00 = 750.00, the second 1.00 - 2.00 = -1.00.
    const std::string report =
        "{\\rtf1\\ansi\n"
        "\\cell Account No. 4-1000 Sales\\cell\n"
        "\\cell *** TOTALS ***\\cell a\\cell b\\cell 1,000.00\\cell 250.00\\\n"
        "\\cell *** TOTALS ***\\cell a\\cell b\\cell 1.00\\cell 2.00\\\n"
        "\\cell Account No.\\cell *** TOTALS ***\\cell a\\cell b\\cell 1\\\n";
    // The second totals line has lost its account name; the last one runs out of tokens.
    EXPECT_EQ(ImportTest::Read(ImportFormat::MYOBAccountantsOffice, report),
              (Entries{{"4-1000 Sales", 7500000}, {"", -10000}}));
    // A report without totals is read successfully and has no ledgers; it is not refused.
    EXPECT_EQ(ImportTest::Read(ImportFormat::MYOBAccountantsOffice, "{\\rtf1 nothing here}"),
              Entries{});
}

namespace {

std::string XeroRow(const std::string &label, const std::string &figure = {})
{
    std::string row = "<Row><Cell><Data ss:Type=\"String\">" + label + "</Data></Cell>";
    if (!figure.empty())
        row += "<Cell><Data ss:Type=\"Number\">" + figure + "</Data></Cell>";
    return row + "</Row>";
}

std::string XeroDocument(const std::vector<std::string> &rows,
                         const std::string &workbook = "Workbook")
{
    std::string xml = "<?xml version=\"1.0\"?>\n<" + workbook + "><Worksheet><Table>\n";
    for (const auto &row : rows)
        xml += row + "\n";
    return xml + "</Table></Worksheet></" + workbook + ">\n";
}

// The tests below cut this list by position: index 3 opens the expenses and index 6 the GST
// section, so a row added or moved here shifts them.
const std::vector<std::string> kCashSummary = {
    XeroRow("Income"),
    XeroRow("Sales", "1000.00"),
    XeroRow("Total Income", "1000.00"),
    XeroRow("Less Operating Expenses"),
    XeroRow("Rent", "200.00"),
    XeroRow("Total Operating Expenses", "200.00"),
    XeroRow("GST Movements"),
    XeroRow("GST", "50.00"),
    XeroRow("Net GST Movements", "50.00"),
    XeroRow("Net Cash Movement", "750.00"),
};

// Rows are matched as whole strings, figure included. A label whose figure is neither of these
// two, such as "Rent" with 200.00, would remove nothing and leave the document complete.
std::vector<std::string> Without(std::vector<std::string> rows, const std::string &label)
{
    std::erase(rows, XeroRow(label, label == "Net Cash Movement" ? "750.00" : "50.00"));
    return rows;
}

} // namespace

TEST(Xero, ReadsTheThreeSectionsAndNetCashMovement)
{
    const Entries expected = {
        {"sales", -10000000}, {"rent", 2000000}, {"gst", -500000}, {"net cash movement", 7500000}};
    EXPECT_EQ(ImportTest::Read(ImportFormat::Xero, XeroDocument(kCashSummary)), expected);

    // Each section is looked for from the top, so the order of the table does not matter;
    // element names of any case are found.
    std::vector<std::string> reordered(kCashSummary.begin() + 6, kCashSummary.end());
    reordered.insert(reordered.end(), kCashSummary.begin(), kCashSummary.begin() + 6);
    std::string upper = XeroDocument(reordered, "WORKBOOK");
    EXPECT_EQ(ImportTest::Read(ImportFormat::Xero, upper), expected);
}

TEST(Xero, RefusesDocumentsWithoutTheRowsItNeeds)
{
    EXPECT_EQ(ImportTest::Read(ImportFormat::Xero,
                               XeroDocument(Without(kCashSummary, "Net GST Movements"))),
              std::nullopt);
    EXPECT_EQ(ImportTest::Read(ImportFormat::Xero,
                               XeroDocument(Without(kCashSummary, "Net Cash Movement"))),
              std::nullopt);
    std::vector<std::string> noStart = kCashSummary;
    noStart.erase(noStart.begin() + 3); // "Less Operating Expenses"
    EXPECT_EQ(ImportTest::Read(ImportFormat::Xero, XeroDocument(noStart)), std::nullopt);
    // A prefixed element is another name.
    EXPECT_EQ(ImportTest::Read(ImportFormat::Xero, XeroDocument(kCashSummary, "ss:Workbook")),
              std::nullopt);
    EXPECT_EQ(ImportTest::Read(ImportFormat::Xero, "<Workbook><Table/></Workbook>"), std::nullopt);
    EXPECT_EQ(ImportTest::Read(ImportFormat::Xero, ""), std::nullopt);
}

TEST(Xero, ASyntaxErrorAfterTheNeededRowsStillReads)
{
    std::string xml = XeroDocument(kCashSummary);
    // The parser stops with a syntax error at a comment but keeps the tree built so far, and by
    // then all the rows are in it.
    xml.insert(xml.find("</Table>"), "<!-- exported by -->");
    EXPECT_EQ(ImportTest::Read(ImportFormat::Xero, xml)->size(), 4u);
    // Line ends are taken out before parsing, even inside a label.
    std::string split = XeroDocument(kCashSummary);
    // Taking out the line end joins the words into "NetCash Movement", which no longer matches the
    // label the reader needs.
    split.replace(split.find("Net Cash Movement"), 8, "Net\r\nCash");
    EXPECT_EQ(ImportTest::Read(ImportFormat::Xero, split), std::nullopt);
}
