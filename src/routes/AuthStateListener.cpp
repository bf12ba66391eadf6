/*
 * Passes each change signal of the holder behind authProvider on as this object's own changed
 * signal.
 */
#include "routes/AuthStateListener.h"

#include "features/auth/providers/AuthProviders.h"

AuthStateListener::AuthStateListener(ProviderContainer &ref, QObject *parent) : QObject(parent)
{
    connect(&ref.read(authProvider), &ProviderHolder::changed, this, &AuthStateListener::changed);
}
