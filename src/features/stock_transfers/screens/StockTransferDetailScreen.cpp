/*
 * Shows one stock transfer, read from the transfer provider keyed by the id it was given. The body
 * is a stack of spinner, error view and scroll area. `_show` picks one of them each time the
 * provider holder reports a change. When a transfer is shown, its header and details cards are
 * built again and the menu is refilled, with Complete and Cancel entries only while the status
 * counts as open. Each entry asks in a dialog, calls the service, then invalidates both the
 * transfer and the list so both are fetched again.
 */
#include "features/stock_transfers/screens/StockTransferDetailScreen.h"

#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Exceptions.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/CentredPage.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/WidgetKit.h"
#include "features/stock_transfers/providers/StockTransferProviders.h"
#include "features/stock_transfers/screens/StockTransferScreenParts.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace transfer_detail;

namespace {

// Maximum width of the card column; wider windows centre it through CentredPage.
constexpr int contentWidth = 720;
// Minimum width of the caption column in the details grid, so values line up across rows.
constexpr int labelWidth = 160;

// The reference number sits at the left with the status badge pinned to the top right, then the
// product name. A SKU line is added only when the transfer has one.
QWidget *headerCard(const StockTransfer &transfer)
{
    QFrame *frame = card();
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);
    auto *top = new QHBoxLayout;
    QLabel *reference = WidgetKit::textLabel(transfer.referenceNumber,
                                             AppTypography::headlineSmall().withWeight(700).font(),
                                             AppColors::textPrimary);
    reference->setObjectName(QStringLiteral("referenceNumber"));
    top->addWidget(reference, 1);
    top->addWidget(statusBadge(transfer.status), 0, Qt::AlignTop);
    column->addLayout(top);
    QLabel *product = WidgetKit::textLabel(transfer.productName, AppTypography::bodyLarge().withWeight(600).font(),
                                           AppColors::textPrimary);
    product->setObjectName(QStringLiteral("productName"));
    column->addWidget(product);
    if (transfer.productSku) {
        QLabel *sku = WidgetKit::textLabel(QObject::tr("SKU: ") + *transfer.productSku,
                                           AppTypography::bodySmall().font(), AppColors::grey600);
        sku->setObjectName(QStringLiteral("sku"));
        column->addWidget(sku);
    }
    return frame;
}

// Rows come out in display order: four fixed rows first, then the optional ones only when their
// field is set. A missing field therefore has no row at all, and rowValue gives nullopt for it.
// Example: destinationProductName "Rice" with no shop name gives "Branch — Rice".
QList<QPair<QString, QString>> detailRows(const StockTransfer &transfer)
{
    QList<QPair<QString, QString>> rows{{QObject::tr("Quantity"), QString::number(transfer.quantity)},
                                        {QObject::tr("Transfer Type"), TransferTypes::label(transfer.transferType)},
                                        {QObject::tr("From"), transfer.fromLocation},
                                        {QObject::tr("To"), transfer.toLocation}};
    if (transfer.destinationProductName) {
        rows.append({QObject::tr("Destination product"),
                     transfer.destinationShopName.value_or(QObject::tr("Branch")) + QStringLiteral(" \u2014 ")
                         + *transfer.destinationProductName});
    }
    rows.append({QObject::tr("Reason"), transfer.reason});
    rows.append({QObject::tr("Transfer Date"), detailDateTime(transfer.transferDate)});
    if (transfer.completedDate)
        rows.append({QObject::tr("Completed"), detailDateTime(*transfer.completedDate)});
    if (transfer.notes)
        rows.append({QObject::tr("Notes"), *transfer.notes});
    return rows;
}

// One grid row per detailRows pair. Captions go in column 0 and values in the stretching column 1.
// The value label is named "value:" plus the translated caption, which is the name rowValue
// searches for.
QWidget *detailsCard(const StockTransfer &transfer)
{
    QFrame *frame = card();
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(20, 16, 20, 16);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(12);
    grid->setColumnMinimumWidth(0, labelWidth);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const auto &[label, value] : detailRows(transfer)) {
        QLabel *caption = WidgetKit::textLabel(label, AppTypography::bodyMedium().font(), AppColors::grey600);
        caption->setObjectName(QStringLiteral("label:") + label);
        QLabel *text = WidgetKit::textLabel(value, AppTypography::bodyMedium().withWeight(600).font(),
                                            AppColors::textPrimary);
        text->setObjectName(QStringLiteral("value:") + label);
        // Long values such as notes wrap inside column 1 instead of widening the card.
        text->setWordWrap(true);
        grid->addWidget(caption, row, 0, Qt::AlignTop);
        grid->addWidget(text, row, 1, Qt::AlignTop);
        ++row;
    }
    return frame;
}

