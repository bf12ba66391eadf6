/*
 * Builds the process-return screen: an invoice search, a chosen sale, per-line return choices, a
 * reason, a refund method and a submit button. Typing drives _searchSales, whose reply fills
 * m_results for _showResults to turn into clickable rows. A click runs _selectSale, which turns
 * the sale's items into m_lines, and _showSale builds one tile per line. Tile callbacks edit
 * m_lines by index and refresh the total, and _processReturn turns the selected lines into one
 * request for the returns notifier. m_searchGeneration drops late search replies, and m_submitting
 * ignores presses while a submission is under way.
 */
#include "features/returns/screens/ProcessReturnScreen.h"

#include "core/routing/AppRouter.h"
#include "core/services/ApiClient.h"
#include "core/services/ApiClientProvider.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Clock.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/CaptionedField.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/TappableFrame.h"
#include "core/widgets/WheelGuard.h"
#include "core/widgets/WidgetKit.h"
#include "features/returns/models/ReturnCodes.h"
#include "features/returns/providers/SaleReturnProviders.h"
#include "features/returns/screens/ReturnScreenParts.h"
#include "features/returns/services/SaleReturnFailure.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace returns_detail;

namespace {

// returnRed colours the total-refund box and its amount, and bannerGreen colours the chosen-sale
// banner.
constexpr QColor returnRed = AppColors::systemRed;
constexpr QColor bannerGreen = AppColors::systemGreen;
// The results list is capped at this height, so long replies scroll inside it instead of pushing
// the cards below further down the page.
constexpr int resultsMaxHeight = 200;
constexpr int contentWidth = 760;

// One sale of the search: its invoice number, then its total and date. A
// click chooses it.
class SaleResultRow : public TappableFrame
{
public:
    // TappableFrame keeps the tap callback. A missing invoice number shows "N/A", and a missing
    // date leaves the total followed by " - " and nothing after it.
    SaleResultRow(const Json &sale, std::function<void()> onTap) : TappableFrame(std::move(onTap))
    {
        setObjectName(QStringLiteral("saleResult"));
        // The style rules key on the object name set just above, and resultRows finds rows by the
        // same name, so renaming it breaks both.
        setStyleSheet(QStringLiteral("#saleResult { background: white; border-bottom: 1px solid %1; }"
                                     "#saleResult:hover { background: %2; }")
                          .arg(AppTheme::cssColor(AppColors::grey200), AppTheme::cssColor(AppColors::grey100)));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(12, 8, 12, 8);
        column->setSpacing(2);
        const Json &invoice = json::member(sale, "invoice_number");
        auto *number = WidgetKit::textLabel(invoice.is_null() ? QStringLiteral("N/A") : json::displayText(invoice),
                                            AppTypography::bodyMedium().withWeight(600).font(), AppColors::grey900, this);
        number->setObjectName(QStringLiteral("saleInvoice"));
        column->addWidget(number);
        const Json &date = json::member(sale, "sale_date");
        auto *detail = WidgetKit::textLabel(Formatters::currency(amountOf(json::member(sale, "total"))) + QStringLiteral(" - ")
                                                + (date.is_null() ? QString() : json::displayText(date)),
                                            AppTypography::bodySmall().font(), AppColors::grey600, this);
        detail->setObjectName(QStringLiteral("saleDetail"));
        column->addWidget(detail);
    }
};

// Each item shows the choice's label and stores its code as item data. _buildRequest sends
// currentData(), so the server receives the code, not the label shown.
QComboBox *dropdown(const QString &objectName, std::span<const ReturnCodes::Choice> choices)
{
    auto *combo = new QComboBox;
    combo->setObjectName(objectName);
    combo->setMinimumHeight(44);
    combo->setFont(AppTypography::bodyMedium().font());
    for (const ReturnCodes::Choice &choice : choices)
        combo->addItem(QString::fromUtf8(choice.label), QString::fromUtf8(choice.code));
    WheelGuard::install(combo);
    return combo;
}

QVBoxLayout *titledColumn(QFrame *frame, const QString &title)
{
    QVBoxLayout *column = cardColumn(frame);
    column->addWidget(cardTitle(title, frame));
    return column;
}

// Takes items from the front until takeAt returns null. Widgets go through deleteLater, not
// delete, because this can run inside a result row's own click handler (_selectSale calls
// _showResults), and destroying that row at once would pull it out from under the running handler.
// The layout item itself is deleted immediately.
void clearLayout(QVBoxLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

} // namespace

// All sections and the process button are built up front, and visibility alone decides what shows.
// The closing _showResults and _showSale calls hide the empty results list, the banner and every
// card below the search until a sale is chosen.
ProcessReturnScreen::ProcessReturnScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_client(container.read(apiClientProvider))
{
    setObjectName(QStringLiteral("processReturnScreen"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 32);
    column->setSpacing(16);
    column->addWidget(_buildSearchCard());
    column->addWidget(_buildBanner());
    column->addWidget(_buildItemsCard());
    column->addWidget(_buildDetailsCard());
    column->addWidget(_buildTotalBox());
    // A press starts the coroutine without awaiting it. _processReturn itself ignores presses
    // while m_submitting is set or when no sale is chosen.
    m_processButton = new CustomButton({.text = tr("Process Return"),
                                        .onPressed = [this] { _processReturn(); },
                                        .variant = ButtonVariant::danger,
                                        .size = ButtonSize::large,
                                        .isFullWidth = true});
    m_processButton->setObjectName(QStringLiteral("processReturnButton"));
    column->addWidget(m_processButton);
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("processReturnScroll"));
    // The content is centred to contentWidth, and setWidgetResizable lets it follow the viewport's
    // size.
    scroll->setWidget(centredColumn(content, contentWidth));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold(AppBar::forPage(this, tr("Process Return")), scroll));
    _showResults();
    _showSale();
}

