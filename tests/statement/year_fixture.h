#pragma once

#include <string>
#include <vector>

#include "model/cbank.h"
#include "model/citem.h"
#include "model/cloan.h"
#include "model/ctaxsetup.h"
#include "model/ctaxsum.h"
#include "model/cyear.h"
#include "statement/statement.h"

namespace StatementFixture {

/**
 * A year whose figures are set directly, as a recalculation would leave them, with the
 * options the statement is built with (no tax until AddTax).
 */
struct Year
{
    Year() { year.startMonth = 3; }

    Item::CItem &AddItem(int kind, const char16_t *name, bool hidden = false)
    {
        year.AddItem(name, kind);
        auto &item = dynamic_cast<Item::CItem &>(*year.items[size_t(kind)].Last());
        item.hidden = hidden;
        return item;
    }
    Item::CLoan &AddHolding(int kind, const char16_t *name, bool hidden = false)
    {
        year.AddItem(name, kind);
        auto &holding = dynamic_cast<Item::CLoan &>(*year.items[size_t(kind)].Last());
        holding.hidden = hidden;
        return holding;
    }
    /** A tax named name with rate codes, its summary in the year and in the options. */
    Item::CTaxSum &AddTax(const char16_t *name, std::vector<std::u16string> codes = {})
    {
        setup.name = name;
        for (auto &code : codes)
            setup.AddRate(code);
        year.AddItem(name, Item::kTax);
        options.taxName = name;
        options.taxCodes = &setup;
        return *year.GetTaxSum(year.ItemCount(Item::kTax) - 1);
    }
    Item::CBank &Bank() { return *year.GetBank(); }

    Statement::CashFlowStatement Build() const { return Statement::BuildStatement(year, options); }

    Database::CYear year;
    Database::CTaxSetup setup;
    Statement::StatementOptions options;
};

/** "Kind section slot label" of every line, to compare a statement's shape at a glance. */
inline std::vector<std::string> Outline(const Statement::CashFlowStatement &statement)
{
    static const char *const kKinds[] = {"Title", "Block", "Row", "Total", "Subtotal"};
    std::vector<std::string> outline;
    for (const auto &line : statement.lines) {
        outline.push_back(std::string(kKinds[int(line.kind)]) + " " + std::to_string(line.section)
                          + " " + std::to_string(line.slot) + " " + Database::ToUtf8(line.label));
    }
    return outline;
}

/** The first line labelled label (and of section, when given); fails the test when absent. */
inline const Statement::StatementLine &Line(const Statement::CashFlowStatement &statement,
                                            std::u16string_view label, int section = -1)
{
    for (const auto &line : statement.lines) {
        if (line.label == label && (section < 0 || line.section == section))
            return line;
    }
    throw std::runtime_error("no line " + Database::ToUtf8(label));
}

inline Item::MonthArray Months(int64_t each)
{
    Item::MonthArray values;
    values.fill(each);
    return values;
}

} // namespace StatementFixture
