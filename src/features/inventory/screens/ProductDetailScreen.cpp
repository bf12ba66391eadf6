/*
 * Shows one product as a scrolling sheet: an image header, the name and code tags, then stock,
 * pricing, classification, optional additional-information and timestamp cards. The product comes
 * from the holder that freshProduct picks. Each changed signal makes _render destroy the previous
 * body and toolbar and build new ones for the loading, failed or loaded value. The toolbar is a
 * child of the screen rather than of the scrolled content, so _placeToolbar keeps it across the
 * viewport top and restyles it from the scroll position. Its actions open the receive-stock and
 * edit routes and the printable QR label dialog. For users with inventory access, they also
 * confirm and run a deletion that updates the shared catalogue holders before the sheet is left.
 */
#include "features/inventory/screens/ProductDetailScreen.h"

#include "core/routing/AppRouter.h"
#include "core/services/Printing.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/NetworkImage.h"
#include "core/widgets/ProgressIndicator.h"
#include "core/widgets/QrCodeView.h"
#include "core/widgets/SnackBar.h"
#include "features/auth/providers/AuthProviders.h"
#include "features/inventory/screens/ProductQrLabel.h"
#include "features/inventory/screens/ProductScreenParts.h"
#include "features/shared/providers/CatalogueProviders.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace product_screens;

namespace {

// The image header's fixed height. With the 56 px toolbar, it sets the scroll offset (300 - 56 =
// 244) at which the toolbar turns solid.
constexpr int headerHeight = 300;
constexpr int toolbarHeight = 56;

// A value of an information row: one line, cut with an ellipsis when it does
// not fit; text() keeps the whole value.
class InfoValue : public QLabel
{
public:
    // The colour is stored separately because paintEvent draws the text with m_color itself. The
    // palette is set as well, but the custom painting does not read it.
    InfoValue(const QString &text, const QColor &color, QWidget *parent) : QLabel(text, parent), m_color(color)
    {
        setTextFormat(Qt::PlainText);
        setFont(AppTypography::bodyMedium().withWeight(600));
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, color);
        setPalette(palette);
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A 40 px floor lets the row squeeze a long value down to a few characters plus an
        // ellipsis, without letting it vanish.
        setMinimumWidth(40);
    }

    QColor color() const { return m_color; }

    // The width hint is capped at 360 px so a long value cannot crowd out its caption. A value
    // that needs 500 px hints 360 and is elided when painted.
    QSize sizeHint() const override
    {
        const QSize full = QLabel::sizeHint();
        return {std::min(full.width(), 360), full.height()};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(m_color);
        painter.setFont(font());
        const QRect area = contentsRect();
        // The elision is computed on every paint from the current contents width, so text() keeps
        // the full value while only the drawn copy is cut.
        painter.drawText(area, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    }

private:
    QColor m_color;
};

enum class StockLevel { outOfStock, low, inStock };

// Zero or negative quantity is out of stock; otherwise at or below the alert level is low. With an
// alert of 5, quantity 5 is low and 6 is in stock. With an alert of 0, any positive quantity is in
// stock.
StockLevel stockLevelOf(const ProductModel &product)
{
    if (product.quantity < 1)
        return StockLevel::outOfStock;
    if (product.quantity <= product.lowStockAlert)
        return StockLevel::low;
    return StockLevel::inStock;
}

// inStock leaves the switch and uses the return below it, so every path returns a colour.
QColor stockColor(StockLevel level)
{
    switch (level) {
    case StockLevel::outOfStock:
        return red;
    case StockLevel::low:
        return yellow;
    case StockLevel::inStock:
        break;
    }
    return green;
}

// The same switch shape as stockColor: inStock falls through to the final return.
QString stockText(StockLevel level)
{
    switch (level) {
    case StockLevel::outOfStock:
        return QStringLiteral("Out of Stock");
    case StockLevel::low:
        return QStringLiteral("Low Stock");
    case StockLevel::inStock:
        break;
    }
    return QStringLiteral("In Stock");
}

QString unitOf(const ProductModel &product)
{
    // Products without a unit symbol are shown in "pcs".
    return product.unitSymbol.value_or(QStringLiteral("pcs"));
}

// A small rounded tag with an icon and a text.
QWidget *tag(const QString &icon, const QString &text, const QColor &color, const QColor &background, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setAttribute(Qt::WA_StyledBackground);
    // The ".QWidget" selector matches only the plain box, not its QLabel children, so the labels
    // do not get their own background or rounding.
    box->setStyleSheet(QStringLiteral(".QWidget { background: %1; border-radius: 8px; }").arg(AppTheme::cssColor(background)));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 6, 12, 6);
    row->setSpacing(6);
    // An empty icon name gives a text-only tag, as the INACTIVE tag uses.
    if (!icon.isEmpty()) {
        auto *glyph = new QLabel(box);
        glyph->setPixmap(AppIcons::pixmap(icon, color, 16, IconStyle::filled, box->devicePixelRatioF()));
        row->addWidget(glyph);
    }
    QLabel *label = product_screens::text(text, AppTypography::labelLarge().withWeight(600), color, box);
    label->setObjectName(QStringLiteral("tagText"));
    // Selectable, so a product code or barcode can be copied from the tag.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(label);
    return box;
}

