/*
 * Builds the add-expense form and sends one new expense through ExpenseService. Signal handlers
 * and the date picker write each choice into members such as m_categoryId, m_paymentMethod,
 * m_isPaid, m_incurredOn and m_paymentDate. _showDates and _showCategories then repaint the form
 * from those members, and the category drop-down follows the shared ExpenseCategoriesNotifier
 * through its changed signal. _saveExpense validates, builds a NewExpense from the members and
 * awaits the service under a RetryKey's key. It then refreshes the shared list and goes back,
 * while _setSaving blocks a second save and swaps the tick for a spinner.
 */
#include "features/expenses/screens/AddExpenseScreen.h"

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
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/CaptionedField.h"
#include "core/widgets/CentredPage.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/PageAppBar.h"
#include "core/widgets/ToggleSwitch.h"
#include "core/widgets/WidgetKit.h"
#include "features/expenses/providers/ExpenseProviders.h"
#include "features/expenses/screens/ExpenseScreenParts.h"
#include "features/expenses/services/ExpenseFailure.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace expense_detail;

namespace {

// Earliest day either date picker allows; the latest is today, so no future day can be picked.
const QDate firstSelectableDay(2020, 1, 1);
constexpr int formWidth = 640;

// Only an empty or whitespace-only title fails; any other text passes.
std::optional<QString> checkTitle(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QObject::tr("Please enter a title");
    return std::nullopt;
}

// Rejects blank text, text readDecimalText cannot parse, and amounts of zero or below; for example
// "0" and "-5" both give the valid-amount message.
std::optional<QString> checkAmount(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QObject::tr("Please enter amount");
    const std::optional<double> amount = readDecimalText(trimmed);
    if (!amount || *amount <= 0)
        return QObject::tr("Please enter a valid amount");
    return std::nullopt;
}

// Style sheet body for the date buttons; _dateField wraps it in a QPushButton selector.
QString fieldStyle()
{
    return QStringLiteral("background: white; color: %1; border: 1px solid %2; border-radius: 12px; padding: 0 12px;"
                          " text-align: left;")
        .arg(AppTheme::cssColor(AppColors::textPrimary), AppTheme::cssColor(AppColors::border));
}

// A bare combo box with the form's field height and body font; callers add the items and connect
// the signals.
QComboBox *dropdown(const QString &objectName)
{
    auto *combo = new QComboBox;
    combo->setObjectName(objectName);
    combo->setMinimumHeight(48);
    combo->setFont(AppTypography::bodyMedium().font());
    return combo;
}

} // namespace

