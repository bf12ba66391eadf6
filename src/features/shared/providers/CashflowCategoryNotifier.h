#pragma once

#include "features/shared/models/CashflowCategoryModel.h"
#include "features/shared/providers/CashbookHolder.h"
#include "features/shared/services/CashflowService.h"

#include <QCoroTask>

#include <functional>
#include <optional>

// All cash-book categories, loaded when created and after each write.
class CashflowCategoryNotifier : public CashbookHolder<CashflowCategoryModel>
{
    Q_OBJECT
public:
    // afterChange runs after every successful write (the entry form's lists
    // are fetched again).
    explicit CashflowCategoryNotifier(CashflowService &service, std::function<void()> afterChange = {},
                                      QObject *parent = nullptr);

    // Never raises.
    QCoro::Task<> loadCategories();
    QCoro::Task<std::optional<CashflowCategoryModel>> createCategory(Json body);
    QCoro::Task<bool> updateCategory(QString id, Json body);
    QCoro::Task<bool> deleteCategory(QString id);

private:
    QCoro::Task<> _written();

    CashflowService &m_service;
    std::function<void()> m_afterChange;
};
