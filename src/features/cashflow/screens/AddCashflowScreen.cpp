/*
 * Builds the form for one cash-book entry, keeps its category block in step with the category list
 * of the chosen direction, checks the fields and sends them through the cashflow notifier.
 * Choosing "in" or "out" re-points the screen at the matching category list, whose changes repaint
 * the block's four pages: loading, failure, none and the drop-down. The constructor must build the
 * widgets before anything fills them. Saving checks the amount and category first, builds the JSON
 * body from the widgets, and passes it with the create key so a retried save can be matched to the
 * earlier attempt.
 */
#include "features/cashflow/screens/AddCashflowScreen.h"

#include "core/routing/AppRouter.h"
#include "core/services/DatePicker.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Clock.h"
#include "core/utils/DecimalText.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Formatters.h"
#include "core/utils/Money.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/CaptionedField.h"
#include "core/widgets/CentredPage.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/ToggleSwitch.h"
#include "core/widgets/WheelGuard.h"
#include "core/widgets/WidgetKit.h"
#include "features/cashflow/screens/CashbookScreenParts.h"
#include "features/shared/providers/CashflowProviders.h"
#include "features/shared/services/CashflowFailure.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace cashbook_detail;

namespace {

// The earliest day the date picker offers; the latest is today, recomputed each time the picker
// opens.
const QDate firstSelectableDay(2020, 1, 1);
constexpr int formWidth = 640;

// Returns the message to show, or nullopt when the amount is acceptable. The checks run in order:
// blank text gets the first message, text that does not read as a decimal or cannot be held in
// cents gets the second, and only a readable number reaches the greater-than-zero test.
std::optional<QString> checkAmount(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QObject::tr("Please enter amount");
    const std::optional<double> amount = readDecimalText(trimmed);
    if (!amount || !Money::cents(*amount))
        return QObject::tr("Please enter a valid number");
    if (*amount <= 0)
        return QObject::tr("Amount must be greater than 0");
    return std::nullopt;
}

// Blank optional fields are sent as JSON null rather than as an empty string; the kept text is
// trimmed.
Json trimmedOrNull(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? Json() : Json(json::toStd(trimmed));
}

// Only the day is sent, as "yyyy-MM-dd"; the time part of the QDateTime is dropped.
std::string dayText(const QDate &day)
{
    return json::toStd(day.toString(QStringLiteral("yyyy-MM-dd")));
}

// A checkable half of the direction selector. When checked it takes a 12% tint of the direction
// colour with a full-colour border; the exclusive group that keeps one checked is set up by the
// caller.
QPushButton *segment(const QString &text, const QString &icon, const QColor &color)
{
    auto *button = new QPushButton(text);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(44);
    button->setFont(AppTypography::labelLarge().withWeight(600).font());
    button->setIcon(AppIcons::icon(icon, color));
    button->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %2;"
                                         " padding: 0 16px; }"
                                         "QPushButton:checked { background: %3; border-color: %4; }")
                              .arg(AppTheme::cssColor(AppColors::textPrimary), AppTheme::cssColor(AppColors::border),
                                   AppTheme::cssColor(WidgetKit::withAlpha(color, 0.12)), AppTheme::cssColor(color)));
    return button;
}

} // namespace

