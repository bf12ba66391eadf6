#pragma once

#include "core/utils/Json.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppDialog;
class CustomButton;
class ProviderContainer;
class QStackedWidget;

namespace backoffice_detail {
class CardList;
class FetchedListBody;
class ListPage;
} // namespace backoffice_detail

// The shop's units of measure, fetched and kept by the screen as the
// backend sends them; added, edited and deleted through the shared client.
// Every change reloads the list and invalidates unitsProvider.
class UnitsManagementScreen : public QWidget
{
    Q_OBJECT
public:
    explicit UnitsManagementScreen(ProviderContainer &container, QWidget *parent = nullptr);

    const QList<Json> &units() const { return m_units; }
    bool isLoading() const { return m_loading; }

private:
    QCoro::Task<> _loadUnits();
    void _showState();
    QWidget *_buildCard(const Json &unit);
    void _showUnitDialog(std::optional<Json> unit);
    QCoro::Task<> _saveUnit(QPointer<AppDialog> dialog, QPointer<CustomButton> saveButton, std::optional<Json> unit,
                            Json body);
    QCoro::Task<> _deleteUnit(Json unit);

    ProviderContainer &m_container;
    QList<Json> m_units;
    bool m_loading = false;
    quint64 m_loadGeneration = 0;
    backoffice_detail::ListPage *m_page = nullptr;
    backoffice_detail::FetchedListBody *m_body = nullptr;
};