QToolButton *actionButton(const QString &icon, const QString &tooltip, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tooltip);
    button->setIcon(AppIcons::icon(icon, nearBlack));
    button->setIconSize(QSize(22, 22));
    button->setFixedSize(40, 40);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { background: rgba(255, 255, 255, 230); border: none;"
                                         " border-radius: 20px; }"
                                         "QToolButton:hover { background: white; }"));
    return button;
}

// The modal progress of a deletion: a spinner on a small white card that
// neither a click outside nor Escape closes.
ModalOverlay *deletionProgress(QWidget *context)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("progressCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#progressCard { background: white; border-radius: 16px; }"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(32, 32, 32, 32);
    column->addWidget(new ProgressIndicator(40, {}, card), 0, Qt::AlignCenter);
    auto *overlay = new ModalOverlay(context, card);
    overlay->setBarrierDismissible(false);
    overlay->setEscapeDismissible(false);
    overlay->setPanelWidth(104);
    overlay->open();
    return overlay;
}

} // namespace

ProductDetailScreen::ProductDetailScreen(QString id, ProviderContainer &container, CurrentUser currentUser,
                                         QWidget *parent)
    : QWidget(parent),
      m_id(std::move(id)),
      m_container(container),
      m_currentUser(currentUser ? std::move(currentUser)
                                : CurrentUser([&container] { return container.read(authProvider).state().user(); })),
      m_product(product_screens::freshProduct(container, m_id))
{
    setObjectName(QStringLiteral("productDetailScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#productDetailScreen { background: %1; }").arg(AppTheme::cssColor(AppTheme::pageBackground)));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Connected before the first render, so any change after construction rebuilds the sheet.
    connect(&m_product, &ProviderHolder::changed, this, &ProductDetailScreen::_render);
    _render();
}

// Called on construction and on every product change. Deleting null on the first call does
// nothing.
void ProductDetailScreen::_render()
{
    delete m_body;
    delete m_toolbar;
    const AsyncValue<ProductModel> &value = m_product.value();
    // The spinner shows only while nothing has loaded yet. A reload that still carries an earlier
    // product falls through and rebuilds from that product, unless the holder reports an error.
    if (value.isLoading() && !value.hasValue())
        m_body = ProgressIndicator::centred(this);
    else if (value.hasError())
        m_body = loadFailedView(value.error(), this);
    else
        m_body = _buildProductDetail(value.value());
    m_layout->addWidget(m_body);
    // Only _buildProductDetail sets a new toolbar. It is shown, raised above the new body and
    // placed at once, because it floats outside any layout.
    if (m_toolbar) {
        m_toolbar->show();
        m_toolbar->raise();
        _placeToolbar();
    }
}

