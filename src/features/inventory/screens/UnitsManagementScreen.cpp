/*
 * Shows the shop's units of measure as a card list fetched from "/units/" and lets the user add,
 * edit and delete them. The constructor builds a ListPage around a FetchedListBody and starts
 * _loadUnits, which raises the loading flag, fetches, stores the array in m_units and redraws
 * through _showState. Each card's menu opens _showUnitDialog or runs _deleteUnit, and the dialog's
 * save button runs _saveUnit, which sends a PUT to the unit's own path or a POST for a new unit,
 * then closes the dialog, reloads and invalidates unitsProvider. m_loadGeneration lets only the
 * newest load write back, and QPointer checks stop any work once the screen or dialog is gone.
 */
#include "features/inventory/screens/UnitsManagementScreen.h"

#include "core/services/ApiClientProvider.h"
#include "core/services/ApiPath.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Exceptions.h"
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/SnackBar.h"
#include "features/inventory/screens/BackOfficeListParts.h"
#include "features/shared/providers/CatalogueProviders.h"

#include <QStackedWidget>
#include <QVBoxLayout>

using namespace backoffice_detail;

namespace {

constexpr QColor titleColor = AppColors::coolGray900;
constexpr QColor descriptionColor = AppColors::coolGray500;
constexpr QColor avatarFill = AppColors::systemOrange12;
constexpr QColor menuText = AppColors::coolGray700;

// The unit's "id" as text, passed through ApiPath::segment and placed between "/units/" and a
// trailing slash; an id of 7 gives "/units/" + ApiPath::segment("7") + "/".
QString unitPath(const Json &unit)
{
    return QStringLiteral("/units/") + ApiPath::segment(json::displayText(json::member(unit, "id"))) + QLatin1Char('/');
}

// The member's text; empty when absent or null.
QString textOf(const Json &unit, const char *key)
{
    const Json &value = json::member(unit, key);
    return value.is_null() ? QString() : json::displayText(value);
}

// Anything but a JSON array throws FormatException, which _loadUnits catches like a failed request
// and shows as a message; an array is copied element by element.
QList<Json> unitsOf(const Json &body)
{
    if (!body.is_array())
        throw FormatException(QStringLiteral("Units are not a list"));
    return QList<Json>(body.begin(), body.end());
}

// The dialog counts as open only while it still exists and has not finished, so a save that
// returns after the user cancelled leaves it alone.
bool isDialogOpen(const QPointer<AppDialog> &dialog)
{
    return dialog && !dialog->isFinished();
}

} // namespace

UnitsManagementScreen::UnitsManagementScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_page = new ListPage(tr("Units Management"), this);
    // std::nullopt puts the dialog into add mode.
    m_page->setFloatingButton(QStringLiteral("add"), tr("Add Unit"), [this] { _showUnitDialog(std::nullopt); });
    layout->addWidget(m_page);

    m_body = new FetchedListBody(tr("No units"), m_page);
    m_page->setBody(m_body);

    // The returned task is not awaited; the coroutine runs to its first co_await here and resumes
    // on its own when the reply arrives.
    _loadUnits();
}

QCoro::Task<> UnitsManagementScreen::_loadUnits()
{
    QPointer self(this);
    // Each load takes a new number. If loads 1 and 2 overlap and load 1 answers last, 1 !=
    // m_loadGeneration (2), so its list is dropped.
    const quint64 generation = ++m_loadGeneration;
    m_loading = true;
    _showState();
    ApiClient &client = m_container.read(apiClientProvider);
    try {
        const ApiResponse response = co_await client.get(QStringLiteral("/units/"));
        // The reply is parsed before the generation check, so a malformed reply lands in the
        // catch, which makes the same check.
        QList<Json> units = unitsOf(response.data);
        if (!self || generation != m_loadGeneration)
            co_return;
        m_units = std::move(units);
        m_loading = false;
        _showState();
    } catch (...) {
        // The message is taken while the exception is current. On failure the previous m_units is
        // kept and shown again.
        const QString message = getErrorMessage(std::current_exception());
        if (!self || generation != m_loadGeneration)
            co_return;
        m_loading = false;
        _showState();
        SnackBar::showMessage(this, message);
    }
}

void UnitsManagementScreen::_showState()
{
    // The body receives the flag, the current list and a builder for each card; what it draws for
    // loading or for an empty list is decided by FetchedListBody.
    m_body->show(m_loading, m_units, [this](const Json &item) { return _buildCard(item); });
}

