#pragma once

#include "core/services/RetryKey.h"

#include <QCoroTask>
#include <QWidget>

class CustomerFormFields;
class ProviderContainer;

// The form that creates a customer: "Create Customer" sends the fields with
// CustomerService::createCustomer, puts the saved customer first in the
// shared list and goes back. A write the offline queue kept goes back too,
// adding nothing to the list. A press after an unknown outcome sends the
// same create again (RetryKey), so the backend makes the customer once.
class AddCustomerScreen : public QWidget
{
    Q_OBJECT
public:
    explicit AddCustomerScreen(ProviderContainer &container, QWidget *parent = nullptr);

    CustomerFormFields *fields() const { return m_fields; }

private:
    QCoro::Task<> _submitForm();

    ProviderContainer &m_container;
    CustomerFormFields *m_fields = nullptr;
    RetryKey m_createKey;
};
