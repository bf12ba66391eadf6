/*
 * The desktop "More" page: a header, a profile card, four quick figures, the menu tiles the
 * signed-in user may open in two sections, and a sign-out card, all in one scroll area. The
 * constructor builds the page once, leaving two empty slots that `_onAuthChanged` refills with a
 * fresh profile card and fresh menus on every auth change. The figures are rewritten from the
 * dashboard-stats and creditors providers whenever either changes. The tiles and buttons paint
 * themselves and share `Hoverable`'s hover animation, while `MenuGrid` sizes the tile rows from
 * the available width.
 */
#include "features/more/screens/PremiumDesktopMoreScreen.h"

#include "core/routing/AppRouter.h"
#include "core/state/AsyncNotifier.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Formatters.h"
#include "core/utils/HapticsUtil.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/ShownAgain.h"
#include "core/widgets/WidgetKit.h"
#include "features/auth/providers/AuthProviders.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/sale/screens/DashboardStatsNote.h"
#include "features/sale/screens/FailedLoadParts.h"
#include "features/shared/providers/CustomerProviders.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <functional>

using namespace WidgetKit;

namespace more_detail {

namespace {

constexpr QColor pageGrey = AppColors::softPage;
constexpr QColor textDark = AppColors::nearBlack;
constexpr QColor textGrey = AppColors::systemGray;
constexpr QColor cardBorder = AppColors::softBorder;
constexpr QColor green = AppColors::systemGreen;
constexpr QColor blue = AppColors::systemBlue;
constexpr QColor red = AppColors::systemRed;
constexpr QColor amber = AppColors::amber600;
constexpr QColor badgeGrey = AppColors::systemGray;
// Gap in pixels between neighbouring cards, both across and down the grid.
constexpr int tileSpacing = 16;
// Each menu tile widget is this much larger than its card on every side, which leaves room for the
// 3% hover enlargement; the page margin subtracts it again so that all cards share one left edge.
constexpr int tileHalo = 6;
constexpr int pageMargin = 32;
constexpr int columns = 4;

} // namespace

// One entry of the back-office menu.
struct MenuItemData
{
    // An icon name for `AppIcons::pixmap`, drawn in the accent colour.
    QString icon;
    QString title;
    QString subtitle;
    QColor accentColor;
    // Pushed through the router when the tile is tapped.
    QString route;
};

namespace {

using Rule = std::function<bool(const std::optional<UserModel> &)>;

// A menu item together with the rule that decides, from the signed-in user (or none), whether its
// tile is shown.
struct MenuEntry
{
    MenuItemData data;
    Rule shownTo;
};

// The rule for entries shown to everyone, even when no user is signed in.
bool always(const std::optional<UserModel> &)
{
    return true;
}

// The eleven entries in menu order; the first four are "Business Operations".
const std::vector<MenuEntry> &menuEntries()
{
    // Built once on the first call, so the `tr()` texts are those of the language active at that
    // moment. Every rule other than `always` starts with `user &&`, so with no user only
    // Creditors, Customers and HRM pass.
    static const std::vector<MenuEntry> entries{
        {{"analytics", QObject::tr("Reports & Analytics"), QObject::tr("Sales, inventory, and financial insights"),
          AppColors::systemBlue, "/more/reports"},
         [](const auto &user) { return user && user->canAccessReports(); }},
        {{"receipt_long", QObject::tr("Expenses"), QObject::tr("Track and manage business expenses"),
          AppColors::systemRed, "/more/expenses"},
         [](const auto &user) { return user && user->canAccessExpenses(); }},
        {{"account_balance_wallet", QObject::tr("Creditors"), QObject::tr("Outstanding balances and payments"),
          AppColors::systemOrange, "/creditors"},
         always},
        {{"shopping_cart", QObject::tr("Purchases"), QObject::tr("Create and manage purchases"),
          AppColors::systemPurple, "/more/purchases"},
         [](const auto &user) { return user && user->canAccessSuppliers(); }},
        {{"people", QObject::tr("Customers"), QObject::tr("Add and manage customers"), AppColors::systemGreen,
          "/customers"},
         always},
        {{"point_of_sale", QObject::tr("Cash Drawer"), QObject::tr("Manage cash flow and reconciliation"),
          AppColors::systemTeal, "/more/cashdrawer"},
         [](const auto &user) { return user && user->isManager(); }},
        {{"admin_panel_settings", QObject::tr("Staff Management"), QObject::tr("Manage team members and roles"),
          AppColors::systemIndigo, "/more/users"},
         [](const auto &user) { return user && user->isAdmin(); }},
        {{"badge", QObject::tr("HRM"), QObject::tr("Human resource management"), AppColors::systemPink,
          "/more/hrm"},
         always},
        {{"straighten", QObject::tr("Units of Measure"), QObject::tr("Manage product measurement units"),
          AppColors::systemBrown, "/more/units"},
         [](const auto &user) { return user && user->isAdmin(); }},
        {{"category", QObject::tr("Product Categories"), QObject::tr("Manage product categories"),
          AppColors::systemCyan, "/more/categories"},
         [](const auto &user) { return user && user->isAdmin(); }},
        {{"settings", QObject::tr("Settings"), QObject::tr("App preferences and configuration"),
          AppColors::systemGray, "/more/settings"},
         [](const auto &user) { return user && user->isAdmin(); }},
    };
    return entries;
}

// Entries at indices below this go to "Business Operations" and the rest to "Management". The
// split depends on the order in `menuEntries`, so moving an entry across this boundary moves it to
// the other section.
constexpr int businessOperationsCount = 4;

// The style sheet is scoped by object name because `QLabel` derives from `QFrame`; a bare `QFrame`
// selector would also give every label inside the card a border and background.
QFrame *whiteCard(const QString &objectName, QWidget *parent = nullptr)
{
    auto *card = new QFrame(parent);
    card->setObjectName(objectName);
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 1px solid %2; border-radius: 16px; }")
                            .arg(objectName, AppTheme::cssColor(cardBorder)));
    return card;
}

