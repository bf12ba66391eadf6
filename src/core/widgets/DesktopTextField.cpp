/*
 * Implements a labelled text field: a caption, a 52-pixel box holding an icon, a QLineEdit and an
 * optional trailing widget, and a footer with an error line and an optional character counter.
 * Three progress animations (focus, hover and error reveal) each call restyle. restyle recolours
 * the caption, icon and shadow and asks the box to repaint. The box itself is drawn by paintBox
 * from the event filter, mixing colours by the animation values. Focus follows the application's
 * focusChanged signal, hover follows the box's Enter and Leave events, and the error reveal runs
 * when setErrorText is called, for instance from validate.
 */
#include "core/widgets/DesktopTextField.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/TextStyle.h"
#include "core/widgets/WidgetKit.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace WidgetKit;

namespace {

constexpr QColor textDark = AppColors::slate900;
constexpr QColor labelColor = AppColors::slate700;
constexpr QColor iconGrey = AppColors::slate400;
constexpr QColor counterGrey = AppColors::slate500;
constexpr QColor focusFill = AppColors::focusFill;
constexpr QColor hoverFill = AppColors::slate100;
constexpr QColor hoverBorder = AppColors::slate300;
constexpr QColor restBorder = AppColors::slate200;
// This is the height in pixels the error line reaches when fully revealed.
constexpr int errorLineHeight = 24;

} // namespace

DesktopTextField::DesktopTextField(DesktopTextFieldOptions options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(m_options.objectName);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_label = textLabel(m_options.label, poppins(14, 500), labelColor, this);
    column->addWidget(m_label);
    column->addSpacing(8);
    // The box and footer are built before the animations and the first restyle, because those use
    // m_box, m_icon, m_shadow and m_errorLine.
    column->addWidget(buildBox());
    column->addWidget(buildFooter());

    m_focus = progressAnimation(this, controlAnimationMs, QEasingCurve::OutCubic, [this](qreal) { restyle(); });
    m_hover = progressAnimation(this, controlAnimationMs, QEasingCurve::OutCubic, [this](qreal) { restyle(); });
    m_errorReveal = progressAnimation(this, controlAnimationMs, QEasingCurve::OutCubic, [this](qreal t) {
        // The line's maximum height follows the progress, so it grows open and shrinks shut: t =
        // 0.5 gives 12 pixels.
        m_errorLine->setMaximumHeight(qRound(t * errorLineHeight));
        restyle();
    });
    restyle();
}

QString DesktopTextField::text() const
{
    return m_edit->text();
}

bool DesktopTextField::validate()
{
    // Without a validator the message is nullopt, so any error is cleared and the result is true.
    const auto message = m_options.validator ? m_options.validator(m_edit->text()) : std::nullopt;
    setErrorText(message);
    return !message;
}

void DesktopTextField::setErrorText(const std::optional<QString> &message)
{
    // The message is stored before the animation starts so errorT sees it. When it is cleared, the
    // old text stays on the line while the line shrinks shut.
    m_errorText = message;
    if (message)
        m_errorLine->setText(*message);
    animateTowards(m_errorReveal, message.has_value());
}

bool DesktopTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box) {
        if (event->type() == QEvent::Enter)
            animateTowards(m_hover, true);
        else if (event->type() == QEvent::Leave)
            animateTowards(m_hover, false);
        else if (event->type() == QEvent::Paint)
            paintBox();
    }
    return QWidget::eventFilter(watched, event);
}

