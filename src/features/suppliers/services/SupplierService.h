#pragma once

#include "core/utils/Json.h"
#include "features/suppliers/models/SupplierModel.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class ApiClient;

// The backend's "/suppliers/" over the shared client. Holds only the client.
// Every failure (of the client, or a reply of the wrong shape) is written to
// the debug console as "SupplierService.<operation> error: " and its text,
// then passed on unchanged.
class SupplierService
{
public:
    explicit SupplierService(ApiClient &client);

    // "is_active" goes when a flag is given, "search" when the text is not empty.
    QCoro::Task<QList<SupplierModel>> getSuppliers(std::optional<bool> isActive = std::nullopt,
                                                  std::optional<QString> search = std::nullopt);
    // data: "name", "company", "phone", "email", "address", "notes", sent unchanged;
    // idempotencyKey: the "Idempotency-Key" of a create that may be pressed again.
    QCoro::Task<SupplierModel> createSupplier(Json data, std::optional<QString> idempotencyKey = std::nullopt);
    QCoro::Task<SupplierModel> updateSupplier(QString id, Json data);
    QCoro::Task<> deleteSupplier(QString id);
    // The server flips the supplier's active flag.
    QCoro::Task<SupplierModel> toggleSupplierStatus(QString id);
    // The suppliers the server reports with a balance.
    QCoro::Task<QList<SupplierModel>> getSuppliersWithBalance();

private:
    ApiClient &m_client;
};
