/*
 * Turns JSON text into a tree of values and lists the differences between two such trees. The
 * parser is a recursive descent over one shared position: each routine starts at m_pos and leaves
 * it just past what it consumed. Its own errors are runtime_errors carrying that position, while
 * malformed numbers and hex digits surface as the exceptions of std::stod and std::stoul. Compare
 * then walks both trees together and adds to the caller's list, so a list that was empty and stays
 * empty means they are equal.
 */
#pragma once

// The one JSON reader of the tests: enough to walk the CLI's documents and to compare them with
// the expected ones by value.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace TestJson {

/** A parsed JSON value; numbers compare by value, booleans apart from numbers. */
struct Value
{
    // Says which of the fields below counts; the others keep their defaults.
    enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Value> items;
    // Sorted by key, so the order of members in the text is lost and plays no part in comparisons.
    std::map<std::string, Value> members;

    // Typed access: a value of another type, or a missing member, throws.
    bool IsNumber() const { return type == Type::Number; }
    bool IsBool() const { return type == Type::Bool; }
    double Number() const { return Checked(Type::Number).number; }
    bool Bool() const { return Checked(Type::Bool).boolean; }
    const std::string &String() const { return Checked(Type::String).text; }
    const std::vector<Value> &Items() const { return Checked(Type::Array).items; }
    const std::map<std::string, Value> &Members() const { return Checked(Type::Object).members; }
    const Value &operator[](const std::string &key) const
    {
        // Members() throws first if this is not an object, so a wrong type and a missing key give
        // different messages.
        const auto found = Members().find(key);
        if (found == members.end())
            throw std::runtime_error("JSON: no member " + key);
        return found->second;
    }
    // at() throws std::out_of_range for an index past the end.
    const Value &operator[](size_t i) const { return Items().at(i); }

private:
    // The single type check behind the typed accessors; it returns the value itself so that they
    // can pick their field from it.
    const Value &Checked(Type wanted) const
    {
        if (type != wanted)
            throw std::runtime_error("JSON: a value of another type");
        return *this;
    }
};

class Parser
{
public:
    explicit Parser(const std::string &text)
        : m_text(text)
    { }

    Value Document()
    {
        Value value = Parse();
        Skip();
        // Only white space may follow the value: "{} x" fails at position 3.
        if (m_pos != m_text.size())
            Fail("text after the document");
        return value;
    }

private:
    [[noreturn]] void Fail(const std::string &what) const
    {
        throw std::runtime_error("JSON: " + what + " at " + std::to_string(m_pos));
    }
    void Skip()
    {
        while (m_pos < m_text.size()
               && std::string(" \t\r\n").find(m_text[m_pos]) != std::string::npos)
            ++m_pos;
    }
    // Moves on only if the whole word is there, so a failed try costs nothing and the next
    // alternative can be tested. It does not skip white space; callers do that first.
    bool Take(const std::string &word)
    {
        if (m_text.compare(m_pos, word.size(), word) != 0)
            return false;
        m_pos += word.size();
        return true;
    }
    // Unlike Take, this skips white space first and throws when the character is not there.
    void Expect(char c)
    {
        Skip();
        if (m_pos >= m_text.size() || m_text[m_pos] != c)
            Fail(std::string("expected ") + c);
        ++m_pos;
    }

    // Chooses the kind of value by its first character and calls itself for members and elements,
    // so nesting is limited only by the stack.
    Value Parse()
    {
        Skip();
        Value v;
        if (m_pos >= m_text.size())
            Fail("unexpected end");
        const char c = m_text[m_pos];
        if (c == '{') {
            v.type = Value::Type::Object;
            ++m_pos;
            Skip();
            // The empty object needs its own test, because the loop below demands a member on each
            // pass. For the same reason {"a":1,} fails: after the comma String() finds no quote.
            if (Take("}"))
                return v;
            do {
                Skip();
                const std::string key = String();
                Expect(':');
                // A repeated key overwrites the earlier value, so the last one counts.
                v.members[key] = Parse();
                Skip();
            } while (Take(","));
            Expect('}');
        } else if (c == '[') {
            v.type = Value::Type::Array;
            ++m_pos;
            Skip();
            if (Take("]"))
                return v;
            do {
                v.items.push_back(Parse());
                Skip();
            } while (Take(","));
            Expect(']');
        } else if (c == '"') {
            v.type = Value::Type::String;
            v.text = String();
        } else if (Take("true")) {
            v.type = Value::Type::Bool;
            v.boolean = true;
        } else if (Take("false")) {
            // The boolean is false from the start, and null below needs nothing set, as Null is
            // the default type.
            v.type = Value::Type::Bool;
        } else if (Take("null")) {
        } else {
            size_t used = 0;
            v.type = Value::Type::Number;
            // Copies at most 40 characters, not the whole rest of the text, for each number. stod
            // reports how many it used: for "12.5,3" that is 4, which leaves m_pos on the comma.
            // Text that starts no known value also ends here, and stod throws.
            v.number = std::stod(m_text.substr(m_pos, 40), &used);
            m_pos += used;
        }
        return v;
    }

