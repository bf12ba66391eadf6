#pragma once

#include "features/orders/models/CartItem.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;
class QuantityEditor;

// One line of the stock-order review: name, price times quantity, minus,
// the quantity (typed in place through QuantityEditor; a typed 0 removes the
// line), plus and the line total. Dragged towards the start past a third of
// its width it is removed; mouse users also have its delete button. It is
// named "cart_item_" + its index.
class OrderCartItem : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void()> decrease;
        std::function<void()> increase;
        std::function<void(qint64)> set;
        std::function<void()> remove;
    };

    OrderCartItem(const orders::CartItem &item, int index, Actions actions, QWidget *parent = nullptr);

    void setItem(const orders::CartItem &item);
    QuantityEditor *quantityEditor() const { return m_quantity; }
    QToolButton *minusButton() const { return m_minus; }
    QToolButton *plusButton() const { return m_plus; }
    QToolButton *deleteButton() const { return m_delete; }
    // How far the line is dragged towards the start, in pixels.
    int dragOffset() const { return m_dragOffset; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void _setDragOffset(int offset);

    Actions m_actions;
    QWidget *m_content = nullptr;
    QLabel *m_subtitle = nullptr;
    QLabel *m_total = nullptr;
    QuantityEditor *m_quantity = nullptr;
    QToolButton *m_minus = nullptr;
    QToolButton *m_plus = nullptr;
    QToolButton *m_delete = nullptr;
    std::optional<int> m_pressX;
    int m_dragOffset = 0;
};
