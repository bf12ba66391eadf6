#include "features/auth/screens/DesktopLoginScreen.h"

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/theme/TextStyle.h"
#include "features/auth/providers/AuthProviders.h"

#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <functional>
#include <stdexcept>

namespace login_detail {

namespace {

namespace Colors {
constexpr QColor page = argbColor(0xFFF8FAFC);
constexpr QColor slateDark = argbColor(0xFF0F172A);
constexpr QColor slateMid = argbColor(0xFF1E293B);
constexpr QColor slateEdge = argbColor(0xFF334155);
constexpr QColor textDark = argbColor(0xFF0F172A);
constexpr QColor textGrey = argbColor(0xFF64748B);
constexpr QColor label = argbColor(0xFF334155);
constexpr QColor iconGrey = argbColor(0xFF94A3B8);
constexpr QColor orange = argbColor(0xFFFF9500);
constexpr QColor orangeDark = argbColor(0xFFFB8C00);
constexpr QColor orangeDeeper = argbColor(0xFFF57C00);
constexpr QColor amber = argbColor(0xFFFFB300);
constexpr QColor focusFill = argbColor(0xFFFFF7ED);
constexpr QColor hoverFill = argbColor(0xFFF1F5F9);
constexpr QColor hoverBorder = argbColor(0xFFCBD5E1);
constexpr QColor restBorder = argbColor(0xFFE2E8F0);
constexpr QColor error = argbColor(0xFFFF3B30);
constexpr QColor bannerFill = argbColor(0xFFFEF2F2);
constexpr QColor bannerBorder = argbColor(0xFFFECACA);
constexpr QColor bannerIcon = argbColor(0xFFDC2626);
constexpr QColor bannerText = argbColor(0xFFB91C1C);
constexpr QColor tipFill = argbColor(0xFFF0F9FF);
constexpr QColor tipBorder = argbColor(0xFFBAE6FD);
constexpr QColor tipIcon = argbColor(0xFF0284C7);
constexpr QColor tipText = argbColor(0xFF0369A1);
} // namespace Colors

constexpr int controlAnimationMs = 150;

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

QColor blend(const QColor &from, const QColor &to, qreal t)
{
    const auto mix = [t](qreal a, qreal b) { return a + (b - a) * t; };
    return QColor::fromRgbF(float(mix(from.redF(), to.redF())), float(mix(from.greenF(), to.greenF())),
                            float(mix(from.blueF(), to.blueF())), float(mix(from.alphaF(), to.alphaF())));
}

QFont poppins(qreal size, int weight)
{
    TextStyle style;
    style.size = size;
    style.weight = weight;
    return style.font();
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

QLabel *textLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    setTextColor(label, color);
    return label;
}

QLabel *iconLabel(const QString &name, const QColor &color, int size, IconStyle style, QWidget *parent = nullptr)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(size, size);
    label->setPixmap(AppIcons::pixmap(name, color, size, style, label->devicePixelRatioF()));
    return label;
}

// A 0-to-1 animation that calls back on every step.
QVariantAnimation *progressAnimation(QObject *parent, int durationMs, QEasingCurve::Type curve,
                                     std::function<void(qreal)> onValue)
{
    auto *animation = new QVariantAnimation(parent);
    animation->setDuration(durationMs);
    animation->setEasingCurve(curve);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    QObject::connect(animation, &QVariantAnimation::valueChanged, parent,
                     [onValue = std::move(onValue)](const QVariant &value) { onValue(value.toReal()); });
    return animation;
}

// Runs the animation from where it is towards 1 (forward) or 0. False when
// it is already there, so nothing runs and no finished() will come.
bool animateTowards(QVariantAnimation *animation, bool forward)
{
    const auto direction = forward ? QAbstractAnimation::Forward : QAbstractAnimation::Backward;
    if (animation->state() == QAbstractAnimation::Running && animation->direction() == direction)
        return true;
    const int elapsed = animation->state() == QAbstractAnimation::Running ? animation->currentTime()
                        : forward                                           ? 0
                                                                            : animation->duration();
    animation->stop();
    if (animation->currentValue().isValid()) {
        const qreal at = animation->currentValue().toReal();
        if ((forward && at >= 1.0) || (!forward && at <= 0.0))
            return false;
    } else if (!forward) {
        return false;
    }
    animation->setDirection(direction);
    animation->start();
    animation->setCurrentTime(elapsed);
    return true;
}

// Lays its children out in rows, wrapping when the width runs out.
class WrapRow : public QWidget
{
public:
    WrapRow(int spacing, QWidget *parent = nullptr) : QWidget(parent), m_spacing(spacing)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    void add(QWidget *child)
    {
        child->setParent(this);
        m_items.append(child);
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(width, false); }
    QSize sizeHint() const override
    {
        int width = 0;
        for (QWidget *item : m_items)
            width += item->sizeHint().width() + m_spacing;
        return QSize(qMax(0, width - m_spacing), heightForWidth(width));
    }
    QSize minimumSizeHint() const override { return QSize(0, heightForWidth(width())); }

protected:
    void resizeEvent(QResizeEvent *) override { arrange(width(), true); }

private:
    int arrange(int width, bool place) const
    {
        int x = 0;
        int y = 0;
        int rowHeight = 0;
        for (QWidget *item : m_items) {
            const QSize size = item->sizeHint();
            if (x > 0 && x + size.width() > width) {
                x = 0;
                y += rowHeight + m_spacing;
                rowHeight = 0;
            }
            if (place)
                item->setGeometry(x, y, size.width(), size.height());
            x += size.width() + m_spacing;
            rowHeight = qMax(rowHeight, size.height());
        }
        return y + rowHeight;
    }

