#pragma once

#include "core/services/HttpTransport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

// The transport of the app: QNetworkAccessManager with our own connect,
// send and receive timers, mapped onto the client's failure kinds.
class QtHttpTransport : public HttpTransport
{
public:
    QCoro::Task<ApiResponse> send(ApiRequest request, TransportTimeouts timeouts) override;

    // The failure kind of a Qt network error that came without an HTTP status.
    static TransportFailureKind kindOf(QNetworkReply::NetworkError error);

private:
    QNetworkReply *start(const ApiRequest &request);

    QNetworkAccessManager m_manager;
};
