/*
 * Builds the "Settings" page: a scrolling two-column layout of white section cards for business
 * information, device and notification switches, and build details. The business card is filled by
 * _showBusinessInformation, which reruns on every change of the auth notifier and replaces its
 * rows each time. The four switches are built first, checked, then set from the preferences store
 * by _loadPreferences; only a user's click writes a value back, through the _savePreference
 * coroutine, which is not awaited. The layout of the business rows is captured while its card is
 * built, so it exists before the first _showBusinessInformation call.
 */
#include "features/more/screens/DesktopSettingsScreen.h"

#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/BuildInfo.h"
#include "core/utils/Exceptions.h"
#include "core/utils/UncaughtErrors.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/ToggleSwitch.h"
#include "core/widgets/WidgetKit.h"
#include "features/auth/providers/AuthProviders.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// Each of these strings is both the QSettings key of a preference and the object name of its
// switch.
const QString hapticFeedback = QStringLiteral("haptic_feedback");
const QString soundEffects = QStringLiteral("sound_effects");
const QString lowStockAlerts = QStringLiteral("notif_low_stock");
const QString saleNotifications = QStringLiteral("notif_sales");

// The object name "infoValue" is what infoValue looks for inside a tile.
QLabel *infoValueLabel(const QString &text)
{
    auto *label = WidgetKit::textLabel(text, AppTypography::bodyLarge().withWeight(600).font(), AppColors::textPrimary);
    label->setObjectName(QStringLiteral("infoValue"));
    return label;
}

// Used for the non-user states of the business card, in place of the info tiles.
QWidget *centredText(const QString &text)
{
    auto *label = WidgetKit::textLabel(text, AppTypography::bodyMedium().font(), AppColors::textSecondary);
    label->setObjectName(QStringLiteral("authText"));
    return label;
}

// A key never written counts as on.
bool storedOrOn(QSettings &preferences, const QString &key)
{
    // QSettings::value returns an invalid QVariant for a key that was never written, which is how
    // the unwritten case is told apart from a stored false.
    const QVariant value = preferences.value(key);
    return value.isValid() ? value.toBool() : true;
}

} // namespace

// Built once on first call; _loadPreferences walks it, so each key here must have a switch in
// m_switches by then.
const QStringList &DesktopSettingsScreen::preferenceKeys()
{
    static const QStringList keys{hapticFeedback, soundEffects, lowStockAlerts, saleNotifications};
    return keys;
}

// A null preferences pointer falls back to a default-constructed QSettings, owned by this screen
// through the shared pointer.
DesktopSettingsScreen::DesktopSettingsScreen(ProviderContainer &container, std::shared_ptr<QSettings> preferences,
                                             QWidget *parent)
    : QWidget(parent), m_auth(container.read(authProvider)),
      m_preferences(preferences ? std::move(preferences) : std::make_shared<QSettings>())
{
    setObjectName(QStringLiteral("desktopSettingsScreen"));
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(32, 28, 32, 32);
    column->setSpacing(8);
    column->addWidget(WidgetKit::textLabel(tr("Settings"), AppTypography::headlineMedium().withWeight(700).font(),
                                           AppColors::textPrimary));
    column->addWidget(WidgetKit::textLabel(tr("Manage your app preferences and configurations"),
                                           AppTypography::bodyMedium().font(), AppColors::textSecondary));
    column->addSpacing(16);

    auto *columns = new QHBoxLayout;
    columns->setSpacing(24);
    auto *left = new QVBoxLayout;
    left->setSpacing(24);
    // Built with no rows; the out-parameter stores its body layout in m_businessRows so
    // _showBusinessInformation can fill and refill it.
    left->addWidget(_buildSectionCard(tr("Business Information"), {}, &m_businessRows));
    left->addWidget(_buildSectionCard(
        tr("Device & Hardware"),
        {_buildSwitchTile(QStringLiteral("vibration"), tr("Haptic Feedback"), tr("Vibrate on button press"), hapticFeedback),
         _buildSwitchTile(QStringLiteral("volume_up"), tr("Sound Effects"), tr("Play sounds for actions"), soundEffects)}));
    left->addStretch();
    auto *right = new QVBoxLayout;
    right->setSpacing(24);
    right->addWidget(_buildSectionCard(
        tr("Notifications"),
        {_buildSwitchTile(QStringLiteral("inventory"), tr("Low Stock Alerts"), tr("Notify when products run low"),
                          lowStockAlerts),
         _buildSwitchTile(QStringLiteral("point_of_sale"), tr("Sale Notifications"), tr("Notify on new sales"),
                          saleNotifications)}));
    // An empty commit string shows "..." as the build number instead of a blank value.
    const QString commit = BuildInfo::commit();
    right->addWidget(_buildSectionCard(
        tr("About"), {_buildInfoTile(QStringLiteral("info"), tr("App Version"), BuildInfo::version()),
                      _buildInfoTile(QStringLiteral("tag"), tr("Build Number"), commit.isEmpty() ? QStringLiteral("...") : commit)}));
    right->addStretch();
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    column->addLayout(columns);
    column->addStretch();

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    // The page itself does not fill its background, so the viewport's Window colour is what shows
    // behind the cards.
    QPalette background = scroll->viewport()->palette();
    background.setColor(QPalette::Window, AppTheme::pageBackground);
    scroll->viewport()->setPalette(background);
    page->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // Every auth change rebuilds the business rows, so the store name and user follow sign-in,
    // sign-out and errors.
    connect(&m_auth, &ProviderHolder::changed, this, &DesktopSettingsScreen::_showBusinessInformation);
    _showBusinessInformation();
    // Runs after every switch tile exists; setChecked here does not emit clicked, so loading never
    // writes back to the store.
    _loadPreferences();
}