// A square of `size` in the accent colour at 12% opacity, with the icon at half the size and
// corners at a quarter. For 48 that means a 24 px icon and a 12 px radius.
QLabel *iconTile(const QString &icon, const QColor &accent, int size, QWidget *parent)
{
    auto *tile = new QLabel(parent);
    tile->setFixedSize(size, size);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(QStringLiteral("background: %1; border: none; border-radius: %2px;")
                            .arg(AppTheme::cssColor(withAlpha(accent, 0.12)))
                            .arg(size / 4));
    tile->setPixmap(AppIcons::pixmap(icon, accent, size / 2, IconStyle::round, tile->devicePixelRatioF()));
    return tile;
}

// Text cut to at most maxLines lines of width, the last one ending in an ellipsis when cut.
QStringList wrapped(const QString &text, const QFont &font, int width, int maxLines)
{
    // Lines are laid out one at a time at `width`. Once `maxLines - 1` lines are collected, the
    // rest of the text goes into one final elided line. With `maxLines` 2, the first line is kept
    // as laid out and the second holds everything after it, ending in "…" if it does not fit.
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            // `simplified()` turns any remaining line breaks and runs of spaces into single
            // spaces, so that `elidedText` measures the rest of the text as one line.
            lines << QFontMetrics(font).elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        // Trimmed so that the space where the line broke is not kept at its end.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    // `endLayout` closes the `beginLayout` above, including when the loop leaves early through
    // `break`.
    layout.endLayout();
    return lines;
}

// Applied on all four sides of the card.
constexpr int tilePadding = 20; // between a tile's card and its content
constexpr int tileIconSize = 48;

QFont tileTitleFont()
{
    return poppins(15, 600);
}

QFont tileSubtitleFont()
{
    return poppins(12, 400);
}

// A tile's subtitle lines and the height of its icon, title and subtitle
// block, for a card of that width.
struct TileContent
{
    QStringList subtitle;
    int height = 0;
};

// The height is the 48 px icon, a 14 px gap, one title line, 2 px, then one line per subtitle
// line. The subtitle wraps at the card width less the padding on both sides. With a title line
// spacing of 22 and two subtitle lines of 17, that is 48 + 14 + 22 + 2 + 34 = 120.
// `PremiumMenuItem::paintEvent` steps down by the same amounts, so the two must change together.
TileContent tileContent(const MenuItemData &data, int cardWidth)
{
    const QFontMetrics titleMetrics(tileTitleFont());
    const QFontMetrics subtitleMetrics(tileSubtitleFont());
    TileContent content;
    content.subtitle = wrapped(data.subtitle, tileSubtitleFont(), cardWidth - 2 * tilePadding, 2);
    content.height = tileIconSize + 14 + titleMetrics.lineSpacing() + 2
                     + int(content.subtitle.size()) * subtitleMetrics.lineSpacing();
    return content;
}

// A pointer control that acts on a click and follows the pointer's hover.
class Hoverable : public QWidget
{
public:
    // Stores the tap handler and creates a 200 ms hover animation whose every step calls the
    // virtual `onHover` with the current progress.
    Hoverable(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        m_hover = progressAnimation(this, 200, QEasingCurve::OutCubic, [this](qreal t) { onHover(t); });
    }

    // The hover progress that paint code blends colours with, from 0 when the pointer is away to 1
    // when it is fully over the widget.
    qreal hover() const { return valueOf(m_hover); }

protected:
    // By default a hover step only repaints; subclasses can also restyle effects here.
    virtual void onHover(qreal) { update(); }
    // Entering and leaving only set the animation's direction; painting follows the animated value
    // rather than the event.
    void enterEvent(QEnterEvent *) override { animateTowards(m_hover, true); }
    void leaveEvent(QEvent *) override { animateTowards(m_hover, false); }
    // The tap fires on release of the left button, and only while the pointer is still inside, so
    // pressing and dragging off cancels it. With no handler set, nothing happens.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

