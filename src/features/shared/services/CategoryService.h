#pragma once

#include "core/utils/Json.h"
#include "features/shared/models/CategoryModel.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class ApiClient;

// The backend's product categories. Holds only the client.
class CategoryService
{
public:
    explicit CategoryService(ApiClient &client);

    // The active categories.
    QCoro::Task<QList<CategoryModel>> getCategories();
    QCoro::Task<CategoryModel> createCategory(Json data);
    QCoro::Task<CategoryModel> updateCategory(QString id, Json data);
    QCoro::Task<> deleteCategory(QString id);

private:
    ApiClient &m_client;
};
