#pragma once

#include "features/shared/models/CustomerModel.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class CustomerFormFields;
class ProviderContainer;
class QStackedLayout;

// The form that changes a customer: loads it once, then "Update Customer"
// sends the changed fields with CustomerService::updateCustomer, replaces the
// customer in the shared list, fetches customerProvider of the id afresh and
// goes back. A field emptied since loading is saved cleared. Until the
// customer has loaded nothing can be saved; after a failed load, leaving and
// opening the form again tries again.
class AddEditCustomerScreen : public QWidget
{
    Q_OBJECT
public:
    AddEditCustomerScreen(QString id, ProviderContainer &container, QWidget *parent = nullptr);

    QString id() const { return m_id; }
    CustomerFormFields *fields() const { return m_fields; }
    bool isLoading() const { return m_isLoading; }

private:
    QCoro::Task<> _loadCustomer();
    QCoro::Task<> _submitForm();
    void _showForm();

    QString m_id;
    ProviderContainer &m_container;
    QStackedLayout *m_pages = nullptr;
    QWidget *m_progress = nullptr;
    CustomerFormFields *m_fields = nullptr;
    std::optional<CustomerModel> m_loaded;
    bool m_isLoading = false;
};
