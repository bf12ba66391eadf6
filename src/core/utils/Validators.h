#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// A form field's check: takes the field's text (absent when there is none)
// and gives nothing when it is acceptable, else the message shown under it.
using Validator = std::function<std::optional<QString>(const std::optional<QString> &value)>;

namespace Validators {

// The checks with an optional parameter are function objects, so that each
// can be called with or without it and also be used as a Validator itself.
struct Required
{
    std::optional<QString> operator()(const std::optional<QString> &value,
                                      const QString &fieldName = QStringLiteral("Field")) const;
};
struct Password
{
    std::optional<QString> operator()(const std::optional<QString> &value, int minLength = 6) const;
};
struct Phone
{
    std::optional<QString> operator()(const std::optional<QString> &value, bool isRequired = true) const;
};

inline constexpr Required required{};
inline constexpr Password password{};
inline constexpr Phone phone{};

std::optional<QString> email(const std::optional<QString> &value);
std::optional<QString> username(const std::optional<QString> &value);
std::optional<QString> shopUsername(const std::optional<QString> &value);
// The phone check with the number optional.
std::optional<QString> phoneNumber(const std::optional<QString> &value);
std::optional<QString> number(const std::optional<QString> &value);

// Behaves exactly as number.
Validator numeric();
// Accepts an empty field; otherwise the number must be at least minimum.
Validator minValue(double minimum);
// The first message of the validators, run in order.
Validator compose(std::vector<Validator> validators);

} // namespace Validators
