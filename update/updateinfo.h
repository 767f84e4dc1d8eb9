#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Update {

/** A program version: major, minor, build number, revision. */
struct Version
{
    int64_t majorNumber = 0;
    int64_t minorNumber = 0;
    int64_t build = 0;
    int64_t revision = 0;

    friend auto operator<=>(const Version &, const Version &) = default;
};

/** What the server's information file says: the newest version and its installer's name. */
struct UpdateInfo
{
    Version version;
    std::string installer; // trimmed, as the server wrote it (not yet checked)
};

/** The name of the information file on the server, under "files/". */
inline constexpr std::string_view InfoFileName = "Flowmere-Std.ini";
/** Its local copy in the user's data folder. */
inline constexpr std::string_view LocalInfoFileName = "Ver.ini";

/**
 * Reads the five-line information file: four version lines, each read by its leading integer
 * part ("abc" is 0), and the installer's file name. Nothing when the file has fewer than five
 * lines.
 */
std::optional<UpdateInfo> ReadUpdateInfo(std::string_view text);

/** "V1.3.24.2". */
std::string FormatVersion(const Version &version);

/**
 * True when name can only name a file inside the download folder: not empty, no folder
 * separator, no drive, not "." or "..", no control character.
 */
bool IsPlainFileName(std::string_view name);

} // namespace Update
