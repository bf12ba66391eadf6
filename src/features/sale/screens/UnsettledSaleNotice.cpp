/*
 * Shows a fixed orange warning whose visibility follows CurrentSaleNotifier::mayBeRecorded for the
 * current basket. It is rechecked whenever either the cart or the sale notifier changes.
 */
#include "features/sale/screens/UnsettledSaleNotice.h"

#include "core/theme/AppColors.h"
#include "features/sale/providers/CartNotifier.h"
#include "features/sale/providers/CurrentSaleNotifier.h"

UnsettledSaleNotice::UnsettledSaleNotice(pos::CartNotifier &cart, CurrentSaleNotifier &sale, QWidget *parent)
    : NoticeBox({.objectName = QStringLiteral("unsettledSaleNotice"),
                 .icon = QStringLiteral("warning_amber"),
                 .iconColor = AppColors::orange800,
                 .textColor = AppColors::orange900,
                 .fill = AppColors::orange50,
                 .border = AppColors::orange300},
                QStringLiteral("The sale may already be recorded. Check Sales History before changing the basket."),
                parent),
      m_cart(cart), m_sale(sale)
{
    connect(&cart, &ProviderHolder::changed, this, &UnsettledSaleNotice::_refresh);
    connect(&sale, &ProviderHolder::changed, this, &UnsettledSaleNotice::_refresh);
    // Run once here so that the notice starts in the right state before any change arrives.
    _refresh();
}

void UnsettledSaleNotice::_refresh()
{
    setVisible(m_sale.mayBeRecorded(m_cart.state()));
}
