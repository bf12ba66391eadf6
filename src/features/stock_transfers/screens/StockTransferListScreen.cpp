/*
 * Lists stock transfers from the list provider, with optional status and type filters. A stack
 * switches between spinner, error, empty view and a scrolling column of cards that is rebuilt on
 * each provider change. Above it, a filter bar shows one deletable chip per chosen filter plus
 * Clear All, and it is hidden when nothing is chosen. The filter dialog records choices as they
 * are picked, but passes them to the notifier only on Apply. Chip deletion and Clear All pass
 * theirs at once. Tapping a card pushes the detail route, the floating button pushes the add
 * route, and pulling down invalidates the list.
 */
#include "features/stock_transfers/screens/StockTransferListScreen.h"

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Exceptions.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/CentredPage.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/DropdownField.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/TappableFrame.h"
#include "core/widgets/WidgetKit.h"
#include "features/stock_transfers/providers/StockTransferProviders.h"
#include "features/stock_transfers/screens/StockTransferScreenParts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace transfer_detail;

namespace {

// Maximum width of the card column, centred by CentredPage on wide windows.
constexpr int listWidth = 820;

// One transfer; a click anywhere on it opens the transfer.
class TransferCard : public TappableFrame
{
public:
    // The card has three stacked rows: header, route and footer.
    explicit TransferCard(const StockTransfer &transfer)
    {
        setObjectName(QStringLiteral("transferCard"));
        // The selectors are scoped to the "transferCard" object name, so the border and hover
        // colour apply to the card itself and not to nested frames such as the icon tile.
        setStyleSheet(QStringLiteral("QFrame#transferCard { background: white; border: 1px solid %1;"
                                     " border-radius: 12px; }"
                                     "QFrame#transferCard:hover { border-color: %2; }")
                          .arg(AppTheme::cssColor(AppColors::grey200), AppTheme::cssColor(AppColors::orange300)));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 14, 16, 14);
        column->setSpacing(12);
        column->addLayout(headerRow(transfer));
        column->addLayout(routeRow(transfer));
        column->addLayout(footerRow(transfer));
    }

private:
    // Sets the object name and returns the same label, so it can be named inline while being
    // added.
    static QLabel *named(QLabel *label, const char *name)
    {
        label->setObjectName(QLatin1String(name));
        return label;
    }

    // The text column gets stretch 1, which keeps the status badge pinned at the right edge
    // whatever the product name's length.
    static QHBoxLayout *headerRow(const StockTransfer &transfer)
    {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        auto *tile = new QFrame;
        tile->setObjectName(QStringLiteral("tile"));
        tile->setFixedSize(40, 40);
        tile->setStyleSheet(QStringLiteral("QFrame#tile { background: %1; border-radius: 10px; }")
                                .arg(AppTheme::cssColor(AppColors::blue50)));
        auto *tileLayout = new QHBoxLayout(tile);
        tileLayout->setContentsMargins(0, 0, 0, 0);
        tileLayout->addWidget(WidgetKit::iconLabel(QStringLiteral("swap_horiz"), AppColors::systemBlue, 22,
                                                   IconStyle::filled),
                              0, Qt::AlignCenter);
        row->addWidget(tile);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(named(WidgetKit::textLabel(transfer.productName,
                                                    AppTypography::bodyLarge().withWeight(600).font(),
                                                    AppColors::textPrimary),
                               "productName"));
        texts->addWidget(named(WidgetKit::textLabel(transfer.referenceNumber, AppTypography::bodySmall().font(),
                                                    AppColors::grey600),
                               "referenceNumber"));
        row->addLayout(texts, 1);
        row->addWidget(statusBadge(transfer.status), 0, Qt::AlignTop);
        return row;
    }

    // Builds an icon and label pair for a location. The text is elided to 300 px when built, and
    // the full text goes in the tooltip.
    static QWidget *place(const QString &icon, const QString &text, const QColor &colour, const char *name)
    {
        auto *box = new QWidget;
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        row->addWidget(WidgetKit::iconLabel(icon, colour, 16, IconStyle::filled));
        QLabel *label = WidgetKit::textLabel({}, AppTypography::bodySmall().withWeight(600).font(), colour);
        label->setObjectName(QLatin1String(name));
        label->setMinimumWidth(40);
        // Elision is computed once from the font metrics; resizing the card later does not
        // re-elide. Example: a location wider than 300 px shows its start with "…" and the full
        // name on hover.
        label->setText(QFontMetrics(label->font()).elidedText(text, Qt::ElideRight, 300));
        WidgetKit::setPlainToolTip(label, text);
        row->addWidget(label, 1);
        return box;
    }

