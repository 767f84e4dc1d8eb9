/*
 * Turns JSON text into a tree of Values by recursive descent and lists where two such trees
 * differ. A Parser moves a single position through the text, and ParseValue calls itself for
 * nested arrays and objects. Compare then walks two trees in step and appends a line with a path
 * such as "/rows/0/name" for what differs, so a vector that stays empty means the documents are
 * equal. Parse errors and reads of the wrong kind surface as exceptions.
 */
#pragma once

// A small JSON reader for tests: enough to walk the CLI's documents and compare them by value.

#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace TestJson {

// Declared ahead because the aliases below name Value while Value itself holds pointers to them.
struct Value;
using Object = std::map<std::string, Value>;
using Array = std::vector<Value>;

// The alternative held by data is the JSON kind, and a getter for another kind throws
// std::bad_variant_access. Arrays and objects sit behind shared_ptr, which lets the type contain
// itself; copying a Value therefore shares its children instead of cloning them.
struct Value
{
    // Compare relies on index() to tell kinds apart, so null, booleans and numbers each need their
    // own alternative. The first one, null, is what a default-made Value holds.
    std::variant<std::nullptr_t, bool, double, std::string, std::shared_ptr<Array>,
                 std::shared_ptr<Object>>
        data;

    bool IsNumber() const { return std::holds_alternative<double>(data); }
    bool IsBool() const { return std::holds_alternative<bool>(data); }
    double Number() const { return std::get<double>(data); }
    bool Bool() const { return std::get<bool>(data); }
    const std::string &String() const { return std::get<std::string>(data); }
    const Array &Items() const { return *std::get<std::shared_ptr<Array>>(data); }
    const Object &Members() const { return *std::get<std::shared_ptr<Object>>(data); }
    // Looks up with find because the map is const and a missing key must be an error that names
    // it, not a new empty member.
    const Value &operator[](const std::string &key) const
    {
        const auto &members = Members();
        const auto found = members.find(key);
        if (found == members.end())
            throw std::runtime_error("no member " + key);
        return found->second;
    }
    // Uses at(), so an index past the end throws std::out_of_range.
    const Value &operator[](size_t i) const { return Items().at(i); }
};

// Reads one document per object: m_at only moves forward and is not reset.
class Parser
{
public:
    explicit Parser(const std::string &text)
        : m_text(text)
    { }

