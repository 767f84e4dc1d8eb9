#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace Cli {

/**
 * Writes one compact JSON document to a stream. Commas are placed by the writer; strings are
 * UTF-8 (wide text is converted) and escaped.
 */
class JsonWriter
{
public:
    explicit JsonWriter(std::ostream &out)
        : m_out(out)
    { }

    JsonWriter &BeginObject();
    JsonWriter &EndObject();
    JsonWriter &BeginArray();
    JsonWriter &EndArray();
    /** The next member's name; only inside an object. */
    JsonWriter &Key(std::string_view name);

    JsonWriter &String(std::string_view utf8);
    JsonWriter &String(std::u16string_view text);
    JsonWriter &Int(int64_t value);
    JsonWriter &Bool(bool value);
    /** The shortest text that reads back as the same double; null when not finite. */
    JsonWriter &Double(double value);
    JsonWriter &Null();

private:
    void BeforeValue();
    void WriteEscaped(std::string_view utf8);

    struct Level
    {
        bool isObject;
        bool empty = true;
    };
    std::ostream &m_out;
    std::vector<Level> m_levels;
    bool m_afterKey = false;
};

/** UTF-16 to UTF-8; a lone surrogate becomes U+FFFD. */
std::string ToUtf8(std::u16string_view text);

} // namespace Cli
