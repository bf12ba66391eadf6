/*
 * Builds the shared pieces of the add-product and edit-product forms: field checks, choice-list
 * entries, the expiry date box, the Active/Featured switch panel and the pricing row. The checks
 * are plain functions that return an error message or nothing, ready to hang on a CustomInput.
 * ExpiryDateBox keeps its date in m_date and routes every change, whether from the picker or the
 * clear button, through setDate, which redraws the label and button and signals. ProductFlagsPanel
 * and addPricingSection only create widgets and hand them back, so callers read and write their
 * values afterwards.
 */
#include "features/inventory/screens/ProductFormParts.h"

#include "core/services/DatePicker.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Clock.h"
#include "core/utils/InputValidator.h"
#include "core/widgets/ToggleSwitch.h"
#include "features/inventory/screens/ProductScreenParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace product_form {

namespace {

// Palette aliases shared by the widgets below, so headings, captions, panel and borders match
// across both forms.
constexpr QColor titleColor = AppColors::coolGray800;
constexpr QColor captionGrey = AppColors::grey600;
constexpr QColor paleOrange = AppColors::orange50;
constexpr QColor fieldBorder = AppColors::grey300;

} // namespace

QLabel *sectionHeading(const QString &text, QWidget *parent)
{
    // The 12-pixel top margin sets each heading apart from the fields of the group above it.
    QLabel *heading = product_screens::text(text, AppTypography::titleMedium().withWeight(600), titleColor, parent);
    heading->setContentsMargins(0, 12, 0, 0);
    return heading;
}

FieldValidator fieldCheck(Validator validator)
{
    // The validator is moved into the lambda, so the check owns its copy and outlives the
    // argument.
    return [validator = std::move(validator)](const QString &text) { return validator(text); };
}

FieldValidator amountCheck()
{
    // An empty field fails the required check, and a negative amount fails minValue(0).
    return fieldCheck(Validators::compose({Validators::required, Validators::numeric(), Validators::minValue(0)}));
}

FieldValidator quantityCheck()
{
    // getQuantityError signals success with an empty string, which is turned into nullopt here.
    return [](const QString &text) -> std::optional<QString> {
        const QString message = InputValidator::getQuantityError(text);
        return message.isEmpty() ? std::nullopt : std::optional<QString>(message);
    };
}

FieldValidator alertLevelCheck()
{
    return [](const QString &text) -> std::optional<QString> {
        // An empty alert level is allowed; anything else must pass the same rule as a stock
        // quantity.
        return text.isEmpty() ? std::nullopt : quantityCheck()(text);
    };
}

qint64 quantityOf(const QString &text)
{
    // Surrounding spaces are dropped first, so " 12 " gives 12; text that fails to convert gives
    // 0, as toLongLong does.
    return text.trimmed().toLongLong();
}

QList<add_product_detail::ChoiceBlock::Entry> categoryEntries(const QList<CategoryModel> &categories)
{
    // One entry per category in list order, pairing its id with its name.
    QList<add_product_detail::ChoiceBlock::Entry> entries;
    for (const CategoryModel &category : categories)
        entries.append({category.id, category.name});
    return entries;
}

QList<add_product_detail::ChoiceBlock::Entry> unitEntries(const QList<UnitModel> &units)
{
    // Same as categoryEntries, but the label is the unit's displayName().
    QList<add_product_detail::ChoiceBlock::Entry> entries;
    for (const UnitModel &unit : units)
        entries.append({unit.id, unit.displayName()});
    return entries;
}

// --- ExpiryDateBox

ExpiryDateBox::ExpiryDateBox(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("expiryBox"));
    setAttribute(Qt::WA_StyledBackground);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("#expiryBox { background: white; border: 1px solid %1; border-radius: 12px; }")
                      .arg(AppTheme::cssColor(fieldBorder)));
    // Icon on the left, caption and value stacked in the middle with all spare width, clear button
    // on the right.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(12);
    auto *icon = new QLabel(this);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("calendar_today"), AppTheme::primaryColor, 22, IconStyle::filled,
                                     devicePixelRatioF()));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(product_screens::text(QStringLiteral("Expiry Date (Optional)"), AppTypography::caption(), captionGrey, this));
    m_value = product_screens::text({}, AppTypography::bodyLarge(), titleColor, this);
    m_value->setObjectName(QStringLiteral("expiryValue"));
    texts->addWidget(m_value);
    row->addLayout(texts, 1);
    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("clearExpiryButton"));
    m_clear->setIcon(AppIcons::icon(QStringLiteral("clear"), captionGrey));
    m_clear->setIconSize(QSize(18, 18));
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setToolTip(tr("Clear"));
    // Clearing goes through setDate so the label, the button and the signal stay in step.
    connect(m_clear, &QToolButton::clicked, this, [this] { setDate(std::nullopt); });
    row->addWidget(m_clear);
    // m_date already starts empty, so no signal fires here; the call only fills in "Not set" and
    // hides the clear button.
    setDate(std::nullopt);
}