    // From (red, up arrow) and to (green, down arrow) get equal stretch, so they share the width
    // around the middle arrow.
    static QHBoxLayout *routeRow(const StockTransfer &transfer)
    {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(place(QStringLiteral("arrow_upward"), transfer.fromLocation, AppColors::systemRed,
                             "fromLocation"),
                       1);
        row->addWidget(WidgetKit::iconLabel(QStringLiteral("arrow_forward"), AppColors::grey500, 16,
                                            IconStyle::filled));
        row->addWidget(place(QStringLiteral("arrow_downward"), transfer.toLocation, AppColors::systemGreen,
                             "toLocation"),
                       1);
        return row;
    }

    // The stretch pushes the date to the right and keeps the quantity at the left.
    static QHBoxLayout *footerRow(const StockTransfer &transfer)
    {
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(WidgetKit::iconLabel(QStringLiteral("inventory_2"), AppColors::grey600, 16,
                                            IconStyle::outlined));
        row->addWidget(named(WidgetKit::textLabel(QObject::tr("Qty: ") + QString::number(transfer.quantity),
                                                  AppTypography::bodySmall().font(), AppColors::grey700),
                             "quantity"));
        row->addStretch(1);
        row->addWidget(named(WidgetKit::textLabel(cardDate(transfer.transferDate), AppTypography::bodySmall().font(),
                                                  AppColors::grey600),
                             "transferDate"));
        return row;
    }
};

// A filter chip: the label and a delete mark.
QFrame *deletableChip(const QString &label, std::function<void()> onDeleted)
{
    auto *chip = new QFrame;
    chip->setObjectName(QStringLiteral("chip:") + label);
    chip->setStyleSheet(QStringLiteral("QFrame { background: white; border: 1px solid %1; border-radius: 14px; }")
                            .arg(AppTheme::cssColor(AppColors::orange300)));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(12, 2, 4, 2);
    row->setSpacing(4);
    QLabel *text = WidgetKit::textLabel(label, AppTypography::labelMedium().font(), AppColors::textPrimary);
    text->setStyleSheet(QStringLiteral("border: none;"));
    row->addWidget(text);
    auto *remove = new QToolButton;
    remove->setObjectName(QStringLiteral("delete:") + label);
    remove->setAutoRaise(true);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setIcon(AppIcons::icon(QStringLiteral("cancel"), AppColors::grey600));
    remove->setIconSize(QSize(16, 16));
    remove->setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
    QObject::connect(remove, &QToolButton::clicked, remove, [onDeleted = std::move(onDeleted)] { onDeleted(); });
    row->addWidget(remove);
    return chip;
}

// The first entry is the "all" choice with an empty string as its value. The chosen-handlers read
// an empty value as no filter, and every other entry carries the choice's wire value.
template<class Choice>
QList<QPair<QString, QVariant>> entries(const QString &allLabel, const QList<Choice> &choices,
                                        QString (*label)(Choice), QString (*value)(Choice))
{
    QList<QPair<QString, QVariant>> list{{allLabel, QString()}};
    for (Choice choice : choices)
        list.append({label(choice), value(choice)});
    return list;
}

} // namespace

