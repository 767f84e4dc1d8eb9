#pragma once

#include "storage/document.h"

#include <cstdint>

namespace Storage {

/** The size of a synthetic workbook. */
struct SyntheticShape
{
    int scenarios = 2;
    int companies = 2;
    int years = 2;
    int items = 5; // of each ordinary kind 0..6 per year
    uint64_t seed = 1;
};

/**
 * A realistic random workbook of the given shape for benchmarks and demonstrations: a region-0
 * document (GST with its codes) grown to the shape, two investments and two loans, and
 * figures, percentages, tax codes, bank and loan terms in every ordinary company. The same
 * shape and seed always give the same workbook, on every platform.
 */
Document SynthesizeWorkbook(const SyntheticShape &shape);

} // namespace Storage
