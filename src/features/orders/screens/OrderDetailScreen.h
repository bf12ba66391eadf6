#pragma once

#include "features/orders/models/ShopOrderModel.h"

#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <optional>

class CustomButton;
class ErrorView;
class ProviderContainer;
class QScrollArea;
class QStackedWidget;
template<class T> class AsyncNotifier;

// One stock order at "/supplier/orders/:id": its header, progress (or the
// cancellation notice), lines and totals, delivery details, notes, and the
// help box whose buttons call or message the supplying service.
class OrderDetailScreen : public QWidget
{
    Q_OBJECT
public:
    OrderDetailScreen(QString id, ProviderContainer &container, QWidget *parent = nullptr);

    // What the body shows: "loading", "error" or "order".
    QString view() const;
    ErrorView *errorView() const { return m_errorView; }
    // Each progress step as "current", "reached" or "" (not reached); empty
    // when the order is cancelled.
    QStringList stepStates() const { return m_stepStates; }
    CustomButton *callButton() const { return m_callButton; }
    CustomButton *whatsAppButton() const { return m_whatsAppButton; }

    // The label of a progress step ("Placed"... "Done"); another value itself.
    static QString _getStatusLabel(const QString &status);
    // The chat link about an order: chatLinkBase, the international number,
    // "?text=" and the encoded question.
    static QUrl chatLink(const QString &orderNumber);

private:
    void _show();
    void _showOrder(const ShopOrderModel &order);
    QWidget *_progressCard(const ShopOrderModel &order);
    QWidget *_helpCard();
    void _callSupplier();
    void _whatsAppSupplier();

    QString m_id;
    ProviderContainer &m_container;
    AsyncNotifier<ShopOrderModel> &m_order;
    QString m_orderNumber;
    QStringList m_stepStates;

    QStackedWidget *m_body = nullptr;
    ErrorView *m_errorView = nullptr;
    QScrollArea *m_scroll = nullptr;
    CustomButton *m_callButton = nullptr;
    CustomButton *m_whatsAppButton = nullptr;
};
