/*
 * Shows the signed-in user's identity card and an actions card inside an adaptive scaffold under
 * an app bar. The constructor builds both cards, connects the auth notifier's changed signal to
 * _onAuthChanged and calls it once, so the labels are filled at once and follow later session
 * changes. _onAuthChanged writes into labels that the identity card creates, so the cards must be
 * built before that first call. Logout awaits the notifier and then goes to /login whether or not
 * the sign-out threw.
 */
#include "features/auth/screens/ProfileScreen.h"

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/WidgetKit.h"
#include "features/auth/providers/AuthProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace WidgetKit;

namespace {

constexpr QColor textDark = AppColors::nearBlack;
constexpr QColor textGrey = AppColors::systemGray;
constexpr QColor divider = AppColors::systemGray5;

// The ID selector keeps the white background and rounded corners on the frame itself, so child
// labels do not inherit them.
QFrame *card(const QString &objectName, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border-radius: 12px; }").arg(objectName));
    return frame;
}

// A row of the actions card: an icon, a label, an optional chevron; acts on a click.
class ActionRow : public QWidget
{
public:
    ActionRow(const QString &objectName, const QString &icon, const QString &label, bool chevron,
              std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        setObjectName(objectName);
        setCursor(Qt::PointingHandCursor);
        // A plain QWidget subclass paints style sheet backgrounds only with this attribute;
        // without it the hover tint would not show.
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("#%1 { background: transparent; border-radius: 12px; }"
                                     "#%1:hover { background: %2; }")
                          .arg(objectName, AppTheme::cssColor(AppColors::systemGray6)));
        // The row height is fixed at 56 px, so rows keep their height whatever the card's width.
        setFixedHeight(56);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 0, 16, 0);
        row->setSpacing(16);
        row->addWidget(iconLabel(icon, AppTheme::iconColor, 24, IconStyle::filled, this));
        row->addWidget(textLabel(label, AppTypography::bodyLarge().font(), textDark, this), 1);
        if (chevron)
            row->addWidget(iconLabel(QStringLiteral("chevron_right"), textGrey, 24, IconStyle::filled, this));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The action fires only on a left-button release inside the row, so pressing and then
        // dragging off the row cancels the tap. A row without a callback ignores clicks.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

ProfileScreen::ProfileScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_auth(container.read(authProvider))
{
    setObjectName(QStringLiteral("profileScreen"));
    AppTypography::loadFonts();
    m_appBar = new AppBar({.title = tr("Profile"), .onBack = [this] {
                               if (AppRouter *router = AppRouter::of(this); router && router->canPop())
                                   router->pop();
                           }});

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("profileScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea#profileScroll, QWidget#profilePage { background: %1; }")
                              .arg(AppTheme::cssColor(AppTheme::pageBackground)));
    auto *pageWidget = new QWidget;
    pageWidget->setObjectName(QStringLiteral("profilePage"));
    auto *centring = new QHBoxLayout(pageWidget);
    centring->setContentsMargins(16, 16, 16, 16);
    auto *column = new QWidget(pageWidget);
    // The same 1 : 100 : 1 stretch centring as on other pages caps the column at 720 px, and the
    // stretches split the rest.
    column->setMaximumWidth(720);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centring->addStretch(1);
    centring->addWidget(column, 100, Qt::AlignTop);
    centring->addStretch(1);
    auto *list = new QVBoxLayout(column);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(16);
    // The identity card must exist before _onAuthChanged runs at the end of the constructor,
    // because that method writes into its labels.
    list->addWidget(_buildIdentityCard());
    list->addWidget(_buildActionsCard());
    list->addStretch(1);
    scroll->setWidget(pageWidget);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold(m_appBar, scroll, nullptr, this));

    // The notifier's changed signal comes from ProviderHolder; each emission rewrites all four
    // identity labels.
    connect(&m_auth, &ProviderHolder::changed, this, [this] { _onAuthChanged(); });
    _onAuthChanged();
}

void ProfileScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    AppRouter *router = AppRouter::of(this);
    m_appBar->setBackVisible(router && router->canPop());
}

QWidget *ProfileScreen::_buildIdentityCard()
{
    // The card is created without a parent; adding it to the column layout reparents it to the
    // column widget.
    QFrame *identity = card(QStringLiteral("identityCard"), nullptr);
    auto *column = new QVBoxLayout(identity);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(8);
    m_avatar = WidgetKit::plainLabel({}, identity);
    m_avatar->setObjectName(QStringLiteral("profileAvatar"));
    m_avatar->setFixedSize(100, 100);
    m_avatar->setAlignment(Qt::AlignCenter);
    m_avatar->setFont(poppins(28, 600));
    // A 50 px radius on the 100 × 100 label draws the avatar as a circle.
    m_avatar->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 50px; }")
                                .arg(AppTheme::cssColor(AppTheme::primaryColor)));
    column->addWidget(m_avatar, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    m_fullName = textLabel(QString(), AppTypography::headlineSmall().font(), textDark, identity);
    m_fullName->setObjectName(QStringLiteral("profileFullName"));
    m_username = textLabel(QString(), AppTypography::bodyMedium().font(), textGrey, identity);
    m_username->setObjectName(QStringLiteral("profileUsername"));
    m_email = textLabel(QString(), AppTypography::bodyMedium().font(), textGrey, identity);
    m_email->setObjectName(QStringLiteral("profileEmail"));
    for (QLabel *label : {m_fullName, m_username, m_email}) {
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
    return identity;
}

QWidget *ProfileScreen::_buildActionsCard()
{
    QFrame *actions = card(QStringLiteral("actionsCard"), nullptr);
    auto *column = new QVBoxLayout(actions);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(0);
    column->addWidget(new ActionRow(QStringLiteral("changePasswordRow"), QStringLiteral("lock"),
                                    tr("Change Password"), true, [this] { _pushChangePassword(); }, actions));
    auto *line = new QFrame(actions);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::cssColor(divider)));
    column->addWidget(line);
    column->addWidget(new ActionRow(QStringLiteral("logoutRow"), QStringLiteral("logout"), tr("Logout"), false,
                                    [this] { _logout(); }, actions));
    return actions;
}

void ProfileScreen::_onAuthChanged()
{
    const std::optional<UserModel> user = m_auth.state().user();
    // With no user in the session, the avatar shows "US" and the name shows "User".
    m_avatar->setText(user ? user->initials() : QStringLiteral("US"));
    const QString fullName = user ? user->fullName() : tr("User");
    m_fullName->setText(fullName);
    // The @username line appears only when it differs from the displayed name. For example, full
    // name "Ada Lovelace" with username "ada" shows "@ada", while a full name equal to "ada" hides
    // the line.
    const bool showUsername = user && fullName != user->username;
    m_username->setText(showUsername ? QStringLiteral("@") + user->username : QString());
    m_username->setVisible(showUsername);
    // An empty line keeps the card's height without an address.
    m_email->setText(user && !user->email.isEmpty() ? user->email : QStringLiteral(" "));
}

void ProfileScreen::_pushChangePassword()
{
    if (AppRouter *router = AppRouter::of(this))
        router->push(QStringLiteral("/more/profile/change-password"));
}

QCoro::Task<> ProfileScreen::_logout()
{
    // Sign-out is awaited, and the screen may be destroyed before it resumes.
    QPointer<ProfileScreen> self(this);
    try {
        co_await m_auth.logout();
    } catch (...) {
        // The sign-out's own failures are its business; the screen leaves all the same.
    }
    // If the screen is gone, the coroutine returns without touching members or looking up the
    // router.
    if (!self)
        co_return;
    if (AppRouter *router = AppRouter::of(this))
        router->go(QStringLiteral("/login"));
}
