#pragma once

#include "core/widgets/NoticeBox.h"

class CurrentSaleNotifier;

namespace pos {
class CartNotifier;
}

// The lasting orange line of a sale whose outcome is unknown: shown while the
// basket is still the one last sent and the checkout keeps its request id, so
// the cashier checks the history before a change makes a retry a new sale. It
// goes when the basket changes or a sale completes.
class UnsettledSaleNotice : public NoticeBox
{
    Q_OBJECT
public:
    UnsettledSaleNotice(pos::CartNotifier &cart, CurrentSaleNotifier &sale, QWidget *parent = nullptr);

private:
    void _refresh();

    pos::CartNotifier &m_cart;
    CurrentSaleNotifier &m_sale;
};
