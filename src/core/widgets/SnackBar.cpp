/*
 * Shows a rounded message bar as a direct child of the target window, placed at its bottom centre
 * and kept there through resizes by a filter on the window. showMessage drops the request when the
 * context or any ancestor was silenced, dismisses the live bar and creates the new one. A
 * single-shot timer or a click calls dismiss, which hides the bar, emits dismissed and deletes it
 * later.
 */
#include "core/widgets/SnackBar.h"

#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/WidgetKit.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

constexpr int margin = 24;      // from the window's bottom and sides
constexpr int minWidth = 344;
constexpr int maxWidth = 640;
constexpr QColor defaultText = AppColors::snackBarText;
// current() finds bars by this object name among the window's direct children.
const char *const kObjectName = "tesokaSnackBar";
// Property set by silence(); isSilenced checks it on the context and each of its ancestors.
const char *const kSilenced = "tesokaSnackBarSilenced";

bool isSilenced(const QWidget *context)
{
    for (const QWidget *widget = context; widget; widget = widget->parentWidget()) {
        if (widget->property(kSilenced).toBool())
            return true;
    }
    return false;
}

} // namespace

SnackBar *SnackBar::showMessage(QWidget *context, const QString &message, std::optional<QColor> background,
                                int durationMs)
{
    QWidget *window = context ? context->window() : nullptr;
    if (!window || isSilenced(context))
        return nullptr;
    // A dismissed bar lingers until deleteLater runs; current() skips it, so only the live bar is
    // replaced.
    if (SnackBar *shown = current(window))
        shown->dismiss();
    // Parented to the window, not the context, so the bar outlives a screen that closes right
    // after asking.
    auto *bar = new SnackBar(window, message, background.value_or(defaultBackground), durationMs);
    bar->show();
    bar->raise();
    return bar;
}

SnackBar *SnackBar::error(QWidget *context, const QString &message, int durationMs)
{
    return showMessage(context, message, AppTheme::errorColor, durationMs);
}

SnackBar *SnackBar::success(QWidget *context, const QString &message, int durationMs)
{
    return showMessage(context, message, AppTheme::successColor, durationMs);
}

SnackBar *SnackBar::warning(QWidget *context, const QString &message, int durationMs)
{
    return showMessage(context, message, AppTheme::warningColor, durationMs);
}

void SnackBar::silence(QWidget *widget)
{
    if (widget)
        widget->setProperty(kSilenced, true);
}

SnackBar *SnackBar::current(QWidget *context)
{
    QWidget *window = context ? context->window() : nullptr;
    if (!window)
        return nullptr;
    const auto bars = window->findChildren<SnackBar *>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly);
    for (SnackBar *bar : bars) {
        if (!bar->m_dismissed)
            return bar;
    }
    return nullptr;
}

SnackBar::SnackBar(QWidget *window, const QString &message, const QColor &background, int durationMs)
    : QWidget(window), m_background(background)
{
    setObjectName(QLatin1String(kObjectName));
    setCursor(Qt::PointingHandCursor);

    // Only the default background keeps the default text colour; any other background gets white
    // text.
    const bool defaultColours = background == defaultBackground;
    m_label = WidgetKit::plainLabel(message, this);
    m_label->setWordWrap(true);
    m_label->setFont(AppTypography::bodyMedium().font());
    m_label->setStyleSheet(QStringLiteral("color: %1;").arg(
        AppTheme::cssColor(defaultColours ? defaultText : QColor(Qt::white))));
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->addWidget(m_label);

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(shadow);

    window->installEventFilter(this);
    _place();
    // The bar owns the timer's context, so it cannot fire after deletion; dismiss ignores a call
    // after a click came first.
    QTimer::singleShot(durationMs, this, &SnackBar::dismiss);
}

QString SnackBar::text() const
{
    return m_label->text();
}

void SnackBar::dismiss()
{
    if (m_dismissed)
        return;
    // Set before hiding so current() stops returning this bar at once, though it stays a child
    // until deleted.
    m_dismissed = true;
    hide();
    Q_EMIT dismissed();
    deleteLater();
}

void SnackBar::_place()
{
    QWidget *window = parentWidget();
    const int available = qMax(0, window->width() - 2 * margin);
    const QFontMetrics metrics(m_label->font());
    // Text width plus the layout's 16 + 16 side margins and 2 spare pixels.
    const int natural = metrics.horizontalAdvance(m_label->text()) + 32 + 2;
    // Example: a 1000 px window gives 952 available; 200 px of text gives 234, raised to 344 and
    // under the 640 cap, so width 344.
    const int width = qMin(qMin(available, maxWidth), qMax(natural, minWidth));
    // Height follows the word-wrapped layout at that width, falling back to sizeHint, and is never
    // below 48.
    const int height = qMax(48, heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height());
    setGeometry((window->width() - width) / 2, window->height() - margin - height, width, height);
}

void SnackBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(shape, m_background);
}

void SnackBar::mouseReleaseEvent(QMouseEvent *)
{
    dismiss();
}

bool SnackBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        _place();
    else if (watched == parentWidget() && event->type() == QEvent::ChildAdded)
        QTimer::singleShot(0, this, [this] { raise(); }); // stay above pages added later
    return QWidget::eventFilter(watched, event);
}
