#!/usr/bin/env bash
# Installs the Debian packages this project builds and tests with, when they are missing.
# Safe to run again: it installs nothing that is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev
  qt6-base-dev qt6-base-dev-tools libqt6test6 qt6-qpa-plugins libgl-dev
  sdcc sdcc-ucsim
  gcc-arm-none-eabi libnewlib-arm-none-eabi
  gcc-arm-linux-gnueabihf g++-arm-linux-gnueabihf qemu-user
  dash clang libclang-rt-14-dev
  breeze-icon-theme
  qt6-svg-dev
  qt6-webengine-dev libqt6webenginecore6-bin
  dpkg-dev file desktop-file-utils
  poppler-utils
  xvfb
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
