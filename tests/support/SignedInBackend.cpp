/*
 * Starts the backend double, points ApiConfig at it and takes the signed-in admin session it
 * offers. It then overrides the container's secure storage with one over the shared FakeStorage
 * and writes the session's tokens, user and shop into it, so clients read from the container start
 * signed in. The destructor resets the container before putting the global address and reply
 * ceiling back.
 */
#include "support/SignedInBackend.h"

#include "app/ShopDataRefresh.h"
#include "core/models/ShopModel.h"
#include "core/models/UserModel.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/ApiConfig.h"
#include "support/Await.h"

SignedInBackend::SignedInBackend()
{
    // No test can run without the double, so a failed start aborts at once.
    if (!backend.start())
        qFatal("backend double did not start");
    ApiConfig::setBaseUrl(QUrl(backend.baseUrl()));
    session = backend.signedInAdmin();
    // The shared pointer is copied into the factory, so the factory shares the storage without
    // capturing this.
    auto store = storage;
    container.overrideWith(secureStorageServiceProvider,
                           [store](ProviderContainer &) { return std::make_unique<SecureStorageService>(store); });
    auto &secure = secureStorage();
    testing::await(secure.saveAccessToken(accessToken()));
    testing::await(secure.saveRefreshToken(refreshToken()));
    testing::await(secure.saveUserData(UserModel::fromJson(session["user"])));
    testing::await(secure.saveShopData(ShopModel::fromJson(session["shop"])));
    // The journal is emptied after the four seeding writes, so it holds only what happens after
    // construction.
    storage->journal.clear();
    // As in the app: accepted writes ask the holders that show their data again.
    container.read(shopDataRefreshProvider);
}

SignedInBackend::~SignedInBackend()
{
    // Resetting runs in the destructor body, while the backend member is still alive, since
    // members are destroyed only after the body.
    container.reset();
    ApiConfig::setBaseUrl(QUrl(QString::fromLatin1(ApiConfig::defaultBaseUrl)));
    ApiConfig::setMaxReplyBytes(ApiConfig::defaultMaxReplyBytes);
}

ApiClient &SignedInBackend::client()
{
    return container.read(apiClientProvider);
}

SecureStorageService &SignedInBackend::secureStorage()
{
    return container.read(secureStorageServiceProvider);
}

QString SignedInBackend::accessToken() const
{
    return json::stringOr(session, "access");
}

QString SignedInBackend::refreshToken() const
{
    return json::stringOr(session, "refresh");
}

QString SignedInBackend::shopId() const
{
    return json::stringOr(session["shop"], "id");
}
