#pragma once

#include <QString>

#include <memory>

class AppRouter;
class ProviderContainer;
class QWidget;

// A router with the staff routes: "/more/users" with the list,
// "/more/users/add" and "/more/users/:id/edit". (The router's headers cannot
// share a file with the backend double's, hence this wrapper.)
class StaffScreenHost
{
public:
    explicit StaffScreenHost(ProviderContainer &container);
    ~StaffScreenHost();

    QWidget *rootWidget() const;
    void go(const QString &location);
    void push(const QString &location);
    QString location() const;
    QWidget *currentPage() const;

private:
    std::unique_ptr<AppRouter> m_router;
};
