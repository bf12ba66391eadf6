/*
 * Builds the small widgets and texts that the stock-transfer screens share. The status badge and
 * the card are frames styled through object-name selectors. Dates are formatted in one fixed
 * English (US) locale. Messages go to a snack bar, and a failed write is handed first to
 * KeptWrite, which handles writes the offline queue kept; only otherwise does it show the caller's
 * prefix followed by getErrorMessage's text.
 */
#include "features/stock_transfers/screens/StockTransferScreenParts.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/WidgetKit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>

namespace transfer_detail {

namespace {

QString formatted(const QDateTime &time, const QString &pattern)
{
    // A fixed locale makes month names read the same whatever the system locale is; for example,
    // the pattern "MMM dd, yyyy" yields "Jun 01, 2025".
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(time, pattern);
}

} // namespace

QFrame *statusBadge(TransferStatus status)
{
    auto *badge = new QFrame;
    badge->setObjectName(QStringLiteral("statusBadge"));
    // The selector names the frame's own object name, so the background and radius apply to the
    // badge itself and are not inherited by the label inside it.
    badge->setStyleSheet(QStringLiteral("QFrame#statusBadge { background: %1; border-radius: 6px; }")
                             .arg(AppTheme::cssColor(TransferStatuses::backgroundColor(status))));
    auto *row = new QHBoxLayout(badge);
    // The margins give the text 8 px of tint left and right and 4 px above and below.
    row->setContentsMargins(8, 4, 8, 4);
    QLabel *label = WidgetKit::textLabel(TransferStatuses::label(status),
                                         AppTypography::labelSmall().withWeight(600).font(),
                                         TransferStatuses::textColor(status), badge);
    label->setObjectName(QStringLiteral("statusLabel"));
    row->addWidget(label);
    // A fixed size policy keeps the badge at its text's width instead of letting a layout stretch
    // it across the row.
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return badge;
}

QFrame *card(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("card"));
    // As with the badge, the "card" selector keeps the white background and border off the card's
    // child widgets.
    frame->setStyleSheet(QStringLiteral("QFrame#card { background: white; border: 1px solid %1; border-radius: 12px; }")
                             .arg(AppTheme::cssColor(AppColors::grey200)));
    return frame;
}

QString cardDate(const QDateTime &time)
{
    return formatted(time, QStringLiteral("MMM dd, yyyy"));
}

QString detailDateTime(const QDateTime &time)
{
    return formatted(time, QStringLiteral("MMM dd, yyyy HH:mm"));
}

void showMessage(QWidget *screen, const QString &text)
{
    SnackBar::showMessage(screen, text, std::nullopt, SnackBar::defaultDurationMs);
}

bool showWriteFailure(QWidget *screen, const QString &prefix, std::exception_ptr error)
{
    // When KeptWrite has already shown the kept text, no second message follows, and true tells
    // the caller the write was kept rather than refused.
    if (KeptWrite::showIfKept(screen, error))
        return true;
    showMessage(screen, prefix + getErrorMessage(error));
    return false;
}

} // namespace transfer_detail
