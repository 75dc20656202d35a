#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts the game in its window (needs a display).
# The game runs in its per-user game directory, which it brings up to date itself from the
# content the build made (saved levels and unlocked missions are kept).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
zumbrel_install_packages
zumbrel_build -DZUMBREL_TESTS=OFF -DZUMBREL_BENCH=OFF

GAME_DIR="${XDG_DATA_HOME:-$HOME/.local/share}/zumbrel"
mkdir -p "$GAME_DIR"
cd "$GAME_DIR"
exec "$ZUMBREL_BUILD/zumbrel"
