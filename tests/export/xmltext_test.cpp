// Names with control characters still give a spreadsheet whose every part is well-formed XML.
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

#include <gtest/gtest.h>

#include "export/sheetname.h"
#include "workbook_fixture.h"
#include "zipmembers.h"

using namespace ExportFixture;
namespace fs = std::filesystem;

namespace {

// "" when text is a well-formed XML document as far as characters, tags and their nesting go;
// otherwise what is wrong.
std::string XmlFault(const std::string &text)
{
    // Bytes are cast to unsigned first, since a plain char may be negative and would pass as below
    // 0x20 for any UTF-8 text. EF BF BE and EF BF BF are U+FFFE and U+FFFF, which XML does not
    // allow.
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = uint8_t(text[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return "control character " + std::to_string(c) + " at " + std::to_string(i);
        if (c == 0xEF && i + 2 < text.size() && uint8_t(text[i + 1]) == 0xBF
            && uint8_t(text[i + 2]) >= 0xBE)
            return "noncharacter at " + std::to_string(i);
    }
    // Names of the elements still open, innermost last; a closing tag has to match the last one.
    std::vector<std::string> open;
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        const size_t close = text.find('>', at);
        if (close == std::string::npos)
            return "unclosed tag";
        const std::string tag = text.substr(at + 1, close - at - 1);
        if (tag.empty() || tag[0] == '?' || tag[0] == '!')
            continue;
        // The search starts at 1 to step over a closing tag's slash: "/row" gives "row", "c r=.."
        // gives "c" and "b/" gives "b". With no delimiter the count stays huge and substr stops at
        // the end.
        const std::string name =
            tag.substr(tag[0] == '/', tag.find_first_of(" /\t\r\n", 1) - (tag[0] == '/'));
        if (tag[0] == '/') {
            if (open.empty() || open.back() != name)
                return "</" + name + "> does not close <" + (open.empty() ? "" : open.back()) + ">";
            open.pop_back();
        } else if (tag.back() != '/') {
            open.push_back(name);
        }
    }
    return open.empty() ? "" : "<" + open.back() + "> is never closed";
}

} // namespace

TEST(XmlText, ControlCharactersGoAndTheRestStays)
{
    // The literals are split because \x takes every hex digit after it: "\x01b" would be one
    // character.
    EXPECT_EQ(Export::XmlText(u"a\x01"
                              u"b\x1b"
                              u"c\tD\nE\rF\xFFFE\xFFFF"),
              u"abc\tD\nE\rF");
    EXPECT_EQ(Export::XmlText(u"Caf\u00e9 \U0001F600"), u"Caf\u00e9 \U0001F600");
    // A sheet name keeps none of them, tab and line breaks included.
    EXPECT_EQ(Export::SheetName(2026, u"Be\x01st", u"A\tcme\x1b"), u"2026;Best;Acme");
}

TEST(XmlText, NamesWithControlCharactersGiveWellFormedParts)
{
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path folder =
        fs::temp_directory_path() / ("flowmere-xmltext-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    Book book;
    book.root->AddCompany(u"Escape\x1b[1m Ltd", 1.0, 0);
    book.root->AddScenario(u"Worst\x01"
                           u"case",
                           1, 0);
    // Unescaped, <more> would count as an element that is never closed.
    book.Add(Item::kIncome,
             u"Sales\x02\x0b\x0c"
             u" & <more>");
    const fs::path out = folder / "book.xlsx";
    ASSERT_EQ(Export::ExportWorkbook({book.root.get(), -1, {}}, out), Export::ExportStatus::Done);

    const std::map<std::string, std::string> members = Members(out);
    ASSERT_TRUE(members.count("xl/workbook.xml"));
    int sheets = 0;
    for (const auto &[name, content] : members) {
        // The size check keeps size() - 4 from wrapping round on short names.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0) {
            EXPECT_EQ(XmlFault(content), "") << name;
            sheets += name.rfind("xl/worksheets/", 0) == 0;
        }
    }
    // Three scenarios by three companies, the consolidated ones included, with one year each.
    EXPECT_EQ(sheets, 9);
    const std::string &workbook = members.at("xl/workbook.xml");
    EXPECT_NE(workbook.find("Worstcase"), std::string::npos);
    // The escape character goes as a control character and the bracket because sheet names refuse
    // it.
    EXPECT_NE(workbook.find("Escape1m Ltd"), std::string::npos) << workbook;
    fs::remove_all(folder);
}
