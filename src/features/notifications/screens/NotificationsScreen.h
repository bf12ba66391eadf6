#pragma once

#include "core/models/AppNotification.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class NotificationNotifier;
class ProviderContainer;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class CustomButton;

// The local notification history: unread ones under "New", read ones under
// "Earlier". Opening one marks it read and opens its route, or shows it in a
// dialog; a tile swiped to the left, or its delete button, removes it. The
// title bar offers "Mark all read" and "Clear all" while there is anything.
class NotificationsScreen : public QWidget
{
    Q_OBJECT
public:
    explicit NotificationsScreen(ProviderContainer &container, QWidget *parent = nullptr);
    explicit NotificationsScreen(QWidget *parent = nullptr);

private:
    void _build();
    void _scheduleRender();
    void _render();
    QWidget *_buildList();
    void _markAllRead();
    void _confirmClearAll();
    QCoro::Task<> _handleNotificationTap(AppNotification notification);
    void _showDetails(const AppNotification &notification);

    NotificationNotifier &m_notifier;
    QLabel *m_title = nullptr;
    CustomButton *m_markAllRead = nullptr;
    QToolButton *m_menuButton = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_loadingView = nullptr;
    QWidget *m_emptyView = nullptr;
    QScrollArea *m_listView = nullptr;
    bool m_renderPending = false;
};