// Resolves to nullopt unless Confirm (answer 1) is chosen. A confirmed but empty field gives an
// empty string, which the caller turns into a default reason.
QCoro::Task<std::optional<QString>> askCancelReason(QWidget *context)
{
    auto *dialog = new AppDialog(context, {.title = QObject::tr("Cancel Transfer"), .width = 440});
    QLabel *sentence = WidgetKit::plainLabel(QObject::tr("This will cancel the transfer."));
    sentence->setFont(AppTypography::bodyMedium().font());
    dialog->body()->addWidget(sentence);
    auto *reason = new CustomInput({.label = QObject::tr("Reason for cancellation"),
                                    .inputType = InputType::multiline,
                                    .maxLines = 2});
    reason->setObjectName(QStringLiteral("reasonInput"));
    dialog->body()->addWidget(reason);
    dialog->addAction(QObject::tr("Cancel"), 0);
    dialog->addAction(QObject::tr("Confirm"), 1, ButtonVariant::primary);
    // The input may be destroyed while the coroutine waits for the answer; the QPointer then makes
    // the result count as dismissed instead of reading a dead widget.
    QPointer<CustomInput> field(reason);
    dialog->open();
    const int answer = co_await dialog->answer();
    if (answer != 1 || !field)
        co_return std::nullopt;
    co_return field->text();
}

// Resolves to true only when the Complete action (answer 1) is chosen; closing the dialog any
// other way gives false.
QCoro::Task<bool> confirmCompletion(QWidget *context)
{
    auto *dialog = new AppDialog(context, {.title = QObject::tr("Complete Transfer")});
    QLabel *question = WidgetKit::plainLabel(QObject::tr("Mark this stock transfer as completed?"));
    question->setFont(AppTypography::bodyMedium().font());
    question->setWordWrap(true);
    dialog->body()->addWidget(question);
    dialog->addAction(QObject::tr("Cancel"), 0);
    dialog->addAction(QObject::tr("Complete"), 1, ButtonVariant::success);
    dialog->open();
    co_return co_await dialog->answer() == 1;
}

// After a completion or cancellation, also when the screen has gone: the
// transfer and the list are fetched again.
void refetchChanged(ProviderContainer &container, const QString &id)
{
    // The list is invalidated too, because its cards show each transfer's status badge.
    container.invalidate(transferProvider, id);
    container.invalidate(transferListProvider);
}

} // namespace

// m_id is declared before m_transfer, so it already holds the moved id when the provider is read;
// using the moved-from parameter here would give an empty key.
StockTransferDetailScreen::StockTransferDetailScreen(QString id, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_id(std::move(id)), m_container(container), m_transfer(container.read(transferProvider, m_id))
{
    setObjectName(QStringLiteral("stockTransferDetailScreen"));
    AppBar *bar = AppBar::forPage(this, tr("Transfer Details"));
    m_menu = new QMenu(this);
    // The menu opens just below the button, using its position mapped to screen coordinates.
    m_menuButton = bar->addAction(QStringLiteral("more_vert"), tr("More"), [this] {
        m_menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
    });
    m_menuButton->setObjectName(QStringLiteral("menuButton"));

    // Page order matters: 0 spinner, 1 error, 2 scroll area, matching the names in view().
    m_body = new QStackedWidget;
    m_body->addWidget(BusySpinner::centred());
    // Retry only invalidates the provider. The resulting change signal brings `_show` back to the
    // spinner and then to the new result.
    m_errorView = new ErrorView({.onRetry = [this] { m_container.invalidate(transferProvider, m_id); }});
    m_errorView->setObjectName(QStringLiteral("error"));
    m_body->addWidget(m_errorView);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_body->addWidget(m_scroll);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold(bar, m_body));
    // Connect first, then show the current state once, since the provider may already hold a
    // value.
    connect(&m_transfer, &ProviderHolder::changed, this, &StockTransferDetailScreen::_show);
    _show();
}

// Maps the stack index to a name. The order must match the pages added in the constructor; an
// unknown index gives an empty string.
QString StockTransferDetailScreen::view() const
{
    static const QStringList views{QStringLiteral("loading"), QStringLiteral("error"), QStringLiteral("transfer")};
    return views.value(m_body->currentIndex());
}

// Searches only the current scroll page. Earlier pages are deleted on each rebuild, so stale rows
// cannot match.
std::optional<QString> StockTransferDetailScreen::rowValue(const QString &label) const
{
    if (view() != QLatin1String("transfer"))
        return std::nullopt;
    const auto *value = m_scroll->findChild<QLabel *>(QStringLiteral("value:") + label);
    return value ? std::optional(value->text()) : std::nullopt;
}

