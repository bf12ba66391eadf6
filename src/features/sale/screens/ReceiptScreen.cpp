/*
 * Shows the receipt of a finished sale, loaded through the provider container, and offers
 * printing, a PDF, a text share and a copy. The screen watches its receipt holder and rebuilds its
 * body on every change: a spinner while the first load runs, an error view with retry, or a
 * scrolling card built from the model. The print button opens a dialog whose answer picks one of
 * four actions, run as coroutines. Each action that waits checks, after the wait, that the screen
 * still exists, and failures become an error snack bar. Printing and the PDF reuse
 * ReceiptDocument's roll page; sharing and copying use its text form.
 */
#include "features/sale/screens/ReceiptScreen.h"

#include "core/routing/AppRouter.h"
#include "core/services/FileSaver.h"
#include "core/services/Printing.h"
#include "core/services/UrlOpener.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Formatters.h"
#include "core/utils/HapticsUtil.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/ProgressIndicator.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/WidgetKit.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/sale/screens/ReceiptDocument.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSaveFile>
#include <QScrollArea>
#include <QSettings>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// How long success snack bars stay on screen, in milliseconds.
constexpr int confirmationMs = 2000;
constexpr QColor labelColor = AppColors::grey600;
constexpr QColor valueColor = AppColors::grey900;
constexpr QColor moneyGreen = AppColors::systemGreen;
constexpr QColor totalOrange = AppColors::primary;

// The failure's own text, as the receipt load words it.
QString ownText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return {};
    }
}

// Only presence is tested, so a phone or customer name that is present but empty still gets its
// row on screen.
bool hasValue(const std::optional<QString> &value)
{
    return value.has_value();
}

// A one-pixel strip in the divider colour; WA_StyledBackground lets the style sheet paint a plain
// QWidget.
QWidget *divider(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::cssColor(AppColors::divider)));
    return line;
}

// A row of the card: label at the left, value at the right.
QHBoxLayout *row(QLabel *label, QLabel *value)
{
    // The label takes the stretch, which pushes the value to the right edge of the row.
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, 2, 0, 2);
    layout->addWidget(label, 1);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(value);
    return layout;
}

QHBoxLayout *infoRow(const QString &label, const QString &value, QWidget *parent)
{
    // The label is made before its value so the card's children read in screen order.
    QLabel *labelText = WidgetKit::textLabel(label, AppTypography::bodySmall().font(), labelColor, parent);
    return row(labelText, WidgetKit::textLabel(value, AppTypography::bodyMedium().withWeight(600).font(), valueColor, parent));
}

// Emphasised rows use a bold large title font on both sides. The colour applies only to the value;
// the label always uses the value colour.
QHBoxLayout *totalRow(const QString &label, const QString &value, QWidget *parent,
                      const QColor &color = valueColor, bool emphasised = false)
{
    const QFont labelFont = emphasised ? AppTypography::titleLarge().withWeight(700).font() : AppTypography::bodyMedium().font();
    const QFont valueFont = emphasised ? AppTypography::titleLarge().withWeight(700).font()
                                       : AppTypography::bodyMedium().withWeight(600).font();
    QLabel *labelText = WidgetKit::textLabel(label, labelFont, valueColor, parent);
    return row(labelText, WidgetKit::textLabel(value, valueFont, color, parent));
}

QLabel *centred(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = WidgetKit::textLabel(text, font, color, parent);
    label->setAlignment(Qt::AlignCenter);
    // Word wrap lets long shop names, addresses and footer lines break within the card's column
    // instead of widening it.
    label->setWordWrap(true);
    return label;
}

