#pragma once

#include "core/services/Connectivity.h"

// Connectivity from QNetworkInformation: the default backend, else one with
// reachability; without any, the machine is taken as connected.
class QtConnectivity : public Connectivity
{
    Q_OBJECT
public:
    explicit QtConnectivity(QObject *parent = nullptr);
    QCoro::Task<QStringList> checkConnectivity() override;

private:
    QStringList currentKinds() const;
    bool m_available = false;
};
