/*
 * Builds two parts of the add-product screen. ChoiceBlock is a picker that shows exactly one of
 * four parts according to its mode: a busy bar, a failure line, a tappable empty box, or a
 * labelled dropdown with an optional add button. The caller drives it with showLoading, then
 * showFailure or showEntries, and calls validate before saving. Picks and create requests go back
 * through the callbacks given at construction. BarcodeScannerSheet is a bottom overlay holding a
 * scanner view, a title, a close button and a hint line.
 */
#include "features/inventory/screens/AddProductParts.h"

#include "core/scanner/BarcodeScannerView.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/WheelGuard.h"
#include "core/widgets/WidgetKit.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace add_product_detail {

namespace {

constexpr QColor paleOrange = AppColors::orange50;
constexpr QColor captionGrey = AppColors::grey700;
constexpr QColor mutedGrey = AppColors::grey600;
constexpr QColor fieldBorder = AppColors::grey300;

// Labels get a transparent background so they sit cleanly on coloured boxes such as the empty box.
QLabel *label(const QString &text, const TextStyle &style, const QColor &color, QWidget *parent)
{
    auto *item = WidgetKit::plainLabel(text, parent);
    item->setFont(style.font());
    item->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppTheme::cssColor(color)));
    return item;
}

// Placeholder %1 is the border colour, used for both the field and the popup; %2 is the focus
// border, and %3 and %4 are the selected item's background and text colours.
QString dropdownSheet()
{
    return QStringLiteral("QComboBox { background: white; border: 1px solid %1; border-radius: 12px;"
                          " padding: 0 16px; min-height: 52px; }"
                          "QComboBox:focus { border: 2px solid %2; }"
                          "QComboBox::drop-down { border: none; width: 32px; }"
                          "QComboBox QAbstractItemView { background: white; selection-background-color: %3;"
                          " selection-color: %4; border: 1px solid %1; outline: none; }")
        .arg(AppTheme::cssColor(fieldBorder), AppTheme::cssColor(AppTheme::primaryColor),
             AppTheme::cssColor(paleOrange), AppTheme::cssColor(AppColors::grey900));
}

// The sheet's white panel with rounded top corners.
class SheetPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        const QRectF area = rect();
        // The rounded rectangle reaches 20 pixels below the widget, so its bottom corners fall
        // outside and are clipped off.
        path.addRoundedRect(area.adjusted(0, 0, 0, 20), 20, 20); // square bottom corners
        painter.fillPath(path, Qt::white);
    }
};

} // namespace

// --- ChoiceBlock

