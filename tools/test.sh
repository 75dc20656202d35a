#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test headless: an Xvfb display for the
# OpenGL tests and the end-to-end tests of the real binary, OpenAL Soft on its null backend.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
zumbrel_install_packages
zumbrel_build -DZUMBREL_TESTS=ON -DZUMBREL_BENCH=ON
# The soak test's sanitizer build, beside the main one.
ZUMBREL_SOAK_BUILD="$ZUMBREL_BUILD-sanitize" "$ZUMBREL_ROOT/tools/soak.sh" --build-only

cd "$ZUMBREL_BUILD"
exec xvfb-run -a -s "-screen 0 1024x768x24" \
  ctest --output-on-failure -j "$(nproc)" --timeout 1200