// `_show` reflects the list's current state. `_showFilterBar` then hides the bar, since no filter
// is chosen yet.
StockTransferListScreen::StockTransferListScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_transfers(container.read(transferListProvider))
{
    setObjectName(QStringLiteral("stockTransferListScreen"));
    AppBar *bar = AppBar::forPage(this, tr("Stock Transfers"));
    // The returned dialog is not needed here; the dialog runs on its own.
    m_filterButton = bar->addAction(QStringLiteral("filter_list"), tr("Filter"), [this] { showFilterDialog(); });
    m_filterButton->setObjectName(QStringLiteral("filterButton"));
    // Does nothing when no router is found above this widget.
    m_newTransfer = new CustomButton({.text = tr("New Transfer"),
                                      .onPressed = [this] {
                                          if (AppRouter *router = AppRouter::of(this))
                                              router->pushNamed(QStringLiteral("add-transfer"));
                                      },
                                      .size = ButtonSize::large,
                                      .icon = QStringLiteral("add")});
    m_newTransfer->setObjectName(QStringLiteral("newTransferButton"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold({.appBar = bar, .body = _buildBody(), .floatingActionButton = m_newTransfer}));
    connect(&m_transfers, &ProviderHolder::changed, this, &StockTransferListScreen::_show);
    _show();
    _showFilterBar();
}

// The filter bar sits above the stack. The stack's page order (spinner, error, empty, list) must
// match view().
QWidget *StockTransferListScreen::_buildBody()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_filterBar = new QFrame;
    m_filterBar->setObjectName(QStringLiteral("filterBar"));
    m_filterBar->setStyleSheet(QStringLiteral("QFrame#filterBar { background: %1; }")
                                   .arg(AppTheme::cssColor(AppColors::orange50)));
    m_chipRow = new QHBoxLayout(m_filterBar);
    m_chipRow->setContentsMargins(16, 8, 16, 8);
    m_chipRow->setSpacing(8);
    column->addWidget(m_filterBar);

    m_body = new QStackedWidget;
    m_body->addWidget(BusySpinner::centred());

    m_errorView = new ErrorView({.onRetry = [this] { m_container.invalidate(transferListProvider); }});
    m_errorView->setObjectName(QStringLiteral("error"));
    m_body->addWidget(m_errorView);

    m_emptyView = new EmptyView({.icon = QStringLiteral("swap_horiz"),
                                 .title = tr("No Stock Transfers"),
                                 .message = tr("Create your first stock transfer")});
    m_body->addWidget(m_emptyView);

    m_list = new QScrollArea;
    m_list->setObjectName(QStringLiteral("transferList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWidgetResizable(true);
    auto *cards = new QWidget;
    cards->setMaximumWidth(listWidth);
    m_cardColumn = new QVBoxLayout(cards);
    m_cardColumn->setContentsMargins(16, 16, 16, 96); // room for the floating button
    m_cardColumn->setSpacing(12);
    // This stretch stays as the last item. Cards are inserted before it and removed up to it,
    // which keeps them packed at the top.
    m_cardColumn->addStretch(1);
    m_list->setWidget(new CentredPage(cards));
    m_body->addWidget(m_list);
    // A pull only invalidates the list; the notifier's reload then drives `_show`.
    m_pull = new PullToRefresh(m_list, [this] { return _handleRefresh(); });

    column->addWidget(m_body, 1);
    return body;
}

// Maps the stack index to a name; the order must match `_buildBody`, and an unknown index gives an
// empty string.
QString StockTransferListScreen::view() const
{
    static const QStringList views{QStringLiteral("loading"), QStringLiteral("error"), QStringLiteral("empty"),
                                   QStringLiteral("list")};
    return views.value(m_body->currentIndex());
}

// The trailing stretch has no widget, so only the cards are returned, in display order.
QList<QWidget *> StockTransferListScreen::cards() const
{
    QList<QWidget *> found;
    for (int i = 0; i < m_cardColumn->count(); ++i) {
        if (QWidget *card = m_cardColumn->itemAt(i)->widget())
            found << card;
    }
    return found;
}

// Any loading state shows the spinner, reloads included. An empty result shows the empty view and
// leaves the old cards hidden. Only a non-empty list rebuilds the cards.
void StockTransferListScreen::_show()
{
    const TransferListValue &value = m_transfers.state();
    if (value.isLoading()) {
        m_body->setCurrentIndex(0);
        return;
    }
    if (value.hasError()) {
        m_errorView->setMessage(tr("Error: ") + errorText(value.error()));
        m_body->setCurrentWidget(m_errorView);
        return;
    }
    const QList<StockTransfer> &transfers = value.value();
    if (transfers.isEmpty()) {
        m_body->setCurrentWidget(m_emptyView);
        return;
    }
    // Removes every item but the trailing stretch, deleting each old card and its layout item.
    while (m_cardColumn->count() > 1) {
        QLayoutItem *item = m_cardColumn->takeAt(0);
        delete item->widget();
        delete item;
    }
    int row = 0;
    for (const StockTransfer &transfer : transfers) {
        // Each card's lambda keeps its own copy of the id, so taps still work after the loop's
        // transfer reference is gone.
        const QString id = transfer.id;
        auto *card = new TransferCard(transfer);
        connect(card, &TappableFrame::tapped, this, [this, id] { _openDetail(id); });
        m_cardColumn->insertWidget(row++, card);
    }
    m_body->setCurrentWidget(m_list);
}

// Rebuilds the whole chip row from `m_statusChoice` and `m_typeChoice` on every call.
void StockTransferListScreen::_showFilterBar()
{
    // A chip's delete mark may be the sender: its chip goes on the next turn.
    while (QLayoutItem *item = m_chipRow->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    // The bar is visible only while at least one filter is chosen.
    m_filterBar->setVisible(m_statusChoice || m_typeChoice);
    if (!m_statusChoice && !m_typeChoice)
        return;
    m_chipRow->addWidget(WidgetKit::iconLabel(QStringLiteral("filter_list"), AppColors::primary, 18, IconStyle::filled));
    if (m_statusChoice) {
        // Deleting the chip clears the choice, tells the notifier at once, then rebuilds the bar.
        // That rebuild removes this very chip, which is why removal above is deferred.
        m_chipRow->addWidget(deletableChip(TransferStatuses::label(*m_statusChoice), [this] {
            m_statusChoice.reset();
            m_transfers.filterByStatus(std::nullopt);
            _showFilterBar();
        }));
    }
    if (m_typeChoice) {
        m_chipRow->addWidget(deletableChip(TransferTypes::label(*m_typeChoice), [this] {
            m_typeChoice.reset();
            m_transfers.filterByType(std::nullopt);
            _showFilterBar();
        }));
    }
    // Pushes Clear All to the right end of the bar.
    m_chipRow->addStretch(1);
    // Resets both choices and calls clearFilters once, rather than filtering by each in turn.
    auto *clearAll = new CustomButton({.text = tr("Clear All"),
                                       .onPressed = [this] {
                                           m_statusChoice.reset();
                                           m_typeChoice.reset();
                                           m_transfers.clearFilters();
                                           _showFilterBar();
                                       },
                                       .variant = ButtonVariant::text,
                                       .size = ButtonSize::small});
    clearAll->setObjectName(QStringLiteral("clearAll"));
    m_chipRow->addWidget(clearAll);
}

// Both dropdowns start at the current choices, or at the empty "all" value. The dialog is returned
// so a caller can work with it.
AppDialog *StockTransferListScreen::showFilterDialog()
{
    auto *dialog = new AppDialog(this, {.title = tr("Filter Transfers"), .icon = QStringLiteral("filter_list")});
    auto *status = new DropdownField({.label = tr("Status")});
    status->setObjectName(QStringLiteral("statusDropdown"));
    status->setEntries(entries(tr("All Statuses"), TransferStatuses::all(), &TransferStatuses::label,
                               &TransferStatuses::value));
    status->setValue(m_statusChoice ? TransferStatuses::value(*m_statusChoice) : QString());
    // A pick updates the choice and the chips right away; the notifier is not told until Apply.
    connect(status, &DropdownField::chosen, this, [this](const QVariant &value) {
        const QString wire = value.toString();
        // The empty value of the "all" entry clears the choice; any other value is parsed back
        // into a status.
        m_statusChoice = wire.isEmpty() ? std::nullopt : std::optional(TransferStatuses::fromValue(wire));
        _showFilterBar();
    });
    dialog->body()->addWidget(status);

    auto *type = new DropdownField({.label = tr("Transfer Type")});
    type->setObjectName(QStringLiteral("typeDropdown"));
    type->setEntries(entries(tr("All Types"), TransferTypes::all(), &TransferTypes::label, &TransferTypes::value));
    type->setValue(m_typeChoice ? TransferTypes::value(*m_typeChoice) : QString());
    connect(type, &DropdownField::chosen, this, [this](const QVariant &value) {
        const QString wire = value.toString();
        m_typeChoice = wire.isEmpty() ? std::nullopt : std::optional(TransferTypes::fromValue(wire));
        _showFilterBar();
    });
    dialog->body()->addWidget(type);

    dialog->addAction(tr("Cancel"), 0);
    // Apply closes the dialog only if it still exists when the action runs.
    QPointer<AppDialog> guard(dialog);
    dialog->addAction(
        tr("Apply"),
        [this, guard] {
            // Both current choices are passed together, so Apply also applies a choice that was
            // cleared to "all".
            m_transfers.filterByStatus(m_statusChoice);
            m_transfers.filterByType(m_typeChoice);
            if (guard)
                guard->done(1);
        },
        ButtonVariant::primary);
    dialog->open();
    return dialog;
}

// Pushes the detail route with the id as its "id" parameter; does nothing without a router.
void StockTransferListScreen::_openDetail(const QString &id)
{
    if (AppRouter *router = AppRouter::of(this))
        router->pushNamed(QStringLiteral("transfer-detail"), {{QStringLiteral("id"), id}});
}

QCoro::Task<> StockTransferListScreen::_handleRefresh()
{
    // Invalidation sends the list into loading, so `_show` switches to the spinner until the
    // reload arrives.
    m_container.invalidate(transferListProvider);
    co_return; // the pull ends at once; the list shows the reload
}
