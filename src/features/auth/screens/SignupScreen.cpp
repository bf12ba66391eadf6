/*
 * Builds the sign-up form inside a scroll area whose page centres one column, and drives it from
 * three sources: field edits, the session state of the AuthNotifier, and the location flow. Edits
 * revalidate every field. Submitting validates them all, awaits registerAccount and, if a user is
 * then signed in and a position was captured, sends that position. Capturing walks a permission
 * path through the location platform and service, asking with dialogs, and every path ends in
 * _finishCapture, which redraws the LocationBox from m_position, m_capturing and m_locationStatus.
 * The position sits behind a shared_ptr so that a submit still running after the screen is
 * destroyed can read it.
 */
#include "features/auth/screens/SignupScreen.h"

#include "core/routing/AppRouter.h"
#include "core/services/LocationPlatform.h"
#include "core/services/LocationService.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Validators.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/DesktopPrimaryButton.h"
#include "core/widgets/DesktopTextField.h"
#include "core/widgets/HoverTextButton.h"
#include "core/widgets/NoticeBox.h"
#include "core/widgets/PasswordToggle.h"
#include "core/widgets/WidgetKit.h"
#include "features/auth/providers/AuthProviders.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace WidgetKit;

namespace signup_detail {

namespace {

constexpr QColor page = AppColors::slate50;
constexpr QColor textDark = AppColors::slate900;
constexpr QColor textGrey = AppColors::slate500;
constexpr QColor boxGrey = AppColors::slate100;
constexpr QColor boxGreyBorder = AppColors::slate200;
// Upper bound on the column's width; the stretches on either side take any space beyond this.
constexpr int columnWidth = 560;

// A name field's rule: required and at most 50 characters, both after trimming.
std::function<std::optional<QString>(const QString &)> nameRule(const QString &what)
{
    // The label word is captured by value, so the rule keeps working after nameRule returns; it
    // yields an error text, or nullopt when the input is valid.
    return [what](const QString &text) -> std::optional<QString> {
        // Trimming first means "   " counts as empty and outer spaces do not count toward the
        // limit: "  Ann  " is checked as "Ann", 3 characters.
        const QString name = text.trimmed();
        if (name.isEmpty())
            return QObject::tr("%1 name is required").arg(what);
        if (name.size() > 50)
            return QObject::tr("%1 name must not exceed 50 characters").arg(what);
        return std::nullopt;
    };
}

// A dialog asking one question with a "no" and a "yes" button.
AppDialog *questionDialog(QWidget *context, const QString &title, const QString &icon, const QString &text,
                          const QString &no, const QString &yes)
{
    // The width is fixed at 440, and the message label is parented to the dialog's panel rather
    // than to the caller.
    auto *dialog = new AppDialog(context, {.title = title, .icon = icon, .width = 440});
    auto *message = textLabel(text, AppTypography::bodyMedium().font(), textGrey, dialog->panel());
    message->setObjectName(QStringLiteral("dialogMessage"));
    message->setWordWrap(true);
    dialog->body()->addWidget(message);
    // Answer codes are 0 for the "no" button and 1 for the primary "yes" button; callers treat
    // only 1 as yes, so any other way of closing counts as no.
    dialog->addAction(no, 0);
    dialog->addAction(yes, 1, ButtonVariant::primary);
    return dialog;
}

} // namespace

// The coordinates are written only after a successful fix; the box treats the position as captured
// only when both are set.
struct CapturedPosition
{
    std::optional<double> latitude;
    std::optional<double> longitude;
};

// The optional position of the shop: what is captured, and the button that
// captures it (a spinner while it runs).
class LocationBox : public QFrame
{
public:
    // Lays out an icon, a title, a spinner and the capture button in one row, with a detail line
    // below indented by 32 px so it sits under the title (22 px icon plus 10 px spacing). Texts,
    // colours and visibility stay unset until showState is called.
    LocationBox(std::function<void()> onCapture, QWidget *parent) : QFrame(parent)
    {
        setObjectName(QStringLiteral("locationBox"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(14, 10, 10, 10);
        column->setSpacing(4);
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        m_icon = new QLabel(this);
        m_icon->setFixedSize(22, 22);
        row->addWidget(m_icon);
        m_title = textLabel(QString(), poppins(14, 500), textGrey, this);
        m_title->setObjectName(QStringLiteral("locationTitle"));
        row->addWidget(m_title, 1);
        m_spinner = new BusySpinner(20, AppTheme::primaryColor, 2.5, this);
        row->addWidget(m_spinner);
        m_capture = new QToolButton(this);
        m_capture->setObjectName(QStringLiteral("captureLocationButton"));
        m_capture->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_capture->setCursor(Qt::PointingHandCursor);
        m_capture->setFocusPolicy(Qt::NoFocus);
        m_capture->setFont(poppins(13, 600));
        m_capture->setIconSize(QSize(18, 18));
        m_capture->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 8px; padding: 4px 8px; "
                                                "background: transparent; color: %1; }"
                                                "QToolButton:hover { background: %2; }")
                                     .arg(AppTheme::cssColor(AppTheme::primaryColor),
                                          AppTheme::cssColor(withAlpha(AppTheme::primaryColor, 0.1))));
        // The callback is moved into the connection, so the box keeps it for as long as the button
        // lives.
        connect(m_capture, &QToolButton::clicked, this, [onCapture = std::move(onCapture)] { onCapture(); });
        row->addWidget(m_capture);
        column->addLayout(row);
        m_detail = textLabel(QString(), poppins(12, 400), textGrey, this);
        m_detail->setObjectName(QStringLiteral("locationDetail"));
        m_detail->setContentsMargins(32, 0, 0, 0);
        m_detail->setWordWrap(true);
        column->addWidget(m_detail);
    }