    Value Parse()
    {
        Value v = ParseValue();
        // Whitespace may follow the document, anything else may not: "1 2" stops at the 2 and
        // throws.
        Skip();
        if (m_at != m_text.size())
            throw std::runtime_error("text after the document");
        return v;
    }

private:
    void Skip()
    {
        // The cast matters because std::isspace is undefined for negative values, which a plain
        // char can give for bytes above 0x7F.
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }
    // Skips whitespace, then returns the next character without consuming it. Callers must advance
    // m_at themselves, and the end of the text throws here, so they need no bounds check.
    char Peek()
    {
        Skip();
        if (m_at >= m_text.size())
            throw std::runtime_error("unexpected end");
        return m_text[m_at];
    }
    void Expect(char c)
    {
        if (Peek() != c)
            throw std::runtime_error(std::string("expected ") + c);
        ++m_at;
    }
    // Chooses the kind from the first character and leaves m_at just past the value, where the
    // enclosing array or object looks for its comma or closing bracket.
    Value ParseValue()
    {
        const char c = Peek();
        if (c == '{') {
            ++m_at;
            auto object = std::make_shared<Object>();
            // The empty object is settled first because the loop below insists on a key. For the
            // same reason a trailing comma, as in {"a":1,}, throws.
            if (Peek() == '}') {
                ++m_at;
                return {object};
            }
            for (;;) {
                // Assigning through operator[] means that a repeated key keeps its last value.
                const std::string key = ParseString();
                Expect(':');
                (*object)[key] = ParseValue();
                if (Peek() == ',') {
                    ++m_at;
                    continue;
                }
                Expect('}');
                return {object};
            }
        }
        if (c == '[') {
            ++m_at;
            auto array = std::make_shared<Array>();
            if (Peek() == ']') {
                ++m_at;
                return {array};
            }
            for (;;) {
                // After a trailing comma, as in [1,], this call meets the ']' and std::stod throws
                // std::invalid_argument.
                array->push_back(ParseValue());
                if (Peek() == ',') {
                    ++m_at;
                    continue;
                }
                Expect(']');
                return {array};
            }
        }
        if (c == '"')
            return {ParseString()};
        for (const auto &[word, value] : {std::pair<const char *, Value>{"true", {true}},
                                          {"false", {false}},
                                          {"null", {nullptr}}}) {
            // Compares in place at m_at, where Peek has already skipped the whitespace. Only the
            // word's length is consumed, so the rest of "trueish" is left for the caller, which
            // throws on it.
            if (m_text.compare(m_at, std::strlen(word), word) == 0) {
                m_at += std::strlen(word);
                return value;
            }
        }
        size_t used = 0;
        // What remains is read as a number from a copy of at most 40 characters. std::stod reports
        // in used how many of them it took: for "12,3" that is 2, which leaves m_at on the comma.
        const double number = std::stod(m_text.substr(m_at, 40), &used);
        m_at += used;
        return {number};
    }
    std::string ParseString()
    {
        // Expect skips whitespace before the opening quote, but the loop below reads m_text
        // directly, because spaces inside a string belong to it.
        Expect('"');
        std::string out;
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            char c = m_text[m_at++];
            if (c == '\\') {
                // at() throws when the text ends right after the backslash.
                const char e = m_text.at(m_at++);
                switch (e) {
                case 'n':
                    c = '\n';
                    break;
                case 't':
                    c = '\t';
                    break;
                case 'r':
                    c = '\r';
                    break;
                case 'b':
                    c = '\b';
                    break;
                case 'f':
                    c = '\f';
                    break;
                case 'u': {
                    // The four hex digits become one to three UTF-8 bytes. For 00e9 the code is
                    // 0xE9, which takes the two-byte branch: 0xC0 | 3 gives 0xC3 and 0x80 | 0x29
                    // gives 0xA9.
                    const unsigned code = unsigned(std::stoul(m_text.substr(m_at, 4), nullptr, 16));
                    m_at += 4;
                    // Enough for the tests: keep the code point as UTF-8 (no surrogate pairs).
                    if (code < 0x80) {
                        out.push_back(char(code));
                    } else if (code < 0x800) {
                        out.push_back(char(0xC0 | (code >> 6)));
                        out.push_back(char(0x80 | (code & 0x3F)));
                    } else {
                        out.push_back(char(0xE0 | (code >> 12)));
                        out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
                        out.push_back(char(0x80 | (code & 0x3F)));
                    }
                    // Goes on with the while loop, past the push_back below, because the bytes are
                    // already in out.
                    continue;
                }
                // Covers the quote, the backslash and the slash, which stand for themselves.
                default:
                    c = e;
                }
            }
            out.push_back(c);
        }
        // The loop also ends when the text runs out; Peek then throws for the missing quote.
        Expect('"');
        return out;
    }

    // A reference, so the text must outlive the parser.
    const std::string &m_text;
    size_t m_at = 0;
};

inline Value Parse(const std::string &text)
{
    // The temporary Parser lives only for this call, while the returned Value owns its strings and
    // children and does not depend on text.
    return Parser(text).Parse();
}

/** Differences between two documents, numbers by value, booleans apart from numbers. */
inline void Compare(const Value &a, const Value &b, const std::string &path,
                    std::vector<std::string> &differences)
{
    // Must come first: once the kinds agree, the getters on b cannot throw. It also keeps true
    // apart from 1. Two nulls need no branch of their own, as they are equal by kind.
    if (a.data.index() != b.data.index()) {
        differences.push_back(path + ": different kinds");
    } else if (a.IsNumber()) {
        // Compares the doubles exactly, so 100, 100.0 and 1e2 are the same value.
        if (a.Number() != b.Number())
            differences.push_back(path + ": " + std::to_string(a.Number()) + " vs "
                                  + std::to_string(b.Number()));
    } else if (std::holds_alternative<std::shared_ptr<Array>>(a.data)) {
        // Stops at the length, since one inserted element would shift the others and report each
        // of them.
        if (a.Items().size() != b.Items().size()) {
            differences.push_back(path + ": lengths differ");
            return;
        }
        for (size_t i = 0; i < a.Items().size(); ++i)
            Compare(a[i], b[i], path + "/" + std::to_string(i), differences);
    } else if (std::holds_alternative<std::shared_ptr<Object>>(a.data)) {
        // The first pass descends into shared members and finds those missing from b; the second
        // only has to find those missing from a.
        for (const auto &[key, value] : a.Members()) {
            if (!b.Members().count(key))
                differences.push_back(path + "/" + key + ": missing on the right");
            else
                Compare(value, b[key], path + "/" + key, differences);
        }
        for (const auto &[key, value] : b.Members()) {
            if (!a.Members().count(key))
                differences.push_back(path + "/" + key + ": missing on the left");
        }
    } else if (a.IsBool()) {
        if (a.Bool() != b.Bool())
            differences.push_back(path + ": booleans differ");
    } else if (std::holds_alternative<std::string>(a.data)) {
        if (a.String() != b.String())
            differences.push_back(path + ": \"" + a.String() + "\" vs \"" + b.String() + "\"");
    }
}

} // namespace TestJson
