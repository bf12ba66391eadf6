#pragma once

#include "core/utils/Json.h"

class BackendDouble;
class CollectionStore;

// The expense book of the backend double (text ids):
// - "/expenses/": GET answers a bare array of the expenses that are not
//   voided and belong to the request's "X-Shop-ID" (or to no shop), filtered by "category_id", "payment_method", "search" (title and
//   description), "incurred_on__gte" and "incurred_on__lte" (inclusive
//   dates; "start_date" and "end_date" alike), sorted by "ordering", at most
//   "page_size" of them; POST checks the title (not blank) and the
//   amount (a number above 0), answering 400 {"detail": ...} otherwise, and
//   answers 201 with the stored expense, its "category_name" and
//   "created_by_name" filled in; GET ":id/" reads one;
// - POST "/expenses/:id/settle/" {"payment_date"} marks it paid on that day
//   (today when none is sent); POST "/expenses/:id/void/" {"reason"} voids it
//   (400 without a reason);
// - "/expense-categories/": GET answers a bare array, with POST, PUT, PATCH
//   and DELETE (204) of the collection; a blank "name" is refused with 400
//   {"name": ["This field may not be blank."]}.
CollectionStore &installExpenseRoutes(BackendDouble &backend);

// A stored expense: the members given over an unpaid cash expense of today.
Json addExpense(BackendDouble &backend, const Json &members);
// A stored expense category.
Json addExpenseCategory(BackendDouble &backend, const QString &name);
