#pragma once

#include <QCoroTask>
#include <QObject>
#include <QStringList>

// The machine's network reachability as a list of connection kinds; the kind
// "none" alone means no connection. Any other kind counts as connected.
class Connectivity : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QCoro::Task<QStringList> checkConnectivity() = 0;

    static bool isConnected(const QStringList &kinds);

    // The process-wide source (the Qt one unless a test replaced it).
    static Connectivity &instance();
    static void setInstance(Connectivity *connectivity);

Q_SIGNALS:
    void connectivityChanged(const QStringList &kinds);
};
