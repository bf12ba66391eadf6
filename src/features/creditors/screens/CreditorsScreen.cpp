/*
 * Shows the customers who owe money, with a banner total, a local search and one card per
 * creditor. The constructor binds the creditors holder, stacks loading, error and data views, and
 * reruns _build on every change of the holder. _build picks the page from the async value,
 * snapshots the list into m_built, refreshes the banner, and calls _showList. Searching filters
 * m_built into m_filtered without any request, and _shown gives the list's bind whichever of the
 * two is active. Refresh and Retry only invalidate the holder, so new data arrives through the
 * same change signal.
 */
#include "features/creditors/screens/CreditorsScreen.h"

#include "core/routing/AppRouter.h"
#include "core/state/AsyncNotifier.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/InitialAvatar.h"
#include "core/widgets/LazyListView.h"
#include "core/widgets/ProgressIndicator.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/WidgetKit.h"
#include "features/creditors/screens/CreditorScreenParts.h"
#include "features/customers/screens/CustomerScreenParts.h"
#include "features/shared/providers/CustomerProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSet>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using customer_screens::text;

namespace {

// One creditor: initial, name and phone, what is owed; a click opens the page.
class CreditorCard : public QWidget
{
public:
    CreditorCard(std::function<void(const QString &)> onTap, QWidget *parent)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("creditorCard"));
        // A plain QWidget subclass paints its stylesheet background and border only with
        // WA_StyledBackground. Without it the card would be transparent.
        setAttribute(Qt::WA_StyledBackground);
        setCursor(Qt::PointingHandCursor);
        setStyleSheet(QStringLiteral("#creditorCard { background: white; border: 1px solid %1; border-radius: 12px; }")
                          .arg(AppTheme::cssColor(AppColors::systemGray5)));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 12, 12, 12);
        row->setSpacing(12);
        m_avatar = new InitialAvatar(44, this);
        row->addWidget(m_avatar);
        auto *names = new QVBoxLayout;
        names->setSpacing(2);
        m_name = text({}, AppTypography::titleSmall().withWeight(600), AppColors::nearBlack, this);
        m_name->setObjectName(QStringLiteral("creditorName"));
        names->addWidget(m_name);
        m_phone = text({}, AppTypography::bodySmall(), AppColors::grey600, this);
        m_phone->setObjectName(QStringLiteral("creditorPhone"));
        names->addWidget(m_phone);
        // Stretch factor 1 gives the name column all spare width, which pushes the amount and the
        // chevron to the right edge.
        row->addLayout(names, 1);
        auto *owed = new QVBoxLayout;
        owed->setSpacing(0);
        m_credit = text({}, AppTypography::titleSmall().withWeight(700), AppColors::error, this);
        m_credit->setObjectName(QStringLiteral("creditorCredit"));
        m_credit->setAlignment(Qt::AlignRight);
        owed->addWidget(m_credit);
        QLabel *word = text(QStringLiteral("owed"), AppTypography::labelSmall(), AppColors::grey500, this);
        word->setAlignment(Qt::AlignRight);
        owed->addWidget(word);
        row->addLayout(owed);
        row->addWidget(WidgetKit::iconLabel(QStringLiteral("chevron_right"), AppColors::grey400, 24,
                                            IconStyle::filled, this));
    }

    // Called by the list's bind each time a reused card is given a row, so every field is
    // overwritten, including a hidden phone.
    void setCreditor(const CustomerModel &customer)
    {
        m_id = customer.id;
        // The id is also stored as a dynamic property, so a card's creditor can be read from
        // outside without the private field.
        setProperty("customerId", customer.id);
        m_avatar->setName(customer.name, AppColors::error, AppColors::red50);
        m_name->setText(customer.name);
        // An empty phone still takes its line.
        m_phone->setVisible(customer.phone.has_value());
        // Cleared when there is no phone, so a reused card never keeps the previous creditor's
        // number.
        m_phone->setText(customer.phone.value_or(QString()));
        m_credit->setText(Formatters::currency(customer.currentCredit));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Only a left release inside the card counts as a tap, so pressing and then dragging off
        // the card cancels it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap(m_id);
    }

