/*
 * Shows one purchase read-only. A header carries a status-coloured receipt badge, the title, the
 * supplier and a payment badge. Below it, a scrolling column lists date, total, paid, balance,
 * delivery, any notes and any item lines. The constructor builds the header and then the content
 * into the dialog body. It adds "Record Payment" only while the purchase is neither paid nor void.
 * That button closes the dialog first and then emits recordPaymentRequested. The helpers in the
 * anonymous namespace build labels, the divider and the item rows used here.
 */
#include "features/purchases/screens/PurchaseDetailDialog.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Formatters.h"
#include "core/widgets/DetailRow.h"
#include "core/widgets/WidgetKit.h"
#include "features/inventory/screens/BackOfficeListParts.h"
#include "features/purchases/screens/PurchaseScreenParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace purchase_screens;

namespace {

QLabel *text(const QString &value, const TextStyle &style, const QColor &color, QWidget *parent)
{
    // The TextStyle is turned into a QFont here, so callers pass theme styles directly.
    return WidgetKit::textLabel(value, style.font(), color, parent);
}

QWidget *divider(QWidget *parent)
{
    auto *line = new QWidget(parent);
    // A one-pixel-high widget filled with the divider colour. Auto-fill is needed, or the
    // palette's Window colour would never be painted.
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, AppColors::divider);
    line->setPalette(palette);
    return line;
}

// One line of the purchase: name, "quantity x unit price" and the line total.
QWidget *itemRow(const PurchaseItemModel &item, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("itemRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // When the item has no product name, "Product " plus its id is shown instead, so id "p7" reads
    // "Product p7".
    QLabel *name = text(item.productName.value_or(QStringLiteral("Product ") + item.productId),
                        AppTypography::bodyMedium(), AppColors::textPrimary, row);
    name->setObjectName(QStringLiteral("itemName"));
    texts->addWidget(name);
    texts->addWidget(text(QString::number(item.quantity) + QStringLiteral(" x ") + Formatters::currency(item.unitPrice),
                          AppTypography::bodySmall(), AppColors::grey600, row));
    // The name column takes the stretch, which pushes the line total to the right edge.
    layout->addLayout(texts, 1);
    layout->addWidget(text(Formatters::currency(item.totalPrice), AppTypography::bodyMedium().withWeight(600),
                           AppColors::textPrimary, row));
    return row;
}

} // namespace

PurchaseDetailDialog::PurchaseDetailDialog(QWidget *context, const PurchaseModel &purchase)
    : AppDialog(context, {.width = 548})
{
    // The header built next shows the purchase's own title, so the dialog's title label is hidden.
    titleLabel()->hide();
    body()->addWidget(_buildHeader(purchase));
    body()->addWidget(_buildContent(purchase));
    addAction(QStringLiteral("Close"), 0);
    // The payment action appears only when the status is not exactly "paid" and the purchase is
    // not void, so "partial" and "pending" purchases both get it.
    if (purchase.paymentStatus != QLatin1String("paid") && !purchase.isVoid) {
        CustomButton *pay = addAction(
            QStringLiteral("Record Payment"),
            [this] {
                // The dialog is closed with result 1 before the signal is emitted, so it is
                // already done when a receiver opens the payment dialog.
                done(1);
                emit recordPaymentRequested();
            },
            ButtonVariant::success);
        pay->setIconName(QStringLiteral("payment"));
    }
}

QWidget *PurchaseDetailDialog::_buildHeader(const PurchaseModel &purchase)
{
    auto *header = new QWidget(panel());
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // This colour tints the round icon; the status badge uses badgeColor instead. A pending
    // purchase therefore gets an orange icon next to a red "Pending" badge.
    const QColor color = statusColor(purchase.paymentStatus);
    row->addWidget(new backoffice_detail::CircleBadge(
        {.icon = QStringLiteral("receipt"), .foreground = color, .background = WidgetKit::withAlpha(color, 0.1)}, 44,
        header));
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    // The title is the invoice number when there is one, otherwise the purchase number.
    QLabel *title = text(purchaseTitle(purchase), AppTypography::titleLarge().withWeight(600), AppColors::nearBlack,
                         header);
    title->setObjectName(QStringLiteral("purchaseTitle"));
    names->addWidget(title);
    if (purchase.supplierName)
        names->addWidget(text(*purchase.supplierName, AppTypography::bodySmall(), AppColors::grey600, header));
    // The names column takes the spare width, so the status badge sits at the right edge,
    // vertically centred.
    row->addLayout(names, 1);
    row->addWidget(statusBadge(purchase.paymentStatus, header), 0, Qt::AlignVCenter);
    return header;
}

QWidget *PurchaseDetailDialog::_buildContent(const PurchaseModel &purchase)
{
    // The content widget has no parent until setWidget hands it to the scroll area, which then
    // owns it.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new DetailRow(QStringLiteral("calendar_today"), QStringLiteral("Date"),
                                    dateText(purchase.purchaseDate), {}, content));
    column->addWidget(new DetailRow(QStringLiteral("payments"), QStringLiteral("Total"),
                                    Formatters::currency(purchase.total), {}, content));
    column->addWidget(new DetailRow(QStringLiteral("payment"), QStringLiteral("Paid"),
                                    Formatters::currency(purchase.paidAmount), paidColor(purchase.paidAmount), content));
    column->addWidget(new DetailRow(QStringLiteral("account_balance_wallet"), QStringLiteral("Balance"),
                                    Formatters::currency(purchase.balance), balanceColor(purchase.balance), content));
    column->addWidget(new DetailRow(QStringLiteral("local_shipping"), QStringLiteral("Delivery"),
                                    purchase.isReceived ? QStringLiteral("Received") : QStringLiteral("Pending"),
                                    purchase.isReceived ? AppColors::success : AppColors::systemYellow, content));
    // The notes block is added only for notes that are present and not empty; word wrap lets long
    // notes grow downward instead of widening the fixed-width area.
    if (purchase.notes && !purchase.notes->isEmpty()) {
        column->addSpacing(8);
        column->addWidget(text(QStringLiteral("Notes"), AppTypography::bodyMedium().withWeight(600), AppColors::grey600,
                               content));
        QLabel *notes = text(*purchase.notes, AppTypography::bodyMedium(), AppColors::textPrimary, content);
        notes->setObjectName(QStringLiteral("purchaseNotes"));
        notes->setWordWrap(true);
        column->addWidget(notes);
    }
    // The divider and "Items" heading appear only when there is at least one line, followed by one
    // row per item in list order.
    if (!purchase.items.isEmpty()) {
        column->addSpacing(8);
        column->addWidget(divider(content));
        column->addWidget(text(QStringLiteral("Items"), AppTypography::titleSmall().withWeight(600),
                               AppColors::textPrimary, content));
        for (const PurchaseItemModel &item : purchase.items)
            column->addWidget(itemRow(item, content));
    }
    // The trailing stretch keeps rows packed at the top when the scroll area is taller than its
    // content.
    column->addStretch();

    auto *scroll = new QScrollArea(panel());
    scroll->setFrameShape(QFrame::NoFrame);
    // The content is resized to the viewport width, and horizontal scrolling is off, so rows never
    // scroll sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    scroll->setFixedWidth(500);
    // The minimum height is the content's natural height capped at 420: content wanting 300 px
    // shows in full, while content wanting 900 px gets 420 px and scrolls.
    scroll->setMinimumHeight(qMin(content->sizeHint().height(), 420));
    return scroll;
}
