/*
 * Builds the desktop sign-in screen as two side-by-side panels weighted 45 to 55: a dark, animated
 * brand panel and a scrollable form panel. The screen holds the auth notifier and hands its own
 * handlers to the form through FormActions, so the form's widgets never reach the notifier
 * directly. On construction the brand panel slides in over 400 ms, and after 300 ms the form fades
 * in over 300 ms; isSettled reports when both have ended. Every auth state change drives the
 * form's loading look and error banner, and an edit in any field clears a shown error.
 */
#include "features/auth/screens/DesktopLoginScreen.h"

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/DesktopPrimaryButton.h"
#include "core/widgets/DesktopTextField.h"
#include "core/widgets/HoverTextButton.h"
#include "core/widgets/NoticeBox.h"
#include "core/widgets/PasswordToggle.h"
#include "core/widgets/WidgetKit.h"
#include "features/auth/providers/AuthProviders.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <functional>
#include <stdexcept>
#include <utility>

using namespace WidgetKit;

namespace login_detail {

namespace {

namespace Colors {
constexpr QColor page = AppColors::slate50;
constexpr QColor slateDark = AppColors::slate900;
constexpr QColor slateMid = AppColors::slate800;
constexpr QColor slateEdge = AppColors::slate700;
constexpr QColor textDark = AppColors::slate900;
constexpr QColor textGrey = AppColors::slate500;
constexpr QColor orange = AppColors::systemOrange;
constexpr QColor amber = AppColors::amber600;
constexpr QColor bannerFill = AppColors::dangerFill;
constexpr QColor bannerBorder = AppColors::dangerBorder;
constexpr QColor bannerIcon = AppColors::dangerStrong;
constexpr QColor bannerText = AppColors::dangerText;
constexpr QColor tipFill = AppColors::infoFill;
constexpr QColor tipBorder = AppColors::infoBorder;
constexpr QColor tipIcon = AppColors::infoIcon;
constexpr QColor tipText = AppColors::infoText;
} // namespace Colors

// Lays its children out in rows, wrapping when the width runs out.
class WrapRow : public QWidget
{
public:
    // Height-for-width lets a parent layout ask heightForWidth, so the row takes more height when
    // its items wrap onto further rows.
    WrapRow(int spacing, QWidget *parent = nullptr) : QWidget(parent), m_spacing(spacing)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // Items are placed by hand in arrange, not by a layout. updateGeometry tells the parent that
    // the size hints changed.
    void add(QWidget *child)
    {
        child->setParent(this);
        m_items.append(child);
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(width, false); }
    // The preferred width lays every item on one row: each width plus spacing, with the last
    // spacing taken back. For example, widths 100 and 120 with spacing 12 give 232. The height is
    // what that width wraps to.
    QSize sizeHint() const override
    {
        int width = 0;
        for (QWidget *item : m_items)
            width += item->sizeHint().width() + m_spacing;
        return QSize(qMax(0, width - m_spacing), heightForWidth(width));
    }
    // The minimum height is what the current width wraps to, so a narrow panel makes room for a
    // second row instead of clipping it.
    QSize minimumSizeHint() const override { return QSize(0, heightForWidth(width())); }

protected:
    void resizeEvent(QResizeEvent *) override { arrange(width(), true); }

private:
    // Walks the items left to right; with place false it only measures. An item starts a new row
    // when it would cross the width, unless it is first in its row, so an over-wide item still
    // gets a row to itself. Example: width 250, spacing 12, items 100, 120 and 90 wide. x becomes
    // 112, then 244; 244 + 90 exceeds 250, so the third item starts row two at rowHeight + 12.
    // Returns the bottom of the last row, or 0 with no items.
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
    // Starts at 56 px. BrandPanel's resizeEvent later shrinks this to as little as 40.
    GradientHeadline(QStringList lines, QWidget *parent = nullptr) : QWidget(parent), m_lines(std::move(lines))
    {
        setPixelSize(56);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // An unchanged size returns early, so repeated resize events neither reset the font nor ask
    // for a new layout.
    void setPixelSize(int size)
    {
        if (size == m_size)
            return;
        m_size = size;
        setFont(poppins(size, 700));
        updateGeometry();
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        int width = 0;
        for (const QString &line : m_lines)
            width = qMax(width, metrics.horizontalAdvance(line));
        // The height is the line step times the line count, plus the last line's descent. At 56 px
        // the step is 62 (56 × 1.1 rounded), so three lines take 186 plus the descent.
        return QSize(width, lineHeight() * int(m_lines.size()) + metrics.descent());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The gradient spans the widget's height, so the top line is pure white and the lowest
        // fades towards 80 % opacity.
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
    // The line step is 110 % of the pixel size, rounded to whole pixels.
    int lineHeight() const { return qRound(m_size * 1.1); }

    QStringList m_lines;
    int m_size = 0;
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
        // The width is padding, icon, gap, label advance and padding; the height is fixed at 38. A
        // label 60 px wide gives 13 + 16 + 7 + 60 + 13 = 109.
        return QSize(padding + iconSize + gap + QFontMetrics(font()).horizontalAdvance(m_label) + padding, 38);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the 1-pixel border on whole pixels inside the widget. A radius
        // of half the height makes both ends fully round.
        const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(withAlpha(Qt::white, 0.14), 1));
        painter.setBrush(withAlpha(Qt::white, 0.08));
        painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        // Centres the 16-pixel icon vertically; at the 38-pixel height its top is at 11.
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
        // Ignored horizontally, so the screen row's 45:55 stretch sets the width rather than the
        // contents' hints.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(48, 48, 48, 40);
        layout->setSpacing(0);
        layout->addLayout(logoRow());
        layout->addStretch(1);
        m_headline = new GradientHeadline({tr("Streamline"), tr("your retail"), tr("operations")}, this);
        m_headline->setObjectName(QStringLiteral("brandHeadline"));
        layout->addWidget(m_headline);
        layout->addSpacing(24);
        auto *paragraph = textLabel(tr("Powerful point-of-sale system designed for modern retailers.") + QLatin1Char('\n')
                                        + tr("Manage inventory, track sales, and grow your business."),
                                    poppins(15, 400), withAlpha(Qt::white, 0.6), this);
        paragraph->setObjectName(QStringLiteral("brandParagraph"));
        paragraph->setWordWrap(true);
        layout->addWidget(paragraph);
        layout->addStretch(1);
        // Twelve pixels separate the badges within a row and also the rows when they wrap.
        auto *badges = new WrapRow(12, this);
        badges->setObjectName(QStringLiteral("brandBadges"));
        badges->add(new FeatureBadge(QStringLiteral("inventory_2"), tr("Inventory")));
        badges->add(new FeatureBadge(QStringLiteral("analytics"), tr("Analytics")));
        badges->add(new FeatureBadge(QStringLiteral("people"), tr("Customers")));
        badges->add(new FeatureBadge(QStringLiteral("receipt_long"), tr("Reports")));
        layout->addWidget(badges);
        layout->addSpacing(32);
        auto *footer = textLabel(tr("Powered by Quorin Vale"), poppins(12, 400), withAlpha(Qt::white, 0.25), this);
        footer->setObjectName(QStringLiteral("brandFooter"));
        layout->addWidget(footer);
        startFloating();
    }

