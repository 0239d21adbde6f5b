#!/usr/bin/env bash
# Installs what is needed, builds every deliverable and test program, and runs every test: the
# release build's tests, then the bounded sanitizer and fuzzing stages (scripts/sanitize-all.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/configure.sh"
jobs="$(nproc)"
CCACHE_BASEDIR="$root" cmake --build "$root/build" -j "$jobs"
ccache --show-stats 2>/dev/null | head -n 8 || true
cd "$root/build"
"$root/scripts/with-display.sh" ctest --output-on-failure -j "$jobs" --timeout 600
cd "$root"
QUARLOW_JOBS="$jobs" "$root/scripts/sanitize-all.sh"
