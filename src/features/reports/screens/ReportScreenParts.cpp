/*
 * Shared parts for report screens. Dates are formatted in one fixed US English locale, and a
 * date-range picker is opened with fixed bounds. A watcher keeps a single connection to one
 * provider holder. There is a scrollable row of period chips, plus painted cards and icons, and
 * labels that shrink or elide text to fit. Share bars and rows, page scaffolding with an orange
 * app bar, and a lazy list that reuses widgets by row kind complete the set. Most helpers create
 * widgets under the given parent and return them for the caller to place.
 */
#include "features/reports/screens/ReportScreenParts.h"

#include "core/routing/AppRouter.h"
#include "core/state/ProviderHolder.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Clock.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/FilterChip.h"
#include "core/widgets/LazyListView.h"
#include "core/widgets/WidgetKit.h"

#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace report_parts {

namespace {

const QLocale &reportLocale()
{
    // Month names and AM/PM come out the same whatever the system locale is.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QWidget *divider(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::cssColor(AppColors::divider)));
    return line;
}

// A coroutine that completes at once, returned where a task is required but no work is pending.
QCoro::Task<> finished()
{
    co_return;
}

} // namespace

// Invalidates synchronously, then hands back an already-finished task. A pull-to-refresh awaiting
// it ends straight away instead of waiting for the reload.
std::function<QCoro::Task<>()> refreshAtOnce(std::function<void()> invalidate)
{
    return [invalidate = std::move(invalidate)] {
        invalidate();
        return finished();
    };
}

QString formatDate(const QDate &date, const QString &pattern)
{
    return reportLocale().toString(date, pattern);
}

QString formatDateTime(const QDateTime &time, const QString &pattern)
{
    return reportLocale().toString(time, pattern);
}

QString isoDay(const QDate &date)
{
    // Gives yyyy-MM-dd, for example 2021-03-05.
    return date.toString(Qt::ISODate);
}

QCoro::Task<std::optional<DatePicker::Range>> pickReportRange(QWidget *context, std::optional<DatePicker::Range> initial)
{
    // The selectable days run from 2020-01-01 up to today. The initial range is passed through,
    // including when it is empty.
    DatePicker::RangeOptions options{.initialRange = initial, .firstDate = QDate(2020, 1, 1), .lastDate = Clock::now().date()};
    return DatePicker::instance().pickDateRange(context, options);
}

// Following the same holder again returns false and adds no second connection. Otherwise the
// previous connection is dropped first, so only one holder ever triggers onChange, and true is
// returned. The receiver ties the connection's lifetime to that object.
bool ReportWatch::follow(ProviderHolder &holder, QObject *receiver, std::function<void()> onChange)
{
    if (m_holder == &holder)
        return false;
    QObject::disconnect(m_connection);
    m_holder = &holder;
    m_connection = QObject::connect(&holder, &ProviderHolder::changed, receiver, std::move(onChange));
    return true;
}

// The selection is fixed when the row is built, so a tap does not move the check mark by itself.
// The caller is expected to rebuild the row with the new selection, as the purchase screen does.
// The strip scrolls sideways inside a 48 px tall area without a vertical bar.
PeriodChips::PeriodChips(QList<Period> periods, QString selected, QColor selectedColor,
                         std::function<void(QString)> onSelected, QWidget *parent)
    : QWidget(parent), m_selected(std::move(selected))
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(48);
    scroll->viewport()->setAutoFillBackground(false);
    auto *strip = new QWidget(scroll);
    strip->setAutoFillBackground(false);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const Period &period : periods) {
        const bool isSelected = period.value == m_selected;
        auto *chip = new FilterChip({.label = period.label,
                                     .selectedIcon = QStringLiteral("check"),
                                     .isSelected = isSelected,
                                     .onTap =
                                         [this, value = period.value, onSelected] {
                                             // Tapping the chip that is already selected never
                                             // calls onSelected.
                                             if (value != m_selected)
                                                 onSelected(value);
                                         },
                                     .selectedColor = selectedColor},
                                    strip);
        chip->setObjectName(QStringLiteral("periodChip"));
        m_chips.append({period.value, chip});
        row->addWidget(chip);
    }
    row->addStretch(1);
    scroll->setWidget(strip);
    outer->addWidget(scroll);
}