    // Stops the endless group first, so no further tick writes m_float or asks for a repaint while
    // the panel is destroyed.
    ~BrandPanel() override { m_floatController->stop(); }

    // 0: one panel width to the left; 1: in place.
    void setSlide(qreal progress)
    {
        m_slide = progress;
        // The offset is the unfinished share of the width. On a 600-pixel panel, progress 0.5
        // moves it to x = -300, and progress 1 moves it to 0.
        move(-qRound((1.0 - progress) * width()), y());
    }

protected:
    // Roomy at 1280 x 720 and above; smaller margins and headline towards
    // 1024 x 600, where the full sizes left no space between the texts.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The margin is the smaller of a twelfth of the width and a fifteenth of the height, held
        // to 32..48; the bottom margin is 8 less. A panel 540 × 720 gives min(45, 48) = 45. The
        // headline takes the smaller of a tenth of the width and 8 % of the height, held to
        // 40..56; here min(54, 57) = 54.
        const int margin = qBound(32, qMin(width() / 12, height() / 15), 48);
        layout()->setContentsMargins(margin, margin, margin, margin - 8);
        m_headline->setPixelSize(qBound(40, qMin(width() / 10, height() * 2 / 25), 56));
    }

    void moveEvent(QMoveEvent *) override
    {
        // The layout puts the panel back in place; keep the slide's offset.
        const int wanted = -qRound((1.0 - m_slide) * width());
        // Comparing first means a position that is already right makes no move, so this handler
        // doesn't keep triggering itself.
        if (x() != wanted)
            move(wanted, y());
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The gradient runs diagonally from the top-left corner to the bottom-right through three
        // slate tones.
        QLinearGradient background(rect().topLeft(), rect().bottomRight());
        background.setColorAt(0, Colors::slateDark);
        background.setColorAt(0.6, Colors::slateMid);
        background.setColorAt(1, Colors::slateEdge);
        painter.fillRect(rect(), background);
        // The top-left glow rises and falls with m_float. The bottom-right glow subtracts it, so
        // the two always move in opposite directions.
        paintGlow(painter, QPointF(0, m_float), 400, Colors::orange, 0.35);
        paintGlow(painter, QPointF(width(), height() - m_float), 500, Colors::amber, 0.22);
    }

private:
    // The row is returned unparented for the caller's layout to adopt. Its widgets are already
    // children of the panel.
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
        // The radius is half the diameter. The colour fades from the given alpha at the centre to
        // fully transparent at the rim.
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
        // Two 3-second legs run in sequence, -10 to 10 and then back. Each value sets m_float and
        // asks for a repaint.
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
        // A loop count of -1 repeats the pair without end.
        m_floatController->setLoopCount(-1);
        m_floatController->start();
    }

