/*
 * Adds pull-to-refresh to a scroll area. A left-button drag down from the top or a wheel turned up
 * at the top moves and fills a RefreshIndicator, and a pull reaching triggerDistance runs the
 * refresh action; F5 runs it directly. m_pull is the distance shared by the wheel, the mouse and
 * the indicator's placement. The object filters the view's own events, and, while the view is
 * shown, every application event, so drags that begin on rows are seen. refresh uses m_refreshing
 * to prevent overlapping runs and keeps the indicator spinning at rest while the action is
 * awaited.
 */
#include "core/widgets/PullToRefresh.h"

#include "core/theme/AppTheme.h"
#include "core/utils/UncaughtErrors.h"
#include "core/widgets/ModalOverlay.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace {

constexpr int indicatorSize = 40;
constexpr int restingOffset = 16;    // from the top of the view while refreshing
constexpr qreal dragResistance = 0.5; // the pull follows the mouse at half its travel
// A wheel pull left short of the trigger for this long without another wheel event springs back
// through _endPull.
constexpr int wheelSettleMs = 400;

// A white disc with an orange arc: the arc grows with the pull and turns
// while the refresh runs.
class RefreshIndicator : public QWidget
{
public:
    explicit RefreshIndicator(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("refreshIndicator"));
        setFixedSize(indicatorSize, indicatorSize);
        // Mouse events pass through the indicator, so presses over it still reach the rows and
        // this filter.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setStyleSheet(QStringLiteral("background: transparent;")); // only the disc is drawn, whatever the page's style
        m_turn = new QVariantAnimation(this);
        m_turn->setDuration(900);
        m_turn->setStartValue(0.0);
        m_turn->setEndValue(360.0);
        // A loop count of -1 repeats the turn until setSpinning(false) stops it.
        m_turn->setLoopCount(-1);
        connect(m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
        hide();
    }

    void setProgress(qreal progress)
    {
        m_progress = qBound(0.0, progress, 1.0);
        update();
    }

    void setSpinning(bool spinning)
    {
        if (spinning)
            m_turn->start();
        else
            m_turn->stop();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc = QRectF(rect()).adjusted(2, 2, -2, -2);
        painter.setPen(QPen(QColor(0, 0, 0, 28), 2));
        painter.setBrush(Qt::white);
        painter.drawEllipse(disc.translated(0, 0.5));
        painter.setPen(QPen(AppTheme::primaryColor, 3, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        const QRectF ring = disc.adjusted(9, 9, -9, -9);
        const bool spinning = m_turn->state() == QAbstractAnimation::Running;
        // While spinning, only the start moves and the sweep stays at 270 degrees. While pulling,
        // start and sweep grow together: at progress 0.5 both are 135. The 12-degree floor keeps a
        // small arc visible on the first pixel of pull.
        const qreal start = spinning ? m_turn->currentValue().toReal() : m_progress * 270.0;
        const qreal sweep = spinning ? 270.0 : qMax(12.0, m_progress * 270.0);
        painter.drawArc(ring, -qRound(start * 16), qRound(sweep * 16));
    }

private:
    QVariantAnimation *m_turn;
    qreal m_progress = 0;
};

} // namespace

// The view is the QObject parent, so this object is destroyed with the view.
PullToRefresh::PullToRefresh(QAbstractScrollArea *view, RefreshAction onRefresh)
    : QObject(view), m_view(view), m_onRefresh(std::move(onRefresh))
{
    m_indicator = new RefreshIndicator(view);
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(wheelSettleMs);
    connect(m_settle, &QTimer::timeout, this, &PullToRefresh::_endPull);

    // Shown pages only: the shell keeps hidden branch pages, and their lists, alive.
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), view, nullptr, nullptr, Qt::WindowShortcut);
    connect(f5, &QShortcut::activated, this, [this] {
        if (m_view && ModalOverlay::openOverlays(m_view).isEmpty()) // a dialog over the page takes the keys
            _startRefresh();
    });

    // The view's own filter handles show, hide and resize. Application-wide watching starts now
    // only if the view is already visible; otherwise it starts on the view's first Show.
    view->installEventFilter(this);
    _watchInput(view->isVisible());
}