    // Redraws everything from its three inputs, so it can be called after any change without
    // tracking what changed.
    void showState(const CapturedPosition &position, bool capturing, const std::optional<QString> &status)
    {
        // A position with only one coordinate still counts as not captured.
        const bool captured = position.latitude && position.longitude;
        const QColor accent = captured ? AppTheme::successColor : AppTheme::primaryColor;
        setStyleSheet(QStringLiteral("QFrame#locationBox { background: %1; border: 1px solid %2; border-radius: 12px; }")
                          .arg(AppTheme::cssColor(captured ? withAlpha(AppTheme::successColor, 0.06) : boxGrey),
                               AppTheme::cssColor(captured ? withAlpha(AppTheme::successColor, 0.3) : boxGreyBorder)));
        m_icon->setPixmap(AppIcons::pixmap(captured ? QStringLiteral("check_circle") : QStringLiteral("location_on"),
                                           accent, 22, IconStyle::filled, devicePixelRatioF()));
        m_title->setText(captured ? QObject::tr("Shop location captured")
                                  : QObject::tr("Capture shop location (optional)"));
        setTextColor(m_title, captured ? AppTheme::successColor : textGrey);
        // While capturing, the spinner replaces the button, so no second capture can start until
        // _finishCapture clears the flag and redraws.
        m_spinner->setVisible(capturing);
        m_capture->setVisible(!capturing);
        m_capture->setText(captured ? QObject::tr("Recapture") : QObject::tr("Capture GPS"));
        m_capture->setIcon(AppIcons::icon(captured ? QStringLiteral("refresh") : QStringLiteral("gps_fixed"),
                                          AppTheme::primaryColor));
        // The coordinates once captured; before that the status message.
        const std::optional<QString> detail =
            captured ? std::optional(QString::number(*position.latitude, 'f', 5) + QStringLiteral(", ")
                                     + QString::number(*position.longitude, 'f', 5))
                     : status;
        // With neither coordinates nor a status the detail line is hidden rather than left blank.
        // Coordinates get five decimals, so 0.3476 shows as "0.34760". Because a capture wins over
        // the status, a failed recapture keeps showing the old coordinates and not its message.
        m_detail->setText(detail.value_or(QString()));
        m_detail->setVisible(detail.has_value());
    }

private:
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    BusySpinner *m_spinner = nullptr;
    QToolButton *m_capture = nullptr;
    QLabel *m_detail = nullptr;
};

// The centred column: never squeezed, so a column taller than the window
// scrolls; its wrapped texts make its height depend on its width.
class FormColumn : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Holding the minimum height at the layout's height for the current width stops the scroll
    // area from squeezing the column; the page grows instead and the scroll bar appears.
    bool event(QEvent *event) override
    {
        // Both events are needed: a layout request follows content changes such as the error box
        // appearing, and a resize changes the width and with it how tall the wrapped texts become.
        if ((event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) && layout())
            setMinimumHeight(layout()->totalHeightForWidth(width()));
        return QWidget::event(event);
    }
};

} // namespace signup_detail

