#pragma once

#include <array>

namespace Database {

/** English month names by calendar month (0 = January), as headings and labels show them. */
inline constexpr std::array<const char *, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

/** The three-letter abbreviations of kMonthNames, as the statement's month columns show them. */
inline constexpr std::array<const char *, 12> kMonthAbbreviations = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
};

} // namespace Database
