#!/usr/bin/env bash
# Installs what is needed, builds the standalone synth and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/configure.sh" -DQUARLOW_BUILD_TESTS=OFF -DQUARLOW_BUILD_BENCH=OFF
CCACHE_BASEDIR="$root" cmake --build "$root/build" --target Quarlow_Standalone
exec "$root/build/Quarlow_artefacts/Release/Standalone/Quarlow"