QWidget *ProcessReturnScreen::_buildSearchCard()
{
    QFrame *frame = card(QStringLiteral("findSaleCard"));
    QVBoxLayout *column = titledColumn(frame, tr("Find Original Sale"));
    m_search = new CustomInput({.label = tr("Search by Invoice Number"),
                                .hint = tr("Enter invoice number..."),
                                .icon = QStringLiteral("search")},
                               frame);
    m_search->setObjectName(QStringLiteral("saleSearch"));
    // Text placed in the field by _selectSale is filtered out by m_fillingSearch. Each edit by the
    // user starts a search.
    connect(m_search, &CustomInput::textChanged, this, [this](const QString &text) {
        if (!m_fillingSearch)
            _searchSales(text);
    });
    // The spinner is a child of the line edit, so it draws inside the field. The event filter
    // installed below keeps it at the edit's right edge as the edit changes size.
    m_searchSpinner = new BusySpinner(18, AppColors::primary, 2, m_search->lineEdit());
    m_searchSpinner->setObjectName(QStringLiteral("searchSpinner"));
    m_searchSpinner->setVisible(false);
    m_search->lineEdit()->installEventFilter(this);
    column->addWidget(m_search);

    m_resultsArea = new QScrollArea(frame);
    m_resultsArea->setObjectName(QStringLiteral("searchResults"));
    m_resultsArea->setWidgetResizable(true);
    m_resultsArea->setMaximumHeight(resultsMaxHeight);
    m_resultsArea->setStyleSheet(QStringLiteral("#searchResults { border: 1px solid %1; border-radius: 8px; }")
                                     .arg(AppTheme::cssColor(AppColors::grey300)));
    auto *rows = new QWidget;
    m_resultsColumn = new QVBoxLayout(rows);
    m_resultsColumn->setContentsMargins(0, 0, 0, 0);
    m_resultsColumn->setSpacing(0);
    m_resultsArea->setWidget(rows);
    column->addWidget(m_resultsArea);
    return frame;
}

