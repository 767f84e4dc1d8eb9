#pragma once

#include "model/edit/celledit.h"

#include <QString>

#include <cstdint>

namespace View {

/** What the statement view asks the frame to do to the cells; the frame makes it one step. */
struct CellRequest
{
    enum class Action { Set, Paste, Clear, FillRight, FillDown };
    Action action = Action::Set;
    Edit::CellBlock block; // Set: one row and column; Paste: every row and column from the cursor
    std::int64_t value = 0; // Set: the typed figure in hundredths
    QString text; // Paste: the clipboard's text
};

} // namespace View
