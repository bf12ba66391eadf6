#pragma once

#include "core/utils/Json.h"

#include <QString>

namespace reports {

// One best-selling product of the sales report.
struct TopProductItem
{
    QString name;
    double quantity = 0.0;
    double revenue = 0.0;
    static TopProductItem fromJson(const Json &json);
};

} // namespace reports
