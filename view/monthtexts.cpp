/*
 * Turns a month number into its translated full or short name. Both public functions reduce the
 * number with Index, take the English text from a table here and look it up in Qt's translations
 * on each call, under the context that belongs to that table. The tables are compared with the
 * engine's while compiling, so a text changed on one side alone stops the build.
 */
#include "view/monthtexts.h"

#include "model/months.h"

#include <QCoreApplication>

#include <array>
#include <cstddef>

namespace View {

namespace {

// The engine's names once more, where lupdate sees them; the checks below keep the two lists
// the same. Two contexts, since "May" is both a name and an abbreviation in English only.
constexpr std::array<const char *, 12> kNames = {
    QT_TRANSLATE_NOOP("Month", "January"),   QT_TRANSLATE_NOOP("Month", "February"),
    QT_TRANSLATE_NOOP("Month", "March"),     QT_TRANSLATE_NOOP("Month", "April"),
    QT_TRANSLATE_NOOP("Month", "May"),       QT_TRANSLATE_NOOP("Month", "June"),
    QT_TRANSLATE_NOOP("Month", "July"),      QT_TRANSLATE_NOOP("Month", "August"),
    QT_TRANSLATE_NOOP("Month", "September"), QT_TRANSLATE_NOOP("Month", "October"),
    QT_TRANSLATE_NOOP("Month", "November"),  QT_TRANSLATE_NOOP("Month", "December"),
};
constexpr std::array<const char *, 12> kAbbreviations = {
    QT_TRANSLATE_NOOP("MonthAbbreviation", "Jan"), QT_TRANSLATE_NOOP("MonthAbbreviation", "Feb"),
    QT_TRANSLATE_NOOP("MonthAbbreviation", "Mar"), QT_TRANSLATE_NOOP("MonthAbbreviation", "Apr"),
    QT_TRANSLATE_NOOP("MonthAbbreviation", "May"), QT_TRANSLATE_NOOP("MonthAbbreviation", "Jun"),
    QT_TRANSLATE_NOOP("MonthAbbreviation", "Jul"), QT_TRANSLATE_NOOP("MonthAbbreviation", "Aug"),
    QT_TRANSLATE_NOOP("MonthAbbreviation", "Sep"), QT_TRANSLATE_NOOP("MonthAbbreviation", "Oct"),
    QT_TRANSLATE_NOOP("MonthAbbreviation", "Nov"), QT_TRANSLATE_NOOP("MonthAbbreviation", "Dec"),
};

constexpr bool SameTexts(const std::array<const char *, 12> &a,
                         const std::array<const char *, 12> &b)
{
    for (std::size_t m = 0; m < 12; ++m) {
        const char *x = a[m];
        const char *y = b[m];
        // Stops at the first difference or at the end of x; y needs no end test, since a y that
        // ends first already differs from x there.
        while (*x != '\0' && *x == *y)
            ++x, ++y;
        if (*x != *y)
            return false;
    }
    return true;
}
static_assert(SameTexts(kNames, Database::kMonthNames));
static_assert(SameTexts(kAbbreviations, Database::kMonthAbbreviations));

std::size_t Index(int month)
{
    // In C++ the sign of % follows the dividend, so 12 is added before the second %: -1 becomes
    // 11, December, and 12 becomes 0, January.
    return std::size_t(((month % 12) + 12) % 12);
}

} // namespace

QString MonthName(int month)
{
    return QCoreApplication::translate("Month", kNames[Index(month)]);
}

QString MonthAbbreviation(int month)
{
    return QCoreApplication::translate("MonthAbbreviation", kAbbreviations[Index(month)]);
}

} // namespace View
