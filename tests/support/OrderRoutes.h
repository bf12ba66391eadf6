#pragma once

#include "core/utils/Json.h"

class BackendDouble;
class CollectionStore;

// The stock orders of the backend double (text ids), at "/orders/":
// - GET answers {"results": [...]} newest first, filtered by "status";
//   GET ":id/" reads one (404 for an unknown id);
// - POST places an order from {"items", "notes", "contact_name",
//   "contact_phone", "delivery_address"} (400 {"detail": ...} without
//   lines): status "pending", an "order_number" "ORD-00001"..., the lines
//   with ids, the totals summed, "created_at" now in UTC; it answers 201.
CollectionStore &installOrderRoutes(BackendDouble &backend);

// A stored order: the members given over a pending order without lines,
// created now.
Json addOrder(BackendDouble &backend, const Json &members);