private:
    std::function<void(const QString &)> m_onTap;
    QString m_id;
    InitialAvatar *m_avatar = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_phone = nullptr;
    QLabel *m_credit = nullptr;
};

// Singular only for exactly one: 1 gives "1 creditor", while 0 and 2 give "0 creditors" and "2
// creditors".
QString countLine(qsizetype count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" creditor") : QStringLiteral(" creditors"));
}

} // namespace

// m_creditors is a reference to the holder the container returns. Later invalidations act on that
// shared holder and not on a copy.
CreditorsScreen::CreditorsScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_creditors(container.read(customersWithCreditProvider))
{
    setObjectName(QStringLiteral("creditorsScreen"));
    // The auto-filled Window palette colour paints the page background without a stylesheet.
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, AppTheme::pageBackground);
    setPalette(page);

    const customer_screens::AppBarParts bar = customer_screens::appBar(QStringLiteral("Creditors"), this);
    m_page = new QStackedWidget;
    m_loadingView = ProgressIndicator::centred(m_page);
    m_errorView = creditor_screens::statusView({.icon = QStringLiteral("error_outline"),
                                                .iconColor = AppColors::error,
                                                .title = QStringLiteral("Failed to load creditors"),
                                                .titleColor = AppColors::error,
                                                .onRetry = [this] { _retry(); }},
                                               m_page);
    m_errorView->setObjectName(QStringLiteral("creditorsError"));
    // Must run after m_page exists: it parents the data view to m_page and creates m_total,
    // m_count, m_search and m_list, which _build writes to.
    m_dataView = _buildData();
    // Views are later selected by pointer, not by index, so the order of adding them only decides
    // which view shows first.
    for (QWidget *view : {m_loadingView, m_errorView, m_dataView})
        m_page->addWidget(view);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AdaptiveScaffold(bar.bar, m_page));

    // Connected before the first _build so that no change is missed. The direct call then shows
    // whatever state the holder already has.
    connect(&m_creditors, &ProviderHolder::changed, this, &CreditorsScreen::_build);
    _build();
}

QWidget *CreditorsScreen::_buildData()
{
    auto *data = new QWidget(m_page);
    auto *column = new QVBoxLayout(data);
    column->setContentsMargins(16, 16, 16, 0);
    column->setSpacing(12);
    column->addWidget(_buildBanner(data));

    // The clear icon only empties the field. The search state is reset only in _filterCreditors,
    // when it gets empty text.
    m_search = new CustomInput({.hint = QStringLiteral("Search creditors..."),
                                .icon = QStringLiteral("search"),
                                .suffixIcon = QStringLiteral("clear"),
                                .onSuffixPressed = [this] { m_search->setText(QString()); }},
                               data);
    m_search->setObjectName(QStringLiteral("creditorSearch"));
    // Hides the input's first child label when it is empty, because this input has no label text
    // and the label would only take up height.
    if (auto *caption = m_search->findChild<QLabel *>(); caption && caption->text().isEmpty())
        caption->hide();
    // The clear icon starts hidden, and _filterCreditors shows it only while there is text.
    m_search->suffixButton()->hide();
    connect(m_search, &CustomInput::textChanged, this, &CreditorsScreen::_filterCreditors);
    column->addWidget(m_search);

    m_listArea = new QStackedWidget(data);
    m_noMatchesView = creditor_screens::statusView({.icon = QStringLiteral("search_off"),
                                                    .iconColor = AppColors::grey400,
                                                    .title = QStringLiteral("No creditors match your search"),
                                                    .titleColor = AppColors::grey600},
                                                   m_listArea);
    m_noCreditsView = creditor_screens::statusView({.icon = QStringLiteral("check_circle"),
                                                    .iconColor = AppColors::success,
                                                    .title = QStringLiteral("No outstanding credits!"),
                                                    .titleColor = AppColors::nearBlack,
                                                    .message = QStringLiteral("All customers have paid their dues")},
                                                   m_listArea);
    // create makes a blank card and bind fills it from _shown() at the row index, so the same
    // cards serve both the full and the filtered list. The count given to setItemCount must
    // therefore equal _shown()'s size.
    LazyListView::Delegate delegate{
        .create = [this](int, QWidget *parent) -> QWidget * {
            return new CreditorCard([this](const QString &id) { _openCreditor(id); }, parent);
        },
        .bind = [this](QWidget *row, int index) {
            static_cast<CreditorCard *>(row)->setCreditor(_shown().at(index));
        },
    };
    m_list = new LazyListView({.estimatedRowHeight = 72, .spacing = 8, .margins = {0, 4, 0, 16}}, std::move(delegate),
                              m_listArea);
    m_list->setObjectName(QStringLiteral("creditorList"));
    m_list->setFrameShape(QFrame::NoFrame);
    // The callback hands back _handleRefresh's task instead of running it to completion itself.
    m_pullToRefresh = new PullToRefresh(m_list, [this] { return _handleRefresh(); });
    // The cast gives all three entries the same type, QWidget *, which the braced list needs to
    // deduce one element type.
    for (QWidget *view : {m_noMatchesView, m_noCreditsView, static_cast<QWidget *>(m_list)})
        m_listArea->addWidget(view);
    column->addWidget(m_listArea, 1);
    return data;
}

