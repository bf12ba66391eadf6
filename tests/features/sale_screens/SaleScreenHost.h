#pragma once

#include <QString>

#include <functional>
#include <memory>

class AppRouter;
class QWidget;

// A router with the till at "/sale" (and "history" below it), the basket
// screen at "/basket" and a stand-in page at "/payment". (The router's
// headers cannot share a file with the backend double's, hence this wrapper.)
class SaleScreenHost
{
public:
    using ScreenFactory = std::function<QWidget *()>;

    SaleScreenHost(ScreenFactory sale, ScreenFactory basket);
    ~SaleScreenHost();

    QWidget *rootWidget() const;
    void go(const QString &location);
    void push(const QString &location);
    void pop();
    QString location() const;
    QWidget *currentPage() const;

private:
    std::unique_ptr<AppRouter> m_router;
};
