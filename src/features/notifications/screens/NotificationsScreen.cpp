/*
 * Shows the notifier's notifications as tiles in two sections, "New" for unread and "Earlier" for
 * read, in a stacked body that also holds a loading and an empty page. Each change of the notifier
 * schedules one queued _render, which rebuilds the whole list widget and keeps the scroll
 * position. A tile tap marks the notification read and then opens its route or a details dialog; a
 * drag or the delete button deletes it. The title bar offers marking all read and, after a dialog,
 * clearing all; every action goes to the notifier, and the new list comes back through its change
 * signal.
 */
#include "features/notifications/screens/NotificationsScreen.h"

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/WidgetKit.h"
#include "features/notifications/providers/NotificationProviders.h"

#include <QDialog>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr QColor unreadBackground = AppColors::orange50;
constexpr QColor mutedGrey = AppColors::grey500;
constexpr QColor messageGrey = AppColors::grey600;
constexpr QColor titleColor = AppColors::grey900;
constexpr QColor paleOrange = AppColors::systemOrange15;

// A value outside the listed cases falls back to the settings icon.
QString iconNameFor(NotificationType type)
{
    switch (type) {
    case NotificationType::sale:
        return QStringLiteral("point_of_sale");
    case NotificationType::lowStock:
        return QStringLiteral("inventory_2");
    case NotificationType::payment:
        return QStringLiteral("payments");
    case NotificationType::customer:
        return QStringLiteral("person");
    case NotificationType::system:
        return QStringLiteral("settings");
    case NotificationType::reminder:
        return QStringLiteral("alarm");
    case NotificationType::expense:
        return QStringLiteral("receipt_long");
    case NotificationType::purchase:
        return QStringLiteral("shopping_cart");
    }
    return QStringLiteral("settings");
}

