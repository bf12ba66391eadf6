/*
 * Holds the fixed reason and refund-method tables and hands them out as spans over static storage.
 * Also turns free-form codes into title-cased labels.
 */
#include "features/returns/models/ReturnCodes.h"

#include <QStringList>

namespace ReturnCodes {

namespace {

constexpr Choice reasonChoices[] = {
    {"defective", "Defective Product"},
    {"wrong_item", "Wrong Item"},
    {"not_satisfied", "Customer Not Satisfied"},
    {"expired", "Expired Product"},
    {"damaged", "Damaged in Transit"},
    {"other", "Other"},
};

constexpr Choice refundChoices[] = {
    {"cash", "Cash Refund"},
    {"bank", "Bank Transfer"},
    {"credit_note", "Store Credit"},
};

} // namespace

std::span<const Choice> reasons()
{
    return reasonChoices;
}

std::span<const Choice> refundMethods()
{
    return refundChoices;
}

QString formatCode(const std::optional<QString> &code)
{
    if (!code)
        return QStringLiteral("N/A");
    // Underscores and blanks both split words, and runs of them collapse. So "__wrong__item" gives
    // "Wrong Item"; only the first letter of each word changes case.
    QStringList words = QString(*code).replace(QLatin1Char('_'), QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("N/A");
    for (QString &word : words)
        word = word.left(1).toUpper() + word.mid(1);
    return words.join(QLatin1Char(' '));
}

} // namespace ReturnCodes
