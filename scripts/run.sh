#!/usr/bin/env bash
# Installs what is missing, builds and starts the app.
#
# Without a backend address (no --api-url argument, no TESOKA_API_URL) it
# also starts the demo backend on 127.0.0.1:8765, points the app at it and
# stops it when the app ends.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh tesoka tesoka_demo_backend

address_given=false
[[ -n "${TESOKA_API_URL:-}" ]] && address_given=true
for argument in "$@"; do
  case "$argument" in
    --api-url | --api-url=*) address_given=true ;;
  esac
done
if $address_given; then
  exec ./build/src/tesoka "$@"
fi

port=8765
log="$(mktemp)"
./build/tools/tesoka_demo_backend --port "$port" >"$log" 2>&1 &
backend=$!
trap 'kill "$backend" 2>/dev/null || true; wait "$backend" 2>/dev/null || true; rm -f "$log"' EXIT

for _ in $(seq 1 100); do
  grep -q "demo backend at" "$log" && break
  if ! kill -0 "$backend" 2>/dev/null; then
    cat "$log" >&2
    echo "The demo backend did not start (is port $port in use?)." >&2
    exit 1
  fi
  sleep 0.1
done
echo "Demo sign-in:"
cat "$log"

# Example support numbers for the stock-order screens' call and chat buttons.
./build/src/tesoka --api-url "http://127.0.0.1:$port/api" \
  --support-phone-local "0800 123 456" --support-phone-international "256800123456" "$@"
