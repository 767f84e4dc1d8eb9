/*
 * Flattens a workbook into one vector of 64-bit numbers by walking its years, then the lists of
 * each year, then the items of each list. No labels are stored, so a figure is known only by its
 * position: two vectors can be compared element by element only if both workbooks hold the same
 * items in the same order. The wider collection puts the months of ordinary items first and
 * appends the derived figures as a second block.
 */
#pragma once

// Figures of a recalculated workbook, in one sequence, for tests that compare two computations.
#include "model/items.h"
#include "model/workbook.h"

#include <cstdint>
#include <vector>

namespace ModelFigures {

// Figures the recalculation sets but the data file does not keep; hiddenToo false leaves out
// those of hidden items.
inline std::vector<int64_t> UnsavedFigures(const Database::CPERT &root, bool hiddenToo = true)
{
    std::vector<int64_t> figures;
    auto add = [&](const Item::MonthArray &values) {
        figures.insert(figures.end(), values.begin(), values.end());
    };
    root.ForEachYear([&](const Database::CYear &year) {
        // The two year totals are added whatever hiddenToo says.
        figures.push_back(year.incomeExpected);
        figures.push_back(year.incomeActual);
        for (const auto &list : year.items) {
            for (const auto &item : list) {
                // Skipping shortens the vector, so both sides of a comparison need the same
                // hiddenToo and the same hidden flags.
                if (item->hidden && !hiddenToo)
                    continue;
                // An item that matches none of the three casts adds nothing here.
                if (const auto *t = Item::ItemCast<Item::CTaxSum>(item)) {
                    for (const auto *values :
                         {&t->expectedOnSales, &t->expectedOnExpenses, &t->expectedPayments,
                          &t->expectedRefunds, &t->actualOnSales, &t->actualOnExpenses,
                          &t->actualPayments, &t->actualRefunds})
                        add(*values);
                } else if (const auto *b = Item::ItemCast<Item::CBank>(item)) {
                    for (const auto *values :
                         {&b->expectedOpening, &b->actualOpening, &b->expectedCreditInterest,
                          &b->expectedDebitInterest})
                        add(*values);
                } else if (const auto *l = Item::ItemCast<Item::CLoan>(item)) {
                    for (const auto *values :
                         {&l->expectedOpeningMonth, &l->actualOpeningMonth, &l->expectedInterest,
                          &l->expectedInterestPaid, &l->actualInterestPaid,
                          &l->expectedPrincipalPaid, &l->actualPrincipalPaid})
                        add(*values);
                }
            }
        }
    });
    return figures;
}

// Every figure, entered or derived: the ordinary items' months as well.
inline std::vector<int64_t> AllFigures(const Database::CPERT &root)
{
    std::vector<int64_t> figures;
    root.ForEachYear([&](const Database::CYear &year) {
        for (const auto &list : year.items) {
            for (const auto &entry : list) {
                if (const auto *item = Item::ItemCast<Item::CItem>(entry)) {
                    figures.insert(figures.end(), item->expected.begin(), item->expected.end());
                    figures.insert(figures.end(), item->actual.begin(), item->actual.end());
                }
            }
        }
    });
    // Runs with the default hiddenToo, matching the loop above, which does not look at the hidden
    // flag either.
    const std::vector<int64_t> unsaved = UnsavedFigures(root);
    figures.insert(figures.end(), unsaved.begin(), unsaved.end());
    return figures;
}

} // namespace ModelFigures