QLabel *textLabel(const QString &text, const TextStyle &style, const QColor &color, QWidget *parent = nullptr)
{
    auto *label = WidgetKit::plainLabel(text, parent);
    label->setFont(style.font());
    QPalette palette = label->palette();
    // Colour is set through the palette's WindowText role, so plain labels need no style sheet.
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// The kind's icon in its colour on a box of its pale colour.
QLabel *iconBox(const AppNotification &notification, int size)
{
    auto *box = new QLabel;
    box->setObjectName(QStringLiteral("notificationIcon"));
    box->setFixedSize(size, size);
    box->setAlignment(Qt::AlignCenter);
    // The icon is half the box and the corner radius a quarter: a 44-pixel box gets a 22-pixel
    // icon and 11-pixel corners.
    box->setPixmap(AppIcons::pixmap(iconNameFor(notification.type), notification.color(), size / 2,
                                    IconStyle::filled, box->devicePixelRatioF()));
    box->setStyleSheet(QStringLiteral("QLabel#notificationIcon { background-color: %1; border-radius: %2px; }")
                           .arg(AppTheme::cssColor(notification.iconBgColor()))
                           .arg(size / 4));
    return box;
}

// A text cut to at most two lines, the second ending in an ellipsis.
class TwoLineText : public QWidget
{
public:
    TwoLineText(const QString &text, const TextStyle &style, const QColor &color) : m_text(text), m_color(color)
    {
        setFont(style.font());
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        setObjectName(QStringLiteral("notificationMessage"));
        // Keeps the full text as a property, since this widget has no text() of its own.
        setProperty("text", text);
    }

    bool hasHeightForWidth() const override { return true; }
    // The height follows the width: one line's spacing for text that fits, two otherwise.
    int heightForWidth(int width) const override { return int(lines(width).size()) * fontMetrics().lineSpacing(); }
    // The hint assumes a 200-pixel width; layouts use heightForWidth for the real height.
    QSize sizeHint() const override { return {200, heightForWidth(200)}; }
    QSize minimumSizeHint() const override { return {40, fontMetrics().lineSpacing()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(m_color);
        int y = 0;
        for (const QString &line : lines(width())) {
            // Each line gets a rect one line-spacing tall, stacked from the top and vertically
            // centred in it.
            painter.drawText(QRect(0, y, width(), fontMetrics().lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += fontMetrics().lineSpacing();
        }
    }

private:
    QStringList lines(int width) const
    {
        // QTextLayout finds the break points at this width; the first line is taken as laid out.
        QTextLayout layout(m_text, font());
        layout.beginLayout();
        QStringList result;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // On the second line the rest of the text is flattened (newlines and runs of spaces
            // become one space) and elided, so a three-line message shows its first line, then the
            // rest cut with an ellipsis.
            if (result.size() == 1) {
                const QString rest = m_text.mid(line.textStart()).simplified();
                result << fontMetrics().elidedText(rest, Qt::ElideRight, width);
                break;
            }
            result << m_text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        // An empty text still yields one empty line, so the widget keeps one line's height.
        if (result.isEmpty())
            result << QString();
        return result;
    }

    QString m_text;
    QColor m_color;
};

// A section title in orange with its count in a pale-orange badge.
class SectionHeader : public QWidget
{
public:
    SectionHeader(const QString &title, int count)
    {
        setObjectName(QStringLiteral("sectionHeader"));
        setProperty("title", title);
        setProperty("count", count);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(4, 12, 4, 4);
        row->setSpacing(8);
        row->addWidget(textLabel(title, AppTypography::titleSmall().withWeight(600), AppTheme::primaryColor));
        auto *badge = textLabel(QString::number(count), AppTypography::labelSmall().withWeight(600),
                                AppTheme::primaryColor);
        badge->setObjectName(QStringLiteral("sectionCount"));
        badge->setStyleSheet(QStringLiteral("QLabel#sectionCount { background-color: %1; border-radius: 9px; "
                                            "padding: 1px 8px; }")
                                 .arg(AppTheme::cssColor(paleOrange)));
        row->addWidget(badge);
        row->addStretch();
    }
};

// One notification as a card. A tap opens it; dragging it to the left past
// 40 % of its width, or its delete button, removes it.
class NotificationTile : public QWidget
{
public:
    NotificationTile(const AppNotification &notification, std::function<void()> onTap,
                     std::function<void()> onDismiss)
        : m_onTap(std::move(onTap)), m_onDismiss(std::move(onDismiss))
    {
        setObjectName(QStringLiteral("notificationTile"));
        // The id is kept as a property so a tile can be told apart by its notification.
        setProperty("notificationId", notification.id);
        setCursor(Qt::PointingHandCursor);
        auto *outer = new QHBoxLayout(this);
        outer->setContentsMargins(2, 3, 2, 5);
        m_card = buildCard(notification);
        outer->addWidget(m_card);
    }

    QToolButton *deleteButton() const { return m_delete; }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Only a left press starts tracking; an empty m_pressX means no gesture is in progress.
        if (event->button() == Qt::LeftButton)
            m_pressX = event->position().toPoint().x();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_pressX || !(event->buttons() & Qt::LeftButton))
            return;
        const int dx = event->position().toPoint().x() - *m_pressX;
        // Movement past 8 pixels either way cancels the tap, but only a leftward one starts the
        // drag: dx of +12 marks moved without dragging, dx of −12 starts dragging.
        if (qAbs(dx) > dragStart)
            m_moved = true; // no longer a tap
        if (!m_dragging && dx < -dragStart)
            m_dragging = true;
        // The offset is clamped to zero or less, so the card never moves right of its place.
        if (m_dragging)
            _setOffset(qMin(0, dx));
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || !m_pressX)
            return;
        // Flags are reset before any callback runs, since the callback may lead to this tile being
        // replaced.
        const bool dragged = std::exchange(m_dragging, false);
        const bool moved = std::exchange(m_moved, false);
        m_pressX.reset();
        if (dragged) {
            // Dismissal needs the card pulled left more than 40 % of the tile's width: on a
            // 300-pixel tile an offset of −121 dismisses and −120 does not.
            const bool dismissed = -m_offset > width() * 0.4;
            // The card snaps back before onDismiss runs, whether or not it dismisses.
            _setOffset(0);
            if (dismissed)
                m_onDismiss();
        } else if (!moved && rect().contains(event->position().toPoint())) {
            m_onTap();
        }
    }

    // The delete button shows only while the pointer is over the tile; its retained size keeps the
    // row from shifting.
    void enterEvent(QEnterEvent *) override { m_delete->setVisible(true); }
    void leaveEvent(QEvent *) override { m_delete->setVisible(false); }

    void paintEvent(QPaintEvent *) override
    {
        // Nothing is painted behind the card while it rests.
        if (m_offset == 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::errorColor);
        // The card's geometry is shifted back to its resting x, so the red area stays put while
        // the card slides over it.
        const QRect area = m_card->geometry().translated(-m_card->x() + layout()->contentsMargins().left(), 0);
        painter.drawRoundedRect(area, 12, 12);
        const int icon = 24;
        // The delete icon sits 20 pixels in from the area's right edge, vertically centred.
        painter.drawPixmap(area.right() - 20 - icon, area.center().y() - icon / 2,
                           AppIcons::pixmap(QStringLiteral("delete"), Qt::white, icon, IconStyle::filled,
                                            devicePixelRatioF()));
    }

private:
    static constexpr int dragStart = 8;

    QFrame *buildCard(const AppNotification &notification)
    {
        auto *card = new QFrame;
        card->setObjectName(QStringLiteral("notificationCard"));
        card->setStyleSheet(QStringLiteral("QFrame#notificationCard { background-color: %1; border-radius: 12px; }")
                                .arg(AppTheme::cssColor(notification.isRead ? QColor(Qt::white) : unreadBackground)));
        if (!notification.isRead) {
            auto *shadow = new QGraphicsDropShadowEffect(card);
            shadow->setBlurRadius(8);
            shadow->setOffset(0, 2);
            shadow->setColor(QColor(0, 0, 0, 28));
            card->setGraphicsEffect(shadow);
        }
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(16, 12, 12, 12);
        row->setSpacing(12);
        row->addWidget(iconBox(notification, 44), 0, Qt::AlignTop);
        row->addLayout(buildText(notification), 1);

        m_delete = new QToolButton;
        m_delete->setObjectName(QStringLiteral("deleteNotificationButton"));
        m_delete->setIcon(AppIcons::icon(QStringLiteral("delete_outline"), mutedGrey));
        m_delete->setToolTip(QStringLiteral("Delete"));
        m_delete->setAutoRaise(true);
        // The arrow cursor sets the delete button apart from the tile's pointing hand.
        m_delete->setCursor(Qt::ArrowCursor);
        QSizePolicy keepSpace = m_delete->sizePolicy();
        keepSpace.setRetainSizeWhenHidden(true);
        m_delete->setSizePolicy(keepSpace);
        m_delete->setVisible(false);
        // The button removes the notification through the same callback as the drag.
        connect(m_delete, &QToolButton::clicked, this, [this] { m_onDismiss(); });
        row->addWidget(m_delete, 0, Qt::AlignVCenter);

        auto *chevron = new QLabel;
        chevron->setPixmap(AppIcons::pixmap(QStringLiteral("chevron_right"), mutedGrey, 20, IconStyle::filled,
                                            devicePixelRatioF()));
        row->addWidget(chevron, 0, Qt::AlignVCenter);
        return card;
    }

    QVBoxLayout *buildText(const AppNotification &notification)
    {
        auto *column = new QVBoxLayout;
        column->setSpacing(4);
        auto *titleRow = new QHBoxLayout;
        titleRow->setSpacing(8);
        auto *title = textLabel(notification.title,
                                AppTypography::titleSmall().withWeight(notification.isRead ? 400 : 600), titleColor);
        title->setObjectName(QStringLiteral("notificationTitle"));
        titleRow->addWidget(title);
        if (!notification.isRead) {
            auto *dot = new QLabel;
            dot->setObjectName(QStringLiteral("unreadDot"));
            dot->setFixedSize(8, 8);
            dot->setStyleSheet(QStringLiteral("QLabel#unreadDot { background-color: %1; border-radius: 4px; }")
                                   .arg(AppTheme::cssColor(AppTheme::primaryColor)));
            titleRow->addWidget(dot, 0, Qt::AlignVCenter);
        }
        titleRow->addStretch();
        column->addLayout(titleRow);
        column->addWidget(new TwoLineText(notification.message, AppTypography::bodyMedium(), messageGrey));
        auto *time = textLabel(notification.timeAgo(), AppTypography::labelSmall(), mutedGrey);
        time->setObjectName(QStringLiteral("notificationTime"));
        column->addWidget(time);
        return column;
    }

    void _setOffset(int offset)
    {
        m_offset = offset;
        // The card is moved by hand, outside the layout; the layout's left margin is its resting
        // x.
        m_card->move(layout()->contentsMargins().left() + offset, m_card->y());
        update();
    }

    QFrame *m_card = nullptr;
    QToolButton *m_delete = nullptr;
    std::function<void()> m_onTap;
    std::function<void()> m_onDismiss;
    std::optional<int> m_pressX;
    bool m_dragging = false;
    bool m_moved = false;
    int m_offset = 0;
};

QDialog *dialogShell(QWidget *parent, const QString &objectName, const QString &windowTitle)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(windowTitle);
    // Each dialog deletes itself when closed, so repeated opens don't pile up.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setMinimumWidth(360);
    dialog->setStyleSheet(QStringLiteral("QDialog { background-color: white; }"));
    return dialog;
}

