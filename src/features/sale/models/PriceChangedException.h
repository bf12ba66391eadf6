#pragma once

#include "core/utils/Exceptions.h"
#include "core/utils/Json.h"

#include <QList>

// The backend refused a sale because prices changed since the basket was
// filled. Each change is a JSON object with "product_id", "product_name",
// "displayed_unit_price" (the price the basket used) and "current_unit_price".
class PriceChangedException : public AppException
{
public:
    explicit PriceChangedException(QList<Json> priceChanges);

    const QList<Json> &priceChanges() const { return m_priceChanges; }

private:
    QList<Json> m_priceChanges;
};