    int m_spacing;
    QList<QWidget *> m_items;
};

// The headline, painted through a gradient from white to white at 80 %.
class GradientHeadline : public QWidget
{
public:
    GradientHeadline(QStringList lines, QWidget *parent = nullptr) : QWidget(parent), m_lines(std::move(lines))
    {
        setFont(poppins(56, 700));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        int width = 0;
        for (const QString &line : m_lines)
            width = qMax(width, metrics.horizontalAdvance(line));
        return QSize(width, lineHeight() * int(m_lines.size()) + metrics.descent());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, withAlpha(Qt::white, 0.8));
        painter.setPen(QPen(QBrush(gradient), 1));
        painter.setFont(font());
        const QFontMetrics metrics(font());
        for (int i = 0; i < m_lines.size(); ++i)
            painter.drawText(0, i * lineHeight() + metrics.ascent(), m_lines.at(i));
    }

private:
    int lineHeight() const { return qRound(56 * 1.1); }

    QStringList m_lines;
};

} // namespace

// A pill on the brand panel: an amber icon and a label.
class FeatureBadge : public QWidget
{
public:
    FeatureBadge(QString icon, QString label, QWidget *parent = nullptr)
        : QWidget(parent), m_icon(std::move(icon)), m_label(std::move(label))
    {
        setFont(poppins(13, 500));
    }

    QSize sizeHint() const override
    {
        return QSize(padding + iconSize + gap + QFontMetrics(font()).horizontalAdvance(m_label) + padding, 38);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(withAlpha(Qt::white, 0.14), 1));
        painter.setBrush(withAlpha(Qt::white, 0.08));
        painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        const int iconTop = (height() - iconSize) / 2;
        painter.drawPixmap(padding, iconTop, AppIcons::pixmap(m_icon, Colors::amber, iconSize, IconStyle::outlined,
                                                         devicePixelRatioF()));
        painter.setPen(withAlpha(Qt::white, 0.8));
        painter.setFont(font());
        painter.drawText(QRect(padding + iconSize + gap, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, m_label);
    }

private:
    static constexpr int padding = 13;
    static constexpr int iconSize = 16;
    static constexpr int gap = 7;

    QString m_icon;
    QString m_label;
};

// The dark left panel: logo, headline, features, and two slowly floating glows.
class BrandPanel : public QWidget
{
public:
    explicit BrandPanel(QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("brandPanel"));
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(48, 48, 48, 40);
        layout->setSpacing(0);
        layout->addLayout(logoRow());
        layout->addStretch(1);
        layout->addWidget(new GradientHeadline({tr("Streamline"), tr("your retail"), tr("operations")}, this));
        layout->addSpacing(24);
        auto *paragraph = textLabel(tr("Powerful point-of-sale system designed for modern retailers.") + QLatin1Char('\n')
                                        + tr("Manage inventory, track sales, and grow your business."),
                                    poppins(15, 400), withAlpha(Qt::white, 0.6), this);
        paragraph->setWordWrap(true);
        layout->addWidget(paragraph);
        layout->addStretch(1);
        auto *badges = new WrapRow(12, this);
        badges->add(new FeatureBadge(QStringLiteral("inventory_2"), tr("Inventory")));
        badges->add(new FeatureBadge(QStringLiteral("analytics"), tr("Analytics")));
        badges->add(new FeatureBadge(QStringLiteral("people"), tr("Customers")));
        badges->add(new FeatureBadge(QStringLiteral("receipt_long"), tr("Reports")));
        layout->addWidget(badges);
        layout->addSpacing(32);
        layout->addWidget(textLabel(tr("Powered by Quorin Vale"), poppins(12, 400), withAlpha(Qt::white, 0.25), this));
        startFloating();
    }

    ~BrandPanel() override { m_floatController->stop(); }

    // 0: one panel width to the left; 1: in place.
    void setSlide(qreal progress)
    {
        m_slide = progress;
        move(-qRound((1.0 - progress) * width()), y());
    }

