/*
 * Shows one expense in a three-page stack (spinner, error view, scrolling details) driven by this
 * id's entry in expenseProvider, and lets the user mark it paid or unpaid or void it with a
 * reason. The constructor reads that entry and the shared list notifier, connects the entry's
 * changed signal to _show and calls _show once. _show picks the page, and whenever a value is
 * present _showExpense rebuilds the whole scroll content, including the status and delete buttons.
 * Writes go through the list notifier, and the destructor drops the provider entry for the id.
 */
#include "features/expenses/screens/ExpenseDetailScreen.h"

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Exceptions.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/CentredPage.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/PageAppBar.h"
#include "core/widgets/ReasonDialog.h"
#include "core/widgets/WidgetKit.h"
#include "features/expenses/providers/ExpenseProviders.h"
#include "features/expenses/screens/ExpenseScreenParts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace expense_detail;
using expenses::Expense;

namespace {

// Maximum width in pixels of the details column, which CentredPage then centres in the scroll
// area.
constexpr int contentWidth = 720;

// A fixed US English locale keeps the text independent of the system locale: full weekday name,
// abbreviated month, day and four-digit year.
QString longDay(const QDateTime &time)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(time.date(), QStringLiteral("dddd, MMM d, yyyy"));
}

// Date and 12-hour time joined by " @ "; "AP" yields an upper-case AM or PM.
QString stamp(const QDateTime &time)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(time, QStringLiteral("MMM d, yyyy @ h:mm AP"));
}

// Absent and empty are treated alike, so an optional field holding an empty string gets no row or
// section.
bool isBlank(const std::optional<QString> &text)
{
    return !text || text->isEmpty();
}

QLabel *heading(const QString &text)
{
    return WidgetKit::textLabel(text, AppTypography::labelSmall().withWeight(600).font(), AppColors::grey600);
}

// The "card" object name makes the stylesheet selector match only this frame, so nested frames do
// not pick up its border or background.
QWidget *card(QWidget *content, const QColor &background = AppColors::white)
{
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("card"));
    frame->setStyleSheet(QStringLiteral("QFrame#card { background: %1; border: 1px solid %2; border-radius: 12px; }")
                             .arg(AppTheme::cssColor(background), AppTheme::cssColor(AppColors::grey200)));
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(content);
    return frame;
}

// A grey icon, then the label in small grey type above the value.
QWidget *detailRow(const QString &icon, const QString &label, const QString &value)
{
    // The object name joins "row:" and the label, e.g. "row:Title", so each row can be looked up
    // by its label.
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("row:") + label);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(12);
    line->addWidget(WidgetKit::iconLabel(icon, AppColors::grey600, 20, IconStyle::outlined), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(WidgetKit::textLabel(label, AppTypography::labelSmall().font(), AppColors::grey600));
    QLabel *text = WidgetKit::plainLabel(value);
    text->setObjectName(QStringLiteral("value"));
    text->setFont(AppTypography::bodyMedium().font());
    text->setWordWrap(true);
    texts->addWidget(text);
    line->addLayout(texts, 1);
    return row;
}

// Rows are stacked with no spacing because each row carries its own 6 px top and bottom margins.
QWidget *group(const QString &title, const QList<QWidget *> &rows)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QWidget *row : rows)
        column->addWidget(row);
    auto *section = new QWidget;
    auto *outer = new QVBoxLayout(section);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(8);
    outer->addWidget(heading(title));
    outer->addWidget(card(box));
    return section;
}

// The card uses AppColors::error as its background; the badge is green with a check icon and
// "PAID" when paid, yellow with a pending icon and "UNPAID" otherwise.
QWidget *amountCard(const Expense &expense)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(WidgetKit::textLabel(QObject::tr("AMOUNT"), AppTypography::labelSmall().withWeight(600).font(),
                                           WidgetKit::withAlpha(AppColors::white, 0.8)));
    QLabel *amount = WidgetKit::textLabel(Formatters::currency(expense.amount),
                                          AppTypography::headlineMedium().withWeight(700).font(), AppColors::white);
    amount->setObjectName(QStringLiteral("amount"));
    column->addWidget(amount);

    const QColor badgeColour = expense.isPaid ? AppColors::systemGreen : AppColors::systemYellow;
    auto *badge = new QFrame;
    badge->setObjectName(QStringLiteral("badge"));
    badge->setStyleSheet(QStringLiteral("QFrame#badge { background: %1; border-radius: 12px; }")
                             .arg(AppTheme::cssColor(badgeColour)));
    auto *badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(10, 4, 12, 4);
    badgeRow->setSpacing(6);
    badgeRow->addWidget(WidgetKit::iconLabel(expense.isPaid ? QStringLiteral("check_circle") : QStringLiteral("pending"),
                                             AppColors::white, 16, IconStyle::filled));
    QLabel *status = WidgetKit::textLabel(expense.isPaid ? QObject::tr("PAID") : QObject::tr("UNPAID"),
                                          AppTypography::labelMedium().withWeight(700).font(), AppColors::white);
    status->setObjectName(QStringLiteral("status"));
    badgeRow->addWidget(status);
    column->addWidget(badge, 0, Qt::AlignLeft);
    return card(box, AppColors::error);
}