QWidget *DesktopTextField::buildBox()
{
    m_box = new QWidget(this);
    m_box->setFixedHeight(52);
    // Installing the filter here means every Enter, Leave and Paint event of the box passes
    // through eventFilter.
    m_box->installEventFilter(this);
    m_shadow = new QGraphicsDropShadowEffect(m_box);
    m_shadow->setBlurRadius(18);
    m_shadow->setOffset(0, 2);
    // The shadow's colour is set in restyle. With no focus its alpha is 0.22 × 0, so no shadow
    // shows.
    m_box->setGraphicsEffect(m_shadow);
    auto *row = new QHBoxLayout(m_box);
    row->setContentsMargins(16, 0, 8, 0);
    row->setSpacing(12);
    m_icon = new QLabel(m_box);
    m_icon->setFixedSize(20, 20);
    row->addWidget(m_icon);
    m_edit = new QLineEdit(m_box);
    m_edit->setObjectName(m_options.objectName + QStringLiteral("Input"));
    m_edit->setFrame(false);
    // The whole look is set here: the application's field rules must not add to it.
    TextStyle editStyle;
    editStyle.size = 15;
    m_edit->setPlaceholderText(m_options.hint);
    m_edit->setEchoMode(m_options.obscure ? QLineEdit::Password : QLineEdit::Normal);
    m_edit->setInputMethodHints(m_options.inputHints);
    if (m_options.maxLength)
        m_edit->setMaxLength(*m_options.maxLength);
    // Both the normal and :focus selectors are set, so application-wide rules cannot restyle the
    // editor on focus. The transparent background lets paintBox's fill show through.
    m_edit->setStyleSheet(QStringLiteral("QLineEdit, QLineEdit:focus { background: transparent; border: none; "
                                         "padding: 0; %1 color: %2; selection-background-color: %3; "
                                         "selection-color: %2; }")
                              .arg(editStyle.css(), AppTheme::cssColor(textDark),
                                   AppTheme::cssColor(AppColors::textSelection)));
    QPalette palette = m_edit->palette();
    // The placeholder colour is set through the palette rather than the stylesheet.
    palette.setColor(QPalette::PlaceholderText, iconGrey);
    m_edit->setPalette(palette);
    row->addWidget(m_edit, 1);
    if (m_options.trailing) {
        // The trailing widget is reparented into the box, so the box now owns it.
        m_options.trailing->setParent(m_box);
        row->addWidget(m_options.trailing);
    }
    connect(m_edit, &QLineEdit::returnPressed, this, [this] {
        if (m_options.onSubmitted)
            m_options.onSubmitted();
    });
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        updateCounter();
        if (m_options.onChanged)
            m_options.onChanged();
    });
    // Every focus change anywhere in the application retargets the animation: it runs forward when
    // the new focus is this editor and back otherwise.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { animateTowards(m_focus, now == m_edit); });
    return m_box;
}

// The message line, and the character count at the right when limited.
QWidget *DesktopTextField::buildFooter()
{
    auto *footer = new QWidget(this);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_errorLine = textLabel(QString(), poppins(12, 400), AppTheme::errorColor, footer);
    m_errorLine->setObjectName(m_options.objectName + QStringLiteral("Error"));
    m_errorLine->setContentsMargins(4, 6, 0, 0);
    m_errorLine->setMaximumHeight(0);
    row->addWidget(m_errorLine, 1, Qt::AlignTop);
    if (m_options.maxLength) {
        m_counter = textLabel(QString(), poppins(12, 400), counterGrey, footer);
        m_counter->setObjectName(m_options.objectName + QStringLiteral("Counter"));
        m_counter->setContentsMargins(0, 6, 4, 0);
        row->addWidget(m_counter, 0, Qt::AlignTop | Qt::AlignRight);
        updateCounter();
    }
    return footer;
}

void DesktopTextField::updateCounter()
{
    // m_counter exists only when maxLength is set, so *maxLength has a value here. For example,
    // "abc" with a limit of 20 shows "3/20".
    if (m_counter)
        m_counter->setText(QStringLiteral("%1/%2").arg(m_edit->text().size()).arg(*m_options.maxLength));
}

qreal DesktopTextField::errorT() const
{
    // While a message is set, the error weight is 1 at once, so the border turns red before the
    // line finishes opening. After clearing, the weight follows the reveal animation down, so the
    // red fades out.
    return m_errorText ? 1.0 : valueOf(m_errorReveal);
}

void DesktopTextField::restyle()
{
    const qreal focus = valueOf(m_focus);
    setTextColor(m_label, blend(labelColor, AppTheme::primaryColor, focus));
    const QColor iconColor = blend(iconGrey, AppTheme::primaryColor, focus);
    m_icon->setPixmap(AppIcons::pixmap(m_options.icon, iconColor, 20, IconStyle::outlined, devicePixelRatioF()));
    m_shadow->setColor(withAlpha(AppTheme::primaryColor, 0.22 * focus));
    m_box->update();
}

void DesktopTextField::paintBox()
{
    QPainter painter(m_box);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal focus = valueOf(m_focus);
    // Hover is scaled down by focus, so a focused field ignores hover: focus 1 gives hover 0.
    const qreal hover = valueOf(m_hover) * (1.0 - focus);
    const QRectF box = QRectF(m_box->rect());
    // The fill goes from white towards the hover fill by hover, then towards the focus fill by
    // focus. The border is built the same way and is then pulled towards the error colour.
    const QColor fill = blend(blend(Qt::white, hoverFill, hover), focusFill, focus);
    QColor border = blend(blend(restBorder, hoverBorder, hover), AppTheme::primaryColor, focus);
    border = blend(border, AppTheme::errorColor, errorT());
    // The pen widens from 1.5 to 2.0 pixels with focus. The rect is inset by half the pen width so
    // the stroke stays inside the box: at width 2 the inset is 1.
    const qreal width = 1.5 + 0.5 * focus;
    painter.setBrush(fill);
    painter.setPen(QPen(border, width));
    painter.drawRoundedRect(box.adjusted(width / 2, width / 2, -width / 2, -width / 2), 12, 12);
}
