#pragma once

class BackendDouble;

// The sign-in and account routes of the backend double: POST "/auth/login/",
// "/auth/register/", "/auth/token/refresh/", "/auth/verify/",
// "/auth/logout/", "/auth/reset-password/", "/auth/change-password/",
// "/shops/update-location/" and GET "/auth/profile/", served from
// BackendDouble::auth().
void installAuthRoutes(BackendDouble &backend);
