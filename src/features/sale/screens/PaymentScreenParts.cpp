/*
 * Holds the checkout's money helpers and two parts of its page. The helpers compare and subtract
 * amounts in hundredths through Money. An amount Money cannot express never covers a total and
 * leaves nothing due. Other helpers turn JSON price changes into display lines or an id-to-price
 * map. PaymentsCard rebuilds all its rows on every setPayments call, so the index each remove
 * button reports back through the constructor's callback matches the list it was last given.
 * ExpandableSection puts a clickable header over a content widget and shows or hides that widget
 * when the header is tapped.
 */
#include "features/sale/screens/PaymentScreenParts.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Formatters.h"
#include "core/utils/HapticsUtil.h"
#include "core/utils/Money.h"
#include "core/widgets/WidgetKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace payment_detail {

bool covers(double paid, double total)
{
    // Money::compare gives no ordering when either amount is outside its range, and that case
    // counts as less, so it never covers. Exact ties count: paid 50 against total 50 covers.
    return Money::compare(paid, total).value_or(std::strong_ordering::less) >= 0;
}

QString wholeNumber(double amount)
{
    // llround rounds halves away from zero, so 12345.5 gives "12346" and -0.5 gives "-1".
    return QString::number(std::llround(amount));
}

std::optional<double> readAmount(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QList<double> quickAmounts(double total)
{
    // Worked example for total 1250: hundreds is 1300 and thousands is 2000. The candidates are
    // 1250, 1300, 1800, 2300, 2000 and 3000, which sort to 1250, 1300, 1800, 2000, 2300, 3000.
    const double hundreds = std::ceil(total / 100.0) * 100.0;
    const double thousands = std::ceil(total / 1000.0) * 1000.0;
    QList<double> amounts;
    for (double amount : {total, hundreds, hundreds + 500.0, hundreds + 1000.0, thousands, thousands + 1000.0}) {
        // Repeats are found with Money's equality rather than ==, so a round total collapses. For
        // 1000, hundreds and thousands are both 1000, leaving 1000, 1500 and 2000.
        const bool known = std::any_of(amounts.cbegin(), amounts.cend(), [amount](double other) {
            return Money::compare(other, amount) == std::strong_ordering::equal;
        });
        if (!known)
            amounts.append(amount);
    }
    // Sorting is needed because thousands can fall below hundreds + 500 or hundreds + 1000, as
    // 2000 falls before 2300 in the 1250 example.
    std::sort(amounts.begin(), amounts.end());
    return amounts;
}

double paidInSplits(const QList<PaymentSplit> &splits)
{
    // A plain double sum with no rounding; an empty list pays 0.
    double paid = 0.0;
    for (const PaymentSplit &split : splits)
        paid += split.amount;
    return paid;
}

double remainingAmount(double total, const QList<PaymentSplit> &splits)
{
    // Nothing remains to be paid once the splits reach past the money limit.
    const std::optional<qint64> due = Money::cents(total);
    const std::optional<qint64> paid = Money::cents(paidInSplits(splits));
    if (!due || !paid)
        return 0.0;
    // Works in hundredths so the subtraction is exact. Example: total 50 with splits 20 and 45
    // gives 5000 - 6500, clamped to 0, while splits 20 and 15 leave 1500, returned as 15.0.
    return double(std::max<qint64>(0, *due - *paid)) / 100.0;
}

namespace {

// A change's value read through its text form; unreadable prices are 0.
double priceOf(const Json &change, const char *key)
{
    if (!change.is_object() || !change.contains(key))
        return 0.0;
    // The value's display text is read as a number, so any value whose text is not numeric counts
    // as 0.
    return readAmount(json::displayText(change[key])).value_or(0.0);
}

} // namespace

QString priceChangeLine(const Json &change)
{
    // A missing or empty product_name falls back to "Item". Both prices go through priceOf, so an
    // absent price shows as zero currency instead of failing.
    QString name = json::stringOr(change, "product_name");
    if (name.isEmpty())
        name = QStringLiteral("Item");
    return name + QStringLiteral(": ") + Formatters::currency(priceOf(change, "displayed_unit_price"))
           + QStringLiteral(" → ") + Formatters::currency(priceOf(change, "current_unit_price"));
}

QHash<QString, double> repricesOf(const QList<Json> &changes)
{
    QHash<QString, double> prices;
    for (const Json &change : changes) {
        // Entries are skipped when they are not objects, lack a product_id, have a null one, or
        // lack current_unit_price.
        if (!change.is_object() || !change.contains("product_id") || change["product_id"].is_null()
            || !change.contains("current_unit_price"))
            continue;
        const QString id = json::displayText(change["product_id"]);
        const auto price = readAmount(json::displayText(change["current_unit_price"]));
        // An empty id, or a price that does not read as a finite number, is dropped. When two
        // changes name the same id, insert keeps the later price.
        if (!id.isEmpty() && price)
            prices.insert(id, *price);
    }
    return prices;
}

QWidget *card(const QString &name, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    // The object-name selector keeps the border and radius on the card itself instead of cascading
    // them to every child widget.
    box->setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid %2; border-radius: 12px; }")
                           .arg(name, AppTheme::cssColor(AppColors::border)));
    return box;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    return WidgetKit::textLabel(text, AppTypography::titleMedium().withWeight(700).font(), AppColors::textPrimary,
                                parent);
}

