#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

class ProviderContainer;
class QLabel;
class QScrollArea;
class QVBoxLayout;
struct CustomerModel;
template<class T>
class AsyncNotifier;

// One customer: identity and status, contact and company details, credit
// limit and usage, discount, notes and dates, with edit, delete and the
// payment history. It draws from customerProvider(id) on every change and
// keeps no state of its own; opening it, its refresh (F5, pulling down) and
// showing it again after a failed load ask for the customer again.
class CustomerDetailScreen : public QWidget
{
    Q_OBJECT
public:
    CustomerDetailScreen(QString id, ProviderContainer &container, QWidget *parent = nullptr);

    QString id() const { return m_id; }
    // The header: 200 high at the top of the page, down to the toolbar's
    // height as the page scrolls.
    QWidget *header() const { return m_header; }
    QScrollArea *scrollArea() const;

    // "/customers/detail/<id>/payments?name=<name, URI-component encoded>".
    static QString paymentsLocation(const QString &id, const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _render();
    QWidget *_buildCustomerDetail(const CustomerModel &customer);
    QWidget *_buildHeader(const CustomerModel &customer);
    QWidget *_buildTitle(const CustomerModel &customer, QWidget *parent);
    QWidget *_buildSection(const QString &title, const QList<QWidget *> &rows, QWidget *parent);
    QWidget *_buildInfoRow(const QString &icon, const QString &label, const QString &value, QWidget *parent);
    QWidget *_buildCreditSection(const CustomerModel &customer, QWidget *parent);
    QWidget *_buildCreditStat(const QString &label, const QString &value, const QColor &color, QWidget *parent);
    QWidget *_buildDiscountSection(const CustomerModel &customer, QWidget *parent);
    void _placeHeader();
    QCoro::Task<> _handleRefresh();

    QCoro::Task<> _showDeleteConfirmation(CustomerModel customer);
    QCoro::Task<> _deleteCustomer(CustomerModel customer);

    QString m_id;
    ProviderContainer &m_container;
    AsyncNotifier<CustomerModel> &m_customer;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_body;
    QPointer<QScrollArea> m_scroll;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_avatar;
};