QWidget *ProcessReturnScreen::_buildBanner()
{
    m_banner = new QFrame;
    m_banner->setObjectName(QStringLiteral("saleBanner"));
    m_banner->setAttribute(Qt::WA_StyledBackground);
    m_banner->setStyleSheet(QStringLiteral("#saleBanner { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                .arg(tintCss(bannerGreen, 0.1), AppTheme::cssColor(bannerGreen)));
    auto *row = new QHBoxLayout(m_banner);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(12);
    row->addWidget(WidgetKit::iconLabel(QStringLiteral("check_circle"), bannerGreen, 24, IconStyle::filled, m_banner));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_bannerInvoice = WidgetKit::textLabel(QString(), AppTypography::bodyLarge().withWeight(700).font(),
                                           AppColors::grey900, m_banner);
    m_bannerInvoice->setObjectName(QStringLiteral("bannerInvoice"));
    texts->addWidget(m_bannerInvoice);
    m_bannerTotal = WidgetKit::textLabel(QString(), AppTypography::bodyMedium().font(), AppColors::grey700, m_banner);
    m_bannerTotal->setObjectName(QStringLiteral("bannerTotal"));
    texts->addWidget(m_bannerTotal);
    row->addLayout(texts, 1);
    auto *close = new QToolButton(m_banner);
    close->setObjectName(QStringLiteral("clearSaleButton"));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setToolTip(tr("Clear"));
    close->setIcon(AppIcons::icon(QStringLiteral("close"), AppColors::grey700));
    close->setIconSize(QSize(20, 20));
    // The close button drops the chosen sale and empties the search text, which brings the screen
    // back to its initial state.
    connect(close, &QToolButton::clicked, this, [this] { _clearSale(); });
    row->addWidget(close, 0, Qt::AlignTop);
    return m_banner;
}

QWidget *ProcessReturnScreen::_buildItemsCard()
{
    QFrame *frame = card(QStringLiteral("returnItemsCard"));
    QVBoxLayout *column = titledColumn(frame, tr("Select Items to Return"));
    // _showSale empties and refills this column on every sale change. The card around it is kept
    // and only shown or hidden.
    m_tilesColumn = new QVBoxLayout;
    m_tilesColumn->setSpacing(8);
    column->addLayout(m_tilesColumn);
    m_itemsCard = frame;
    return frame;
}

QWidget *ProcessReturnScreen::_buildDetailsCard()
{
    QFrame *frame = card(QStringLiteral("returnDetailsCard"));
    QVBoxLayout *column = titledColumn(frame, tr("Return Details"));
    m_reason = dropdown(QStringLiteral("reasonDropdown"), ReturnCodes::reasons());
    column->addWidget(new CaptionedField(tr("Return Reason"), m_reason, CaptionedField::Style::compact));
    m_refundMethod = dropdown(QStringLiteral("refundMethodDropdown"), ReturnCodes::refundMethods());
    column->addWidget(new CaptionedField(tr("Refund Method"), m_refundMethod, CaptionedField::Style::compact));
    m_notes = new CustomInput({.label = tr("Notes (Optional)"), .inputType = InputType::multiline, .maxLines = 3}, frame);
    m_notes->setObjectName(QStringLiteral("returnNotes"));
    column->addWidget(m_notes);
    m_detailsCard = frame;
    return frame;
}

QWidget *ProcessReturnScreen::_buildTotalBox()
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("totalRefundBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#totalRefundBox { background: %1; border: 1px solid %2; border-radius: 12px; }")
                           .arg(tintCss(returnRed, 0.08), tintCss(returnRed, 0.3)));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(16, 14, 16, 14);
    row->addWidget(WidgetKit::textLabel(tr("Total Refund Amount"), AppTypography::bodyLarge().withWeight(600).font(),
                                        AppColors::grey900, box));
    row->addStretch(1);
    m_totalLabel = WidgetKit::textLabel(QString(), AppTypography::headlineSmall().withWeight(700).font(), returnRed, box);
    m_totalLabel->setObjectName(QStringLiteral("totalRefund"));
    row->addWidget(m_totalLabel);
    m_totalBox = box;
    return box;
}

