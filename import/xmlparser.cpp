/*
 * Turns XML text into a tree of tags in one pass from left to right. Parse keeps one position in
 * the source and one current node; a ParseItem call reads the item at that position and can add a
 * finished leaf under the current node, descend into an element that has children, or climb back
 * to the parent at a closing tag. The Read functions share the position and move it past what they
 * accept, so they have to be called in source order. ChildCursor and FindChild then look up a
 * node's direct children by name.
 */
#include "import/xmlparser.h"

namespace FlowmereImportLib {

using BaseStruct::String;

namespace {

bool IsWhiteSpace(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// Every byte that is not white space or markup belongs to a name or to text.
bool IsNameChar(char c)
{
    switch (c) {
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '<':
    case '>':
    case '"':
    case '?':
    case '/':
    case '=':
        return false;
    default:
        return true;
    }
}

// Changes A to Z alone; bytes above 127 pass through, so names with such bytes are compared
// exactly there.
char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    }
    return true;
}

} // namespace

XmlParser::XmlParser()
    : m_root(std::make_unique<XmlNode>())
    , m_current(m_root.get())
{ }

XmlParser::Result XmlParser::Parse(std::string_view source)
{
    m_source = source;
    m_pos = 0;
    // The budget grows with the input: 1,600 bytes give 1600 / 16 + 4096 = 4,196 nodes. Without
    // the spare part a short source of terse tags such as <a/>, four bytes each, would run out.
    m_nodesLeft = source.size() / kBytesPerNode + kSpareNodes;
    // An element's children are read by this same loop with the element as current, so
    // nesting never deepens the call stack.
    while (!AtEnd()) {
        SkipWhiteSpace();
        if (!ParseItem()) {
            // Both ways out drop the view, so the parser keeps no pointer into the caller's bytes
            // after returning.
            m_source = {};
            return SyntaxError;
        }
        // Trailing blanks must go before the loop tests AtEnd again; otherwise a line break after
        // the last tag would send ParseItem in with nothing left to read, which is a syntax error.
        SkipWhiteSpace();
    }
    m_source = {};
    return Ok;
}

bool XmlParser::TakeNode()
{
    if (m_nodesLeft == 0)
        return false;
    --m_nodesLeft;
    return true;
}

void XmlParser::SkipWhiteSpace()
{
    while (!AtEnd() && IsWhiteSpace(m_source[m_pos]))
        ++m_pos;
}

// Reads one piece of markup at m_pos. On false neither the position nor token has changed.
bool XmlParser::ReadToken(Token &token)
{
    if (AtEnd())
        return false;
    const char c = m_source[m_pos];
    const bool hasNext = m_pos + 1 < m_source.size();
    const char next = hasNext ? m_source[m_pos + 1] : '\0';
    switch (c) {
    case '<':
        if (!hasNext)
            return false;
        token = next == '?' ? Token::PiOpen : next == '/' ? Token::CloseOpen : Token::TagOpen;
        m_pos += token == Token::TagOpen ? 1 : 2;
        return true;
    case '>':
        token = Token::TagEnd;
        ++m_pos;
        return true;
    case '/':
    case '?':
        if (next != '>')
            return false;
        token = c == '/' ? Token::EmptyEnd : Token::PiEnd;
        m_pos += 2;
        return true;
    default:
        return false;
    }
}

XmlParser::Step XmlParser::ReadName(String &name)
{
    const size_t start = m_pos;
    while (!AtEnd() && IsNameChar(m_source[m_pos]))
        ++m_pos;
    if (m_pos == start)
        return Step::NotApplicable;
    name.Assign(m_source.substr(start, m_pos - start));
    return Step::Done;
}

// NotApplicable means that no name starts here and nothing was consumed, which ends the list. Once
// a name has been read, a missing equals sign or quote is an Error.
XmlParser::Step XmlParser::ReadAttribute(XmlAttribute &attribute)
{
    if (ReadName(attribute.name) == Step::NotApplicable)
        return Step::NotApplicable;
    SkipWhiteSpace();
    if (AtEnd() || m_source[m_pos] != '=')
        return Step::Error;
    ++m_pos;
    SkipWhiteSpace();
    if (AtEnd() || m_source[m_pos] != '"')
        return Step::Error;
    const size_t start = ++m_pos;
    // The search runs to the next double quote whatever lies between, so < and > may stand in a
    // value. For a="" start and end are equal and the value is empty.
    const size_t end = m_source.find('"', start);
    if (end == std::string_view::npos)
        return Step::Error;
    attribute.value.Assign(m_source.substr(start, end - start));
    m_pos = end + 1;
    return Step::Done;
}

