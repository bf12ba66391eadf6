/*
 * Shared helpers for the purchase screens. They map a payment status string to colours and text,
 * format titles, dates and amounts, and build labelled fields and value-carrying dropdowns. They
 * also read whole or decimal numbers from typed text. The status helpers recognise only "paid" and
 * "partial"; any other status, including an empty one, is treated as pending.
 */
#include "features/purchases/screens/PurchaseScreenParts.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/DecimalText.h"
#include "core/widgets/WheelGuard.h"
#include "core/widgets/WidgetKit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <QLabel>
#include <QLocale>

#include <cmath>

namespace purchase_screens {

QColor statusColor(const QString &paymentStatus)
{
    // Green for "paid", yellow for "partial", orange for anything else.
    if (paymentStatus == QLatin1String("paid"))
        return AppColors::systemGreen;
    if (paymentStatus == QLatin1String("partial"))
        return AppColors::systemYellow;
    return AppColors::systemOrange;
}

QString statusText(const QString &paymentStatus)
{
    if (paymentStatus == QLatin1String("paid"))
        return QStringLiteral("Paid");
    if (paymentStatus == QLatin1String("partial"))
        return QStringLiteral("Partial");
    return QStringLiteral("Pending");
}

QColor badgeColor(const QString &paymentStatus)
{
    if (paymentStatus == QLatin1String("paid") || paymentStatus == QLatin1String("partial"))
        return statusColor(paymentStatus);
    // Unlike statusColor, any status other than paid or partial gives red here, so the pending
    // badge stands out more than the icon.
    return AppColors::systemRed;
}

QLabel *statusBadge(const QString &paymentStatus, QWidget *parent)
{
    QLabel *badge = WidgetKit::plainLabel(QString(), parent);
    badge->setObjectName(QStringLiteral("statusBadge"));
    badge->setFont(AppTypography::labelSmall().withWeight(600).font());
    // The text and colours are applied through setStatusBadge, so a badge made here can later be
    // updated in place with the same look.
    setStatusBadge(badge, paymentStatus);
    return badge;
}

void setStatusBadge(QLabel *badge, const QString &paymentStatus)
{
    const QColor color = badgeColor(paymentStatus);
    badge->setText(statusText(paymentStatus));
    // The background is the text colour at 10% opacity, giving a pale pill behind coloured text.
    badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 6px; padding: 4px 8px; }")
                             .arg(AppTheme::cssColor(color), AppTheme::cssColor(WidgetKit::withAlpha(color, 0.1))));
}

QString purchaseTitle(const PurchaseModel &purchase)
{
    return purchase.invoiceNumber.value_or(purchase.purchaseNumber);
}

QString dateText(const QDateTime &dateTime)
{
    // A fixed US English locale keeps month names in English whatever the system locale is; the
    // fifth day of March reads "Mar 05, " followed by the year.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(dateTime.date(), QStringLiteral("MMM dd, yyyy"));
}

QColor paidColor(double paid)
{
    return paid > 0 ? AppColors::success : AppColors::textPrimary;
}

QColor balanceColor(double balance)
{
    // Any positive balance is owed and shows as an error colour; zero or below shows as success.
    return balance > 0 ? AppColors::error : AppColors::success;
}

QString wholeNumberText(double amount)
{
    // Rounds half away from zero: 12.5 gives "13" and -2.5 gives "-3".
    return QString::number(qint64(std::llround(amount)));
}

QComboBox *dropdown(const QString &objectName, std::span<const Choice> choices, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    combo->setMinimumHeight(44);
    combo->setFont(AppTypography::bodyMedium().font());
    for (const Choice &choice : choices)
        combo->addItem(QString::fromLatin1(choice.label), QString::fromLatin1(choice.value));
    WheelGuard::install(combo);
    return combo;
}

QWidget *labelled(const QString &caption, const QString &icon, QWidget *field, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *captionRow = new QHBoxLayout;
    captionRow->setSpacing(6);
    captionRow->addWidget(WidgetKit::iconLabel(icon, AppColors::grey600, 18, IconStyle::outlined, box));
    captionRow->addWidget(WidgetKit::textLabel(caption, AppTypography::labelLarge().withWeight(500).font(),
                                               AppColors::textPrimary, box),
                          1);
    column->addLayout(captionRow);
    // Reparenting makes the box own the field, so the field is deleted along with the box.
    field->setParent(box);
    column->addWidget(field);
    return box;
}

qint64 wholeNumberOf(const QString &text)
{
    bool ok = false;
    // Surrounding spaces are ignored, so " 7 " gives 7. Any text that is not a whole number, such
    // as "3.5", "abc" or an out-of-range value, gives 0.
    const qint64 number = text.trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

double decimalOf(const QString &text, double otherwise)
{
    // When the text cannot be read as a decimal, the caller's fallback is returned.
    return readDecimalText(text).value_or(otherwise);
}

} // namespace purchase_screens
