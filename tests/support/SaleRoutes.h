#pragma once

#include "core/utils/Json.h"

class BackendDouble;
class CollectionStore;

// The sales of the backend double at "/sales/" (text ids), listed and read
// as a collection. POST "/sales/" records the sale as the app reads it back:
// "invoice_number" ("INV-0001", ...), lines with integer "id"s, "paid_amount"
// (the body's "amount_paid"), "discount_amount" (line and sale discounts),
// "created_by_id" of the signed-in user, the body's "payments" as sent; it
// lowers each product's "quantity" in "/products/" and answers 201.
// - A repeated "client_request_id" answers 200 with the first sale and
//   records nothing, whatever the "Idempotency-Key".
// - A line whose "unit_price" is not its product's "selling_price" gets 409
//   {"message", "price_changes": [{"product_id", "product_name",
//   "displayed_unit_price", "current_unit_price"}]} and nothing is recorded.
// - No lines, or a line without "product_id" or a whole "quantity" of at
//   least 1, gets 400.
CollectionStore &installSaleRoutes(BackendDouble &backend);
