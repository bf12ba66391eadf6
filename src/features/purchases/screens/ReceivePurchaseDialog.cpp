/*
 * Builds the receive-stock dialog for one purchase. It shows one row per line still short of its
 * ordered quantity, each with quantity and unit-cost inputs prefilled with the outstanding amount
 * and unit price, plus an optional note. openFor filters the lines and opens the dialog only if
 * any remain. Confirm runs _submit, which turns the inputs into receipt entries through
 * receiptEntries and sends them through the purchase list notifier under an idempotency key from
 * m_receiptKey. The quantity and cost input lists stay index-aligned with m_lines because _lineRow
 * appends to both, one line at a time and in order.
 */
#include "features/purchases/screens/ReceivePurchaseDialog.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/WidgetKit.h"
#include "features/purchases/providers/PurchaseListNotifier.h"
#include "features/purchases/screens/PurchaseScreenParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace purchase_screens;

namespace {

// Keeps the inputs' order, so text i belongs to line i.
QStringList textsOf(const QList<CustomInput *> &inputs)
{
    QStringList texts;
    for (const CustomInput *input : inputs)
        texts << input->text();
    return texts;
}

} // namespace

// A line without an id cannot be named in a receipt, and a line whose received quantity has
// reached its ordered quantity has nothing left; both are left out. For example, ordered 10 with
// 10 received is dropped, while 10 with 4 received stays.
QList<PurchaseItemModel> ReceivePurchaseDialog::outstandingLines(const PurchaseModel &purchase)
{
    QList<PurchaseItemModel> lines;
    for (const PurchaseItemModel &line : purchase.items) {
        if (line.id && line.receivedQuantity < line.quantity)
            lines.append(line);
    }
    return lines;
}

// Returns nullopt if any line is invalid, and an empty array if every quantity is 0. A cost that
// does not parse reads as -1 and rejects the whole receipt. For example, with 6 outstanding, "4"
// and "12.50" give {id, 4, 12.5}, while "7" gives nullopt.
std::optional<Json> ReceivePurchaseDialog::receiptEntries(const QList<PurchaseItemModel> &lines,
                                                          const QStringList &quantities, const QStringList &costs)
{
    Json entries = Json::array();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qint64 quantity = wholeNumberOf(quantities.value(i));
        const double cost = decimalOf(costs.value(i), -1);
        // Every line's cost is checked, also on a line left at 0.
        if (quantity < 0 || quantity > lines[i].outstandingQuantity() || cost < 0)
            return std::nullopt;
        if (quantity == 0)
            continue;
        // Dereferences the id, so the lines must come from outstandingLines, which keeps only
        // lines that have one.
        entries.push_back(Json{{"purchase_item_id", json::toStd(*lines[i].id)},
                               {"quantity", quantity},
                               {"unit_cost", cost}});
    }
    return entries;
}

ReceivePurchaseDialog *ReceivePurchaseDialog::openFor(QWidget *context, PurchaseListNotifier &purchases,
                                                      const PurchaseModel &purchase)
{
    QList<PurchaseItemModel> lines = outstandingLines(purchase);
    if (lines.isEmpty()) {
        SnackBar::showMessage(context, QStringLiteral("This order has no outstanding items to receive."));
        return nullptr;
    }
    auto *dialog = new ReceivePurchaseDialog(context, purchases, purchase, std::move(lines));
    dialog->open();
    return dialog;
}

