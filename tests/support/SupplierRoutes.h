#pragma once

#include "core/utils/Json.h"

class BackendDouble;
class CollectionStore;

// The supplier book of the backend double at "/suppliers/" (text ids):
// - the paged list with "search" (name, company, phone, e-mail) and
//   "is_active";
// - create (400 {"name": ["This field is required."]} without a name), read,
//   PUT, PATCH and DELETE at "/suppliers/:id/"; a write never sets
//   "balance", and a PUT without "is_active" keeps the flag;
// - POST "/suppliers/:id/toggle_status/" flips "is_active" and answers the
//   supplier;
// - GET "/suppliers/with_balance/" answers a bare array of the suppliers
//   whose balance is above 0.
// Stored suppliers carry every member of the backend's record, the balance as
// decimal text ("1500.00"). The purchase routes keep a supplier's balance.
CollectionStore &installSupplierRoutes(BackendDouble &backend);

// A stored supplier with the given members over the defaults (installs the
// routes when needed).
Json addSupplier(BackendDouble &backend, const Json &members);