    QVariantAnimation *m_hover = nullptr;

private:
    std::function<void()> m_onTap;
};

// "View Profile": an orange pill with a person icon, deeper orange while hovered.
class PremiumButton : public Hoverable
{
public:
    // The width is the text plus a 20 px icon, an 8 px gap and 20 px of padding on each side; the
    // height is fixed at 44.
    PremiumButton(std::function<void()> onTap, QWidget *parent) : Hoverable(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("viewProfileButton"));
        setAccessibleName(tr("View Profile"));
        setFont(poppins(14, 600));
        setFixedSize(QFontMetrics(font()).horizontalAdvance(tr("View Profile")) + 20 + 8 + 40, 44);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The fill moves from the primary colour to a deeper orange as the hover progress goes
        // from 0 to 1.
        painter.setBrush(blend(AppTheme::primaryColor, AppColors::orange700, hover()));
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
        const int textWidth = QFontMetrics(font()).horizontalAdvance(tr("View Profile"));
        // Centres the icon, gap and text as one group across the button's width.
        const int left = (width() - (20 + 8 + textWidth)) / 2;
        painter.drawPixmap(left, (height() - 20) / 2,
                           AppIcons::pixmap(QStringLiteral("person"), Qt::white, 20, IconStyle::round,
                                            devicePixelRatioF()));
        painter.setPen(Qt::white);
        painter.setFont(font());
        // The text starts 28 px after the icon (20 px icon plus 8 px gap). Its box is two pixels
        // wider than the measured text so that it is not cut.
        painter.drawText(QRect(left + 28, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         tr("View Profile"));
    }
};

// "Sign Out": red outline and red text, filled red with white text while hovered.
class LogoutButton : public Hoverable
{
public:
    // Sized the same way as `PremiumButton`: text, 20 px icon, 8 px gap and 20 px padding per
    // side, 44 px high.
    LogoutButton(std::function<void()> onTap, QWidget *parent) : Hoverable(std::move(onTap), parent)
    {
        setObjectName(QStringLiteral("signOutButton"));
        setAccessibleName(tr("Sign Out"));
        setFont(poppins(14, 600));
        setFixedSize(QFontMetrics(font()).horizontalAdvance(tr("Sign Out")) + 20 + 8 + 40, 44);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal t = hover();
        painter.setPen(QPen(red, 1.5));
        // The fill is red with opacity equal to the hover progress: transparent at rest and solid
        // red when fully hovered.
        painter.setBrush(withAlpha(red, t));
        // Inset by half the 1.5 px pen so that the whole stroke stays inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
        // Icon and text go from red to white as the fill darkens, so they stay readable on it.
        const QColor content = blend(red, Qt::white, t);
        const int textWidth = QFontMetrics(font()).horizontalAdvance(tr("Sign Out"));
        const int left = (width() - (20 + 8 + textWidth)) / 2;
        painter.drawPixmap(left, (height() - 20) / 2,
                           AppIcons::pixmap(QStringLiteral("logout"), content, 20, IconStyle::round,
                                            devicePixelRatioF()));
        painter.setPen(content);
        painter.setFont(font());
        painter.drawText(QRect(left + 28, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         tr("Sign Out"));
    }
};

// Lays the menu tiles out in four columns, each tile's card 1.4 times as wide
// as high, or taller when a tile's content needs it (narrow windows). A tile
// widget reaches `tileHalo` beyond its card on every side, so that its hover
// can enlarge it; the grid reaches as far beyond the cards.
class MenuGrid : public QWidget
{
public:
    // The height-for-width policy makes parent layouts ask `heightForWidth`, so that the number of
    // rows and their height follow the section's width.
    explicit MenuGrid(QWidget *parent) : QWidget(parent)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // `updateGeometry` makes the parent layout ask for the height again. Tiles are only moved in
    // `resizeEvent`, so all tiles are added before the grid is laid out.
    void add(QWidget *tile)
    {
        tile->setParent(this);
        m_tiles.append(tile);
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    // Measures only; tiles are moved only when `place` is true.
    int heightForWidth(int width) const override { return arrange(width, false); }
    // Any width would do for the hint; 800 gives a height consistent with the rows at that width.
    QSize sizeHint() const override { return QSize(800, heightForWidth(800)); }
    // Ties the minimum height to the current width, so that a layout cannot squeeze the rows
    // shorter than their content.
    QSize minimumSizeHint() const override { return QSize(0, heightForWidth(width())); }

protected:
    void resizeEvent(QResizeEvent *) override { arrange(width(), true); }

private:
    // For width 1000, each card is (1000 − 12 − 48) / 4 = 235 wide and round(235 / 1.4) = 168
    // high. The height is raised if any tile's content needs more at 247 (235 plus the halo), and
    // every row uses that one height. Tiles start at x 0, 251, 502 and 753, each 247 × 180. Four
    // tiles give 168 + 12 = 180 px; seven give 2 × 168 + 16 + 12 = 364 px.
    int arrange(int width, bool place) const
    {
        const qreal cardWidth = (width - 2 * tileHalo - (columns - 1) * tileSpacing) / qreal(columns);
        int cardHeight = qRound(cardWidth / 1.4);
        for (const QWidget *tile : m_tiles)
            cardHeight = qMax(cardHeight, tile->heightForWidth(qRound(cardWidth) + 2 * tileHalo) - 2 * tileHalo);
        for (int i = 0; place && i < m_tiles.size(); ++i) {
            const int column = i % columns;
            const int row = i / columns;
            m_tiles[i]->setGeometry(qRound(column * (cardWidth + tileSpacing)), row * (cardHeight + tileSpacing),
                                    qRound(cardWidth) + 2 * tileHalo, cardHeight + 2 * tileHalo);
        }
        // Rounds up, so 5 tiles make 2 rows. With no tiles the grid has no height, and only the
        // section heading remains.
        const int rows = (int(m_tiles.size()) + columns - 1) / columns;
        return rows == 0 ? 0 : rows * cardHeight + (rows - 1) * tileSpacing + 2 * tileHalo;
    }

    QList<QWidget *> m_tiles;
};

} // namespace

// One of the four figures: icon, badge, value and title; hovering gives it a
// border and a deeper shadow in its accent colour.
class QuickStatCard : public QFrame
{
public:
    // The object name is also the selector in `restyle`'s style sheet, so the style applies to
    // this frame and not to its child labels.
    QuickStatCard(const QString &objectName, const QString &icon, const QString &title, QWidget *parent)
        : QFrame(parent), m_iconName(icon)
    {
        setObjectName(objectName);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(20, 18, 20, 18);
        column->setSpacing(4);
        auto *top = new QHBoxLayout;
        m_icon = new QLabel(this);
        m_icon->setFixedSize(44, 44);
        m_icon->setAlignment(Qt::AlignCenter);
        top->addWidget(m_icon);
        top->addStretch(1);
        m_badge = textLabel(QString(), poppins(11, 600), Qt::white, this);
        m_badge->setObjectName(QStringLiteral("statBadge"));
        top->addWidget(m_badge, 0, Qt::AlignTop);
        column->addLayout(top);
        column->addSpacing(10);
        m_value = textLabel(QString(), poppins(26, 700), textDark, this);
        m_value->setObjectName(QStringLiteral("statValue"));
        column->addWidget(m_value);
        auto *caption = textLabel(title, poppins(13, 500), textGrey, this);
        caption->setObjectName(QStringLiteral("statTitle"));
        column->addWidget(caption);
        m_shadow = new QGraphicsDropShadowEffect(this);
        m_shadow->setOffset(0, 4);
        setGraphicsEffect(m_shadow);
        // Each hover step rebuilds the style sheets and shadow through `restyle`.
        m_hover = progressAnimation(this, 200, QEasingCurve::OutCubic, [this](qreal) { restyle(); });
    }

