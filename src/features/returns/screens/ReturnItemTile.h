#pragma once

#include "core/utils/Json.h"

#include <QFrame>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QToolButton;
class QuantityEditor;

namespace returns_detail {

// One line of the chosen sale as the process-return screen keeps it.
struct ReturnLine
{
    Json saleItemId;          // the sale line's "id", as received
    Json productId;           // the sale line's "product_id", as received
    QString productName;
    qint64 originalQuantity = 0;
    qint64 returnQuantity = 0;
    double unitPrice = 0.0;
    bool selected = false;

    // A line of a sale object of the search reply: the quantity sold read as
    // a whole number (a real rounded, numeric text parsed, else 0), the unit
    // price leniently, the name "Unknown" when missing.
    static ReturnLine fromSaleLine(const Json &line);

    // Only a line sold at least once offers a return quantity.
    bool isReturnable() const { return originalQuantity >= 1; }
    double refund() const { return double(returnQuantity) * unitPrice; }
};

// A line of the sale: a check box, the name and what was bought; while
// ticked, a stepper for the quantity to return (typed in place through the
// shared quantity editor) and the line's refund.
class ReturnItemTile : public QFrame
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void(bool)> onToggle;
        std::function<void(qint64)> onQuantity; // a quantity asked for: a step, or a typed number above 0
    };

    ReturnItemTile(const ReturnLine &line, Actions actions, QWidget *parent = nullptr);

    void setLine(const ReturnLine &line);

    QCheckBox *checkBox() const { return m_check; }
    QToolButton *minusButton() const { return m_minus; }
    QToolButton *plusButton() const { return m_plus; }
    QuantityEditor *quantityEditor() const { return m_quantity; }
    QWidget *quantityRow() const { return m_quantityRow; }
    QString purchasedText() const;
    QString refundText() const;

private:
    QWidget *_buildQuantityRow();

    ReturnLine m_line;
    Actions m_actions;
    QCheckBox *m_check = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_purchased = nullptr;
    QWidget *m_quantityRow = nullptr;
    QToolButton *m_minus = nullptr;
    QuantityEditor *m_quantity = nullptr;
    QToolButton *m_plus = nullptr;
    QLabel *m_refund = nullptr;
};

} // namespace returns_detail