// Only the purchase's id is kept; the title is used once for the intro text.
ReceivePurchaseDialog::ReceivePurchaseDialog(QWidget *context, PurchaseListNotifier &purchases,
                                             const PurchaseModel &purchase, QList<PurchaseItemModel> lines)
    : AppDialog(context, {.title = QStringLiteral("Receive stock"), .width = 568}), m_purchases(purchases),
      m_purchaseId(purchase.id), m_lines(std::move(lines))
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    QLabel *intro = WidgetKit::textLabel(
        QStringLiteral("Receive against ") + purchaseTitle(purchase)
            + QStringLiteral(". Enter only what physically arrived; each receipt creates its own FIFO cost layer."),
        AppTypography::bodyMedium().font(), AppColors::grey600, content);
    intro->setWordWrap(true);
    column->addWidget(intro);
    for (const PurchaseItemModel &line : m_lines)
        column->addWidget(_lineRow(line, content));
    m_note = new CustomInput({.label = QStringLiteral("Receiving note (optional)"), .inputType = InputType::multiline,
                              .maxLines = 2},
                             content);
    m_note->setObjectName(QStringLiteral("receivingNote"));
    column->addWidget(m_note);

    // The height starts at the content's own height up to 420, so a long list of lines scrolls
    // instead of growing the dialog.
    auto *scroll = new QScrollArea(panel());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    scroll->setFixedWidth(520);
    scroll->setMinimumHeight(qMin(content->sizeHint().height(), 420));
    body()->addWidget(scroll);
    addAction(QStringLiteral("Cancel"), 0);
    addAction(QStringLiteral("Confirm"), [this] { _submit(); }, ButtonVariant::success);
}

QWidget *ReceivePurchaseDialog::_lineRow(const PurchaseItemModel &line, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("receiveLine"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(WidgetKit::textLabel(line.productName.value_or(QStringLiteral("Item")),
                                          AppTypography::bodyMedium().withWeight(600).font(), AppColors::textPrimary,
                                          row));
    texts->addWidget(WidgetKit::textLabel(QStringLiteral("Outstanding: ") + QString::number(line.outstandingQuantity()),
                                          AppTypography::bodySmall().font(), AppColors::grey600, row));
    layout->addLayout(texts, 1);
    auto *quantity = new CustomInput({.label = QStringLiteral("Qty"), .keyboardType = Qt::ImhDigitsOnly}, row);
    quantity->setObjectName(QStringLiteral("receiveQuantity"));
    quantity->setText(QString::number(line.outstandingQuantity()));
    quantity->setFixedWidth(82);
    auto *cost = new CustomInput({.label = QStringLiteral("Unit cost"), .keyboardType = Qt::ImhFormattedNumbersOnly},
                                 row);
    cost->setObjectName(QStringLiteral("receiveUnitCost"));
    cost->setText(QString::number(line.unitPrice, 'f', 2));
    cost->setFixedWidth(110);
    layout->addWidget(quantity);
    layout->addWidget(cost);
    // Appended in the same order as m_lines, which receiptEntries relies on to pair inputs with
    // lines.
    m_quantities.append(quantity);
    m_costs.append(cost);
    return row;
}

QCoro::Task<> ReceivePurchaseDialog::_submit()
{
    // Validation happens before any request, so bad input never spends the idempotency key.
    std::optional<Json> entries = receiptEntries(m_lines, textsOf(m_quantities), textsOf(m_costs));
    if (!entries) {
        SnackBar::error(this, QStringLiteral("Check received quantities and unit costs."));
        co_return;
    }
    if (entries->empty()) {
        SnackBar::error(this, QStringLiteral("Enter at least one received quantity."));
        co_return;
    }
    QPointer self(this);
    // The window is taken before the await, so the success message can go to it rather than to the
    // dialog that done(1) ends right after.
    QWidget *window = this->window();
    // The id, note and items are copied into locals before the await, so the request's arguments
    // do not read members across it.
    PurchaseRequestOptions options{.idempotencyKey = m_receiptKey.key()};
    const QString id = m_purchaseId;
    const QString note = m_note->text().trimmed();
    Json items = std::move(*entries);
    try {
        co_await m_purchases.receivePurchase(id, std::move(items), note, options);
        if (!self)
            co_return;
        m_receiptKey.succeeded();
        SnackBar::success(window, QStringLiteral("Stock received and FIFO costs recorded"));
        done(1);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!self)
            co_return;
        // m_receiptKey is told of the failure before anything is shown. A kept write then ends the
        // dialog as a success; any other failure keeps it open with the error.
        m_receiptKey.failed(failure);
        if (KeptWrite::showIfKept(window, failure))
            done(1);
        else
            SnackBar::error(this, getErrorMessage(failure));
    }
}
