#pragma once

#include "core/utils/Json.h"

class BackendDouble;

// The staff accounts of the backend double, served at "/accounts/" over the
// users of BackendAuth (so an account made here can sign in, and a
// deactivated one cannot). Every route sees the shop of the signed-in user
// (else of "X-Shop-ID"):
// - GET "/accounts/": the paged list (page_size 20 by default) filtered by
//   "search" (username, names, e-mail) and "role"; GET ":id/" one account;
// - POST "/accounts/" {"username", "password", "role", ...}: 201 with the
//   new account (400 {"username": ["A user with that username already
//   exists."]} for a taken name, 400 per member for a missing one);
// - PATCH ":id/" changes the members sent (never the password);
//   DELETE ":id/" answers 204 (400 {"detail"} for one's own account);
// - POST ":id/reset_password/": 403 for a signed-in user who is not an admin,
//   400 {"error"} for an account without an e-mail, else {"message"};
// - POST ":id/toggle_active/": {"message", "is_active"} (400 {"error"} for
//   one's own account).
void installStaffRoutes(BackendDouble &backend);
