#pragma once

#include <string>
#include <string_view>

namespace Export {

/**
 * The amount format of the month, Total and percentage columns: thousands separators, two
 * decimals with cents, negative figures in brackets or after a minus sign, a dash for zero.
 */
std::string AmountFormatText(bool brackets, bool cents);

/** The text a number shows under the amount format, without its padding. */
std::string ShownAmount(double value, bool brackets, bool cents);

/**
 * Width in pixels of a text in the spreadsheet's default font (Calibri 11 at 96 dpi), from a
 * table of character widths; bold and larger type are scaled. There is no font at hand when
 * the sheet is laid out, so this is what fitting a column to its contents can go by.
 */
double TextPixels(std::string_view utf8, bool bold = false, int points = 11);

/** Width in pixels of a number shown under the amount format, its padding included. */
double AmountPixels(double value, bool brackets, bool cents, bool bold = false);

/** The column width, in characters of the default font, that shows pixels with a margin. */
double FittedWidth(double pixels);

} // namespace Export
