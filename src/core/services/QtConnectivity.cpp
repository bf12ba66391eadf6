/*
 * Reports the machine's connection kinds from QNetworkInformation, and re-emits them each time
 * reachability changes, but only when a backend has loaded.
 */
#include "core/services/QtConnectivity.h"

#include <QNetworkInformation>

QtConnectivity::QtConnectivity(QObject *parent) : Connectivity(parent)
{
    // The default backend is tried first, then any backend that offers reachability; without
    // either, no signal is connected.
    m_available = QNetworkInformation::loadDefaultBackend()
                  || QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (!m_available)
        return;
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this] { Q_EMIT connectivityChanged(currentKinds()); });
}

QStringList QtConnectivity::currentKinds() const
{
    const auto *info = QNetworkInformation::instance();
    // With no backend the answer is "other", so the machine counts as connected, not offline.
    if (!m_available || !info)
        return {QStringLiteral("other")};
    // Only Disconnected maps to "none"; Unknown, Local and Site reachability fall through to the
    // transport medium.
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return {QStringLiteral("none")};
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi:
        return {QStringLiteral("wifi")};
    case QNetworkInformation::TransportMedium::Ethernet:
        return {QStringLiteral("ethernet")};
    case QNetworkInformation::TransportMedium::Cellular:
        return {QStringLiteral("mobile")};
    case QNetworkInformation::TransportMedium::Bluetooth:
        return {QStringLiteral("bluetooth")};
    default:
        return {QStringLiteral("other")};
    }
}

QCoro::Task<QStringList> QtConnectivity::checkConnectivity()
{
    co_return currentKinds();
}
