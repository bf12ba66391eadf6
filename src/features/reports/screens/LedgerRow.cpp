/*
 * Draws one ledger line: the constructor builds the fixed widgets once (a tinted icon box, two
 * elided text lines, and a right column with the amount above a badge), all left empty. setEntry
 * fills every widget from an Entry and keeps a copy, so the same row can be rebound to another
 * entry. heightForWidth reports a fixed height for any width.
 */
#include "features/reports/screens/LedgerRow.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/WidgetKit.h"
#include "features/reports/screens/ReportScreenParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace WidgetKit;

namespace {

// The fixed height that heightForWidth returns, whatever the width.
constexpr int rowHeight = 72;

} // namespace

LedgerRow::LedgerRow(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("ledgerRow"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#ledgerRow { background: white; border: 1px solid %1; border-radius: 12px; }")
                      .arg(AppTheme::cssColor(AppColors::border)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 16, 12);
    row->setSpacing(12);
    // The icon is a fixed 44 px square so that titles line up across rows whatever icon they show.
    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("ledgerIcon"));
    m_icon->setFixedSize(44, 44);
    m_icon->setAlignment(Qt::AlignCenter);
    row->addWidget(m_icon);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new report_parts::ElidedLabel(AppTypography::bodyMedium().withWeight(600).font(), AppColors::textPrimary,
                                            this);
    m_title->setObjectName(QStringLiteral("ledgerTitle"));
    texts->addWidget(m_title);
    m_subtitle = new report_parts::ElidedLabel(AppTypography::bodySmall().font(), AppColors::textSecondary, this);
    m_subtitle->setObjectName(QStringLiteral("ledgerSubtitle"));
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(4);
    m_amount = textLabel({}, AppTypography::bodyMedium().withWeight(700).font(), AppColors::textPrimary, this);
    m_amount->setObjectName(QStringLiteral("ledgerAmount"));
    right->addWidget(m_amount, 0, Qt::AlignRight);
    // Starts with neutral grey colours; setEntry restyles it in the entry's colour.
    m_badge = report_parts::badge({}, AppColors::grey100, AppColors::textSecondary, this);
    right->addWidget(m_badge, 0, Qt::AlignRight);
    row->addLayout(right);
}

// Each call replaces everything the row shows, including the colours, so no state is carried over
// from an earlier entry.
void LedgerRow::setEntry(const Entry &entry)
{
    m_entry = entry;
    // The box background is the entry colour at 12% alpha, matching the badge's background tint
    // below.
    m_icon->setStyleSheet(QStringLiteral("background: %1; border: none; border-radius: 10px;")
                              .arg(AppTheme::cssColor(withAlpha(entry.color, 0.12))));
    // The pixmap is rendered at 22 px for this widget's device pixel ratio, so it is drawn for the
    // screen the row is on.
    m_icon->setPixmap(AppIcons::pixmap(entry.icon, entry.color, 22, IconStyle::outlined, devicePixelRatioF()));
    m_title->setText(entry.title);
    m_subtitle->setText(entry.subtitle);
    m_amount->setText(entry.amount);
    // The amount is drawn in the entry's colour, not in the primary text colour set in the
    // constructor.
    setTextColor(m_amount, entry.color);
    m_badge->setText(entry.badge);
    m_badge->setStyleSheet(QStringLiteral("#badge { background: %1; color: %2; border-radius: 8px; padding: 2px 8px; }")
                               .arg(AppTheme::cssColor(withAlpha(entry.color, 0.12)), AppTheme::cssColor(entry.color)));
    // An empty badge string hides the badge, leaving the amount alone in the right column.
    m_badge->setVisible(!entry.badge.isEmpty());
}

// The width argument is ignored.
int LedgerRow::heightForWidth(int) const
{
    return rowHeight;
}