    // Reads from the opening quote through the closing one and returns the text with its escapes
    // resolved.
    std::string String()
    {
        if (m_pos >= m_text.size() || m_text[m_pos] != '"')
            Fail("expected a string");
        ++m_pos;
        std::string out;
        while (m_pos < m_text.size() && m_text[m_pos] != '"') {
            char c = m_text[m_pos++];
            if (c != '\\') {
                // Other bytes are copied unchanged, so UTF-8 in the text passes through as it is.
                out += c;
                continue;
            }
            if (m_pos >= m_text.size())
                Fail("unexpected end");
            c = m_text[m_pos++];
            switch (c) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u':
                Unicode(out);
                break;
            default:
                // An escaped quote, backslash or slash stands for itself.
                out += c;
            }
        }
        // The loop also stops at the end of the text, so an unterminated string fails here.
        Expect('"');
        return out;
    }

    unsigned Hex4()
    {
        const unsigned unit = unsigned(std::stoul(m_text.substr(m_pos, 4), nullptr, 16));
        m_pos += 4;
        return unit;
    }
    // Kept as UTF-8, surrogate pairs joined.
    void Unicode(std::string &out)
    {
        unsigned code = Hex4();
        if (code >= 0xD800 && code < 0xDC00 && Take("\\u"))
            code = 0x10000 + ((code - 0xD800) << 10) + (Hex4() - 0xDC00);
        // The size of the code decides the number of bytes, each after the first carrying six
        // bits: 0x20AC becomes E2 82 AC, and 0x1F600 becomes F0 9F 98 80.
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    // A reference, so the text must outlive the parser; the values returned hold copies of their
    // own.
    const std::string &m_text;
    size_t m_pos = 0;
};

/** The one document in text; throws on anything else. */
inline Value Parse(const std::string &text)
{
    return Parser(text).Document();
}

/** Appends "path: what" for every difference between a (ours) and b (expected). */
inline void Compare(const Value &a, const Value &b, const std::string &path,
                    std::vector<std::string> &differences)
{
    // Values of different types share nothing to compare, so the walk stops at this path.
    if (a.type != b.type) {
        differences.push_back(path + ": types differ");
        return;
    }
    switch (a.type) {
    case Value::Type::Null:
        return;
    case Value::Type::Bool:
        if (a.boolean != b.boolean)
            differences.push_back(path + ": " + (a.boolean ? "true" : "false"));
        return;
    case Value::Type::Number:
        // Compared exactly, without a tolerance; 1 and 1.0 parse to the same double and are equal.
        if (a.number != b.number)
            differences.push_back(path + ": " + std::to_string(a.number) + " instead of "
                                  + std::to_string(b.number));
        return;
    case Value::Type::String:
        if (a.text != b.text)
            differences.push_back(path + ": \"" + a.text + "\" instead of \"" + b.text + "\"");
        return;
    case Value::Type::Array:
        // Different lengths give one message and no look at the elements, since one inserted
        // element would shift all that follow.
        if (a.items.size() != b.items.size()) {
            differences.push_back(path + ": " + std::to_string(a.items.size())
                                  + " elements instead of " + std::to_string(b.items.size()));
            return;
        }
        for (size_t i = 0; i < a.items.size(); ++i)
            Compare(a.items[i], b.items[i], path + "[" + std::to_string(i) + "]", differences);
        return;
    case Value::Type::Object:
        // Two passes: this one reports missing members and compares the shared ones, and the next
        // reports only members that are not in b, so no key is reported by both.
        for (const auto &[key, value] : b.members) {
            const auto found = a.members.find(key);
            if (found == a.members.end())
                differences.push_back(path + "." + key + ": missing");
            else
                Compare(found->second, value, path + "." + key, differences);
        }
        for (const auto &[key, value] : a.members) {
            if (!b.members.count(key))
                differences.push_back(path + "." + key + ": not expected");
        }
        return;
    }
}

} // namespace TestJson
