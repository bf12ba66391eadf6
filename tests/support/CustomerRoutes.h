#pragma once

#include "core/utils/Json.h"

class BackendDouble;
class CollectionStore;

// The customer book of the backend double at "/customers/": the paged list
// with "search" (name, phone, e-mail, company), "is_active" and
// "current_credit__gt"; create (400 {"name": [...]} without a name, 400
// {"phone": ["Enter a valid phone number."]} for a phone with letters); read,
// PUT, PATCH and DELETE at "/customers/:id/"; and POST
// "/customers/:id/update_credit/" {"amount"}, which adds the signed amount to
// "current_credit"; GET "/customers/:id/payments/" answers {"payments",
// "total_paid", "outstanding"}: a row for each accepted negative amount, their
// sum, and the current credit (404 for an unknown id). Stored customers get
// every member of the backend's record, the amounts as decimal text ("500.00") as the backend writes them.
CollectionStore &installCustomerRoutes(BackendDouble &backend);

// A stored customer with the given members over the defaults.
Json addCustomer(BackendDouble &backend, const Json &members);

// A payment row for a customer (as an accepted credit payment of amount
// gives), at time (ISO 8601), without changing what the customer owes.
void addCustomerPayment(BackendDouble &backend, const QString &id, double amount, const QString &time);