bool XmlParser::ReadAttributes(BaseStruct::List<XmlAttribute> &attributes)
{
    for (;;) {
        SkipWhiteSpace();
        XmlAttribute attribute;
        switch (ReadAttribute(attribute)) {
        case Step::Done:
            attributes.push_back(std::move(attribute));
            break;
        // The byte here cannot begin a name, such as > or /, or the source has ended; it is left
        // for the caller to read as a token.
        case Step::NotApplicable:
            return true;
        case Step::Error:
            return false;
        }
    }
}

// After "</": the name, which must be openName's in any case, then ">". A matched name is
// kept lower-cased.
bool XmlParser::ReadClosingName(String &openName)
{
    String name;
    if (ReadName(name) != Step::Done)
        return false;
    SkipWhiteSpace();
    Token token;
    if (!ReadToken(token) || token != Token::TagEnd)
        return false;
    if (!EqualsIgnoringCase(name.Bytes(), openName.Bytes()))
        return false;
    // Done last, so a failed match leaves the name as written.
    openName.ToLower();
    return true;
}

bool XmlParser::ParseItem()
{
    Token token;
    if (!ReadToken(token))
        return false;
    SkipWhiteSpace();
    switch (token) {
    case Token::PiOpen: {
        auto tag = std::make_shared<XmlTag>();
        if (ReadName(tag->name) != Step::Done)
            return false;
        SkipWhiteSpace();
        if (!ReadAttributes(tag->attributes))
            return false;
        SkipWhiteSpace();
        // TakeNode comes last in the condition, so a node is charged to the budget only once its
        // tag is complete.
        if (!ReadToken(token) || token != Token::PiEnd || !TakeNode())
            return false;
        m_current->AddChild(std::move(tag));
        return true;
    }
    case Token::CloseOpen: {
        // The root stands for no element of the source, so a closing tag at this level has nothing
        // to close.
        if (m_current == m_root.get())
            return false;
        if (!ReadClosingName(m_current->Payload()->name))
            return false;
        m_current = m_current->Parent();
        // Undoes the increment made when this element became current. Leaves that are read in one
        // go never enter m_depth.
        --m_depth;
        return true;
    }
    case Token::TagOpen: {
        auto tag = std::make_shared<XmlTag>();
        if (ReadName(tag->name) != Step::Done)
            return false;
        SkipWhiteSpace();
        if (!ReadAttributes(tag->attributes))
            return false;
        if (!ReadToken(token) || (token != Token::TagEnd && token != Token::EmptyEnd)
            || !TakeNode())
            return false;
        if (token == Token::EmptyEnd) {
            m_current->AddChild(std::move(tag));
            return true;
        }
        // The first non-blank byte after the tag decides what the element holds. For <a></a> it is
        // the < of the closing tag, so the element becomes current and the next ParseItem closes
        // it at once.
        SkipWhiteSpace();
        if (AtEnd())
            return false;
        if (m_source[m_pos] == '<') {
            // Child elements follow; the document loop reads them with this element current.
            if (++m_depth > kMaxDepth)
                return false;
            m_current = m_current->AddChild(std::move(tag));
            return true;
        }
        if (!IsNameChar(m_source[m_pos]))
            return false;
        const size_t end = m_source.find('<', m_pos);
        if (end == std::string_view::npos)
            return false;
        // Leading blanks are already skipped but trailing ones stay: <v> 5 </v> gives "5 ".
        tag->value.Assign(m_source.substr(m_pos, end - m_pos));
        m_pos = end;
        // Text may only be followed by the element's own closing tag.
        if (!ReadToken(token) || token != Token::CloseOpen)
            return false;
        SkipWhiteSpace();
        if (!ReadClosingName(tag->name))
            return false;
        m_current->AddChild(std::move(tag));
        return true;
    }
    case Token::TagEnd:
    case Token::EmptyEnd:
    case Token::PiEnd:
        return true;
    }
    return false;
}

// m_next moves past a child before it is compared, so repeated calls yield siblings of the same
// name in document order instead of the same one again.
const XmlNode *ChildCursor::FindNext(std::string_view name)
{
    const auto &children = m_node->Children();
    while (m_next < children.size()) {
        const XmlNode *child = children[m_next++].get();
        if (child->Payload() && EqualsIgnoringCase(child->Payload()->name.Bytes(), name))
            return child;
    }
    return nullptr;
}

const XmlNode *FindChild(const XmlNode &node, std::string_view name)
{
    // A fresh cursor starts at the first child each time; walking repeated elements needs one
    // ChildCursor that is kept.
    return ChildCursor(node).FindNext(name);
}

} // namespace FlowmereImportLib
