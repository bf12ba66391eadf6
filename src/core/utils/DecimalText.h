#pragma once

#include <QString>

#include <optional>

// Reads text in the usual decimal notation (optional sign, fraction and
// exponent; white space around it ignored); nullopt for anything else.
std::optional<double> readDecimalText(const QString &text);

// Writes a number the way the app shows a plain decimal: the shortest form
// that reads back exactly, with ".0" on whole numbers (0 gives "0.0"), and an
// exponent outside 1e-6 to 1e21 ("1e+21", "1.5e-7").
QString writeDecimalText(double value);
