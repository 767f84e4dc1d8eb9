#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

/**
 * The rules for arithmetic on amounts (int64 cents) and rates (int64 hundredths of a percent).
 * A data file may hold any amount up to about ±9.2e16 currency units, so sums and products of
 * stored figures can leave the 64-bit range; each rule below says what happens then, and none
 * of them is undefined behaviour. Within the range all of them give the plain result.
 *
 * - Wrap: the recalculation and everything that must show the same figures as it (the
 *   statement, the graphs, the exported values) add, subtract, negate and multiply as two's
 *   complement 64-bit arithmetic, modulo 2^64.
 * - Saturate: figures computed for the user from outside input (an import's postings, a
 *   graph's scale) stop at the limit of their sign instead of changing sign.
 * - Truncate: a double product or quotient becomes cents toward zero; NaN becomes 0 and a
 *   value beyond the range the limit of its sign.
 */
namespace Money {

inline constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
inline constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

// Wrap ---------------------------------------------------------------------------------------

constexpr int64_t WrapAdd(int64_t a, int64_t b)
{
    return int64_t(uint64_t(a) + uint64_t(b));
}

constexpr int64_t WrapSub(int64_t a, int64_t b)
{
    return int64_t(uint64_t(a) - uint64_t(b));
}

constexpr int64_t WrapNeg(int64_t a)
{
    return int64_t(0 - uint64_t(a));
}

constexpr int64_t WrapMul(int64_t a, int64_t b)
{
    return int64_t(uint64_t(a) * uint64_t(b));
}

/** value, or its negation for a negative sign. */
constexpr int64_t WrapSigned(int sign, int64_t value)
{
    return sign < 0 ? WrapNeg(value) : value;
}

// Saturate -----------------------------------------------------------------------------------

constexpr int64_t SaturateAdd(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? kMax : kMin;
    return r;
}

constexpr int64_t SaturateSub(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_sub_overflow(a, b, &r))
        return b < 0 ? kMax : kMin;
    return r;
}

constexpr int64_t SaturateNeg(int64_t a)
{
    return a == kMin ? kMax : -a;
}

constexpr int64_t SaturateMul(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        return (a < 0) == (b < 0) ? kMax : kMin;
    return r;
}

/** |value| as an unsigned number, defined for the lowest value too. */
constexpr uint64_t Magnitude(int64_t value)
{
    return value < 0 ? 0 - uint64_t(value) : uint64_t(value);
}

// Truncate -----------------------------------------------------------------------------------

// 2^63: the first double an int64 cannot hold; -2^63 is the lowest one it can.
inline constexpr double kLimit = 9223372036854775808.0;

/** trunc(x) into an int64: toward zero, NaN 0, beyond the range the limit of its sign. */
inline int64_t Truncate(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= kLimit)
        return kMax;
    if (x < -kLimit)
        return kMin;
    return int64_t(x);
}

/** floor(x) into an int64, held within the range as Truncate is. */
inline int64_t Floor(double x)
{
    // By hand: without SSE4.1 std::floor is a library call, and this runs on every
    // consolidated figure. Only a negative fraction needs a step down, and a double with a
    // fraction is far from the limits.
    int64_t t = Truncate(x);
    if (double(t) > x && t != kMin)
        --t;
    return t;
}

} // namespace Money
