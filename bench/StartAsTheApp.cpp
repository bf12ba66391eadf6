// Linked into every benchmark: the process starts as the app's does, with the
// system's zone file named before any thread runs.

#include "core/utils/Clock.h"

namespace {

[[maybe_unused]] const bool zoneFilePinned = [] {
    SystemClock::pinZoneFile();
    return true;
}();

} // namespace