QWidget *ProductDetailScreen::_buildProductDetail(const ProductModel &product)
{
    // Apart from returning the sheet, this sets m_scroll and m_toolbar, which _render and
    // _placeToolbar depend on.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("productSheet"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("sheetContent"));
    content->setAttribute(Qt::WA_StyledBackground);
    content->setStyleSheet(QStringLiteral("#sheetContent { background: %1; }").arg(AppTheme::cssColor(AppTheme::pageBackground)));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_buildHeader(product));

    auto *details = new QWidget(content);
    // Details are capped at 960 px. The stretches on both sides centre them when the window is
    // wider.
    details->setMaximumWidth(960);
    auto *rows = new QVBoxLayout(details);
    rows->setContentsMargins(24, 20, 24, 0);
    rows->setSpacing(12);
    rows->addWidget(_buildTitle(product));
    rows->addWidget(_buildTags(product));
    // The Description section appears only when the product has a non-empty description.
    if (product.description && !product.description->isEmpty()) {
        rows->addSpacing(8);
        rows->addWidget(_buildSectionTitle(QStringLiteral("Description")));
        QLabel *description = text(*product.description, AppTypography::bodyMedium(), nearBlack, details);
        description->setObjectName(QStringLiteral("description"));
        description->setWordWrap(true);
        rows->addWidget(description);
    }
    rows->addSpacing(8);
    rows->addWidget(_buildSectionTitle(QStringLiteral("Stock Information")));
    rows->addWidget(_buildStockCard(product));
    rows->addSpacing(8);
    rows->addWidget(_buildSectionTitle(QStringLiteral("Pricing Information")));
    rows->addWidget(_buildPricingCard(product));
    rows->addSpacing(8);
    rows->addWidget(_buildSectionTitle(QStringLiteral("Classification")));
    rows->addWidget(_buildInfoCard({
        _buildInfoRow(QStringLiteral("category"), QStringLiteral("Category"),
                      product.categoryName.value_or(QStringLiteral("Not Set"))),
        _buildInfoRow(QStringLiteral("straighten"), QStringLiteral("Unit of Measure"), unitOf(product)),
    }));
    // The section is skipped entirely when there is neither an expiry date nor notes.
    if (QWidget *additional = _buildAdditionalInformation(product)) {
        rows->addSpacing(8);
        rows->addWidget(additional);
    }
    rows->addSpacing(8);
    rows->addWidget(_buildInfoCard({
        _buildInfoRow(QStringLiteral("access_time"), QStringLiteral("Created"), Formatters::dateTime(product.createdAt)),
        _buildInfoRow(QStringLiteral("update"), QStringLiteral("Last Updated"), Formatters::dateTime(product.updatedAt)),
    }));
    rows->addSpacing(100);
    details->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *centred = new QHBoxLayout;
    centred->addStretch();
    centred->addWidget(details, 100);
    centred->addStretch();
    column->addLayout(centred);
    column->addStretch();
    m_scroll->setWidget(content);

    m_toolbar = _buildToolbar(product);
    // Every scroll step re-places the toolbar, so its background changes as the image passes under
    // it.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { _placeToolbar(); });
    // The bar appears once the content is laid out, narrowing the viewport
    // without resizing the screen; queued, so that the viewport has its width.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { _placeToolbar(); },
            Qt::QueuedConnection);
    return m_scroll;
}

QWidget *ProductDetailScreen::_buildHeader(const ProductModel &product)
{
    QWidget *image = _buildProductImage(product);
    image->setFixedHeight(headerHeight);
    return image;
}

// Without an imageUrl, an empty URL is set, and the image is left to its placeholder settings.
QWidget *ProductDetailScreen::_buildProductImage(const ProductModel &product)
{
    auto *image = new NetworkImage({AppColors::systemGray5, QStringLiteral("inventory_2"), AppColors::grey500, 96});
    image->setObjectName(QStringLiteral("productImage"));
    image->setUrl(product.imageUrl.value_or(QString()));
    return image;
}

