// Exports as Windows programs save them: with byte-order marks, in UTF-16, with line ends of
// every kind. Each package reads them as it reads its plain export.
#include "import/textencoding.h"

#include "import_test_util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using FlowmereImportLib::ImportFormat;
using ImportTest::Entries;

namespace {

std::string Slurp(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string kTitle = "Trial Balance\nDemo Ltd\nFor July 2013\n\nPrinted 01/08/2013\n";

struct Sample
{
    ImportFormat format;
    std::string bytes;
};

std::vector<Sample> Samples()
{
    return {
        {ImportFormat::Generic, "Ledger,Amount\nSales,12.50\nRent,-3\n"},
        {ImportFormat::Accredo, "4000\tSales\t\tCR\t100.00\n6000\tRent\tx\tDR\t(30.00)\n"},
        {ImportFormat::BankLink,
         "Net Amount,a,b,$ Net\nSales\n1/1/13,a,b,5.00\n1/2/13,a,b,2.00\n,,Closing Balance\n"},
        {ImportFormat::QuickBooksReckon,
         "\tAmount\nIncome\nSales\n\t100.00\n\t50.00\nTotal Sales\t150.00\nTotal Income\t150.00\n"
         "TOTAL\t150.00\n"},
        {ImportFormat::MYOBAccountantsOffice,
         Slurp(ImportTest::DataFile("myob-general-ledger.rtf"))},
        {ImportFormat::ReckonOnlineCashbook,
         kTitle + "Account,,Debit,Credit\n4-1000,Sales,,\"1,200.00\"\n6-2000,Rent,300.00,\n"},
        {ImportFormat::MoneyWorks,
         kTitle
             + "Account\tName\tDebit\tCredit\tDebit\tCredit\n4000\tSales\t9\t9\t\t1,200.00\n"
               "6000\tRent\t\t\t300.00\t0.00\n"},
        {ImportFormat::Xero, Slurp(ImportTest::DataFile("xero-cash-summary.xml"))},
        {ImportFormat::QuickBooksOnline, Slurp(ImportTest::DataFile("qbo-profit-and-loss.csv"))},
        {ImportFormat::MYOBAccountRight, Slurp(ImportTest::DataFile("myob-accounts.txt"))},
        {ImportFormat::MYOBAccountRight, Slurp(ImportTest::DataFile("myob-trial-balance.csv"))},
    };
}

std::string Utf16(const std::string &text, bool little)
{
    std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
    for (const char c : text) {
        const char low = c;
        const char high = 0;
        out += little ? std::string{low, high} : std::string{high, low};
    }
    return out;
}

// Every line end replaced in turn by CR LF, CR and LF (a CR is never put before a blank line
// ended by LF, which would read as one line end).
std::string MixedLineEnds(const std::string &text)
{
    static const char *kEnds[] = {"\r\n", "\r", "\n"};
    std::string out;
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') {
            out += text[i];
            continue;
        }
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        std::string end = kEnds[count++ % 3];
        if (end == "\r" && i + 1 < text.size() && text[i + 1] == '\n')
            end = "\r\n";
        out += end;
    }
    return out;
}

} // namespace

TEST(Encodings, EveryPackageReadsMarkedWideAndMixedExportsAsPlainOnes)
{
    for (const Sample &sample : Samples()) {
        const auto plain = ImportTest::Read(sample.format, sample.bytes);
        ASSERT_TRUE(plain.has_value() && !plain->empty()) << int(sample.format);
        const std::vector<std::pair<std::string, std::string>> variants = {
            {"UTF-8 mark", "\xEF\xBB\xBF" + sample.bytes},
            {"UTF-16 LE", Utf16(sample.bytes, true)},
            {"UTF-16 BE", Utf16(sample.bytes, false)},
            {"mixed line ends", MixedLineEnds(sample.bytes)},
            {"UTF-16 LE, mixed line ends", Utf16(MixedLineEnds(sample.bytes), true)},
        };
        for (const auto &[name, bytes] : variants)
            EXPECT_EQ(ImportTest::Read(sample.format, bytes), plain) << int(sample.format) << name;
    }
    // Line ends written twice leave blank lines, which the Generic layout passes over.
    EXPECT_EQ(ImportTest::Read(ImportFormat::Generic, "Ledger,Amount\r\r\nSales,1\n\rRent,2\n\n"),
              (Entries{{"Sales", 10000}, {"Rent", 20000}}));
}

TEST(Encodings, WideTextBecomesThePackagesEightBitText)
{
    using namespace std::string_literals;
    struct Case
    {
        std::string bytes;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"\xFF\xFE"
         "C\0a\0f\0\xE9\0"s,
         "Caf\xE9"}, // Latin-1 range
        {"\xFE\xFF"
         "\x20\xAC\x01\x52"s,
         "\x80\x8C"}, // euro sign, OE ligature
        {"\xFF\xFE"
         "\x3D\xD8\x00\xDE"
         "x\0"s,
         "?x"}, // beyond the 8-bit set: one "?"
        {"\xFF\xFE"
         "A\0B"s,
         "A"}, // an odd last byte is no character
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9",
         "caf\xC3\xA9"}, // UTF-8 after its mark stays as it is
        {"plain\xE9", "plain\xE9"},
        {"\xFF", "\xFF"},
    };
    for (const Case &c : cases) {
        std::string storage;
        EXPECT_EQ(FlowmereImportLib::DecodeExport(c.bytes, storage), c.text) << c.text;
    }
}

// 18 MB of nested elements once took 70 times its size in memory. Under a 1 GB address-space
// limit (not under the sanitizers, whose shadow memory needs more) it is refused in a child
// process, as is a flat run of empty elements, without running out of memory.
TEST(Encodings, XmlOfAnyShapeStaysWithinASmallMultipleOfItsSize)
{
    const pid_t child = ::fork();
    if (child == 0) {
#if !defined(__SANITIZE_ADDRESS__)
        const rlimit limit{1ull << 30, 1ull << 30};
        ::setrlimit(RLIMIT_AS, &limit);
#endif
        int code = 0;
        try {
            std::string nested;
            for (int i = 0; i < 6'000'000; ++i)
                nested += "<a>";
            if (ImportTest::Read(ImportFormat::Xero, nested).has_value())
                code = 1;
            nested.clear();
            nested.shrink_to_fit();
            std::string flat = "<Workbook><Worksheet><Table>";
            for (int i = 0; i < 4'500'000; ++i)
                flat += "<a/>";
            if (ImportTest::Read(ImportFormat::Xero, flat).has_value())
                code = 2;
        } catch (const std::bad_alloc &) {
            code = 3;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