using namespace signup_detail;

// m_auth comes from the container and the platform is its shared instance; the service and the
// position are created here as shared objects so coroutines can hold their own copies.
SignupScreen::SignupScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_auth(container.read(authProvider)), m_platform(LocationPlatform::instance()),
      m_locationService(std::make_shared<LocationService>(m_platform)),
      m_position(std::make_shared<CapturedPosition>())
{
    setObjectName(QStringLiteral("signupScreen"));
    AppTypography::loadFonts();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, signup_detail::page);
    setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Back in the bar goes to the sign-in route, the same as the link under the button.
    layout->addWidget(new AppBar({.onBack = [this] { _goToLogin(); }, .transparent = true}, this));
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("signupScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea#signupScroll, QWidget#signupPage { background: %1; }")
                              .arg(AppTheme::cssColor(signup_detail::page)));
    auto *pageWidget = new QWidget;
    pageWidget->setObjectName(QStringLiteral("signupPage"));
    auto *centring = new QHBoxLayout(pageWidget);
    centring->setContentsMargins(24, 8, 24, 32);
    centring->addStretch(1);
    // Stretch 100 against 1 on each side gives the column nearly all spare width until it reaches
    // its 560 px maximum; after that the two stretches split the rest evenly. For a 1000 px page,
    // 952 px remain inside the 24 px margins, the column takes 560 and each side gets 196.
    centring->addWidget(_buildForm(), 100, Qt::AlignTop);
    centring->addStretch(1);
    scroll->setWidget(pageWidget);
    layout->addWidget(scroll, 1);

    // Connected only after _buildForm, because _onAuthChanged touches the button and error box
    // that it creates; the direct call shows the current state without waiting for a change.
    connect(&m_auth, &ProviderHolder::changed, this, [this] { _onAuthChanged(); });
    _onAuthChanged();
    // The box starts with empty texts, so it needs one draw before any capture.
    m_locationBox->showState(*m_position, m_capturing, m_locationStatus);
    // An error left from another screen is not shown on arrival.
    QTimer::singleShot(0, this, [this] { m_auth.clearError(); });
}

SignupScreen::~SignupScreen() = default;

