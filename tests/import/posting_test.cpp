/*
 * Checks what ImportIntoMonth writes into a workbook: item figures, percentages, tax, bank
 * movement and the company's import settings. Post takes the full path from export text through a
 * session to the outcome, while OutcomeWith sets amounts directly and skips parsing and matching.
 * Ledger amounts are ten-thousandths with debits positive, and posted figures are cents with the
 * sign the item uses. Figures go to every ordinary scenario but settings go to scenario 0, so many
 * tests build two scenarios and check both.
 */
#include "posting_fixture.h"

#include <gtest/gtest.h>

using namespace PostingTest;
using Import::ImportSession;
using Import::TaxChoice;

namespace {

// Month arrays run from January to December whatever month the year starts in, so the position
// passed to an import and the index read afterwards differ.
constexpr int kJanuary = 0; // position 9 of the fixture's April year

// What an import reported: status 0 when it was carried out and 1 when it was refused, with the
// warnings in the order they were given.
struct Posted
{
    int status = 0;
    std::vector<std::u16string> warnings;
};

/** Imports the ledgers (generic layout) into month position `month` of company 0, year 0. */
Posted Post(Database::CPERT &root, const std::vector<std::pair<std::string, std::string>> &ledgers,
            const std::vector<std::pair<std::string, Place>> &matches, int month = 9,
            TaxChoice choice = TaxChoice::Exclusive)
{
    // The session is opened anew on each call, so a second Post on the same workbook starts from
    // the matchings the first one wrote back.
    ImportSession session = OpenSession(root, GenericExport(ledgers));
    // Opening takes over the tax choice stored by an earlier import, so it is set explicitly each
    // time.
    session.SetTaxChoice(choice);
    for (const auto &[ledger, place] : matches)
        EXPECT_TRUE(session.Match(BaseStruct::String(ledger), Key(place))) << ledger;
    session.SelectMonth(month);
    Posted posted;
    posted.status =
        Import::ImportIntoMonth(root, 0, session.Outcome(), [&](const std::u16string &message) {
            posted.warnings.push_back(message);
        });
    return posted;
}

/** An outcome for month position 9 whose entries carry amounts set directly. */
Import::ImportOutcome OutcomeWith(const Database::CPERT &root,
                                  const std::vector<std::pair<Place, int64_t>> &amounts,
                                  TaxChoice choice)
{
    Import::ImportOutcome outcome;
    // The entries come from the workbook itself, so kinds and indices agree with it; the amounts
    // are then laid over them. A place that has no entry is passed over without a failure.
    outcome.items = ImportSession::ItemsOf(YearOf(root));
    outcome.monthPosition = 9;
    outcome.taxChoice = choice;
    for (const auto &[place, amount] : amounts) {
        for (Import::FlowmereLedger &entry : outcome.items) {
            if (entry.kind == place.kind && entry.index == place.index)
                entry.amount.Set(amount);
        }
    }
    return outcome;
}

// The serialized workbook serves as a snapshot: comparing two of them shows a change in any stored
// field, not just in those a test thought to look at.
std::vector<uint8_t> Bytes(Database::CPERT &root)
{
    Archive::Archive out;
    root.Serialize(out);
    return out.TakeBuffer();
}

// The month's movement of the bank balance: closing (the Bank A/C line) less opening.
int64_t BankMovement(const Database::CPERT &root, int scenario, int month)
{
    // Taking the difference leaves out the balance brought forward from earlier months. The month
    // is a calendar index, as in the arrays, not a position.
    const Database::CYear &year = YearOf(root, scenario);
    return year.GetTotalLine(Item::kTotalBank)->expected[size_t(month)]
        - year.GetBank()->expectedOpening[size_t(month)];
}

} // namespace