QWidget *UnitsManagementScreen::_buildCard(const Json &unit)
{
    const QString symbol = textOf(unit, "symbol");
    // A missing, null or empty symbol shows "?" in the avatar.
    auto *avatar = new CircleBadge({.text = symbol.isEmpty() ? QStringLiteral("?") : symbol,
                                    .foreground = AppTheme::primaryColor,
                                    .background = avatarFill});
    avatar->setObjectName(QStringLiteral("unitAvatar"));
    auto *menu = new RowMenuButton;
    // Both actions capture a copy of the unit, so they act on the values the card was built from,
    // even after a reload replaces m_units.
    menu->addEntry(tr("Edit"), QString(), menuText, [this, unit] { _showUnitDialog(unit); });
    menu->addEntry(tr("Delete"), QString(), AppTheme::errorColor, [this, unit] { _deleteUnit(unit); });

    auto *card = new ListCard(avatar, menu);
    card->setObjectName(QStringLiteral("unitCard"));
    card->addText(textOf(unit, "name"), AppTypography::bodyLarge().withWeight(600).font(), titleColor,
                  QStringLiteral("unitName"));
    card->addText(textOf(unit, "description"), AppTypography::bodyMedium().font(), descriptionColor,
                  QStringLiteral("unitDescription"));
    return card;
}

void UnitsManagementScreen::_showUnitDialog(std::optional<Json> unit)
{
    // With a unit the fields are prefilled, and missing or null members become empty text.
    const bool editing = unit.has_value();
    auto *dialog = new AppDialog(this, {.title = editing ? tr("Edit Unit") : tr("Add Unit"), .width = 440});
    auto *name = new CustomInput({.label = tr("Name (e.g., Kilogram)")});
    auto *symbol = new CustomInput({.label = tr("Symbol (e.g., kg)")});
    auto *description = new CustomInput({.label = tr("Description"), .inputType = InputType::multiline, .maxLines = 2});
    if (editing) {
        name->setText(textOf(*unit, "name"));
        symbol->setText(textOf(*unit, "symbol"));
        description->setText(textOf(*unit, "description"));
    }
    for (CustomInput *field : {name, symbol, description})
        dialog->body()->addWidget(field);
    dialog->addAction(tr("Cancel"), AppDialog::noAnswer);
    // Held as a QPointer so that _saveUnit sees null once the dialog has been deleted.
    QPointer<AppDialog> guard(dialog);
    // The button is created without an action and given one afterwards, because the handler
    // captures the button itself to drive its loading state.
    auto *save = dialog->addAction(editing ? tr("Update") : tr("Add"), std::function<void()>(), ButtonVariant::primary);
    // Each press builds a fresh body from the fields' current text, always with "is_active" true.
    save->setOnPressed([this, guard, save, unit, name, symbol, description] {
        // Sent as typed: the backend decides what it accepts.
        Json body = {{"name", json::toStd(name->text())},
                     {"symbol", json::toStd(symbol->text())},
                     {"description", json::toStd(description->text())},
                     {"is_active", true}};
        _saveUnit(guard, save, unit, std::move(body));
    });
    dialog->open();
    name->editor()->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> UnitsManagementScreen::_saveUnit(QPointer<AppDialog> dialog, QPointer<CustomButton> saveButton,
                                               std::optional<Json> unit, Json body)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    // The client and the container are taken before the await. The container is still used after
    // it, and only once the self check has passed.
    ApiClient &client = container.read(apiClientProvider);
    saveButton->setLoading(true);
    try {
        if (unit)
            co_await client.put(unitPath(*unit), std::move(body));
        else
            co_await client.post(QStringLiteral("/units/"), std::move(body));
        // When the screen is gone or the dialog was closed during the request, nothing follows: no
        // reload, no invalidation and no message, although the write may have succeeded.
        if (!self || !isDialogOpen(dialog))
            co_return;
        // The dialog is closed first, then the screen's own list reloads and unitsProvider is
        // invalidated for its other readers.
        dialog->done(1);
        _loadUnits();
        container.invalidate(unitsProvider);
        SnackBar::showMessage(this, unit ? tr("Unit updated") : tr("Unit added"));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self || !isDialogOpen(dialog))
            co_return;
        // When showIfKept returns true, no error message is shown. Otherwise the button is
        // re-enabled, and the dialog stays open with the typed values so the user can retry.
        if (KeptWrite::showIfKept(this, error)) {
            dialog->done(1); // sent later: the dialog is done
            co_return;
        }
        if (saveButton)
            saveButton->setLoading(false);
        SnackBar::showMessage(this, getErrorMessage(error));
    }
}

// Deletes as soon as it is called, with no confirmation and no loading state on the list.
QCoro::Task<> UnitsManagementScreen::_deleteUnit(Json unit)
{
    QPointer self(this);
    ProviderContainer &container = m_container;
    try {
        co_await container.read(apiClientProvider).del(unitPath(unit));
        // The invalidation runs even if the screen is gone, while the reload needs the screen. A
        // failure shows a message only when the screen exists and showIfKept returns false.
        container.invalidate(unitsProvider);
        if (self)
            _loadUnits();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self && !KeptWrite::showIfKept(this, error))
            SnackBar::showMessage(this, getErrorMessage(error));
    }
}