    GradientHeadline *m_headline = nullptr;
    QSequentialAnimationGroup *m_floatController = nullptr;
    // Matches the first leg's start, so the first frame doesn't jump.
    qreal m_float = -10;
    // 1.0 means in place. The screen's slide animation drives it up from 0.
    qreal m_slide = 1.0;
};

// The eye at the end of the password field.
// The red banner under the password field.
class DesktopErrorBanner
{
public:
    // The message may be empty here and set later through setMessage; the form creates the banner
    // hidden.
    static NoticeBox *create(const QString &message, QWidget *parent)
    {
        return new NoticeBox({.objectName = QStringLiteral("errorBanner"), .icon = QStringLiteral("error"),
                              .iconColor = Colors::bannerIcon, .textColor = Colors::bannerText,
                              .fill = Colors::bannerFill, .border = Colors::bannerBorder},
                             message, parent);
    }
};

// The blue hint at the foot of the form.
class DesktopInfoTip
{
public:
    static NoticeBox *create(const QString &message, QWidget *parent)
    {
        return new NoticeBox({.objectName = QStringLiteral("infoTip"), .icon = QStringLiteral("lightbulb"),
                              .iconColor = Colors::tipIcon, .textColor = Colors::tipText, .fill = Colors::tipFill,
                              .border = Colors::tipBorder},
                             message, parent);
    }
};

// The screen's handlers, called by the form's fields, links and button. The form calls them
// without checking, so an empty member would throw when its control is used.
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
        // Ignored horizontally for the same reason as the brand panel: the 55 share of the row
        // decides the width.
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
        // The panel watches its own column to keep the column's minimum height in step with its
        // width; see eventFilter.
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

    // Only the button reflects loading; the fields stay editable.
    void setLoading(bool loading) { m_button->setLoading(loading); }

