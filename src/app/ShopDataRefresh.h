#pragma once

#include "core/state/ProviderContainer.h"

#include <QObject>

struct ShopDataChange;
class ShopDataChanges;

// The one place that says which state holders each change of the shop's data
// asks again. Only holders built so far are asked: one nothing has read yet
// fetches when first read. A holder already loading when a change made here
// is told (the writing screen's own reload) is left to that load; a replay's
// change asks every one, since what loads then may have left before the
// replayed writes arrived.
class ShopDataRefresh : public QObject
{
    Q_OBJECT
public:
    ShopDataRefresh(ProviderContainer &container, ShopDataChanges &changes, QObject *parent = nullptr);

    void apply(const ShopDataChange &change);

private:
    ProviderContainer &m_container;
};

extern const Provider<ShopDataRefresh> shopDataRefreshProvider;
