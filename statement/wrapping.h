#pragma once

#include <cstdint>

#include "model/kinds.h"

namespace Statement {

// Sums wrap instead of overflowing: a damaged file may hold amounts near the int64 limits,
// and the statement and the graphs must still be drawn.
inline int64_t Plus(int64_t a, int64_t b)
{
    return int64_t(uint64_t(a) + uint64_t(b));
}

inline int64_t Times(int sign, int64_t value)
{
    return sign < 0 ? int64_t(0 - uint64_t(value)) : value;
}

/** target += sign x values, month by month. */
inline void AddInto(Item::MonthArray &target, const Item::MonthArray &values, int sign)
{
    for (size_t m = 0; m < 12; ++m)
        target[m] = Plus(target[m], Times(sign, values[m]));
}

} // namespace Statement
