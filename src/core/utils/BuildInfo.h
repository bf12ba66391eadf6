#pragma once

#include <QString>

// What the running program was built from.
namespace BuildInfo {

// The project's version ("0.1.0").
QString version();
// The commit built from, abbreviated; empty when the build did not know it.
QString commit();

} // namespace BuildInfo
