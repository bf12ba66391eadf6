#pragma once

#include "core/state/ProviderHolder.h"
#include "features/sale/models/CartState.h"
#include "features/sale/models/PaymentSplit.h"
#include "features/sale/models/SaleItemModel.h"
#include "features/sale/providers/CurrentSaleState.h"
#include "features/sale/providers/SaleRequestId.h"

#include <QCoroTask>

#include <memory>
#include <optional>

class ProviderContainer;
class QSettings;
class SaleService;

// The checkout: the cashier's choices, their checks against the sale, the
// recording of the sale through SaleService and its outcome. A recorded sale
// empties the saved basket it was sent from. After a sale it records the
// in-app sale notification and, when the shop asks for it, sends the shop's
// position; neither is waited for and neither can fail the sale.
//
// The holder is shop data, deleted after a sign-out even while a sale is on
// the wire: the outcome of that sale is still applied to the saved basket and
// request id of its shop, without the holder.
class CurrentSaleNotifier : public StateNotifier<CurrentSaleState>
{
public:
    // container: where the session and the notification service are read.
    // preferences: where the sale's request id and the basket are kept;
    // nullptr means the application's own.
    CurrentSaleNotifier(SaleService &service, ProviderContainer &container,
                        std::shared_ptr<QSettings> preferences = nullptr, QObject *parent = nullptr);

    // Each replaces the state with a copy (clearing the error); none leaves
    // the field as it was.
    void setPaymentMethod(std::optional<PaymentMethod> method);
    void setAmountPaid(std::optional<double> amount);
    void setCustomerName(std::optional<QString> name);
    void setCustomerPhone(std::optional<QString> phone);
    void setNotes(std::optional<QString> notes);
    void setCustomer(std::optional<QString> id, std::optional<QString> name, std::optional<QString> phone);
    // Sets the name and phone and clears the customer id.
    void setCustomerWithoutId(std::optional<QString> name, std::optional<QString> phone);
    void clearPriceChanges();
    // Back to the initial state when a checkout opens. A request id kept for
    // an unsettled sale stays kept.
    void reset();

    // The recorded sale, or none when it was refused or failed: the reason is
    // then in the state. discount: the basket's global discount amount.
    QCoro::Task<std::optional<SaleModel>> processSale(QList<SaleItemModel> items, double discount, double total);
    QCoro::Task<std::optional<SaleModel>> processSaleWithSplitPayments(QList<SaleItemModel> items,
                                                                       QList<PaymentSplit> splits, double discount,
                                                                       double total);

    // Whether a sale of this basket may already be recorded: its last attempt
    // ended without a known outcome and the basket has not changed since.
    bool mayBeRecorded(const pos::CartState &cart) const;

private:
    QCoro::Task<std::optional<SaleModel>> _recordSale(QList<SaleItemModel> items, double discount,
                                                      PaymentMethod method, double amountPaid,
                                                      std::optional<QList<Json>> payments);
    void _refuse(const QString &message);
    static void _afterSale(ProviderContainer &container, const SaleModel &sale,
                           const std::optional<QString> &customerName);
    static QCoro::Task<> _notifySale(ProviderContainer &container, QString invoiceNumber, QString customerName,
                                     double amount);
    static QCoro::Task<> _captureLocationAfterSale(ProviderContainer &container);

    SaleService &m_service;
    ProviderContainer &m_container;
    std::shared_ptr<QSettings> m_preferences;
    SaleRequestId m_requestId;
};
