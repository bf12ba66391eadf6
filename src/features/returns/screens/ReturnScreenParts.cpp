/*
 * Shared builders for the return screens: US-English date labels, white bordered cards with a
 * padded column, a width-capped centred page, bold card titles, translucent style-sheet colours
 * and a lenient amount reader.
 */
#include "features/returns/screens/ReturnScreenParts.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/CentredPage.h"
#include "core/widgets/WidgetKit.h"
#include "features/returns/models/ReturnFields.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace returns_detail {

namespace {

QString formatted(const QDateTime &time, const QString &format)
{
    // QLocale writes the fields of the time's own zone: nothing is converted.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(time, format);
}

} // namespace

QString dayLabel(const QDateTime &time)
{
    return formatted(time, QStringLiteral("MMM dd, yyyy"));
}

QString dateTimeLabel(const QDateTime &time)
{
    return formatted(time, QStringLiteral("MMMM dd, yyyy \u2022 hh:mm AP"));
}

QFrame *card(const QString &objectName, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setAttribute(Qt::WA_StyledBackground);
    // The selector names the object, so the border and radius apply to the frame only, not to the
    // labels inside it.
    frame->setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid %2; border-radius: 12px; }")
                             .arg(objectName, AppTheme::cssColor(AppColors::grey200)));
    return frame;
}

QVBoxLayout *cardColumn(QFrame *card, int padding)
{
    auto *column = new QVBoxLayout(card);
    // Horizontal padding is 4 more than vertical: the default of 16 gives 20 left and right, 16
    // top and bottom.
    column->setContentsMargins(padding + 4, padding, padding + 4, padding);
    column->setSpacing(12);
    return column;
}

QWidget *centredColumn(QWidget *content, int maxWidth)
{
    content->setMaximumWidth(maxWidth);
    return new CentredPage(content);
}

QLabel *cardTitle(const QString &text, QWidget *parent)
{
    auto *label = WidgetKit::textLabel(text, AppTypography::titleMedium().withWeight(700).font(), AppColors::grey900,
                                       parent);
    label->setObjectName(QStringLiteral("cardTitle"));
    return label;
}

QString tintCss(QColor color, qreal alpha)
{
    // Works on the passed copy; alpha 0.05 gives a 5% opaque tint of the colour.
    color.setAlphaF(float(alpha));
    return AppTheme::cssColor(color);
}

double amountOf(const Json &value)
{
    return ReturnFields::amount(value);
}

} // namespace returns_detail
