#pragma once

#include "core/models/ShopModel.h"
#include "core/models/UserModel.h"
#include "core/state/ProviderContainer.h"
#include "core/utils/Json.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class ApiClient;
class TransportFailure;

// What a sign-in or a registration gives. The tokens are passed on as the
// backend sent them; the session holder requires them to be text.
struct AuthResult
{
    UserModel user;
    ShopModel shop;
    Json accessToken;
    Json refreshToken;
};

// What the backend said of a token: accepted, refused (401, 400 or 403), or
// nothing it can be judged by (no answer, or another status).
enum class TokenCheck { Valid, Refused, Unanswered };

struct TokenPair
{
    QString accessToken;
    QString refreshToken;
};

// The backend's sign-in and account calls. A transport failure reaches the
// caller as an AppException carrying one line of text (_handleError).
class AuthService
{
public:
    explicit AuthService(ApiClient &client);

    QCoro::Task<AuthResult> login(QString shopUsername, QString username, QString password);
    // phoneNumber may be empty: then no "phone_number" is sent.
    QCoro::Task<AuthResult> registerAccount(QString shopUsername, QString username, QString email,
                                            QString firstName, QString lastName, QString password,
                                            QString phoneNumber);
    QCoro::Task<TokenPair> refreshToken(QString refreshToken);
    // False for any answer other than 200 and for any transport failure.
    QCoro::Task<bool> verifyToken(QString token);
    // The same call, telling a refusal from no answer.
    QCoro::Task<TokenCheck> checkToken(QString token);
    // Never fails on a transport failure.
    QCoro::Task<> logout(std::optional<QString> refreshToken);
    // The profile object; nullopt on a transport failure.
    QCoro::Task<std::optional<Json>> getProfile();
    QCoro::Task<UserModel> getCurrentUser();
    QCoro::Task<ShopModel> updateShopLocation(double latitude, double longitude);

    // The one line of text for a failed call; a write the offline queue kept
    // reads as such.
    static QString _handleError(const TransportFailure &failure);

private:
    ApiClient &m_client;
};

// The one AuthService, over the shared backend client.
extern const Provider<AuthService> authServiceProvider;
