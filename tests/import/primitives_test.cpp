/*
 * Pins down the basic pieces the importer is built on: reading lines, splitting fields,
 * classifying cells, and the String and Currency values. Most tests run a table of inputs through
 * one function and print the input on failure. Currency amounts are whole ten-thousandths, so
 * $1.00 is 10000, though parsing and formatting go no finer than cents. Several expected results
 * look odd but are fixed on purpose, so a change to them changes how existing reports are read.
 */
#include "import/basestruct.h"
#include "import/cell.h"
#include "import/file.h"

#include "import_test_util.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <unordered_set>

using BaseStruct::BufferReader;
using BaseStruct::Currency;
using BaseStruct::File;
using BaseStruct::String;
using FlowmereImportLib::CellKind;
using FlowmereImportLib::ClassifyCell;
using FlowmereImportLib::Separator;
using FlowmereImportLib::SplitFields;
using Lines = std::vector<std::string>;

using namespace std::string_literals;

namespace {

// Works for both File and BufferReader, as each offers ReadLine with the same shape. It stops at
// the first false, which can mean the end or an error, so the file test asks Failed() afterwards.
template<class Source>
Lines AllLines(Source &source)
{
    Lines lines;
    String line;
    while (source.ReadLine(line))
        lines.push_back(line.Str());
    return lines;
}

struct LineCase
{
    std::string bytes;
    Lines lines;
};

// GoogleTest finds this by argument lookup when it names a failing case. Only the first 12 bytes
// are shown, because some cases are over 64 KiB long; the size tells those apart.
void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << ::testing::PrintToString(c.bytes.substr(0, 12)) << " (" << c.bytes.size() << " bytes)";
}

class ReadLineTest : public ::testing::TestWithParam<LineCase>
{ };

} // namespace

// The same bytes go through memory and through a real file, so the buffered reader cannot drift
// from the simple one.
TEST_P(ReadLineTest, FileAndMemoryGiveTheSameLines)
{
    const LineCase &c = GetParam();
    BufferReader memory(c.bytes);
    EXPECT_EQ(AllLines(memory), c.lines);

    ImportTest::TempFile temp(c.bytes);
    File file(temp.Path());
    ASSERT_TRUE(file.OpenForReading());
    EXPECT_EQ(AllLines(file), c.lines);
    EXPECT_FALSE(file.Failed());
}

// A line end closes a line and does not open another: "a\r\nb\r\n" gives two lines, "\n" gives one
// empty line and no bytes give none. In "a\r\r\nb" the first CR ends "a" and the following CR LF
// ends an empty line. With 65535 letters the CR is the last byte of the first 64 KiB and the LF
// the first byte of the next.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, ReadLineTest,
    ::testing::Values(LineCase{"", {}}, LineCase{"a\r\nb\r\n", {"a", "b"}},
                      LineCase{"a\nb\n", {"a", "b"}}, LineCase{"a\rb\r", {"a", "b"}},
                      LineCase{"a\r\nb", {"a", "b"}}, // last line without an end
                      LineCase{"a\n\nb", {"a", "", "b"}}, LineCase{"\n", {""}},
                      LineCase{"\n\r", {"", ""}}, // LF CR is two line ends
                      LineCase{"a\r\r\nb", {"a", "", "b"}}, LineCase{"x\ty\0z"s, {"x\ty\0z"s}},
                      // A CR LF across the file's 64 KiB reading buffer is still one line end.
                      LineCase{std::string(65535, 'x') + "\r\ny", {std::string(65535, 'x'), "y"}},
                      LineCase{std::string(65536, 'x') + "\r", {std::string(65536, 'x')}}));