// %1 is used twice, for both the text and the border colour; hovering fills the button with the
// same colour at 8% alpha.
QPushButton *outlinedButton(const QString &text, const QString &icon, const QColor &colour)
{
    auto *button = new QPushButton(AppIcons::icon(icon, colour), text);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(48);
    button->setFont(AppTypography::labelLarge().withWeight(600).font());
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1.5px solid %1;"
                                         " border-radius: 12px; }"
                                         "QPushButton:hover { background: %2; }")
                              .arg(AppTheme::cssColor(colour), AppTheme::cssColor(WidgetKit::withAlpha(colour, 0.08))));
    return button;
}

} // namespace

// The initialiser list reads m_id after moving id into it; this works because m_id and m_container
// are declared before m_expense in the header, so they are initialised first.
ExpenseDetailScreen::ExpenseDetailScreen(QString id, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_id(std::move(id)), m_container(container),
      m_expense(container.read(expenseProvider, m_id)), m_expenses(container.read(expenseListProvider))
{
    setObjectName(QStringLiteral("expenseDetailScreen"));
    AppBar *bar = AppBar::forPage(this, tr("Expense Details"));
    m_appBarDelete = PageAppBar::addAction(bar, QStringLiteral("delete_outline"), tr("Void Expense"),
                                     [this] { _showDeleteDialog(); });
    m_appBarDelete->setObjectName(QStringLiteral("appBarDelete"));

    m_body = new QStackedWidget;
    // Page order is fixed: 0 spinner, 1 error view, 2 scroll area. view() and the index used in
    // _show both depend on it.
    m_body->addWidget(BusySpinner::centred());
    // Retry invalidates only this id's entry in the container; any change that follows reaches
    // _show through the connection below.
    m_errorView = new ErrorView({.onRetry = [this] { m_container.invalidate(expenseProvider, m_id); }});
    m_errorView->setObjectName(QStringLiteral("error"));
    m_body->addWidget(m_errorView);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_body->addWidget(m_scroll);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold(bar, m_body));
    // Connected before the first _show, so every later provider update redraws the screen.
    connect(&m_expense, &ProviderHolder::changed, this, &ExpenseDetailScreen::_show);
    _show();
}

// The detail entry is kept only while this screen lives; _markAsPaid checks exists() before
// invalidating it because of this drop.
ExpenseDetailScreen::~ExpenseDetailScreen()
{
    m_container.drop(expenseProvider, m_id);
}

// Maps the current stack index to a name; an index outside 0..2 yields an empty string through
// QStringList::value.
QString ExpenseDetailScreen::view() const
{
    static const QStringList views{QStringLiteral("loading"), QStringLiteral("error"), QStringLiteral("expense")};
    return views.value(m_body->currentIndex());
}

// The page is chosen in order of priority: loading, then error, then value.
void ExpenseDetailScreen::_show()
{
    const AsyncValue<Expense> &value = m_expense.value();
    if (value.isLoading()) {
        if (!value.hasValue() && !value.error())
            m_body->setCurrentIndex(0); // only the first fetch; a refetch keeps the view
        return;
    }
    // Once loading has finished, an error wins over any older value and replaces the page with the
    // error view.
    if (value.hasError()) {
        m_errorView->setMessage(tr("Error: ") + errorText(value.error()));
        m_body->setCurrentWidget(m_errorView);
        return;
    }
    // The content is rebuilt from scratch on every value rather than updated in place.
    _showExpense(value.value());
    m_body->setCurrentWidget(m_scroll);
}