    // Also sets the accent and positivity as dynamic properties, so they can be read from outside,
    // and then restyles at the current hover progress.
    void setFigure(const QString &value, const QString &badge, bool isPositive, const QColor &accent)
    {
        m_value->setText(value);
        m_badge->setText(badge);
        setProperty("isPositive", isPositive);
        setProperty("accentColor", accent);
        m_accent = accent;
        m_positive = isPositive;
        m_icon->setPixmap(AppIcons::pixmap(m_iconName, accent, 24, IconStyle::round, devicePixelRatioF()));
        restyle();
    }

protected:
    void enterEvent(QEnterEvent *) override { animateTowards(m_hover, true); }
    void leaveEvent(QEvent *) override { animateTowards(m_hover, false); }

private:
    // Blends the border from the plain card border to the accent at half opacity. It also grows
    // the shadow from 6% to 22% opacity and from a 12 to a 24 px blur as the hover progress rises.
    // The badge is green when the figure is positive and grey otherwise.
    void restyle()
    {
        const qreal t = valueOf(m_hover);
        setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 1px solid %2; border-radius: 16px; }")
                          .arg(objectName(), AppTheme::cssColor(blend(cardBorder, withAlpha(m_accent, 0.5), t))));
        m_icon->setStyleSheet(QStringLiteral("background: %1; border: none; border-radius: 12px;")
                                  .arg(AppTheme::cssColor(withAlpha(m_accent, 0.12))));
        const QColor badge = m_positive ? green : badgeGrey;
        m_badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border: none; border-radius: 8px; "
                                              "padding: 3px 8px;")
                                   .arg(AppTheme::cssColor(withAlpha(badge, 0.14)), AppTheme::cssColor(badge)));
        m_shadow->setColor(withAlpha(m_accent, 0.06 + 0.16 * t));
        m_shadow->setBlurRadius(12 + 12 * t);
    }

    QString m_iconName;
    QLabel *m_icon = nullptr;
    QLabel *m_badge = nullptr;
    QLabel *m_value = nullptr;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
    QVariantAnimation *m_hover = nullptr;
    // Used by `restyle` if the hover animation runs before the first `setFigure`.
    QColor m_accent = green;
    bool m_positive = false;
};