protected:
    // Never squeezed: a column taller than the window scrolls. The wrapped
    // texts make its height depend on its width.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_column && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
            m_column->setMinimumHeight(qMax(0, m_column->layout()->totalHeightForWidth(m_column->width())));
        return QScrollArea::eventFilter(watched, event);
    }

public:

    // A present message always replaces the text and shows the banner, even when already open.
    // Only a switch between open and closed starts the reveal. When animateTowards returns false
    // while closing, the banner is hidden at once; otherwise the animation's finished handler
    // hides it.
    void setErrorMessage(const std::optional<QString> &message)
    {
        if (message) {
            m_banner->setMessage(*message);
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
        // The column stays between 320 and 440 pixels wide; the grid cell centres it in the page.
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

        // Builds a validator that fails only on empty text, with the given message.
        const auto required = [](QString message) {
            return [message](const QString &text) -> std::optional<QString> {
                return text.isEmpty() ? std::optional(message) : std::nullopt;
            };
        };
        // Every edit of any of the three fields asks the screen to clear the error; the screen
        // acts only when one is shown.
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
                 // The length counts QString units, so fewer than six units is refused before any
                 // request is made.
                 if (text.size() < 6)
                     return tr("Password must be at least 6 characters");
                 return std::nullopt;
             }},
            column);
        for (DesktopTextField *field : {m_shopUsername, m_username, m_password}) {
            layout->addWidget(field);
            layout->addSpacing(12);
        }
        // The banner's slot sits between the password field and the forgot-password link, so an
        // error opens directly under the fields.
        layout->addWidget(buildBannerSlot(column));

        auto *forgot = new HoverTextButton(tr("Forgot Password?"), [this] { m_actions.forgotPassword(); }, column);
        forgot->setObjectName(QStringLiteral("forgotPasswordLink"));
        layout->addWidget(forgot, 0, Qt::AlignRight);
        layout->addSpacing(20);

        m_button = new DesktopPrimaryButton(tr("Sign In"), [this] { m_actions.submit(); }, column);
        m_button->setObjectName(QStringLiteral("signInButton"));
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
        m_banner->hide();
        layout->addWidget(m_banner);
        // The slot starts at zero height, so the hidden banner takes no room until it is revealed.
        slot->setMaximumHeight(0);
        m_bannerReveal = progressAnimation(this, 300, QEasingCurve::OutCubic, [this, slot](qreal t) {
            // The full height is measured on every frame at the slot's current width, so a message
            // that wraps onto more lines still opens to fit. t from 0 to 1 scales it; t 0.5 on a
            // 60-pixel banner gives 30.
            const int full = qMax(0, slot->layout()->totalHeightForWidth(slot->width()));
            slot->setMaximumHeight(qRound(t * full));
        });
        // Hiding waits for the collapse to end, so the text stays visible while the slot shrinks.
        // A reopen before the end leaves m_bannerOpen true and the banner shown.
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
    NoticeBox *m_banner = nullptr;
    QVariantAnimation *m_bannerReveal = nullptr;
    bool m_bannerOpen = false;
};

} // namespace login_detail

