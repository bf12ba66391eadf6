#pragma once

#include "features/shared/models/CashflowModel.h"

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace cashflow_detail {

// One cash-book entry in the list: the direction arrow, the category, the
// day and payment method, the description, the amount with its "Reconciled"
// badge, and the red delete icon that voids it. A tap anywhere else calls
// onTap (entries are never edited).
class CashflowCard : public QWidget
{
    Q_OBJECT
public:
    struct Actions
    {
        std::function<void(const CashflowModel &)> onVoid;
        std::function<void(const CashflowModel &)> onTap;
    };

    explicit CashflowCard(Actions actions, QWidget *parent = nullptr);

    void setEntry(const CashflowModel &entry);
    const CashflowModel &entry() const { return m_entry; }

    QLabel *titleLabel() const { return m_title; }
    QLabel *amountLabel() const { return m_amount; }
    QLabel *descriptionLabel() const { return m_description; }
    QWidget *reconciledBadge() const { return m_reconciled; }
    QLabel *arrow() const { return m_arrow; }
    QToolButton *voidButton() const { return m_void; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _elideDescription();

    Actions m_actions;
    CashflowModel m_entry;
    QLabel *m_arrow = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_day = nullptr;
    QLabel *m_method = nullptr;
    QLabel *m_description = nullptr;
    QLabel *m_amount = nullptr;
    QWidget *m_reconciled = nullptr;
    QToolButton *m_void = nullptr;
};

} // namespace cashflow_detail
