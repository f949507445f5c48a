#!/usr/bin/env bash
# Installs the Debian 12 packages the client, its tests and benchmarks need.
# Quick and quiet when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-pdf-dev qt6-webengine-dev
  libqt6svg6 libqt6opengl6-dev qt6-l10n-tools qt6-translations-l10n
  libgrpc++-dev protobuf-compiler protobuf-compiler-grpc libprotobuf-dev
  qcoro-qt6-dev qtkeychain-qt6-dev
  libxlsxwriter-dev libarchive-dev libssl-dev zlib1g-dev libbz2-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang-tidy-19 clang-19
  fonts-inter fonts-dejavu-core
  xvfb xauth dbus dbus-x11 gnome-keyring
  libmd4c-dev
  python3 python3-openpyxl unzip zip p7zip-full libarchive-tools openssl ca-certificates
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "Installing ${#missing[@]} missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
