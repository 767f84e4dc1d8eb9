#pragma once

#include <array>
#include <span>

namespace Database {

class CTabView;

/**
 * Recomputes every derived figure of a tab view: each ordinary company's items, taxes,
 * bank account, investments and loans year by year, its total lines, and then the
 * consolidated companies and the consolidated scenario. A year without its eighteen total
 * lines (or any missing consolidation target) ends the computation there.
 *
 * threads: 0 uses as many hardware threads as the tab view's size makes worth starting; 1
 * computes on the calling thread; more uses that many whatever the size. The figures are the
 * same to the last bit either way. A tab view RecalculationIsSound rejects is always computed
 * on the calling thread, so that it stops where it always has.
 */
void RecalculateTabView(CTabView &tab, int threads = 0);

/**
 * After a change confined to the companies named (scenario, company; -1 names a consolidated
 * one) of a tab view that was fully computed before it: recomputes those ordinary companies
 * and the consolidated companies their figures go into, with exactly the figures
 * RecalculateTabView gives. A tab view whose shape does not allow it gets RecalculateTabView.
 */
void RecalculateCompanies(CTabView &tab, std::span<const std::array<int, 2>> changed,
                          int threads = 0);

/**
 * True when the recalculation cannot run into anything missing: every year has its eighteen
 * total lines, and every consolidation target has each year of its sources with at least as
 * many items of each kind.
 */
bool RecalculationIsSound(const CTabView &tab);

} // namespace Database
