#include "core/utils/DecimalText.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace {

// [+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)? with ASCII digits, checked by hand:
// amounts are read by the thousand, and a regular expression costs more
// than the rest of the reading.
bool isDecimalNotation(QStringView text)
{
    qsizetype at = 0;
    const auto skipDigits = [&] {
        const qsizetype start = at;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9')
            ++at;
        return at - start;
    };
    const auto skipSign = [&] {
        if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
            ++at;
    };
    skipSign();
    const qsizetype whole = skipDigits();
    qsizetype fraction = 0;
    if (at < text.size() && text[at] == u'.') {
        ++at;
        fraction = skipDigits();
    }
    if (whole == 0 && fraction == 0)
        return false;
    if (at < text.size() && (text[at] == u'e' || text[at] == u'E')) {
        ++at;
        skipSign();
        if (skipDigits() == 0)
            return false;
    }
    return at == text.size();
}

} // namespace

std::optional<double> readDecimalText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!isDecimalNotation(trimmed))
        return std::nullopt;
    // The notation is plain ASCII now, which from_chars reads without a locale
    // (QString::toDouble costs several times more); it takes no "+".
    const QByteArray ascii = trimmed.toLatin1();
    const char *begin = ascii.constData() + (ascii.startsWith('+') ? 1 : 0);
    double value = 0.0;
    const auto [end, error] = std::from_chars(begin, ascii.constData() + ascii.size(), value);
    if (error != std::errc() || end != ascii.constData() + ascii.size())
        return std::nullopt;
    return value;
}

QString writeDecimalText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-6 && magnitude < 1e21);
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   plain ? std::chars_format::fixed : std::chars_format::scientific)
                         .ptr;
    QString text = QString::fromLatin1(buffer, end - buffer);
    if (plain) {
        if (!text.contains(QLatin1Char('.')))
            text += QStringLiteral(".0");
        return text;
    }
    // to_chars pads the exponent to two digits ("1e-07"); drop that padding.
    static const QRegularExpression paddedExponent(QStringLiteral("e([+-])0+(\\d)"));
    return text.replace(paddedExponent, QStringLiteral("e\\1\\2"));
}