ChoiceBlock::ChoiceBlock(Texts texts, std::function<void()> onCreate, std::function<void(const QString &)> onSelect,
                         QWidget *parent)
    : QWidget(parent), m_texts(std::move(texts)), m_onCreate(std::move(onCreate)), m_onSelect(std::move(onSelect))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_progress = new QProgressBar(this);
    // A range of 0 to 0 turns QProgressBar into an indeterminate busy indicator.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(4);
    m_progress->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; }"
                                             "QProgressBar::chunk { background: %2; }")
                                  .arg(AppTheme::cssColor(paleOrange), AppTheme::cssColor(AppTheme::primaryColor)));
    column->addWidget(m_progress);

    m_failure = label({}, AppTypography::bodyMedium(), AppTheme::errorColor, this);
    m_failure->setWordWrap(true);
    column->addWidget(m_failure);

    m_emptyBox = new QWidget(this);
    m_emptyBox->setObjectName(QStringLiteral("emptyChoiceBox"));
    // A plain QWidget paints its style-sheet background only with WA_StyledBackground set.
    m_emptyBox->setAttribute(Qt::WA_StyledBackground);
    m_emptyBox->setCursor(Qt::PointingHandCursor);
    m_emptyBox->setStyleSheet(QStringLiteral("#emptyChoiceBox { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                  .arg(AppTheme::cssColor(paleOrange), AppTheme::cssColor(AppTheme::primaryColor)));
    // Clicks on the empty box reach eventFilter, which turns a left-button release into a create
    // request.
    m_emptyBox->installEventFilter(this);
    auto *emptyRow = new QHBoxLayout(m_emptyBox);
    emptyRow->setContentsMargins(16, 14, 16, 14);
    emptyRow->setSpacing(12);
    auto *emptyIcon = new QLabel(m_emptyBox);
    emptyIcon->setPixmap(AppIcons::pixmap(m_texts.emptyIcon, AppTheme::primaryColor, 28, IconStyle::filled,
                                          devicePixelRatioF()));
    emptyRow->addWidget(emptyIcon);
    auto *emptyTexts = new QVBoxLayout;
    emptyTexts->setSpacing(2);
    emptyTexts->addWidget(label(m_texts.emptyTitle, AppTypography::titleSmall().withWeight(600), AppTheme::primaryColor,
                                m_emptyBox));
    emptyTexts->addWidget(label(m_texts.emptyMessage, AppTypography::bodySmall(), mutedGrey, m_emptyBox));
    emptyRow->addLayout(emptyTexts, 1);
    auto *addIcon = new QLabel(m_emptyBox);
    addIcon->setPixmap(AppIcons::pixmap(QStringLiteral("add_circle_outline"), AppTheme::primaryColor, 24,
                                        IconStyle::filled, devicePixelRatioF()));
    emptyRow->addWidget(addIcon);
    column->addWidget(m_emptyBox);

    m_choices = new QWidget(this);
    auto *choices = new QVBoxLayout(m_choices);
    choices->setContentsMargins(0, 0, 0, 0);
    choices->setSpacing(8);
    // The " *" after the label marks the choice as required.
    choices->addWidget(label(m_texts.label + QStringLiteral(" *"), AppTypography::bodyMedium().withWeight(600),
                             captionGrey, m_choices));
    m_dropdown = new QComboBox(m_choices);
    WheelGuard::install(m_dropdown);
    m_dropdown->setFont(AppTypography::bodyMedium().font());
    m_dropdown->setPlaceholderText(m_texts.hint);
    m_dropdown->setView(new QListView(m_dropdown));
    m_dropdown->setStyleSheet(dropdownSheet());
    m_dropdown->setCursor(Qt::PointingHandCursor);
    QPalette hintColours = m_dropdown->palette();
    hintColours.setColor(QPalette::PlaceholderText, AppColors::grey400);
    m_dropdown->setPalette(hintColours);
    // Changes are ignored while showEntries refills the list and for index -1, so clearing and
    // refilling never reports a pick. A real pick hides the missing-choice error and passes the
    // entry's id, stored as item data, to onSelect.
    connect(m_dropdown, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling || index < 0)
            return;
        m_error->hide();
        if (m_onSelect)
            m_onSelect(m_dropdown->itemData(index).toString());
    });
    choices->addWidget(m_dropdown);
    m_error = label({}, AppTypography::caption(), AppTheme::errorColor, m_choices);
    m_error->setContentsMargins(16, 0, 16, 0);
    m_error->hide();
    choices->addWidget(m_error);
    m_addButton = new QPushButton(AppIcons::icon(QStringLiteral("add"), AppTheme::primaryColor), m_texts.addLabel, m_choices);
    m_addButton->setFlat(true);
    m_addButton->setCursor(Qt::PointingHandCursor);
    m_addButton->setFont(AppTypography::labelLarge().withWeight(600).font());
    m_addButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; padding: 6px 4px; text-align: left; }"
                                              "QPushButton:hover { background: %2; border-radius: 8px; }")
                                   .arg(AppTheme::cssColor(AppTheme::primaryColor), AppTheme::cssColor(paleOrange)));
    connect(m_addButton, &QPushButton::clicked, this, [this] {
        if (m_onCreate)
            m_onCreate();
    });
    choices->addWidget(m_addButton, 0, Qt::AlignLeft);
    // The add button is visible only when a create callback was given.
    m_addButton->setVisible(bool(m_onCreate));
    column->addWidget(m_choices);
    // The block starts in loading mode.
    showLoading();
}