// The entry date starts at the current time, and only its day is ever sent.
AddCashflowScreen::AddCashflowScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_transactionDate(Clock::now())
{
    setObjectName(QStringLiteral("addCashflowScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold(AppBar::forPage(this, tr("Add Transaction")), _buildForm()));
    // m_dateField exists only once _buildForm has run inside the line above, so this must follow
    // it.
    m_dateField->setText(Formatters::date(m_transactionDate));
    // Runs last because _showCategories writes into the category block widgets that _buildForm
    // created.
    _watchCategories();
}

QWidget *AddCashflowScreen::_buildForm()
{
    auto *form = new QWidget;
    form->setMaximumWidth(formWidth);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(24, 24, 24, 32);
    column->setSpacing(16);

    column->addWidget(WidgetKit::textLabel(tr("Transaction Type"), AppTypography::titleSmall().withWeight(700).font(),
                                           AppColors::textPrimary));
    column->addWidget(_buildTypeSelector());

    m_dateField = new QPushButton;
    m_dateField->setObjectName(QStringLiteral("dateField"));
    m_dateField->setCursor(Qt::PointingHandCursor);
    m_dateField->setMinimumHeight(48);
    m_dateField->setFont(AppTypography::bodyMedium().font());
    m_dateField->setIcon(AppIcons::icon(QStringLiteral("calendar_today"), AppColors::icon));
    m_dateField->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: none;"
                                              " text-align: left; padding: 0 4px; }")
                                   .arg(AppTheme::cssColor(AppColors::textPrimary)));
    // The coroutine's Task is dropped here; the picker keeps running on its own and updates the
    // field when it returns.
    connect(m_dateField, &QPushButton::clicked, this, [this] { _selectDate(); });
    column->addWidget(new CaptionedField(tr("Transaction Date"), m_dateField));
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(AppColors::divider)));
    column->addWidget(divider);

    column->addWidget(_buildCategoryBlock());

    m_amount = new CustomInput({.label = tr("Amount"),
                                .hint = QStringLiteral("0"),
                                .prefixText = QStringLiteral("UGX "),
                                .validator = checkAmount,
                                .keyboardType = Qt::ImhFormattedNumbersOnly,
                                .inputFormatters = QList<InputFormatter>{}}); // "12abc" must reach the check
    m_amount->setObjectName(QStringLiteral("amountInput"));
    column->addWidget(m_amount);

    // The items are added before the connect, so filling the list does not write m_paymentMethod;
    // it keeps its default "cash" until the user picks another entry.
    m_method = dropdown(QStringLiteral("paymentMethodDropdown"));
    for (const QString &code : CashflowModel::paymentMethodCodes())
        m_method->addItem(CashflowModel::paymentMethodLabel(code), code);
    connect(m_method, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_paymentMethod = m_method->itemData(index).toString();
    });
    column->addWidget(new CaptionedField(tr("Payment Method"), m_method));

    m_reference = new CustomInput({.label = tr("Reference Number (Optional)"), .hint = tr("e.g., Invoice #, Receipt #")});
    m_reference->setObjectName(QStringLiteral("referenceInput"));
    m_description = new CustomInput({.label = tr("Description (Optional)"), .inputType = InputType::multiline, .maxLines = 2});
    m_description->setObjectName(QStringLiteral("descriptionInput"));
    m_notes = new CustomInput({.label = tr("Notes (Optional)"), .inputType = InputType::multiline, .maxLines = 3});
    m_notes->setObjectName(QStringLiteral("notesInput"));
    column->addWidget(m_reference);
    column->addWidget(m_description);
    column->addWidget(m_notes);

    m_reconciled = new ToggleSwitch(AppColors::success);
    m_reconciled->setObjectName(QStringLiteral("reconciledSwitch"));
    column->addWidget(switchRow(tr("Mark as Reconciled"), tr("Transaction has been verified"), m_reconciled));

    m_saveButton = new CustomButton({.text = tr("Save"),
                                     .onPressed = [this] { _saveCashflow(); },
                                     .size = ButtonSize::large,
                                     .isFullWidth = true});
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    column->addSpacing(8);
    column->addWidget(m_saveButton);
    column->addStretch();
    return CentredPage::scrolling(form);
}