QPushButton *dialogButton(const QString &text, const QColor &color)
{
    auto *button = new QPushButton(text);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(AppTypography::button());
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 8px 12px; }")
                              .arg(AppTheme::cssColor(color)));
    return button;
}

QString openedRoute(const QString &route)
{
    // "/sales" opens "/sale/history"; every other route is used as given.
    return route == QLatin1String("/sales") ? QStringLiteral("/sale/history") : route;
}

} // namespace

// Uses the application-wide provider container.
NotificationsScreen::NotificationsScreen(QWidget *parent) : NotificationsScreen(ProviderContainer::app(), parent)
{
}

NotificationsScreen::NotificationsScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_notifier(container.read(notificationProvider))
{
    setObjectName(QStringLiteral("notificationsScreen"));
    _build();
    // Changes only schedule a render; the first render runs directly so the body is set before the
    // screen is shown.
    connect(&m_notifier, &ProviderHolder::changed, this, &NotificationsScreen::_scheduleRender);
    _render();
}

void NotificationsScreen::_build()
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("titleBar"));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 8, 8, 8);
    m_title = textLabel(QStringLiteral("Notifications"), AppTypography::appBarTitle(), titleColor);
    barRow->addWidget(m_title);
    barRow->addStretch();
    m_markAllRead = new CustomButton({.text = QStringLiteral("Mark all read"),
                                      .onPressed = [this] { _markAllRead(); },
                                      .variant = ButtonVariant::text,
                                      .size = ButtonSize::small});
    m_markAllRead->setObjectName(QStringLiteral("markAllReadButton"));
    barRow->addWidget(m_markAllRead);

    m_menuButton = new QToolButton;
    m_menuButton->setObjectName(QStringLiteral("notificationsMenuButton"));
    m_menuButton->setIcon(AppIcons::icon(QStringLiteral("more_vert")));
    m_menuButton->setAutoRaise(true);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    // The menu holds one action, "Clear all", which asks for confirmation first.
    auto *menu = new QMenu(m_menuButton);
    QAction *clearAll = menu->addAction(AppIcons::icon(QStringLiteral("delete"), AppTheme::errorColor),
                                        QStringLiteral("Clear all"));
    clearAll->setObjectName(QStringLiteral("clearAllAction"));
    connect(clearAll, &QAction::triggered, this, &NotificationsScreen::_confirmClearAll);
    m_menuButton->setMenu(menu);
    barRow->addWidget(m_menuButton);

    m_body = new QStackedWidget;
    page->addWidget(new AdaptiveScaffold(bar, m_body));

    m_loadingView = new QWidget;
    m_loadingView->setObjectName(QStringLiteral("loadingView"));
    auto *loading = new QVBoxLayout(m_loadingView);
    auto *spinner = new QProgressBar;
    // A 0 to 0 range makes QProgressBar show its busy indicator instead of a value.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(160);
    loading->addWidget(spinner, 0, Qt::AlignCenter);
    m_body->addWidget(m_loadingView);

    m_emptyView = new QWidget;
    m_emptyView->setObjectName(QStringLiteral("emptyView"));
    auto *empty = new QVBoxLayout(m_emptyView);
    empty->addStretch();
    auto *bell = new QLabel;
    bell->setPixmap(AppIcons::pixmap(QStringLiteral("notifications_none"), mutedGrey, 80, IconStyle::filled,
                                     devicePixelRatioF()));
    empty->addWidget(bell, 0, Qt::AlignHCenter);
    empty->addWidget(textLabel(QStringLiteral("No notifications yet"), AppTypography::titleMedium(), mutedGrey), 0,
                     Qt::AlignHCenter);
    auto *hint = textLabel(QStringLiteral("We'll notify you when something important happens"),
                           AppTypography::bodySmall(), mutedGrey);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    empty->addWidget(hint, 0, Qt::AlignHCenter);
    empty->addStretch();
    m_body->addWidget(m_emptyView);

    m_listView = new QScrollArea;
    m_listView->setObjectName(QStringLiteral("notificationList"));
    m_listView->setWidgetResizable(true);
    m_listView->setFrameShape(QFrame::NoFrame);
    // The list's content is set by each _render; the scroll area resizes it to its width.
    m_body->addWidget(m_listView);
}