void ChoiceBlock::_show(QWidget *part)
{
    // The casts give the initializer list one element type; exactly the part passed in ends up
    // visible.
    for (QWidget *each : {static_cast<QWidget *>(m_progress), static_cast<QWidget *>(m_failure), m_emptyBox, m_choices})
        each->setVisible(each == part);
}

void ChoiceBlock::showLoading()
{
    m_mode = Mode::loading;
    _show(m_progress);
}

void ChoiceBlock::showFailure(const QString &errorText)
{
    m_mode = Mode::failed;
    m_failure->setText(m_texts.failedPrefix + errorText);
    _show(m_failure);
}

void ChoiceBlock::showEntries(const QList<Entry> &entries, const std::optional<QString> &selectedId)
{
    // An empty list shows the empty box only when a create callback exists; without one, an empty
    // dropdown is shown instead.
    if (entries.isEmpty() && m_onCreate) {
        m_mode = Mode::empty;
        _show(m_emptyBox);
        return;
    }
    m_mode = Mode::choices;
    // m_filling suppresses the selection handler while the items are cleared and re-added.
    m_filling = true;
    m_dropdown->clear();
    for (const Entry &entry : entries)
        m_dropdown->addItem(entry.text, entry.id);
    // findData returns -1 for an id not in the list, so an unknown or absent id leaves no
    // selection and the placeholder shows.
    m_dropdown->setCurrentIndex(selectedId ? m_dropdown->findData(*selectedId) : -1);
    m_filling = false;
    _show(m_choices);
}

bool ChoiceBlock::validate(const std::optional<QString> &selectedId)
{
    // Validation fails only in choices mode with nothing selected; in loading, failed and empty
    // modes it returns true and hides the error.
    const bool failed = m_mode == Mode::choices && !selectedId;
    m_error->setText(failed ? m_texts.missingMessage : QString());
    m_error->setVisible(failed);
    return !failed;
}

QString ChoiceBlock::failureText() const
{
    // The result is empty unless the block is in failed mode.
    return m_mode == Mode::failed ? m_failure->text() : QString();
}

std::optional<QString> ChoiceBlock::errorText() const
{
    // nullopt means no missing-choice error is showing.
    if (m_error->isHidden())
        return std::nullopt;
    return m_error->text();
}

QString ChoiceBlock::currentText() const
{
    // With no selection the result is empty.
    return m_dropdown->currentIndex() < 0 ? QString() : m_dropdown->currentText();
}

bool ChoiceBlock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_emptyBox && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_onCreate)
            m_onCreate();
        // Every mouse release on the empty box is consumed, but only a left-button release with a
        // create callback triggers it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- BarcodeScannerSheet

BarcodeScannerSheet::BarcodeScannerSheet(QWidget *context, BarcodeScannerController *controller)
    : ModalOverlay(context, new SheetPanel, Placement::bottom)
{
    setPanelHeightFactor(0.8);
    auto *column = new QVBoxLayout(panel());
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);

    auto *header = new QHBoxLayout;
    header->addWidget(label(QStringLiteral("Scan Barcode / QR Code"), AppTypography::titleLarge().withWeight(600),
                            AppColors::coolGray800, panel()),
                      1);
    m_close = new QToolButton(panel());
    m_close->setIcon(AppIcons::icon(QStringLiteral("close"), AppColors::grey800));
    m_close->setIconSize(QSize(24, 24));
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setToolTip(tr("Close"));
    // The close button ends the overlay with noAnswer.
    connect(m_close, &QToolButton::clicked, this, [this] { done(noAnswer); });
    header->addWidget(m_close);
    column->addLayout(header);

    m_view = new BarcodeScannerView(controller, panel());
    // Stretch 1 gives the scanner view all the panel height left after the header and hint.
    column->addWidget(m_view, 1);

    auto *advice = label(QStringLiteral("Position the barcode within the frame to scan"), AppTypography::bodyMedium(),
                         mutedGrey, panel());
    advice->setAlignment(Qt::AlignCenter);
    column->addWidget(advice);
}

} // namespace add_product_detail
