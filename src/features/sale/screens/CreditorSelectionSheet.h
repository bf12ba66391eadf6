#pragma once

#include "features/shared/models/CustomerModel.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class CustomButton;
class CustomInput;
class CustomerService;

class ModalOverlay;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class BusySpinner;

// The credit sale's customer: a sheet listing the shop's active customers
// (the first 100) with a search by name or phone, or a form adding a new
// creditor. It calls back with the chosen customer, or with the new
// creditor's name and phone; the caller closes it.
class CreditorSelectionSheet : public QWidget
{
    Q_OBJECT
public:
    using Chosen = std::function<void(const CustomerModel &customer)>;
    using Create = std::function<QCoro::Task<>(QString name, std::optional<QString> phone)>;

    static constexpr qreal initialHeight = 0.7;
    static constexpr qreal minHeight = 0.5;
    static constexpr qreal maxHeight = 0.95;

    CreditorSelectionSheet(CustomerService &service, double total, Chosen onChosen, Create onCreate,
                           QWidget *parent = nullptr);

    // Opens a sheet on context's window at 70 % of its height, draggable
    // between 50 % and 95 % by its handle.
    static ModalOverlay *open(QWidget *context, CustomerService &service, double total, Chosen onChosen,
                              Create onCreate);

    bool isLoading() const { return m_loading; }
    bool isAddMode() const { return m_addMode; }
    bool isBusy() const { return m_busy; }
    void setAddMode(bool addMode);
    // The names in the list shown, in order.
    QStringList shownNames() const;
    QString emptyTitle() const;
    CustomInput *searchInput() const { return m_search; }
    CustomInput *nameInput() const { return m_name; }
    CustomInput *phoneInput() const { return m_phone; }
    CustomButton *submitButton() const { return m_submit; }

private:
    QWidget *_buildHeader(double total);
    QWidget *_buildCreditorList();
    QWidget *_buildAddNewCreditorForm();
    QCoro::Task<> _loadCustomers();
    void _filterCustomers(const QString &text);
    void _showList();
    QWidget *_row(const CustomerModel &customer);
    QCoro::Task<> _submit();

    CustomerService &m_service;
    Chosen m_onChosen;
    Create m_onCreate;
    QList<CustomerModel> m_customers;
    QList<CustomerModel> m_filtered;
    bool m_loading = true;
    bool m_addMode = false;
    bool m_busy = false;

    CustomButton *m_addNewButton = nullptr;
    CustomButton *m_selectExistingButton = nullptr;
    QStackedWidget *m_modes = nullptr;
    CustomInput *m_search = nullptr;
    QStackedWidget *m_listStates = nullptr;
    BusySpinner *m_spinner = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QWidget *m_listPage = nullptr;
    QVBoxLayout *m_rows = nullptr;
    CustomInput *m_name = nullptr;
    CustomInput *m_phone = nullptr;
    CustomButton *m_submit = nullptr;
};
