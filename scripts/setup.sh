#!/usr/bin/env bash
# Installs what the build needs on Debian 12 and fetches the font and icons.
# Safe to run again: it installs only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache libbenchmark-dev
  qt6-base-dev qt6-svg-dev qt6-multimedia-dev qt6-positioning-dev qt6-charts-dev qt6-httpserver-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good libsecret-1-0 fontconfig fonts-dejavu-core fonts-noto-color-emoji
  qcoro-qt6-dev qtkeychain-qt6-dev nlohmann-json3-dev libsqlite3-dev libqrencode-dev libzxing-dev
  xvfb xauth poppler-utils dbus gnome-keyring
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${APT_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ! command -v npm >/dev/null 2>&1; then missing+=(nodejs npm); fi
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing Debian packages: ${missing[*]}…"
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Fetched assets: Poppins (OFL) and the Material Design SVG icons (Apache-2.0).
ASSETS=third_party
mkdir -p "$ASSETS"
fetch_npm() { # package, target folder, what to say while fetching
  local pkg=$1 dest=$2 what=$3 tmp
  [ -d "$dest" ] && return 0
  echo "Fetching $what…"
  tmp=$(mktemp -d)
  (cd "$tmp" && npm pack --silent "$pkg" >/dev/null)
  mkdir -p "$dest"
  tar -xzf "$tmp"/*.tgz -C "$dest" --strip-components=1
  rm -rf "$tmp"
}
if [ ! -f "$ASSETS/fonts/Poppins-Regular.ttf" ]; then
  fetch_npm @expo-google-fonts/poppins "$ASSETS/poppins-pkg" "the Poppins font"
  mkdir -p "$ASSETS/fonts"
  find "$ASSETS/poppins-pkg" -name 'Poppins_*.ttf' | while read -r f; do
    # Poppins_400Regular.ttf -> Poppins-Regular.ttf
    base=$(basename "$f" .ttf); style=${base#Poppins_}; style=${style#[0-9][0-9][0-9]}
    cp "$f" "$ASSETS/fonts/Poppins-$style.ttf"
  done
  rm -rf "$ASSETS/poppins-pkg"
fi
fetch_npm @material-design-icons/svg "$ASSETS/material-icons" "the Material icons"