TEST(File, RefusesWhatItCannotRead)
{
    File missing("/nonexistent/flowmere/ledger.csv");
    EXPECT_FALSE(missing.Exists());
    EXPECT_FALSE(missing.OpenForReading());
    String line;
    EXPECT_FALSE(missing.ReadLine(line)); // not open

    // A folder exists but cannot be read as a file, so a true Exists() does not promise that
    // opening succeeds.
    File folder(std::filesystem::temp_directory_path());
    EXPECT_TRUE(folder.Exists());
    EXPECT_FALSE(folder.OpenForReading());

    ImportTest::TempFile temp("a");
    // Opening is not repeatable: a second call on an open file returns false.
    File twice(temp.Path());
    EXPECT_TRUE(twice.OpenForReading());
    EXPECT_FALSE(twice.OpenForReading());
}

namespace {

struct SplitCase
{
    std::string line;
    Separator separator;
    // Affects only an empty field after the final separator, or an empty line; empty fields at the
    // start or in the middle are kept either way.
    bool keepEmptyLast;
    std::vector<std::string> fields;
};

void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << ::testing::PrintToString(c.line) << (c.separator == Separator::Tab ? " tab" : " comma")
        << (c.keepEmptyLast ? " keep" : "");
}

class SplitFieldsTest : public ::testing::TestWithParam<SplitCase>
{ };

} // namespace

TEST_P(SplitFieldsTest, Splits)
{
    const SplitCase &c = GetParam();
    std::vector<std::string> fields;
    for (const String &field : SplitFields(c.line, c.separator, c.keepEmptyLast))
        fields.push_back(field.Str());
    EXPECT_EQ(fields, c.fields);
}

// For commas a quote switches quoting on or off and is dropped, wherever it stands: a"b,c"d,e
// gives "ab,cd" and "e". A doubled quote therefore closes and reopens, leaving no quote in the
// field. A quote left open takes the rest of the line. Tab-separated lines keep their quotes as
// ordinary bytes.
INSTANTIATE_TEST_SUITE_P(
    Fields, SplitFieldsTest,
    ::testing::Values(
        SplitCase{"a\tb\t", Separator::Tab, false, {"a", "b"}},
        SplitCase{"a\tb\t", Separator::Tab, true, {"a", "b", ""}},
        SplitCase{"\ta\t\tb", Separator::Tab, false, {"", "a", "", "b"}},
        SplitCase{"\"q,\"\t1,2", Separator::Tab, false, {"\"q,\"", "1,2"}}, // quotes are bytes
        SplitCase{"\"Smith, J\",12.00", Separator::Comma, false, {"Smith, J", "12.00"}},
        SplitCase{"\"a\"\"b\",c", Separator::Comma, false, {"ab", "c"}}, // doubled quote
        SplitCase{"a\"b,c\"d,e", Separator::Comma, true, {"ab,cd", "e"}},
        SplitCase{"\"open,to the end", Separator::Comma, true, {"open,to the end"}},
        SplitCase{"a,,b,", Separator::Comma, false, {"a", "", "b"}},
        SplitCase{"a,,b,", Separator::Comma, true, {"a", "", "b", ""}},
        SplitCase{"", Separator::Comma, true, {""}}, SplitCase{"", Separator::Comma, false, {}},
        SplitCase{"", Separator::Tab, false, {}}));

// The kind follows the shape of the text, not its meaning. An account number such as "1-1000"
// counts as a date, and becomes text once a name follows it. A leading space or a trailing tab is
// enough to leave a number unclassified.
TEST(Cell, KindsFollowTheClassifier)
{
    const std::vector<std::pair<std::string, CellKind>> cases = {
        {"", CellKind::Unclassified},
        {"Total Income", CellKind::Text},
        {"Sales", CellKind::Text},
        {"'quoted", CellKind::Text},
        {"&Co", CellKind::Text},
        {"4000 Sales", CellKind::Text},
        {"1-1000 Cheque Account", CellKind::Text},
        {"12.5Cr", CellKind::Text},
        {"2,500.00", CellKind::Number},
        {"1,234.56", CellKind::Number},
        {"(12.00)", CellKind::Number},
        {"-5", CellKind::Number},
        {"$7", CellKind::Number},
        {"01/07/2013", CellKind::Date},
        {"31/07/2013", CellKind::Date},
        {"1-1000", CellKind::Date},
        {"1/7/2013 10:30", CellKind::Date},
        {" 12", CellKind::Unclassified},
        {".5", CellKind::Unclassified},
        {"12:30", CellKind::Unclassified},
        {"12\t", CellKind::Unclassified},
        {"1/2$", CellKind::Unclassified},
        {"\xe9t\xe9", CellKind::Unclassified}, // bytes above 127 are no letters
    };
    for (const auto &[text, kind] : cases) {
        EXPECT_EQ(ClassifyCell(text), kind) << '"' << text << '"';
        // Cell must report the same kind as the free function, so both are checked on each text.
        EXPECT_EQ(FlowmereImportLib::Cell(String(text)).Kind(), kind) << '"' << text << '"';
    }
}

