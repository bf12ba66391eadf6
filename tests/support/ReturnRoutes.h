#pragma once

#include "core/utils/Json.h"

#include <QDateTime>

class BackendDouble;
class CollectionStore;

// The sale returns of the backend double at "/returns/" (integer ids), over
// the sales of installSaleRoutes (installed here when missing):
// - GET "/returns/" answers a bare array of the signed-in user's shop's
//   returns, newest first;
// - POST "/returns/" {"sale_id", "return_date", "reason", "refund_method",
//   "notes", "items": [{"sale_item_id", "product_id", "quantity",
//   "condition"}]} prices each line from the sale's line (what was paid for
//   one, times the quantity) and answers 201 with the stored return:
//   "return_number" "RET-0001", ..., "status" "completed", "sale_id",
//   "sale_invoice", "sale" {"id", "invoice_number"}, "reason" and
//   "return_reason", "refund_method", "notes", "subtotal", "tax_amount",
//   "total_amount", "refund_amount" (texts with two decimals),
//   "processed_by" (the user's name) and "items" [{"id", "sale_item_id",
//   "product_id", "product_name", "quantity", "quantity_returned",
//   "unit_price", "total_price", "refund_amount"}]. An unknown sale (or
//   another shop's) answers 400 {"sale_id": [...]}; no lines, an unknown
//   line, or a quantity that is not a whole number from 1 to the quantity
//   sold answers 400 {"items": [...]};
// - GET "/returns/<id>/" answers one return of the shop, 404 otherwise.
CollectionStore &installReturnRoutes(BackendDouble &backend);

// Records a return of the request (as POST "/returns/" takes it) by the
// user, created at createdAt, without checks: past returns for seeding.
Json addReturn(BackendDouble &backend, const Json &request, const Json &user, const QDateTime &createdAt);
