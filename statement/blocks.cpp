// The tax block, the bank block and the investment and loan blocks.
#include "builder.h"

#include <limits>

#include "model/cbank.h"
#include "model/cloan.h"
#include "model/ctaxsum.h"
#include "model/cyear.h"

namespace Statement {

namespace {

// Twelve zeros with static lifetime: code that returns or binds a reference to a month array, as
// the values helper in HoldingBlock does, needs something that outlives the call when an item is
// missing or of another class.
const Item::MonthArray kNoFigures{};

// The limit is a positive amount: a balance exactly at the negative limit is still within it.
bool BelowLimit(int64_t balance, int64_t limit)
{
    // With a limit of 50000, a balance of -50000 is within it and -50001 is below. The lowest
    // int64_t has no positive counterpart, so it is caught before -limit could overflow.
    return limit == std::numeric_limits<int64_t>::min() || balance < -limit;
}

} // namespace

// Relies on the running total of the sections before it. Without a tax name nothing is added, and
// BankBlock takes that running total as it stands.
void StatementBuilder::TaxBlock()
{
    if (!m_options.taxName)
        return;
    const std::u16string &taxName = *m_options.taxName;
    Title(LineKind::SectionTitle, kTaxSection, -1, taxName);
    // A hidden tax summary keeps its title, total and subtotal, but shows no rows.
    const auto *summary = Item::ItemCast<Item::CTaxSum>(m_year.items[Item::kTax].At(0));
    if (summary && !summary->IsHidden()) {
        // Tax-inclusive figures already contain the tax on sales and expenses.
        if (m_options.taxExclusive) {
            // The signs give the effect on cash: 100 on sales, 40 on expenses and 50 of payments
            // leave 100 - 40 - 50 = 10 in the section sum.
            Row(kTaxSection, 0, u"on Sales", summary->expectedOnSales, 1, &m_sectionSum);
            Row(kTaxSection, 0, u"on Expenses", summary->expectedOnExpenses, -1, &m_sectionSum);
        }
        Row(kTaxSection, 0, u"Payments", summary->expectedPayments, -1, &m_sectionSum);
        Row(kTaxSection, 0, u"Refunds", summary->expectedRefunds, 1, &m_sectionSum);
        Row(kTaxSection, 0, u"Adjustments", summary->expectedAdjustments, 1, &m_sectionSum);
    }
    SectionTotal(kTaxSection, u"Total " + taxName, +1);
    // Has to follow SectionTotal, which is what brings the tax into the running total shown here.
    Subtotal(kTaxSection, u"NET CASH MOVEMENT");
}

void StatementBuilder::BankBlock()
{
    // Every year has its bank account; a damaged file without one still gets an empty block.
    const Item::CBaseItem *first = m_year.items[Item::kBank].At(0);
    const auto *bank = Item::ItemCast<Item::CBank>(first);
    Title(LineKind::SectionTitle, kBankSection, -1,
          first ? first->GetName() : Item::kTotalLineNames[Item::kTotalBank]);

    // The section sum must be empty here. A month opening at 1000 with a net movement of -300 and
    // adjustments of 50 closes at 750.
    StatementLine &opening = Row(kBankSection, 0, u"Opening Balance",
                                 bank ? bank->expectedOpening : kNoFigures, 1, &m_sectionSum);
    // Balances do not add up over months, so the sum that Row computed is replaced by the balance
    // of the year's first month.
    opening.total = opening.monthly[size_t(m_firstMonth)];
    opening.totalRule = TotalRule::FirstMonth;
    Row(kBankSection, 0, u"Net Movement", m_runningTotal, 1, &m_sectionSum);
    Row(kBankSection, 0, u"Adjustments", bank ? bank->expectedAdjustment : kNoFigures, 1,
        &m_sectionSum);

    const Item::MonthArray &limit = bank ? bank->overdraftLimit : kNoFigures;
    // Effect 0 and no higher sum: the closing balance already contains the running total and must
    // not flow back into it.
    StatementLine &closing = Total(LineKind::SectionTotal, kBankSection, -1,
                                   u"Closing Bank Balance", m_sectionSum, 0, nullptr);
    const size_t last = size_t(m_lastMonth);
    closing.total = closing.monthly[last];
    closing.totalRule = TotalRule::LastMonth;
    // Balance and limit share the calendar month as index. All twelve are tested, including months
    // outside a short year.
    for (size_t m = 0; m < 12; ++m)
        closing.warningMonths[m] = BelowLimit(closing.monthly[m], limit[m]);
    closing.warningTotal = BelowLimit(closing.monthly[last], limit[last]);

    // Passed without a sum, since the limit is shown for comparison and is not money that moves.
    StatementLine &limitRow = Row(kBankSection, -1, u"O/D Limit", limit, 1, nullptr);
    limitRow.total = limitRow.monthly[last];
    limitRow.totalRule = TotalRule::LastMonth;
    // Emptied by hand because the closing line was made with Total and not SectionTotal;
    // HoldingBlock starts adding from zero.
    m_sectionSum = {};
}

void StatementBuilder::HoldingBlock(int section, int kind, const char16_t *title,
                                    const char16_t *totalLabel)
{
    // Without a visible item the whole block is left out, its title and total included.
    if (VisibleCount(kind) == 0)
        return;
    Title(LineKind::SectionTitle, section, -1, title);
    const size_t first = size_t(m_firstMonth);
    const size_t last = size_t(m_lastMonth);
    const auto &list = m_year.items[size_t(kind)];
    for (int j = 0; j < list.Count(); ++j) {
        const Item::CBaseItem &item = *list.At(j);
        if (item.IsHidden())
            continue;
        // Investments and loans are both read as CLoan. An item of another class still gets its
        // seven lines, filled with zeros.
        const auto *holding = Item::ItemCast<Item::CLoan>(&item);
        auto values = [&](Item::MonthArray Item::CLoan::*field) -> const Item::MonthArray & {
            return holding ? holding->*field : kNoFigures;
        };
        // The slot is the position in the full list, so hidden items leave gaps in the numbering.
        Title(LineKind::BlockTitle, section, j, item.GetName());
        m_itemSum = {};
        StatementLine &opening = Row(section, j, u"   Opening Balance",
                                     values(&Item::CLoan::expectedOpeningMonth), 1, &m_itemSum);
        opening.total = opening.monthly[first];
        opening.totalRule = TotalRule::FirstMonth;
        Row(section, j, u"   Advances", values(&Item::CLoan::expectedAdvance), 1, &m_itemSum);
        Row(section, j, u"   Interest", values(&Item::CLoan::expectedInterest), 1, &m_itemSum);
        Row(section, j, u"   Payments", values(&Item::CLoan::expectedPayment), -1, &m_itemSum);
        Row(section, j, u"   Adjustments", values(&Item::CLoan::expectedAdjustment), 1, &m_itemSum);
        // Opening 1000, advances 200, interest 50 and payments 300 close at 950, which is then
        // added to the section sum for the block's total.
        StatementLine &closing = Total(LineKind::SectionTotal, section, j, u"   Closing Balance",
                                       m_itemSum, 1, &m_sectionSum);
        closing.total = closing.monthly[last];
        closing.totalRule = TotalRule::LastMonth;
    }
    StatementLine &total =
        Total(LineKind::SectionTotal, section, -1, totalLabel, m_sectionSum, 0, nullptr);
    // Like each closing line, the total shows the balance of the last month in place of a sum over
    // the months.
    total.total = total.monthly[last];
    total.totalRule = TotalRule::LastMonth;
    m_sectionSum = {};
}

} // namespace Statement