// A linear search in insertion order. It returns null for a value that has no chip.
FilterChip *PeriodChips::chip(const QString &value) const
{
    for (const auto &[chipValue, chip] : m_chips) {
        if (chipValue == value)
            return chip;
    }
    return nullptr;
}

CardFrame::CardFrame(Look look, QWidget *parent) : QFrame(parent), m_look(std::move(look)) {}

void CardFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The rectangle is inset by half a pixel so the 1 px border falls on pixel centres and is not
    // clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, m_look.radius, m_look.radius);
    // The gradient fill goes diagonally from the fill colour to the same colour made 20% darker
    // (darker(120)).
    if (m_look.gradient) {
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, m_look.fill);
        gradient.setColorAt(1, m_look.fill.darker(120));
        painter.fillPath(path, gradient);
    } else {
        painter.fillPath(path, m_look.fill);
    }
    // The outline is drawn only when the border colour is valid. Otherwise the card is fill only.
    if (m_look.border.isValid()) {
        painter.setPen(QPen(m_look.border, 1));
        painter.drawPath(path);
    }
}

CardFrame *whiteCard(QWidget *parent)
{
    return new CardFrame({.border = AppColors::border}, parent);
}

TintedIcon::TintedIcon(QString icon, QColor color, int diameter, bool round, QWidget *parent)
    : QWidget(parent), m_icon(std::move(icon)), m_color(std::move(color)), m_diameter(diameter), m_round(round)
{
    setFixedSize(diameter, diameter);
}

void TintedIcon::set(const QString &icon, const QColor &color)
{
    m_icon = icon;
    m_color = color;
    update();
}

QSize TintedIcon::sizeHint() const
{
    return {m_diameter, m_diameter};
}

void TintedIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The background is the icon colour at 12% alpha. The glyph is half the diameter and centred:
    // a diameter of 40 gives a 20 px icon at (10, 10).
    painter.setBrush(WidgetKit::withAlpha(m_color, 0.12));
    if (m_round)
        painter.drawEllipse(rect());
    else
        painter.drawRoundedRect(rect(), 8, 8);
    const int size = m_diameter / 2;
    painter.drawPixmap(QRect((width() - size) / 2, (height() - size) / 2, size, size),
                       AppIcons::pixmap(m_icon, m_color, size, IconStyle::filled, devicePixelRatioF()));
}

FittedLabel::FittedLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
    : QLabel(parent), m_font(font)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(font);
    WidgetKit::setTextColor(this, color);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // With an Ignored horizontal policy, a layout may give the label less than its text width.
    // _fit then shrinks the font instead of letting the text be cut.
    setMinimumHeight(QFontMetrics(font).height());
}

QSize FittedLabel::minimumSizeHint() const
{
    // A zero minimum width lets the label go as narrow as the layout needs, while its height stays
    // one line of the original font.
    return {0, QFontMetrics(m_font).height()};
}

void FittedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    _fit();
}

// Always starts from the original font, so the text grows back when the width returns. The size
// scales by width/full, with a floor of 6 pt. For example, 200 px of text at 16 pt in 150 px
// becomes 12 pt.
void FittedLabel::_fit()
{
    QFont fitted = m_font;
    const int full = QFontMetrics(m_font).horizontalAdvance(text());
    if (full > width() && width() > 0)
        fitted.setPointSizeF(std::max(6.0, m_font.pointSizeF() * width() / full));
    // The font is set only when it actually changes, which avoids needless relayouts on every
    // resize.
    if (fitted != font())
        setFont(fitted);
}

