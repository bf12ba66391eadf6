/*
 * Converts amounts to whole hundredths and compares them there, so sums that differ only by
 * floating-point error compare equal.
 */
#include "core/utils/Money.h"

#include <cmath>

namespace Money {

std::optional<qint64> cents(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) >= limit)
        return std::nullopt;
    // llround rounds halves away from zero: 0.125 gives 12.5 and then 13, and -0.125 gives -13.
    return std::llround(amount * 100.0);
}

std::optional<std::strong_ordering> compare(double amount, double other)
{
    const std::optional<qint64> left = cents(amount);
    const std::optional<qint64> right = cents(other);
    if (!left || !right)
        return std::nullopt;
    return *left <=> *right;
}

} // namespace Money
