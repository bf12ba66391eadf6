/*
 * Measures how much of its parent's foot a floating widget covers. That number feeds either a
 * spacer's fixed height or a LazyListView's bottom margin. A private event-filter object
 * recomputes it on the widget's geometry, visibility and parent changes, and passes it on only
 * when it changed.
 */
#include "core/widgets/FloatingButtonRoom.h"

#include "core/widgets/LazyListView.h"

#include <QEvent>
#include <QPointer>

#include <functional>

namespace {

// Hands the room to `apply` now and whenever the floating widget is placed,
// resized, shown or hidden; it lives as long as its owner.
class RoomWatch : public QObject
{
public:
    RoomWatch(QWidget *floating, QObject *owner, std::function<void(int)> apply)
        : QObject(owner), m_floating(floating), m_apply(std::move(apply))
    {
        floating->installEventFilter(this);
        _update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_floating) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            // Reparenting changes whose height roomFor measures against.
            case QEvent::ParentChange:
                _update();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void _update()
    {
        const int room = FloatingButtonRoom::roomFor(m_floating);
        // m_room starts at -1, below any value roomFor returns, so the first update always
        // applies, even a room of 0.
        if (room == m_room)
            return;
        m_room = room;
        m_apply(room);
    }

    QPointer<QWidget> m_floating;
    std::function<void(int)> m_apply;
    int m_room = -1;
};

} // namespace

FloatingButtonRoom::FloatingButtonRoom(QWidget *floating, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("floatingButtonRoom"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The watcher is parented to the spacer and goes with it.
    new RoomWatch(floating, this, [this](int room) { setFixedHeight(room); });
}

void FloatingButtonRoom::reserveIn(LazyListView *list, QWidget *floating)
{
    // The margins are read once here, and each later room is added to these base margins.
    const QMargins base = list->margins();
    new RoomWatch(floating, list,
                  [list, base](int room) { list->setMargins(base + QMargins(0, 0, 0, room)); });
}

int FloatingButtonRoom::roomFor(const QWidget *floating)
{
    if (!floating || floating->isHidden() || !floating->parentWidget())
        return 0;
    // Example: a parent 600 pixels tall with the widget at y 520 gives 80. A widget below the
    // parent's bottom gives a negative value, which is clamped to 0.
    return qMax(0, floating->parentWidget()->height() - floating->y());
}
