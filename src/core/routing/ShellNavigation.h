#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class AppRouter;

// The handle a shell frame gets to follow and switch its branches.
class ShellNavigation : public QObject
{
    Q_OBJECT
public:
    explicit ShellNavigation(AppRouter *router, QObject *parent = nullptr);

    int currentIndex() const; // -1 once the shell is left
    int branchCount() const;
    QString location() const; // the router's current location
    AppRouter *router() const;

    // Shows branch `index` with the page it showed last; with initialLocation
    // (or a branch not shown yet) at its initial location, its stack reset.
    void goBranch(int index, bool initialLocation = false);

Q_SIGNALS:
    // After every navigation while the shell is shown or kept below a page.
    void changed();

private:
    friend class AppRouter;
    void detach();

    QPointer<AppRouter> m_router;
};
