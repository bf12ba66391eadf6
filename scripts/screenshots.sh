#!/usr/bin/env bash
# Runs the app under Xvfb against the demo backend, signs in as the demo
# admin and saves screenshots to docs/screenshots/, at 1280 x 720 and at the
# smallest window, 1024 x 600 (names ending in -1024x600).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh

port=8766
log="$(mktemp)"
./build/tools/tesoka_demo_backend --port "$port" >"$log" 2>&1 &
backend=$!
trap 'kill "$backend" 2>/dev/null || true; wait "$backend" 2>/dev/null || true; rm -f "$log"' EXIT
for _ in $(seq 1 100); do
  grep -q "demo backend at" "$log" && break
  kill -0 "$backend" 2>/dev/null || { cat "$log" >&2; exit 1; }
  sleep 0.1
done

mkdir -p docs/screenshots
for size in 1280x720 1024x600; do
  QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" \
    ./build/tools/tesoka_screenshots --api-url "http://127.0.0.1:$port/api" --size "$size" \
    docs/screenshots demo-shop admin admin123
done
