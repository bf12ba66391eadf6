#pragma once

#include "features/orders/models/CartItem.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class AppDialog;
class CustomButton;
class CustomInput;
class EmptyView;
class OrderCartItem;
class OrderPlacementNotifier;
class ProviderContainer;
class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
struct ShopOrderModel;

namespace orders {
class CartNotifier;
}

// "Review Order" at "/supplier/cart": the stock-order cart's lines, the
// delivery contact and notes (copied into the cart on every change), and
// "Place Order" after the contact checks. A placed order opens the
// order-placed dialog; one the offline queue kept empties the cart with the
// kept text in the warning colour.
class CartScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CartScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // "empty" or "cart".
    QString view() const;
    EmptyView *emptyView() const { return m_emptyView; }
    QToolButton *clearButton() const { return m_clear; }
    QLabel *itemsHeading() const { return m_itemsHeading; }
    QList<OrderCartItem *> lines() const { return m_lines; }
    CustomInput *contactNameInput() const { return m_contactName; }
    CustomInput *contactPhoneInput() const { return m_contactPhone; }
    CustomInput *deliveryAddressInput() const { return m_deliveryAddress; }
    CustomInput *notesInput() const { return m_notes; }
    QLabel *subtotalLabel() const { return m_subtotal; }
    QLabel *totalLabel() const { return m_total; }
    QLabel *placementError() const { return m_error; }
    CustomButton *placeOrderButton() const { return m_placeOrder; }

    // The dialog "Clear Cart?" (open(), not exec()).
    AppDialog *showClearDialog();

private:
    QWidget *_buildCart();
    QWidget *_buildBottomBar();
    void _show();
    void _showLines();
    void _copyContactInfo();
    QCoro::Task<> _placeOrder();
    void _showOrderPlaced(const ShopOrderModel &order);
    void _goTo(const QString &location);

    ProviderContainer &m_container;
    orders::CartNotifier &m_cart;
    OrderPlacementNotifier &m_placement;
    QList<orders::CartItem> m_shownItems;

    QToolButton *m_clear = nullptr;
    QStackedWidget *m_body = nullptr;
    EmptyView *m_emptyView = nullptr;
    QLabel *m_itemsHeading = nullptr;
    QVBoxLayout *m_lineColumn = nullptr;
    QList<OrderCartItem *> m_lines;
    CustomInput *m_contactName = nullptr;
    CustomInput *m_contactPhone = nullptr;
    CustomInput *m_deliveryAddress = nullptr;
    CustomInput *m_notes = nullptr;
    QLabel *m_subtotal = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_error = nullptr;
    CustomButton *m_placeOrder = nullptr;
};
