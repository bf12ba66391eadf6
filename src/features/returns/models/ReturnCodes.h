#pragma once

#include <QString>

#include <optional>
#include <span>

// The codes a return request carries, with the labels the process-return
// screen offers, in the order offered; the first of each is preselected.
namespace ReturnCodes {

struct Choice
{
    const char *code;
    const char *label;
};

std::span<const Choice> reasons();
std::span<const Choice> refundMethods();

// A code written out where no table is used: underscores become blanks and
// each word starts upper-cased ("not_satisfied" reads "Not Satisfied");
// "N/A" when there is no code or no word in it.
QString formatCode(const std::optional<QString> &code);

} // namespace ReturnCodes
