#!/usr/bin/env bash
# Installs the Debian 12 packages QUORLIN needs to build, run and test; skips apt
# when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6serialport6-dev libqt6svg6 qt6-qpa-plugins
  libgl-dev libxkbcommon-dev
  fonts-dejavu-core locales
  libmspack-dev mscompress desktop-file-utils poppler-utils
  clang libclang-rt-14-dev
  libasound2-dev libsndfile1-dev dbus alsa-utils
  appstream librsvg2-bin shared-mime-info
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
