#pragma once

#include <string>
#include <string_view>

namespace Cli {

/** A CSV field, quoted (quotes doubled) when it holds a separator, a quote or a line break. */
inline std::string CsvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

} // namespace Cli
