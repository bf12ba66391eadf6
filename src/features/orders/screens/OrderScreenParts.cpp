/*
 * Builds the small widgets the order screens share: a tinted status chip, a white bordered card, a
 * bold card heading, a time text in a fixed English form and the orange total. Each builder
 * returns a new widget for the caller to place in a layout. Only card takes a parent here; the
 * chip, heading and total label are created without one.
 */
#include "features/orders/screens/OrderScreenParts.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Formatters.h"
#include "core/widgets/WidgetKit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>

namespace order_detail {

QFrame *statusChip(const StatusInfo &info)
{
    auto *chip = new QFrame;
    chip->setObjectName(QStringLiteral("statusChip"));
    // The "#statusChip" id keeps the tint and rounding on the chip alone. A bare QFrame rule would
    // also match the label inside it, because QLabel derives from QFrame.
    chip->setStyleSheet(QStringLiteral("QFrame#statusChip { background: %1; border-radius: 12px; }")
                            .arg(AppTheme::cssColor(WidgetKit::withAlpha(info.color, 0.1))));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(10, 4, 10, 4);
    row->setSpacing(4);
    row->addWidget(WidgetKit::iconLabel(info.icon, info.color, 14, IconStyle::filled, chip));
    QLabel *label = WidgetKit::textLabel(info.label, AppTypography::labelSmall().withWeight(600).font(), info.color, chip);
    label->setObjectName(QStringLiteral("statusLabel"));
    row->addWidget(label);
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

QFrame *card(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("card"));
    // The "#card" id keeps the border on this frame, so QLabel children, which are QFrames too,
    // draw no border of their own.
    frame->setStyleSheet(QStringLiteral("QFrame#card { background: white; border: 1px solid %1; border-radius: 12px; }")
                             .arg(AppTheme::cssColor(AppColors::grey200)));
    return frame;
}

QLabel *heading(const QString &text)
{
    return WidgetKit::textLabel(text, AppTypography::titleMedium().withWeight(700).font(), AppColors::textPrimary);
}

QString orderTime(const QDateTime &time, const QString &pattern)
{
    // The fixed English (United States) locale keeps month and day names the same whatever the
    // system locale is. The time is formatted in its own zone and is not converted.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(time, pattern);
}

QLabel *totalAmount(double amount, qreal size)
{
    return WidgetKit::textLabel(Formatters::currency(amount), AppTypography::bodyLarge().withWeight(700).withSize(size).font(),
                                AppColors::primary);
}

} // namespace order_detail
