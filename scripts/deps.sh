#!/usr/bin/env bash
# Installs the Debian 12 packages TAMZO needs to build, run and test, when any
# is missing. Run as root (or with sudo available).
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools
  qt6-serialport-dev libgl1-mesa-dev
  libsqlite3-dev libpq-dev sqlite3 libsodium-dev
  libcups2-dev libzint-dev fonts-liberation2 fonts-dejavu-core
  libgtest-dev libgmock-dev googletest libbenchmark-dev zlib1g-dev
  postgresql-15 postgresql-client-15
  cups-daemon cups-client poppler-utils
  xvfb xauth imagemagick xdotool
  clang-format clang-tidy clazy dpkg-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