// Moves the spinner 10 px in from the line edit's right edge and centres it vertically on each
// resize or show. For an edit of 300×44 and a spinner of 18×18, it lands at (272, 13). The event
// is still passed on, so the edit handles it as usual.
bool ProcessReturnScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search->lineEdit() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        QLineEdit *edit = m_search->lineEdit();
        m_searchSpinner->move(edit->width() - m_searchSpinner->width() - 10, (edit->height() - m_searchSpinner->height()) / 2);
    }
    return QWidget::eventFilter(watched, event);
}

// Only widgets named "saleResult" are counted. Rows already taken out by clearLayout are gone from
// the layout even before deleteLater runs, so they are not listed.
QList<QWidget *> ProcessReturnScreen::resultRows() const
{
    QList<QWidget *> rows;
    for (int i = 0; i < m_resultsColumn->count(); ++i) {
        QWidget *row = m_resultsColumn->itemAt(i)->widget();
        if (row && row->objectName() == QLatin1String("saleResult"))
            rows << row;
    }
    return rows;
}

QString ProcessReturnScreen::bannerText() const
{
    return m_bannerInvoice->text() + QLatin1Char('\n') + m_bannerTotal->text();
}

// Any index out of range, negative ones included, gives nullptr instead of failing.
ReturnItemTile *ProcessReturnScreen::tile(int index) const
{
    return index >= 0 && index < m_tiles.size() ? m_tiles.at(index) : nullptr;
}

QString ProcessReturnScreen::totalRefundText() const
{
    return m_totalLabel->text();
}

QCoro::Task<> ProcessReturnScreen::_searchSales(QString text)
{
    // Every call takes a new generation, even a short one, so a reply to an older and longer text
    // is dropped once the user shortens it.
    const quint64 generation = ++m_searchGeneration;
    // Two characters or fewer never reach the server. "IN" clears the list and hides the spinner,
    // while "INV" asks for at most ten matching sales.
    if (text.size() <= 2) {
        m_results.clear();
        _setSearching(false);
        _showResults();
        co_return;
    }
    _setSearching(true);
    // self turns null if the screen is destroyed during the await. It is tested before the
    // generation, so a destroyed screen's members are never read.
    QPointer self(this);
    ApiRequest request;
    request.path = QStringLiteral("/sales/");
    request.query = {{QStringLiteral("search"), text}, {QStringLiteral("page_size"), QStringLiteral("10")}};
    try {
        const ApiResponse response = co_await m_client.send(std::move(request));
        if (!self || generation != m_searchGeneration)
            co_return; // the text changed, or a sale was chosen, meanwhile
        m_results.clear();
        const Json &results = json::member(response.data, "results");
        // A reply without a "results" array leaves the list empty, and _showResults then hides the
        // results area.
        if (results.is_array()) {
            for (const Json &sale : results)
                m_results.append(sale);
        }
        _setSearching(false);
        _showResults();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // A failure for an outdated text is dropped silently, like a stale success. Only the
        // current search stops the spinner and shows the error, and the previous results stay on
        // screen.
        if (!self || generation != m_searchGeneration)
            co_return;
        _setSearching(false);
        SnackBar::showMessage(this, tr("Error searching: ") + getErrorMessage(error));
    }
}

void ProcessReturnScreen::_selectSale(const Json &sale)
{
    ++m_searchGeneration; // a reply still on its way changes nothing now
    _setSearching(false);
    m_sale = sale;
    m_results.clear();
    // setText emits textChanged before it returns, so the flag must be set around it to keep the
    // invoice number just filled in from starting another search.
    m_fillingSearch = true;
    const Json &invoice = json::member(sale, "invoice_number");
    m_search->setText(invoice.is_null() ? QString() : json::displayText(invoice));
    m_fillingSearch = false;
    // Items that are not JSON objects are skipped. Each tile index therefore refers to the same
    // position in m_lines.
    m_lines.clear();
    const Json &items = json::member(sale, "items");
    if (items.is_array()) {
        for (const Json &line : items) {
            if (line.is_object())
                m_lines.append(ReturnLine::fromSaleLine(line));
        }
    }
    // m_results is empty by now, so _showResults removes every row, including the one whose click
    // led here. clearLayout defers that row's deletion.
    _showResults();
    _showSale();
}

