#include "core/utils/InputSanitizer.h"

#include <QRegularExpression>

QString InputSanitizer::sanitizeText(const QString &text, int maxLength)
{
    if (text.isEmpty())
        return text;
    // Only what cannot be shown is removed; the text is otherwise kept as
    // typed ("Order #12 -- gate B" is a note, not an attack).
    QString cleaned = text.trimmed().left(maxLength);
    cleaned.remove(QRegularExpression(QStringLiteral("[\\x00-\\x08\\x0B-\\x0C\\x0E-\\x1F\\x7F]")));
    return cleaned;
}

QString InputSanitizer::sanitizeNotes(const QString &notes)
{
    return sanitizeText(notes, 2000);
}

QString InputSanitizer::sanitizeName(const QString &name)
{
    return sanitizeText(name, 100);
}

QString InputSanitizer::sanitizePhone(const QString &phone)
{
    if (phone.isEmpty())
        return phone;
    QString cleaned = phone;
    cleaned.remove(QRegularExpression(QStringLiteral("[^0-9+() -]")));
    return cleaned.left(20).trimmed();
}
