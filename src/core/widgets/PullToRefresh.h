#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class QAbstractScrollArea;
class QTimer;
class QWidget;

// Pull-to-refresh for a scrolling list or grid, in its desktop form. A
// refresh starts on F5 while the view is shown in the active window (and no
// dialog is open over it), on a pull past the top (wheel turned up, or the
// mouse dragged down, while the view is already at its top), or when the
// screen calls refresh() from its own refresh action. An orange indicator at the top of the view follows the
// pull and turns until the refresh action ends; a refresh asked for while one
// runs is ignored. A pull that stops short springs back.
//
//   new PullToRefresh(m_grid, [this] { return _handleRefresh(); });
class PullToRefresh : public QObject
{
    Q_OBJECT
public:
    using RefreshAction = std::function<QCoro::Task<>()>;

    // The pull that starts a refresh, in pixels; a wheel notch pulls wheelNotchPull.
    static constexpr int triggerDistance = 90;
    static constexpr int wheelNotchPull = 30;

    // Serves view and is deleted with it.
    PullToRefresh(QAbstractScrollArea *view, RefreshAction onRefresh);
    ~PullToRefresh() override;

    // Shows the turning indicator and runs the refresh action; completes when
    // it ends (at once when a refresh is already running).
    QCoro::Task<> refresh();

    bool isRefreshing() const { return m_refreshing; }
    // How far the view is pulled past its top, 0 when not pulled.
    int pullDistance() const { return m_pull; }
    QWidget *indicator() const;
    QAbstractScrollArea *view() const { return m_view; }

Q_SIGNALS:
    void refreshStarted();
    void refreshFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool _atTop() const;
    bool _inView(QObject *object) const;
    bool _onWheel(QEvent *event);
    bool _onMouse(QObject *watched, QEvent *event);
    void _setPull(int pull);
    void _endPull();
    void _startRefresh();
    void _placeIndicator();
    void _watchInput(bool watch);

    QPointer<QAbstractScrollArea> m_view;
    RefreshAction m_onRefresh;
    QWidget *m_indicator = nullptr;
    QTimer *m_settle = nullptr; // ends a wheel pull once the wheel rests
    int m_pull = 0;
    bool m_refreshing = false;
    bool m_pressedAtTop = false;
    bool m_dragging = false;
    bool m_forwarding = false;
    bool m_watchingInput = false;
    QPoint m_pressPosition;
};