// Rates are hundredths of a percent, so 2500 is 25 %. Tax is added or taken out only when the
// model and the import differ, and the result is cut from ten-thousandths to cents at the end.
TEST(AddImportedAmount, ConvertsBetweenInclusiveAndExclusiveFigures)
{
    struct Case
    {
        bool modelExclusive;
        bool importExclusive;
        int64_t rate;
        int64_t amount;
        int64_t added;
    };
    // The last case fixes the order of the steps: 1.0099 with 15 % added is 1.1613, cut to 116
    // cents. Cutting to 1.00 first would give 115.
    for (const Case &c : std::vector<Case>{
             {true, true, 2500, 123450, 1234}, // cut to cents, not rounded
             {false, false, 2500, -123450, -1234}, // toward zero
             {true, false, 2500, 1250000, 10000}, // 125.00 inclusive is 100.00 exclusive
             {false, true, 2500, 1000000, 12500}, // and back
             {true, false, 2500, -1250000, -10000},
             {true, false, 0, 123450, 1234}, // no rate: as it stands
             {false, true, 1500, 10099, 116}, // 1.0099 × 1.15 = 1.161385
         }) {
        // Starting from 700 shows that the amount is added to the target and does not replace it.
        int64_t target = 700;
        Import::AddImportedAmount(target, c.modelExclusive, c.rate, c.amount, c.importExclusive);
        EXPECT_EQ(target, 700 + c.added) << c.amount << " at " << c.rate;
    }
}

struct AmountCase
{
    const char *name;
    bool inclusiveWorkbook;
    TaxChoice choice;
    Place place;
    int64_t amount; // ten-thousandths, debit positive
    int64_t posted; // cents in the item's month
};

// Amounts are set directly in the outcome, so these cases depend on posting alone and not on how
// an export is read.
class PostedAmounts : public testing::TestWithParam<AmountCase>
{ };