QWidget *AddCashflowScreen::_buildTypeSelector()
{
    auto *selector = new QWidget;
    auto *row = new QHBoxLayout(selector);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Cash In uses the success colour and a downward arrow, Cash Out the error colour and an
    // upward arrow, both from the shared cashbook helpers.
    m_cashIn = segment(tr("Cash In"), directionIcon(true), moneyColor(true));
    m_cashIn->setObjectName(QStringLiteral("cashInSegment"));
    m_cashOut = segment(tr("Cash Out"), directionIcon(false), moneyColor(false));
    m_cashOut->setObjectName(QStringLiteral("cashOutSegment"));
    auto *group = new QButtonGroup(selector);
    group->setExclusive(true);
    group->addButton(m_cashIn);
    group->addButton(m_cashOut);
    // Checked at start to match m_type's default "in", so the selector and the loaded category
    // list agree.
    m_cashIn->setChecked(true);
    // A click on the segment already selected reaches _setType, which ignores a type that has not
    // changed.
    connect(m_cashIn, &QPushButton::clicked, this, [this] { _setType(QStringLiteral("in")); });
    connect(m_cashOut, &QPushButton::clicked, this, [this] { _setType(QStringLiteral("out")); });
    row->addWidget(m_cashIn, 1);
    row->addWidget(m_cashOut, 1);
    return selector;
}

QWidget *AddCashflowScreen::_buildCategoryBlock()
{
    // The pages are added in a fixed order (loading, failure, none, drop-down). _showCategories
    // selects the loading page by index 0, and categoryState reads each page's object name.
    m_categoryBlock = new QStackedWidget;
    m_categoryBlock->setObjectName(QStringLiteral("categoryBlock"));
    auto *progress = new QProgressBar;
    progress->setObjectName(QStringLiteral("loading"));
    // A range of 0 to 0 makes the bar an endless busy indicator instead of a percentage.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedHeight(4);
    m_categoryBlock->addWidget(progress);

    m_categoryFailure = WidgetKit::textLabel({}, AppTypography::bodyMedium().font(), AppColors::error);
    m_categoryFailure->setObjectName(QStringLiteral("error"));
    m_categoryFailure->setWordWrap(true);
    m_categoryBlock->addWidget(m_categoryFailure);

    m_noCategories = new QWidget;
    m_noCategories->setObjectName(QStringLiteral("none"));
    m_noCategories->setAttribute(Qt::WA_StyledBackground);
    m_noCategories->setStyleSheet(QStringLiteral("#none { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                      .arg(AppTheme::cssColor(AppColors::warningTint),
                                           AppTheme::cssColor(WidgetKit::withAlpha(AppColors::warningStrong, 0.3))));
    auto *card = new QVBoxLayout(m_noCategories);
    card->setContentsMargins(16, 16, 16, 16);
    card->addWidget(WidgetKit::textLabel(tr("No categories available"), AppTypography::bodyLarge().withWeight(600).font(),
                                         AppColors::warningStrong));
    m_addCategories = new CustomButton({.text = tr("Add Categories"),
                                        .onPressed = [this] {
                                            // With no router above the screen, the press does
                                            // nothing.
                                            if (AppRouter *router = AppRouter::of(this))
                                                router->pushNamed(QStringLiteral("cashflow-categories"));
                                        },
                                        .variant = ButtonVariant::secondary,
                                        .icon = QStringLiteral("add")});
    m_addCategories->setObjectName(QStringLiteral("addCategoriesButton"));
    card->addWidget(m_addCategories, 0, Qt::AlignLeft);
    m_categoryBlock->addWidget(m_noCategories);

    m_categoryDropdown = dropdown(QStringLiteral("categoryDropdown"));
    m_categoryDropdown->setPlaceholderText(tr("Select a category"));
    // Index -1 comes from clearing or from the placeholder and is ignored. The category is checked
    // again only after a first check, so no error appears before the user tries to save.
    connect(m_categoryDropdown, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        m_categoryId = m_categoryDropdown->itemData(index).toString();
        if (m_categoryChecked)
            _checkCategory();
    });
    m_dropdownBox = new CaptionedField(tr("Category"), m_categoryDropdown);
    m_dropdownBox->setObjectName(QStringLiteral("dropdown"));
    m_categoryError = WidgetKit::textLabel({}, AppTypography::bodySmall().font(), AppColors::error);
    m_categoryError->setObjectName(QStringLiteral("categoryError"));
    m_categoryError->hide();
    // The error label sits inside the drop-down page, so it can only show while that page is
    // current.
    m_dropdownBox->layout()->addWidget(m_categoryError);
    m_categoryBlock->addWidget(m_dropdownBox);
    return m_categoryBlock;
}