QWidget *ProductDetailScreen::_buildToolbar(const ProductModel &product)
{
    // Parented to the screen, not the scroll content, so it stays at the top while the sheet
    // scrolls beneath it.
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("sheetToolbar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    QToolButton *back = actionButton(QStringLiteral("arrow_back"), QStringLiteral("Back"), QStringLiteral("backAction"), bar);
    connect(back, &QToolButton::clicked, this, [this] { leave(this); });
    row->addWidget(back);
    row->addStretch();

    QToolButton *receive = actionButton(QStringLiteral("add_box"), QStringLiteral("Receive Stock"),
                                        QStringLiteral("receiveStockAction"), bar);
    connect(receive, &QToolButton::clicked, this, [this] {
        // With no router above this widget, the button does nothing.
        if (AppRouter *router = AppRouter::of(this))
            router->push(Location::withIds(QStringLiteral("/inventory/receive/:id"), {m_id}));
    });
    row->addWidget(receive);
    QToolButton *label = actionButton(QStringLiteral("qr_code"), QStringLiteral("QR Code Label"),
                                      QStringLiteral("qrLabelAction"), bar);
    // Captures the product as it was at this render; the toolbar is rebuilt with each new value.
    connect(label, &QToolButton::clicked, this, [this, product] { _showQrLabel(product); });
    row->addWidget(label);
    QToolButton *edit = actionButton(QStringLiteral("edit"), QStringLiteral("Edit Product"),
                                     QStringLiteral("editProductAction"), bar);
    connect(edit, &QToolButton::clicked, this, [this] {
        if (AppRouter *router = AppRouter::of(this))
            router->push(Location::withIds(QStringLiteral("/inventory/edit/:id"), {m_id}));
    });
    row->addWidget(edit);
    // The Delete button is added only when a user is signed in and that user can access inventory.
    const std::optional<UserModel> user = m_currentUser ? m_currentUser() : std::nullopt;
    if (user && user->canAccessInventory()) {
        QToolButton *remove = actionButton(QStringLiteral("delete"), QStringLiteral("Delete Product"),
                                           QStringLiteral("deleteProductAction"), bar);
        // Replaces the near-black icon that actionButton set with a red one.
        remove->setIcon(AppIcons::icon(QStringLiteral("delete"), red));
        connect(remove, &QToolButton::clicked, this, [this, product] { _showDeleteConfirmation(product); });
        row->addWidget(remove);
    }
    return bar;
}

void ProductDetailScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Keeps the floating toolbar's width matched to the viewport after the screen is resized.
    _placeToolbar();
}

// The toolbar floats over the image and stays pinned at the top; once the
// image has scrolled away it gets a solid background.
void ProductDetailScreen::_placeToolbar()
{
    // Does nothing until a product sheet has been built, as while the spinner or the error view is
    // shown.
    if (!m_toolbar || !m_scroll)
        return;
    // Spans the viewport rather than the whole screen, so the toolbar does not cover the vertical
    // scroll bar.
    m_toolbar->setGeometry(0, 0, m_scroll->viewport()->width(), toolbarHeight);
    // Collapsed from offset 244 on, which is the point where the image bottom reaches the toolbar
    // bottom.
    const bool collapsed = m_scroll->verticalScrollBar()->value() >= headerHeight - toolbarHeight;
    m_toolbar->setStyleSheet(collapsed ? QStringLiteral("#sheetToolbar { background: white; border-bottom: 1px solid %1; }")
                                             .arg(AppTheme::cssColor(lightBorder))
                                       : QStringLiteral("#sheetToolbar { background: transparent; }"));
    // Raised again because widgets created later, such as a new body, would otherwise paint over
    // it.
    m_toolbar->raise();
}

QWidget *ProductDetailScreen::_buildTitle(const ProductModel &product)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    QLabel *name = text(product.name, AppTypography::headlineSmall().withWeight(700), nearBlack, box);
    name->setObjectName(QStringLiteral("productName"));
    name->setWordWrap(true);
    row->addWidget(name, 1);
    // Inactive products get a grey INACTIVE tag beside the name.
    if (!product.isActive) {
        QWidget *inactive = tag({}, QStringLiteral("INACTIVE"), Qt::white, AppColors::systemGray, box);
        inactive->setObjectName(QStringLiteral("inactiveTag"));
        row->addWidget(inactive, 0, Qt::AlignVCenter);
    }
    return box;
}