// m_total and m_count stay empty until the first _build that has data.
QWidget *CreditorsScreen::_buildBanner(QWidget *parent)
{
    auto *banner = new QWidget(parent);
    banner->setObjectName(QStringLiteral("creditorsBanner"));
    banner->setAttribute(Qt::WA_StyledBackground);
    banner->setStyleSheet(QStringLiteral("#creditorsBanner { background: %1; border-radius: 16px; }")
                              .arg(AppTheme::cssColor(AppColors::systemRed)));
    auto *column = new QVBoxLayout(banner);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(4);
    column->addWidget(text(QStringLiteral("Total Amount Owed"), AppTypography::bodyMedium(), AppColors::white, banner));
    m_total = text({}, AppTypography::headlineMedium().withWeight(700), AppColors::white, banner);
    m_total->setObjectName(QStringLiteral("totalOwed"));
    column->addWidget(m_total);
    m_count = text({}, AppTypography::bodySmall(), AppColors::white, banner);
    m_count->setObjectName(QStringLiteral("creditorCount"));
    column->addWidget(m_count);
    return banner;
}

void CreditorsScreen::_build()
{
    const AsyncValue<QList<CustomerModel>> &value = m_creditors.value();
    // The error is checked first, so a value reporting an error shows the error page whether or
    // not it also holds a list. Loading shows only when there is neither an error nor a value.
    if (value.hasError()) {
        m_page->setCurrentWidget(m_errorView);
        return;
    }
    if (!value.hasValue()) {
        m_page->setCurrentWidget(m_loadingView);
        return;
    }
    // A copy, so searching and row binding work on a fixed snapshot until the next build.
    m_built = value.value();
    // Runs before _showList, so an active search shows the new amounts and not those of the
    // previous build.
    _keepSearchResult();
    // Sums every creditor's currentCredit. For example, 1500 and 2500 give 4000 and "2 creditors";
    // an empty list gives 0 and "0 creditors".
    double total = 0;
    for (const CustomerModel &customer : m_built)
        total += customer.currentCredit;
    m_total->setText(Formatters::currency(total));
    m_count->setText(countLine(m_built.size()));
    m_page->setCurrentWidget(m_dataView);
    _showList();
}

const QList<CustomerModel> &CreditorsScreen::_shown() const
{
    // The returned reference points at a member, so it is valid only until the next build or
    // filter replaces that list.
    return m_searching ? m_filtered : m_built;
}

