#pragma once

// The private parts of the till's basket panel and its customer selector,
// here so tests can reach them.

#include "core/state/AsyncNotifier.h"
#include "core/widgets/ModalOverlay.h"
#include "features/sale/models/CartItem.h"
#include "features/sale/models/CartState.h"
#include "features/shared/models/CustomerModel.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

class CurrentSaleNotifier;
class EmptyView;
class KeyedColumn;
class NetworkImage;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVariantAnimation;
class QuantityEditor;
class UnsettledSaleNotice;

namespace pos {
class CartNotifier;
}

namespace sale_detail {

class PulseEffect;

// A small square "−" or "+" of a basket line; darkens while pressed.
class SmallIconButton : public QAbstractButton
{
    Q_OBJECT
public:
    SmallIconButton(QString icon, std::function<void()> onTap, QWidget *parent = nullptr);
    bool isPressedLook() const { return m_isPressed; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_icon;
    bool m_isPressed = false;
};

// The header's "Clear": red text on a light red tile that deepens on hover.
class ClearCartButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ClearCartButton(std::function<void()> onTap, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_isHovered = false;
};

// One basket line: thumbnail, name, "price × quantity", the quantity control
// with its in-place editor, and the line total. Updated in place when its
// line changes.
class CartItemTile : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> increment;
        std::function<void()> decrement;
        std::function<void(qint64)> quantityChanged;
    };

    CartItemTile(const pos::CartItem &item, Actions actions, QWidget *parent = nullptr);

    // Repaints only when something shown changed.
    void setItem(const pos::CartItem &item);
    const pos::CartItem &item() const { return m_item; }

    QString nameText() const { return m_item.product.name; }
    QString captionText() const;
    QString totalText() const;
    QuantityEditor *quantityEditor() const { return m_quantity; }
    SmallIconButton *minusButton() const { return m_minus; }
    SmallIconButton *plusButton() const { return m_plus; }
    NetworkImage *thumbnail() const { return m_thumbnail; }
    bool isHovered() const { return m_isHovered; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    pos::CartItem m_item;
    NetworkImage *m_thumbnail = nullptr;
    SmallIconButton *m_minus = nullptr;
    QuantityEditor *m_quantity = nullptr;
    SmallIconButton *m_plus = nullptr;
    bool m_isHovered = false;
};

// The panel's customer row: a person icon, the chosen customer's name (or
// "Walk-in Customer") above "Tap to change", and a chevron.
class CustomerRowButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CustomerRowButton(std::function<void()> onTap, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_isHovered = false;
};

// The full-width "Proceed to Payment"; grey while the basket is empty.
class ProceedButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ProceedButton(std::function<void()> onTap, QWidget *parent = nullptr);
    QColor backgroundColor() const;
    QColor foregroundColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_isHovered = false;
};

// The right side of the till: the basket's lines with their totals, the
// chosen customer, "Clear", "Proceed to Payment", and above the lines the
// warning of a sale of this basket that may already be recorded. It acts on the basket
// through CartNotifier and is shown the basket by the screen; a change
// updates the changed lines only. The screen's pulse grows it to 102 % and
// back, about the middle of its left edge.
class PremiumCartPanel : public QWidget
{
    Q_OBJECT
public:
    PremiumCartPanel(pos::CartNotifier &cart, CurrentSaleNotifier &sale, QVariantAnimation *cartPulseController,
                     std::function<void()> showCustomerSelector, QWidget *parent = nullptr);

    void setCart(const pos::CartState &cart);
    void setCustomer(const std::optional<CustomerModel> &customer);

    QString countText() const;
    ClearCartButton *clearButton() const { return m_clear; }
    CustomerRowButton *customerRow() const { return m_customerRow; }
    QString customerText() const;
    EmptyView *emptyView() const { return m_emptyView; }
    bool showsEmptyView() const;
    UnsettledSaleNotice *unsettledNotice() const { return m_unsettledNotice; }
    // The line views in basket order.
    QList<CartItemTile *> tiles() const;
    CartItemTile *tile(const QString &productId) const;
    QString subtotalText() const;
    QString taxText() const;
    QString totalText() const;
    ProceedButton *proceedButton() const { return m_proceed; }
    qreal pulseScale() const;

private:
    QWidget *_buildHeader();
    QWidget *_buildLines();
    QWidget *_buildSummary();
    CartItemTile *_newTile(const pos::CartItem &item, QWidget *parent);
    void _onPulse(qreal value);
    void _proceedToPayment();

    pos::CartNotifier &m_cart;
    QLabel *m_count = nullptr;
    ClearCartButton *m_clear = nullptr;
    CustomerRowButton *m_customerRow = nullptr;
    UnsettledSaleNotice *m_unsettledNotice = nullptr;
    QStackedWidget *m_lines = nullptr;
    EmptyView *m_emptyView = nullptr;
    QScrollArea *m_scroll = nullptr;
    KeyedColumn *m_tileColumn = nullptr;
    QList<pos::CartItem> m_items; // what the tiles show, in order
    QLabel *m_subtotal = nullptr;
    QLabel *m_tax = nullptr;
    QLabel *m_total = nullptr;
    ProceedButton *m_proceed = nullptr;
    PulseEffect *m_pulse = nullptr;
};

// One customer of the selector: an avatar with the name's first letter, the
// name, the phone or e-mail, and a red credit tag for a customer who owes.
class CustomerOption : public QAbstractButton
{
    Q_OBJECT
public:
    CustomerOption(const CustomerModel &customer, std::function<void()> onTap, QWidget *parent = nullptr);
    QString avatarText() const;
    QString subtitleText() const;
    // Empty when the customer owes nothing.
    QString creditText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    CustomerModel m_customer;
    bool m_isHovered = false;
};

// "Select Customer": a walk-in row and the active customers. Choosing a row
// reports the customer (none for a walk-in) and closes it; the close button
// and a click outside close it without a choice.
class CustomerSelectorDialog : public ModalOverlay
{
    Q_OBJECT
public:
    using Customers = AsyncNotifier<QList<CustomerModel>>;

    CustomerSelectorDialog(QWidget *context, Customers &customers,
                           std::function<void(std::optional<CustomerModel>)> onChosen);

    QAbstractButton *closeButton() const { return m_close; }
    QAbstractButton *walkInRow() const { return m_walkIn; }
    // The message shown in place of the list ("No customers registered",
    // "Error: ..."), empty while loading or listing.
    QString messageText() const;
    bool isLoading() const;
    QList<CustomerOption *> options() const { return m_options; }

private:
    void _showCustomers();
    void _choose(std::optional<CustomerModel> customer);

    Customers &m_customers;
    std::function<void(std::optional<CustomerModel>)> m_onChosen;
    QAbstractButton *m_close = nullptr;
    QAbstractButton *m_walkIn = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_spinner = nullptr;
    QLabel *m_message = nullptr;
    QWidget *m_list = nullptr;
    QList<CustomerOption *> m_options;
};

} // namespace sale_detail
