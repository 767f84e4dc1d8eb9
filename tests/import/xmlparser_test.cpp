#include "import/xmlparser.h"

#include <gtest/gtest.h>

#include <string>

using FlowmereImportLib::ChildCursor;
using FlowmereImportLib::XmlNode;
using FlowmereImportLib::XmlParser;

namespace {

// A compact picture of a tree: name, "=value", {attributes} and (children), siblings by spaces.
std::string Describe(const XmlNode &node)
{
    std::string text;
    for (const auto &child : node.Children()) {
        const auto &tag = *child->Payload();
        if (!text.empty())
            text += ' ';
        text += tag.name.Str();
        if (!tag.value.IsEmpty())
            text += "=" + tag.value.Str();
        if (!tag.attributes.empty()) {
            text += '{';
            for (size_t i = 0; i < tag.attributes.size(); ++i) {
                text += (i ? "," : "") + tag.attributes[i].name.Str() + "="
                    + tag.attributes[i].value.Str();
            }
            text += '}';
        }
        if (!child->Children().empty())
            text += "(" + Describe(*child) + ")";
    }
    return text;
}

struct Parsed
{
    XmlParser::Result result;
    std::string tree;
};

Parsed Parse(std::string_view source)
{
    XmlParser parser;
    const XmlParser::Result result = parser.Parse(source);
    return {result, Describe(parser.Root())};
}

} // namespace

TEST(XmlParser, BuildsTheTree)
{
    struct Case
    {
        std::string source;
        std::string tree;
    };
    const std::vector<Case> cases = {
        {"<a><b>1</b><c x=\"y\"/></a>", "a(b=1 c{x=y})"},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Doc/>",
         "xml{version=1.0,encoding=utf-8} Doc"},
        {"<A>1</a>", "a=1"}, // closing tags match without regard to case
        {"<Outer><Inner/></OUTER>", "outer(Inner)"}, // matched names are kept lower-cased
        {"<a> </a>", "a"},
        {"<a> x </a>", "a=x "}, // text starts at its first non-blank byte
        {"<a>&amp; &#65;</a>", "a=&amp; &#65;"}, // references stay as written
        {"<a k = \"v w\" j=\"\"\t>t</a>", "a=t{k=v w,j=}"},
        {"<ss:Row ss:Index=\"2\"/>", "ss:Row{ss:Index=2}"},
        {"  \r\n<a/>\n\n<b/>\n", "a b"},
        {"<a>x'y\"z</a >", "a=x'y\"z"},
    };
    for (const Case &c : cases) {
        const Parsed parsed = Parse(c.source);
        EXPECT_EQ(parsed.result, XmlParser::Ok) << c.source;
        EXPECT_EQ(parsed.tree, c.tree) << c.source;
    }
}

TEST(XmlParser, SyntaxErrorsKeepWhatWasBuilt)
{
    struct Case
    {
        std::string source;
        std::string partialTree;
    };
    const std::vector<Case> cases = {
        {"<a>x<b/></a>", ""}, // text and a child element do not mix
        {"<a><c/>x<b/></a>", "a(c)"},
        {"<a x='1'/>", ""}, // only double quotes
        {"<a><b>1", "a"}, // the document ends inside an element
        {"<a><b x=\"1/></a>", "a"},
        {"<a><b>1</c></a>", "a"},
        {"</a>", ""}, // a closing tag with nothing open
        {"<a></a></a>", "a"},
        {"<!-- note --><a/>", ""}, // comments are not understood
        {"<a><![CDATA[x]]></a>", "a(![CDATA[x]])"}, // read as a tag, then unmatched
        {"<a>/path</a>", ""}, // text cannot start with markup bytes
        {"<a", ""},
        {"<", ""},
        {"text", ""},
        {" ", ""},
        {"<? ?>", ""},
    };
    for (const Case &c : cases) {
        const Parsed parsed = Parse(c.source);
        EXPECT_EQ(parsed.result, XmlParser::SyntaxError) << c.source;
        EXPECT_EQ(parsed.tree, c.partialTree) << c.source;
    }
}

TEST(XmlParser, AnElementLeftOpenAtTheEndIsNoError)
{
    // Everything read is complete; the loop simply runs out of bytes.
    const Parsed parsed = Parse("<a><b>1</b>");
    EXPECT_EQ(parsed.result, XmlParser::Ok);
    EXPECT_EQ(parsed.tree, "a(b=1)");
}

TEST(XmlParser, NestingUpToTheLimitReadsAndDeeperStopsThere)
{
    // Up to the limit the tree is built in full; a level more fails the parse at that point
    // with what was built kept, and 100000 levels (enough to overflow a recursive walk, and to
    // take memory out of all proportion) go no deeper.
    for (const int levels : {XmlParser::kMaxDepth - 1, XmlParser::kMaxDepth, 100000}) {
        std::string source;
        for (int i = 0; i < levels; ++i)
            source += "<a>";
        source += "<b>1</b>";
        for (int i = 0; i < levels; ++i)
            source += "</a>";
        XmlParser parser;
        const bool fits = levels <= XmlParser::kMaxDepth;
        EXPECT_EQ(parser.Parse(source), fits ? XmlParser::Ok : XmlParser::SyntaxError);
        const XmlNode *node = &parser.Root();
        int depth = 0;
        while (!node->Children().empty()) {
            node = node->Children().front().get();
            ++depth;
        }
        EXPECT_EQ(depth, fits ? levels + 1 : XmlParser::kMaxDepth) << levels;
        if (fits) {
            EXPECT_EQ(node->Payload()->value.Str(), "1");
        }
    }
}

TEST(XmlParser, ChildCursorFindsSuccessiveMatchesIgnoringCase)
{
    XmlParser parser;
    ASSERT_EQ(parser.Parse("<t><Row>1</Row><x/><ROW/><row>3</row><ss:Row/></t>"), XmlParser::Ok);
    const XmlNode &table = *parser.Root().Children().front();
    ChildCursor cursor(table);
    std::vector<std::string> found;
    while (const XmlNode *row = cursor.FindNext("rOw"))
        found.push_back(row->Payload()->name.Str() + "=" + row->Payload()->value.Str());
    // Names of elements with text were stored lower-cased; the prefixed one is another name.
    EXPECT_EQ(found, (std::vector<std::string>{"row=1", "ROW=", "row=3"}));
    EXPECT_EQ(cursor.FindNext("row"), nullptr);
    EXPECT_EQ(FlowmereImportLib::FindChild(table, "X"), table.Children()[1].get());
}
