#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the game and its tests need (only those missing), then
# configures and builds in build/ (Release). Sourced by play.sh and test.sh.
set -euo pipefail

ZUMBREL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ZUMBREL_BUILD="${ZUMBREL_BUILD:-$ZUMBREL_ROOT/build}"

ZUMBREL_PACKAGES=(
  build-essential cmake pkg-config python3
  freeglut3-dev libglew-dev libopenal-dev libalut-dev libfreeimage-dev
  libgtest-dev libgmock-dev libbenchmark-dev libassimp-dev clang
  libbullet-dev libode-dev  # the collision benchmark's peers; never linked into the game
  xvfb xauth xdotool imagemagick sox desktop-file-utils appstream
  lintian man-db  # the package test checks the package and renders its manual page
)

zumbrel_install_packages() {
  local missing=()
  for package in "${ZUMBREL_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" \
      || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

zumbrel_build() {
  cmake -S "$ZUMBREL_ROOT" -B "$ZUMBREL_BUILD" -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$ZUMBREL_BUILD" -j "$(nproc)"
}