ElidedLabel::ElidedLabel(const QFont &font, const QColor &color, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setFont(font);
    WidgetKit::setTextColor(this, color);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize ElidedLabel::minimumSizeHint() const
{
    // The minimum width is zero, since the text is elided rather than forcing the width.
    return {0, fontMetrics().height()};
}

// Draws the text itself, left-aligned and vertically centred, with an ellipsis cut to the current
// width. QLabel's own alignment setting plays no part here.
void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideRight, width()));
}

// The pointer cursor and the chevron appear only when onTap is set. Without it the card is display
// only.
SummaryCard::SummaryCard(Options options, QWidget *parent)
    : CardFrame({.border = AppColors::border}, parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("summaryCard"));
    if (m_options.onTap)
        setCursor(Qt::PointingHandCursor);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto *iconBox = WidgetKit::iconLabel(m_options.icon, m_options.color, 24, IconStyle::outlined, this);
    column->addWidget(iconBox);
    m_value = new FittedLabel(m_options.value, AppTypography::titleLarge().withWeight(700).font(), m_options.color, this);
    m_value->setObjectName(QStringLiteral("summaryValue"));
    column->addWidget(m_value);
    auto *labelRow = new QHBoxLayout;
    labelRow->setSpacing(4);
    auto *label = WidgetKit::textLabel(m_options.label, AppTypography::bodySmall().font(), AppColors::textSecondary, this);
    label->setObjectName(QStringLiteral("summaryLabel"));
    labelRow->addWidget(label);
    if (m_options.onTap)
        labelRow->addWidget(WidgetKit::iconLabel(QStringLiteral("chevron_right"), AppColors::textSecondary, 14,
                                                 IconStyle::filled, this));
    labelRow->addStretch(1);
    column->addLayout(labelRow);
}

QString SummaryCard::value() const
{
    return m_value->text();
}