void CreditorsScreen::_showList()
{
    const QList<CustomerModel> &shown = _shown();
    // The list is sized before any view is chosen. An empty result then tells "no matches" (while
    // searching) apart from "nothing owed".
    m_list->setItemCount(int(shown.size()));
    if (!shown.isEmpty())
        m_listArea->setCurrentWidget(m_list);
    else
        m_listArea->setCurrentWidget(m_searching ? m_noMatchesView : m_noCreditsView);
}

// A search's result keeps its creditors (until the text changes) with what
// they owe now; those no longer owing leave it.
void CreditorsScreen::_keepSearchResult()
{
    if (!m_searching)
        return;
    // Collects the ids of the last result, then walks the new list so entries keep its order and
    // figures. For example, result {A, B} and new list {B', C} give {B'}: A has left and C is not
    // added, even if it matches the text.
    QSet<QString> kept;
    for (const CustomerModel &customer : std::as_const(m_filtered))
        kept.insert(customer.id);
    m_filtered.clear();
    for (const CustomerModel &customer : std::as_const(m_built)) {
        if (kept.contains(customer.id))
            m_filtered.append(customer);
    }
}

// The text as typed, never trimmed: names match in any letter case, phones as typed.
void CreditorsScreen::_filterCreditors(const QString &text)
{
    // The clear icon is shown only while the field has text.
    m_search->suffixButton()->setVisible(!text.isEmpty());
    if (text.isEmpty()) {
        // Empty text leaves search mode, so _shown returns m_built and the no-match view cannot
        // appear.
        m_filtered = m_built;
        m_searching = false;
    } else {
        const QString lowered = text.toLower();
        m_filtered.clear();
        for (const CustomerModel &customer : m_built) {
            // Names compare lowercased and phones compare with the raw text. For example, "ann"
            // matches "Ann", and "0772" matches only phones containing exactly those characters.
            if (customer.name.toLower().contains(lowered) || (customer.phone && customer.phone->contains(text)))
                m_filtered.append(customer);
        }
        m_searching = true;
    }
    _showList();
}

QCoro::Task<> CreditorsScreen::_handleRefresh()
{
    // Invalidating makes the holder reload. Awaiting its future keeps the returned task open until
    // that reload ends, whether it succeeds or fails.
    m_creditors.invalidate();
    try {
        co_await m_creditors.future();
    } catch (...) {
        // The failure shows as the page's error state.
    }
}

void CreditorsScreen::_retry()
{
    // Nothing is switched here; only _build changes the page, on the holder's change signal.
    m_creditors.invalidate();
}

void CreditorsScreen::_openCreditor(const QString &id)
{
    // Does nothing when no router is found for this widget.
    if (AppRouter *router = AppRouter::of(this))
        router->push(creditor_screens::creditorLocation(id));
}

QString CreditorsScreen::pageState() const
{
    if (m_page->currentWidget() == m_errorView)
        return QStringLiteral("error");
    // Any page other than the error and loading views counts as "data".
    return m_page->currentWidget() == m_loadingView ? QStringLiteral("loading") : QStringLiteral("data");
}

QString CreditorsScreen::listState() const
{
    if (m_listArea->currentWidget() == m_noMatchesView)
        return QStringLiteral("noMatches");
    // The list view itself, shown whenever _shown() is non-empty, reports "list".
    return m_listArea->currentWidget() == m_noCreditsView ? QStringLiteral("noCredits") : QStringLiteral("list");
}

QString CreditorsScreen::totalText() const
{
    return m_total->text();
}

QString CreditorsScreen::countText() const
{
    return m_count->text();
}

QStringList CreditorsScreen::shownNames() const
{
    QStringList names;
    // Follows _shown(), so the names come in the order of the active list, filtered or full.
    for (const CustomerModel &customer : _shown())
        names << customer.name;
    return names;
}
