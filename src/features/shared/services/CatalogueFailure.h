#pragma once

#include "core/services/ApiRequest.h"
#include "core/utils/Exceptions.h"

#include <QCoroTask>

#include <QString>

// A failure of the catalogue services whose text form is its message alone
// (no "Exception: " in front), so getErrorMessage shows it unchanged.
class CatalogueFailure : public AppException
{
public:
    explicit CatalogueFailure(QString message, bool keptWrite = false)
        : AppException(std::move(message)), m_keptWrite(keptWrite)
    {
    }
    QString toString() const override { return message(); }
    bool isKeptWrite() const override { return m_keptWrite; }

    // Whether a reply's "message" member is read after "detail".
    enum class MessageMember { Ignored, Read };

    // The text of a failure of the backend client, as the catalogue screens
    // show it. A write the offline queue kept reads as such, whatever the kind.
    static QString messageFor(const TransportFailure &failure, MessageMember messageMember);

private:
    bool m_keptWrite = false;
};

class ApiClient;

// Sends through the client and turns a transport failure into a
// CatalogueFailure with the mapped message.
QCoro::Task<ApiResponse> sendCatalogueRequest(ApiClient &client, ApiRequest request,
                                              CatalogueFailure::MessageMember messageMember);
