/*
 * A function-local static gives one lazily created controller that every caller shares.
 */
#include "core/services/AuthSessionExpiredController.h"

AuthSessionExpiredController &authSessionExpiredController()
{
    static AuthSessionExpiredController controller;
    return controller;
}
