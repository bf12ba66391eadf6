#pragma once

#include <QtGlobal>

#include <compare>
#include <optional>

// Money is handled in hundredths. An amount is accepted only while it is
// finite and below `Money::limit` in magnitude: its hundredths then stay exact
// in a double and far inside 64 bits, where a rounding of 1e17 * 100 would wrap.
namespace Money {

inline constexpr double limit = 1e13;

// The amount in hundredths, rounded to the nearest; none for an amount that is
// not finite or not below the limit in magnitude.
std::optional<qint64> cents(double amount);

// The two amounts compared in hundredths (300.30 + 600.60 equals 900.90); none
// when either is refused by `cents`.
std::optional<std::strong_ordering> compare(double amount, double other);

} // namespace Money