// Description, receipt number and notes appear only when not blank; category and creator fall back
// to "Uncategorized" and "Unknown".
void ExpenseDetailScreen::_showExpense(const Expense &expense)
{
    auto *content = new QWidget;
    content->setMaximumWidth(contentWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 32);
    column->setSpacing(20);
    column->addWidget(amountCard(expense));

    QList<QWidget *> details{detailRow(QStringLiteral("title"), tr("Title"), expense.title),
                             detailRow(QStringLiteral("category"), tr("Category"),
                                       expense.categoryName.value_or(tr("Uncategorized")))};
    if (!isBlank(expense.description))
        details << detailRow(QStringLiteral("description"), tr("Description"), *expense.description);
    column->addWidget(group(tr("EXPENSE DETAILS"), details));

    QList<QWidget *> payment{detailRow(QStringLiteral("calendar_today"), tr("Incurred On"), longDay(expense.incurredOn)),
                             detailRow(QStringLiteral("payment"), tr("Payment Method"), expense.paymentMethod)};
    if (!isBlank(expense.receiptNumber))
        payment << detailRow(QStringLiteral("receipt"), tr("Receipt Number"), *expense.receiptNumber);
    // Both conditions are needed: an unpaid expense that still carries a payment date shows no
    // payment-date row.
    if (expense.isPaid && expense.paymentDate)
        payment << detailRow(QStringLiteral("event_available"), tr("Payment Date"), longDay(*expense.paymentDate));
    column->addWidget(group(tr("PAYMENT INFORMATION"), payment));

    if (!isBlank(expense.notes)) {
        QLabel *notes = WidgetKit::plainLabel(*expense.notes);
        notes->setObjectName(QStringLiteral("notes"));
        notes->setFont(AppTypography::bodyMedium().font());
        notes->setWordWrap(true);
        auto *section = new QWidget;
        auto *outer = new QVBoxLayout(section);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(8);
        outer->addWidget(heading(tr("NOTES")));
        outer->addWidget(card(notes));
        column->addWidget(section);
    }

    column->addWidget(group(tr("METADATA"),
                            {detailRow(QStringLiteral("person"), tr("Created By"),
                                       expense.createdByName.value_or(tr("Unknown"))),
                             detailRow(QStringLiteral("schedule"), tr("Created At"), stamp(expense.createdAt)),
                             detailRow(QStringLiteral("update"), tr("Last Updated"), stamp(expense.updatedAt))}));

    // The button's label and action follow isPaid when the content is built; paid is captured by
    // value, so a click does what the visible label says.
    QPushButton *status = expense.isPaid
                              ? outlinedButton(tr("Mark Unpaid"), QStringLiteral("undo"), AppColors::systemYellow)
                              : outlinedButton(tr("Mark Paid"), QStringLiteral("check"), AppColors::systemGreen);
    status->setObjectName(QStringLiteral("statusButton"));
    const bool paid = expense.isPaid;
    connect(status, &QPushButton::clicked, this, [this, paid] {
        if (paid)
            _markAsUnpaid();
        else
            _markAsPaid();
    });
    // These pointers are repointed at the new buttons on each rebuild, because the old ones are
    // deleted below.
    m_statusButton = status;
    column->addWidget(status);

    auto *remove = new CustomButton({.text = tr("Delete Expense"),
                                     .onPressed = [this] { _showDeleteDialog(); },
                                     .variant = ButtonVariant::danger,
                                     .size = ButtonSize::large,
                                     .icon = QStringLiteral("delete"),
                                     .isFullWidth = true});
    remove->setObjectName(QStringLiteral("deleteButton"));
    m_deleteButton = remove;
    column->addWidget(remove);
    column->addStretch();

    auto *page = new CentredPage(content);
    // Deleting the old page frees the previous build together with its buttons; on the first build
    // takeWidget returns null and the delete does nothing.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(page);
}

// The container reference and the id are copied into locals before the await, so the invalidation
// after it does not touch members of a screen that may already be destroyed; self guards every
// call that needs the widget.
QCoro::Task<> ExpenseDetailScreen::_markAsPaid()
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    const QString id = m_id;
    try {
        co_await m_expenses.markAsPaid(id);
        // Invalidating the detail entry after a successful write makes the paid state shown here
        // follow the server.
        if (container.exists(expenseProvider, id))
            container.invalidate(expenseProvider, id);
        if (self)
            showMessage(this, tr("Expense marked as paid"));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && !KeptWrite::showIfKept(this, error))
            showMessage(this, tr("Error: ") + errorText(error));
    }
}

// Unlike marking paid, this path neither invalidates the detail entry nor shows a success message;
// only failures are reported, and only while the screen is alive.
QCoro::Task<> ExpenseDetailScreen::_markAsUnpaid()
{
    QPointer self(this);
    try {
        co_await m_expenses.markAsUnpaid(m_id);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self)
            showMessage(this, tr("Error: ") + errorText(error));
    }
}

// Only configures ReasonDialog; the returned text and the empty result on cancel come from
// ReasonDialog::ask.
QCoro::Task<std::optional<QString>> ExpenseDetailScreen::askVoidReason(QWidget *context)
{
    return ReasonDialog::ask(
        context, {.title = tr("Void Expense"),
                  .message = tr("This keeps the original expense for audit purposes but removes it from reports."),
                  .cancelLabel = tr("CANCEL"),
                  .confirmLabel = tr("VOID"),
                  .icon = QStringLiteral("warning")});
}

// Stops silently if the dialog is cancelled or the screen closed while it was open. After a
// successful void, or an error that KeptWrite handles, it falls through to pop the route; any
// other error shows a message and leaves the screen in place.
QCoro::Task<> ExpenseDetailScreen::_showDeleteDialog()
{
    QPointer self(this);
    const std::optional<QString> reason = co_await askVoidReason(this);
    if (!self || !reason)
        co_return;
    try {
        co_await m_expenses.voidExpense(m_id, *reason);
        if (!self)
            co_return;
        showMessage(this, tr("Expense voided"));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        if (!KeptWrite::showIfKept(this, error)) {
            showMessage(this, tr("Error: ") + errorText(error));
            co_return;
        }
    }
    // The pop happens only when the router has a previous route to return to.
    if (AppRouter *router = AppRouter::of(this); router && router->canPop())
        router->pop();
}
