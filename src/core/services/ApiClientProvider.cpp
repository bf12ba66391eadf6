/*
 * Builds the app's backend client from the current configuration and registers it as a provider.
 * makeApiClient fills the options, creates the client over the given transport, then adds the four
 * interceptors in a fixed order: auth, offline queue, error, write feed. The auth and write-feed
 * hooks take the finished client as their owner.
 */
#include "core/services/ApiClientProvider.h"

#include "core/services/ApiConfig.h"
#include "core/services/AuthInterceptor.h"
#include "core/services/ErrorInterceptor.h"
#include "core/services/OfflineQueueInterceptor.h"
#include "core/services/QtHttpTransport.h"
#include "core/services/SecureStorageService.h"
#include "core/services/SessionGate.h"
#include "core/services/WriteFeed.h"
#include "core/services/WriteFeedInterceptor.h"
#include "core/utils/AppDurations.h"

std::unique_ptr<ApiClient> makeApiClient(ProviderContainer &container, std::shared_ptr<HttpTransport> transport)
{
    const AppDurations &durations = AppDurations::current();
    // Base address, timeouts and JSON headers are read once, when the client is built, so later
    // changes to ApiConfig or AppDurations do not reach an existing client.
    ApiClient::Options options{ApiConfig::baseUrl(),
                               TransportTimeouts{durations.connectTimeout, durations.receiveTimeout},
                               {{"Content-Type", "application/json"}, {"Accept", "application/json"}}};
    auto client = std::make_unique<ApiClient>(std::move(options), std::move(transport));
    auto &storage = container.read(secureStorageServiceProvider);
    // The hooks hold *client by reference. Returning the unique_ptr moves only the pointer, so the
    // referenced object stays where it is.
    client->addInterceptor(std::make_shared<AuthInterceptor>(storage, container.read(sessionGateProvider), *client));
    client->addInterceptor(std::make_shared<OfflineQueueInterceptor>(*client));
    client->addInterceptor(std::make_shared<ErrorInterceptor>());
    client->addInterceptor(std::make_shared<WriteFeedInterceptor>(container.read(writeFeedProvider), *client));
    return client;
}

// The production client runs over the Qt transport; makeApiClient stays separate so another
// transport can be passed in.
const Provider<ApiClient> apiClientProvider("apiClientProvider", [](ProviderContainer &container) {
    return makeApiClient(container, std::make_shared<QtHttpTransport>());
});
