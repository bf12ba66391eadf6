#pragma once

#include <QString>

// Cleaning of a sale's free text (customer name, phone, notes) before it is sent.
class InputSanitizer
{
public:
    InputSanitizer() = delete;

    // Trims, keeps at most maxLength characters, then removes control
    // characters other than tab, line feed and carriage return.
    static QString sanitizeText(const QString &text, int maxLength);
    static QString sanitizeNotes(const QString &notes);
    static QString sanitizeName(const QString &name);
    // Keeps digits, "+", "(", ")", blanks and "-", at most 20 of them, trimmed.
    static QString sanitizePhone(const QString &phone);
};
