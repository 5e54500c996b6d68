#!/usr/bin/env bash
# Installs everything the build and the tests need. Idempotent: when all is
# present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-httpserver-dev qt6-websockets-dev
  qt6-charts-dev qt6-multimedia-dev qt6-positioning-dev qt6-image-formats-plugins
  libqt6svg6 qt6-qpa-plugins
  nlohmann-json3-dev libsimdjson-dev libsqlite3-dev sqlite3
  libavahi-client-dev avahi-daemon dbus libcups2-dev cups-daemon cups-client libxlsxwriter-dev
  libqrencode-dev libzxing-dev libsodium-dev
  iso-codes libphonenumber-dev python3
  fonts-noto-color-emoji fonts-urw-base35 fonts-dejavu-core
  sox libsox-fmt-mp3 lame gstreamer1.0-plugins-good
  libgl-dev libxcb1-dev libfontconfig-dev poppler-utils xvfb mold
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Poppins (OFL) comes from the npm registry; the program falls back to the
# system sans font when these files are absent, so a failure here is not fatal.
# It is kept with the build tools' downloads, apart from the program's own
# cache (~/.cache/tavu), which a run of the program alone writes.
FONT_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/tavu-build/fonts/poppins"
if [ ! -f "$FONT_CACHE/Poppins-Regular.ttf" ]; then
  tmp=$(mktemp -d)
  if command -v npm >/dev/null && (cd "$tmp" && npm pack --silent @expo-google-fonts/poppins@0.4.1 >/dev/null 2>&1); then
    mkdir -p "$FONT_CACHE"
    tar -xzf "$tmp"/*.tgz -C "$tmp"
    find "$tmp/package" -name '*.ttf' | while read -r f; do
      base=$(basename "$f")
      # "400Regular/Poppins_400Regular.ttf" -> Poppins-Regular.ttf
      case "$base" in
        Poppins_400Regular.ttf) cp "$f" "$FONT_CACHE/Poppins-Regular.ttf" ;;
        Poppins_500Medium.ttf) cp "$f" "$FONT_CACHE/Poppins-Medium.ttf" ;;
        Poppins_600SemiBold.ttf) cp "$f" "$FONT_CACHE/Poppins-SemiBold.ttf" ;;
        Poppins_700Bold.ttf) cp "$f" "$FONT_CACHE/Poppins-Bold.ttf" ;;
        Poppins_300Light.ttf) cp "$f" "$FONT_CACHE/Poppins-Light.ttf" ;;
      esac
    done
  else
    echo "setup: Poppins not fetched; the system sans font will be used"
  fi
  rm -rf "$tmp"
fi
echo "setup: ready"
