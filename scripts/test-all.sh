#!/usr/bin/env bash
# Installs what is needed, builds every deliverable and test program, and runs every test: the
# release build's tests, then the bounded sanitizer and fuzzing stages (scripts/sanitize-all.sh).
# Prints each stage's wall time and the total, so that CI's time budget stays visible.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
started=$SECONDS
timed() { # label command...
    local label="$1" start=$SECONDS
    shift
    echo "== $label"
    "$@"
    echo "== $label: $((SECONDS - start)) s"
}
timed "install packages" "$root/scripts/install-deps.sh"
"$root/scripts/configure.sh"
jobs="$(nproc)"
timed "release: build" env CCACHE_BASEDIR="$root" cmake --build "$root/build" -j "$jobs"
ccache --show-stats 2>/dev/null | head -n 8 || true
cd "$root/build"
timed "release: every test" "$root/scripts/with-display.sh" ctest --output-on-failure -j "$jobs" --timeout 600
cd "$root"
timed "sanitizer and fuzzing stages" env QUARLOW_JOBS="$jobs" "$root/scripts/sanitize-all.sh"
echo "== test-all: $((SECONDS - started)) s in all"
