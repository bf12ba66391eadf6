#pragma once

#include <QString>

#include <functional>
#include <memory>

class AppRouter;
class QWidget;

// A router with a stand-in till at "/sale", the checkout at "/payment" and a
// stand-in receipt at "/receipt/:id". (The router's headers cannot share a
// file with the backend double's, hence this wrapper.)
class CheckoutHost
{
public:
    using ScreenFactory = std::function<QWidget *()>;

    explicit CheckoutHost(ScreenFactory payment);
    ~CheckoutHost();

    QWidget *rootWidget() const;
    void go(const QString &location);
    void push(const QString &location);
    void pop();
    QString location() const;
    QWidget *currentPage() const;

private:
    std::unique_ptr<AppRouter> m_router;
};
