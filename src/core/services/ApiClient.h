#pragma once

#include "core/services/HttpTransport.h"
#include "core/services/Interceptor.h"

#include <QCoroTask>
#include <QUrl>

#include <memory>
#include <vector>

// The backend client: resolves paths against the base address, adds the
// default headers, runs the interceptor chain and turns a reply outside
// 200-299 into a bad-response failure.
class ApiClient
{
public:
    struct Options
    {
        QUrl baseUrl;                 // path ends in "/api"; empty for a client of full addresses
        TransportTimeouts timeouts;
        HttpHeaders defaultHeaders;
    };

    ApiClient(Options options, std::shared_ptr<HttpTransport> transport);

    void addInterceptor(std::shared_ptr<Interceptor> interceptor);

    QCoro::Task<ApiResponse> send(ApiRequest request);
    QCoro::Task<ApiResponse> get(const QString &path, QList<QPair<QString, QString>> query = {});
    QCoro::Task<ApiResponse> post(const QString &path, std::optional<Json> body = std::nullopt);
    QCoro::Task<ApiResponse> put(const QString &path, std::optional<Json> body = std::nullopt);
    QCoro::Task<ApiResponse> patch(const QString &path, std::optional<Json> body = std::nullopt);
    QCoro::Task<ApiResponse> del(const QString &path);

    // Sends without any interceptor (the refresh call and re-sends).
    QCoro::Task<ApiResponse> sendDirect(ApiRequest request);

    const QUrl &baseUrl() const { return m_options.baseUrl; }
    void setBaseUrl(const QUrl &baseUrl) { m_options.baseUrl = baseUrl; }
    const TransportTimeouts &timeouts() const { return m_options.timeouts; }
    std::shared_ptr<HttpTransport> transport() const { return m_transport; }

    // The full address of a relative path (or the path itself when it is one).
    QUrl resolve(const QString &path, const QList<QPair<QString, QString>> &query = {}) const;
    // True when the address has the base address's scheme, host and port.
    bool isOwnBackend(const QUrl &url) const;
    // The address relative to the base address ("/sales/?page=2"), or nullopt
    // for an address of another server.
    std::optional<QString> relativePath(const QUrl &url) const;

private:
    void prepare(ApiRequest &request) const;
    // Runs the response hooks of a request that succeeded.
    void announce(const ApiRequest &request, const ApiResponse &response) const;

    Options m_options;
    std::shared_ptr<HttpTransport> m_transport;
    std::vector<std::shared_ptr<Interceptor>> m_interceptors;
};