namespace {

// A menu tile: the entry's icon on a tinted square, its title and subtitle.
// Hovering enlarges it slightly and outlines it in its accent colour.
class PremiumMenuItem : public Hoverable
{
public:
    // The route is also exposed as a dynamic property. `m_scaleController` is the same animation
    // as `Hoverable`'s hover, and `onHover(0)` gives the shadow its resting look before any hover.
    PremiumMenuItem(MenuItemData data, std::function<void()> onTap, QWidget *parent)
        : Hoverable(std::move(onTap), parent), m_data(std::move(data))
    {
        setObjectName(QStringLiteral("menuItem"));
        setAccessibleName(m_data.title);
        setProperty("route", m_data.route);
        WidgetKit::setPlainToolTip(this, m_data.subtitle);
        m_scaleController = m_hover;
        m_shadow = new QGraphicsDropShadowEffect(this);
        m_shadow->setOffset(0, 4);
        setGraphicsEffect(m_shadow);
        onHover(0);
    }

    // The height its content needs at that width, halo included.
    bool hasHeightForWidth() const override { return true; }
    // Subtracts the halo from both sides to get the card width, then adds the padding above and
    // below and the halo back. This gives the tile height `MenuGrid` needs for a row to fit this
    // tile.
    int heightForWidth(int width) const override
    {
        return tileContent(m_data, width - 2 * tileHalo).height + 2 * tilePadding + 2 * tileHalo;
    }

protected:
    // The shadow goes from 5% to 25% opacity and from a 12 to a 26 px blur with the hover
    // progress.
    void onHover(qreal t) override
    {
        m_shadow->setColor(withAlpha(m_data.accentColor, 0.05 + 0.2 * t));
        m_shadow->setBlurRadius(12 + 14 * t);
        update();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Scales up to 3% about the card's centre: move the origin to the centre, scale, then move
        // back. A 235 px card grows to about 242 px, about 3.5 px per side, which stays inside the
        // 6 px halo.
        const qreal t = valueOf(m_scaleController);
        const qreal scale = 1.0 + 0.03 * t; // _scaleAnimation
        const QRectF card = QRectF(rect()).adjusted(tileHalo, tileHalo, -tileHalo, -tileHalo);
        painter.translate(card.center());
        painter.scale(scale, scale);
        painter.translate(-card.center());
        // The outline blends from the card border to the accent and thickens from 1 to 1.5 px.
        painter.setPen(QPen(blend(cardBorder, m_data.accentColor, t), 1 + 0.5 * t));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(card, 16, 16);

        // Icon, title and subtitle as one block, centred in the card's height.
        const int textLeft = int(card.left()) + tilePadding;
        const int textWidth = int(card.width()) - 2 * tilePadding;
        const QFont titleFont = tileTitleFont();
        const QFont subtitleFont = tileSubtitleFont();
        const QFontMetrics titleMetrics(titleFont);
        const QFontMetrics subtitleMetrics(subtitleFont);
        const TileContent content = tileContent(m_data, int(card.width()));
        // Uses the same `tileContent` as `heightForWidth`, at the same card width, so the subtitle
        // wraps identically. The block is centred: y = card top + (card height − block height) /
        // 2.
        int y = int(card.top() + (card.height() - content.height) / 2);

        const QRectF square(textLeft, y, tileIconSize, tileIconSize);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(m_data.accentColor, 0.12));
        painter.drawRoundedRect(square, 12, 12);
        // A 26 px icon centred in the 48 px square.
        painter.drawPixmap(QRectF(square.center().x() - 13, square.center().y() - 13, 26, 26).toRect(),
                           AppIcons::pixmap(m_data.icon, m_data.accentColor, 26, IconStyle::round,
                                            devicePixelRatioF()));
        y += tileIconSize + 14;
        painter.setFont(titleFont);
        painter.setPen(textDark);
        // The title is cut to one line with an ellipsis; only the subtitle may take two lines.
        painter.drawText(QRect(textLeft, y, textWidth, titleMetrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                         titleMetrics.elidedText(m_data.title, Qt::ElideRight, textWidth));
        y += titleMetrics.lineSpacing() + 2;
        painter.setFont(subtitleFont);
        painter.setPen(textGrey);
        for (const QString &line : content.subtitle) {
            painter.drawText(QRect(textLeft, y, textWidth, subtitleMetrics.lineSpacing()),
                             Qt::AlignLeft | Qt::AlignVCenter, line);
            y += subtitleMetrics.lineSpacing();
        }
    }

private:
    MenuItemData m_data;
    QVariantAnimation *m_scaleController = nullptr;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
};

// The avatar: up to two characters of the username, upper case, in an orange ring.
class Avatar : public QWidget
{
public:
    // Fixed at 68 × 68, with the letters also given as the accessible name.
    Avatar(QString letters, QWidget *parent) : QWidget(parent), m_letters(std::move(letters))
    {
        setObjectName(QStringLiteral("moreAvatar"));
        setAccessibleName(m_letters);
        setFixedSize(68, 68);
        setFont(poppins(22, 700));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A gradient-filled circle, with a pale disc inset by 4 px on top of it, leaves a 4 px
        // ring.
        QLinearGradient ring(0, 0, width(), height());
        ring.setColorAt(0, AppTheme::primaryColor);
        ring.setColorAt(1, AppColors::deepOrangeA700);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ring);
        painter.drawEllipse(QRectF(rect()));
        painter.setBrush(AppColors::orange50);
        painter.drawEllipse(QRectF(rect()).adjusted(4, 4, -4, -4));
        painter.setPen(AppTheme::primaryColor);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, m_letters);
    }

