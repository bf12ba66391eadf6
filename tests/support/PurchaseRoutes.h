#pragma once

#include "core/utils/Json.h"

class BackendDouble;
class CollectionStore;

// The purchases of the backend double at "/purchases/" (text ids):
// - the paged list with "search" (invoice number, purchase number, supplier
//   name), "payment_status", and "purchase_date__gte" / "purchase_date__lte"
//   (inclusive days, on the date part of "purchase_date");
// - POST "/purchases/" checks "supplier_id" (a known supplier when
//   "/suppliers/" exists) and "items" (each with "product_id", a whole
//   "quantity" of at least 1 and a "unit_price"), numbers the purchase
//   ("PO-00001"), gives every line an id and works out the amounts, payment
//   status and balance (decimal text, as the backend writes them);
// - POST "/purchases/:id/receive/" {"items": [{"purchase_item_id",
//   "quantity", "unit_cost"}], "notes"} raises each line's
//   "received_quantity" (at most what is outstanding), and the product's
//   "quantity" when "/products/" holds it; "delivery_status" becomes
//   "partial", or "received" with "is_received" once every line is in;
// - POST "/purchases/:id/record-payment/" {"amount", "payment_method"} adds
//   a payment of at most the balance;
// - POST "/purchases/:id/void/" {"void_reason"} voids the purchase.
// A voided purchase takes no receipt or payment (400 with a "detail"). After
// every write the supplier's "balance" in "/suppliers/", when it exists,
// becomes the sum of its purchases' balances that are not void.
CollectionStore &installPurchaseRoutes(BackendDouble &backend);

// A stored purchase: the members given over a pending purchase with no lines.
Json addPurchase(BackendDouble &backend, const Json &members);

// Sets every supplier's "balance" from the stored purchases, as a write
// does (after seeding with addPurchase).
void settleSupplierBalances(BackendDouble &backend);