protected:
    void moveEvent(QMoveEvent *) override
    {
        // The layout puts the panel back in place; keep the slide's offset.
        const int wanted = -qRound((1.0 - m_slide) * width());
        if (x() != wanted)
            move(wanted, y());
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient background(rect().topLeft(), rect().bottomRight());
        background.setColorAt(0, Colors::slateDark);
        background.setColorAt(0.6, Colors::slateMid);
        background.setColorAt(1, Colors::slateEdge);
        painter.fillRect(rect(), background);
        paintGlow(painter, QPointF(0, m_float), 400, Colors::orange, 0.35);
        paintGlow(painter, QPointF(width(), height() - m_float), 500, Colors::amber, 0.22);
    }

private:
    QHBoxLayout *logoRow()
    {
        auto *row = new QHBoxLayout;
        row->setSpacing(14);
        auto *tile = new QLabel(this);
        tile->setFixedSize(48, 48);
        tile->setAlignment(Qt::AlignCenter);
        tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 14px;").arg(AppTheme::cssColor(Colors::orange)));
        tile->setPixmap(AppIcons::pixmap(QStringLiteral("point_of_sale"), Qt::white, 26, IconStyle::round,
                                         devicePixelRatioF()));
        row->addWidget(tile);
        auto *names = new QVBoxLayout;
        names->setSpacing(0);
        names->addWidget(textLabel(QStringLiteral("TESOKA"), poppins(24, 700), Qt::white, this));
        names->addWidget(textLabel(tr("Point of Sale"), poppins(13, 400), withAlpha(Qt::white, 0.5), this));
        row->addLayout(names);
        row->addStretch(1);
        return row;
    }

    static void paintGlow(QPainter &painter, QPointF centre, qreal diameter, QColor color, qreal strength)
    {
        QRadialGradient glow(centre, diameter / 2);
        glow.setColorAt(0, withAlpha(color, strength));
        glow.setColorAt(1, withAlpha(color, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(centre, diameter / 2, diameter / 2);
    }

    // Three seconds forth, three back, without end: -10 to +10 pixels.
    void startFloating()
    {
        m_floatController = new QSequentialAnimationGroup(this);
        for (const auto &[from, to] : {std::pair{-10.0, 10.0}, std::pair{10.0, -10.0}}) {
            auto *leg = new QVariantAnimation(m_floatController);
            leg->setDuration(3000);
            leg->setEasingCurve(QEasingCurve::InOutCubic);
            leg->setStartValue(from);
            leg->setEndValue(to);
            connect(leg, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
                m_float = value.toReal();
                update();
            });
            m_floatController->addAnimation(leg);
        }
        m_floatController->setLoopCount(-1);
        m_floatController->start();
    }

    QSequentialAnimationGroup *m_floatController = nullptr;
    qreal m_float = -10;
    qreal m_slide = 1.0;
};

// The eye at the end of the password field.
class PasswordToggle : public QWidget
{
public:
    PasswordToggle(std::function<void()> onTap, QWidget *parent = nullptr) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("passwordToggle"));
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        m_fade = progressAnimation(this, controlAnimationMs, QEasingCurve::InOutQuad, [this](qreal) { update(); });
        m_hover = progressAnimation(this, controlAnimationMs, QEasingCurve::OutCubic, [this](qreal) { update(); });
    }

    void setShown(bool shown)
    {
        if (shown == m_shown)
            return;
        m_shown = shown;
        animateTowards(m_fade, shown);
    }
    bool isShown() const { return m_shown; }

protected:
    void enterEvent(QEnterEvent *) override { animateTowards(m_hover, true); }
    void leaveEvent(QEvent *) override { animateTowards(m_hover, false); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(Colors::hoverFill, value(m_hover, false)));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        const qreal shown = value(m_fade, m_shown);
        const QRect iconRect((width() - 20) / 2, (height() - 20) / 2, 20, 20);
        const qreal dpr = devicePixelRatioF();
        painter.setOpacity(1.0 - shown);
        painter.drawPixmap(iconRect, AppIcons::pixmap(QStringLiteral("visibility_off"), Colors::iconGrey, 20,
                                                      IconStyle::outlined, dpr));
        painter.setOpacity(shown);
        painter.drawPixmap(iconRect, AppIcons::pixmap(QStringLiteral("visibility"), Colors::iconGrey, 20,
                                                      IconStyle::outlined, dpr));
    }

private:
    static qreal value(const QVariantAnimation *animation, bool fallback)
    {
        return animation->currentValue().isValid() ? animation->currentValue().toReal() : (fallback ? 1.0 : 0.0);
    }

    std::function<void()> m_onTap;
    QVariantAnimation *m_fade = nullptr;
    QVariantAnimation *m_hover = nullptr;
    bool m_shown = false;
};

