// Sheet names: the year, scenario and company, without what spreadsheets refuse, and unique.
#include <gtest/gtest.h>

#include "export/sheetname.h"
#include "model/cbase.h"

using Database::FromUtf8;
using Database::ToUtf8;

namespace {

struct NameCase
{
    int year;
    const char *scenario;
    const char *company;
    const char *name;
};

class SheetNameRule : public testing::TestWithParam<NameCase>
{ };

TEST_P(SheetNameRule, BuildsTheName)
{
    const NameCase &c = GetParam();
    EXPECT_EQ(ToUtf8(Export::SheetName(c.year, FromUtf8(c.scenario), FromUtf8(c.company))), c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetNameRule,
    testing::Values(
        NameCase{2026, "Base", "Acme Ltd", "2026;Base;Acme Ltd"},
        NameCase{2026, "Best/Worst", "A\\B?C*D[E]F", "2026;BestWorst;ABCDEF"},
        // A colon is refused by spreadsheets as well.
        NameCase{2026, "Q1: Plan", "Acme", "2026;Q1 Plan;Acme"},
        // 40 characters are cut to 31.
        NameCase{2026, "Optimistic growth", "Harbourside Ltd", "2026;Optimistic growth;Harbours"},
        NameCase{-5, "S", "C", "-5;S;C"},
        // A closing apostrophe is refused, also where the cut leaves one.
        NameCase{2026, "Base", "Smiths'", "2026;Base;Smiths"},
        NameCase{2026, "Base", "Olden Harbour Bakers' Co", "2026;Base;Olden Harbour Bakers"},
        // Cut by characters, not bytes, and never inside a character.
        NameCase{2026, "Café", "Ωμέγα Λίμιτεντ Εταιρεία", "2026;Café;Ωμέγα Λίμιτεντ Εταιρε"},
        NameCase{2026, "Base", "Fun 😀😀😀😀😀😀😀😀😀😀", "2026;Base;Fun 😀😀😀😀😀😀😀😀"}));

TEST(SheetNames, RepeatedNamesGetASuffix)
{
    Export::SheetNames names;
    const std::u16string longName = u"2026;Optimistic growth;Harbours"; // 31 characters
    EXPECT_EQ(names.Unique(longName), longName);
    EXPECT_EQ(names.Unique(longName), u"2026;Optimistic growth;Harb (2)");
    EXPECT_EQ(names.Unique(longName), u"2026;Optimistic growth;Harb (3)");
    // Spreadsheets do not tell names apart by case.
    EXPECT_EQ(names.Unique(u"2026;BASE;ACME"), u"2026;BASE;ACME");
    EXPECT_EQ(names.Unique(u"2026;Base;Acme"), u"2026;Base;Acme (2)");
    EXPECT_EQ(names.Unique(u"2026;Base;Acme (2)"), u"2026;Base;Acme (2) (2)");
    EXPECT_EQ(names.Unique(u"2027;Base;Acme"), u"2027;Base;Acme");
    EXPECT_EQ(names.Unique(u"2026;Base;École Ωμέγα Ёлка"), u"2026;Base;École Ωμέγα Ёлка");
    EXPECT_EQ(names.Unique(u"2026;Base;éCOLE ωΜΈΓΑ ёЛКА"), u"2026;Base;éCOLE ωΜΈΓΑ ёЛКА (2)");
}

} // namespace
