#pragma once

#include "features/expenses/models/Expense.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace expense_detail {

// One row of the expense list: title, category and amount; the day and the
// payment method; the paid badge and the button that settles (or refuses to
// reopen) the expense. A click elsewhere on the card opens it.
class ExpenseCard : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void(const expenses::Expense &)> onOpen;
        std::function<void(const expenses::Expense &)> onMarkPaid;
        std::function<void(const expenses::Expense &)> onMarkUnpaid;
    };

    explicit ExpenseCard(Actions actions, QWidget *parent = nullptr);

    void setExpense(const expenses::Expense &expense);
    const expenses::Expense &expense() const { return m_expense; }

    QString titleText() const;
    QString statusText() const;
    QPushButton *statusButton() const { return m_statusButton; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _elideTitle();

    Actions m_actions;
    expenses::Expense m_expense;
    QLabel *m_title = nullptr;
    QLabel *m_category = nullptr;
    QLabel *m_amount = nullptr;
    QLabel *m_day = nullptr;
    QLabel *m_method = nullptr;
    QLabel *m_statusIcon = nullptr;
    QLabel *m_status = nullptr;
    QWidget *m_badge = nullptr;
    QPushButton *m_statusButton = nullptr;
};

} // namespace expense_detail