private:
    QString m_letters;
};

} // namespace

} // namespace more_detail

using namespace more_detail;

PremiumDesktopMoreScreen::PremiumDesktopMoreScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_auth(container.read(authProvider)), m_stats(container.read(dashboardStatsProvider)),
      m_creditors(container.read(customersWithCreditProvider))
{
    setObjectName(QStringLiteral("premiumDesktopMoreScreen"));
    // Loaded before any `poppins` font below is built.
    AppTypography::loadFonts();

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("moreScroll"));
    // A resizable widget makes the page follow the viewport's width, which is what drives
    // `MenuGrid`'s height-for-width.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Scoped to the scroll area and page by name, so the grey does not reach the cards.
    scroll->setStyleSheet(QStringLiteral("QScrollArea#moreScroll, QWidget#morePage { background: %1; }")
                              .arg(AppTheme::cssColor(pageGrey)));
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("morePage"));
    auto *column = new QVBoxLayout(page);
    // The menu grids reach tileHalo beyond their cards; everything else is
    // inset by as much so that the cards line up.
    column->setContentsMargins(pageMargin - tileHalo, 28, pageMargin - tileHalo, 32);
    column->setSpacing(24);
    // Wraps content that is not a menu grid with `tileHalo` margins on both sides. With the page's
    // 26 px margin, these cards start at 32 px, just as the grids' cards do.
    const auto padded = [page](QWidget *content) {
        auto *holder = new QWidget(page);
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(tileHalo, 0, tileHalo, 0);
        layout->addWidget(content);
        return holder;
    };
    column->addWidget(padded(_buildHeader()));
    // The profile and menu holders keep their layouts as slots that `_onAuthChanged` empties and
    // refills.
    auto *profile = new QWidget(page);
    m_profileSlot = new QVBoxLayout(profile);
    m_profileSlot->setContentsMargins(tileHalo, 0, tileHalo, 0);
    column->addWidget(profile);
    column->addWidget(padded(_buildQuickStats()));
    auto *menus = new QWidget(page);
    m_menuSlot = new QVBoxLayout(menus);
    m_menuSlot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(menus);
    column->addWidget(padded(_buildLogoutSection()));
    column->addStretch(1);
    scroll->setWidget(page);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // The page fades in at once.
    fadeIn(page, 300, QEasingCurve::OutCubic);

    // Auth changes rebuild the profile card and menus; stats or creditor changes only rewrite the
    // figures.
    connect(&m_auth, &ProviderHolder::changed, this, [this] { _onAuthChanged(); });
    connect(&m_stats, &ProviderHolder::changed, this, [this] { _updateQuickStats(); });
    connect(&m_creditors, &ProviderHolder::changed, this, [this] { _updateQuickStats(); });
    // Fills both slots and the figures once, before any change signal arrives.
    _onAuthChanged();
    _updateQuickStats();
    // The fetch is queued to run after the constructor returns.
    QTimer::singleShot(0, this, [this] { m_stats.fetchStats(); });
    // Each time the screen is shown again, `_onShownAgain` runs.
    ShownAgain::watch(this, [this] { _onShownAgain(); });
}

PremiumDesktopMoreScreen::~PremiumDesktopMoreScreen() = default;

QWidget *PremiumDesktopMoreScreen::_buildHeader()
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto *tile = new QLabel(header);
    tile->setFixedSize(52, 52);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2); "
                                       "border-radius: 14px;")
                            .arg(AppTheme::cssColor(AppTheme::primaryColor), AppTheme::cssColor(AppColors::deepOrangeA700)));
    tile->setPixmap(AppIcons::pixmap(QStringLiteral("settings"), Qt::white, 28, IconStyle::round,
                                     tile->devicePixelRatioF()));
    row->addWidget(tile);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = textLabel(tr("Settings & More"), poppins(26, 700), textDark, header);
    title->setObjectName(QStringLiteral("moreTitle"));
    titles->addWidget(title);
    titles->addWidget(textLabel(tr("Manage your business operations"), poppins(14, 400), textGrey, header));
    row->addLayout(titles, 1);
    return header;
}

