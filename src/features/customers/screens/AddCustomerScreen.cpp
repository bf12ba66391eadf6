/*
 * A screen that creates a customer from CustomerFormFields and leaves on success. A submit is
 * ignored while saving or when validation fails; otherwise it sends the form's body with a create
 * key. The returned customer is added to the list provider and a success message is shown. On
 * failure the key is marked failed; the screen then leaves if the write is kept for later, or else
 * shows the error and stays.
 */
#include "features/customers/screens/AddCustomerScreen.h"

#include "core/state/ProviderContainer.h"
#include "core/utils/Exceptions.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/SnackBar.h"
#include "features/customers/screens/CustomerFormFields.h"
#include "features/customers/screens/CustomerScreenParts.h"
#include "features/shared/services/CustomerFailure.h"
#include "features/shared/providers/CustomerProviders.h"

#include <QPointer>
#include <QVBoxLayout>

AddCustomerScreen::AddCustomerScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("addCustomerScreen"));
    m_fields = new CustomerFormFields({.label = QStringLiteral("Create Customer"),
                                       .busyLabel = QStringLiteral("Creating Customer..."),
                                       .icon = QStringLiteral("person_add")},
                                      [this] { _submitForm(); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        new AdaptiveScaffold(customer_screens::appBar(QStringLiteral("Add Customer"), this).bar, m_fields));
}

QCoro::Task<> AddCustomerScreen::_submitForm()
{
    if (m_fields->isSaving() || !m_fields->validate())
        co_return;
    m_fields->setSaving(true);
    // Tells the steps after the await whether the screen was destroyed during the request.
    QPointer self(this);
    ProviderContainer &container = m_container;
    Json body = m_fields->requestBody();
    // Reused after an unclear failure, so a second submit cannot create the customer twice.
    const QString key = m_createKey.key();
    try {
        const CustomerModel customer =
            co_await container.read(customerServiceProvider).createCustomer(std::move(body), key);
        // Added before the self check, so the list gains the customer even if the screen closed
        // during the request.
        container.read(customerListProvider).addCustomer(customer);
        if (!self)
            co_return;
        m_createKey.succeeded();
        SnackBar::success(this, customer.name + QStringLiteral(" created successfully"));
        customer_screens::leave(this);
        // The screen may be gone after leaving, so self is checked again before m_fields is
        // touched.
        if (!self)
            co_return;
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        // The key learns the failure's cause, which decides whether the next submit reuses it.
        m_createKey.failed(CustomerFailure::causeOf(std::current_exception()));
        if (KeptWrite::showIfKept(this, error)) {
            customer_screens::leave(this); // sent later: the form is done
            if (!self)
                co_return;
        } else {
            SnackBar::error(this, QStringLiteral("Failed to create customer: ") + errorText(error));
        }
    }
    // Reached after an error shown on screen, or after a leave that kept the screen alive, so the
    // form is usable again.
    m_fields->setSaving(false);
}