// Renders after the current event: a change may come from inside a tile's
// own event handler, and the render replaces the tiles.
void NotificationsScreen::_scheduleRender()
{
    // std::exchange returns the previous flag: when a render is already queued this change folds
    // into it, so three changes in one event make one render.
    if (std::exchange(m_renderPending, true))
        return;
    QMetaObject::invokeMethod(this, [this] { _render(); }, Qt::QueuedConnection);
}

void NotificationsScreen::_render()
{
    // Cleared first, so a change made during the render queues another one.
    m_renderPending = false;
    const NotificationState &state = m_notifier.state();
    const bool any = !state.notifications.isEmpty();
    // Mark-all and the menu hide whenever the list is empty, loading or not.
    m_markAllRead->setVisible(any);
    m_menuButton->setVisible(any);
    // Loading wins over data: a list arriving through the stream during the first load stays
    // behind the spinner until the load ends.
    if (state.isLoading) {
        m_body->setCurrentWidget(m_loadingView);
    } else if (!any) {
        m_body->setCurrentWidget(m_emptyView);
    } else {
        // The scroll offset is read before the content is replaced and set back after, so a
        // rebuild does not jump to the top.
        const int scrolled = m_listView->verticalScrollBar()->value();
        if (QWidget *old = m_listView->takeWidget())
            old->deleteLater();
        m_listView->setWidget(_buildList());
        m_body->setCurrentWidget(m_listView);
        m_listView->verticalScrollBar()->setValue(scrolled);
    }
}