// Parsing is looser than ClassifyCell: "12.5Cr" is text to the classifier but an amount here.
// Blank text, a lone "-" and a lone "$" succeed with zero, so success does not show that a digit
// was present.
TEST(Currency, ParseReadsWhatThePackagesWrite)
{
    // A starting value that no case produces, so a refused text can be seen to leave the amount
    // alone, while an empty text really sets it to 0.
    constexpr int64_t kUnchanged = 777;
    struct Case
    {
        std::string text;
        bool ok;
        int64_t value;
    };
    // Parentheses or a minus on either side make the amount negative, but "Cr" does not.
    // "(1,234.567)" keeps two decimals, 1234.56, and gives -12345600. The upper limit is
    // 922337203685477.58 because the 64-bit maximum ends in 5807 ten-thousandths: .5800 fits and
    // .5900 does not.
    const std::vector<Case> cases = {
        {"$1,000", true, 10000000},
        {"1000.1", true, 10001000},
        {"1,234.5", true, 12345000},
        {"(1,234.567)", true, -12345600}, // cut, not rounded
        {"-0.5", true, -5000},
        {"12 Cr", true, 120000},
        {"12.50 Cr", true, 125000},
        {"12.5Cr", true, 120500}, // the fraction word "5Cr" gives "5C": 5 cents
        {"12.", true, 120000},
        {"  +7.25", true, 72500},
        {"12-", true, -120000},
        {"- 3", true, -30000},
        {"", true, 0},
        {" \t", true, 0},
        {"-", true, 0},
        {"abc", false, kUnchanged},
        {".5", false, kUnchanged},
        {"$", true, 0},
        {"922337203685477.58", true, std::numeric_limits<int64_t>::max() - 7},
        {"-922337203685477.58", true, -(std::numeric_limits<int64_t>::max() - 7)},
        {"922337203685477.59", false, kUnchanged}, // the largest amount plus one cent
        {"99999999999999999999999", false, kUnchanged},
    };
    for (const Case &c : cases) {
        Currency amount(kUnchanged);
        EXPECT_EQ(amount.Parse(c.text), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(amount.Get(), c.value) << '"' << c.text << '"';
    }
}

// Digits below a cent are dropped: 9999999 is 999.9999 and shows as $999.99, not $1,000.00. The
// sign comes from the stored value, so -1 shows as -$0.00. The 64-bit minimum is included because
// it has no positive counterpart, so simply negating it before formatting would overflow.
TEST(Currency, FormatGroupsThousandsAndCutsCents)
{
    const std::vector<std::pair<int64_t, std::string>> cases = {
        {12345678, "$1,234.56"},
        {-50000000000, "-$5,000,000.00"},
        {99, "$0.00"},
        {0, "$0.00"},
        {-1, "-$0.00"},
        {9999999, "$999.99"},
        {10000000, "$1,000.00"},
        {1000000000, "$100,000.00"},
        {std::numeric_limits<int64_t>::min(), "-$922,337,203,685,477.58"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(Currency(value).Format().Str(), text) << value;
    // A United Kingdom workbook's importer shows pounds.
    EXPECT_EQ(Currency(12345678).Format(u"\u00A3"), u"\u00A31,234.56");
    EXPECT_EQ(Currency(-50000000000).Format(u"\u00A3"), u"-\u00A35,000,000.00");
}

// Add, Subtract and Negate report overflow by returning false and leave the amount as it was, so a
// caller has to look at the result to know whether the sum was made.
TEST(Currency, ArithmeticRefusesResultsThatDoNotFit)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    Currency a(10000);
    EXPECT_TRUE(a.Add(Currency(-30000)));
    EXPECT_EQ(a.Get(), -20000);
    EXPECT_TRUE(a.Subtract(Currency(-20000)));
    EXPECT_TRUE(a.IsZero());

    Currency top(kMax - 1);
    EXPECT_FALSE(top.Add(Currency(2)));
    EXPECT_EQ(top.Get(), kMax - 1);
    // Subtracting a negative amount can overflow upwards too, so both directions are tried for
    // each operation.
    EXPECT_FALSE(top.Subtract(Currency(-2)));
    Currency bottom(kMin + 1);
    EXPECT_FALSE(bottom.Subtract(Currency(2)));
    EXPECT_FALSE(bottom.Add(Currency(-2)));
    // Reaching exactly the maximum also proves that the two refused operations above left the
    // value at the minimum plus one.
    EXPECT_TRUE(bottom.Negate());
    EXPECT_EQ(bottom.Get(), kMax);
    Currency lowest(kMin);
    EXPECT_FALSE(lowest.Negate());
    EXPECT_EQ(lowest.Get(), kMin);
}

// Expected values are written out so that any change in the hash shows. The empty string gives the
// FNV starting value, as no byte is mixed in.
TEST(BaseType, HashesAreFnv1a)
{
    EXPECT_EQ(String().Hash(), 2166136261u);
    EXPECT_EQ(String("a").Hash(), 0xe40c292cu);
    EXPECT_EQ(String("Sales").Hash(), 0x2ed1f157u);
    EXPECT_EQ(String("\xe9").Hash(), 0xebf38b44u); // the byte is sign-extended first
    // A Currency is mixed in as one step, not byte by byte: for 0 the result is 2166136261 *
    // 16777619 modulo 2^32, which is 0x050c5d1f.
    EXPECT_EQ(Currency(0).Hash(), 0x050c5d1fu);
    EXPECT_EQ(Currency(10000).Hash(), 0x153a1d4fu);
    EXPECT_EQ(Currency(-1).Hash(), 0xf9f3a14eu);

    std::unordered_set<String> names = {"Sales", "sales"}; // equality is case-sensitive
    EXPECT_EQ(names.size(), 2u);
    EXPECT_TRUE(String("Rent").Equals(String("Rent")));
    EXPECT_FALSE(Currency(1).Equals(Currency(2)));
}

TEST(String, EditsAndWidening)
{
    const String s("Account No. 4-1000");
    // The arguments are start and end, not start and length. The text has 18 characters, so an end
    // of 100 is cut back to 18, and a start of 18 gives an empty string.
    EXPECT_EQ(s.Substring(12, 100).Str(), "4-1000");
    EXPECT_EQ(s.Substring(18, 20).Str(), "");
    // An end before the start gives an empty string; read as a length, 1 would have given "o".
    EXPECT_EQ(s.Substring(3, 1).Str(), "");
    String mixed("GST Movements \xc9");
    EXPECT_EQ(mixed.ToLower().Str(), "gst movements \xc9"); // only A-Z change
    EXPECT_EQ(String::Concat("a", "b").Str(), "ab");
    // Bytes are widened as Windows-1252: 0x80 becomes the euro sign, while 0x81, which has no
    // character there, keeps its own value as U+0081.
    EXPECT_EQ(String("Caf\xe9 \x80\x81").WideText(), u"Caf\u00e9 \u20ac\u0081");
}
