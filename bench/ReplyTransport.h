#pragma once

#include "core/services/HttpTransport.h"

#include <QByteArray>

#include <functional>

namespace bench {

// Answers every request with 200 and the body the answer function gives,
// decoded as the real transport does; on the next turn of the event loop
// when asked to, as a network reply arrives.
class ReplyTransport : public HttpTransport
{
public:
    using Answer = std::function<QByteArray(const ApiRequest &)>;
    enum class Arrival { AtOnce, NextTurn };

    explicit ReplyTransport(Answer answer, Arrival arrival = Arrival::AtOnce);

    QCoro::Task<ApiResponse> send(ApiRequest request, TransportTimeouts timeouts) override;

private:
    Answer m_answer;
    Arrival m_arrival;
};

} // namespace bench
