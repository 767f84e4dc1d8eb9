#pragma once

#include "import/basestruct.h"
#include "import/tree.h"

#include <memory>
#include <string_view>

namespace FlowmereImportLib {

struct XmlAttribute
{
    BaseStruct::String name; // as written
    BaseStruct::String value; // the bytes between the quotes, unchanged
};

struct XmlTag
{
    /** Element or processing-instruction name, any prefix kept. Lower-cased for an element
     *  with text content and for one whose closing tag was matched. */
    BaseStruct::String name;
    /** Text content from its first non-blank byte; empty when the element has children. */
    BaseStruct::String value;
    BaseStruct::List<XmlAttribute> attributes;
};

using XmlNode = BaseStruct::Tree<XmlTag>;

/**
 * A reader for the small part of XML that spreadsheet exports use: elements with
 * double-quoted attributes holding either text or child elements, empty-element tags and
 * processing instructions. References stay as written; comments, CDATA and document types
 * are not understood and fail the parse where they stand. The tree is kept to a size in
 * proportion to the source: elements nested deeper than kMaxDepth, or more elements than one
 * per kBytesPerNode bytes of source (plus kSpareNodes), fail the parse there, so memory stays
 * a small multiple of the input whatever it holds.
 */
class XmlParser
{
public:
    enum Result : int { Ok = 0, SyntaxError = 2 };

    static constexpr int kMaxDepth = 256;
    static constexpr size_t kBytesPerNode = 16;
    static constexpr size_t kSpareNodes = 4096;

    XmlParser();

    /** Parses source into the tree under Root(); on an error what was built stays there. */
    Result Parse(std::string_view source);
    const XmlNode &Root() const { return *m_root; }

private:
    enum class Token { PiOpen, CloseOpen, TagOpen, TagEnd, EmptyEnd, PiEnd };
    enum class Step { Done, NotApplicable, Error };

    bool ParseItem();
    bool ReadToken(Token &token);
    Step ReadName(BaseStruct::String &name);
    Step ReadAttribute(XmlAttribute &attribute);
    bool ReadAttributes(BaseStruct::List<XmlAttribute> &attributes);
    bool ReadClosingName(BaseStruct::String &openName);
    void SkipWhiteSpace();
    bool AtEnd() const { return m_pos >= m_source.size(); }
    /** Counts one more element against the budget; false when it is spent. */
    bool TakeNode();

    std::unique_ptr<XmlNode> m_root;
    std::string_view m_source;
    size_t m_pos = 0;
    XmlNode *m_current = nullptr;
    int m_depth = 0;
    size_t m_nodesLeft = 0;
};

/** Walks one node's children for those of a name, compared without regard to A-Z case. */
class ChildCursor
{
public:
    explicit ChildCursor(const XmlNode &node)
        : m_node(&node)
    { }
    /** The next child with that name, or null; the cursor stays after what it returns. */
    const XmlNode *FindNext(std::string_view name);

private:
    const XmlNode *m_node;
    size_t m_next = 0;
};

/** The first child of node named name, or null. */
const XmlNode *FindChild(const XmlNode &node, std::string_view name);

} // namespace FlowmereImportLib
