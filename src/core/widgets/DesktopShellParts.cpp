/*
 * Builds the desktop shell's chrome: a fixed 240-pixel sidebar, a 64-pixel top bar, and a quick
 * navigation sheet laid over a host window. The sidebar and top bar are built once in their
 * constructors. After that, setValues refreshes them with the current branch index. Clicks go to
 * callbacks passed at construction, and sidebar items pass their own branch number. Branch numbers
 * 0 to 4 tie the sidebar entries, topBarTitle and the top bar's New Sale visibility together. The
 * sheet filters its host's events so it keeps covering the host on resize, and it deletes itself
 * whenever it is closed.
 */
#include "core/widgets/DesktopShellParts.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/WidgetKit.h"

#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor orange = AppColors::systemOrange;
const QColor red = AppColors::systemRed;
const QColor paleOrange = AppColors::orange50;
const QColor iconGrey = AppColors::grey500;
const QColor labelGrey = AppColors::grey700;
const QColor dividerGrey = AppColors::grey200;

// The gradient runs diagonally from the rect's top-left corner in orange to its bottom-right
// corner in red, so it fits whatever rect is filled. BrandTile and a selected highlighted
// SidebarItem both use it.
QLinearGradient brandGradient(const QRectF &rect)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, orange);
    gradient.setColorAt(1, red);
    return gradient;
}

// The orange-to-red tile with the till icon, as in the sidebar header.
class BrandTile : public QWidget
{
public:
    // The size is fixed at 40×40 so the header layout never stretches the tile.
    explicit BrandTile(QWidget *parent) : QWidget(parent) { setFixedSize(40, 40); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(brandGradient(rect()));
        painter.drawRoundedRect(rect(), 12, 12);
        const QPixmap icon = AppIcons::pixmap(QStringLiteral("point_of_sale"), Qt::white, 22,
                                              IconStyle::filled, devicePixelRatioF());
        // Centres the 22-pixel icon: (40 - 22) / 2 = 9 pixels in from each edge. The pixmap is
        // requested at the device pixel ratio so it stays sharp on high-DPI screens.
        painter.drawPixmap(QPoint((width() - 22) / 2, (height() - 22) / 2), icon);
    }
};

QLabel *styledLabel(const QString &text, const TextStyle &style, const QColor &color, QWidget *parent)
{
    auto *label = WidgetKit::plainLabel(text, parent);
    label->setFont(style);
    // The colour is set through the stylesheet, and the background is transparent so the parent's
    // painted white shows through.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppTheme::cssColor(color)));
    return label;
}

QToolButton *iconButton(const QString &icon, const QString &tooltip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(AppIcons::icon(icon, labelGrey));
    button->setIconSize(QSize(24, 24));
    button->setToolTip(tooltip);
    // With auto-raise, no button frame is drawn until the pointer is over the button. The 24-pixel
    // icon sits inside a fixed 40-pixel square.
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(40, 40);
    return button;
}

} // namespace

