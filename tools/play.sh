#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game in its window (needs a display).
# The game runs in a per-user game directory that holds Data/ and everything the game writes.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
zumbrel_install_packages
zumbrel_build -DZUMBREL_TESTS=OFF -DZUMBREL_BENCH=OFF

GAME_DIR="${XDG_DATA_HOME:-$HOME/.local/share}/zumbrel"
"$ZUMBREL_ROOT/tools/install_game_dir.sh" "$ZUMBREL_BUILD/Data" "$GAME_DIR"
cd "$GAME_DIR"
exec "$ZUMBREL_BUILD/zumbrel"
