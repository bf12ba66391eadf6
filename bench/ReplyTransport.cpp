/*
 * A scripted HttpTransport that answers every request with status 200 and the answer function's
 * body, optionally one event-loop turn later.
 */
#include "ReplyTransport.h"

#include <QCoroTimer>
#include <QTimer>

namespace bench {

ReplyTransport::ReplyTransport(Answer answer, Arrival arrival) : m_answer(std::move(answer)), m_arrival(arrival) {}

QCoro::Task<ApiResponse> ReplyTransport::send(ApiRequest request, TransportTimeouts)
{
    if (m_arrival == Arrival::NextTurn) {
        QTimer turn;
        turn.setSingleShot(true);
        // A zero-interval single-shot timer suspends the coroutine until the event loop runs once.
        turn.start(0);
        co_await turn;
    }
    ApiResponse response;
    response.statusCode = 200;
    response.rawBody = m_answer(request);
    response.data = decodeBody(response.rawBody);
    co_return response;
}

} // namespace bench