namespace detail {

// The cases match the branch numbers of the sidebar entries. Any other index, such as -1 or 5,
// falls through to the application name.
QString topBarTitle(int branchIndex)
{
    switch (branchIndex) {
    case 0:
        return QStringLiteral("Dashboard");
    case 1:
        return QStringLiteral("Inventory Management");
    case 2:
        return QStringLiteral("New Sale");
    case 3:
        return QStringLiteral("Suppliers");
    case 4:
        return QStringLiteral("Settings");
    default:
        return QStringLiteral("Tesoka POS");
    }
}

QString roleLabel(const QString &role)
{
    if (role.isEmpty())
        return QStringLiteral("User");
    // Only the first character is upper-cased and the rest is kept as is: "cashier" becomes
    // "Cashier", and "ADMIN" stays "ADMIN".
    return role.left(1).toUpper() + role.mid(1);
}

// --- SidebarItem

SidebarItem::SidebarItem(const QString &icon, const QString &label, int branch, bool highlight, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_branch(branch), m_highlight(highlight)
{
    // The label is kept as the button text. label() returns it, and DesktopSidebar::item matches
    // against it.
    setText(label);
    setCursor(Qt::PointingHandCursor);
    // TabFocus lets Tab reach the item, but a mouse click does not move focus to it.
    setFocusPolicy(Qt::TabFocus);
}

void SidebarItem::setSelected(bool selected)
{
    // The early return skips a repaint when nothing changes, since DesktopSidebar::setValues calls
    // this on every item at each refresh.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize SidebarItem::sizeHint() const
{
    return {240, 48};
}

void SidebarItem::enterEvent(QEnterEvent *event)
{
    // Hover is tracked by hand because paintEvent draws the hover fill itself. The base call keeps
    // QAbstractButton's own handling.
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SidebarItem::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SidebarItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The rounded box is inset 12 pixels on each side and 3 pixels top and bottom. At the 240×48
    // size hint it spans x 12 to 228 and y 3 to 45.
    const QRectF box = QRectF(rect()).adjusted(12, 3, -12, -3);
    QColor content = labelGrey;
    QColor iconColor = iconGrey;
    painter.setPen(Qt::NoPen);
    // Looks are chosen in this order. A selected highlighted entry gets the gradient with white
    // content. A selected entry gets a pale orange fill with orange content. A hovered entry gets
    // only a grey fill and keeps grey content. Otherwise nothing is drawn behind the icon and
    // text.
    if (m_selected && m_highlight) {
        painter.setBrush(brandGradient(box));
        painter.drawRoundedRect(box, 12, 12);
        content = iconColor = Qt::white;
    } else if (m_selected) {
        painter.setBrush(paleOrange);
        painter.drawRoundedRect(box, 12, 12);
        content = iconColor = orange;
    } else if (m_hovered) {
        painter.setBrush(AppColors::grey100);
        painter.drawRoundedRect(box, 12, 12);
    }
    const int iconSize = 22;
    // The icon sits 16 pixels inside the box and is centred vertically. At height 48 the box
    // centre is y 24, so the icon's top is 13 and its x is 12 + 16 = 28.
    const QPointF iconAt(box.left() + 16, box.center().y() - iconSize / 2.0);
    painter.drawPixmap(iconAt, AppIcons::pixmap(m_icon, iconColor, iconSize, IconStyle::filled, devicePixelRatioF()));
    // A selected entry's label is drawn at weight 600, the others at 400.
    painter.setFont(AppTypography::bodyMedium().withSize(14).withWeight(m_selected ? 600 : 400));
    painter.setPen(content);
    // The text starts 14 pixels after the icon: 28 + 22 + 14 = 64. It runs to the box's right
    // edge: 228 - 28 - 22 - 14 = 164 pixels wide.
    const QRectF textBox(iconAt.x() + iconSize + 14, box.top(), box.right() - iconAt.x() - iconSize - 14, box.height());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, text());
}

// --- DesktopSidebar

DesktopSidebar::DesktopSidebar(std::function<void(int)> onTap, QWidget *parent) : QWidget(parent)
{
    // The fixed width matches SidebarItem's 240-pixel size hint.
    setFixedWidth(240);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(this);
    header->setFixedHeight(64);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(20, 12, 16, 12);
    headerLayout->setSpacing(12);
    headerLayout->addWidget(new BrandTile(header));
    headerLayout->addWidget(styledLabel(QStringLiteral("Tesoka POS"), AppTypography::titleLarge().withSize(18).withWeight(700),
                                        AppColors::grey900, header));
    headerLayout->addStretch();
    layout->addWidget(header);
    layout->addSpacing(16);

    struct Entry
    {
        const char *icon;
        const char *label;
        int branch;
        bool highlight;
    };
    // The entries are listed top to bottom. Their branch numbers are the values passed to onTap
    // and compared in setValues. Only New Sale is highlighted.
    const Entry entries[] = {{"home", "Home", 0, false},
                             {"inventory_2", "Inventory", 1, false},
                             {"point_of_sale", "New Sale", 2, true},
                             {"local_shipping", "Suppliers", 3, false},
                             {"settings", "More", 4, false}};
    for (const Entry &entry : entries) {
        // A 1-pixel divider with 12 pixels of space above and below is inserted just before the
        // branch-4 entry, "More", setting it apart from the areas above.
        if (entry.branch == 4) {
            layout->addSpacing(12);
            auto *divider = new QFrame(this);
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::cssColor(dividerGrey)));
            auto *dividerRow = new QHBoxLayout;
            dividerRow->setContentsMargins(24, 0, 24, 0);
            dividerRow->addWidget(divider);
            layout->addLayout(dividerRow);
            layout->addSpacing(12);
        }
        auto *item = new SidebarItem(QLatin1String(entry.icon), QLatin1String(entry.label), entry.branch,
                                     entry.highlight, this);
        // The lambda copies onTap and this entry's branch, so each item reports its own number.
        // Using `this` as context ties the connection's life to the sidebar.
        connect(item, &QAbstractButton::clicked, this, [onTap, branch = entry.branch] { onTap(branch); });
        layout->addWidget(item);
        // m_items keeps construction order, which visibleItems and item() both walk.
        m_items << item;
    }
    layout->addStretch();