void ProcessReturnScreen::_clearSale()
{
    // With m_sale reset and m_lines empty, _showSale hides the banner and every card and sets the
    // total to zero.
    m_sale.reset();
    m_lines.clear();
    m_search->setText(QString()); // an empty text searches nothing and empties the results
    _showSale();
}

// The index comes from the tile that _showSale built for the same position in m_lines. Lines that
// are not returnable ignore the toggle. Ticking a line whose quantity is 0 starts it at 1, so a
// ticked line adds to the refund. Unticking keeps the quantity for a later tick.
void ProcessReturnScreen::_toggleLine(int index, bool selected)
{
    ReturnLine &line = m_lines[index];
    if (!line.isReturnable())
        return;
    line.selected = selected;
    if (selected && line.returnQuantity == 0)
        line.returnQuantity = 1;
    m_tiles.at(index)->setLine(line);
    _showTotals();
}

// The quantity is clamped between 1 and the quantity sold. With 3 sold, 5 becomes 3 and 0 becomes
// 1. The tile is then reset from the clamped line, so its display matches what will be sent.
void ProcessReturnScreen::_setQuantity(int index, qint64 quantity)
{
    ReturnLine &line = m_lines[index];
    if (!line.isReturnable())
        return;
    line.returnQuantity = qBound<qint64>(1, quantity, line.originalQuantity);
    m_tiles.at(index)->setLine(line);
    _showTotals();
}

// Only ticked lines add their refund(). An unticked line adds nothing, whatever its quantity.
double ProcessReturnScreen::_totalRefund() const
{
    double total = 0.0;
    for (const ReturnLine &line : m_lines) {
        if (line.selected)
            total += line.refund();
    }
    return total;
}

// Needs m_sale to be set, which _processReturn checks before calling. Only ticked lines with a
// positive quantity become items, each sent with condition "new". Empty notes go out as JSON null,
// not as an empty string. The return date is today's date from Clock, in yyyy-MM-dd form.
Json ProcessReturnScreen::_buildRequest() const
{
    Json items = Json::array();
    for (const ReturnLine &line : m_lines) {
        if (!line.selected || line.returnQuantity <= 0)
            continue;
        Json item = Json::object();
        item["sale_item_id"] = line.saleItemId;
        item["product_id"] = line.productId;
        item["quantity"] = line.returnQuantity;
        item["condition"] = "new";
        items.push_back(std::move(item));
    }
    const QString notes = m_notes->text();
    Json request = Json::object();
    request["sale_id"] = json::member(*m_sale, "id");
    request["return_date"] = json::toStd(Clock::now().date().toString(QStringLiteral("yyyy-MM-dd")));
    request["reason"] = json::toStd(m_reason->currentData().toString());
    request["refund_method"] = json::toStd(m_refundMethod->currentData().toString());
    request["notes"] = notes.isEmpty() ? Json() : Json(json::toStd(notes));
    request["items"] = std::move(items);
    return request;
}