struct TextFieldOptions
{
    QString objectName;
    QString label;
    QString hint;
    QString icon;
    bool obscure = false;
    PasswordToggle *trailing = nullptr;
    std::function<void()> onSubmitted;
    std::function<void()> onChanged;
    std::function<std::optional<QString>(const QString &)> validator;
};

// A labelled field with an icon, drawn after its focus, hover and error,
// and its own red message line under the box.
class DesktopTextField : public QWidget
{
public:
    DesktopTextField(TextFieldOptions options, QWidget *parent = nullptr)
        : QWidget(parent), m_options(std::move(options))
    {
        setObjectName(m_options.objectName);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_label = textLabel(m_options.label, poppins(14, 500), Colors::label, this);
        column->addWidget(m_label);
        column->addSpacing(8);
        column->addWidget(buildBox());
        m_errorLine = textLabel(QString(), poppins(12, 400), Colors::error, this);
        m_errorLine->setObjectName(m_options.objectName + QStringLiteral("Error"));
        m_errorLine->setContentsMargins(4, 6, 0, 0);
        m_errorLine->setMaximumHeight(0);
        column->addWidget(m_errorLine);

        m_focus = progressAnimation(this, controlAnimationMs, QEasingCurve::OutCubic, [this](qreal) { restyle(); });
        m_hover = progressAnimation(this, controlAnimationMs, QEasingCurve::OutCubic, [this](qreal) { restyle(); });
        m_errorReveal = progressAnimation(this, controlAnimationMs, QEasingCurve::OutCubic, [this](qreal t) {
            m_errorLine->setMaximumHeight(qRound(t * errorLineHeight()));
            restyle();
        });
        restyle();
    }

    QLineEdit *lineEdit() const { return m_edit; }
    QString text() const { return m_edit->text(); }

    // Runs the rule; the message stays until the next validation.
    bool validate()
    {
        const auto message = m_options.validator ? m_options.validator(m_edit->text()) : std::nullopt;
        setErrorText(message);
        return !message;
    }

    std::optional<QString> errorText() const { return m_errorText; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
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

private:
    static int errorLineHeight() { return 24; }

    QWidget *buildBox()
    {
        m_box = new QWidget(this);
        m_box->setFixedHeight(52);
        m_box->installEventFilter(this);
        m_shadow = new QGraphicsDropShadowEffect(m_box);
        m_shadow->setBlurRadius(18);
        m_shadow->setOffset(0, 2);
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
        m_edit->setStyleSheet(QStringLiteral("QLineEdit, QLineEdit:focus { background: transparent; border: none; "
                                             "padding: 0; %1 color: %2; selection-background-color: #FFD59A; "
                                             "selection-color: %2; }")
                                  .arg(editStyle.css(), AppTheme::cssColor(Colors::textDark)));
        QPalette palette = m_edit->palette();
        palette.setColor(QPalette::PlaceholderText, Colors::iconGrey);
        m_edit->setPalette(palette);
        row->addWidget(m_edit, 1);
        if (m_options.trailing) {
            m_options.trailing->setParent(m_box);
            row->addWidget(m_options.trailing);
        }
        connect(m_edit, &QLineEdit::returnPressed, this, [this] {
            if (m_options.onSubmitted)
                m_options.onSubmitted();
        });
        connect(m_edit, &QLineEdit::textChanged, this, [this] {
            if (m_options.onChanged)
                m_options.onChanged();
        });
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            animateTowards(m_focus, now == m_edit);
        });
        return m_box;
    }

    void setErrorText(const std::optional<QString> &message)
    {
        m_errorText = message;
        if (message)
            m_errorLine->setText(*message);
        animateTowards(m_errorReveal, message.has_value());
    }

    qreal focusT() const { return valueOf(m_focus); }
    qreal hoverT() const { return valueOf(m_hover); }
    qreal errorT() const { return m_errorText ? 1.0 : valueOf(m_errorReveal); }
    static qreal valueOf(const QVariantAnimation *a)
    {
        return a->currentValue().isValid() ? a->currentValue().toReal() : 0.0;
    }

    void restyle()
    {
        const qreal focus = focusT();
        setTextColor(m_label, blend(Colors::label, Colors::orange, focus));
        const QColor iconColor = blend(Colors::iconGrey, Colors::orange, focus);
        m_icon->setPixmap(AppIcons::pixmap(m_options.icon, iconColor, 20, IconStyle::outlined, devicePixelRatioF()));
        m_shadow->setColor(withAlpha(Colors::orange, 0.22 * focus));
        m_box->update();
    }

    void paintBox()
    {
        QPainter painter(m_box);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal focus = focusT();
        const qreal hover = hoverT() * (1.0 - focus);
        const QRectF box = QRectF(m_box->rect());
        const QColor fill = blend(blend(Qt::white, Colors::hoverFill, hover), Colors::focusFill, focus);
        QColor border = blend(blend(Colors::restBorder, Colors::hoverBorder, hover), Colors::orange, focus);
        border = blend(border, Colors::error, errorT());
        const qreal width = 1.5 + 0.5 * focus;
        painter.setBrush(fill);
        painter.setPen(QPen(border, width));
        painter.drawRoundedRect(box.adjusted(width / 2, width / 2, -width / 2, -width / 2), 12, 12);
    }

    TextFieldOptions m_options;
    QLabel *m_label = nullptr;
    QWidget *m_box = nullptr;
    QLabel *m_icon = nullptr;
    QLineEdit *m_edit = nullptr;
    QLabel *m_errorLine = nullptr;
    QVariantAnimation *m_focus = nullptr;
    QVariantAnimation *m_hover = nullptr;
    QVariantAnimation *m_errorReveal = nullptr;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
    std::optional<QString> m_errorText;
};

