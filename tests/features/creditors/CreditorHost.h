#pragma once

#include <QString>

#include <memory>

class AppRouter;
class ProviderContainer;
class QWidget;

// A router with the creditor routes ("/creditors", "/creditors/:id") and the
// customer's page ("/customers/detail/:id") over a start page, and labels
// standing for the pages they open ("/receipt/:id", "/customers/edit/:id"). (The router's headers cannot share a file with the
// backend double's, hence this wrapper.)
class CreditorHost
{
public:
    explicit CreditorHost(ProviderContainer &container);
    ~CreditorHost();

    QWidget *rootWidget() const;
    void go(const QString &location);
    void push(const QString &location);
    void pop();
    QString location() const;
    QWidget *currentPage() const;

private:
    std::unique_ptr<AppRouter> m_router;
};
