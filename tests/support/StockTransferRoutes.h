#pragma once

#include "core/utils/Json.h"

class BackendDouble;
class CollectionStore;

// The stock transfers of the backend double (text ids), at "/stock-transfers/":
// - GET answers {"results": [...]} filtered by "status" and "transfer_type";
//   GET ":id/" reads one (404 for an unknown id);
// - POST creates a pending transfer numbered "TRF-0001" on: the "product"
//   must be one of "/products/" (400 {"detail": "Product not found."}), and a
//   shop-to-shop transfer must name a "destination_product" offered for that
//   product (400 {"detail": ...} otherwise); it answers 201 with the stored
//   transfer, its product and destination names filled in;
// - POST ":id/complete_transfer/" answers {"transfer": {...}} completed now,
//   POST ":id/cancel_transfer/" {"reason"} the bare cancelled transfer; both
//   refuse a completed or cancelled one with 400 {"detail": ...};
// - GET "destination-products/?source_product=<id>" answers {"results": [...]}
//   with the product's records in two other branches (none for an unknown
//   product).
CollectionStore &installStockTransferRoutes(BackendDouble &backend);

// A stored transfer: the members given over a pending internal transfer of
// one unit, dated now.
Json addStockTransfer(BackendDouble &backend, const Json &members);

// The destinations offered for a source product: its records in the two
// demo branches.
Json transferDestinations(BackendDouble &backend, const QString &sourceProductId);
