#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

/**
 * Figures as people type them: plain numbers ("-12.5", "1.2e3") and small calculations of
 * amounts ("=1200*1.05", "1200+5%", "(300+450)/2"). Locale-free, unlike strtod, because the
 * programs run in the user's locale. The text is 8-bit; callers drop thousands separators and
 * currency signs first.
 */
namespace Calculator {

/** Brackets and signs nested deeper than this are refused rather than followed. */
inline constexpr int kMaxNesting = 100;

/**
 * A calculation of + - * / ( ) and postfix % on numbers, with an optional leading "=" and
 * spaces or tabs anywhere between; nothing when it is not one, divides by zero, does not give a
 * finite result or nests deeper than kMaxNesting. "a+b%" adds b percent of a; a lone "b%" is
 * b / 100.
 */
std::optional<double> Evaluate(std::string_view text);

/** The whole text as one number; nothing when any of it is not part of it. */
std::optional<double> ParseNumber(std::string_view text);

/** The number at the start of text, after spaces, tabs and line breaks; 0 when there is none. */
double LeadingNumber(std::string_view text);

/** The length of the number at text[from] ("-12.5e3"), 0 when there is none. */
size_t NumberLength(std::string_view text, size_t from);

} // namespace Calculator