// The orange "Sign In" button: gradient, hover, press and a busy spinner.
class DesktopPrimaryButton : public QWidget
{
public:
    DesktopPrimaryButton(QString label, std::function<void()> onPressed, QWidget *parent = nullptr)
        : QWidget(parent), m_label(std::move(label)), m_onPressed(std::move(onPressed))
    {
        setObjectName(QStringLiteral("signInButton"));
        setFixedHeight(52);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setFont(poppins(16, 600));
        m_shadow = new QGraphicsDropShadowEffect(this);
        setGraphicsEffect(m_shadow);
        m_hover = progressAnimation(this, controlAnimationMs, QEasingCurve::OutCubic, [this](qreal) { restyle(); });
        m_press = progressAnimation(this, controlAnimationMs, QEasingCurve::OutCubic, [this](qreal) { restyle(); });
        m_spinner = new QVariantAnimation(this);
        m_spinner->setDuration(900);
        m_spinner->setStartValue(0.0);
        m_spinner->setEndValue(360.0);
        m_spinner->setLoopCount(-1);
        connect(m_spinner, &QVariantAnimation::valueChanged, this, [this] { update(); });
        restyle();
    }

    void setLoading(bool loading)
    {
        if (loading == m_loading)
            return;
        m_loading = loading;
        setCursor(loading ? Qt::ArrowCursor : Qt::PointingHandCursor);
        if (loading)
            m_spinner->start();
        else
            m_spinner->stop();
        update();
    }
    bool isLoading() const { return m_loading; }
    QString label() const { return m_label; }

protected:
    void enterEvent(QEnterEvent *) override { animateTowards(m_hover, true); }
    void leaveEvent(QEvent *) override { animateTowards(m_hover, false); }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            setPressed(true);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || !m_pressed)
            return;
        setPressed(false);
        if (rect().contains(event->position().toPoint()) && !m_loading && m_onPressed)
            m_onPressed();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal scale = 1.0 - 0.02 * valueOf(m_press);
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
        const qreal hover = qMax(valueOf(m_hover), valueOf(m_press));
        QLinearGradient fill(0, 0, 0, height());
        fill.setColorAt(0, blend(Colors::orange, Colors::orangeDark, hover));
        fill.setColorAt(1, blend(Colors::orangeDark, Colors::orangeDeeper, hover));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
        if (m_loading) {
            paintSpinner(painter);
            return;
        }
        painter.setPen(Qt::white);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, m_label);
    }

private:
    static qreal valueOf(const QVariantAnimation *a)
    {
        return a->currentValue().isValid() ? a->currentValue().toReal() : 0.0;
    }

    void setPressed(bool pressed)
    {
        m_pressed = pressed;
        animateTowards(m_press, pressed);
    }

    void restyle()
    {
        const qreal hover = qMax(valueOf(m_hover), valueOf(m_press));
        m_shadow->setColor(withAlpha(Colors::orange, 0.25 + 0.15 * hover));
        m_shadow->setBlurRadius(10 + 6 * hover);
        m_shadow->setOffset(0, 4 - 2 * valueOf(m_press));
        update();
    }

    void paintSpinner(QPainter &painter)
    {
        const QRectF ring(width() / 2.0 - 11, height() / 2.0 - 11, 22, 22);
        painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        const int start = -qRound(m_spinner->currentValue().toReal() * 16);
        painter.drawArc(ring.adjusted(1.25, 1.25, -1.25, -1.25), start, 270 * 16);
    }

    QString m_label;
    std::function<void()> m_onPressed;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
    QVariantAnimation *m_hover = nullptr;
    QVariantAnimation *m_press = nullptr;
    QVariantAnimation *m_spinner = nullptr;
    bool m_loading = false;
    bool m_pressed = false;
};