    auto *footerLine = new QFrame(this);
    footerLine->setFixedHeight(1);
    footerLine->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::cssColor(dividerGrey)));
    layout->addWidget(footerLine);
    auto *footer = new QWidget(this);
    auto *footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(20, 14, 16, 14);
    footerLayout->setSpacing(12);
    auto *avatar = WidgetKit::plainLabel({}, footer);
    avatar->setFixedSize(40, 40);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setPixmap(AppIcons::pixmap(QStringLiteral("person"), orange, 22));
    // A 20-pixel radius on the 40-pixel label turns the pale orange background into a circle.
    avatar->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px;").arg(AppTheme::cssColor(paleOrange)));
    footerLayout->addWidget(avatar);
    auto *who = new QVBoxLayout;
    who->setSpacing(0);
    // The name and role start empty and are filled by setValues.
    m_name = styledLabel({}, AppTypography::bodyMedium().withSize(14).withWeight(600), AppColors::grey900, footer);
    m_name->setObjectName(QStringLiteral("userName"));
    m_role = styledLabel({}, AppTypography::bodySmall().withSize(12), AppColors::grey500, footer);
    who->addWidget(m_name);
    who->addWidget(m_role);
    // Stretch factor 1 gives the name and role column the rest of the footer row.
    footerLayout->addLayout(who, 1);
    layout->addWidget(footer);
}

// Each refresh selects the item whose branch equals currentIndex; if none matches, nothing is
// selected. Only the Suppliers entry, branch 3, is shown or hidden.
void DesktopSidebar::setValues(int currentIndex, bool showSuppliers, const QString &displayName, const QString &role)
{
    for (SidebarItem *item : m_items) {
        item->setSelected(item->branch() == currentIndex);
        if (item->branch() == 3)
            item->setVisible(showSuppliers);
    }
    // The full name is kept in the "fullText" property because the shown text may be elided.
    // displayName() reads it back from there.
    m_name->setProperty("fullText", displayName);
    // A name wider than 160 pixels is cut with a trailing ellipsis. The tooltip set next still
    // carries the whole name.
    m_name->setText(m_name->fontMetrics().elidedText(displayName, Qt::ElideRight, 160));
    WidgetKit::setPlainToolTip(m_name, displayName);
    // The role goes through roleLabel before it is elided and stored, so roleText() returns the
    // capitalised form, not the raw role.
    m_role->setText(m_role->fontMetrics().elidedText(roleLabel(role), Qt::ElideRight, 160));
    m_role->setProperty("fullText", roleLabel(role));
}

QList<SidebarItem *> DesktopSidebar::visibleItems() const
{
    QList<SidebarItem *> shown;
    for (SidebarItem *item : m_items) {
        // isHidden reflects the explicit hiding done in setValues, even while the sidebar itself
        // is not yet on screen.
        if (!item->isHidden())
            shown << item;
    }
    return shown;
}

SidebarItem *DesktopSidebar::item(const QString &label) const
{
    for (SidebarItem *item : m_items) {
        // The match is on the exact label text, e.g. "More" rather than "Settings". The first
        // match wins, and nullptr comes back when none matches.
        if (item->label() == label)
            return item;
    }
    return nullptr;
}

QString DesktopSidebar::displayName() const
{
    return m_name->property("fullText").toString();
}

QString DesktopSidebar::roleText() const
{
    return m_role->property("fullText").toString();
}