QWidget *ProductDetailScreen::_buildTags(const ProductModel &product)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    QWidget *code = tag(QStringLiteral("qr_code"), product.productCode, orange, AppColors::systemOrange10, box);
    code->setObjectName(QStringLiteral("productCodeTag"));
    row->addWidget(code);
    // The barcode tag is shown only when the product has a barcode.
    if (product.barcode) {
        QWidget *barcode = tag(QStringLiteral("view_week"), *product.barcode, AppColors::systemBlue,
                               AppColors::systemBlue10, box);
        barcode->setObjectName(QStringLiteral("barcodeTag"));
        row->addWidget(barcode);
    }
    row->addStretch();
    return box;
}

QLabel *ProductDetailScreen::_buildSectionTitle(const QString &title)
{
    // Created without a parent; the layout that receives it takes ownership.
    return sectionTitle(title, nullptr);
}

QWidget *ProductDetailScreen::_buildInfoCard(const QList<QWidget *> &rows)
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("infoCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#infoCard { background: white; border: 1px solid %1; border-radius: 12px; }")
                            .arg(AppTheme::cssColor(lightBorder)));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 8, 16, 8);
    // No spacing between rows, since each row brings its own 10 px top and bottom margins.
    column->setSpacing(0);
    for (QWidget *row : rows)
        column->addWidget(row);
    return card;
}

QWidget *ProductDetailScreen::_buildInfoRow(const QString &icon, const QString &label, const QString &value,
                                            std::optional<QColor> valueColor)
{
    auto *box = new QWidget;
    // Names carry the caption, for example "infoRow:Cost Price" and "value:Cost Price", so a row
    // can be looked up by its label.
    box->setObjectName(QStringLiteral("infoRow:") + label);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(12);
    auto *glyph = new QLabel(box);
    glyph->setPixmap(AppIcons::pixmap(icon, grey, 20, IconStyle::filled, devicePixelRatioF()));
    row->addWidget(glyph);
    QLabel *caption = text(label, AppTypography::bodyMedium(), grey, box);
    row->addWidget(caption, 1);
    auto *shown = new InfoValue(value, valueColor.value_or(nearBlack), box);
    shown->setObjectName(QStringLiteral("value:") + label);
    row->addWidget(shown);
    return box;
}

QWidget *ProductDetailScreen::_buildStockCard(const ProductModel &product)
{
    const StockLevel level = stockLevelOf(product);
    // Built with a leading space, so values read like "12 kg".
    const QString unit = QLatin1Char(' ') + unitOf(product);
    QList<QWidget *> rows{_buildInfoRow(QStringLiteral("inventory_2"), QStringLiteral("Current Stock"),
                                        QString::number(product.quantity) + unit, stockColor(level))};
    // The alert row is omitted when the alert level is 0 or less.
    if (product.lowStockAlert > 0)
        rows << _buildInfoRow(QStringLiteral("warning_amber"), QStringLiteral("Low Stock Alert"),
                              QString::number(product.lowStockAlert) + unit);
    rows << _buildInfoRow(QStringLiteral("info"), QStringLiteral("Stock Status"), stockText(level), stockColor(level));
    return _buildInfoCard(rows);
}

QWidget *ProductDetailScreen::_buildPricingCard(const ProductModel &product)
{
    const double profit = product.sellingPrice - product.costPrice;
    // The margin is on cost price. Cost 80 and selling 100 give profit 20 and margin 25.0%. A cost
    // of 0 or less shows 0.0%, coloured red because only a positive margin is green.
    const double margin = product.costPrice > 0 ? profit / product.costPrice * 100 : 0.0;
    QList<QWidget *> rows{
        _buildInfoRow(QStringLiteral("payments"), QStringLiteral("Cost Price"), Formatters::currency(product.costPrice)),
        _buildInfoRow(QStringLiteral("sell"), QStringLiteral("Selling Price"), Formatters::currency(product.sellingPrice),
                      green),
    };
    // The discount row appears only when a discount price is set.
    if (product.discountPrice)
        rows << _buildInfoRow(QStringLiteral("local_offer"), QStringLiteral("Discount Price"),
                              Formatters::currency(*product.discountPrice), orange);
    rows << _buildInfoRow(QStringLiteral("trending_up"), QStringLiteral("Profit Margin"),
                          QString::number(margin, 'f', 1) + QLatin1Char('%'), margin > 0 ? green : red);
    rows << _buildInfoRow(QStringLiteral("account_balance_wallet"), QStringLiteral("Profit per Unit"),
                          Formatters::currency(profit), profit > 0 ? green : red);
    return _buildInfoCard(rows);
}