QWidget *SignupScreen::_buildForm()
{
    // A FormColumn, so its minimum height follows its wrapped content.
    auto *column = new FormColumn;
    column->setObjectName(QStringLiteral("signupColumn"));
    column->setMaximumWidth(columnWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *title = textLabel(tr("Create Account"), poppins(30, 700), textDark, column);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addSpacing(6);
    auto *subtitle = textLabel(tr("Sign up to get started with Tesoka POS"), poppins(15, 400), textGrey, column);
    subtitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(subtitle);
    layout->addSpacing(28);

    // Every field shares one change handler.
    const auto onChanged = [this] { _onFieldChanged(); };
    // Builds a field parented to the column and fills in the shared change handler, so each call
    // below only sets what differs.
    const auto field = [&](DesktopTextFieldOptions options) {
        options.onChanged = onChanged;
        auto *created = new DesktopTextField(std::move(options), column);
        return created;
    };
    // Enter moves on to the next field; in the last one it submits.
    const auto focusOn = [](DesktopTextField *const &next) {
        // The inner lambda reaches the member pointer through the reference, not a copy: when a
        // field is built, the next field does not exist yet and its member is still null, but by
        // the time Enter is pressed the member has been assigned.
        return [&next] { next->lineEdit()->setFocus(Qt::TabFocusReason); };
    };

    // Enter here jumps over the location box straight to the username field.
    m_shopUsername = field({.objectName = QStringLiteral("shopUsername"), .label = tr("Shop Username"),
                            .hint = tr("My Coffee Shop"), .icon = QStringLiteral("storefront"), .maxLength = 30,
                            .onSubmitted = focusOn(m_username),
                            .validator = [](const QString &t) { return Validators::shopUsername(t); }});
    m_locationBox = new LocationBox([this] { _captureLocation(); }, column);
    m_username = field({.objectName = QStringLiteral("username"), .label = tr("Username"),
                        .hint = tr("Choose a username"), .icon = QStringLiteral("person"), .maxLength = 30,
                        .onSubmitted = focusOn(m_email),
                        .validator = [](const QString &t) { return Validators::username(t); }});
    m_email = field({.objectName = QStringLiteral("email"), .label = tr("Email"), .hint = tr("you@example.com"),
                     .icon = QStringLiteral("mail"), .maxLength = 254, .inputHints = Qt::ImhEmailCharactersOnly,
                     .onSubmitted = focusOn(m_firstName),
                     .validator = [](const QString &t) { return Validators::email(t); }});
    m_firstName = field({.objectName = QStringLiteral("firstName"), .label = tr("First Name"),
                         .hint = tr("Your first name"), .icon = QStringLiteral("badge"), .maxLength = 50,
                         .onSubmitted = focusOn(m_lastName), .validator = nameRule(tr("First"))});
    m_lastName = field({.objectName = QStringLiteral("lastName"), .label = tr("Last Name"),
                        .hint = tr("Your last name"), .icon = QStringLiteral("badge"), .maxLength = 50,
                        .onSubmitted = focusOn(m_phoneNumber), .validator = nameRule(tr("Last"))});
    m_phoneNumber = field({.objectName = QStringLiteral("phoneNumber"), .label = tr("Phone Number"),
                           .hint = tr("+256 700 123 456"), .icon = QStringLiteral("phone"),
                           .inputHints = Qt::ImhDialableCharactersOnly, .onSubmitted = focusOn(m_password),
                           .validator = [](const QString &t) { return Validators::phoneNumber(t); }});
    // Each toggle flips only its own field; the two states are kept apart in m_passwordShown and
    // m_confirmationShown.
    m_passwordToggle = new PasswordToggle([this] { _togglePassword(); });
    m_password = field({.objectName = QStringLiteral("password"), .label = tr("Password"),
                        .hint = tr("At least 6 characters and one number"), .icon = QStringLiteral("lock"),
                        .obscure = true, .trailing = m_passwordToggle, .onSubmitted = focusOn(m_confirmPassword),
                        .validator = [](const QString &t) { return Validators::password(t); }});
    m_confirmationToggle = new PasswordToggle([this] { _toggleConfirmation(); });
    m_confirmationToggle->setObjectName(QStringLiteral("confirmationToggle"));
    // The last field submits on Enter instead of moving focus on.
    m_confirmPassword = field({.objectName = QStringLiteral("confirmPassword"), .label = tr("Confirm Password"),
                               .hint = tr("Re-enter your password"), .icon = QStringLiteral("lock"),
                               .obscure = true, .trailing = m_confirmationToggle,
                               .onSubmitted = [this] { _handleSignup(); },
                               .validator = [this](const QString &t) -> std::optional<QString> {
                                   if (t.isEmpty())
                                       return tr("Please confirm your password");
                                   // Compared with the password's raw, untrimmed text, which is
                                   // also what _handleSignup sends. Editing the password alone
                                   // rechecks this too, because the shared change handler
                                   // validates every field.
                                   if (t != m_password->text())
                                       return tr("Passwords do not match");
                                   return std::nullopt;
                               }});

    layout->addWidget(m_shopUsername);
    layout->addSpacing(4);
    layout->addWidget(m_locationBox);
    layout->addSpacing(16);
    // Each account field is followed by 8 px; the shop username gets 4 px before the location box
    // and 16 px after it.
    for (DesktopTextField *next :
         {m_username, m_email, m_firstName, m_lastName, m_phoneNumber, m_password, m_confirmPassword}) {
        layout->addWidget(next);
        layout->addSpacing(8);
    }

    m_errorBox = new NoticeBox({.objectName = QStringLiteral("signupError"), .icon = QStringLiteral("error_outline"),
                                .iconColor = AppTheme::errorColor, .textColor = AppTheme::errorColor,
                                .fill = withAlpha(AppTheme::errorColor, 0.1),
                                .border = withAlpha(AppTheme::errorColor, 0.3)},
                               QString(), column);
    // Hidden until _onAuthChanged finds an error message.
    m_errorBox->hide();
    layout->addWidget(m_errorBox);
    layout->addSpacing(16);

    // The button and Enter in the last field both go to _handleSignup, which ignores calls while a
    // request is loading.
    m_button = new DesktopPrimaryButton(tr("Create Account"), [this] { _handleSignup(); }, column);
    m_button->setObjectName(QStringLiteral("createAccountButton"));
    layout->addWidget(m_button);
    layout->addSpacing(20);

    auto *signInRow = new QHBoxLayout;
    signInRow->setSpacing(0);
    signInRow->addStretch(1);
    signInRow->addWidget(textLabel(tr("Already have an account? "), poppins(14, 400), textGrey, column));
    auto *signIn = new HoverTextButton(tr("Sign In"), [this] { _goToLogin(); }, column);
    signIn->setObjectName(QStringLiteral("signInLink"));
    signInRow->addWidget(signIn);
    signInRow->addStretch(1);
    layout->addLayout(signInRow);
    return column;
}

// Runs on every change of the notifier and once from the constructor.
void SignupScreen::_onAuthChanged()
{
    const AuthState state = m_auth.state();
    m_button->setLoading(state.isLoading());
    const auto message = state.errorMessage();
    if (message)
        m_errorBox->setMessage(*message);
    // With no message the old text is left in place and the box is only hidden.
    m_errorBox->setVisible(message.has_value());
}

// From the first change on, every change checks every field.
void SignupScreen::_onFieldChanged()
{
    m_validateOnChange = true;
    _validateForm();
}

bool SignupScreen::_validateForm()
{
    bool valid = true;
    for (DesktopTextField *field : {m_shopUsername, m_username, m_email, m_firstName, m_lastName, m_phoneNumber,
                                    m_password, m_confirmPassword})
        valid = field->validate() && valid;
    return valid;
}

QCoro::Task<> SignupScreen::_handleSignup()
{
    // A second submit while a request is running is dropped.
    if (m_auth.state().isLoading())
        co_return;
    if (!_validateForm())
        co_return;
    // The notifier and the captured position outlive the screen, which the
    // route table replaces once the session is signed in.
    AuthNotifier &auth = m_auth;
    // Copying the shared_ptr keeps the position alive across the await even if the screen and its
    // member are destroyed meanwhile.
    const auto position = m_position;
    // The password is sent as typed; every other value is trimmed.
    co_await auth.registerAccount(m_shopUsername->text().trimmed(), m_username->text().trimmed(),
                                  m_email->text().trimmed(), m_firstName->text().trimmed(),
                                  m_lastName->text().trimmed(), m_password->text(), m_phoneNumber->text().trimmed());
    // The position is sent only if registration left a signed-in user and both coordinates were
    // captured; otherwise the account stays without one.
    if (!auth.state().user() || !position->latitude || !position->longitude)
        co_return;
    try {
        // Goes through the local auth reference rather than m_auth, since this can run after the
        // screen is gone.
        co_await auth.updateShopLocation(*position->latitude, *position->longitude);
    } catch (...) {
        // The account is registered; the position can be sent later.
    }
}

// A permanent refusal offers the settings page, a plain refusal asks whether to allow, then the
// service checks its own permissions and fetches a position. Each await is followed by a check of
// self, because the screen may be destroyed while a dialog or a fix is pending.
QCoro::Task<> SignupScreen::_captureLocation()
{
    QPointer<SignupScreen> self(this);
    // Local copies keep the platform and service alive for the whole coroutine, whatever happens
    // to the screen.
    const auto platform = m_platform;
    const auto service = m_locationService;
    // Clearing the status and showing the spinner first means an old message never stays beside a
    // running capture.
    m_capturing = true;
    m_locationStatus.reset();
    m_locationBox->showState(*m_position, m_capturing, m_locationStatus);
    try {
        const LocationPermission permission = co_await platform->checkPermission();
        if (!self)
            co_return;
        if (permission == LocationPermission::deniedForever) {
            // Opening settings does not resume the capture: this path always ends with the denied
            // message, so the user must press capture again afterwards.
            if (co_await _confirmOpenSettings() && self)
                co_await platform->openAppSettings();
            if (self)
                _finishCapture(tr("Location permission denied. Enable in Settings."));
            co_return;
        }
        // If the user agrees, the flow falls through to the service's permission check; if not, it
        // stops with the skipped message.
        if (permission == LocationPermission::denied) {
            const bool allowed = co_await _confirmAllowLocation();
            if (!self)
                co_return;
            if (!allowed) {
                _finishCapture(tr("Location skipped. You can add it later."));
                co_return;
            }
        }
        const bool permitted = co_await service->checkPermissions();
        if (!self)
            co_return;
        if (!permitted) {
            _finishCapture(tr("Location permission denied. Tap to retry."));
            co_return;
        }
        // An empty result, as distinct from an exception, gets its own retry message.
        const auto position = co_await service->getCurrentPosition();
        if (!self)
            co_return;
        if (!position) {
            _finishCapture(tr("Could not get location. Try again."));
            co_return;
        }
        // The shared position changes only here, so a failed attempt keeps an earlier capture.
        m_position->latitude = position->latitude;
        m_position->longitude = position->longitude;
        _finishCapture(std::nullopt);
    } catch (...) {
        // Any exception from the platform, the service or a dialog ends the capture with a message
        // instead of leaving the spinner running, unless the screen is already gone.
        if (self)
            _finishCapture(tr("Location error. You can add it later."));
    }
}

QCoro::Task<bool> SignupScreen::_confirmOpenSettings()
{
    AppDialog *dialog = questionDialog(
        this, tr("Location Permission Required"), QStringLiteral("location_off"),
        tr("Location access has been permanently denied. Please enable it in Settings to set up your shop "
           "location for accurate regional pricing."),
        tr("Cancel"), tr("Open Settings"));
    dialog->open();
    // True only for answer 1, the "Open Settings" button.
    co_return co_await dialog->answer() == 1;
}

QCoro::Task<bool> SignupScreen::_confirmAllowLocation()
{
    AppDialog *dialog = questionDialog(
        this, tr("Allow Location Access"), QStringLiteral("location_on"),
        tr("Tesoka POS uses your location to determine your region for accurate pricing and to set up your shop. "
           "Your location is only used during registration."),
        tr("Not Now"), tr("Allow"));
    dialog->open();
    // True only for "Allow"; "Not Now" or any other answer gives false.
    co_return co_await dialog->answer() == 1;
}

// The single exit of every capture path: it stops the spinner, stores the message (nullopt on
// success) and redraws the box.
void SignupScreen::_finishCapture(std::optional<QString> statusMessage)
{
    m_capturing = false;
    m_locationStatus = std::move(statusMessage);
    m_locationBox->showState(*m_position, m_capturing, m_locationStatus);
}

// Flips the echo mode between plain and masked and keeps the toggle's look in step.
void SignupScreen::_togglePassword()
{
    m_passwordShown = !m_passwordShown;
    m_passwordToggle->setShown(m_passwordShown);
    m_password->lineEdit()->setEchoMode(m_passwordShown ? QLineEdit::Normal : QLineEdit::Password);
}

void SignupScreen::_toggleConfirmation()
{
    m_confirmationShown = !m_confirmationShown;
    m_confirmationToggle->setShown(m_confirmationShown);
    m_confirmPassword->lineEdit()->setEchoMode(m_confirmationShown ? QLineEdit::Normal : QLineEdit::Password);
}

void SignupScreen::_goToLogin()
{
    // If no router is found for this widget, nothing happens.
    if (AppRouter *router = AppRouter::of(this))
        router->go(QStringLiteral("/login"));
}
