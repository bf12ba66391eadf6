#pragma once

#include "core/utils/Json.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

class ProviderContainer;
class QStackedLayout;
class QLabel;
class QVBoxLayout;

// A customer's credit payments and refunds under the total paid and the
// amount outstanding. Fetched once, when the screen is created, through the
// shared client; kept only while the screen is open.
class CustomerPaymentsScreen : public QWidget
{
    Q_OBJECT
public:
    CustomerPaymentsScreen(QString id, QString name, ProviderContainer &container, QWidget *parent = nullptr);

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    bool isLoading() const { return m_isLoading; }
    const QList<Json> &payments() const { return m_payments; }
    double totalPaid() const { return m_totalPaid; }
    double outstanding() const { return m_outstanding; }

private:
    QCoro::Task<> _loadPayments();
    void _render();
    QWidget *_buildTotalCard(const QString &label, QLabel *&value, const QColor &color, QWidget *parent);
    QWidget *_buildPaymentCard(const Json &payment, QWidget *parent);

    QString m_id;
    QString m_name;
    ProviderContainer &m_container;
    QList<Json> m_payments;
    bool m_isLoading = false;
    double m_totalPaid = 0;
    double m_outstanding = 0;
    QLabel *m_totalPaidText = nullptr;
    QLabel *m_outstandingText = nullptr;
    QVBoxLayout *m_content = nullptr;
    QWidget *m_body = nullptr;
};