// An orange text link: darker and underlined under the pointer.
class HoverTextButton : public QLabel
{
public:
    HoverTextButton(const QString &label, std::function<void()> onTap, QWidget *parent = nullptr)
        : QLabel(label, parent), m_onTap(std::move(onTap))
    {
        setFont(poppins(14, 600));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_hover = progressAnimation(this, controlAnimationMs, QEasingCurve::OutCubic, [this](qreal t) {
            setTextColor(this, blend(Colors::orange, Colors::orangeDark, t));
        });
        setTextColor(this, Colors::orange);
    }

protected:
    void enterEvent(QEnterEvent *) override
    {
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
        animateTowards(m_hover, true);
    }
    void leaveEvent(QEvent *) override
    {
        QFont plain = font();
        plain.setUnderline(false);
        setFont(plain);
        animateTowards(m_hover, false);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    QVariantAnimation *m_hover = nullptr;
};

namespace {

// A rounded box with an icon and a wrapped message.
QFrame *messageBox(const QString &objectName, const QString &icon, const QColor &iconColor, const QString &message,
                   const QColor &textColor, const QColor &fill, const QColor &border, QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(objectName);
    box->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                           .arg(objectName, AppTheme::cssColor(fill), AppTheme::cssColor(border)));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    row->addWidget(iconLabel(icon, iconColor, 20, IconStyle::outlined, box), 0, Qt::AlignTop);
    auto *text = textLabel(message, poppins(13, 500), textColor, box);
    text->setObjectName(objectName + QStringLiteral("Text"));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    return box;
}

} // namespace

// The red banner under the password field.
class DesktopErrorBanner
{
public:
    static QFrame *create(const QString &message, QWidget *parent)
    {
        return messageBox(QStringLiteral("errorBanner"), QStringLiteral("error"), Colors::bannerIcon, message,
                          Colors::bannerText, Colors::bannerFill, Colors::bannerBorder, parent);
    }
};

// The blue hint at the foot of the form.
class DesktopInfoTip
{
public:
    static QFrame *create(const QString &message, QWidget *parent)
    {
        return messageBox(QStringLiteral("infoTip"), QStringLiteral("lightbulb"), Colors::tipIcon, message,
                          Colors::tipText, Colors::tipFill, Colors::tipBorder, parent);
    }
};

struct FormActions
{
    std::function<void()> togglePasswordVisibility;
    std::function<void()> submit;
    std::function<void()> clearError;
    std::function<void()> forgotPassword;
    std::function<void()> signUp;
};

// The right panel: the column of fields, the banner, the button and links.
class LoginFormPanel : public QScrollArea
{
public:
    LoginFormPanel(FormActions actions, QWidget *parent = nullptr) : QScrollArea(parent), m_actions(std::move(actions))
    {
        setObjectName(QStringLiteral("loginFormPanel"));
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setStyleSheet(QStringLiteral("QScrollArea#loginFormPanel, QWidget#loginFormPage { background: %1; }")
                          .arg(AppTheme::cssColor(Colors::page)));
        // The page goes in first and the column is built inside it, so each
        // widget takes the panel's sheet once instead of again on reparenting.
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("loginFormPage"));
        auto *centring = new QGridLayout(page);
        centring->setContentsMargins(48, 24, 48, 24);
        setWidget(page);
        m_column = buildColumn(page);
        m_column->installEventFilter(this);
        centring->addWidget(m_column, 0, 0, Qt::AlignCenter);
    }

    DesktopTextField *shopUsername() const { return m_shopUsername; }
    DesktopTextField *username() const { return m_username; }
    DesktopTextField *password() const { return m_password; }
    PasswordToggle *toggle() const { return m_toggle; }
    DesktopPrimaryButton *button() const { return m_button; }

    // Validates every field, not stopping at the first failure.
    bool validate()
    {
        bool valid = true;
        for (DesktopTextField *field : {m_shopUsername, m_username, m_password})
            valid = field->validate() && valid;
        return valid;
    }

    void setLoading(bool loading) { m_button->setLoading(loading); }

protected:
    // Never squeezed: a column taller than the window scrolls. The wrapped
    // texts make its height depend on its width.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_column && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
            m_column->setMinimumHeight(m_column->layout()->totalHeightForWidth(m_column->width()));
        return QScrollArea::eventFilter(watched, event);
    }

public:

    void setErrorMessage(const std::optional<QString> &message)
    {
        if (message) {
            m_bannerText->setText(*message);
            m_banner->show();
        }
        if (message.has_value() == m_bannerOpen)
            return;
        m_bannerOpen = message.has_value();
        if (!animateTowards(m_bannerReveal, m_bannerOpen) && !m_bannerOpen)
            m_banner->hide();
    }

