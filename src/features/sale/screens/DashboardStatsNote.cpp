/*
 * A grey label saying the figures are unavailable offline. It starts hidden, and follow shows it
 * only while the stats are flagged unavailable. figure and unknownFigure let the dashboard print a
 * dash in place of each figure when none is known.
 */
#include "features/sale/screens/DashboardStatsNote.h"

#include "core/theme/AppColors.h"
#include "core/widgets/WidgetKit.h"
#include "features/sale/models/DashboardStats.h"

DashboardStatsNote::DashboardStatsNote(QWidget *parent) : QLabel(tr("Figures unavailable offline"), parent)
{
    setObjectName(QStringLiteral("dashboardStatsNote"));
    setTextFormat(Qt::PlainText);
    setFont(WidgetKit::poppins(13, 400));
    WidgetKit::setTextColor(this, AppColors::systemGray);
    hide();
}

void DashboardStatsNote::follow(const DashboardStats &stats)
{
    setVisible(stats.unavailable);
}

QString DashboardStatsNote::figure(const DashboardStats &stats, const QString &text)
{
    return stats.figuresKnown() ? text : unknownFigure();
}

QString DashboardStatsNote::unknownFigure()
{
    return QStringLiteral("—");
}
