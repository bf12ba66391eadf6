#pragma once

#include "core/utils/Json.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class ProviderContainer;
class QStackedWidget;

namespace backoffice_detail {
class CardList;
class FetchedListBody;
class ListPage;
} // namespace backoffice_detail

// The shop's stock movements in the order the backend sends them. The
// screen fetches and keeps the list itself.
class StockMovementHistoryScreen : public QWidget
{
    Q_OBJECT
public:
    explicit StockMovementHistoryScreen(ProviderContainer &container, QWidget *parent = nullptr);

    const QList<Json> &movements() const { return m_movements; }
    bool isLoading() const { return m_loading; }

    // "Stock In" for "in"; the type itself when it is not a known one.
    static QString movementLabel(const QString &movementType);
    // True for the types that bring stock in.
    static bool isIncoming(const QString &movementType);

private:
    QCoro::Task<> _loadMovements();
    void _showState();
    QWidget *_buildCard(const Json &movement);

    ProviderContainer &m_container;
    QList<Json> m_movements;
    bool m_loading = false;
    quint64 m_loadGeneration = 0;
    backoffice_detail::ListPage *m_page = nullptr;
    backoffice_detail::FetchedListBody *m_body = nullptr;
};
