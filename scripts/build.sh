#!/usr/bin/env bash
# Configures and builds into ./build (Ninja, ccache when present).
# Usage: build.sh [target ...]; without targets it builds everything.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/build.ninja ] || echo "Configuring the build…"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
# Measured on a fresh machine with two cores and no compiler cache: a clean
# clone built in 48 minutes (docs/architecture.md, Building).
echo "Building ${*:-everything} (a first build takes up to about 48 minutes on two cores)…"
cmake --build build --parallel "$(nproc)" "${targets[@]}"