QString AddCashflowScreen::categoryState() const
{
    // One of "loading", "error", "none" or "dropdown", the object names given to the pages.
    return m_categoryBlock->currentWidget()->objectName();
}

// The list of the type's categories, fetched on first use.
void AddCashflowScreen::_watchCategories()
{
    // Drops the link to the previous type's list, so only the list now shown repaints the block;
    // on the first call there is no link yet.
    disconnect(m_watching);
    // "in" reads the income categories; any other type reads the expense categories.
    CategoryList &list = m_container.read(m_type == QLatin1String("in") ? incomeCategoriesProvider
                                                                          : cashflowExpenseCategoriesProvider);
    // Held through a QPointer, so _showCategories stops early if the list object has been
    // destroyed.
    m_categories = &list;
    m_watching = connect(&list, &ProviderHolder::changed, this, &AddCashflowScreen::_showCategories);
    _showCategories();
}

void AddCashflowScreen::_setType(const QString &type)
{
    // A click on the segment already selected would otherwise clear the chosen category.
    if (type == m_type)
        return;
    m_type = type;
    // Category ids belong to one type's list, so a change of type clears the choice and the check
    // state and hides the error.
    m_categoryId.reset();
    m_categoryChecked = false;
    m_categoryError->hide();
    _watchCategories();
}

void AddCashflowScreen::_showCategories()
{
    if (!m_categories)
        return;
    const auto &value = m_categories->value();
    if (value.isLoading()) {
        m_categoryBlock->setCurrentIndex(0);
    } else if (value.hasError()) {
        m_categoryFailure->setText(getErrorMessage(value.error()));
        m_categoryBlock->setCurrentWidget(m_categoryFailure);
    } else if (value.value().isEmpty()) {
        m_categoryBlock->setCurrentWidget(m_noCategories);
    } else {
        // Every category of the type, in reply order, active or not.
        const QSignalBlocker blocker(m_categoryDropdown);
        m_categoryDropdown->clear();
        for (const CashflowCategoryModel &category : value.value())
            m_categoryDropdown->addItem(category.name, category.id);
        // Keeps the earlier choice when the new list still holds its id; otherwise index -1 shows
        // the placeholder and the choice is dropped. For example, if the chosen id "7" is gone
        // after a refresh, findData gives -1 and m_categoryId is reset.
        const int chosen = m_categoryId ? m_categoryDropdown->findData(*m_categoryId) : -1;
        if (chosen < 0)
            m_categoryId.reset();
        m_categoryDropdown->setCurrentIndex(chosen);
        m_categoryBlock->setCurrentWidget(m_dropdownBox);
    }
}

// The drop-down's check: shown only while the drop-down is.
bool AddCashflowScreen::_checkCategory()
{
    // From now on every change in the drop-down runs this check again.
    m_categoryChecked = true;
    const bool missing = !m_categoryId.has_value();
    m_categoryError->setText(missing ? tr("Please select a category") : QString());
    // When the block shows loading, failure or none, the text is still set but the label stays
    // hidden; the return value still reports the missing category.
    m_categoryError->setVisible(missing && m_categoryBlock->currentWidget() == m_dropdownBox);
    return !missing;
}