PullToRefresh::~PullToRefresh()
{
    // Removes the application filter installed by _watchInput, if one is installed.
    _watchInput(false);
}

QWidget *PullToRefresh::indicator() const
{
    return m_indicator;
}

QCoro::Task<> PullToRefresh::refresh()
{
    // A second call during a refresh returns at once, so F5 or another pull cannot start an
    // overlapping run.
    if (m_refreshing)
        co_return;
    m_refreshing = true;
    m_settle->stop();
    // Drag and pull state are reset so that mouse moves during the refresh do not move the
    // spinning indicator.
    m_dragging = false;
    m_pull = 0;
    auto *indicator = static_cast<RefreshIndicator *>(m_indicator);
    indicator->setSpinning(true);
    // With m_refreshing set, _placeIndicator puts the indicator at its resting offset whatever the
    // pull was.
    _placeIndicator();
    indicator->show();
    indicator->raise();
    Q_EMIT refreshStarted();

    // If this object is destroyed while the action is awaited, self becomes null and no member is
    // touched afterwards; any failure is still rethrown.
    QPointer self(this);
    std::exception_ptr failure;
    try {
        co_await m_onRefresh();
    } catch (...) {
        // The exception is held until the state has been restored, then rethrown, so the indicator
        // never stays spinning after a failure.
        failure = std::current_exception();
    }
    if (self) {
        m_refreshing = false;
        indicator->setSpinning(false);
        indicator->hide();
        Q_EMIT refreshFinished();
    }
    if (failure)
        std::rethrow_exception(failure);
}

bool PullToRefresh::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_view)
        return false;
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
        // With the application filter installed, events from every widget arrive here, so each
        // case checks which object it came from.
        if (watched == m_view)
            _watchInput(m_view->isVisible());
        break;
    case QEvent::Resize:
        if (watched == m_view)
            _placeIndicator();
        break;
    case QEvent::Wheel:
        // Only wheel events that reach the viewport count, so a row that scrolls by itself keeps
        // the wheel.
        if (watched == m_view->viewport())
            return _onWheel(event);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // m_forwarding lets the synthetic release sent below pass through without running _onMouse
        // again.
        if (!m_forwarding && _inView(watched))
            return _onMouse(watched, event);
        break;
    default:
        break;
    }
    return false;
}

bool PullToRefresh::_atTop() const
{
    const QScrollBar *bar = m_view->verticalScrollBar();
    // The view is at the top when the scroll value is at or below the minimum.
    return bar->value() <= bar->minimum();
}

bool PullToRefresh::_inView(QObject *object) const
{
    auto *widget = qobject_cast<QWidget *>(object);
    QWidget *viewport = m_view->viewport();
    // The viewport itself or any widget inside it, which includes the rows.
    return widget && (widget == viewport || viewport->isAncestorOf(widget));
}

// Reaches the viewport only when no row used it. A wheel turned up at the top
// pulls; turned down, it first takes back the pull.
bool PullToRefresh::_onWheel(QEvent *event)
{
    const auto *wheel = static_cast<QWheelEvent *>(event);
    if (m_refreshing)
        return false;
    if (wheel->phase() == Qt::ScrollMomentum)
        return m_pull > 0; // a flick's coasting neither starts nor adds to a pull
    // Touchpads report pixelDelta, which is used as it is. Otherwise a 120-unit wheel notch
    // becomes wheelNotchPull pixels; positive y means the wheel turned up.
    const int step = wheel->pixelDelta().isNull() ? wheel->angleDelta().y() * wheelNotchPull / 120
                                                  : wheel->pixelDelta().y();
    // Without a pull in progress, only an upward step at the top starts one; every other wheel
    // event scrolls the list as usual.
    if (m_pull == 0 && !(step > 0 && _atTop()))
        return false;
    // Downward steps take back the pull, which never goes below 0.
    _setPull(qMax(0, m_pull + step));
    if (m_pull >= triggerDistance)
        _startRefresh();
    else if (m_pull > 0 && wheel->phase() != Qt::ScrollEnd)
        m_settle->start();
    else
        _endPull();
    // Consuming the event stops the list from scrolling while a pull is in progress.
    return true;
}

