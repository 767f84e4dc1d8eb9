#include "textwidth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace Export {

namespace {

// Advance widths in pixels of the printable ASCII characters (32 to 126) in Calibri 11.
constexpr std::array<unsigned char, 95> kWidths = {
    3, 4,  5, 7,  7, 10, 10, 3, 4, 4,  7, 7, 4,  4, 4, 5, // space ! " # $ % & ' ( ) * + , - . /
    7, 7,  7, 7,  7, 7,  7,  7, 7, 7, // 0 .. 9
    4, 4,  7, 7,  7, 6,  13, // : ; < = > ? @
    8, 8,  7, 9,  7, 6,  9,  9, 3, 4,  7, 6, 12, // A .. M
    9, 10, 7, 10, 8, 6,  7,  9, 8, 13, 7, 7, 7, // N .. Z
    4, 5,  4, 7,  7, 4, // [ \ ] ^ _ `
    7, 7,  6, 7,  7, 4,  7,  7, 3, 3,  6, 3, 11, // a .. m
    7, 7,  7, 7,  5, 5,  4,  7, 6, 9,  6, 6, 5, // n .. z
    4, 7,  4, 7, // { | } ~
};
constexpr double kOtherWidth = 8.0; // letters outside ASCII, most of them a little wider
constexpr double kDigitWidth = 7.0;
constexpr double kBoldFactor = 1.07;

double CharPixels(unsigned char c)
{
    return c >= 32 && c <= 126 ? kWidths[size_t(c - 32)] : kOtherWidth;
}

// Digits with thousands separators: 1234567 as "1,234,567".
std::string Grouped(const std::string &digits)
{
    std::string text;
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

} // namespace

std::string AmountFormatText(bool brackets, bool cents)
{
    const std::string number = cents ? "#,##0.00" : "#,##0";
    const std::string negative = brackets ? "* (" + number + ")" : "-* " + number + "_-";
    return "_-* " + number + "_-;" + negative + ";_-* \"-\"??_-;_-@_-";
}

std::string ShownAmount(double value, bool brackets, bool cents)
{
    if (value == 0.0)
        return "-";
    const double magnitude = std::fabs(value);
    std::string shown;
    if (magnitude < 1e15) {
        // Rounded half away from zero, as spreadsheets show numbers.
        const long long scaled = std::llround(magnitude * (cents ? 100.0 : 1.0));
        shown = Grouped(std::to_string(cents ? scaled / 100 : scaled));
        if (cents) {
            const long long fraction = scaled % 100;
            shown += (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
        }
    } else {
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, cents ? "%.2f" : "%.0f", magnitude);
        const std::string text = buffer;
        const size_t point = text.find('.');
        shown = Grouped(text.substr(0, point));
        if (point != std::string::npos)
            shown += text.substr(point);
    }
    if (value > 0)
        return shown;
    return brackets ? "(" + shown + ")" : "-" + shown;
}

double TextPixels(std::string_view utf8, bool bold, int points)
{
    double pixels = 0;
    for (unsigned char c : utf8) {
        // UTF-8 continuation bytes belong to the character before.
        if ((c & 0xC0) != 0x80)
            pixels += CharPixels(c);
    }
    if (bold)
        pixels *= kBoldFactor;
    return pixels * points / 11.0;
}

double AmountPixels(double value, bool brackets, bool cents, bool bold)
{
    const double pad = CharPixels('-');
    double pixels = 0;
    const double magnitude = std::fabs(value);
    if (value != 0.0 && magnitude < 1e15) {
        // Every digit is as wide as the others, so the width follows from the number of
        // digits: no need to write the number out.
        const long long units =
            cents ? std::llround(magnitude * 100.0) / 100 : std::llround(magnitude);
        int digits = 1;
        for (long long rest = units; rest >= 10; rest /= 10)
            ++digits;
        pixels = digits * kDigitWidth + ((digits - 1) / 3) * CharPixels(',');
        if (cents)
            pixels += CharPixels('.') + 2 * kDigitWidth;
        if (value < 0)
            pixels += brackets ? CharPixels('(') + CharPixels(')') : CharPixels('-');
    } else {
        pixels = TextPixels(ShownAmount(value, brackets, cents));
    }
    if (value == 0.0)
        pixels += 2 * pad + 2 * kDigitWidth; // _- before, ?? and _- after the dash
    else if (value > 0)
        pixels += 2 * pad;
    else if (!brackets)
        pixels += pad; // the minus is in the text, the _- after it is not
    return bold ? pixels * kBoldFactor : pixels;
}

double FittedWidth(double pixels)
{
    // A column of width w shows trunc(7w + 0.5) + 5 pixels; leave a few more than the text.
    const double width = (pixels + 4.0 - 5.0) / 7.0;
    return std::max(1.0, std::ceil(width * 100.0) / 100.0);
}

} // namespace Export
