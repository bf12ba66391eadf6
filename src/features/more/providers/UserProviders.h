#pragma once

#include "core/models/UserModel.h"
#include "core/state/AsyncNotifier.h"
#include "core/state/ProviderContainer.h"
#include "features/more/providers/UsersNotifier.h"
#include "features/more/services/UserService.h"

// The one UserService, over the client of apiClientProvider.
extern const Provider<UserService> userServiceProvider;
// The staff list; it lives until sign-out.
extern const Provider<UsersNotifier> usersProvider;
// One account by id, fetched when first read and kept until sign-out, or
// until an update of that account through usersProvider drops it.
extern const ProviderFamily<AsyncNotifier<UserModel>, QString> userDetailProvider;