// m_categories is bound here to the container's shared categories notifier, and m_incurredOn
// starts at the current time, so a form saved untouched records now as the incurred-on value.
AddExpenseScreen::AddExpenseScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_categories(container.read(expenseCategoriesProvider)),
      m_incurredOn(Clock::now())
{
    setObjectName(QStringLiteral("addExpenseScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The builders run before the connect and the show calls below, because _showCategories and
    // _showDates use widgets the builders create.
    layout->addWidget(new AdaptiveScaffold(_buildAppBar(), _buildForm()));
    // Connecting and then showing once makes the drop-down reflect categories already loaded as
    // well as every later change.
    connect(&m_categories, &ProviderHolder::changed, this, &AddExpenseScreen::_showCategories);
    _showCategories();
    _showDates();
}

QWidget *AddExpenseScreen::_buildAppBar()
{
    AppBar *bar = AppBar::forPage(this, tr("Add Expense"));
    // The tick and the bottom button both call _saveExpense; m_saving stops a second press from
    // starting another save.
    m_tick = PageAppBar::addAction(bar, QStringLiteral("check"), tr("Save"), [this] { _saveExpense(); });
    m_tick->setObjectName(QStringLiteral("saveTick"));
    m_tickSpinner = new BusySpinner(20, AppColors::primary, 2, bar);
    m_tickSpinner->setVisible(false);
    // Casts the app bar's layout to QHBoxLayout; the spinner sits at its end and _setSaving shows
    // it in place of the tick.
    static_cast<QHBoxLayout *>(bar->layout())->addWidget(m_tickSpinner);
    return bar;
}

QWidget *AddExpenseScreen::_buildForm()
{
    auto *form = new QWidget;
    form->setMaximumWidth(formWidth);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(24, 24, 24, 32);
    column->setSpacing(16);

    m_title = new CustomInput({.label = tr("Title"),
                               .hint = tr("e.g., Office Rent, Utilities"),
                               .icon = QStringLiteral("title"),
                               .validator = checkTitle,
                               .required = true});
    m_title->setObjectName(QStringLiteral("titleInput"));
    column->addWidget(m_title);

    // Any text is kept as typed: "1,500" or "-5" must reach the check.
    m_amount = new CustomInput({.label = tr("Amount"),
                                .hint = QStringLiteral("0"),
                                .icon = QStringLiteral("payments"),
                                .validator = checkAmount,
                                .required = true,
                                .keyboardType = Qt::ImhFormattedNumbersOnly,
                                .inputFormatters = QList<InputFormatter>{}});
    m_amount->setObjectName(QStringLiteral("amountInput"));
    column->addWidget(m_amount);

    // Page 0 is an indeterminate progress bar shown while categories load, and page 1 is the
    // captioned drop-down; categoryState reads this index.
    m_categoryField = new QStackedWidget;
    m_categoryField->setObjectName(QStringLiteral("categoryField"));
    auto *progress = new QProgressBar;
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedHeight(4);
    m_categoryField->addWidget(progress);
    m_categoryDropdown = dropdown(QStringLiteral("categoryDropdown"));
    m_categoryField->addWidget(new CaptionedField(tr("Category"), m_categoryDropdown));
    // Row 0 is "No category" with no item data, so its invalid QVariant clears m_categoryId; a
    // cleared combo (index -1) clears it too.
    connect(m_categoryDropdown, &QComboBox::currentIndexChanged, this, [this](int index) {
        const QVariant id = index < 0 ? QVariant() : m_categoryDropdown->itemData(index);
        m_categoryId = id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt;
    });
    column->addWidget(m_categoryField);

    m_incurredOnField = _dateField(QStringLiteral("incurredOnField"), DateKind::incurredOn);
    column->addWidget(new CaptionedField(tr("Incurred On *"), m_incurredOnField));

    m_methodDropdown = dropdown(QStringLiteral("paymentMethodDropdown"));
    m_methodDropdown->addItems(expenses::Expense::paymentMethods());
    connect(m_methodDropdown, &QComboBox::currentTextChanged, this, [this](const QString &method) {
        m_paymentMethod = method;
    });
    column->addWidget(new CaptionedField(tr("Payment Method *"), m_methodDropdown));

    auto *paidRow = new QHBoxLayout;
    auto *paidTexts = new QVBoxLayout;
    paidTexts->setSpacing(2);
    paidTexts->addWidget(WidgetKit::textLabel(tr("Mark as Paid"), AppTypography::bodyLarge().withWeight(500).font(),
                                              AppColors::textPrimary));
    m_paidSubtitle = WidgetKit::textLabel({}, AppTypography::bodySmall().font(), AppColors::textSecondary);
    m_paidSubtitle->setObjectName(QStringLiteral("paidSubtitle"));
    paidTexts->addWidget(m_paidSubtitle);
    paidRow->addLayout(paidTexts, 1);
    m_paidSwitch = new ToggleSwitch(AppColors::systemGreen);
    m_paidSwitch->setObjectName(QStringLiteral("paidSwitch"));
    // Toggling goes through _setPaid, which also seeds a payment date the first time.
    connect(m_paidSwitch, &QAbstractButton::toggled, this, &AddExpenseScreen::_setPaid);
    paidRow->addWidget(m_paidSwitch);
    column->addLayout(paidRow);

    m_paymentDateField = _dateField(QStringLiteral("paymentDateField"), DateKind::paymentDate);
    m_paymentDateBox = new CaptionedField(tr("Payment Date"), m_paymentDateField);
    // Hidden at start; _showDates keeps its visibility equal to m_isPaid.
    m_paymentDateBox->setVisible(false);
    column->addWidget(m_paymentDateBox);

    m_saveButton = new CustomButton({.text = tr("Save Expense"),
                                     .onPressed = [this] { _saveExpense(); },
                                     .size = ButtonSize::large,
                                     .isFullWidth = true});
    m_saveButton->setObjectName(QStringLiteral("saveExpenseButton"));
    column->addSpacing(8);
    column->addWidget(m_saveButton);
    column->addStretch();

    return CentredPage::scrolling(form);
}

QPushButton *AddExpenseScreen::_dateField(const QString &objectName, DateKind kind)
{
    auto *field = new QPushButton;
    field->setObjectName(objectName);
    field->setCursor(Qt::PointingHandCursor);
    field->setMinimumHeight(48);
    field->setFont(AppTypography::bodyMedium().font());
    field->setIcon(AppIcons::icon(QStringLiteral("calendar_today"), AppColors::icon));
    field->setStyleSheet(QStringLiteral("QPushButton { %1 }").arg(fieldStyle()));
    connect(field, &QPushButton::clicked, this, [this, kind] { _selectDate(kind); });
    return field;
}

// A hidden field means the categories failed or came back empty; otherwise the stacked page tells
// loading (0) from the drop-down (1).
QString AddExpenseScreen::categoryState() const
{
    if (m_categoryField->isHidden())
        return QStringLiteral("none");
    return m_categoryField->currentIndex() == 0 ? QStringLiteral("loading") : QStringLiteral("dropdown");
}

QCoro::Task<> AddExpenseScreen::_saveExpense()
{
    // A press while a save is pending is ignored, so the tick and the button cannot send twice.
    if (m_saving)
        co_return;
    // Stops before any state changes if either required input fails its validator.
    if (!CustomInput::validateAll({m_title, m_amount}))
        co_return;
    _setSaving(true);
    // The amount already passed checkAmount, so value_or(0.0) is only a fallback. A paid expense
    // with no chosen date gets the current time, and an unpaid one sends no payment date.
    NewExpense expense{.title = m_title->text().trimmed(),
                       .amount = readDecimalText(m_amount->text().trimmed()).value_or(0.0),
                       .incurredOn = m_incurredOn,
                       .paymentMethod = m_paymentMethod,
                       .isPaid = m_isPaid,
                       .paymentDate = m_isPaid ? std::optional(m_paymentDate.value_or(Clock::now())) : std::nullopt,
                       .categoryId = m_categoryId};
    // The key is taken before the await so the request carries it; succeeded() or failed() below
    // then reports the outcome back to the same RetryKey.
    const std::optional<QString> key = m_createKey.key();
    // The container and service are held in locals so the request and the list refresh do not go
    // through members once the screen may be gone.
    ProviderContainer &container = m_container;
    ExpenseService &service = container.read(expenseServiceProvider);
    // self becomes null if the screen is deleted during the await, and every member access after
    // the await checks it.
    QPointer self(this);
    try {
        co_await service.createExpense(std::move(expense), key);
        // The shared list refreshes before the self check, so it happens even when the screen
        // closed during the request.
        container.read(expenseListProvider).refresh();
        if (!self)
            co_return;
        m_createKey.succeeded();
        showMessage(this, tr("Expense added successfully"));
        _goBack();
    } catch (...) {
        // The exception is taken first so it can feed causeOf, showIfKept and getErrorMessage.
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        // The failure's cause goes to the key before any message is shown.
        m_createKey.failed(ExpenseFailure::causeOf(error));
        if (KeptWrite::showIfKept(this, error))
            _goBack(); // a deferred success: the queue sends it once
        else
            showMessage(this, getErrorMessage(error));
    }
    // Clears the saving state whenever the screen still exists, after a success or a failure
    // alike.
    if (self)
        _setSaving(false);
}

QCoro::Task<> AddExpenseScreen::_selectDate(DateKind kind)
{
    // The incurred-on picker starts at its current date; the payment picker starts at the chosen
    // payment date, or today if none is set.
    const QDate today = Clock::now().date();
    const QDate initial = kind == DateKind::incurredOn ? m_incurredOn.date()
                                                       : (m_paymentDate ? m_paymentDate->date() : today);
    QPointer self(this);
    const DatePicker::Options options{.initialDate = initial, .firstDate = firstSelectableDay, .lastDate = today};
    const std::optional<QDate> day = co_await DatePicker::instance().pickDate(this, options);
    // A cancelled picker (nullopt), or a screen closed while the picker was open, changes nothing.
    if (!self || !day)
        co_return;
    // The picked day is stored at midnight, so the time of day that m_incurredOn took from
    // Clock::now() is dropped once the user picks.
    const QDateTime midnight(*day, QTime(0, 0));
    if (kind == DateKind::incurredOn)
        m_incurredOn = midnight;
    else
        m_paymentDate = midnight;
    _showDates();
}

void AddExpenseScreen::_setPaid(bool paid)
{
    m_isPaid = paid;
    // Switching on with no date seeds the payment date with now. Switching off keeps that date, so
    // turning paid back on restores the earlier choice.
    if (paid && !m_paymentDate)
        m_paymentDate = Clock::now();
    _showDates();
}

// Sets the flag _saveExpense checks, swaps the tick for the spinner, and puts the big button into
// loading and disabled.
void AddExpenseScreen::_setSaving(bool saving)
{
    m_saving = saving;
    m_tick->setVisible(!saving);
    m_tickSpinner->setVisible(saving);
    m_saveButton->setLoading(saving);
    m_saveButton->setEnabled(!saving);
}

void AddExpenseScreen::_showCategories()
{
    const auto &value = m_categories.value();
    // The field is offered while loading, or once loaded with no error and at least one category;
    // an error or an empty list hides it.
    const bool offered = value.isLoading() || (!value.hasError() && value.hasValue() && !value.value().isEmpty());
    m_categoryField->setVisible(offered);
    if (value.isLoading()) {
        m_categoryField->setCurrentIndex(0);
        return;
    }
    if (!offered)
        return;
    // Blocks signals while refilling so clear() and addItem do not fire currentIndexChanged and
    // wipe m_categoryId.
    const QSignalBlocker blocker(m_categoryDropdown);
    m_categoryDropdown->clear();
    m_categoryDropdown->addItem(tr("No category"));
    for (const auto &category : value.value())
        m_categoryDropdown->addItem(category.name, category.id);
    // Keeps the earlier choice across reloads. If id "x" is still listed, its row is reselected.
    // If "x" is gone, findData gives -1, the choice is dropped and row 0 (No category) is shown.
    const int chosen = m_categoryId ? m_categoryDropdown->findData(*m_categoryId) : 0;
    if (chosen < 0)
        m_categoryId.reset();
    m_categoryDropdown->setCurrentIndex(qMax(0, chosen));
    // The drop-down page is shown only after it is filled.
    m_categoryField->setCurrentIndex(1);
}

void AddExpenseScreen::_showDates()
{
    // Repaints every date-dependent part from the members; it is called after each change to
    // m_incurredOn, m_isPaid or m_paymentDate.
    m_incurredOnField->setText(dayLabel(m_incurredOn));
    m_paidSubtitle->setText(m_isPaid ? tr("Expense is paid") : tr("Expense is unpaid"));
    m_paymentDateBox->setVisible(m_isPaid);
    m_paymentDateField->setText(m_paymentDate ? dayLabel(*m_paymentDate) : tr("Select payment date"));
}

void AddExpenseScreen::_goBack()
{
    // Pops only when the router exists and has a page to pop; otherwise the screen stays open.
    if (AppRouter *router = AppRouter::of(this); router && router->canPop())
        router->pop();
}
