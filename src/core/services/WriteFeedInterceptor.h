#pragma once

#include "core/services/Interceptor.h"

class ApiClient;
class WriteFeed;

// Publishes every write our backend answered with success, whether a screen
// sent it or the synchroniser replayed it.
class WriteFeedInterceptor : public Interceptor
{
public:
    WriteFeedInterceptor(WriteFeed &feed, const ApiClient &client);

    void onResponse(const ApiRequest &request, const ApiResponse &response) override;

private:
    WriteFeed &m_feed;
    const ApiClient &m_client;
};