TEST_P(PostedAmounts, LandInTheMonthWithTheItemsSignAndTax)
{
    const AmountCase &c = GetParam();
    auto root = Workbook(2, c.inclusiveWorkbook);
    ASSERT_EQ(
        Import::ImportIntoMonth(*root, 0, OutcomeWith(*root, {{c.place, c.amount}}, c.choice), {}),
        0);
    // An import made through company 0 has to reach each scenario alike.
    for (int scenario : {0, 1}) {
        const Item::CItem &item = ItemAt(*root, c.place, scenario);
        // The whole year is compared, so a figure that also landed in another month fails the
        // test.
        Item::MonthArray expected{};
        expected[kJanuary] = c.posted;
        EXPECT_EQ(item.expected, expected) << "scenario " << scenario;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Import, PostedAmounts,
    testing::Values(
        AmountCase{"CreditOnIncomeIsIncome", false, TaxChoice::Exclusive, kSales, -20000000,
                   200000},
        AmountCase{"DebitOnExpenseIsExpense", false, TaxChoice::Exclusive, kRent, 3000000, 30000},
        AmountCase{"CreditOnExpenseIsARefund", false, TaxChoice::Exclusive, kRent, -400000, -4000},
        AmountCase{"DebitOnCapitalExpense", false, TaxChoice::Exclusive, kVan, 99999, 999},
        AmountCase{"SubCentsAreCut", false, TaxChoice::Exclusive, kWages, 123450, 1234},
        AmountCase{"InclusiveImportIntoExclusiveWorkbook", false, TaxChoice::Inclusive, kFees,
                   -1250000, 10000},
        AmountCase{"ExclusiveImportIntoInclusiveWorkbook", true, TaxChoice::Exclusive, kFees,
                   -1000000, 12500},
        AmountCase{"BothInclusive", true, TaxChoice::Inclusive, kFees, -1250000, 12500},
        AmountCase{"NoTaxCodeNoConversion", false, TaxChoice::Inclusive, kPhone, 1250000, 12500}),
    [](const auto &info) { return std::string(info.param.name); });

// With an April start the calendar index is (3 + position) mod 12. Positions 8 and 9 lie on either
// side of the turn of the year, where December (11) is followed by January (0).
TEST(Posting, TheMonthIsTheCalendarMonthOfThePosition)
{
    for (const auto &[position, calendar] :
         std::vector<std::pair<int, int>>{{0, 3}, {8, 11}, {9, 0}, {11, 2}}) {
        auto root = Workbook();
        ASSERT_EQ(Post(*root, {{"Rent", "1.00"}}, {{"Rent", kRent}}, position).status, 0);
        for (int m = 0; m < 12; ++m)
            EXPECT_EQ(ItemAt(*root, kRent).expected[size_t(m)], m == calendar ? 100 : 0)
                << "position " << position << ", month " << m;
    }
}

// An import replaces the month instead of adding to it, so old figures must go even from items
// that receive nothing. The other months and the actual figures have to survive.
TEST(Posting, ClearsTheMonthOfEveryItemAndNothingElse)
{
    auto root = Workbook(2);
    for (int scenario : {0, 1}) {
        auto &rent = ItemAt(*root, kRent, scenario);
        // The first two values are January and February; the remaining months become zero.
        rent.expected = {50000, 600};
        rent.percentage[kJanuary] = 77;
        rent.actual[kJanuary] = 4;
        ItemAt(*root, kSales, scenario).expected[kJanuary] = 1;
        // Advances and payments belong to the loan type, so the item is fetched as one; the cast
        // throws if the item is of another type.
        auto &mortgage = ItemAt<Item::CLoan>(*root, kMortgage, scenario);
        mortgage.expectedAdvance[kJanuary] = 5;
        mortgage.expectedPayment[kJanuary] = 6;
        mortgage.expectedAdvance[1] = 7;
    }
    // Only Wages is matched. Rent, Sales and Mortgage get no amount and are there to show that
    // clearing does not depend on a matching.
    ASSERT_EQ(Post(*root, {{"Wages", "10"}, {"Rent", "0"}}, {{"Wages", kWages}}).status, 0);

    for (int scenario : {0, 1}) {
        const auto &rent = ItemAt(*root, kRent, scenario);
        EXPECT_EQ(rent.expected[kJanuary], 0);
        EXPECT_EQ(rent.percentage[kJanuary], 0);
        EXPECT_EQ(rent.expected[1], 600); // February is not the month
        EXPECT_EQ(rent.actual[kJanuary], 4); // the actual side is not posted
        EXPECT_EQ(ItemAt(*root, kSales, scenario).expected[kJanuary], 0);
        const auto &mortgage = ItemAt<Item::CLoan>(*root, kMortgage, scenario);
        EXPECT_EQ(mortgage.expectedAdvance[kJanuary], 0);
        EXPECT_EQ(mortgage.expectedPayment[kJanuary], 0);
        EXPECT_EQ(mortgage.expectedAdvance[1], 7);
        EXPECT_EQ(ItemAt(*root, kWages, scenario).expected[kJanuary], 1000);
    }
}

// The percentage is in hundredths of a percent and relates to the income posted so far, so the
// posting order matters. Rent at 100.00 against 300.00 gives 33.33 %, stored as 3333. Fees is
// measured against Sales alone: including its own 100.00 would give 2500. Unlike amounts, which
// are cut, percentages are rounded.
TEST(Posting, PercentageOfTheIncomePostedBeforeTheItem)
{
    struct Case
    {
        std::vector<std::pair<std::string, std::string>> ledgers;
        Place place;
        int64_t percentage;
    };
    for (const Case &c : std::vector<Case>{
             {{{"Sales", "-300.00"}, {"Rent", "100.00"}}, kRent, 3333}, // 3333.33
             {{{"Sales", "-300.00"}, {"Rent", "0.02"}}, kRent, 1}, // 0.67 rounds up
             {{{"Sales", "-300.00"}, {"Rent", "0.01"}}, kRent, 0}, // 0.33 rounds down
             {{{"Sales", "-200.00"}, {"Rent", "0.01"}}, kRent, 1}, // a half rounds up
             {{{"Rent", "100.00"}}, kRent, 0}, // no income: 0
             {{{"Sales", "-300.00"}, {"Fees", "-100.00"}}, kFees, 3333}, // income before it
             {{{"Sales", "-300.00"}, {"Fees", "-100.00"}}, kSales, 0}, // the first has none
         }) {
        auto root = Workbook();
        std::vector<std::pair<std::string, Place>> matches;
        for (const auto &[ledger, amount] : c.ledgers) {
            const Place place = ledger == "Sales" ? kSales : ledger == "Fees" ? kFees : kRent;
            matches.emplace_back(ledger, place);
        }
        ASSERT_EQ(Post(*root, c.ledgers, matches).status, 0);
        EXPECT_EQ(ItemAt(*root, c.place).percentage[kJanuary], c.percentage)
            << c.ledgers.front().first << " " << c.ledgers.back().second;
    }
}

// The sign decides between the two columns, and the rule is opposite for the two kinds. A credit
// on the mortgage is money borrowed, an advance, and a debit repays it; a debit on shares is money
// put in and a credit is money coming back. Both columns hold positive cents, so -5,000.00 becomes
// an advance of 500000. Brackets in the export mean a negative amount.
TEST(Posting, LoansAndInvestmentsTakeAdvancesAndPaymentsBySign)
{
    struct Case
    {
        Place place;
        const char *amount;
        int64_t advance;
        int64_t payment;
    };
    for (const Case &c : std::vector<Case>{{kMortgage, "-5000.00", 500000, 0},
                                           {kMortgage, "400.00", 0, 40000},
                                           {kShares, "1000.00", 100000, 0},
                                           {kShares, "(250.00)", 0, 25000}}) {
        auto root = Workbook();
        ASSERT_EQ(Post(*root, {{"Loan", c.amount}}, {{"Loan", c.place}}).status, 0);
        const auto &loan = ItemAt<Item::CLoan>(*root, c.place);
        EXPECT_EQ(loan.expectedAdvance[kJanuary], c.advance) << c.amount;
        EXPECT_EQ(loan.expectedPayment[kJanuary], c.payment) << c.amount;
    }
}

// Ledgers to import with the bank movement and tax total they must lead to. The amounts in each
// case add up to zero, as in a trial balance, so the bank ledger is the counterpart of all the
// others.
struct BankCase
{
    const char *name;
    std::vector<std::pair<std::string, std::string>> ledgers;
    int rentBasis; // the Rent item's basis in the month before the import
    int64_t bankMovement; // cents: the bank ledger
    int64_t taxLine; // the imported tax, whatever the summary computed
};

class BankAdjustment : public testing::TestWithParam<BankCase>
{ };

TEST_P(BankAdjustment, TheMonthsBankMovementFollowsTheBankLedger)
{
    const BankCase &c = GetParam();
    auto root = Workbook(2);
    // The basis is set before the import because it decides how the month would be recalculated;
    // the import has to cope with each of these.
    for (int scenario : {0, 1})
        ItemAt(*root, kRent, scenario).basis[kJanuary] = c.rentBasis;
    const std::vector<std::pair<std::string, Place>> matches = {
        {"Sales", kSales}, {"Fees", kFees},         {"Rent", kRent},    {"GST", kGst},
        {"Bank", kBank},   {"Mortgage", kMortgage}, {"Shares", kShares}};
    std::vector<std::pair<std::string, Place>> used;
    // Only ledgers that the case's export contains are matched, because Post expects each Match to
    // succeed.
    for (const auto &match : matches) {
        for (const auto &ledger : c.ledgers) {
            if (ledger.first == match.first)
                used.push_back(match);
        }
    }
    ASSERT_EQ(Post(*root, c.ledgers, used).status, 0);
    for (int scenario : {0, 1}) {
        EXPECT_EQ(BankMovement(*root, scenario, kJanuary), c.bankMovement)
            << "scenario " << scenario;
        // The tax total follows the GST ledger, with a credit of 120.00 shown as 12000 owed. Sales
        // and Rent carry tax codes, yet a case without a GST ledger expects zero, so tax computed
        // from the items must not show through here.
        EXPECT_EQ(YearOf(*root, scenario).GetTotalLine(Item::kTotalTax)->expected[kJanuary],
                  c.taxLine);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Import, BankAdjustment,
    testing::Values(
        // 1,000.00 of sales and 200.00 of rent at 15 %: 120.00 of tax owed, 920.00 banked.
        BankCase{
            "SalesExpensesAndTax",
            {{"Sales", "-1000.00"}, {"Rent", "200.00"}, {"GST", "-120.00"}, {"Bank", "920.00"}},
            0,
            92000,
            12000},
        BankCase{"NoIncomeInTheMonth", {{"Rent", "200.00"}, {"Bank", "-200.00"}}, 0, -20000, 0},
        BankCase{"TwoIncomeItems",
                 {{"Sales", "-300.00"}, {"Fees", "-100.00"}, {"Bank", "400.00"}},
                 0,
                 40000,
                 0},
        BankCase{"LoanAdvanced", {{"Mortgage", "-5000.00"}, {"Bank", "5000.00"}}, 0, 500000, 0},
        BankCase{"Investment", {{"Shares", "1000.00"}, {"Bank", "-1000.00"}}, 0, -100000, 0},
        // A percentage-of-income month keeps its percentage (33.33 %): the recalculation
        // makes it 333.30 and the bank still moves by the ledger.
        BankCase{"PercentageOfIncomeMonth",
                 {{"Sales", "-1000.00"}, {"Rent", "333.33"}, {"Bank", "666.67"}},
                 1,
                 66667,
                 0},
        BankCase{"LastYearsPercentageMonth",
                 {{"Sales", "-1000.00"}, {"Rent", "200.00"}, {"Bank", "800.00"}},
                 2,
                 80000,
                 0}),
    [](const auto &info) { return std::string(info.param.name); });

// The basis says where a month's figure comes from. An import has to set it to an entered amount,
// or the next recalculation would overwrite the ledger's figure from the percentage or from last
// year.
TEST(Posting, ImportedFiguresSurviveTheRecalculation)
{
    auto root = Workbook();
    ItemAt(*root, kRent).basis[kJanuary] = 1;
    ItemAt(*root, kPhone).basis[kJanuary] = 3;
    ASSERT_EQ(Post(*root, {{"Sales", "-1000.00"}, {"Rent", "333.33"}, {"Phone", "45.00"}},
                   {{"Sales", kSales}, {"Rent", kRent}, {"Phone", kPhone}})
                  .status,
              0);
    // 333.33 of 1,000.00 is stored as 3333, which is rounded: 33.33 % of the income is only
    // 333.30. The percentage is kept for show, and the amount must not be derived from it again.
    const auto &rent = ItemAt(*root, kRent);
    EXPECT_EQ(rent.percentage[kJanuary], 3333);
    // The month became an amount month: the ledger's figure, not 33.33 % of the income again.
    EXPECT_EQ(rent.basis[kJanuary], 0);
    EXPECT_EQ(rent.expected[kJanuary], 33333);
    const auto &phone = ItemAt(*root, kPhone);
    EXPECT_EQ(phone.basis[kJanuary], 0); // no longer taken from last year's actuals
    EXPECT_EQ(phone.expected[kJanuary], 4500);

    // Without income in the month a percentage of income would come to nothing.
    ASSERT_EQ(Post(*root, {{"Rent", "200.00"}}, {{"Rent", kRent}}).status, 0);
    EXPECT_EQ(rent.basis[kJanuary], 0);
    EXPECT_EQ(rent.expected[kJanuary], 20000);
}

TEST(Posting, APercentageOfIncomeItemReceivesTheLedgersAmountToTheCent)
{
    // Wages forecast at 30 % of income: 30 % of 15,669.20 would be 4,700.76, the ledger says
    // 4,700.00. A month without a ledger keeps its percentage.
    auto root = Workbook();
    auto &wages = ItemAt(*root, kWages);
    // January will be posted and February will not, so the pair shows that the change of basis is
    // limited to the posted month.
    for (int m : {kJanuary, 1}) {
        wages.basis[size_t(m)] = Item::kBasisIncome;
        wages.percentage[size_t(m)] = 3000;
    }
    ASSERT_EQ(Post(*root, {{"Sales", "-15669.20"}, {"Wages", "4700.00"}},
                   {{"Sales", kSales}, {"Wages", kWages}})
                  .status,
              0);
    // A further recalculation must leave the posted amount alone; with the old basis it would turn
    // 470000 into 470076.
    root->Recalculate();
    EXPECT_EQ(wages.expected[kJanuary], 470000);
    EXPECT_EQ(wages.basis[kJanuary], Item::kBasisEntered);
    EXPECT_EQ(wages.basis[1], Item::kBasisIncome);
    EXPECT_EQ(wages.percentage[1], 3000);
}

// The rate goes by the calendar date of the month, not by the year's number. Both months belong to
// the year 2000 of the workbook, yet April falls in 1999.
TEST(Posting, TaxRatesAreThoseInForceInThePostedMonth)
{
    auto root = Workbook();
    // S and Q take rates 0 and 1, so D is rate 2, which Fees is then switched to. It is 10 % from
    // 1950 and 25 % from January 2000.
    root->AddRate(0, u"D");
    root->AddSubRate(0, 2, 1950, 0, 1000);
    root->AddSubRate(0, 2, 2000, 0, 2500);
    root->EditItem(kFees.kind, kFees.index, u"", 0, 2, -1);
    // April 1999 still has the old rate; January 2000 the new one.
    ASSERT_EQ(Post(*root, {{"Fees", "-110.00"}}, {{"Fees", kFees}}, 0, TaxChoice::Inclusive).status,
              0);
    // 110.00 / 1.10 = 100.00 with the old rate; the new one would give 88.00.
    EXPECT_EQ(ItemAt(*root, kFees).expected[3], 10000);
    ASSERT_EQ(Post(*root, {{"Fees", "-125.00"}}, {{"Fees", kFees}}, 9, TaxChoice::Inclusive).status,
              0);
    // 125.00 / 1.25 = 100.00 with the new rate.
    EXPECT_EQ(ItemAt(*root, kFees).expected[kJanuary], 10000);
}

// An item has a hidden flag in each scenario, but the user should be told once. It is unhidden
// only when an amount other than zero goes into it, and then everywhere, the consolidated scenario
// included.
TEST(Posting, HiddenItemsAreAnnouncedOnceAndShownInEveryScenario)
{
    auto root = Workbook(2);
    for (int scenario : {-1, 0, 1}) {
        ItemAt(*root, kRent, scenario).SetHidden(true);
        ItemAt(*root, kPhone, scenario).SetHidden(true); // matched, but to nothing
        ItemAt(*root, kWages, scenario).SetHidden(true); // not matched at all
    }
    ItemAt(*root, kVan, 1).SetHidden(true); // hidden in the second scenario only

    // Van is visible in the first scenario, so the warning for it shows that the other scenarios
    // are looked at too. Phone is matched with 0.00 and Wages not at all; both stay hidden without
    // a word.
    const Posted posted = Post(*root, {{"Rent", "10"}, {"Phone", "0.00"}, {"Van", "5"}},
                               {{"Rent", kRent}, {"Phone", kPhone}, {"Van", kVan}});
    ASSERT_EQ(posted.status, 0);
    EXPECT_EQ(posted.warnings,
              (std::vector<std::u16string>{u"Importing into hidden item 'Rent', unhiding item",
                                           u"Importing into hidden item 'Van', unhiding item"}));
    for (int scenario : {-1, 0, 1}) {
        EXPECT_FALSE(ItemAt(*root, kRent, scenario).IsHidden()) << scenario;
        EXPECT_FALSE(ItemAt(*root, kVan, scenario).IsHidden()) << scenario;
        EXPECT_TRUE(ItemAt(*root, kPhone, scenario).IsHidden()) << scenario;
        EXPECT_TRUE(ItemAt(*root, kWages, scenario).IsHidden()) << scenario;
    }
    EXPECT_EQ(ItemAt(*root, kRent, 1).expected[kJanuary], 1000);
}

// An outcome is made from an earlier state of the workbook, so kinds and indices must be checked
// against the present one before use. A missing item is no error: the import still returns 0 and
// posts the rest.
TEST(Posting, EntriesWhoseItemIsGoneAreSkipped)
{
    auto root = Workbook(2);
    Database::CCompany &company = root->GetTabView(0).GetScenario(0).GetCompany(0);
    company.matchings.matchings = {{u"Old", u"Stationery", 2, 5, 0}, {u"Odd", u"?", 99, -3, 0}};
    ImportSession session = OpenSession(
        *root, GenericExport({{"Old", "20"}, {"Odd", "4"}, {"Phone", "3"}, {"Rent", "1"}}));
    session.Match("Phone", Key(kPhone));
    session.Match("Rent", Key(kRent));
    session.SelectMonth(9);
    EXPECT_EQ(session.MatchingList().rows[0].image, Import::kImageMissingItem);

    // The forecast changes under the open importer: Phone is deleted, Rent takes no harm.
    ASSERT_EQ(root->RemoveItem(kPhone.kind, kPhone.index), 0);
    Import::ImportOutcome outcome = session.Outcome();
    // The session would not produce such entries by itself: one has an unknown kind and the other
    // a negative index, each with 1.00 to post.
    outcome.items.push_back({"Ghost", 42, 0, 0, BaseStruct::Currency(10000)});
    outcome.items.push_back({"Ghost", 2, -1, 0, BaseStruct::Currency(10000)});
    ASSERT_EQ(Import::ImportIntoMonth(*root, 0, outcome, {}), 0);
    for (int scenario : {0, 1}) {
        const Database::CYear &year = YearOf(*root, scenario);
        // One expense is left in each scenario, so skipping an entry must not create an item for
        // it.
        ASSERT_EQ(year.ItemCount(Item::kExpense), 1);
        EXPECT_EQ(ItemAt(*root, kRent, scenario).expected[kJanuary], 100);
    }
    // The stale matchings are remembered as they were.
    EXPECT_EQ(company.matchings.matchings.size(), 4u);
}

// Settings are remembered once, in scenario 0, which is where Open reads them; the figures go to
// both scenarios.
TEST(Posting, WritesTheImportSettingsBackInScenarioZero)
{
    auto root = Workbook(2);
    ImportSession session = OpenSession(*root, GenericExport({{"Rent", "1"}, {"Gift", "2"}}));
    session.SetPath(u"/books/tb.csv");
    session.SetTaxChoice(TaxChoice::Inclusive);
    session.Match("Rent", Key(kRent));
    session.Ignore("Gift");
    session.SelectMonth(0);
    ASSERT_EQ(Import::ImportIntoMonth(*root, 0, session.Outcome(), {}), 0);

    const Database::CCompany &company0 = root->GetTabView(0).GetScenario(0).GetCompany(0);
    EXPECT_EQ(company0.importPath, u"/books/tb.csv");
    EXPECT_EQ(company0.importPackage, u"Generic");
    EXPECT_TRUE(company0.importTaxInclusive);
    EXPECT_EQ(
        company0.matchings.matchings,
        (std::vector<Database::Matching>{{u"Rent", u"Rent", 2, 0, 0}, {u"Gift", u"", 0, 0, 0}}));
    // Scenario 1 keeps empty settings although it receives the figure checked last: 1.00 / 1.15 =
    // 0.869, cut to 86 cents, in April (index 3) for position 0.
    const Database::CCompany &company1 = root->GetTabView(0).GetScenario(1).GetCompany(0);
    EXPECT_TRUE(company1.importPath.empty());
    EXPECT_TRUE(company1.matchings.matchings.empty());
    EXPECT_EQ(ItemAt(*root, kRent, 1).expected[3], 86); // 1.00 with 15 % in it
}

// Everything has to be checked before the first write, since a refusal halfway would leave a month
// cleared but not filled, or settings stored for an import that never took place.
TEST(Posting, RefusesAMonthCompanyOrYearThatDoesNotExistAndChangesNothing)
{
    auto root = Workbook();
    const std::vector<uint8_t> before = Bytes(*root);
    const Import::ImportOutcome good = OutcomeWith(*root, {{kRent, 10000}}, TaxChoice::Exclusive);
    // Each case has one bad value and is otherwise valid: month positions run from 0 to 11, and
    // the workbook has only company 0 and year 0.
    for (const auto &[company, year, month] : std::vector<std::tuple<int, int, int>>{
             {0, 0, 12}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}}) {
        // Each case starts from a copy of the good outcome, so a bad value does not carry over to
        // the next.
        Import::ImportOutcome outcome = good;
        outcome.year = year;
        outcome.monthPosition = month;
        EXPECT_EQ(Import::ImportIntoMonth(*root, company, outcome, {}), 1);
        EXPECT_EQ(Bytes(*root), before);
    }
}