bool PullToRefresh::_onMouse(QObject *watched, QEvent *event)
{
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint position = mouse->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Only a left-button press made while idle at the top can become a drag.
        m_pressedAtTop = mouse->button() == Qt::LeftButton && !m_refreshing && _atTop();
        m_pressPosition = position;
        return false;
    case QEvent::MouseMove: {
        if (!m_pressedAtTop || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const int travel = position.y() - m_pressPosition.y();
        // Moves within the drag distance pass through as ordinary moves. For example, with a drag
        // distance of 10, a travel of 50 gives a pull of (50 - 10) * 0.5 = 20.
        if (!m_dragging && travel <= QApplication::startDragDistance())
            return false;
        m_dragging = true;
        // Dragging back above the press point clamps the pull to 0 instead of going negative.
        _setPull(qMax(0, int((travel - QApplication::startDragDistance()) * dragResistance)));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        m_pressedAtTop = false;
        if (!m_dragging)
            return false;
        m_dragging = false;
        if (m_pull >= triggerDistance)
            _startRefresh();
        else
            _endPull();
        // The widget under the press lets go without taking the drag for a click.
        QMouseEvent away(QEvent::MouseButtonRelease, QPointF(-1e5, -1e5), QPointF(-1e5, -1e5),
                         QPointF(-1e5, -1e5), mouse->button(), mouse->buttons(), mouse->modifiers(),
                         mouse->pointingDevice());
        // The synthetic release is placed far outside any widget, so the pressed row ends its
        // press without treating it as a click.
        m_forwarding = true;
        QCoreApplication::sendEvent(watched, &away);
        m_forwarding = false;
        // The real release is consumed, because the synthetic one has already ended the press.
        return true;
    }
    default:
        return false;
    }
}

void PullToRefresh::_setPull(int pull)
{
    m_pull = pull;
    auto *indicator = static_cast<RefreshIndicator *>(m_indicator);
    // For example, a pull of half the trigger distance fills the arc to progress 0.5.
    indicator->setProgress(qreal(m_pull) / triggerDistance);
    _placeIndicator();
    // The indicator is shown only while the pull is above zero.
    indicator->setVisible(m_pull > 0);
    // Raising it keeps it above viewport children that were added after it.
    indicator->raise();
}

void PullToRefresh::_endPull()
{
    m_settle->stop();
    // During a refresh the pull is left alone, so the spinning indicator stays at rest.
    if (!m_refreshing)
        _setPull(0);
}

void PullToRefresh::_startRefresh()
{
    runUnawaited(refresh());
}

void PullToRefresh::_placeIndicator()
{
    if (!m_view)
        return;
    const QRect area = m_view->viewport()->geometry();
    // The indicator starts fully above the viewport and slides down by the pull's share of
    // restingOffset plus indicatorSize. At half the trigger distance, y = top - 40 + 28 = top -
    // 12; at full pull or while refreshing, y = top + 16.
    const qreal shown = m_refreshing ? 1.0 : qMin(1.0, qreal(m_pull) / triggerDistance);
    const int y = area.top() - indicatorSize + qRound(shown * (restingOffset + indicatorSize));
    m_indicator->move(area.center().x() - indicatorSize / 2, y);
}

// Drags may begin on any row, so the mouse and the wheel are watched
// application-wide, but only while the view is shown.
void PullToRefresh::_watchInput(bool watch)
{
    // Repeating the current state does nothing, so the filter is installed at most once. Without a
    // QApplication there is nothing to watch.
    if (watch == m_watchingInput || !qApp)
        return;
    m_watchingInput = watch;
    if (watch)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}
