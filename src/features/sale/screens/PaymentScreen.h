#pragma once

#include "core/utils/Json.h"
#include "features/sale/models/PaymentMethod.h"
#include "features/sale/models/PaymentSplit.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppBar;
class AppDialog;
class CurrentSaleNotifier;
class CustomButton;
class CustomInput;
class FilterChip;
class ModalOverlay;
class ProviderContainer;
class QLabel;
class ToggleSwitch;
class UnsettledSaleNotice;

namespace pos {
class CartNotifier;
}

namespace payment_detail {
class ExpandableSection;
class PaymentsCard;
} // namespace payment_detail

// The checkout: the basket's summary, one payment method with the amount
// received (or split payments), a creditor for a credit sale, optional
// customer details and notes, and "Complete Sale", which records the sale
// through the checkout state and opens its receipt. Opening it starts a
// clean checkout whose amount paid is the basket's total.
class PaymentScreen : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~PaymentScreen() override;

    // Parts, for tests.
    AppBar *appBar() const { return m_appBar; }
    CustomButton *completeButton() const { return m_completeButton; }
    UnsettledSaleNotice *unsettledNotice() const { return m_unsettledNotice; }
    CustomInput *amountInput() const { return m_amountInput; }
    CustomInput *customerNameInput() const { return m_customerName; }
    CustomInput *customerPhoneInput() const { return m_customerPhone; }
    CustomInput *notesInput() const { return m_notes; }
    payment_detail::PaymentsCard *paymentsCard() const { return m_paymentsCard; }
    payment_detail::ExpandableSection *customerSection() const { return m_customerSection; }
    ToggleSwitch *splitSwitch() const { return m_splitSwitch; }
    FilterChip *methodChip(PaymentMethod method) const;
    bool showsAmountField() const;
    // Empty while the "Change" box is hidden.
    QString changeText() const;
    QString totalText() const;
    const QList<PaymentSplit> &splitPayments() const { return m_splitPayments; }
    bool isSplitPayment() const { return m_isSplitPayment; }

    // The handlers, as the controls call them.
    void _selectPaymentMethod(PaymentMethod method);
    void _toggleSplitPayment();
    ModalOverlay *_showQuickAmounts(double total);
    AppDialog *_showAddSplitPaymentDialog(PaymentMethod method);
    void _removeSplitPayment(int index);
    ModalOverlay *_showCreditorSelectionDialog();
    QCoro::Task<> _processSale();

private:
    // Ends with room for the floating actions to leave the last field clear.
    QWidget *_buildBody(QWidget *floatingActions);
    QWidget *_buildSummary();
    QWidget *_buildSplitSwitch();
    QWidget *_buildMethodChips();
    QWidget *_buildAmountSection();
    QWidget *_buildCustomerSection();
    QWidget *_buildFloatingActions();
    CustomButton *_buildCompleteButton();
    QWidget *_summaryRow(const QString &label, QLabel *&amount, bool isTotal = false);

    void _onCartChanged();
    void _onSaleChanged();
    void _refreshMethods();
    void _setAmountToTotal(double total);
    bool _validateForm();
    void _refuse(const QString &message);
    QCoro::Task<> _confirmReprices(QList<Json> changes);
    QCoro::Task<> _createCreditor(QString name, std::optional<QString> phone, double total,
                                  QPointer<ModalOverlay> sheet);
    void _useCreditor(double total);

    ProviderContainer &m_container;
    pos::CartNotifier &m_cart;
    CurrentSaleNotifier &m_sale;
    QList<PaymentSplit> m_splitPayments;
    bool m_isSplitPayment = false;

    AppBar *m_appBar = nullptr;
    QLabel *m_items = nullptr;
    QLabel *m_subtotal = nullptr;
    QWidget *m_discountRow = nullptr;
    QLabel *m_discount = nullptr;
    QLabel *m_total = nullptr;
    ToggleSwitch *m_splitSwitch = nullptr;
    payment_detail::PaymentsCard *m_paymentsCard = nullptr;
    QLabel *m_chipsHeading = nullptr;
    QList<FilterChip *> m_chips;
    QWidget *m_amountSection = nullptr;
    CustomInput *m_amountInput = nullptr;
    QWidget *m_changeBox = nullptr;
    QLabel *m_change = nullptr;
    payment_detail::ExpandableSection *m_customerSection = nullptr;
    CustomInput *m_customerName = nullptr;
    CustomInput *m_customerPhone = nullptr;
    CustomInput *m_notes = nullptr;
    UnsettledSaleNotice *m_unsettledNotice = nullptr;
    CustomButton *m_completeButton = nullptr;
    QWidget *m_completeSpinner = nullptr;
};
