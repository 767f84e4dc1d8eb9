/*
 * Turns the text of an update information file into a version and an installer name, writes a
 * version as text, and tests whether a name is a bare file name. Reading is lenient: only too few
 * lines make it fail. The installer name is passed on unchecked, so IsPlainFileName has to be
 * asked before the name is used as a path.
 */
#include "update/updateinfo.h"

#include <cstdio>
#include <limits>
#include <vector>

namespace Update {

namespace {

constexpr size_t NumberLineLimit = 19;
constexpr size_t NameLineLimit = 254;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The leading integer part, as the C library reads one: blanks, a sign, digits. No digits is 0;
// a value beyond the 64-bit range stops at its limit.
int64_t LeadingInteger(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    uint64_t value = 0;
    const uint64_t limit = negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1
                                    : uint64_t(std::numeric_limits<int64_t>::max());
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const uint64_t digit = uint64_t(text[i] - '0');
        // Tested before multiplying, so value never overflows: at 922337203685477580 a further 7
        // just reaches the positive limit, while an 8 stops there.
        if (value > (limit - digit) / 10) {
            value = limit;
            break;
        }
        value = value * 10 + digit;
    }
    // The smallest int64_t is returned directly, since its magnitude has no positive int64_t to
    // negate.
    if (negative)
        return value == limit ? std::numeric_limits<int64_t>::min() : -int64_t(value);
    return int64_t(value);
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<UpdateInfo> ReadUpdateInfo(std::string_view text)
{
    // A line is text up to a line feed; the piece after a final line feed is no line.
    std::vector<std::string_view> lines;
    while (!text.empty() && lines.size() < 5) {
        const size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    if (lines.size() < 5)
        return std::nullopt;

    UpdateInfo info;
    int64_t *fields[] = {&info.version.majorNumber, &info.version.minorNumber, &info.version.build,
                         &info.version.revision};
    for (size_t i = 0; i < 4; ++i)
        *fields[i] = LeadingInteger(lines[i].substr(0, NumberLineLimit));
    // Cut before trimming, so leading blanks use up part of the limit. A blank fifth line gives an
    // empty name, not a failure.
    info.installer = std::string(Trim(lines[4].substr(0, NameLineLimit)));
    return info;
}

std::string FormatVersion(const Version &version)
{
    // Four numbers of up to 20 characters, the "V", three dots and the terminator need 85.
    char text[96];
    std::snprintf(text, sizeof text, "V%lld.%lld.%lld.%lld",
                  static_cast<long long>(version.majorNumber),
                  static_cast<long long>(version.minorNumber),
                  static_cast<long long>(version.build), static_cast<long long>(version.revision));
    return text;
}

bool IsPlainFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters, refusing UTF-8 names.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || byte < 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

} // namespace Update
