/*
 * Lists the shop's stock movements as cards fetched from /stock-movements/. _loadMovements runs at
 * construction and from the refresh action. Each run bumps a generation counter so that only the
 * latest reply is applied. _showState hands the loading flag and the current movements to
 * FetchedListBody, which asks _buildCard for each card. A fixed table of known movement types
 * supplies each type's label and whether it counts as incoming.
 */
#include "features/inventory/screens/StockMovementHistoryScreen.h"

#include "core/services/ApiClientProvider.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Exceptions.h"
#include "core/utils/IsoDateTime.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/WidgetKit.h"
#include "features/inventory/screens/BackOfficeListParts.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace backoffice_detail;

namespace {

constexpr QColor incomingGreen = AppColors::systemGreen;
constexpr QColor outgoingRed = AppColors::systemRed;
constexpr QColor titleColor = AppColors::coolGray900;
constexpr QColor detailColor = AppColors::coolGray500;
constexpr int notesWidth = 360;

struct MovementType
{
    const char *type;
    const char *label;
    bool incoming;
};

// A linear lookup. Types not in the table show their raw text and count as outgoing.
constexpr MovementType movementTypes[] = {
    {"in", "Stock In", true},
    {"purchase", "Purchase", true},
    {"adjustment_in", "Adjustment (In)", true},
    {"out", "Stock Out", false},
    {"sale", "Sale", false},
    {"adjustment_out", "Adjustment (Out)", false},
    {"transfer", "Transfer", false},
    {"return", "Return", false},
};

const MovementType *knownType(const QString &movementType)
{
    for (const auto &known : movementTypes) {
        // The match is exact and case-sensitive, so "Sale" is not "sale".
        if (movementType == QLatin1String(known.type))
            return &known;
    }
    return nullptr;
}

// The reply's movements; anything but an array of objects is malformed.
QList<Json> movementsOf(const Json &body)
{
    // One malformed element rejects the whole reply, even when the other elements are valid.
    if (!body.is_array())
        throw FormatException(QStringLiteral("Stock movements are not a list"));
    QList<Json> movements;
    for (const Json &movement : body) {
        if (!movement.is_object())
            throw FormatException(QStringLiteral("A stock movement is not an object"));
        movements.append(movement);
    }
    return movements;
}

// "MMM dd, yyyy" of the date as written: UTC for a time with a zone, the
// time's own date without one. Empty when the text is no date-time.
QString movementDate(const Json &movement)
{
    // A missing or unparsable created_at gives an empty string, and the card then has no date
    // line.
    const auto createdAt = json::optString(movement, "created_at");
    const auto time = createdAt ? IsoDateTime::tryParse(*createdAt) : std::nullopt;
    if (!time)
        return {};
    // A fixed English (US) locale keeps the month abbreviation the same whatever the system
    // language.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(time->date(), QStringLiteral("MMM dd, yyyy"));
}

} // namespace

StockMovementHistoryScreen::StockMovementHistoryScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_page = new ListPage(tr("Stock Movement History"), this);
    m_page->addAppBarAction(QStringLiteral("refresh"), tr("Refresh"), [this] { _loadMovements(); });
    layout->addWidget(m_page);

    m_body = new FetchedListBody(tr("No stock movements"), m_page);
    m_page->setBody(m_body);

    // The first fetch starts here; later fetches come from the refresh action.
    _loadMovements();
}

QString StockMovementHistoryScreen::movementLabel(const QString &movementType)
{
    const MovementType *known = knownType(movementType);
    // For example "sale" gives "Sale", while an unlisted "damaged" is shown as "damaged".
    return known ? QString::fromLatin1(known->label) : movementType;
}

bool StockMovementHistoryScreen::isIncoming(const QString &movementType)
{
    const MovementType *known = knownType(movementType);
    // Unknown types are false, so they get the red minus badge.
    return known && known->incoming;
}

QCoro::Task<> StockMovementHistoryScreen::_loadMovements()
{
    QPointer self(this);
    // Any earlier load still in flight now has a stale generation and will discard its result.
    const quint64 generation = ++m_loadGeneration;
    m_loading = true;
    // The loading state is shown while m_movements still holds the previous load's items.
    _showState();
    ApiClient &client = m_container.read(apiClientProvider);
    try {
        const ApiResponse response = co_await client.get(QStringLiteral("/stock-movements/"));
        // Parsing happens before the staleness check, so a malformed reply goes to the catch
        // block.
        QList<Json> movements = movementsOf(response.data);
        // Stale replies, and replies for a destroyed screen, are dropped without touching the
        // screen.
        if (!self || generation != m_loadGeneration)
            co_return;
        m_movements = std::move(movements);
        m_loading = false;
        _showState();
    } catch (...) {
        // The message is taken while the exception is current, before the screen check and any
        // further suspension.
        const QString message = getErrorMessage(std::current_exception());
        if (!self || generation != m_loadGeneration)
            co_return;
        // On failure the earlier movements are kept, and the error only appears as a snack bar.
        m_loading = false;
        _showState();
        SnackBar::showMessage(this, message);
    }
}

void StockMovementHistoryScreen::_showState()
{
    m_body->show(m_loading, m_movements, [this](const Json &item) { return _buildCard(item); });
}

QWidget *StockMovementHistoryScreen::_buildCard(const Json &movement)
{
    const QString type = json::stringOr(movement, "movement_type");
    const bool incoming = isIncoming(type);
    const QColor color = incoming ? incomingGreen : outgoingRed;
    QColor tint = color;
    // The badge background is the same green or red at 10% opacity.
    tint.setAlphaF(0.1f);
    auto *badge = new CircleBadge({.icon = incoming ? QStringLiteral("add") : QStringLiteral("remove"),
                                   .foreground = color,
                                   .background = tint});
    badge->setObjectName(QStringLiteral("movementBadge"));

    QLabel *notes = nullptr;
    // The notes label exists only when notes is a string; otherwise the card is built without it.
    if (const auto text = json::optString(movement, "notes")) {
        notes = WidgetKit::plainLabel(*text);
        notes->setObjectName(QStringLiteral("movementNotes"));
        notes->setTextFormat(Qt::PlainText);
        notes->setWordWrap(true);
        notes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont font = AppTypography::bodySmall().font();
        font.setPixelSize(12);
        notes->setFont(font);
        // One line up to a third of a wide card, wrapping beyond it.
        notes->setFixedWidth(qMin(QFontMetrics(font).horizontalAdvance(*text) + 4, notesWidth));
        notes->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(detailColor)));
    }

    auto *card = new ListCard(badge, notes);
    card->setObjectName(QStringLiteral("movementCard"));
    card->addText(json::optString(movement, "product_name").value_or(tr("Unknown")),
                  AppTypography::bodyLarge().withWeight(600).font(), titleColor, QStringLiteral("movementTitle"));
    // The quantity is shown from whatever JSON the field holds. A missing type reads "Unknown".
    card->addText(json::displayText(json::member(movement, "quantity")) + QStringLiteral(" units - ")
                      + (type.isEmpty() ? tr("Unknown") : movementLabel(type)),
                  AppTypography::bodyMedium().font(), detailColor, QStringLiteral("movementDetail"));
    const QString date = movementDate(movement);
    // The date line is left out when the date could not be read.
    if (!date.isEmpty())
        card->addText(date, AppTypography::bodySmall().font(), detailColor, QStringLiteral("movementDate"));
    return card;
}
