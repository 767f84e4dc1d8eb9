/*
 * Tests the month and option flags of CDisplaySettings and the flag and value tables of
 * CGraphSettings, in memory and as stored records. The record tests share one scheme: a builder
 * writes a record by hand for a given version, the model reads it, and the fields are compared
 * with the formula the builder used. Writing the object again must then give the same bytes as the
 * newest accepted record. The in-memory tests rely on a new CDisplaySettings having its month
 * flags on, so they switch flags off to make a copy or a spread visible.
 */
#include "model/ccompany.h"
#include "model/cdisplaysettings.h"
#include "model/cgraphsettings.h"
#include "model/cyear.h"
#include "record_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using Database::CDisplaySettings;
using Database::CGraphSettings;
using Database::CYear;

namespace {

// ---- Display settings --------------------------------------------------------------------

TEST(DisplaySettings, MonthCountsWhenItsFlagOrTheAllMonthsFlagIsSet)
{
    struct Case
    {
        bool allMonths, actualFlag, forecastFlag, actualAdmitted, forecastAdmitted;
    };
    // The first row lets allMonths admit both kinds of figure although month 5 has both flags off.
    // The other rows turn allMonths off, so each kind must follow its own flag.
    const Case cases[] = {
        {true, false, false, true, true},
        {false, true, false, true, false},
        {false, false, true, false, true},
        {false, false, false, false, false},
    };
    for (const Case &c : cases) {
        CDisplaySettings flags;
        flags.allMonths = c.allMonths;
        flags.actualFlag[5] = c.actualFlag;
        flags.forecastFlag[5] = c.forecastFlag;
        EXPECT_EQ(flags.ActualAdmitted(5), c.actualAdmitted);
        EXPECT_EQ(flags.ForecastAdmitted(5), c.forecastAdmitted);
        // Month 4 keeps its default flag, so it stays admitted even in the last row, where month 5
        // admits nothing.
        EXPECT_EQ(flags.ActualAdmitted(4), true);
    }
}

TEST(DisplaySettings, CopyKeepsTheTargetsAllMonthsFlag)
{
    CDisplaySettings source;
    source.taxExclusive = false;
    source.yearCents = false;
    source.allMonths = false;
    source.forecastFlag[2] = false;
    source.monthFlag3[7] = false;
    source.extraFlags[6] = true;

    // A new target has allMonths on, so the source's false must stay behind while the other
    // changed flags arrive.
    CDisplaySettings target;
    target.CopyFrom(source);
    EXPECT_TRUE(target.allMonths);
    EXPECT_FALSE(target.taxExclusive);
    EXPECT_FALSE(target.yearCents);
    EXPECT_FALSE(target.forecastFlag[2]);
    EXPECT_FALSE(target.monthFlag3[7]);
    EXPECT_TRUE(target.extraFlags[6]);

    // Both directions are needed: the first copy alone would also pass if CopyFrom simply set
    // allMonths to true.
    source.allMonths = true;
    target.allMonths = false;
    target.CopyFrom(source);
    EXPECT_FALSE(target.allMonths);
}

// CopyYear has to follow the same rule as CopyFrom: month 1's cleared flag arrives, the cleared
// allMonths does not.
TEST(DisplaySettings, CopiedYearKeepsItsOwnAllMonthsFlag)
{
    CYear source;
    source.displaySettings.allMonths = false;
    source.displaySettings.actualFlag[1] = false;
    CYear target;
    EXPECT_EQ(target.CopyYear(source, 1, false, true), 0);
    EXPECT_TRUE(target.displaySettings.allMonths);
    EXPECT_FALSE(target.displaySettings.actualFlag[1]);
}

TEST(DisplaySettings, AddedMonthsTakeTheFlagsOfTheMonthBefore)
{
    struct Case
    {
        const char *name;
        int start, oldCount, newCount;
        int lastOld; // the month whose flags spread
        std::vector<int> added;
    };
    // The month that spreads is (start + oldCount - 1) % 12. In the first row that is 14 % 12 = 2,
    // and the added positions 15 to 17 wrap to months 3, 4 and 5.
    const Case cases[] = {
        {"OctoberToMarchGrowsToJune", 9, 6, 9, 2, {3, 4, 5}},
        {"AcrossTheTurnOfTheYear", 9, 2, 5, 10, {11, 0, 1}},
        {"NoGrowth", 9, 6, 6, 2, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CDisplaySettings flags;
        // Month flags are on by default, so they are cleared first; otherwise a spread could not
        // be told from an untouched month.
        for (int m = 0; m < 12; ++m)
            flags.SetMonthFlags(m, false);
        // Two of the three flags are set and forecastFlag is left off, so the added months must
        // copy each flag's value rather than just be switched on.
        flags.actualFlag[size_t(c.lastOld)] = true;
        flags.monthFlag3[size_t(c.lastOld)] = true;
        flags.ExtendMonths(c.start, c.oldCount, c.newCount);
        for (int m = 0; m < 12; ++m) {
            const bool spread =
                m == c.lastOld || std::find(c.added.begin(), c.added.end(), m) != c.added.end();
            EXPECT_EQ(flags.actualFlag[size_t(m)], spread) << m;
            EXPECT_FALSE(flags.forecastFlag[size_t(m)]) << m;
            EXPECT_EQ(flags.monthFlag3[size_t(m)], spread) << m;
        }
    }
}

TEST(DisplaySettings, NewYearContinuesThePriorYearsLastMonth)
{
    Database::CCompany company;
    ASSERT_EQ(company.AddYear(2000, 3, 12, 0), 0);
    auto &prior = company.GetYear(0).displaySettings;
    prior.forecastFlag[2] = false; // March, the prior year's last month

    // Copy mode 1 with six months from month 3: months 3 to 8 take month 2's flags, actual on and
    // forecast off. Months outside the new year end with both flags off.
    ASSERT_EQ(company.AddYear(2001, 3, 6, 1), 0);
    const auto &copied = company.GetYear(1).displaySettings;
    for (int m = 0; m < 12; ++m) {
        const bool inside = m >= 3 && m < 9;
        EXPECT_EQ(copied.actualFlag[size_t(m)], inside) << m;
        EXPECT_FALSE(copied.forecastFlag[size_t(m)]) << m;
    }

    // Copy mode 0 does not continue the prior year, whose forecast flags are all off. The flags
    // come on for positions 9 to 14, which are months 9 to 11 and 0 to 2.
    ASSERT_EQ(company.AddYear(2002, 9, 6, 0), 0);
    const auto &blank = company.GetYear(2).displaySettings;
    for (int m = 0; m < 12; ++m)
        EXPECT_EQ(blank.forecastFlag[size_t(m)], m >= 9 || m < 3) << m;
}

// Flags of a month made distinct: actual on in even months, forecast in months divisible by
// three, the third flag in the others.
RecordStream::Bytes DisplayRecord(double version)
{
    Archive::Archive ar;
    ar.WriteDouble(version);
    // A record below version 1.0 ends after its version number, so a reader that expects flags
    // there would run past the end.
    if (version >= 1.0) {
        for (bool flag : {false, true, false, false}) // taxExclusive .. allMonths
            ar.WriteBool(flag);
        for (int i = 0; i < 8; ++i)
            ar.WriteBool(i % 2 == 1);
        // The three flags of one month stand together, month after month; they are not stored as
        // three arrays of twelve.
        for (int m = 0; m < 12; ++m) {
            ar.WriteBool(m % 2 == 0);
            ar.WriteBool(m % 3 == 0);
            ar.WriteBool(m % 2 != 0 && m % 3 != 0);
        }
    }
    return ar.TakeBuffer();
}

// Reads the settings straight from the archive, without the class tag that RecordStream::Load
// expects, because DisplayRecord writes none. AtEnd catches a reader that takes too few bytes.
CDisplaySettings ReadDisplay(const RecordStream::Bytes &bytes)
{
    CDisplaySettings flags;
    Archive::Archive ar(bytes, Database::ModelClassTable());
    flags.Serialize(ar);
    EXPECT_TRUE(ar.AtEnd());
    return flags;
}

TEST(DisplaySettingsRecord, FieldsInTheirStoredOrder)
{
    const CDisplaySettings flags = ReadDisplay(DisplayRecord(1.0));
    EXPECT_FALSE(flags.taxExclusive);
    EXPECT_TRUE(flags.yearBrackets);
    EXPECT_FALSE(flags.yearCents);
    EXPECT_FALSE(flags.allMonths);
    EXPECT_EQ(flags.extraFlags,
              (std::array<bool, 8>{false, true, false, true, false, true, false, true}));
    for (size_t m = 0; m < 12; ++m) {
        EXPECT_EQ(flags.actualFlag[m], m % 2 == 0) << m;
        EXPECT_EQ(flags.forecastFlag[m], m % 3 == 0) << m;
        EXPECT_EQ(flags.monthFlag3[m], m % 2 != 0 && m % 3 != 0) << m;
    }

    Archive::Archive out;
    // Serialize is not const, so a copy of the const settings is written.
    CDisplaySettings copy = flags;
    copy.Serialize(out);
    EXPECT_EQ(out.Buffer(), DisplayRecord(1.0));
}

// Version 0.9 carries no flags, so the defaults must survive the read. Version 1.1 is above what
// the class accepts and must raise a ModelError.
TEST(DisplaySettingsRecord, OldVersionKeepsTheDefaultsAndNewerIsRefused)
{
    const CDisplaySettings flags = ReadDisplay(DisplayRecord(0.9));
    EXPECT_TRUE(flags.taxExclusive);
    EXPECT_TRUE(flags.allMonths);
    EXPECT_TRUE(flags.forecastFlag[11]);
    EXPECT_FALSE(flags.extraFlags[7]);

    const auto newer = DisplayRecord(1.1);
    CDisplaySettings target;
    Archive::Archive ar(newer, Database::ModelClassTable());
    EXPECT_THROW(target.Serialize(ar), Database::ModelError);
}

// ---- Graph settings ----------------------------------------------------------------------

bool MonthFlag(size_t s, size_t p, size_t j)
{
    // The different weights make the result depend on which index is which. For (2, 0, 1) the sum
    // is 5 and the flag is off; with the first and last swapped, (1, 0, 2) gives 7 and the flag is
    // on.
    return (s + 2 * p + 3 * j) % 5 != 0;
}
bool LineFlag(size_t s, size_t p)
{
    return (s + p) % 2 == 1;
}
int32_t LineValue(size_t s, size_t p)
{
    // Gives each pair its own value, since p stays below 1000, and includes negative ones: (0, 0)
    // gives -7 and (2, 17) gives 2010. The cast comes first so that 7 is taken from a signed
    // number.
    return int32_t(1000 * s + p) - 7;
}

// version 1.1 writes the CBase record after the version; 1.0 and older only a name.
RecordStream::Bytes GraphRecord(double version)
{
    return RecordStream::Store("CGraphSettings", [version](Archive::Archive &ar) {
        ar.WriteDouble(version);
        // Callers pass the same literal 1.1, so the comparison of doubles is exact here.
        if (version >= 1.1)
            RecordStream::WriteBase(ar, u"Bank graph", true, 2);
        else
            ar.WriteString(u"Bank graph");
        if (version < 1.0)
            return;
        // The stored order is p, then j, then s, while the arrays are indexed [s][p][j]. Each p
        // has 36 month flags followed by three pairs of line flag and line value.
        for (size_t p = 0; p < 18; ++p) {
            for (size_t j = 0; j < 12; ++j) {
                for (size_t s = 0; s < 3; ++s)
                    ar.WriteBool(MonthFlag(s, p, j));
            }
            for (size_t s = 0; s < 3; ++s) {
                ar.WriteBool(LineFlag(s, p));
                ar.WriteInt32(LineValue(s, p));
            }
        }
    });
}

// The ASSERT macros return from this helper at the first mismatch, which avoids hundreds of
// follow-up messages, but the calling test continues.
void ExpectPattern(const CGraphSettings &graph)
{
    for (size_t s = 0; s < 3; ++s) {
        for (size_t p = 0; p < 18; ++p) {
            for (size_t j = 0; j < 12; ++j)
                ASSERT_EQ(graph.monthFlags[s][p][j], MonthFlag(s, p, j)) << s << p << j;
            ASSERT_EQ(graph.lineFlags[s][p], LineFlag(s, p)) << s << p;
            ASSERT_EQ(graph.lineValues[s][p], LineValue(s, p)) << s << p;
        }
    }
}

TEST(GraphSettingsRecord, CurrentVersionCarriesTheBaseRecord)
{
    const auto graph = RecordStream::Load<CGraphSettings>(GraphRecord(1.1));
    ASSERT_TRUE(graph);
    EXPECT_EQ(graph->name, u"Bank graph");
    EXPECT_TRUE(graph->hidden);
    EXPECT_EQ(graph->printMark, 2);
    ExpectPattern(*graph);
    EXPECT_EQ(RecordStream::Store(*graph), GraphRecord(1.1));
}

TEST(GraphSettingsRecord, OldVersionsCarryABareName)
{
    const auto v10 = RecordStream::Load<CGraphSettings>(GraphRecord(1.0));
    ASSERT_TRUE(v10);
    EXPECT_EQ(v10->name, u"Bank graph");
    EXPECT_FALSE(v10->hidden);
    ExpectPattern(*v10);

    // A 0.9 record stops after the name, so the tables hold their defaults: month flags on and
    // line flags off.
    const auto v09 = RecordStream::Load<CGraphSettings>(GraphRecord(0.9));
    ASSERT_TRUE(v09);
    EXPECT_EQ(v09->name, u"Bank graph");
    EXPECT_TRUE(v09->monthFlags[2][17][11]);
    EXPECT_FALSE(v09->lineFlags[0][0]);

    EXPECT_EQ(RecordStream::LoadError<CGraphSettings>(GraphRecord(1.2)), "not supported");
}

TEST(GraphSettings, MonthCopyTakesEverySetAndLine)
{
    const auto source = RecordStream::Load<CGraphSettings>(GraphRecord(1.1));
    ASSERT_TRUE(source);
    CGraphSettings target;
    // Month 4 of the target takes month 9 of the source. The target's own month 9 and its line
    // flags must keep their defaults; for s = 1, p = 1 the sum is 30, so month 4 is switched off
    // there.
    target.CopyMonth(4, *source, 9);
    for (size_t s = 0; s < 3; ++s) {
        for (size_t p = 0; p < 18; ++p) {
            EXPECT_EQ(target.monthFlags[s][p][4], MonthFlag(s, p, 9));
            EXPECT_TRUE(target.monthFlags[s][p][9]);
            EXPECT_FALSE(target.lineFlags[s][p]);
        }
    }
}

} // namespace
