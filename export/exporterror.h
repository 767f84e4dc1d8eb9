#pragma once

#include <stdexcept>

namespace Export {

/** The export could not be done; the text says why, for the user. No file was left behind. */
class ExportError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace Export