void DesktopSidebar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // A 1-pixel divider is painted down the rightmost column, against the page.
    painter.fillRect(QRect(width() - 1, 0, 1, height()), dividerGrey);
}

// --- DesktopTopBar

DesktopTopBar::DesktopTopBar(Actions actions, QWidget *parent) : QWidget(parent)
{
    setFixedHeight(64);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 12, 16, 12);
    layout->setSpacing(8);
    m_title = styledLabel({}, AppTypography::titleLarge().withSize(20).withWeight(700), AppColors::grey900, this);
    layout->addWidget(m_title);
    // The stretch pushes the buttons to the right end of the bar.
    layout->addStretch(1);

    m_newSale = new QPushButton(AppIcons::icon(QStringLiteral("add"), Qt::white), QStringLiteral("New Sale"), this);
    m_newSale->setObjectName(QStringLiteral("newSaleButton"));
    m_newSale->setIconSize(QSize(18, 18));
    m_newSale->setFixedSize(140, 40);
    m_newSale->setCursor(Qt::PointingHandCursor);
    m_newSale->setFont(AppTypography::bodyMedium().withSize(14).withWeight(600));
    m_newSale->setStyleSheet(QStringLiteral("#newSaleButton { background: %1; color: white; border: none;"
                                            " border-radius: 10px; padding: 0 12px; }"
                                            "#newSaleButton:hover { background: %2; }")
                                 .arg(AppTheme::cssColor(orange), AppTheme::cssColor(orange.darker(110))));
    // Each lambda copies its std::function out of `actions`, a by-value parameter that is gone
    // once the constructor returns.
    connect(m_newSale, &QPushButton::clicked, this, [run = actions.newSale] { run(); });
    layout->addWidget(m_newSale);
    layout->addSpacing(8);

    m_notifications = iconButton(QStringLiteral("notifications"), QStringLiteral("Notifications"), this);
    connect(m_notifications, &QToolButton::clicked, this, [run = actions.notifications] { run(); });
    layout->addWidget(m_notifications);
    m_quickNavigation = iconButton(QStringLiteral("search"), QStringLiteral("Quick navigation"), this);
    connect(m_quickNavigation, &QToolButton::clicked, this, [run = actions.quickNavigation] { run(); });
    layout->addWidget(m_quickNavigation);
}

void DesktopTopBar::setValues(int currentIndex, bool isSubPage)
{
    m_title->setText(topBarTitle(currentIndex));
    // New Sale shows only on the top-level Home page. For example, index 0 with isSubPage true
    // hides it, and so does index 2.
    m_newSale->setVisible(currentIndex == 0 && !isSubPage);
}

QString DesktopTopBar::title() const
{
    return m_title->text();
}

bool DesktopTopBar::isNewSaleShown() const
{
    // isHidden is used so the answer follows setValues even when the bar is not on screen.
    return !m_newSale->isHidden();
}

void DesktopTopBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // A 1-pixel divider is painted along the bottom row.
    painter.fillRect(QRect(0, height() - 1, width(), 1), dividerGrey);
}

// --- QuickNavigationSheet

const QList<QuickNavigationSheet::Target> &QuickNavigationSheet::targets()
{
    // The function-local static list is built on first use. Its order is the row order in the
    // sheet. choose() finds an entry by label, so the first target with a given label wins.
    static const QList<Target> list{
        {QStringLiteral("Home"), QStringLiteral("home"), QStringLiteral("/home")},
        {QStringLiteral("Inventory"), QStringLiteral("inventory_2"), QStringLiteral("/inventory")},
        {QStringLiteral("New Sale"), QStringLiteral("point_of_sale"), QStringLiteral("/sale")},
        {QStringLiteral("Customers"), QStringLiteral("people"), QStringLiteral("/customers")},
        {QStringLiteral("Reports"), QStringLiteral("bar_chart"), QStringLiteral("/more/reports")},
        {QStringLiteral("Settings"), QStringLiteral("settings"), QStringLiteral("/more/settings")},
    };
    return list;
}