private:
    QWidget *buildColumn(QWidget *page)
    {
        auto *column = new QWidget(page);
        column->setObjectName(QStringLiteral("loginFormColumn"));
        column->setMaximumWidth(440);
        column->setMinimumWidth(320);
        column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);

        layout->addWidget(textLabel(tr("Welcome back"), poppins(32, 700), Colors::textDark, column));
        layout->addSpacing(6);
        layout->addWidget(
            textLabel(tr("Enter your credentials to access your store"), poppins(15, 400), Colors::textGrey, column));
        layout->addSpacing(28);

        const auto required = [](QString message) {
            return [message](const QString &text) -> std::optional<QString> {
                return text.isEmpty() ? std::optional(message) : std::nullopt;
            };
        };
        const auto onChanged = [this] { m_actions.clearError(); };
        m_shopUsername = new DesktopTextField(
            {.objectName = QStringLiteral("shopUsername"), .label = tr("Shop Username"),
             .hint = tr("Enter your shop username"), .icon = QStringLiteral("storefront"),
             .onSubmitted = [this] { m_username->lineEdit()->setFocus(Qt::OtherFocusReason); },
             .onChanged = onChanged, .validator = required(tr("Shop username is required"))},
            column);
        m_username = new DesktopTextField(
            {.objectName = QStringLiteral("username"), .label = tr("Username"), .hint = tr("Enter your username"),
             .icon = QStringLiteral("person"),
             .onSubmitted = [this] { m_password->lineEdit()->setFocus(Qt::OtherFocusReason); },
             .onChanged = onChanged, .validator = required(tr("Username is required"))},
            column);
        m_toggle = new PasswordToggle([this] { m_actions.togglePasswordVisibility(); });
        m_password = new DesktopTextField(
            {.objectName = QStringLiteral("password"), .label = tr("Password"), .hint = tr("Enter your password"),
             .icon = QStringLiteral("lock"), .obscure = true, .trailing = m_toggle,
             .onSubmitted = [this] { m_actions.submit(); }, .onChanged = onChanged,
             .validator = [](const QString &text) -> std::optional<QString> {
                 if (text.isEmpty())
                     return tr("Password is required");
                 if (text.size() < 6)
                     return tr("Password must be at least 6 characters");
                 return std::nullopt;
             }},
            column);
        for (DesktopTextField *field : {m_shopUsername, m_username, m_password}) {
            layout->addWidget(field);
            layout->addSpacing(12);
        }
        layout->addWidget(buildBannerSlot(column));

        auto *forgot = new HoverTextButton(tr("Forgot Password?"), [this] { m_actions.forgotPassword(); }, column);
        forgot->setObjectName(QStringLiteral("forgotPasswordLink"));
        layout->addWidget(forgot, 0, Qt::AlignRight);
        layout->addSpacing(20);

        m_button = new DesktopPrimaryButton(tr("Sign In"), [this] { m_actions.submit(); }, column);
        layout->addWidget(m_button);
        layout->addSpacing(20);

        auto *signUpRow = new QHBoxLayout;
        signUpRow->setSpacing(0);
        signUpRow->addStretch(1);
        signUpRow->addWidget(textLabel(tr("Don't have an account? "), poppins(14, 400), Colors::textGrey, column));
        auto *signUp = new HoverTextButton(tr("Sign Up"), [this] { m_actions.signUp(); }, column);
        signUp->setObjectName(QStringLiteral("signUpLink"));
        signUpRow->addWidget(signUp);
        signUpRow->addStretch(1);
        layout->addLayout(signUpRow);
        layout->addSpacing(20);
        layout->addWidget(
            DesktopInfoTip::create(tr("Use your shop username, personal username, and password to login"), column));
        return column;
    }

    // The banner's slot grows and shrinks over 300 ms as it comes and goes.
    QWidget *buildBannerSlot(QWidget *parent)
    {
        auto *slot = new QWidget(parent);
        auto *layout = new QVBoxLayout(slot);
        layout->setContentsMargins(0, 2, 0, 12);
        m_banner = DesktopErrorBanner::create(QString(), slot);
        m_bannerText = m_banner->findChild<QLabel *>(QStringLiteral("errorBannerText"));
        m_banner->hide();
        layout->addWidget(m_banner);
        slot->setMaximumHeight(0);
        m_bannerReveal = progressAnimation(this, 300, QEasingCurve::OutCubic, [this, slot](qreal t) {
            const int full = slot->layout()->totalHeightForWidth(slot->width());
            slot->setMaximumHeight(qRound(t * full));
        });
        connect(m_bannerReveal, &QVariantAnimation::finished, this, [this] {
            if (!m_bannerOpen)
                m_banner->hide();
        });
        return slot;
    }

    FormActions m_actions;
    QWidget *m_column = nullptr;
    DesktopTextField *m_shopUsername = nullptr;
    DesktopTextField *m_username = nullptr;
    DesktopTextField *m_password = nullptr;
    PasswordToggle *m_toggle = nullptr;
    DesktopPrimaryButton *m_button = nullptr;
    QFrame *m_banner = nullptr;
    QLabel *m_bannerText = nullptr;
    QVariantAnimation *m_bannerReveal = nullptr;
    bool m_bannerOpen = false;
};

} // namespace login_detail