// Returns a new card on each call, in one of four states. While loading, or before any auth state
// exists, it shows a spinner. On an error it shows the error text, and "Not authenticated" if
// either the user or the shop is missing. Otherwise it shows the avatar, the names, the role chip
// and the "View Profile" button.
QWidget *PremiumDesktopMoreScreen::_buildUserProfileCard()
{
    QFrame *card = whiteCard(QStringLiteral("profileCard"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(24, 20, 24, 20);
    row->setSpacing(18);
    const AuthState state = m_auth.state();
    // Returns the card so that each message branch can return it in one statement.
    const auto message = [card, row](const QString &text) {
        auto *label = textLabel(text, poppins(14, 500), textGrey, card);
        label->setObjectName(QStringLiteral("profileCardMessage"));
        row->addWidget(label, 1, Qt::AlignCenter);
        return card;
    };
    // Checked before the error, so a spinner is shown for as long as the state reports loading.
    if (state.isLoading() || state == AuthState::initial()) {
        row->addWidget(new BusySpinner(32, AppTheme::primaryColor, 3, card), 1, Qt::AlignCenter);
        return card;
    }
    if (const auto error = state.errorMessage())
        return message(tr("Error: ") + *error);
    const auto user = state.user();
    const auto shop = state.shop();
    if (!user || !shop)
        return message(tr("Not authenticated"));

    // The first two characters in upper case: "alice" gives "AL", and a one-letter name gives one
    // letter.
    const QString letters = user->username.left(2).toUpper();
    row->addWidget(new Avatar(letters, card));
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    auto *username = textLabel(user->username, poppins(18, 700), textDark, card);
    username->setObjectName(QStringLiteral("profileCardUsername"));
    names->addWidget(username);
    auto *shopName = textLabel(shop->name, poppins(14, 400), textGrey, card);
    shopName->setObjectName(QStringLiteral("profileCardShop"));
    names->addWidget(shopName);
    names->addSpacing(4);
    auto *role = textLabel(user->role, poppins(11, 600), green, card);
    role->setObjectName(QStringLiteral("profileCardRole"));
    role->setStyleSheet(QStringLiteral("background: %1; border: none; border-radius: 8px; padding: 3px 10px;")
                            .arg(AppTheme::cssColor(withAlpha(green, 0.14))));
    names->addWidget(role, 0, Qt::AlignLeft);
    row->addLayout(names, 1);
    row->addWidget(new PremiumButton(
        [this] {
            HapticsUtil::light();
            _pushRoute(QStringLiteral("/more/profile"));
        },
        card));
    return card;
}

QWidget *PremiumDesktopMoreScreen::_buildQuickStats()
{
    auto *stats = new QWidget;
    auto *block = new QVBoxLayout(stats);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(10);
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    block->addLayout(row);
    // The card order here is the index order that `_updateQuickStats` writes to: sales, products,
    // low stock, outstanding.
    m_statCards = {new QuickStatCard(QStringLiteral("todaysSalesCard"), QStringLiteral("trending_up"),
                                     tr("Today's Sales"), stats),
                   new QuickStatCard(QStringLiteral("productsCard"), QStringLiteral("inventory_2"), tr("Products"),
                                     stats),
                   new QuickStatCard(QStringLiteral("lowStockCard"), QStringLiteral("warning_amber"), tr("Low Stock"),
                                     stats),
                   new QuickStatCard(QStringLiteral("outstandingCard"), QStringLiteral("account_balance_wallet"),
                                     tr("Outstanding"), stats)};
    for (QuickStatCard *card : m_statCards)
        row->addWidget(card, 1);
    m_statsNote = new DashboardStatsNote(stats);
    block->addWidget(m_statsNote);
    return stats;
}

// Rewrites all four cards from the current provider states and has the note follow the same stats.
// While stats load, the first three show "..."; otherwise the text comes from
// `DashboardStatsNote::figure`. The sales badge is positive only when at least one sale was made
// today, and the product badge is always positive in blue.
void PremiumDesktopMoreScreen::_updateQuickStats()
{
    const DashboardStats &stats = m_stats.state();
    const auto figure = [&stats](qint64 value) {
        return stats.isLoading ? QStringLiteral("...") : DashboardStatsNote::figure(stats, QString::number(value));
    };
    // Unknown figures claim no good news.
    const bool noLowStock = stats.figuresKnown() && stats.lowStockCount == 0;
    m_statCards[0]->setFigure(figure(stats.todaySalesCount), tr("sales"), stats.todaySalesCount > 0, green);
    m_statCards[1]->setFigure(figure(stats.totalProducts), tr("in stock"), true, blue);
    // Low stock is green and positive only when the figures are known and the count is 0; in every
    // other case it is red.
    m_statCards[2]->setFigure(figure(stats.lowStockCount), tr("items"), noLowStock, noLowStock ? green : red);
    m_statsNote->follow(stats);

    const AsyncValue<QList<CustomerModel>> &creditors = m_creditors.value();
    // The error is checked before the value, so an error shows the unknown figure even if earlier
    // creditors had loaded.
    if (creditors.hasError()) {
        m_statCards[3]->setFigure(DashboardStatsNote::unknownFigure(), QStringLiteral("-"), false, amber);
    } else if (!creditors.hasValue()) {
        m_statCards[3]->setFigure(QStringLiteral("..."), tr("Loading"), false, amber);
    } else {
        // Sums each creditor's current credit. Credits of 1200 and 300 give 1500 with "2
        // creditors", amber and not positive. Only a total of exactly 0 is positive; a negative
        // total is green but not positive.
        double outstanding = 0;
        for (const CustomerModel &customer : creditors.value())
            outstanding += customer.currentCredit;
        m_statCards[3]->setFigure(Formatters::currency(outstanding),
                             QString::number(creditors.value().size()) + tr(" creditors"), outstanding == 0,
                             outstanding > 0 ? amber : green);
    }
}

// Keeps the indices whose rule passes for the current user. With no user, Creditors (index 2)
// falls under operations, and Customers (4) and HRM (7) under management.
QWidget *PremiumDesktopMoreScreen::_buildRoleGatedMenus()
{
    const std::optional<UserModel> user = m_auth.state().user();
    QList<int> operations;
    QList<int> management;
    const auto &entries = menuEntries();
    for (int i = 0; i < int(entries.size()); ++i) {
        if (entries[size_t(i)].shownTo(user))
            (i < businessOperationsCount ? operations : management).append(i);
    }
    auto *menus = new QWidget;
    auto *column = new QVBoxLayout(menus);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(_buildMenuSection(tr("Business Operations"), operations));
    column->addWidget(_buildMenuSection(tr("Management"), management));
    return menus;
}

// A section always has its heading, even when `entries` is empty, in which case its grid has no
// height.
QWidget *PremiumDesktopMoreScreen::_buildMenuSection(const QString &title, const QList<int> &entries)
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("menuSection"));
    section->setAccessibleName(title);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *heading = textLabel(title, poppins(18, 700), textDark, section);
    // Indented by the halo so that the heading starts at the cards' edge rather than at the tile
    // widgets' edge.
    heading->setContentsMargins(tileHalo, 0, 0, 0);
    column->addWidget(heading);
    auto *grid = new MenuGrid(section);
    for (int index : entries) {
        const MenuItemData &data = menuEntries()[size_t(index)].data;
        // Each tile gets its own copy of the entry's data, and the route is copied into its tap
        // handler.
        grid->add(new PremiumMenuItem(
            data,
            [this, route = data.route] {
                HapticsUtil::light();
                _pushRoute(route);
            },
            grid));
    }
    column->addWidget(grid);
    return section;
}

