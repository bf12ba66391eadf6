#pragma once

#include "core/state/AsyncNotifier.h"
#include "core/state/ProviderContainer.h"
#include "features/shared/models/CategoryModel.h"
#include "features/shared/models/ProductModel.h"
#include "features/shared/models/UnitModel.h"
#include "features/shared/providers/ProductListNotifier.h"
#include "features/shared/services/CategoryService.h"
#include "features/shared/services/ProductService.h"
#include "features/shared/services/UnitService.h"

#include <QList>
#include <QString>

// The catalogue objects every screen shares, each created on first read and
// kept for the life of the container; the list and the fetched values (shop
// data) until sign-out.
extern const Provider<ProductService> productServiceProvider;
extern const Provider<ProductListNotifier> productListProvider;
// One product by id, fetched once and again after an invalidate.
extern const ProviderFamily<AsyncNotifier<ProductModel>, QString> productProvider;

extern const Provider<CategoryService> categoryServiceProvider;
// The active categories.
extern const Provider<AsyncNotifier<QList<CategoryModel>>> categoriesProvider;

extern const Provider<UnitService> unitServiceProvider;
// The active units.
extern const Provider<AsyncNotifier<QList<UnitModel>>> unitsProvider;
