#!/usr/bin/env bash
# Trains the sound engine's optimisation profile (cmake/QuarlowEngineProfile.cmake): builds the
# benchmark program with the engine counting its branches, plays the bass line through every
# factory sound and the benchmark's voice cases, and stores the counts in
# resources/engine-profile/, which GCC release builds read. Run it after changing dsp/ and commit
# the counts with the change: code changed since the last training compiles as without a profile.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-engine-profile"
export CCACHE_BASEDIR="$root"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARLOW_BUILD_TESTS=OFF \
    -DQUARLOW_ENGINE_PROFILE=generate >/dev/null
cmake --build "$build" --target quarlow_bench -j "$(nproc)"
rm -rf "$build/engine-profile"
"$build/bench/quarlow_bench" \
    --benchmark_filter='FactorySounds/(bassLine|presetChangeAndReset)|BassLine/(init|typical|heaviest)/' >/dev/null
rm -rf "$root/resources/engine-profile"
mkdir -p "$root/resources/engine-profile"
cp "$build/engine-profile"/*.gcda "$root/resources/engine-profile/"
cp "$build/engine-profile-compiler.txt" "$root/resources/engine-profile/compiler.txt"
echo "$(ls "$root/resources/engine-profile"/*.gcda | wc -l) count files in resources/engine-profile"