QWidget *NotificationsScreen::_buildList()
{
    const NotificationState &state = m_notifier.state();
    // Read items are gathered here and unread ones by state.unread(), both in list order.
    QList<AppNotification> read;
    for (const AppNotification &notification : state.notifications) {
        if (notification.isRead)
            read.append(notification);
    }
    const QList<AppNotification> unread = state.unread();

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("notificationListContent"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 4, 16, 16);
    column->setSpacing(4);
    const auto addSection = [&](const QString &title, const QList<AppNotification> &notifications) {
        // A section with no entries gets no header.
        if (notifications.isEmpty())
            return;
        column->addWidget(new SectionHeader(title, int(notifications.size())));
        for (const AppNotification &notification : notifications) {
            // The tap lambda holds a full copy of the notification, the dismiss lambda only its
            // id.
            const QString id = notification.id;
            column->addWidget(new NotificationTile(
                notification, [this, notification] { _handleNotificationTap(notification); },
                [this, id] { m_notifier.deleteNotification(id); }));
        }
    };
    // New comes before Earlier, and the stretch keeps the tiles at the top.
    addSection(QStringLiteral("New"), unread);
    addSection(QStringLiteral("Earlier"), read);
    column->addStretch();
    return content;
}

void NotificationsScreen::_markAllRead()
{
    QPointer self(this);
    // The coroutine lambda captures nothing and takes the screen and notifier as parameters, which
    // live in the coroutine frame; captures would live in the lambda object, which is gone once
    // this statement ends, before the await resumes.
    [](QPointer<NotificationsScreen> self, NotificationNotifier &notifier) -> QCoro::Task<> {
        co_await notifier.markAllAsRead();
        // The snack bar shows only if the screen survived the await.
        if (self)
            SnackBar::success(self, QStringLiteral("All notifications marked as read"));
    }(self, m_notifier);
}