// One sale line: the name and the line total, then quantity times unit price, then a green
// discount line only when the discount is above zero. The name wraps so that long names keep the
// total at the right.
QWidget *itemBlock(const SaleItemModel &item, QWidget *parent)
{
    auto *block = new QWidget(parent);
    block->setObjectName(QStringLiteral("receiptItem"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(2);
    auto *name = WidgetKit::textLabel(item.productName, AppTypography::bodyMedium().font(), valueColor, block);
    name->setWordWrap(true);
    column->addLayout(row(name, WidgetKit::textLabel(Formatters::currency(item.total),
                                                     AppTypography::bodyMedium().withWeight(600).font(), valueColor,
                                                     block)));
    column->addWidget(WidgetKit::textLabel(
        QString::number(item.quantity) + QStringLiteral(" x ") + Formatters::currency(item.unitPrice),
        AppTypography::bodySmall().font(), labelColor, block));
    if (item.discountAmount > 0)
        column->addWidget(WidgetKit::textLabel(QStringLiteral("Discount: -") + Formatters::currency(item.discountAmount),
                                               AppTypography::bodySmall().font(), moneyGreen, block));
    return block;
}

struct PrintOption
{
    const char *icon;
    const char *title;
    const char *subtitle;
};

// The order here sets each entry's answer, 1 to 4 from first to last, and the switch in
// _showPrintOptions depends on it; Cancel answers 0.
constexpr PrintOption printOptions[] = {
    {"receipt_long", "Print Receipt", "Print on thermal printer"},
    {"picture_as_pdf", "Save & Share PDF", "Generate and share PDF"},
    {"share", "Share as Text", "Share receipt as text"},
    {"content_copy", "Copy to Clipboard", "Copy receipt text"},
};

// One entry of the print options: icon, title and subtitle, pressed as a whole.
QToolButton *optionEntry(const PrintOption &option, QWidget *parent)
{
    auto *entry = new QToolButton(parent);
    entry->setObjectName(QStringLiteral("printOption"));
    entry->setAccessibleName(QString::fromUtf8(option.title));
    entry->setCursor(Qt::PointingHandCursor);
    entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The fixed vertical policy and 56-pixel minimum height keep each two-line entry the same
    // height in the dialog.
    entry->setMinimumHeight(56);
    entry->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 8px; background: transparent; }"
                                        "QToolButton:hover { background: %1; }")
                             .arg(AppTheme::cssColor(AppColors::grey100)));
    auto *layout = new QHBoxLayout(entry);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(16);
    layout->addWidget(WidgetKit::iconLabel(QString::fromUtf8(option.icon), totalOrange, 24, IconStyle::outlined, entry));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(WidgetKit::textLabel(QString::fromUtf8(option.title), AppTypography::bodyLarge().font(), valueColor, entry));
    texts->addWidget(WidgetKit::textLabel(QString::fromUtf8(option.subtitle), AppTypography::bodySmall().font(), labelColor, entry));
    layout->addLayout(texts, 1);
    // The labels let mouse events through, so a press anywhere on the entry reaches the button.
    for (QLabel *label : entry->findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return entry;
}

} // namespace