QuickNavigationSheet::QuickNavigationSheet(QWidget *host, std::function<void(const QString &)> onChoose)
    : QWidget(host), m_onChoose(std::move(onChoose))
{
    setObjectName(QStringLiteral("quickNavigationSheet"));
    // With WA_DeleteOnClose, every close() deletes the sheet: Escape, a click outside the panel,
    // or a chosen row. Callers must not use the pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // StrongFocus, together with setFocus at the end of the constructor, lets Escape reach
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("sheetPanel"));
    // WA_StyledBackground makes a plain QWidget paint its stylesheet background, here white with
    // rounded top corners.
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setStyleSheet(QStringLiteral("#sheetPanel { background: white; border-top-left-radius: 16px;"
                                          " border-top-right-radius: 16px; }"));
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(8, 10, 8, 16);
    layout->setSpacing(0);

    auto *handle = new QFrame(m_panel);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 2px;").arg(AppTheme::cssColor(AppColors::grey300)));
    layout->addWidget(handle, 0, Qt::AlignHCenter);
    layout->addSpacing(12);

    auto *heading = styledLabel(QStringLiteral("Quick navigation"), AppTypography::titleMedium().withWeight(700),
                                AppColors::grey900, m_panel);
    auto *subtitle = styledLabel(QStringLiteral("Jump to a part of your business"), AppTypography::bodySmall(),
                                 AppColors::grey600, m_panel);
    heading->setContentsMargins(16, 0, 16, 0);
    subtitle->setContentsMargins(16, 0, 16, 8);
    layout->addWidget(heading);
    layout->addWidget(subtitle);

    for (const Target &target : targets()) {
        auto *row = new QPushButton(AppIcons::icon(target.icon, labelGrey), target.label, m_panel);
        // Each row's object name is its label, so a row can be found with findChild.
        row->setObjectName(target.label);
        row->setIconSize(QSize(22, 22));
        row->setCursor(Qt::PointingHandCursor);
        row->setFont(AppTypography::bodyMedium().withSize(14));
        row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 12px 16px; border: none;"
                                          " border-radius: 8px; background: transparent; color: %1; }"
                                          "QPushButton:hover { background: %2; }")
                               .arg(AppTheme::cssColor(AppColors::grey900), AppTheme::cssColor(paleOrange)));
        // The label is captured by value because the loop's reference does not outlive the loop.
        connect(row, &QPushButton::clicked, this, [this, label = target.label] { choose(label); });
        layout->addWidget(row);
    }
    // Filtering the host's events lets eventFilter re-place the sheet whenever the host resizes.
    host->installEventFilter(this);
    _place();
    raise();
    // The sheet is raised above its siblings before it is shown, so the dim covers them.
    show();
    setFocus();
}

void QuickNavigationSheet::choose(const QString &label)
{
    for (const Target &target : targets()) {
        if (target.label != label)
            continue;
        // The callback and location are copied to locals before close(), which schedules the
        // sheet's deletion. The callback then runs from those locals. A label matching no target
        // does nothing.
        const auto onChoose = m_onChoose;
        const QString location = target.location;
        close();
        onChoose(location);
        return;
    }
}

bool QuickNavigationSheet::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the parent are acted on. The base result is returned, so the host still gets
    // all its events.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        _place();
    return QWidget::eventFilter(watched, event);
}

void QuickNavigationSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

void QuickNavigationSheet::mousePressEvent(QMouseEvent *event)
{
    // The panel's geometry is in the sheet's coordinates, the same as the event position. A press
    // on the dimmed area outside the panel closes the sheet.
    if (!m_panel->geometry().contains(event->position().toPoint()))
        close();
}

void QuickNavigationSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The whole sheet is filled with black at alpha 0x55, i.e. 85 of 255, dimming the host behind
    // it.
    painter.fillRect(rect(), QColor(0, 0, 0, 0x55));
}

void QuickNavigationSheet::_place()
{
    // The sheet covers the host's full rect. The panel is at most 560 pixels wide, centred, and
    // bottom-aligned at its size-hint height. For example, a 1000×700 host with a 420-pixel panel
    // gives the panel (220, 280, 560, 420). A 400-pixel-wide host gives a panel spanning 0 to 400.
    setGeometry(parentWidget()->rect());
    const int width = qMin(560, this->width());
    const int height = m_panel->sizeHint().height();
    m_panel->setGeometry((this->width() - width) / 2, this->height() - height, width, height);
}

} // namespace detail
