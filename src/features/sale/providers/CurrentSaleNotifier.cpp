/*
 * Drives checkout: it holds the choices made for the sale in progress, checks them, sends the sale
 * through SaleService and records the outcome in its state. processSale and
 * processSaleWithSplitPayments validate their input and then both go through _recordSale, which
 * marks the state as processing, gets a request id for the basket's text and clears the saved
 * basket only after the backend accepts the sale. After a success, the sale notification and the
 * location capture are started without being awaited. The request-id keeper and the sent-basket
 * helper use the preferences store chosen in the constructor.
 */
#include "features/sale/providers/CurrentSaleNotifier.h"

#include "core/services/LocationService.h"
#include "core/services/NotificationServiceProvider.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Money.h"
#include "features/auth/providers/AuthProviders.h"
#include "features/sale/models/PriceChangedException.h"
#include "features/sale/providers/SentBasket.h"
#include "features/sale/services/SaleService.h"

#include <QPointer>
#include <QSettings>

#include <cmath>

namespace {

bool isBlank(const std::optional<QString> &text)
{
    return !text || text->isEmpty();
}

// What the request id is kept for: the lines and the global discount.
QString basketText(const QList<SaleItemModel> &items, double discount)
{
    // Only the lines and the discount enter the text, so customer, note and payment choices do not
    // change it.
    Json lines = Json::array();
    for (const SaleItemModel &item : items)
        lines.push_back(item.toJson());
    return QString::fromUtf8(json::dump(Json{{"items", std::move(lines)}, {"discount", discount}}));
}

// The sale lines the checkout sends for a basket.
QList<SaleItemModel> saleItemsOf(const pos::CartState &cart)
{
    QList<SaleItemModel> items;
    items.reserve(cart.items.size());
    for (const pos::CartItem &item : cart.items)
        items.append(item.toSaleItemModel());
    return items;
}

Json paymentEntry(const PaymentSplit &split)
{
    // The reference and notes are added only when present, so absent ones are left out of the
    // entry rather than sent as null.
    Json entry{{"payment_method", json::toStd(split.method.apiValue())}, {"amount", split.amount}};
    if (split.reference)
        entry["reference_number"] = json::toStd(*split.reference);
    if (split.notes)
        entry["notes"] = json::toStd(*split.notes);
    return entry;
}

} // namespace

CurrentSaleNotifier::CurrentSaleNotifier(SaleService &service, ProviderContainer &container,
                                         std::shared_ptr<QSettings> preferences, QObject *parent)
    : StateNotifier<CurrentSaleState>(CurrentSaleState{}, parent), m_service(service), m_container(container),
      m_preferences(preferences ? std::move(preferences) : std::make_shared<QSettings>()), m_requestId(m_preferences)
{
}

void CurrentSaleNotifier::setPaymentMethod(std::optional<PaymentMethod> method)
{
    setState(state().copyWith({.selectedPaymentMethod = method}));
}

void CurrentSaleNotifier::setAmountPaid(std::optional<double> amount)
{
    setState(state().copyWith({.amountPaid = amount}));
}

void CurrentSaleNotifier::setCustomerName(std::optional<QString> name)
{
    setState(state().copyWith({.customerName = std::move(name)}));
}

void CurrentSaleNotifier::setCustomerPhone(std::optional<QString> phone)
{
    setState(state().copyWith({.customerPhone = std::move(phone)}));
}

void CurrentSaleNotifier::setNotes(std::optional<QString> notes)
{
    setState(state().copyWith({.notes = std::move(notes)}));
}

void CurrentSaleNotifier::setCustomer(std::optional<QString> id, std::optional<QString> name,
                                      std::optional<QString> phone)
{
    setState(state().copyWith({.customerId = std::move(id), .customerName = std::move(name),
                               .customerPhone = std::move(phone)}));
}

void CurrentSaleNotifier::setCustomerWithoutId(std::optional<QString> name, std::optional<QString> phone)
{
    // The id is reset on the copy after copyWith, so the result never carries an earlier
    // customer's id.
    CurrentSaleState next = state().copyWith({.customerName = std::move(name), .customerPhone = std::move(phone)});
    next.customerId.reset();
    setState(std::move(next));
}

void CurrentSaleNotifier::clearPriceChanges()
{
    // An empty list is passed rather than nothing, so the stored price changes are replaced by
    // none.
    setState(state().copyWith({.priceChanges = QList<Json>{}}));
}