// The tap fires on a left-button release inside the card, so dragging off before letting go
// cancels it.
void SummaryCard::mouseReleaseEvent(QMouseEvent *event)
{
    CardFrame::mouseReleaseEvent(event);
    if (m_options.onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_options.onTap();
}

QWidget *sectionHeader(const QString &icon, const QString &title, QWidget *parent)
{
    auto *header = new QWidget(parent);
    header->setObjectName(QStringLiteral("sectionHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(8);
    row->addWidget(WidgetKit::iconLabel(icon, AppColors::primary, 20, IconStyle::filled, header));
    auto *text = WidgetKit::textLabel(title, AppTypography::titleMedium().withWeight(600).font(), AppColors::textPrimary, header);
    text->setObjectName(QStringLiteral("sectionTitle"));
    row->addWidget(text);
    row->addStretch(1);
    return header;
}

ShareBar::ShareBar(double share, QColor color, QWidget *parent)
    : QWidget(parent), m_fraction(fractionOf(share)), m_color(std::move(color))
{
    setObjectName(QStringLiteral("shareBar"));
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Turns a percentage into a 0..1 fraction. 45 gives 0.45, 150 is clamped to 1, -5 to 0, and NaN or
// infinity gives 0.
double ShareBar::fractionOf(double share)
{
    if (!std::isfinite(share))
        return 0.0;
    return std::clamp(share / 100.0, 0.0, 1.0);
}

QSize ShareBar::sizeHint() const
{
    return {120, 6};
}

void ShareBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), 3, 3);
    painter.fillPath(track, AppColors::grey200);
    // The fill is skipped at zero. Otherwise its width is the bar width times the fraction: 120 px
    // × 0.45 = 54 px.
    if (m_fraction > 0) {
        QPainterPath fill;
        fill.addRoundedRect(QRectF(0, 0, width() * m_fraction, height()), 3, 3);
        painter.fillPath(fill, m_color);
    }
}

QString wholePercent(double share)
{
    // std::round rounds halves away from zero, so 12.5 shows "13%". A non-finite share shows "0%".
    return QString::number(std::isfinite(share) ? std::round(share) : 0.0, 'f', 0) + QLatin1Char('%');
}

QWidget *shareRow(const ShareRowOptions &options, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("shareRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(16);
    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    auto *title = WidgetKit::textLabel(options.title, AppTypography::bodyMedium().withWeight(600).font(), AppColors::textPrimary, row);
    title->setObjectName(QStringLiteral("shareTitle"));
    left->addWidget(title);
    auto *subtitle = WidgetKit::textLabel(options.subtitle, AppTypography::bodySmall().font(), AppColors::textSecondary, row);
    subtitle->setObjectName(QStringLiteral("shareSubtitle"));
    left->addWidget(subtitle);
    left->addWidget(new ShareBar(options.share, options.barColor, row));
    layout->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    auto *amount = WidgetKit::textLabel(options.amount, AppTypography::bodyMedium().withWeight(600).font(), AppColors::textPrimary, row);
    amount->setObjectName(QStringLiteral("shareAmount"));
    amount->setAlignment(Qt::AlignRight);
    right->addWidget(amount);
    auto *share = WidgetKit::textLabel(options.shareText, AppTypography::bodySmall().font(), AppColors::textSecondary, row);
    share->setObjectName(QStringLiteral("shareText"));
    share->setAlignment(Qt::AlignRight);
    right->addWidget(share);
    layout->addLayout(right);
    return row;
}

// Rows are reparented into the card and stacked with no spacing. A divider goes between
// neighbours, never before the first row or after the last.
QFrame *borderedList(const QList<QWidget *> &rows, QWidget *parent)
{
    CardFrame *list = whiteCard(parent);
    list->setObjectName(QStringLiteral("borderedList"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < rows.size(); ++i) {
        if (i > 0)
            column->addWidget(divider(list));
        rows[i]->setParent(list);
        column->addWidget(rows[i]);
    }
    return list;
}

// Installs a column layout directly on page, so page must not already have a layout. Back finds
// the router from page at tap time. The QPointer makes the tap do nothing once page is gone.
AppBar *orangePage(QWidget *page, const QString &title, QWidget *body)
{
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<QWidget> self(page);
    auto *bar = new AppBar({.title = title,
                            .onBack =
                                [self] {
                                    if (AppRouter *router = self ? AppRouter::of(self) : nullptr)
                                        router->pop();
                                },
                            .fill = AppColors::primary},
                           page);
    column->addWidget(bar);
    column->addWidget(body, 1);
    return bar;
}

QWidget *noSalesView(QWidget *parent)
{
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("noSales"));
    auto *column = new QVBoxLayout(view);
    column->addStretch(1);
    column->addWidget(WidgetKit::iconLabel(QStringLiteral("receipt_long"), AppColors::grey400, 64, IconStyle::outlined, view), 0,
                      Qt::AlignHCenter);
    auto *text = WidgetKit::textLabel(QObject::tr("No sales in this period"), AppTypography::bodyLarge().font(),
                                      AppColors::textSecondary, view);
    text->setObjectName(QStringLiteral("noSalesText"));
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

// Each distinct kind string gets a small id in order of first appearance. Kinds header, row, row,
// footer give ids 0, 1, 1, 2. The list reuses widgets only between rows that share an id. The
// shared pointers keep the rows and ids alive for as long as the lambdas are.
LazyListView *reportList(QList<ReportRow> rows, QWidget *parent)
{
    auto shared = std::make_shared<QList<ReportRow>>(std::move(rows));
    auto kinds = std::make_shared<QStringList>();
    auto kindIds = std::make_shared<QList<int>>();
    for (const ReportRow &row : *shared) {
        int id = int(kinds->indexOf(row.kind));
        if (id < 0) {
            id = int(kinds->size());
            kinds->append(row.kind);
        }
        kindIds->append(id);
    }
    auto *list = new LazyListView({.estimatedRowHeight = 64, .spacing = 12},
                                  {.kindOf = [kindIds](int index) { return kindIds->at(index); },
                                   .create = [shared, kindIds](int kind, QWidget *parent) -> QWidget * {
                                       // A widget for a kind is always made by the first row of
                                       // that kind. Rows of one kind must therefore build the same
                                       // widget and differ only in bind.
                                       const int first = int(kindIds->indexOf(kind));
                                       return shared->at(first).create(parent);
                                   },
                                   .bind =
                                       [shared](QWidget *widget, int index) {
                                           // A row with no bind keeps whatever its created widget
                                           // shows.
                                           if (const auto &bind = shared->at(index).bind)
                                               bind(widget);
                                       }},
                                  parent);
    list->setFrameShape(QFrame::NoFrame);
    list->setItemCount(int(shared->size()));
    return list;
}

QWidget *resultCard(const ResultCardOptions &options, QWidget *parent)
{
    // Only a figure above zero counts as positive, so zero is shown in red with the negative word.
    // The amount shows the absolute value: -250 appears as the currency form of 250.
    const bool positive = options.figure > 0;
    const QColor color = positive ? AppColors::systemGreen : AppColors::systemRed;
    auto *card = new CardFrame({.fill = color, .radius = 16, .gradient = true}, parent);
    card->setObjectName(positive ? QStringLiteral("resultPositive") : QStringLiteral("resultNegative"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(WidgetKit::iconLabel(positive ? options.positiveIcon : options.negativeIcon, Qt::white, 24,
                                        IconStyle::filled, card));
    auto *word = WidgetKit::textLabel(positive ? options.positiveWord : options.negativeWord,
                                      AppTypography::titleMedium().withWeight(700).font(), Qt::white, card);
    word->setObjectName(QStringLiteral("resultWord"));
    top->addWidget(word);
    top->addStretch(1);
    column->addLayout(top);
    auto *amount = WidgetKit::textLabel(Formatters::currency(std::abs(options.figure)),
                                        AppTypography::headlineMedium().withWeight(700).font(), Qt::white, card);
    amount->setObjectName(QStringLiteral("resultAmount"));
    amount->setAlignment(Qt::AlignCenter);
    column->addWidget(amount);
    auto *caption = WidgetKit::textLabel(options.caption, AppTypography::bodySmall().font(), Qt::white, card);
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    return card;
}

QWidget *infoCard(const QString &icon, const QColor &color, const QString &value, const QString &label, QWidget *parent)
{
    CardFrame *card = whiteCard(parent);
    card->setObjectName(QStringLiteral("infoCard"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto *circle = new TintedIcon(icon, color, 40, true, card);
    circle->setObjectName(QStringLiteral("infoIcon"));
    column->addWidget(circle);
    auto *valueLabel = new FittedLabel(value, AppTypography::titleMedium().withWeight(700).font(), color, card);
    valueLabel->setObjectName(QStringLiteral("infoValue"));
    column->addWidget(valueLabel);
    auto *labelText = WidgetKit::textLabel(label, AppTypography::bodySmall().font(), AppColors::textSecondary, card);
    labelText->setObjectName(QStringLiteral("infoLabel"));
    column->addWidget(labelText);
    return card;
}

// Both widgets are reparented into the row and get equal stretch, so each takes half the width
// apart from the 12 px gap.
QWidget *sideBySide(QWidget *left, QWidget *right, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    left->setParent(row);
    right->setParent(row);
    layout->addWidget(left, 1);
    layout->addWidget(right, 1);
    return row;
}

// The stylesheet targets the object name "badge". A caller that restyles the badge must keep that
// selector, as PurchaseCard does when it changes the fill.
QLabel *badge(const QString &text, const QColor &fill, const QColor &textColor, QWidget *parent)
{
    auto *label = WidgetKit::textLabel(text, AppTypography::labelSmall().withWeight(600).font(), textColor, parent);
    label->setObjectName(QStringLiteral("badge"));
    label->setAttribute(Qt::WA_StyledBackground);
    label->setStyleSheet(QStringLiteral("#badge { background: %1; color: %2; border-radius: 8px; padding: 2px 8px; }")
                             .arg(AppTheme::cssColor(fill), AppTheme::cssColor(textColor)));
    return label;
}

} // namespace report_parts
