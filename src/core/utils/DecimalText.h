#pragma once

#include <QString>

#include <optional>

// Reads text in the usual decimal notation (optional sign, fraction and
// exponent; white space around it ignored); nullopt for anything else.
std::optional<double> readDecimalText(const QString &text);
