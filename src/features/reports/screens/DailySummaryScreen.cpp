/*
 * Shows one day's sales summary and lets the user reconcile counted cash against the expected
 * cash. The date bar opens a date picker; the picked day becomes the provider key, and _render
 * reads and follows the cached summary for it, rebuilding the scroll view when the body has data
 * and then floating the reconcile button over the bottom right corner. That button works from
 * m_shown, the last summary built, and opens an input dialog whose Calculate action reads the
 * typed amount and opens a second dialog with the expected, actual and over or short amounts. The
 * app bar's refresh, retry and pull-to-refresh all invalidate the key of the selected day.
 */
#include "features/reports/screens/DailySummaryScreen.h"

#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Clock.h"
#include "core/utils/Exceptions.h"
#include "core/utils/Formatters.h"
#include "core/utils/UncaughtErrors.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/WidgetKit.h"
#include "features/reports/models/ReportFields.h"
#include "features/reports/providers/ReportProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace reports;
using namespace report_parts;

namespace {

constexpr QColor green = AppColors::systemGreen;
constexpr QColor red = AppColors::systemRed;
constexpr QColor yellow = AppColors::systemYellow;
constexpr QColor blue = AppColors::systemBlue;
constexpr QColor orange = AppColors::primary;

// How one payment-method key is drawn: the label shown, the icon name and the colour of its icon
// and share bar.
struct MethodLook
{
    const char *key;
    const char *label;
    const char *icon;
    QColor color;
};

// The method keys that get their own look; lookOf matches a key exactly against this table, and
// keys not in it are still listed with a plain fallback look.
constexpr MethodLook methodLooks[] = {
    {"cash", "Cash", "payments", green},
    {"mobile_money", "Mobile Money", "smartphone", yellow},
    {"card", "Card", "credit_card", blue},
    {"bank_transfer", "Bank Transfer", "account_balance", orange},
};

// Returns a pointer into the static table, so it stays valid for the program's life; unknown keys
// give nullptr.
const MethodLook *lookOf(const QString &key)
{
    for (const MethodLook &look : methodLooks) {
        if (key == QLatin1String(look.key))
            return &look;
    }
    return nullptr;
}

// Each card gets an object name so the kinds of white card can be told apart by name.
QFrame *namedCard(const char *name)
{
    CardFrame *card = whiteCard();
    card->setObjectName(QString::fromLatin1(name));
    return card;
}

QWidget *statCard(const QString &icon, const QColor &iconColor, const QString &value, const QString &label)
{
    QFrame *card = namedCard("statCard");
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(6);
    column->addWidget(WidgetKit::iconLabel(icon, iconColor, 24, IconStyle::filled, card));
    auto *figure = new FittedLabel(value, AppTypography::titleLarge().withWeight(700).font(), AppColors::textPrimary, card);
    figure->setObjectName(QStringLiteral("statValue"));
    column->addWidget(figure);
    auto *caption = WidgetKit::textLabel(label, AppTypography::bodySmall().font(), AppColors::textSecondary, card);
    caption->setObjectName(QStringLiteral("statLabel"));
    column->addWidget(caption);
    return card;
}

// The gradient card at the top: the day's total sales and transaction count in white.
QWidget *headerCard(const DailySummaryModel &summary)
{
    auto *card = new CardFrame({.fill = orange, .radius = 16, .gradient = true});
    card->setObjectName(QStringLiteral("summaryHeader"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    column->addWidget(WidgetKit::textLabel(QObject::tr("Total Sales"), AppTypography::bodyMedium().font(), Qt::white, card));
    auto *total = WidgetKit::textLabel(Formatters::currency(summary.totalSales), AppTypography::headlineMedium().withWeight(700).font(),
                                       Qt::white, card);
    total->setObjectName(QStringLiteral("headerTotal"));
    column->addWidget(total);
    column->addWidget(WidgetKit::textLabel(QString::number(summary.totalTransactions) + QObject::tr(" transactions"),
                                           AppTypography::bodyMedium().font(), Qt::white, card));
    return card;
}

// One payment method: icon, label and count, amount and share, and the bar.
QWidget *methodRow(const QString &key, double amount, qint64 count, double share)
{
    const MethodLook *look = lookOf(key);
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("methodRow"));
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    if (look) {
        auto *icon = new TintedIcon(QString::fromLatin1(look->icon), look->color, 36, false, row);
        icon->setObjectName(QStringLiteral("methodIcon"));
        top->addWidget(icon);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *label = WidgetKit::textLabel(look ? QObject::tr(look->label) : key, AppTypography::bodyMedium().withWeight(600).font(),
                                       AppColors::textPrimary, row);
    label->setObjectName(QStringLiteral("methodLabel"));
    texts->addWidget(label);
    auto *counted = WidgetKit::textLabel(QString::number(count) + QObject::tr(" transactions"), AppTypography::bodySmall().font(),
                                         AppColors::textSecondary, row);
    counted->setObjectName(QStringLiteral("methodCount"));
    texts->addWidget(counted);
    top->addLayout(texts, 1);
    auto *figures = new QVBoxLayout;
    figures->setSpacing(2);
    auto *money = WidgetKit::textLabel(Formatters::currency(amount), AppTypography::bodyMedium().withWeight(700).font(),
                                       AppColors::textPrimary, row);
    money->setAlignment(Qt::AlignRight);
    figures->addWidget(money);
    auto *shareText = WidgetKit::textLabel(QString::number(share, 'f', 1) + QLatin1Char('%'), AppTypography::bodySmall().font(),
                                           AppColors::textSecondary, row);
    shareText->setObjectName(QStringLiteral("methodShare"));
    shareText->setAlignment(Qt::AlignRight);
    figures->addWidget(shareText);
    top->addLayout(figures);
    column->addLayout(top);
    column->addWidget(new ShareBar(share, look ? look->color : AppColors::primary, row));
    return row;
}

QHBoxLayout *resultRow(const QString &label, const QString &amount, const QColor &color, QWidget *parent, const char *name)
{
    auto *row = new QHBoxLayout;
    row->addWidget(WidgetKit::textLabel(label, AppTypography::bodyMedium().font(), AppColors::textPrimary, parent), 1);
    auto *value = WidgetKit::textLabel(amount, AppTypography::bodyMedium().withWeight(700).font(), color, parent);
    value->setObjectName(QString::fromLatin1(name));
    row->addWidget(value);
    return row;
}

} // namespace

// The selected date starts at the current moment; only its date reaches the key. The reconcile
// button is a child of the screen rather than the page so it can float above the scroll view, and
// stays hidden until data is shown. _render runs last because it touches the date bar, the body
// and the button.
DailySummaryScreen::DailySummaryScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_selectedDate(Clock::now())
{
    setObjectName(QStringLiteral("dailySummaryScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#dailySummaryScreen { background: %1; }").arg(AppTheme::cssColor(AppTheme::pageBackground)));
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(12);
    m_dateBar = new QPushButton(page);
    m_dateBar->setObjectName(QStringLiteral("dateBar"));
    m_dateBar->setCursor(Qt::PointingHandCursor);
    m_dateBar->setIcon(AppIcons::icon(QStringLiteral("calendar_today"), orange));
    m_dateBar->setFont(AppTypography::bodyLarge().withWeight(500).font());
    m_dateBar->setStyleSheet(QStringLiteral("#dateBar { background: white; border: 1px solid %1; border-radius: 12px;"
                                            " padding: 12px 16px; text-align: left; color: %2; }")
                                 .arg(AppTheme::cssColor(AppColors::border), AppTheme::cssColor(AppColors::textPrimary)));
    auto *arrow = WidgetKit::iconLabel(QStringLiteral("arrow_drop_down"), AppColors::textSecondary, 24, IconStyle::filled, m_dateBar);
    auto *arrowLayout = new QHBoxLayout(m_dateBar);
    arrowLayout->setContentsMargins(0, 0, 12, 0);
    arrowLayout->addStretch(1);
    arrowLayout->addWidget(arrow);
    connect(m_dateBar, &QPushButton::clicked, this, [this] { runUnawaited(_selectDate()); });
    column->addWidget(m_dateBar);
    m_body = new ReportValueBody({.errorTitle = tr("Error loading summary"),
                                  .errorText = [](std::exception_ptr error) { return errorText(error); },
                                  .onRetry = [this] { _invalidate(); },
                                  .progressOnAuthError = false},
                                 page);
    column->addWidget(m_body, 1);
    m_appBar = orangePage(this, tr("Daily Sales Summary"), page);
    m_appBar->addAction(QStringLiteral("refresh"), tr("Refresh"), [this] { _invalidate(); })
        ->setObjectName(QStringLiteral("refreshButton"));
    m_reconcile = new CustomButton({.text = tr("Reconcile Cash"), .onPressed = [this] { _openReconciliation(); },
                                    .size = ButtonSize::large, .icon = QStringLiteral("calculate")},
                                   this);
    m_reconcile->setObjectName(QStringLiteral("reconcileButton"));
    m_reconcile->hide();
    _render();
}

// The key holds only the ISO day, so any time on the same day reads the same cached summary.
DailySummaryFilters DailySummaryScreen::_buildFilters() const
{
    return {isoDay(m_selectedDate.date())};
}

void DailySummaryScreen::_invalidate()
{
    m_container.invalidate(dailySummaryReportProvider, _buildFilters());
}

// The date bar text is set first so it reflects the picked day even while that day's summary is
// still loading or has failed.
void DailySummaryScreen::_render()
{
    m_dateBar->setText(formatDate(m_selectedDate.date(), QStringLiteral("dddd, MMMM d, yyyy")));
    auto &holder = m_container.read(dailySummaryReportProvider, _buildFilters());
    m_watch.follow(holder, this, [this] { _render(); });
    const auto &value = holder.value();
    if (const DailySummaryModel *summary = m_body->show(value, &holder))
        m_body->setContent(_buildSummary(*summary));
    // The button is shown only while the body shows a non-null content view, not its progress or
    // error views. It is raised because the content was just rebuilt beneath it, then placed for
    // the current size.
    const bool holdsData = m_body->shownView() == m_body->content() && m_body->content();
    m_reconcile->setVisible(holdsData);
    if (holdsData) {
        m_reconcile->raise();
        _placeReconcileButton();
    }
}

// The summary is kept in m_shown so reconciliation uses the figures on screen, not whatever the
// provider holds later.
QWidget *DailySummaryScreen::_buildSummary(const DailySummaryModel &summary)
{
    m_shown = summary;
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("summaryView"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *list = new QWidget(scroll);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(headerCard(summary));
    column->addWidget(sideBySide(statCard(QStringLiteral("trending_up"), blue, Formatters::currency(summary.avgTransaction), tr("Avg Sale")),
                                 statCard(QStringLiteral("payments"), summary.grossProfit >= 0 ? green : red,
                                          Formatters::currency(summary.grossProfit), tr("Gross Profit"))));
    column->addWidget(sideBySide(statCard(QStringLiteral("receipt"), orange, QString::number(summary.totalTransactions), tr("Transactions")),
                                 statCard(QStringLiteral("pie_chart"), yellow,
                                          QString::number(summary.profitMargin, 'f', 1) + QLatin1Char('%'), tr("Profit Margin"))));
    QFrame *methods = namedCard("paymentMethods");
    auto *methodsColumn = new QVBoxLayout(methods);
    methodsColumn->setContentsMargins(16, 16, 16, 16);
    methodsColumn->addWidget(WidgetKit::textLabel(tr("Payment Methods"), AppTypography::titleMedium().withWeight(600).font(),
                                                  AppColors::textPrimary, methods));
    // Methods whose amount is not above zero are skipped, and so is a NaN amount, since the test
    // is written as !(amount > 0).
    for (const auto &[key, amount] : summary.paymentMethods) {
        if (!(amount > 0))
            continue;
        // The count is found by key in paymentCounts; a method with no count entry shows 0
        // transactions.
        qint64 count = 0;
        for (const auto &[countKey, counted] : summary.paymentCounts) {
            if (countKey == key) {
                count = counted;
                break;
            }
        }
        // The share is the method's percent of total sales: 25,000 of 100,000 gives 25.0. A total
        // of zero gives 0 rather than dividing by zero.
        const double share = summary.totalSales > 0 ? amount / summary.totalSales * 100.0 : 0.0;
        methodsColumn->addWidget(methodRow(key, amount, count, share));
    }
    column->addWidget(methods);
    QFrame *expected = namedCard("expectedCash");
    auto *expectedRow = new QHBoxLayout(expected);
    expectedRow->setContentsMargins(16, 16, 16, 16);
    expectedRow->setSpacing(12);
    expectedRow->addWidget(WidgetKit::iconLabel(QStringLiteral("payments"), green, 28, IconStyle::filled, expected));
    auto *expectedTexts = new QVBoxLayout;
    expectedTexts->addWidget(WidgetKit::textLabel(tr("Expected Cash"), AppTypography::bodyMedium().withWeight(600).font(),
                                                  AppColors::textPrimary, expected));
    auto *cash = WidgetKit::textLabel(Formatters::currency(summary.expectedCash), AppTypography::titleLarge().withWeight(700).font(),
                                      green, expected);
    cash->setObjectName(QStringLiteral("expectedCashAmount"));
    expectedTexts->addWidget(cash);
    expectedTexts->addWidget(WidgetKit::textLabel(tr("Total cash sales for the day"), AppTypography::bodySmall().font(),
                                                  AppColors::textSecondary, expected));
    expectedRow->addLayout(expectedTexts, 1);
    column->addWidget(expected);
    column->addSpacing(80); // the floating button never covers the last card
    column->addStretch(1);
    scroll->setWidget(list);
    // Pull-to-refresh invalidates the selected day's key, as the app bar's refresh does.
    new PullToRefresh(scroll, refreshAtOnce([this] { _invalidate(); }));
    return scroll;
}

// The QPointer guards against the screen being destroyed while the picker is open. A cancelled
// pick, or the same day again, changes nothing; otherwise the new day is stored at midnight and
// _render reads its key. The latest day that can be picked is today.
QCoro::Task<> DailySummaryScreen::_selectDate()
{
    QPointer self(this);
    const DatePicker::Options options{
        .initialDate = m_selectedDate.date(), .firstDate = QDate(2020, 1, 1), .lastDate = Clock::now().date()};
    const auto picked = co_await DatePicker::instance().pickDate(this, options);
    if (!self || !picked || *picked == m_selectedDate.date())
        co_return;
    m_selectedDate = QDateTime(*picked, QTime(0, 0));
    _render();
}

// Text that readDecimal gives no value for counts as zero cash.
double DailySummaryScreen::readCountedCash(const QString &text)
{
    return ReportFields::readDecimal(text).value_or(0.0);
}

// Does nothing before a summary has been shown. The expected cash is copied when the dialog opens,
// so a later render does not change the figure being reconciled.
void DailySummaryScreen::_openReconciliation()
{
    if (!m_shown)
        return;
    const double expected = m_shown->expectedCash;
    auto *dialog = new AppDialog(this, {.title = tr("Cash Reconciliation"), .icon = QStringLiteral("calculate")});
    m_reconciliation = dialog;
    auto *line = new QHBoxLayout;
    line->setSpacing(0);
    line->addWidget(WidgetKit::textLabel(tr("Expected Cash: "), AppTypography::bodyMedium().font(), AppColors::textPrimary, dialog));
    auto *amount = WidgetKit::textLabel(Formatters::currency(expected), AppTypography::bodyMedium().withWeight(700).font(),
                                        AppColors::textPrimary, dialog);
    amount->setObjectName(QStringLiteral("expectedCash"));
    line->addWidget(amount);
    line->addStretch(1);
    dialog->body()->addLayout(line);
    // Digits and one decimal point only: any other character, typed or
    // pasted, leaves the text as it was.
    m_countedCash = new CustomInput({.label = tr("Actual Cash Counted"), .inputType = InputType::decimal,
                                     .prefixText = QStringLiteral("UGX "), .inputFormatters = QList<InputFormatter>{}},
                                    dialog);
    m_countedCash->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), m_countedCash));
    dialog->body()->addWidget(m_countedCash);
    dialog->addAction(tr("Cancel"), 0);
    // If the input has been destroyed by the time Calculate runs, an empty string is read, which
    // counts as zero.
    QPointer<CustomInput> input = m_countedCash;
    // Calculate closes this dialog with result 1 before opening the result dialog; Cancel closes
    // it with 0.
    dialog->addAction(tr("Calculate"), [this, dialog, input, expected] {
        const double actual = readCountedCash(input ? input->text() : QString());
        dialog->done(1);
        _showResult(expected, actual);
    }, ButtonVariant::primary);
    dialog->open();
    m_countedCash->lineEdit()->setFocus();
}

