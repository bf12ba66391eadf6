/*
 * Covers a window with a dimming layer that holds one panel, either centred or across the bottom.
 * open records the focused widget and shows the overlay. done hides it, gives focus back, emits
 * finished once and deletes it later, and answer lets a coroutine await that result. The
 * destructor emits noAnswer if done never ran.
 */
#include "core/widgets/ModalOverlay.h"

#include <QApplication>
#include <QCoroSignal>
#include <QKeyEvent>
#include <QPainter>

namespace {

const char *const kObjectName = "tesokaModalOverlay";
constexpr QColor scrim(0, 0, 0, 138);

} // namespace

// Parenting to the context's top-level window lets the overlay cover all of it, and the panel
// becomes the overlay's child.
ModalOverlay::ModalOverlay(QWidget *context, QWidget *panel, Placement placement)
    : QWidget(context->window()), m_panel(panel), m_placement(placement)
{
    setObjectName(QLatin1String(kObjectName));
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    m_panel->setParent(this);
    parentWidget()->installEventFilter(this);
    m_panel->installEventFilter(this);
    hide();
}

ModalOverlay::~ModalOverlay()
{
    if (!m_finished) {
        m_finished = true;
        Q_EMIT finished(noAnswer); // an awaiting task must not wait forever
    }
}

void ModalOverlay::setPanelWidth(int width)
{
    m_panelWidth = width;
    _place();
}

void ModalOverlay::setPanelHeightFactor(qreal factor)
{
    m_heightFactor = factor;
    _place();
}

void ModalOverlay::open()
{
    m_previousFocus = QApplication::focusWidget();
    _place();
    show();
    raise();
    if (!m_panel->focusWidget())
        setFocus(Qt::OtherFocusReason);
    else
        m_panel->focusWidget()->setFocus(Qt::OtherFocusReason);
}

void ModalOverlay::done(int result)
{
    // m_finished makes a second call do nothing, so finished is emitted once.
    if (m_finished)
        return;
    m_finished = true;
    m_result = result;
    hide();
    if (m_previousFocus)
        m_previousFocus->setFocus(Qt::OtherFocusReason);
    Q_EMIT finished(result);
    deleteLater();
}

QCoro::Task<int> ModalOverlay::answer()
{
    // An overlay that is already done answers its stored result at once, since finished will not
    // be emitted again.
    if (m_finished)
        co_return m_result;
    co_return co_await qCoro(this, &ModalOverlay::finished);
}

QList<ModalOverlay *> ModalOverlay::openOverlays(QWidget *context)
{
    QList<ModalOverlay *> open;
    QWidget *window = context ? context->window() : nullptr;
    if (!window)
        return open;
    // Only direct children of the window with the overlay's object name count, and finished ones,
    // which may still wait for deleteLater, are left out.
    for (auto *overlay : window->findChildren<ModalOverlay *>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly)) {
        if (!overlay->m_finished)
            open.append(overlay);
    }
    return open;
}

void ModalOverlay::dismissAll(QWidget *context)
{
    // Closing one resumes whoever awaited it, which may close another.
    QList<QPointer<ModalOverlay>> open;
    // prepend reverses the order findChildren gives; QPointer skips overlays deleted while others
    // close.
    for (ModalOverlay *overlay : openOverlays(context))
        open.prepend(overlay);
    for (const QPointer<ModalOverlay> &overlay : open) {
        if (overlay)
            overlay->done(noAnswer);
    }
}

void ModalOverlay::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), scrim);
}

void ModalOverlay::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Every press is accepted, but only one outside the panel, with barrier dismissal on, closes
    // the overlay.
    if (m_barrierDismissible && !m_panel->geometry().contains(event->position().toPoint()))
        done(noAnswer);
}

void ModalOverlay::keyPressEvent(QKeyEvent *event)
{
    event->accept(); // keys never reach the page below
    if (event->key() == Qt::Key_Escape && m_escapeDismissible)
        done(noAnswer);
}

bool ModalOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == parentWidget() && event->type() == QEvent::Resize)
        || (watched == m_panel && event->type() == QEvent::LayoutRequest))
        _place();
    return QWidget::eventFilter(watched, event);
}

void ModalOverlay::_place()
{
    if (!parentWidget())
        return;
    setGeometry(parentWidget()->rect());
    if (m_placement == Placement::bottom) {
        // For example, height 800 and factor 0.5 give a full-width panel on the lower 400 pixels.
        const int height = int(this->height() * m_heightFactor);
        m_panel->setGeometry(0, this->height() - height, width(), height);
        return;
    }
    // Centred panels keep 24 pixels clear on each side: in a 400-wide window a 480 panel width
    // becomes 352.
    const int width = qMin(m_panelWidth, this->width() - 48);
    const int height = qMin(m_panel->heightForWidth(width) > 0 ? m_panel->heightForWidth(width)
                                                                : m_panel->sizeHint().height(),
                            this->height() - 48);
    m_panel->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}
