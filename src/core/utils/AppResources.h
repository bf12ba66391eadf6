#pragma once

// The embedded resource (icons, fonts, sounds, images) lives in the static
// library, so it has to be registered explicitly before the first lookup.
namespace AppResources {

// Safe to call any number of times.
void init();

} // namespace AppResources