QCoro::Task<> AddCashflowScreen::_selectDate()
{
    const QDate today = Clock::now().date();
    DatePicker::Options options{.initialDate = m_transactionDate.date(), .firstDate = firstSelectableDay, .lastDate = today};
    // The screen may be destroyed while the picker is open; after the await, self is null and
    // nothing is touched. A cancelled picker returns nullopt and keeps the old date.
    QPointer self(this);
    const std::optional<QDate> day = co_await DatePicker::instance().pickDate(this, options);
    if (!self || !day)
        co_return;
    // Midnight of the chosen day; only the date reaches the body.
    m_transactionDate = QDateTime(*day, QTime(0, 0));
    m_dateField->setText(Formatters::date(m_transactionDate));
}

// Builds the body from the current widgets. It is called only after the checks pass, so the empty
// category id and the 0.0 amount fallbacks are not normally sent.
Json AddCashflowScreen::_body() const
{
    Json body = Json::object();
    body["transaction_date"] = dayText(m_transactionDate.date());
    body["type"] = json::toStd(m_type);
    body["category_id"] = json::toStd(m_categoryId.value_or(QString()));
    body["amount"] = readDecimalText(m_amount->text().trimmed()).value_or(0.0);
    body["payment_method"] = json::toStd(m_paymentMethod);
    body["reference_number"] = trimmedOrNull(m_reference->text());
    body["description"] = trimmedOrNull(m_description->text());
    body["notes"] = trimmedOrNull(m_notes->text());
    body["is_reconciled"] = m_reconciled->isChecked();
    // "reconciled_date" is today's date and is sent only when the switch is on; otherwise the key
    // is left out of the body.
    if (m_reconciled->isChecked())
        body["reconciled_date"] = dayText(Clock::now().date());
    return body;
}

QCoro::Task<> AddCashflowScreen::_saveCashflow()
{
    // A second press while a save is running is ignored, in addition to the disabled button.
    if (m_saving)
        co_return;
    // Both checks run before the test, so the amount error and the category error can show
    // together.
    const bool fieldsValid = CustomInput::validateAll({m_amount});
    const bool categoryChosen = _checkCategory();
    if (!fieldsValid || !categoryChosen) {
        showFailure(this, tr("Please fill all required fields"));
        co_return;
    }
    _setSaving(true);
    Json body = _body();
    // The idempotency key for this attempt, from the RetryKey that the outcome calls below update.
    const std::optional<QString> key = m_createKey.key();
    // Held as a QPointer, so the failure lookup below can tell whether the notifier outlived the
    // await.
    QPointer<CashflowNotifier> notifier = &m_container.read(cashflowNotifierProvider);
    QPointer self(this);
    const std::optional<CashflowModel> created = co_await notifier->createCashflow(std::move(body), key);
    // If the screen was closed during the request, it stops without touching its widgets.
    if (!self)
        co_return;
    _setSaving(false);
    if (created) {
        m_createKey.succeeded();
        showSuccess(this, tr("Transaction created"));
        _close();
        co_return;
    }
    const std::exception_ptr failure = notifier ? notifier->lastWriteFailure() : nullptr;
    // Records why the attempt failed, so m_createKey can decide what key the next press uses.
    m_createKey.failed(CashflowFailure::causeOf(failure));
    if (KeptWrite::showIfKept(this, failure)) {
        _close(); // a deferred success: the queue sends it once
        co_return;
    }
    // Reached when the write failed and was not kept by the offline queue; the form stays open for
    // another try.
    showFailure(this, QStringLiteral("Bad state: ") + tr("The transaction could not be created. Please try again."));
}

// Sets the flag and the button's loading and enabled states together, so they cannot disagree.
void AddCashflowScreen::_setSaving(bool saving)
{
    m_saving = saving;
    m_saveButton->setLoading(saving);
    m_saveButton->setEnabled(!saving);
}

void AddCashflowScreen::_close()
{
    // Leaves the screen open when there is no router or nothing to pop back to.
    if (AppRouter *router = AppRouter::of(this); router && router->canPop())
        router->pop();
}
