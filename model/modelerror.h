#pragma once

#include <stdexcept>
#include <string>

namespace Database {

/**
 * An error of a model lookup or load, carrying one of the model's fixed texts ("Not Found",
 * "Remove failed", "not supported", "Note not found", the address-stepping texts).
 */
class ModelError : public std::runtime_error
{
public:
    explicit ModelError(const std::string &text)
        : std::runtime_error(text)
    { }
    std::string Text() const { return what(); }
};

inline constexpr const char *kNotFound = "Not Found";
inline constexpr const char *kRemoveFailed = "Remove failed";
inline constexpr const char *kNotSupported = "not supported";
inline constexpr const char *kNoteNotFound = "Note not found";

} // namespace Database