QWidget *ProductDetailScreen::_buildAdditionalInformation(const ProductModel &product)
{
    const bool hasNotes = product.notes && !product.notes->isEmpty();
    if (!product.expiryDate && !hasNotes)
        return nullptr;
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("additionalInformation"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(_buildSectionTitle(QStringLiteral("Additional Information")));
    QList<QWidget *> rows;
    if (product.expiryDate) {
        // Expired is checked first, so an expired date is red even if it would also count as
        // expiring soon. Other dates keep the default near-black.
        const std::optional<QColor> color = product.isExpired()        ? std::optional<QColor>(red)
                                            : product.isExpiringSoon() ? std::optional<QColor>(yellow)
                                                                       : std::nullopt;
        rows << _buildInfoRow(QStringLiteral("event"), QStringLiteral("Expiry Date"),
                              Formatters::date(*product.expiryDate), color);
    }
    // Notes use a stacked caption-over-text block instead of an icon row, so long notes can wrap
    // to full width.
    if (hasNotes) {
        auto *notes = new QWidget;
        auto *block = new QVBoxLayout(notes);
        block->setContentsMargins(0, 10, 0, 10);
        block->setSpacing(4);
        block->addWidget(text(QStringLiteral("Notes"), AppTypography::bodySmall(), grey, notes));
        QLabel *shown = text(*product.notes, AppTypography::bodyMedium(), nearBlack, notes);
        shown->setObjectName(QStringLiteral("notes"));
        shown->setWordWrap(true);
        block->addWidget(shown);
        rows << notes;
    }
    column->addWidget(_buildInfoCard(rows));
    return section;
}

// The product is taken by value so it survives the await on the dialog.
QCoro::Task<> ProductDetailScreen::_showDeleteConfirmation(ProductModel product)
{
    QPointer<ProductDetailScreen> self(this);
    auto *dialog = new AppDialog(this, {.title = QStringLiteral("Delete Product"),
                                        .icon = QStringLiteral("warning"),
                                        .iconColor = red,
                                        .width = 440});
    QWidget *panel = dialog->panel();
    dialog->body()->addWidget(text(QStringLiteral("Are you sure you want to delete this product?"),
                                   AppTypography::bodyMedium(), nearBlack, panel));
    auto *box = new QWidget(panel);
    box->setObjectName(QStringLiteral("deleteTarget"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#deleteTarget { background: %1; border: 1px solid %2; border-radius: 8px; }")
                           .arg(AppTheme::cssColor(AppColors::systemRed10), AppTheme::cssColor(AppColors::systemRed30)));
    auto *boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(12, 12, 12, 12);
    boxColumn->setSpacing(4);
    boxColumn->addWidget(text(product.name, AppTypography::bodyLarge().withWeight(700), nearBlack, box));
    boxColumn->addWidget(text(QStringLiteral("Code: ") + product.productCode, AppTypography::bodySmall(), grey, box));
    dialog->body()->addWidget(box);
    dialog->body()->addWidget(text(QStringLiteral("This action cannot be undone."),
                                   AppTypography::bodySmall().withWeight(600), red, panel));
    dialog->addAction(QStringLiteral("CANCEL"), 0);
    dialog->addAction(QStringLiteral("DELETE"), 1, ButtonVariant::danger);
    dialog->open();
    const int answer = co_await dialog->answer();
    // Only the DELETE answer (1) proceeds. Cancel, closing the dialog, or the screen going away
    // ends here.
    if (!self || answer != 1)
        co_return;
    // Awaited, so this confirmation finishes only after the deletion has been handled.
    co_await _deleteProduct(std::move(product));
}

QCoro::Task<> ProductDetailScreen::_deleteProduct(ProductModel product)
{
    QPointer<ProductDetailScreen> self(this);
    // The overlay is held in a QPointer since it may be destroyed before the request returns.
    QPointer<ModalOverlay> progress = deletionProgress(this);
    ProviderContainer &container = m_container;
    const QString id = m_id;
    // The container, id and catalogue holders are captured before the await, so the catalogue
    // update below does not depend on `this`.
    const product_screens::CatalogueHolders catalogue(container);
    std::exception_ptr failure;
    try {
        co_await container.read(productServiceProvider).deleteProduct(id);
    } catch (...) {
        failure = std::current_exception();
    }
    // A kept write is treated like a completed deletion: the product leaves the shared catalogue
    // holders straight away.
    const bool kept = failure && KeptWrite::isKept(failure);
    if (!failure || kept)
        catalogue.productRemoved(id);
    if (!self)
        co_return;
    if (progress)
        progress->done(ModalOverlay::noAnswer);
    // On a real failure the sheet stays open and only the error is shown.
    if (failure && !kept) {
        SnackBar::error(this, QStringLiteral("Failed to delete product: ") + getErrorMessage(failure));
        co_return;
    }
    // The window is taken before leave(), and both messages are shown on it, because the sheet is
    // being left.
    QWidget *window = this->window();
    leave(this);
    if (kept)
        KeptWrite::showIfKept(window, failure); // sent later: the sheet is done
    else
        SnackBar::success(window, product.name + QStringLiteral(" deleted successfully"));
}

QCoro::Task<> ProductDetailScreen::_showQrLabel(ProductModel product)
{
    QPointer<ProductDetailScreen> self(this);
    // Computed once, so the QR code and the printed text under it always show the same data.
    const QString data = ProductQrLabel::labelData(product);
    auto *dialog = new AppDialog(this, {.title = QStringLiteral("Product QR Label"),
                                        .icon = QStringLiteral("qr_code"),
                                        .iconColor = orange,
                                        .width = 360});
    auto *card = new QWidget(dialog->panel());
    card->setObjectName(QStringLiteral("labelCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#labelCard { background: white; border: 1px solid %1; border-radius: 12px; }")
                            .arg(AppTheme::cssColor(lightBorder)));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);
    auto *qr = new QrCodeView(data, 180, 10, card);
    qr->setObjectName(QStringLiteral("labelQrCode"));
    column->addWidget(qr, 0, Qt::AlignHCenter);
    QLabel *name = text(product.name, AppTypography::titleMedium().withWeight(700), nearBlack, card);
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    column->addWidget(name);
    QLabel *shownData = text(data, AppTypography::bodySmall(), grey, card);
    shownData->setObjectName(QStringLiteral("labelData"));
    // The label data uses the system fixed-pitch font at 12 px.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    shownData->setFont(mono);
    shownData->setAlignment(Qt::AlignCenter);
    column->addWidget(shownData);
    QLabel *price = text(Formatters::currency(product.sellingPrice), AppTypography::titleMedium().withWeight(700),
                         orange, card);
    price->setObjectName(QStringLiteral("labelPrice"));
    price->setAlignment(Qt::AlignCenter);
    column->addWidget(price);
    dialog->body()->addWidget(card);
    dialog->addAction(QStringLiteral("CLOSE"), 0);
    dialog->addAction(QStringLiteral("PRINT LABEL"), 1, ButtonVariant::primary)->setIconName(QStringLiteral("print"));
    dialog->open();
    const int answer = co_await dialog->answer();
    if (!self || answer != 1)
        co_return;
    // Printing starts only after the dialog has closed with PRINT LABEL and the screen still
    // exists.
    _printQrLabel(product);
}

void ProductDetailScreen::_printQrLabel(const ProductModel &product)
{
    // Prints the document ProductQrLabel builds for this product; the dialog's QR widget is not
    // used for printing.
    Printing::instance().printDocument(this, ProductQrLabel::document(product));
}