using namespace login_detail;

namespace {

bool isLoading(const AuthState &state)
{
    return state.maybeWhen<bool>({.loading = [] { return true; }}, [] { return false; });
}

std::optional<QString> errorMessage(const AuthState &state)
{
    return state.maybeWhen<std::optional<QString>>({.error = [](const QString &m) { return std::optional(m); }},
                                                   [] { return std::optional<QString>(); });
}

} // namespace

DesktopLoginScreen::DesktopLoginScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_auth(container.read(authProvider))
{
    setObjectName(QStringLiteral("desktopLoginScreen"));
    AppTypography::loadFonts();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, login_detail::Colors::page);
    setPalette(palette);
    // The screen holds the focus itself so that no field has it on arrival;
    // it takes none from a click, so the pointer controls leave it in place.
    setFocusPolicy(Qt::NoFocus);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_brandPanel = new BrandPanel(this);
    m_formPanel = new LoginFormPanel({.togglePasswordVisibility = [this] { _togglePasswordVisibility(); },
                                      .submit = [this] { _handleLogin(); },
                                      .clearError = [this] { _clearError(); },
                                      .forgotPassword = [this] { _pushForgotPassword(); },
                                      .signUp = [this] { _goToSignUp(); }},
                                     this);
    row->addWidget(m_brandPanel, 45);
    row->addWidget(m_formPanel, 55);

    m_panelController = progressAnimation(this, 400, QEasingCurve::OutQuart,
                                          [this](qreal t) { m_brandPanel->setSlide(t); });
    m_panelController->start();
    m_formOpacity = new QGraphicsOpacityEffect(m_formPanel);
    m_formOpacity->setOpacity(0);
    m_formPanel->setGraphicsEffect(m_formOpacity);
    m_formController = progressAnimation(this, 300, QEasingCurve::OutQuart,
                                         [this](qreal t) { if (m_formOpacity) m_formOpacity->setOpacity(t); });
    connect(m_formController, &QVariantAnimation::finished, this, [this] {
        m_formPanel->setGraphicsEffect(nullptr); // drawn directly again once opaque
        m_formOpacity = nullptr;
    });
    QTimer::singleShot(300, this, [this] { _startFormFade(); });

    connect(&m_auth, &ProviderHolder::changed, this, [this] { _onAuthChanged(); });
    // An error left by an earlier attempt or the start-up check is not shown
    // on arrival: the banner starts closed and the error goes after the first frame.
    m_formPanel->setLoading(isLoading(m_auth.state()));
    QTimer::singleShot(0, this, [this] { m_auth.clearError(); });
    setFocus(Qt::OtherFocusReason);
}

DesktopLoginScreen::~DesktopLoginScreen() = default;

void DesktopLoginScreen::_startFormFade()
{
    m_formController->start();
}

void DesktopLoginScreen::_onAuthChanged()
{
    m_formPanel->setLoading(isLoading(m_auth.state()));
    m_formPanel->setErrorMessage(errorMessage(m_auth.state()));
}

QCoro::Task<> DesktopLoginScreen::_handleLogin()
{
    if (isLoading(m_auth.state()))
        co_return;
    // No haptic engine on the desktop: the field messages are the whole answer.
    if (!m_formPanel->validate())
        co_return;
    co_await m_auth.login(m_formPanel->shopUsername()->text().trimmed(), m_formPanel->username()->text().trimmed(),
                          m_formPanel->password()->text());
}

void DesktopLoginScreen::_togglePasswordVisibility()
{
    m_passwordShown = !m_passwordShown;
    m_formPanel->toggle()->setShown(m_passwordShown);
    m_formPanel->password()->lineEdit()->setEchoMode(m_passwordShown ? QLineEdit::Normal : QLineEdit::Password);
}

void DesktopLoginScreen::_clearError()
{
    if (errorMessage(m_auth.state()))
        m_auth.clearError();
}

void DesktopLoginScreen::_goToSignUp()
{
    if (AppRouter *router = AppRouter::of(this))
        router->go(QStringLiteral("/signup"));
}

void DesktopLoginScreen::_pushForgotPassword()
{
    AppRouter *router = AppRouter::of(this);
    if (!router)
        return;
    try {
        router->pushNamed(QStringLiteral("forgot-password"));
    } catch (const std::invalid_argument &e) {
        qWarning("DesktopLoginScreen: %s", e.what());
    }
}
