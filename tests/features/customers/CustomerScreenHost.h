#pragma once

#include <QString>

#include <memory>

class AppRouter;
class ProviderContainer;
class QWidget;

// A router with the customer book's routes: "/customers" with the list,
// "/customers/add", "/customers/edit/:id", "/customers/detail/:id" and its
// "payments" (with the query's "name", "Customer" without one).
// (The router's headers cannot share a file with the backend double's,
// hence this wrapper.)
class CustomerScreenHost
{
public:
    explicit CustomerScreenHost(ProviderContainer &container);
    ~CustomerScreenHost();

    QWidget *rootWidget() const;
    void go(const QString &location);
    void push(const QString &location);
    void pop();
    QString location() const;
    QWidget *currentPage() const;

private:
    std::unique_ptr<AppRouter> m_router;
};
