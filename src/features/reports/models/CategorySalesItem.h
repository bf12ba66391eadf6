#pragma once

#include "core/utils/Json.h"

#include <QString>

namespace reports {

// The sales of one category.
struct CategorySalesItem
{
    QString name;
    double sales = 0.0;
    qint64 count = 0;
    static CategorySalesItem fromJson(const Json &json);
};

} // namespace reports
