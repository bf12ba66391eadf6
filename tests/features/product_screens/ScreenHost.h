#pragma once

#include <QString>

#include <functional>
#include <memory>

class AppRouter;
class QWidget;

// A router with the inventory list page ("/inventory") and the product
// screens below it at "detail/:id", "edit/:id" and "receive/:id", each built
// by the given factory from the id. (The router's headers cannot share a
// file with the backend double's, hence this wrapper.)
class ScreenHost
{
public:
    using ScreenFactory = std::function<QWidget *(const QString &id)>;

    ScreenHost(ScreenFactory detail, ScreenFactory edit, ScreenFactory receive);
    ~ScreenHost();

    QWidget *rootWidget() const;
    void go(const QString &location);
    void push(const QString &location);
    QString location() const;
    QWidget *currentPage() const;

private:
    std::unique_ptr<AppRouter> m_router;
};
