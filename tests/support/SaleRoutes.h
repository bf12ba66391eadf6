#pragma once

#include "core/utils/Json.h"

#include <QDateTime>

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
// GET "/sales/" lists the signed-in user's shop's sales newest first, in
// pages; "start_date" and "end_date" (yyyy-MM-dd) bound the local date of
// "sale_date", "search" looks in "invoice_number" (any case), and
// "created_by_id" and "customer_id" match those members. GET
// "/sales/<id>/receipt/" answers the sale's receipt in camel case, 404
// {"detail": "Not found."} for an id unknown in the user's shop.
CollectionStore &installSaleRoutes(BackendDouble &backend);

// Records a sale of the body (as POST "/sales/" takes it) made by the user
// at saleDate, without checks or stock changes: past sales for seeding.
// installSaleRoutes must have run.
Json addSale(BackendDouble &backend, const Json &body, const Json &user, const QDateTime &saleDate);