void ExpiryDateBox::setDate(std::optional<QDate> date)
{
    // Compared before the assignment, so dateChanged fires only on a real change and setting the
    // same date twice is silent.
    const bool changed = date != m_date;
    m_date = date;
    // Day and month get no leading zeros, so the fifth day of the third month shows as 5/3/
    // followed by the year.
    m_value->setText(m_date ? QStringLiteral("%1/%2/%3").arg(m_date->day()).arg(m_date->month()).arg(m_date->year())
                            : QStringLiteral("Not set"));
    m_clear->setVisible(m_date.has_value());
    if (changed)
        Q_EMIT dateChanged();
}

QString ExpiryDateBox::text() const
{
    return m_value->text();
}

void ExpiryDateBox::mouseReleaseEvent(QMouseEvent *event)
{
    // A left release opens the picker without awaiting it; the event is not passed on to QWidget.
    if (event->button() == Qt::LeftButton) {
        selectDate();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

QCoro::Task<> ExpiryDateBox::selectDate()
{
    // The picker is awaited, so the box may be destroyed meanwhile; the guard stops setDate from
    // touching a dead widget.
    QPointer<ExpiryDateBox> self(this);
    const QDate today = Clock::now().date();
    const DatePicker::Options options{.initialDate = m_date.value_or(today.addDays(365)),
                                      .firstDate = today,
                                      .lastDate = today.addDays(3650)};
    const std::optional<QDate> chosen = co_await DatePicker::instance().pickDate(this, options);
    // A cancelled picker returns nothing and leaves the current date as it is.
    if (!self || !chosen)
        co_return;
    setDate(*chosen);
}

// --- ProductFlagsPanel

ProductFlagsPanel::ProductFlagsPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("flagsPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#flagsPanel { background: %1; border-radius: 12px; }"
                                 "#flagsDivider { background: %2; }")
                      .arg(AppTheme::cssColor(paleOrange), AppTheme::cssColor(AppColors::orange100)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(0);
    // Each row puts a bold title above a grey subtitle, with the switch at the right edge.
    const auto tile = [this](const QString &title, const QString &subtitle, ToggleSwitch *toggle) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 8, 0, 8);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(product_screens::text(title, AppTypography::titleSmall().withWeight(600), titleColor, this));
        texts->addWidget(product_screens::text(subtitle, AppTypography::bodySmall(), captionGrey, this));
        row->addLayout(texts, 1);
        row->addWidget(toggle);
        return row;
    };
    m_active = new ToggleSwitch(AppTheme::successColor, this);
    m_active->setObjectName(QStringLiteral("activeSwitch"));
    // New products start active; Featured starts switched off.
    m_active->setChecked(true);
    m_featured = new ToggleSwitch(AppTheme::primaryColor, this);
    m_featured->setObjectName(QStringLiteral("featuredSwitch"));
    column->addLayout(tile(QStringLiteral("Active"), QStringLiteral("Product is available for sale"), m_active));
    auto *divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("flagsDivider"));
    // WA_StyledBackground lets the #flagsDivider rule paint this 1-pixel line.
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setFixedHeight(1);
    column->addWidget(divider);
    column->addLayout(tile(QStringLiteral("Featured"), QStringLiteral("Highlight this product"), m_featured));
}

PriceInputs addPricingSection(QVBoxLayout *column, QWidget *form)
{
    column->addWidget(sectionHeading(QStringLiteral("Pricing"), form));
    const CustomInputOptions amount{.hint = QStringLiteral("0"), .inputType = InputType::decimal,
                                    .validator = amountCheck(), .required = true,
                                    .inputFormatters = QList<InputFormatter>{}};
    // Both fields copy the same options and differ only in their label.
    CustomInputOptions cost = amount;
    cost.label = QStringLiteral("Cost Price");
    CustomInputOptions selling = amount;
    selling.label = QStringLiteral("Selling Price");
    PriceInputs inputs{new CustomInput(cost, form), new CustomInput(selling, form)};
    auto *prices = new QHBoxLayout;
    prices->setSpacing(16);
    // Equal stretch gives the two price fields the same width.
    prices->addWidget(inputs.cost, 1);
    prices->addWidget(inputs.selling, 1);
    column->addLayout(prices);
    return inputs;
}

} // namespace product_form