void NotificationsScreen::_confirmClearAll()
{
    QDialog *dialog = dialogShell(this, QStringLiteral("clearAllDialog"), QStringLiteral("Clear All Notifications"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 16, 12);
    column->setSpacing(12);
    column->addWidget(textLabel(QStringLiteral("Clear All Notifications"), AppTypography::titleLarge(), titleColor));
    auto *question = textLabel(QStringLiteral("Are you sure you want to delete all notifications?"),
                               AppTypography::bodyMedium(), messageGrey);
    question->setWordWrap(true);
    column->addWidget(question);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *cancel = dialogButton(QStringLiteral("Cancel"), AppTheme::primaryColor);
    QPushButton *clear = dialogButton(QStringLiteral("Clear All"), AppTheme::errorColor);
    buttons->addWidget(cancel);
    buttons->addWidget(clear);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(clear, &QPushButton::clicked, dialog, &QDialog::accept);
    // Only Clear All accepts; Cancel and closing the window reject, leaving the list as it is.
    connect(dialog, &QDialog::accepted, this, [this] { m_notifier.clearAll(); });
    dialog->open();
}

QCoro::Task<> NotificationsScreen::_handleNotificationTap(AppNotification notification)
{
    QPointer self(this);
    // An already read notification skips the call and goes straight on.
    if (!notification.isRead)
        co_await m_notifier.markAsRead(notification.id);
    // The screen may be destroyed while the notification is marked read.
    if (!self)
        co_return;
    AppRouter *router = AppRouter::of(this);
    // Without a route or without a router the details dialog opens instead, showing the
    // notification as it was at the tap.
    if (notification.actionRoute && router)
        router->push(openedRoute(*notification.actionRoute));
    else
        _showDetails(notification);
}

void NotificationsScreen::_showDetails(const AppNotification &notification)
{
    QDialog *dialog = dialogShell(this, QStringLiteral("notificationDialog"), notification.title);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 16, 12);
    column->setSpacing(12);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(12);
    heading->addWidget(iconBox(notification, 40));
    auto *title = textLabel(notification.title, AppTypography::titleMedium().withWeight(600), titleColor);
    title->setWordWrap(true);
    heading->addWidget(title, 1);
    column->addLayout(heading);
    auto *message = textLabel(notification.message, AppTypography::bodyMedium(), titleColor);
    message->setObjectName(QStringLiteral("notificationDialogMessage"));
    message->setWordWrap(true);
    // Lets the message be selected for copying.
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(message);
    auto *time = textLabel(notification.timeAgo(), AppTypography::labelSmall(), mutedGrey);
    time->setObjectName(QStringLiteral("notificationDialogTime"));
    column->addWidget(time);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *close = dialogButton(QStringLiteral("Close"), AppTheme::primaryColor);
    buttons->addWidget(close);
    column->addLayout(buttons);
    connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->open();
}
