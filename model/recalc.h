#pragma once

namespace Database {

class CTabView;

/**
 * Recomputes every derived figure of a tab view: each ordinary company's items, taxes,
 * bank account, investments and loans year by year, its total lines, and then the
 * consolidated companies and the consolidated scenario. A year without its eighteen total
 * lines (or any missing consolidation target) ends the computation there.
 */
void RecalculateTabView(CTabView &tab);

} // namespace Database
