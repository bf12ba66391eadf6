/*
 * Builds two helpers that the creditor screens share: a centred status panel and the route to one
 * creditor's page. statusView stacks an icon, a word-wrapped title, an optional grey message and
 * an optional Retry button between two stretches. Each part gets an object name so it can be found
 * by name. The parts are parented to the returned view, and the view is parented to the caller's
 * widget.
 */
#include "features/creditors/screens/CreditorScreenParts.h"

#include "core/routing/Location.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/WidgetKit.h"
#include "features/customers/screens/CustomerScreenParts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace creditor_screens {

QWidget *statusView(const StatusViewOptions &options, QWidget *parent)
{
    auto *view = new QWidget(parent);
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(12);
    // This stretch and the one at the end share the spare height equally, which keeps the stack
    // centred vertically at any page height.
    column->addStretch();
    column->addWidget(WidgetKit::iconLabel(options.icon, options.iconColor, 64, IconStyle::filled, view), 0,
                      Qt::AlignHCenter);
    QLabel *title = customer_screens::text(options.title, AppTypography::titleMedium().withWeight(600),
                                           options.titleColor, view);
    title->setObjectName(QStringLiteral("statusTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    // An empty message adds no label, so no extra gap of spacing follows the title.
    if (!options.message.isEmpty()) {
        QLabel *message =
            customer_screens::text(options.message, AppTypography::bodyMedium(), AppColors::grey600, view);
        message->setObjectName(QStringLiteral("statusMessage"));
        message->setAlignment(Qt::AlignCenter);
        message->setWordWrap(true);
        column->addWidget(message);
    }
    // A button is built only when a callback is set. The creditors error view passes one; the
    // no-match and no-credit views do not.
    if (options.onRetry) {
        auto *retry = new CustomButton({.text = QStringLiteral("Retry"), .onPressed = options.onRetry,
                                        .icon = QStringLiteral("refresh")},
                                       view);
        retry->setObjectName(QStringLiteral("retryButton"));
        column->addSpacing(4);
        column->addWidget(retry, 0, Qt::AlignHCenter);
    }
    column->addStretch();
    return view;
}

QString creditorLocation(const QString &customerId)
{
    return Location::withIds(QStringLiteral("/creditors/:id"), {customerId});
}

} // namespace creditor_screens
