/*
 * Registers the app-scoped provider that builds the container's WriteFeed.
 */
#include "core/services/WriteFeed.h"

const Provider<WriteFeed> writeFeedProvider("writeFeedProvider",
                                            [](ProviderContainer &) { return std::make_unique<WriteFeed>(); });