void CurrentSaleNotifier::reset()
{
    setState(CurrentSaleState{});
}

QCoro::Task<std::optional<SaleModel>> CurrentSaleNotifier::processSale(QList<SaleItemModel> items, double discount,
                                                                       double total)
{
    const CurrentSaleState &current = state();
    if (!current.selectedPaymentMethod) {
        _refuse(QStringLiteral("Please select a payment method"));
        co_return std::nullopt;
    }
    const PaymentMethod method = *current.selectedPaymentMethod;
    // A credit sale needs only a customer name; any other method needs an amount paid at least
    // equal to the total, and a comparison Money::compare cannot make counts as short. Example:
    // with a total of 50, paying 49.99 is refused and paying 50 goes on.
    if (method == PaymentMethod::credit) {
        if (isBlank(current.customerName)) {
            _refuse(QStringLiteral("Please select or add a creditor for credit sales"));
            co_return std::nullopt;
        }
    } else if (!current.amountPaid
               || Money::compare(*current.amountPaid, total).value_or(std::strong_ordering::less) < 0) {
        _refuse(QStringLiteral("Insufficient payment amount"));
        co_return std::nullopt;
    }
    // Credit sales send 0 as paid whatever amount was typed, and a sale with a single method sends
    // no payment entries.
    const double amountPaid = method == PaymentMethod::credit ? 0.0 : *current.amountPaid;
    co_return co_await _recordSale(std::move(items), discount, method, amountPaid, std::nullopt);
}

QCoro::Task<std::optional<SaleModel>> CurrentSaleNotifier::processSaleWithSplitPayments(QList<SaleItemModel> items,
                                                                                        QList<PaymentSplit> splits,
                                                                                        double discount, double total)
{
    if (splits.isEmpty()) {
        _refuse(QStringLiteral("Add at least one payment"));
        co_return std::nullopt;
    }
    QList<PaymentSplit> paying;
    double paid = 0.0;
    // Credit splits are dropped from both the sum and the entries sent. Example: cash 60 and
    // credit 40 on a total of 100 give paid 60, one entry, method cash and a balance that needs a
    // customer id.
    for (const PaymentSplit &split : splits) {
        if (split.method != PaymentMethod::credit) {
            paying.append(split);
            paid += split.amount;
        }
    }
    // Split payments check the customer id, while processSale's credit path checks only the name.
    const bool hasCustomer = !isBlank(state().customerId);
    // An amount past the money limit counts as more than any total.
    const std::optional<std::strong_ordering> paidAgainstTotal = Money::compare(paid, total);
    if (!paidAgainstTotal || *paidAgainstTotal > 0) {
        _refuse(QStringLiteral("Payments cannot exceed the sale total"));
        co_return std::nullopt;
    }
    if (*paidAgainstTotal < 0 && !hasCustomer) {
        _refuse(QStringLiteral("Select a customer before leaving a payment balance."));
        co_return std::nullopt;
    }
    // Reached with no paying splits only when the paid sum equals the total, as with a total of 0
    // and every split on credit.
    if (paying.isEmpty() && !hasCustomer) {
        _refuse(QStringLiteral("Credit sales require a customer"));
        co_return std::nullopt;
    }
    // Several payments go as cash with their entries; credit parts stay the
    // sale's balance and are not sent.
    PaymentMethod method = PaymentMethod::credit;
    // Two cash splits of 30 and 20 go as method cash with two entries; a lone card split of 50
    // goes as card.
    if (paying.size() >= 2)
        method = PaymentMethod::cash;
    else if (paying.size() == 1)
        method = paying.front().method;
    QList<Json> entries;
    for (const PaymentSplit &split : paying)
        entries.append(paymentEntry(split));
    co_return co_await _recordSale(std::move(items), discount, method, paid, std::move(entries));
}

bool CurrentSaleNotifier::mayBeRecorded(const pos::CartState &cart) const
{
    // Checked on every basket change: the basket's text is built only while an id is kept.
    if (state().isProcessing || cart.items.isEmpty() || !m_requestId.kept())
        return false;
    // True only when no sale is in progress, the basket has lines and the kept id was made for
    // exactly this basket's lines and discount.
    return m_requestId.isKeptFor(basketText(saleItemsOf(cart), cart.globalDiscountAmount()));
}

