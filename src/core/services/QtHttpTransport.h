#pragma once

#include "core/services/ApiConfig.h"
#include "core/services/HttpTransport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

// The transport of the app: QNetworkAccessManager with our own connect,
// send and receive timers, mapped onto the client's failure kinds. A reply
// body past maxReplyBytes, or one nested too deep to decode, fails as an
// unreadable bad response.
class QtHttpTransport : public HttpTransport
{
public:
    explicit QtHttpTransport(qint64 maxReplyBytes = ApiConfig::maxReplyBytes());

    QCoro::Task<ApiResponse> send(ApiRequest request, TransportTimeouts timeouts) override;

    // The failure kind of a Qt network error that came without an HTTP status.
    static TransportFailureKind kindOf(QNetworkReply::NetworkError error);

private:
    QNetworkReply *start(const ApiRequest &request);

    QNetworkAccessManager m_manager;
    qint64 m_maxReplyBytes;
};