// Card layout: title, a 1-pixel divider, then the rows in their own layout; rowsLayout, when
// given, receives that inner layout, not the card's outer one.
QWidget *DesktopSettingsScreen::_buildSectionCard(const QString &title, const QList<QWidget *> &rows,
                                                  QVBoxLayout **rowsLayout)
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("sectionCard"));
    // The #sectionCard selector limits the white background and border to the card frame, so child
    // widgets do not inherit the border.
    card->setStyleSheet(QStringLiteral("#sectionCard { background: white; border: 1px solid %1; border-radius: 16px; }")
                            .arg(AppTheme::cssColor(AppColors::border)));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    auto *heading = WidgetKit::textLabel(title, AppTypography::titleMedium().withWeight(600).font(), AppColors::textPrimary);
    heading->setObjectName(QStringLiteral("sectionTitle"));
    column->addWidget(heading);
    auto *divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppTheme::cssColor(AppColors::divider)));
    column->addWidget(divider);
    auto *body = new QVBoxLayout;
    body->setSpacing(12);
    for (QWidget *row : rows)
        body->addWidget(row);
    column->addLayout(body);
    if (rowsLayout)
        *rowsLayout = body;
    return card;
}

// The toggle's object name is the preference key, and it is registered in m_switches under that
// key for preferenceSwitch and _loadPreferences.
QWidget *DesktopSettingsScreen::_buildSwitchTile(const QString &icon, const QString &title, const QString &subtitle,
                                                 const QString &key)
{
    auto *tile = new QWidget;
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(14);
    row->addWidget(WidgetKit::iconLabel(icon, AppColors::primary, 24, IconStyle::outlined));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(WidgetKit::textLabel(title, AppTypography::bodyLarge().withWeight(500).font(), AppColors::textPrimary));
    texts->addWidget(WidgetKit::textLabel(subtitle, AppTypography::bodySmall().font(), AppColors::textSecondary));
    row->addLayout(texts, 1);
    auto *toggle = new ToggleSwitch(AppColors::primary);
    toggle->setObjectName(key);
    toggle->setCheckable(true);
    // Checked is only the state before _loadPreferences; it matches the default of an unwritten
    // key.
    toggle->setChecked(true);
    // clicked fires on user interaction only, so each click writes its new state once; the
    // returned task is not awaited, so a save error does not reach this handler.
    connect(toggle, &QAbstractButton::clicked, this, [this, key](bool on) { runUnawaited(_savePreference(key, on)); });
    m_switches.insert(key, toggle);
    row->addWidget(toggle);
    return tile;
}

// The title is kept as a dynamic property so infoValue can find the tile by its visible title.
QWidget *DesktopSettingsScreen::_buildInfoTile(const QString &icon, const QString &title, const QString &value)
{
    auto *tile = new QWidget;
    tile->setObjectName(QStringLiteral("infoTile"));
    tile->setProperty("title", title);
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(14);
    row->addWidget(WidgetKit::iconLabel(icon, AppColors::primary, 24, IconStyle::outlined));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(WidgetKit::textLabel(title, AppTypography::bodySmall().font(), AppColors::textSecondary));
    texts->addWidget(infoValueLabel(value));
    row->addLayout(texts, 1);
    return tile;
}

// Searches all descendants named "infoTile" and returns the first whose title matches; a title
// with no tile gives an empty string.
QString DesktopSettingsScreen::infoValue(const QString &title) const
{
    for (const QWidget *tile : findChildren<QWidget *>(QStringLiteral("infoTile"))) {
        if (tile->property("title").toString() == title)
            return tile->findChild<QLabel *>(QStringLiteral("infoValue"))->text();
    }
    return {};
}

// Deletes the current rows and their widgets, then builds the rows for the present auth state.
void DesktopSettingsScreen::_showBusinessInformation()
{
    // takeAt(0) returns null once the layout is empty, which ends the loop; the widget and the
    // layout item are deleted separately.
    while (QLayoutItem *item = m_businessRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AuthState &state = m_auth.state();
    // The first two states in when's order both show a spinner; the signed-in state shows the shop
    // name, the username and the role.
    QList<QWidget *> rows = state.when(
        [] { return QList<QWidget *>{new BusySpinner(28, AppColors::primary)}; },
        [] { return QList<QWidget *>{new BusySpinner(28, AppColors::primary)}; },
        [this](const UserModel &user, const ShopModel &shop, const QString &, const std::optional<QString> &) {
            return QList<QWidget *>{_buildInfoTile(QStringLiteral("store"), tr("Store Name"), shop.name),
                                    _buildInfoTile(QStringLiteral("person"), tr("Admin"), user.username),
                                    _buildInfoTile(QStringLiteral("badge"), tr("User Role"), user.role)};
        },
        [] { return QList<QWidget *>{centredText(tr("Not authenticated"))}; },
        [](const QString &) { return QList<QWidget *>{centredText(tr("Error"))}; });
    for (QWidget *row : rows)
        m_businessRows->addWidget(row);
}

// Sets every switch from the store, using on for any key never written.
void DesktopSettingsScreen::_loadPreferences()
{
    for (const QString &key : preferenceKeys())
        m_switches.value(key)->setChecked(storedOrOn(*m_preferences, key));
}

// Writes one preference, flushes it with sync and checks the status, so a failed write surfaces as
// an AppException from the task.
QCoro::Task<> DesktopSettingsScreen::_savePreference(QString key, bool value)
{
    // The local copy keeps the settings object alive for the body of the coroutine regardless of
    // the screen's member.
    std::shared_ptr<QSettings> preferences = m_preferences;
    preferences->setValue(key, value);
    preferences->sync();
    if (preferences->status() != QSettings::NoError)
        throw AppException(QStringLiteral("Could not save the preference ") + key);
    co_return;
}