// Nothing of this holder is used once the sale is sent: a sign-out may delete
// it before the answer comes, and the outcome still belongs to its shop.
QCoro::Task<std::optional<SaleModel>> CurrentSaleNotifier::_recordSale(QList<SaleItemModel> items, double discount,
                                                                       PaymentMethod method, double amountPaid,
                                                                       std::optional<QList<Json>> payments)
{
    // The choices are copied before the first await, so edits made while the request is out change
    // neither what is sent nor the customer name passed on afterward.
    const CurrentSaleState choices = state();
    setState(state().copyWith({.isProcessing = true}));
    // The QPointer becomes null if this notifier is deleted during the await, and it is checked
    // before each state write.
    QPointer<CurrentSaleNotifier> self(this);
    ProviderContainer &container = m_container;
    SaleService &service = m_service;
    SaleRequestId requestIds = m_requestId;
    const QString requestId = requestIds.forAttempt(basketText(items, discount));
    // The sent-basket helper is built from the store before the request goes out, and its
    // clearIfUnchanged runs only after a success.
    const SentBasket sent(m_preferences);

    std::optional<SaleModel> sale;
    std::exception_ptr failure;
    try {
        sale = co_await service.createSale(choices.customerId, choices.customerName, choices.customerPhone,
                                           std::move(items), choices.notes, amountPaid, discount, method,
                                           std::move(payments), requestId);
    } catch (...) {
        failure = std::current_exception();
    }

    if (failure) {
        CurrentSaleState::Changes outcome{.isProcessing = false};
        // Rethrowing sorts the failure by type: a price change also puts its changed prices into
        // the state, other standard errors give only a message, and any other exception gets a
        // message without the request-id keeper being told.
        try {
            std::rethrow_exception(failure);
        } catch (const PriceChangedException &refusal) {
            requestIds.failed(requestId, refusal);
            outcome.errorMessage = refusal.message();
            outcome.priceChanges = refusal.priceChanges();
        } catch (const std::exception &error) {
            requestIds.failed(requestId, error);
            outcome.errorMessage = getErrorMessage(error);
        } catch (...) {
            outcome.errorMessage = getErrorMessage(failure);
        }
        // The outcome is written only if this notifier still exists; either way the caller gets
        // nullopt.
        if (self)
            self->setState(self->state().copyWith(std::move(outcome)));
        co_return std::nullopt;
    }

    requestIds.recorded(requestId);
    // The saved basket is cleared only after the backend accepted the sale, through the container
    // rather than through this notifier.
    sent.clearIfUnchanged(container);
    if (self) {
        const bool offline = sale->receiptNumber.startsWith(QLatin1String("OFFLINE-"));
        self->setState(self->state().copyWith({.isProcessing = false, .completedSale = *sale, .wasOffline = offline}));
    }
    // The customer name passed on is the one copied before sending, not one read from the current
    // state.
    _afterSale(container, *sale, choices.customerName);
    co_return sale;
}

void CurrentSaleNotifier::_refuse(const QString &message)
{
    setState(state().copyWith({.errorMessage = message}));
}

void CurrentSaleNotifier::_afterSale(ProviderContainer &container, const SaleModel &sale,
                                     const std::optional<QString> &customerName)
{
    // Both tasks are started and not awaited, so the sale is returned without waiting for the
    // notification or the position.
    _notifySale(container, sale.receiptNumber, customerName.value_or(QString()), sale.total);
    _captureLocationAfterSale(container);
}

QCoro::Task<> CurrentSaleNotifier::_notifySale(ProviderContainer &container, QString invoiceNumber,
                                              QString customerName, double amount)
{
    try {
        co_await container.read(notificationServiceProvider).notifySale(invoiceNumber, customerName, amount);
    } catch (...) {
        // A notification that could not be saved does not undo the sale.
    }
}

QCoro::Task<> CurrentSaleNotifier::_captureLocationAfterSale(ProviderContainer &container)
{
    try {
        // Without a session holder nobody is signed in.
        if (!container.exists(authProvider))
            co_return;
        AuthNotifier &auth = container.read(authProvider);
        const std::optional<ShopModel> shop = auth.state().shop();
        // A position is sought only for a signed-in user whose shop has asked for a location
        // update.
        if (!auth.state().user() || !shop || !shop->locationUpdateRequested)
            co_return;
        LocationService location;
        const std::optional<GeoPosition> position = co_await location.getCurrentPosition();
        if (!position)
            co_return;
        co_await auth.updateShopLocation(position->latitude, position->longitude);
    } catch (...) {
        // The position is a courtesy to the back office: failures stay silent.
    }
}