namespace {

QWidget *tintedBox(const QString &name, const QColor &fill, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 8px; }").arg(name, AppTheme::cssColor(fill)));
    return box;
}

QFrame *divider(QWidget *parent)
{
    auto *rule = new QFrame(parent);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::cssColor(AppColors::divider)));
    return rule;
}

QString methodIcon(PaymentMethod method)
{
    // Cash and card have their own icons; every other method gets the wallet icon.
    switch (method) {
    case PaymentMethod::cash:
        return QStringLiteral("payments");
    case PaymentMethod::card:
        return QStringLiteral("credit_card");
    default:
        return QStringLiteral("account_balance_wallet");
    }
}

} // namespace

PaymentsCard::PaymentsCard(std::function<void(int)> onRemove, QWidget *parent)
    : QWidget(parent), m_onRemove(std::move(onRemove))
{
    setObjectName(QStringLiteral("paymentsCard"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#paymentsCard { background: white; border: 1px solid %1; border-radius: 12px; }")
                      .arg(AppTheme::cssColor(AppColors::border)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    auto *top = new QHBoxLayout;
    top->addWidget(heading(QStringLiteral("Payments"), this));
    top->addStretch();
    m_paid = WidgetKit::textLabel({}, AppTypography::titleSmall().withWeight(700).font(), AppColors::primary, this);
    m_paid->setObjectName(QStringLiteral("paidOfTotal"));
    top->addWidget(m_paid);
    column->addLayout(top);

    m_rows = new QVBoxLayout;
    m_rows->setSpacing(6);
    column->addLayout(m_rows);

    m_remainingBox = new QWidget(this);
    auto *remaining = new QVBoxLayout(m_remainingBox);
    remaining->setContentsMargins(0, 0, 0, 0);
    remaining->addWidget(divider(m_remainingBox));
    auto *remainingRow = new QHBoxLayout;
    const QFont bold = AppTypography::bodyLarge().withWeight(700).font();
    remainingRow->addWidget(WidgetKit::textLabel(QStringLiteral("Remaining"), bold, AppColors::error, m_remainingBox));
    remainingRow->addStretch();
    m_remaining = WidgetKit::textLabel({}, bold, AppColors::error, m_remainingBox);
    m_remaining->setObjectName(QStringLiteral("remainingAmount"));
    remainingRow->addWidget(m_remaining);
    remaining->addLayout(remainingRow);
    column->addWidget(m_remainingBox);

    m_completeBox = new QWidget(this);
    auto *complete = new QVBoxLayout(m_completeBox);
    complete->setContentsMargins(0, 0, 0, 0);
    complete->addWidget(divider(m_completeBox));
    QWidget *green = tintedBox(QStringLiteral("paymentComplete"), AppColors::positiveTint, m_completeBox);
    auto *greenRow = new QHBoxLayout(green);
    greenRow->setContentsMargins(12, 10, 12, 10);
    greenRow->addWidget(WidgetKit::iconLabel(QStringLiteral("check_circle"), AppColors::positiveStrong, 20,
                                             IconStyle::filled, green));
    greenRow->addWidget(WidgetKit::textLabel(QStringLiteral("Payment complete"), bold, AppColors::positiveStrong, green));
    greenRow->addStretch();
    m_change = WidgetKit::textLabel({}, bold, AppColors::positiveStrong, green);
    m_change->setObjectName(QStringLiteral("splitChange"));
    greenRow->addWidget(m_change);
    complete->addWidget(green);
    column->addWidget(m_completeBox);
}

void PaymentsCard::setPayments(const QList<PaymentSplit> &splits, double total)
{
    // Every row, the hint included, is taken out and deleted before the rebuild, so no stale row
    // or index survives a change.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const double paid = paidInSplits(splits);
    const bool covered = covers(paid, total);
    // The colour is stored in m_paidColor as well as applied, so paidColor can report it.
    m_paidColor = covered ? AppColors::positiveStrong : AppColors::primary;
    m_paid->setText(Formatters::currency(paid) + QStringLiteral(" / ") + Formatters::currency(total));
    WidgetKit::setTextColor(m_paid, m_paidColor);

    // With no splits a hint takes the rows' place. It has its own object name, so rowCount does
    // not count it.
    if (splits.isEmpty()) {
        QLabel *hint = WidgetKit::textLabel(QStringLiteral("Tap a payment method above to add"),
                                            AppTypography::bodyMedium().font(), AppColors::textSecondary, this);
        hint->setObjectName(QStringLiteral("splitHint"));
        m_rows->addWidget(hint);
    }
    for (int index = 0; index < splits.size(); ++index)
        m_rows->addWidget(_row(splits.at(index), index));

    const double remaining = remainingAmount(total, splits);
    // Remaining needs at least one split and a positive amount still due.
    m_remainingBox->setVisible(!splits.isEmpty() && remaining > 0.0);
    m_remaining->setText(Formatters::currency(remaining));
    m_completeBox->setVisible(covered);
    // Change appears only when paid is strictly above total, so an exact payment shows "Payment
    // complete" without it. Example: paid 60 on total 50 shows a change of 10.
    const bool over = Money::compare(paid, total).value_or(std::strong_ordering::less) > 0;
    m_change->setVisible(over);
    m_change->setText(over ? QStringLiteral("Change: ") + Formatters::currency(paid - total) : QString());
}

QWidget *PaymentsCard::_row(const PaymentSplit &split, int index)
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("splitRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(10);
    layout->addWidget(WidgetKit::iconLabel(methodIcon(split.method), AppColors::primary, 22, IconStyle::filled, row));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(WidgetKit::textLabel(split.method.displayName(), AppTypography::bodyLarge().withWeight(600).font(),
                                          AppColors::textPrimary, row));
    if (split.reference)
        texts->addWidget(WidgetKit::textLabel(QStringLiteral("Ref: ") + *split.reference,
                                              AppTypography::bodySmall().font(), AppColors::textSecondary, row));
    layout->addLayout(texts, 1);
    layout->addWidget(WidgetKit::textLabel(Formatters::currency(split.amount),
                                           AppTypography::bodyLarge().withWeight(700).font(), AppColors::textPrimary,
                                           row));
    auto *remove = new QToolButton(row);
    remove->setObjectName(QStringLiteral("removeSplit"));
    remove->setIcon(AppIcons::icon(QStringLiteral("delete_outline"), AppColors::error));
    remove->setIconSize(QSize(20, 20));
    remove->setAutoRaise(true);
    remove->setCursor(Qt::PointingHandCursor);
    remove->setToolTip(tr("Remove"));
    // The index is captured by value. It stays right because setPayments rebuilds all rows
    // whenever the list changes.
    connect(remove, &QToolButton::clicked, this, [this, index] { m_onRemove(index); });
    layout->addWidget(remove);
    return row;
}

QString PaymentsCard::paidText() const
{
    return m_paid->text();
}

QColor PaymentsCard::paidColor() const
{
    return m_paidColor;
}

QString PaymentsCard::remainingText() const
{
    // isVisibleTo(this) checks the box's visibility relative to the card, so the answer holds even
    // while the card itself is hidden.
    return m_remainingBox->isVisibleTo(this) ? m_remaining->text() : QString();
}

bool PaymentsCard::showsComplete() const
{
    return m_completeBox->isVisibleTo(this);
}

QString PaymentsCard::changeText() const
{
    return m_change->text();
}

int PaymentsCard::rowCount() const
{
    // Counts the children named splitRow. setPayments deletes old rows at once, so stale rows are
    // never counted.
    return findChildren<QWidget *>(QStringLiteral("splitRow")).size();
}

namespace {

// The clickable header row of an ExpandableSection.
class SectionHeader : public QWidget
{
public:
    SectionHeader(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Fires only on a left-button release that ends inside the header, so pressing and
        // dragging off cancels the tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

ExpandableSection::ExpandableSection(const QString &title, QWidget *content, QWidget *parent)
    : QWidget(parent), m_content(content)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The header toggles through setExpanded, so the arrow and the content always change together.
    auto *header = new SectionHeader([this] { setExpanded(!isExpanded()); }, this);
    header->setObjectName(QStringLiteral("sectionHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 4, 0, 4);
    row->addWidget(heading(title, header));
    row->addStretch();
    m_arrow = new QLabel(header);
    row->addWidget(m_arrow);
    column->addWidget(header);
    // The content is reparented to the section, which then owns it.
    content->setParent(this);
    column->addWidget(content);
    // Called once here so the section starts closed and the arrow has its pixmap before the first
    // show.
    setExpanded(false);
}

bool ExpandableSection::isExpanded() const
{
    // isHidden reads the content's own hidden flag, so the section still reports expanded while an
    // ancestor is hidden.
    return !m_content->isHidden();
}

void ExpandableSection::setExpanded(bool expanded)
{
    m_content->setVisible(expanded);
    m_arrow->setPixmap(AppIcons::pixmap(expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                                        AppColors::textSecondary, 24, IconStyle::filled, devicePixelRatioF()));
}

} // namespace payment_detail
