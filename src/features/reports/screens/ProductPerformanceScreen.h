#pragma once

#include "features/reports/models/ProductPerformanceModel.h"
#include "features/reports/models/ReportFilters.h"
#include "features/reports/screens/ReportScreenParts.h"

#include <QCoroTask>
#include <QDateTime>
#include <QWidget>

class AppBar;
class ProviderContainer;
class QLabel;
class QMenu;
class ReportValueBody;

// The products sold in a range ranked by revenue, quantity or profit: the
// five best and, past five products, the five weakest. Sorting is done on
// screen from the cached report; only a new range fetches.
class ProductPerformanceScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ProductPerformanceScreen(ProviderContainer &container, QWidget *parent = nullptr);

    ReportFilters key() const;
    QString sortKey() const { return m_sortKey; }
    void setSortKey(const QString &key);
    QMenu *sortMenu() const { return m_sortMenu; }
    QString rangeText() const;
    QString caption() const;
    AppBar *appBar() const { return m_appBar; }
    ReportValueBody *body() const { return m_body; }
    // The product cards of a section ("Top Performers", "Needs Attention") as
    // "#rank name", in order.
    QStringList sectionCards(const QString &section) const;

    // The range bar's action.
    QCoro::Task<> pickRange();

    // The products sorted by the key, highest first; equal values keep their order.
    static QList<reports::ProductPerformanceItem> sorted(QList<reports::ProductPerformanceItem> products,
                                                         const QString &key);

private:
    void _render();
    void _invalidate();
    QWidget *_buildReport(const reports::ProductPerformanceModel &report);
    QWidget *_buildSection(const QString &icon, const QString &title, const QList<std::pair<int, reports::ProductPerformanceItem>> &ranked,
                           const QColor &rankColor, QWidget *parent);

    ProviderContainer &m_container;
    QDateTime m_start;
    QDateTime m_end;
    QString m_sortKey = QStringLiteral("revenue");

    AppBar *m_appBar = nullptr;
    QMenu *m_sortMenu = nullptr;
    QLabel *m_rangeText = nullptr;
    QLabel *m_caption = nullptr;
    ReportValueBody *m_body = nullptr;
    report_parts::ReportWatch m_watch;
};