// First load with nothing to show gives the spinner. An error wins over a kept value. A reload
// with a value leaves the page untouched. Only a settled value rebuilds the page.
void StockTransferDetailScreen::_show()
{
    const AsyncValue<StockTransfer> &value = m_transfer.value();
    if (value.isLoading() && !value.hasValue()) {
        m_menuButton->setVisible(false);
        m_body->setCurrentIndex(0);
        return;
    }
    if (value.hasError()) {
        m_menuButton->setVisible(false);
        m_errorView->setMessage(tr("Error: ") + errorText(value.error()));
        m_body->setCurrentWidget(m_errorView);
        return;
    }
    if (value.isLoading())
        return; // fetched again after a change: the transfer stays until the answer
    _showTransfer(value.value());
}

// Builds a whole new page for every settled value rather than updating labels in place.
void StockTransferDetailScreen::_showTransfer(const StockTransfer &transfer)
{
    auto *content = new QWidget;
    content->setMaximumWidth(contentWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 32);
    column->setSpacing(16);
    column->addWidget(headerCard(transfer));
    column->addWidget(detailsCard(transfer));
    column->addStretch();

    auto *page = new CentredPage(content);
    // takeWidget returns null on the first call, and deleting null does nothing. Later calls free
    // the previous page.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(page);
    m_body->setCurrentWidget(m_scroll);
    // The menu is refilled from the current status, and the button appears only here; the loading
    // and error branches hide it.
    _fillMenu(transfer);
    m_menuButton->setVisible(true);
}

// Cleared first so entries never pile up across rebuilds. For a transfer that isn't open, the menu
// stays empty.
void StockTransferDetailScreen::_fillMenu(const StockTransfer &transfer)
{
    m_menu->clear();
    if (!TransferStatuses::isOpen(transfer.status))
        return;
    QAction *complete = m_menu->addAction(AppIcons::icon(QStringLiteral("check_circle"), AppColors::systemGreen),
                                          tr("Complete Transfer"));
    complete->setObjectName(QStringLiteral("complete"));
    connect(complete, &QAction::triggered, this, [this] { _completeTransfer(); });
    QAction *cancel = m_menu->addAction(AppIcons::icon(QStringLiteral("cancel"), AppColors::amber600),
                                        tr("Cancel Transfer"));
    cancel->setObjectName(QStringLiteral("cancel"));
    connect(cancel, &QAction::triggered, this, [this] { _cancelTransfer(); });
}


// The screen can be destroyed while a dialog or the request is pending. `self` is checked after
// each wait before `this` is touched, and the needed values are copied out first.
QCoro::Task<> StockTransferDetailScreen::_completeTransfer()
{
    QPointer self(this);
    const bool confirmed = co_await confirmCompletion(this);
    if (!self || !confirmed)
        co_return;
    // The reference and the id are copied to locals so the refetch after the request never reads
    // members of a destroyed screen.
    ProviderContainer &container = m_container;
    const QString id = m_id;
    StockTransferService &service = container.read(stockTransferServiceProvider);
    try {
        co_await service.completeTransfer(id);
        // Runs even when the screen has gone, so the cached transfer and list still refresh.
        refetchChanged(container, id);
        if (self)
            showMessage(this, tr("Transfer completed"));
    } catch (...) {
        // A kept write changes nothing on the server yet: the transfer stays shown.
        if (self)
            showWriteFailure(this, tr("Error: "), std::current_exception());
    }
}

// Same flow as completion, except that a dismissed dialog (nullopt) ends it with no request.
QCoro::Task<> StockTransferDetailScreen::_cancelTransfer()
{
    QPointer self(this);
    const std::optional<QString> typed = co_await askCancelReason(this);
    if (!self || !typed)
        co_return;
    // Example: Confirm pressed with an empty field sends "No reason provided"; typed text is sent
    // as it is.
    const QString reason = typed->isEmpty() ? QStringLiteral("No reason provided") : *typed;
    ProviderContainer &container = m_container;
    const QString id = m_id;
    StockTransferService &service = container.read(stockTransferServiceProvider);
    try {
        co_await service.cancelTransfer(id, reason);
        refetchChanged(container, id);
        if (self)
            showMessage(this, tr("Transfer cancelled"));
    } catch (...) {
        // A kept write changes nothing on the server yet: the transfer stays shown.
        if (self)
            showWriteFailure(this, tr("Error: "), std::current_exception());
    }
}
