#pragma once

class BackendDouble;

// The lists the back-office screens read as bare arrays:
// - "/stock-movements/": a collection (GET and POST there, GET, PUT, PATCH
//   and DELETE at ":id/") whose list answers a bare array of the movements
//   the query keeps, in stored order;
// - GET "/units/" without a query answers a bare array of every unit; with
//   a query it stays the paged list of the "/units/" collection, which must
//   exist.
void installBackOfficeRoutes(BackendDouble &backend);
