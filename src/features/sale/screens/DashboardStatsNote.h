#pragma once

#include <QLabel>

struct DashboardStats;

// The grey line under the day's figures while none could be fetched: the
// figures then stay as last read since sign-in, or show a dash.
class DashboardStatsNote : public QLabel
{
    Q_OBJECT
public:
    explicit DashboardStatsNote(QWidget *parent = nullptr);

    // Shown only while the figures held are not current.
    void follow(const DashboardStats &stats);

    // The text of one figure, or a dash when no figures are known.
    static QString figure(const DashboardStats &stats, const QString &text);
    // What a figure that could not be had shows.
    static QString unknownFigure();
};
