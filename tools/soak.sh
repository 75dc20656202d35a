#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Random play under AddressSanitizer and UndefinedBehaviorSanitizer, in a scratch copy of Data/.
#   tools/soak.sh [--seconds S] [--seed N] [--no-window-resizes]
#                                              run (default 60 seconds, a fresh seed)
#   tools/soak.sh --build-only                 only configure and build the sanitizer build
# A run of a minute or more also fails unless the player saw every state (menus, lists,
# credits, loading, briefing, play, pause, game over, level finished, editor) and played every
# listed mission.
# The sanitizer build lives in $ZUMBREL_SOAK_BUILD (default: build-sanitize beside the sources).
# Without a display the run gets its own Xvfb. A failure prints the seed that replays it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ZUMBREL_SOAK_BUILD:-$root/build-sanitize}"
seconds=60
seed=""
build_only=0
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --build-only) build_only=1; shift ;;
    --no-window-resizes) extra+=(--no-window-resizes); shift ;;
    *) echo "usage: $0 [--seconds S] [--seed N] [--no-window-resizes] [--build-only]" >&2; exit 2 ;;
  esac
done

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZUMBREL_SANITIZE=ON \
    -DZUMBREL_TESTS=OFF -DZUMBREL_BENCH=OFF "${launcher[@]}" >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target zumbrel_soak >/dev/null
[ "$build_only" -eq 1 ] && exit 0

[ -n "$seed" ] || seed="$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')"
work="$(mktemp -d "${TMPDIR:-/tmp}/zumbrel-soak-XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp -r "$build/Data" "$work/Data"
cd "$work"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:print_summary=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
run=("$build/tests/soak/zumbrel_soak" --seed "$seed" --seconds "$seconds" "${extra[@]}")
# Shorter runs need not get everywhere.
awk "BEGIN { exit !($seconds >= 60) }" && run+=(--require-every-state)
status=0
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1024x768x24" "${run[@]}" >soak-output.txt 2>&1 || status=$?
else
  "${run[@]}" >soak-output.txt 2>&1 || status=$?
fi
# The game's own chatter is long; the sanitizer reports and the soak's lines are what matter.
grep -E "^zumbrel_soak|ERROR: |runtime error|SUMMARY|^    #" soak-output.txt | head -200 || true
if [ "$status" -ne 0 ] || grep -qE "runtime error|ERROR: AddressSanitizer" soak-output.txt; then
  echo "SOAK FAILED (status $status); reproduce with: $0 --seed $seed --seconds $seconds" >&2
  exit 1
fi