QCoro::Task<> ProcessReturnScreen::_processReturn()
{
    // A press during a submission, or with no sale chosen, does nothing.
    if (m_submitting || !m_sale)
        co_return;
    Json request = _buildRequest();
    // With no ticked line, the request is built but holds no items. The user is told, and nothing
    // is sent.
    if (request["items"].empty()) {
        SnackBar::showMessage(this, tr("Please select at least one item to return"));
        co_return;
    }
    _setSubmitting(true);
    QPointer self(this);
    // The key is taken before sending, and the outcome is reported back afterwards through
    // succeeded or failed.
    std::optional<QString> key = m_retryKey.key();
    SaleReturnNotifier &returns = m_container.read(saleReturnNotifierProvider);
    const SaleReturnNotifier::Outcome outcome = co_await returns.createReturn(std::move(request), std::move(key));
    // If the screen was destroyed while waiting, nothing more is touched, the retry key included.
    if (!self)
        co_return;
    _setSubmitting(false);
    if (outcome.created) {
        m_retryKey.succeeded();
        SnackBar::success(this, tr("Return processed successfully"));
        // The screen leaves only when the router has a page to go back to. Otherwise it stays,
        // with the button usable again.
        if (AppRouter *router = AppRouter::of(this); router && router->canPop())
            router->pop();
        co_return;
    }
    const std::exception_ptr cause = SaleReturnFailure::causeOf(outcome.failure);
    m_retryKey.failed(cause);
    // When showIfKept reports true for the failure's cause, the screen leaves just as it does on
    // success. Any other failure shows a generic message and keeps every choice for another press.
    if (KeptWrite::showIfKept(this, cause)) {
        if (AppRouter *router = AppRouter::of(this); router && router->canPop())
            router->pop();
        co_return;
    }
    SnackBar::showMessage(this, tr("Error: Bad state: The return could not be created. Please try again."));
}

// Rebuilds the rows from m_results. Each callback captures its sale by value, so the Json passed
// to _selectSale stays valid even though _selectSale clears m_results.
void ProcessReturnScreen::_showResults()
{
    clearLayout(m_resultsColumn);
    for (const Json &sale : m_results) {
        m_resultsColumn->addWidget(new SaleResultRow(sale, [this, sale] { _selectSale(sale); }));
    }
    // An empty result list hides the whole bordered area rather than showing an empty box.
    m_resultsArea->setVisible(!m_results.isEmpty());
}

// Old tiles are scheduled for deletion and the layout is emptied before new tiles go in, so the
// indexes captured by the callbacks match m_lines positions. The banner shows for any chosen sale,
// but the items, details, total and button show only when the sale has at least one line. A sale
// with no items shows the banner alone.
void ProcessReturnScreen::_showSale()
{
    for (ReturnItemTile *tile : m_tiles)
        tile->deleteLater();
    m_tiles.clear();
    clearLayout(m_tilesColumn);
    if (m_sale) {
        const Json &invoice = json::member(*m_sale, "invoice_number");
        m_bannerInvoice->setText(tr("Sale Selected: ") + (invoice.is_null() ? QString() : json::displayText(invoice)));
        m_bannerTotal->setText(tr("Total: ") + Formatters::currency(amountOf(json::member(*m_sale, "total"))));
        for (int i = 0; i < m_lines.size(); ++i) {
            auto *tile = new ReturnItemTile(m_lines.at(i),
                                            {.onToggle = [this, i](bool selected) { _toggleLine(i, selected); },
                                             .onQuantity = [this, i](qint64 quantity) { _setQuantity(i, quantity); }});
            m_tilesColumn->addWidget(tile);
            m_tiles.append(tile);
        }
    }
    const bool withLines = m_sale && !m_lines.isEmpty();
    m_banner->setVisible(m_sale.has_value());
    m_itemsCard->setVisible(withLines);
    m_detailsCard->setVisible(withLines);
    m_totalBox->setVisible(withLines);
    m_processButton->setVisible(withLines);
    // The total is refreshed even with no sale, and then reads as a currency zero.
    _showTotals();
}

void ProcessReturnScreen::_showTotals()
{
    m_totalLabel->setText(Formatters::currency(_totalRefund()));
}

void ProcessReturnScreen::_setSearching(bool searching)
{
    m_searching = searching;
    m_searchSpinner->setVisible(searching);
}

// The button's loading state mirrors m_submitting, which _processReturn uses to ignore further
// presses.
void ProcessReturnScreen::_setSubmitting(bool submitting)
{
    m_submitting = submitting;
    m_processButton->setLoading(submitting);
}
