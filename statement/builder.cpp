/*
 * Assembles the lines of a year's cash flow statement from top to bottom and keeps the sums that
 * link them. BuildStatement makes a builder for a single Build, which runs the sections in their
 * fixed order. Rows feed the section sum, section totals carry it into the running total, and
 * subtotals and the bank block read that, so the order of the calls is part of the arithmetic. Row
 * and Total return references into the line vector, through which callers adjust a line just
 * added.
 */
#include "builder.h"

#include <cassert>

#include "model/citem.h"
#include "model/cpert.h"

namespace Statement {

// Year and options are kept by reference and must outlive the builder.
StatementBuilder::StatementBuilder(const Database::CYear &year, const StatementOptions &options)
    : m_year(year)
    , m_options(options)
    , m_incomeBase(year.incomeExpected)
{
    assert(year.startMonth >= 0 && year.startMonth < 12);
    assert(year.monthCount >= 1 && year.monthCount <= 12);
    m_firstMonth = year.startMonth % 12;
    // A year starting at month 6 with 12 months ends at (6 + 12 - 1) % 12 = 5, so the last month
    // can be a smaller index than the first.
    m_lastMonth = (year.startMonth + year.monthCount - 1) % 12;
}

CashFlowStatement StatementBuilder::Build()
{
    // One row per ordinary item, ten lines per investment or loan (three rows and a block of
    // seven), and the fixed lines: enough that the lines are not moved while they grow.
    size_t lines = 64;
    for (int kind = Item::kIncome; kind <= Item::kCapitalPayment; ++kind)
        lines += size_t(Count(kind));
    // Count includes hidden items, so this errs on the high side.
    lines += 10 * size_t(Count(Item::kInvestment) + Count(Item::kLoan));
    m_lines.reserve(lines);
    IncomeSection();
    CostSections();
    InterestSection();
    CapitalSections();
    TaxBlock();
    BankBlock();
    HoldingBlock(kInvestmentsSection, Item::kInvestment, u"INVESTMENTS", u"Total Investments");
    HoldingBlock(kLoansSection, Item::kLoan, u"LOANS", u"Total Loans");
    // The lines are moved out and the running total is not reset, so a builder is good for one
    // Build.
    return {StatementCaption(m_options), std::move(m_lines)};
}

// The line shows the section sum unchanged; only the running total feels the effect. With a
// running total of 500, costs of 200 and effect -1 show 200 and leave 300.
void StatementBuilder::SectionTotal(int section, std::u16string label, int effect)
{
    Total(LineKind::SectionTotal, section, -1, std::move(label), m_sectionSum, effect,
          &m_runningTotal);
    m_sectionSum = {};
}

void StatementBuilder::Subtotal(int section, std::u16string label)
{
    Total(LineKind::Subtotal, section, -1, std::move(label), m_runningTotal, 0, nullptr);
}

void StatementBuilder::Title(LineKind kind, int section, int slot, std::u16string label)
{
    StatementLine &line = m_lines.emplace_back();
    line.kind = kind;
    line.section = section;
    line.slot = slot;
    line.label = std::move(label);
}

StatementLine &StatementBuilder::Row(int section, int slot, std::u16string label,
                                     const Item::MonthArray &values, int sign,
                                     Item::MonthArray *sum)
{
    StatementLine &line = m_lines.emplace_back();
    line.kind = LineKind::ItemRow;
    line.section = section;
    line.slot = slot;
    line.label = std::move(label);
    // The sign is applied to the shown figures and to the sum alike, so a payment of 100 with sign
    // -1 reads -100 and lowers the sum by 100.
    Item::AddMonths(line.monthly, values, sign);
    line.total = Item::SumOfMonths(line.monthly);
    // Only the lines of the sections up to the tax are measured against income.
    line.percentageBase = section <= kTaxSection ? m_incomeBase : 0;
    if (sum)
        Item::AddMonths(*sum, values, sign);
    return line;
}

StatementLine &StatementBuilder::Total(LineKind kind, int section, int slot, std::u16string label,
                                       const Item::MonthArray &values, int effect,
                                       Item::MonthArray *higher)
{
    StatementLine &line = m_lines.emplace_back();
    line.kind = kind;
    line.section = section;
    line.slot = slot;
    line.label = std::move(label);
    line.monthly = values;
    line.total = Item::SumOfMonths(values);
    // A base of 0 makes FormatPercentage return an empty text. The comparison relies on section
    // numbers rising in statement order.
    line.percentageBase = section <= kTaxSection ? m_incomeBase : 0;
    if (higher && effect != 0)
        Item::AddMonths(*higher, values, effect);
    return line;
}

int StatementBuilder::Count(int kind) const
{
    return m_year.ItemCount(kind);
}

// Counts what HoldingBlock will show, whereas Count also takes in hidden items.
int StatementBuilder::VisibleCount(int kind) const
{
    int count = 0;
    for (const auto &item : m_year.items[size_t(kind)])
        count += item->IsHidden() ? 0 : 1;
    return count;
}

std::u16string StatementBuilder::TaxCodeOf(const Item::CBaseItem &item) const
{
    if (!m_options.taxName)
        return {};
    return Item::TaxCodeOf(item, m_options.taxCodes);
}

// Without a tax no tax block follows, so this subtotal is already the final cash movement and
// takes the label that TaxBlock would otherwise use.
std::u16string StatementBuilder::NetMovementLabel() const
{
    return m_options.taxName ? u"NET MOVEMENT BEFORE " + *m_options.taxName : u"NET CASH MOVEMENT";
}

StatementOptions ReadStatementOptions(const Database::CPERT &root,
                                      const Database::CCompany &company)
{
    StatementOptions options;
    options.cents = root.showCents != 0;
    options.brackets = root.showBrackets != 0;
    options.percentage = root.showPercentage != 0;
    // Only mode 1 means exclusive; any other value is treated as inclusive.
    options.taxExclusive = root.GetTaxMode(0) == 1;
    // Without a workbook tax the name stays unset, which drops the tax block and the tax codes and
    // changes the caption.
    if (const Database::CTaxSetup *tax = root.WorkbookTax())
        options.taxName = tax->GetName();
    options.taxCodes = company.GetTaxSetup(0);
    return options;
}

std::u16string StatementCaption(const StatementOptions &options)
{
    if (!options.taxName)
        return u"No Tax";
    return u"Figures are " + *options.taxName
        + (options.taxExclusive ? u" EXCLUSIVE" : u" INCLUSIVE");
}

CashFlowStatement BuildStatement(const Database::CYear &year, const StatementOptions &options)
{
    return StatementBuilder(year, options).Build();
}

} // namespace Statement