// The difference is actual minus expected. Under one hundredth either way counts as balanced; zero
// or more counts as over. Expected 50,000 and actual 49,500 give -500: not balanced, short, red,
// shown as 500.
void DailySummaryScreen::_showResult(double expected, double actual)
{
    const double difference = actual - expected;
    const bool balanced = std::abs(difference) < 0.01;
    const bool over = difference >= 0;
    auto *dialog = new AppDialog(this, {.title = tr("Reconciliation Result"),
                                        .icon = balanced ? QStringLiteral("check_circle") : QStringLiteral("warning"),
                                        .iconColor = balanced ? green : yellow});
    m_result = dialog;
    dialog->body()->addLayout(resultRow(tr("Expected"), Formatters::currency(expected), AppColors::textPrimary, dialog, "expectedAmount"));
    dialog->body()->addLayout(resultRow(tr("Actual"), Formatters::currency(actual), AppColors::textPrimary, dialog, "actualAmount"));
    auto *rule = new QWidget(dialog);
    rule->setFixedHeight(1);
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::cssColor(AppColors::divider)));
    dialog->body()->addWidget(rule);
    // Balanced wins over the sign, so a tiny shortfall within a hundredth is still green though
    // labelled Short.
    const QColor color = balanced ? green : (over ? yellow : red);
    dialog->body()->addLayout(resultRow(over ? tr("Over") : tr("Short"), Formatters::currency(std::abs(difference)), color, dialog,
                                        "differenceAmount"));
    dialog->addAction(tr("Close"), 0);
    dialog->open();
}

// The button is not in any layout, so each resize must place it again.
void DailySummaryScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _placeReconcileButton();
}

// The button keeps its size hint and sits 24 pixels in from the right and bottom: a 400 by 800
// screen and a 180 by 48 hint put it at 196, 728.
void DailySummaryScreen::_placeReconcileButton()
{
    const QSize hint = m_reconcile->sizeHint();
    m_reconcile->setGeometry(width() - hint.width() - 24, height() - hint.height() - 24, hint.width(), hint.height());
}