// The receipt holder is read once, by id, at construction. Its changed signal rebuilds the body,
// and the first _render runs here so the screen never starts without a body.
ReceiptScreen::ReceiptScreen(QString id, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_id(std::move(id)), m_receipt(container.read(receiptProvider, m_id))
{
    setObjectName(QStringLiteral("receiptScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#receiptScreen { background: %1; }").arg(AppTheme::cssColor(AppTheme::pageBackground)));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The back button is restyled as a close button; it and New Sale both go to the sale route.
    m_appBar = new AppBar({.title = QStringLiteral("Receipt"), .onBack = [this] { _goToSale(); }}, this);
    m_appBar->backButton()->setObjectName(QStringLiteral("closeButton"));
    m_appBar->backButton()->setToolTip(QStringLiteral("Close"));
    m_appBar->backButton()->setIcon(AppIcons::icon(QStringLiteral("close"), AppColors::textPrimary));
    m_copy = m_appBar->addAction(QStringLiteral("content_copy"), QStringLiteral("Copy Receipt"),
                                 [this] { _copyLoadedReceipt(); });
    m_copy->setObjectName(QStringLiteral("copyButton"));
    m_layout->addWidget(m_appBar);
    // The connection is made before the first render, so a change that arrives later always
    // reaches _render.
    connect(&m_receipt, &ProviderHolder::changed, this, &ReceiptScreen::_render);
    _render();
}

PrintDocument ReceiptScreen::_generateReceiptPdf(const ReceiptModel &receipt)
{
    return ReceiptDocument::roll(receipt);
}

QString ReceiptScreen::_formatReceiptAsText(const ReceiptModel &receipt)
{
    return ReceiptDocument::text(receipt);
}

void ReceiptScreen::_render()
{
    // Retry re-renders from inside the old view's click, so that view goes later.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    const AsyncValue<ReceiptModel> &value = m_receipt.value();
    // A reload that still holds an earlier receipt keeps showing it; only a load with no value yet
    // shows the spinner.
    if (value.isLoading() && !value.hasValue()) {
        m_body = ProgressIndicator::centred(this);
    } else if (value.hasError()) {
        auto *error = new ErrorView({.title = QStringLiteral("Failed to load receipt"),
                                     .message = ownText(value.error()),
                                     .onRetry = [this] { m_receipt.invalidate(); }},
                                    this);
        error->setObjectName(QStringLiteral("receiptError"));
        m_body = error;
    } else {
        m_body = _buildReceipt(value.value());
    }
    // Stretch 1 lets the body fill all the space below the app bar.
    m_layout->addWidget(m_body, 1);
    m_body->show();
}

QWidget *ReceiptScreen::_buildReceipt(const ReceiptModel &receipt)
{
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("receiptView"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content has no parent until setWidget hands it to the scroll area at the end.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("receiptContent"));
    content->setStyleSheet(QStringLiteral("#receiptContent { background: transparent; }"));
    auto *outer = new QHBoxLayout(content);
    auto *columnWidget = new QWidget(content);
    // Caps the receipt column at 480 pixels in wide windows.
    columnWidget->setMaximumWidth(480);
    outer->addWidget(columnWidget);
    auto *column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(16, 24, 16, 24);
    column->setSpacing(16);

    auto *badge = WidgetKit::iconLabel(QStringLiteral("check"), Qt::white, 48, IconStyle::filled, columnWidget);
    badge->setFixedSize(80, 80);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 40px;").arg(AppTheme::cssColor(moneyGreen)));
    column->addWidget(badge, 0, Qt::AlignHCenter);
    column->addWidget(centred(QStringLiteral("Payment Successful!"), AppTypography::headlineSmall().withWeight(700).font(),
                              valueColor, columnWidget));
    column->addWidget(_buildCard(receipt));

    // A copy captured by value, so a later press prints the receipt as it was built, even if the
    // holder has reloaded since.
    const ReceiptModel shown = receipt;
    auto *print = new CustomButton({.text = QStringLiteral("Print Receipt"),
                                    .onPressed = [this, shown] {
                                        HapticsUtil::medium();
                                        _showPrintOptions(shown);
                                    },
                                    .variant = ButtonVariant::primary,
                                    .size = ButtonSize::large,
                                    .icon = QStringLiteral("print"),
                                    .isFullWidth = true},
                                   columnWidget);
    print->setObjectName(QStringLiteral("printButton"));
    column->addWidget(print);
    auto *next = new CustomButton({.text = QStringLiteral("New Sale"),
                                   .onPressed = [this] { _goToSale(); },
                                   .variant = ButtonVariant::secondary,
                                   .size = ButtonSize::large,
                                   .icon = QStringLiteral("add_shopping_cart"),
                                   .isFullWidth = true},
                                  columnWidget);
    next->setObjectName(QStringLiteral("newSaleButton"));
    column->addWidget(next);
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

QWidget *ReceiptScreen::_buildCard(const ReceiptModel &receipt)
{
    // Parentless here; the caller's layout reparents it when it is added.
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("receiptCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#receiptCard { background: white; border-radius: 12px; }"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(6);

    column->addWidget(centred(receipt.shopName.toUpper(), AppTypography::titleLarge().withWeight(700).font(), valueColor, card));
    column->addWidget(centred(receipt.shopAddress, AppTypography::bodySmall().font(), labelColor, card));
    if (hasValue(receipt.shopPhone))
        column->addWidget(centred(QStringLiteral("Tel: ") + *receipt.shopPhone, AppTypography::bodySmall().font(), labelColor, card));
    column->addWidget(divider(card));
    column->addLayout(infoRow(QStringLiteral("Receipt No:"), receipt.receiptNumber, card));
    column->addLayout(infoRow(QStringLiteral("Date:"), Formatters::dateTime(receipt.saleDate), card));
    column->addLayout(infoRow(QStringLiteral("Cashier:"), receipt.cashierName, card));
    if (hasValue(receipt.customerName))
        column->addLayout(infoRow(QStringLiteral("Customer:"), *receipt.customerName, card));
    column->addWidget(divider(card));
    column->addWidget(WidgetKit::textLabel(QStringLiteral("Items"), AppTypography::titleSmall().withWeight(700).font(), valueColor, card));
    for (const SaleItemModel &item : receipt.items)
        column->addWidget(itemBlock(item, card));
    column->addWidget(divider(card));
    column->addLayout(totalRow(QStringLiteral("Subtotal:"), Formatters::currency(receipt.subtotal), card));
    if (receipt.totalDiscount > 0)
        column->addLayout(totalRow(QStringLiteral("Discount:"), QStringLiteral("-") + Formatters::currency(receipt.totalDiscount),
                                   card, moneyGreen));
    if (receipt.taxAmount > 0)
        column->addLayout(totalRow(QStringLiteral("Tax:"), Formatters::currency(receipt.taxAmount), card));
    column->addWidget(divider(card));
    column->addLayout(totalRow(QStringLiteral("TOTAL:"), Formatters::currency(receipt.total), card, totalOrange, true));
    column->addWidget(divider(card));
    column->addLayout(infoRow(QStringLiteral("Payment Method:"), receipt.paymentMethod.displayName(), card));
    column->addLayout(infoRow(QStringLiteral("Amount Paid:"), Formatters::currency(receipt.amountPaid), card));
    if (receipt.change > 0)
        column->addLayout(totalRow(QStringLiteral("Change:"), Formatters::currency(receipt.change), card, moneyGreen));
    // Absent or blank notes add no row; others are trimmed before they are shown.
    if (const QString notes = receipt.notes.value_or(QString()).trimmed(); !notes.isEmpty())
        column->addLayout(infoRow(QStringLiteral("Note:"), notes, card));
    // A present footer message is shown as given, line feeds included, even when empty; otherwise
    // two default lines are shown.
    const QString footer = receipt.footerMessage.value_or(
        QStringLiteral("Thank you for your patronage!\nPowered by Tesoka POS"));
    auto *footerLabel = centred(footer, AppTypography::bodySmall().font(), labelColor, card);
    footerLabel->setObjectName(QStringLiteral("receiptFooter"));
    column->addSpacing(8);
    column->addWidget(footerLabel);
    return card;
}

void ReceiptScreen::_copyLoadedReceipt()
{
    HapticsUtil::light();
    const AsyncValue<ReceiptModel> &value = m_receipt.value();
    // Copies only a settled, loaded receipt. During a reload or after a failure, the button gives
    // only the haptic.
    if (value.isLoading() || value.hasError() || !value.hasValue())
        return;
    _copyToClipboard(value.value());
}

void ReceiptScreen::_copyToClipboard(const ReceiptModel &receipt)
{
    // Uses the same text as the text share, so a pasted receipt matches a shared one.
    QApplication::clipboard()->setText(_formatReceiptAsText(receipt));
    SnackBar::success(this, QStringLiteral("Receipt copied to clipboard"), confirmationMs);
}

// The receipt is taken by value, so the coroutine owns its own copy across the suspension.
QCoro::Task<> ReceiptScreen::_showPrintOptions(ReceiptModel receipt)
{
    QPointer<ReceiptScreen> self(this);
    auto *dialog = new AppDialog(this, {.title = QStringLiteral("Print Receipt"), .icon = QStringLiteral("print")});
    dialog->body()->addWidget(WidgetKit::textLabel(QStringLiteral("Select print option:"),
                                                   AppTypography::bodyMedium().withWeight(600).font(), valueColor,
                                                   dialog->panel()));
    int index = 0;
    for (const PrintOption &option : printOptions) {
        QToolButton *entry = optionEntry(option, dialog->panel());
        // Each entry closes the dialog with its 1-based position in printOptions.
        connect(entry, &QToolButton::clicked, dialog, [dialog, answer = ++index] { dialog->done(answer); });
        dialog->body()->addWidget(entry);
    }
    dialog->addAction(QStringLiteral("Cancel"), 0);
    dialog->open();
    const int answer = co_await dialog->answer();
    // The screen may be destroyed while the dialog waits; the guarded pointer then ends the
    // coroutine before it touches any member.
    if (!self)
        co_return;
    switch (answer) {
    case 1:
        co_await _printToThermalPrinter(std::move(receipt));
        break;
    case 2:
        co_await _saveAsPdf(std::move(receipt));
        break;
    case 3:
        co_await _shareAsText(std::move(receipt));
        break;
    case 4:
        _copyToClipboard(receipt);
        break;
    // Cancel, which answers 0, and any other answer do nothing.
    default:
        break;
    }
}

QCoro::Task<> ReceiptScreen::_printToThermalPrinter(ReceiptModel receipt)
{
    QPointer<ReceiptScreen> self(this);
    HapticsUtil::light();
    try {
        // An unset setting reads as an empty string, which paperFor treats as the 80 mm roll.
        const QString paper = QSettings().value(QStringLiteral("receipt_paper_size")).toString();
        PrintDocument document = _generateReceiptPdf(receipt);
        // The page stays 80 mm wide for the layout; paperSize carries the paper chosen for the
        // job.
        document.paperSize = ReceiptDocument::paperFor(paper, document);
        const Printing::Outcome outcome = co_await Printing::instance().print(this, std::move(document));
        // Only the printed outcome is confirmed; any other outcome ends without a message.
        if (self && outcome == Printing::Outcome::printed) {
            HapticsUtil::success();
            SnackBar::success(this, QStringLiteral("Receipt sent to printer"), confirmationMs);
        }
    } catch (...) {
        // Failures in building or printing land here, and they are reported only while the screen
        // still exists.
        if (self)
            _reportFailure(QStringLiteral("Print failed: "), std::current_exception());
    }
}

QCoro::Task<> ReceiptScreen::_saveAsPdf(ReceiptModel receipt)
{
    QPointer<ReceiptScreen> self(this);
    HapticsUtil::light();
    try {
        // The document is built before the dialog opens, from the copy this coroutine owns.
        const PrintDocument document = _generateReceiptPdf(receipt);
        // Named, not built in place: GCC 12 frees an aggregate's strings twice inside a co_await.
        const FileSaver::Options options{.title = QStringLiteral("Save Receipt"),
                                         .fileName = ReceiptDocument::pdfFileName(receipt.receiptNumber),
                                         .filterName = QStringLiteral("PDF documents"),
                                         .extension = QStringLiteral("pdf")};
        const std::optional<QString> path = co_await FileSaver::instance().chooseSavePath(this, options);
        // A cancelled dialog gives no path and ends quietly, as does a screen destroyed during the
        // wait.
        if (!self || !path)
            co_return;
        HapticsUtil::success();
        const QByteArray bytes = document.toPdf();
        // An empty PDF counts as a failure and is reported through the catch below.
        if (bytes.isEmpty())
            throw std::runtime_error("The PDF could not be written");
        QSaveFile file(*path);
        // QSaveFile replaces the target only on commit, so a failed write leaves any existing file
        // as it was. An open failure, a short write or a failed commit becomes an exception that
        // carries the file's error text.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw std::runtime_error(file.errorString().toStdString());
    } catch (...) {
        if (self)
            _reportFailure(QStringLiteral("PDF generation failed: "), std::current_exception());
    }
}

QCoro::Task<> ReceiptScreen::_shareAsText(ReceiptModel receipt)
{
    HapticsUtil::light();
    try {
        const QString subject = QStringLiteral("Receipt ") + receipt.receiptNumber;
        // Subject and body are percent-encoded, so the line feeds and symbols of the text receipt
        // survive inside the mailto link, which is then parsed strictly.
        const QByteArray link = "mailto:?subject=" + QUrl::toPercentEncoding(subject) +
                                "&body=" + QUrl::toPercentEncoding(_formatReceiptAsText(receipt));
        // A link that no application opens becomes an exception and is reported as a share
        // failure.
        if (!UrlOpener::instance().openIfPossible(QUrl::fromEncoded(link, QUrl::StrictMode)))
            throw std::runtime_error("No e-mail application could be opened");
        HapticsUtil::success();
    } catch (...) {
        _reportFailure(QStringLiteral("Share failed: "), std::current_exception());
    }
    // co_return makes this a coroutine even though nothing is awaited, so it matches the task type
    // of the other actions.
    co_return;
}

// Gives an error haptic, then shows the prefix followed by the message getErrorMessage derives
// from the failure.
void ReceiptScreen::_reportFailure(const QString &prefix, std::exception_ptr failure)
{
    HapticsUtil::error();
    SnackBar::error(this, prefix + getErrorMessage(failure));
}

void ReceiptScreen::_goToSale()
{
    // Without a router above this widget, nothing happens.
    if (AppRouter *router = AppRouter::of(this))
        router->go(QStringLiteral("/sale"));
}