QWidget *PremiumDesktopMoreScreen::_buildLogoutSection()
{
    QFrame *card = whiteCard(QStringLiteral("signOutCard"));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(24, 18, 24, 18);
    row->setSpacing(16);
    row->addWidget(iconTile(QStringLiteral("logout"), red, 48, card));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(textLabel(tr("Sign Out"), poppins(16, 600), textDark, card));
    texts->addWidget(textLabel(tr("End your current session"), poppins(13, 400), textGrey, card));
    row->addLayout(texts, 1);
    // The coroutine returned by `_signOut` is not awaited; the handler only starts it.
    row->addWidget(new LogoutButton([this] { _signOut(); }, card));
    return card;
}

void PremiumDesktopMoreScreen::_onShownAgain()
{
    // Passes both providers to `failed_load::askAgain` each time the screen becomes visible again.
    failed_load::askAgain(m_stats);
    failed_load::askAgain(m_creditors);
}

void PremiumDesktopMoreScreen::_onAuthChanged()
{
    // Takes every item out of the slot and frees its layout wrapper. Each old widget is left to
    // `deleteLater`, so it is not destroyed while one of its own handlers may still be running.
    const auto replace = [](QVBoxLayout *slot, QWidget *content) {
        while (QLayoutItem *item = slot->takeAt(0)) {
            if (QWidget *old = item->widget())
                old->deleteLater();
            delete item;
        }
        slot->addWidget(content);
    };
    replace(m_profileSlot, _buildUserProfileCard());
    replace(m_menuSlot, _buildRoleGatedMenus());
}

void PremiumDesktopMoreScreen::_pushRoute(const QString &route)
{
    // Without a router above this widget, the tap does nothing.
    if (AppRouter *router = AppRouter::of(this))
        router->push(route);
}

QCoro::Task<> PremiumDesktopMoreScreen::_signOut()
{
    HapticsUtil::medium();
    // The router of this view: the screen goes with the shell as the session ends.
    QPointer<AppRouter> router = AppRouter::of(this);
    // Held in a local so that nothing after the await has to go through `this`, which may no
    // longer exist once the coroutine resumes.
    AuthNotifier &auth = m_auth;
    try {
        co_await auth.logout();
    } catch (...) {
        // Signing out handles the backend's failures itself; leave all the same.
    }
    // Reached whether or not `logout` threw, so the app leaves for the login page either way.
    if (router)
        router->go(QStringLiteral("/login"));
}