using namespace login_detail;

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

    // No margins or spacing, so the two panels meet edge to edge and fill the screen.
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
    // The weights give the brand panel 45 and the form 55 of the width; both panels ignore their
    // own width hints, so the ratio holds.
    row->addWidget(m_brandPanel, 45);
    row->addWidget(m_formPanel, 55);

    // Slides the brand panel in from one panel width to the left over 400 ms.
    m_panelController = progressAnimation(this, 400, QEasingCurve::OutQuart,
                                          [this](qreal t) { m_brandPanel->setSlide(t); });
    m_panelController->start();
    // The opacity effect starts at 0, so the form stays invisible until its fade begins.
    m_formOpacity = new QGraphicsOpacityEffect(m_formPanel);
    m_formOpacity->setOpacity(0);
    m_formPanel->setGraphicsEffect(m_formOpacity);
    m_formController = progressAnimation(this, 300, QEasingCurve::OutQuart,
                                         [this](qreal t) { if (m_formOpacity) m_formOpacity->setOpacity(t); });
    // Setting a null effect deletes the old one in Qt, so the pointer is cleared too; isSettled
    // reads that null as the fade's end.
    connect(m_formController, &QVariantAnimation::finished, this, [this] {
        m_formPanel->setGraphicsEffect(nullptr); // drawn directly again once opaque
        m_formOpacity = nullptr;
    });
    // The fade begins 300 ms in, while the 400 ms slide is still running, and ends at 600 ms.
    QTimer::singleShot(300, this, [this] { _startFormFade(); });

    // Every state change drives the button's loading look and the banner.
    connect(&m_auth, &ProviderHolder::changed, this, [this] { _onAuthChanged(); });
    // An error left by an earlier attempt or the start-up check is not shown
    // on arrival: the banner starts closed and the error goes after the first frame.
    m_formPanel->setLoading(m_auth.state().isLoading());
    QTimer::singleShot(0, this, [this] { m_auth.clearError(); });
    // Programmatic focus works despite the NoFocus policy; that policy only stops clicks and Tab
    // from giving the screen the focus.
    setFocus(Qt::OtherFocusReason);
}

DesktopLoginScreen::~DesktopLoginScreen() = default;

// A window shown or activated only after this screen was built gives the
// focus to the first field unless the screen takes it again on arrival.
void DesktopLoginScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // std::exchange sets the flag and returns its old value, so only the first show takes the
    // focus back. Later shows leave the focus where the user put it.
    if (!std::exchange(m_arrived, true))
        setFocus(Qt::OtherFocusReason);
}

bool DesktopLoginScreen::isSettled() const
{
    // The fade's end removes the opacity effect.
    return m_panelController->state() == QAbstractAnimation::Stopped && !m_formOpacity;
}

void DesktopLoginScreen::_startFormFade()
{
    m_formController->start();
}

void DesktopLoginScreen::_onAuthChanged()
{
    // Both values are read fresh from the state on each change, so the form follows any sign-in,
    // including one started elsewhere.
    m_formPanel->setLoading(m_auth.state().isLoading());
    m_formPanel->setErrorMessage(m_auth.state().errorMessage());
}

QCoro::Task<> DesktopLoginScreen::_handleLogin()
{
    // A second submit while a sign-in is running returns at once.
    if (m_auth.state().isLoading())
        co_return;
    // No haptic engine on the desktop: the field messages are the whole answer.
    if (!m_formPanel->validate())
        co_return;
    // The shop and user names lose any surrounding whitespace; the password is sent exactly as
    // typed.
    co_await m_auth.login(m_formPanel->shopUsername()->text().trimmed(), m_formPanel->username()->text().trimmed(),
                          m_formPanel->password()->text());
}

void DesktopLoginScreen::_togglePasswordVisibility()
{
    // One flag drives both the toggle's icon and the echo mode, so the two always agree.
    m_passwordShown = !m_passwordShown;
    m_formPanel->toggle()->setShown(m_passwordShown);
    m_formPanel->password()->lineEdit()->setEchoMode(m_passwordShown ? QLineEdit::Normal : QLineEdit::Password);
}

void DesktopLoginScreen::_clearError()
{
    // Only calls clearError when an error is shown, so ordinary typing leaves the auth state
    // alone.
    if (m_auth.state().errorMessage())
        m_auth.clearError();
}

void DesktopLoginScreen::_goToSignUp()
{
    // Does nothing when the screen is not inside a router.
    if (AppRouter *router = AppRouter::of(this))
        router->go(QStringLiteral("/signup"));
}

void DesktopLoginScreen::_pushForgotPassword()
{
    AppRouter *router = AppRouter::of(this);
    if (!router)
        return;
    // An invalid_argument from pushNamed is logged as a warning and the screen stays. Any other
    // exception passes through.
    try {
        router->pushNamed(QStringLiteral("forgot-password"));
    } catch (const std::invalid_argument &e) {
        qWarning("DesktopLoginScreen: %s", e.what());
    }
}
