#pragma once

#include <QString>

namespace View {

// A calendar month's name (0 = January) and its three-letter abbreviation, in the user's
// language: the engine's English names translated.
QString MonthName(int month);
QString MonthAbbreviation(int month);

} // namespace View
