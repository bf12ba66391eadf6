/*
 * Loads one customer by id into an edit form and sends the changes back. The constructor stacks a
 * progress page over the form and starts _loadCustomer. That fills the fields, keeps the loaded
 * customer in m_loaded and only then enables saving; _submitForm does nothing while m_loaded is
 * empty. A successful update is written into the shared customer list, and customerProvider for
 * the id is invalidated before the screen leaves. A write kept by the offline queue also leaves.
 * Every await is followed by a QPointer check, because the screen can be closed while a request
 * runs.
 */
#include "features/customers/screens/AddEditCustomerScreen.h"

#include "core/state/ProviderContainer.h"
#include "core/utils/ErrorMessages.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/KeptWrite.h"
#include "core/widgets/ProgressIndicator.h"
#include "core/widgets/SnackBar.h"
#include "features/customers/screens/CustomerFormFields.h"
#include "features/customers/screens/CustomerScreenParts.h"
#include "features/shared/providers/CustomerProviders.h"

#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

AddEditCustomerScreen::AddEditCustomerScreen(QString id, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_id(std::move(id)), m_container(container)
{
    setObjectName(QStringLiteral("editCustomerScreen"));
    auto *body = new QWidget;
    m_pages = new QStackedLayout(body);
    m_progress = ProgressIndicator::centred(body);
    m_fields = new CustomerFormFields({.label = QStringLiteral("Update Customer"),
                                       .busyLabel = QStringLiteral("Updating Customer..."),
                                       .icon = QStringLiteral("save")},
                                      [this] { _submitForm(); }, body);
    m_fields->setSaveEnabled(false);
    m_pages->addWidget(m_progress);
    m_pages->addWidget(m_fields);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AdaptiveScaffold(customer_screens::appBar(QStringLiteral("Edit Customer"), this).bar, body));
    _loadCustomer();
}

void AddEditCustomerScreen::_showForm()
{
    m_isLoading = false;
    m_pages->setCurrentWidget(m_fields);
}

QCoro::Task<> AddEditCustomerScreen::_loadCustomer()
{
    m_isLoading = true;
    m_pages->setCurrentWidget(m_progress);
    // The screen can be destroyed while getCustomer runs; self is then null, and nothing below
    // touches the widget.
    QPointer self(this);
    try {
        CustomerService &service = m_container.read(customerServiceProvider);
        const QString id = m_id;
        CustomerModel customer = co_await service.getCustomer(id);
        if (!self)
            co_return;
        m_fields->fill(customer);
        // Kept as the baseline that requestBody compares the fields against when saving.
        m_loaded = std::move(customer);
        m_fields->setSaveEnabled(true);
        _showForm();
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        // The form shows after a failure too, but with saving disabled and m_loaded empty, so
        // pressing save does nothing.
        _showForm();
        SnackBar::error(this, QStringLiteral("Error loading customer: ") + getErrorMessage(error));
    }
}

QCoro::Task<> AddEditCustomerScreen::_submitForm()
{
    // A customer nobody saw is never overwritten.
    if (!m_loaded || m_fields->isSaving() || !m_fields->validate())
        co_return;
    m_fields->setSaving(true);
    QPointer self(this);
    // Copied to locals so that the list update and the invalidation after the await still run if
    // the screen was closed meanwhile.
    ProviderContainer &container = m_container;
    const QString id = m_id;
    Json body = m_fields->requestBody(m_loaded);
    try {
        const CustomerModel customer =
            co_await container.read(customerServiceProvider).updateCustomer(id, std::move(body));
        container.read(customerListProvider).updateCustomer(customer);
        container.invalidate(customerProvider, id);
        if (!self)
            co_return;
        SnackBar::success(this, customer.name + QStringLiteral(" updated successfully"));
        customer_screens::leave(this);
        // Leaving can destroy the screen, so self is checked again before the form is touched at
        // the end.
        if (!self)
            co_return;
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        if (KeptWrite::showIfKept(this, error)) {
            customer_screens::leave(this); // sent later: the form is done
            if (!self)
                co_return;
        } else {
            SnackBar::error(this, QStringLiteral("Failed to update customer: ") + getErrorMessage(error));
        }
    }
    // Reached after a shown error, or after leaving when the widget still exists; the form becomes
    // pressable again.
    m_fields->setSaving(false);
}
