/*
 * Registers the embedded asset bundle once per process, even when first calls come concurrently.
 */
#include "core/utils/AppResources.h"

#include <QtGlobal>

#include <mutex>

static void registerEmbeddedAssets()
{
    Q_INIT_RESOURCE(tesoka_assets);
}

void AppResources::init()
{
    static std::once_flag once;
    std::call_once(once, registerEmbeddedAssets);
}
