/*
 * Maps each TransferStatus to its wire value, translated label and badge colours, and maps wire
 * text back to a status. Every switch lets pending fall through to the return after it, so
 * pending's result is also what any value the cases miss gets. fromValue depends on all() and
 * value() agreeing.
 */
#include "features/stock_transfers/models/TransferStatus.h"

#include "core/theme/AppColors.h"

#include <QObject>

namespace TransferStatuses {

const QList<TransferStatus> &all()
{
    // Built once on first call and returned by reference; its order is the order fromValue scans
    // in.
    static const QList<TransferStatus> statuses{TransferStatus::pending, TransferStatus::inProgress,
                                                TransferStatus::completed, TransferStatus::cancelled};
    return statuses;
}

QString value(TransferStatus status)
{
    switch (status) {
    case TransferStatus::inProgress: return QStringLiteral("in_progress");
    case TransferStatus::completed: return QStringLiteral("completed");
    case TransferStatus::cancelled: return QStringLiteral("cancelled");
    case TransferStatus::pending: break;
    }
    return QStringLiteral("pending");
}

QString label(TransferStatus status)
{
    switch (status) {
    case TransferStatus::inProgress: return QObject::tr("In Progress");
    case TransferStatus::completed: return QObject::tr("Completed");
    case TransferStatus::cancelled: return QObject::tr("Cancelled");
    case TransferStatus::pending: break;
    }
    return QObject::tr("Pending");
}

QColor textColor(TransferStatus status)
{
    switch (status) {
    case TransferStatus::inProgress: return AppColors::systemBlue;
    case TransferStatus::completed: return AppColors::systemGreen;
    case TransferStatus::cancelled: return AppColors::systemRed;
    case TransferStatus::pending: break;
    }
    return AppColors::systemYellow;
}

QColor backgroundColor(TransferStatus status)
{
    switch (status) {
    case TransferStatus::inProgress: return AppColors::blue50;
    case TransferStatus::completed: return AppColors::green50;
    case TransferStatus::cancelled: return AppColors::red50;
    case TransferStatus::pending: break;
    }
    return AppColors::systemYellowTint;
}

// A linear scan of the four statuses with exact, case-sensitive matching, so "Completed" gives
// pending.
TransferStatus fromValue(const QString &text)
{
    for (TransferStatus status : all()) {
        if (value(status) == text)
            return status;
    }
    return TransferStatus::pending;
}

// Completed and cancelled are final; only the two other states count as open.
bool isOpen(TransferStatus status)
{
    return status == TransferStatus::pending || status == TransferStatus::inProgress;
}

} // namespace TransferStatuses
