#!/usr/bin/env bash
# Trains the sound engine's optimisation profile (cmake/QuarlowEngineProfile.cmake): builds the
# benchmark program with the engine counting its branches, plays the bass line through every
# factory sound and the benchmark's voice cases (on this processor, and on an emulated one
# without AVX2 for the engine's plain form: dsp/maths/EngineClones.h), and stores the counts in
# engine-profile/, which GCC release builds read, with a digest of each engine source it trained on.
# Run it after changing dsp/ and commit engine-profile/ with the change: code changed since the last
# training compiles as without a profile, and scripts/check-engine-profile.sh (a test) fails.
# QUARLOW_JOBS: parallel compile jobs (default: all cores).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-engine-profile"
export CCACHE_BASEDIR="$root"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARLOW_BUILD_TESTS=OFF \
    -DQUARLOW_ENGINE_PROFILE=generate >/dev/null
# The sources as this training sees them, taken before the build so that an edit made meanwhile
# shows as stale.
sources="$("$root/scripts/check-engine-profile.sh" --list)"
cmake --build "$build" --target quarlow_bench -j "${QUARLOW_JOBS:-$(nproc)}"
rm -rf "$build/engine-profile"
cases='FactorySounds/(bassLine|presetChangeAndReset)|BassLine/(init|typical|heaviest)/'
"$build/bench/quarlow_bench" --benchmark_filter="$cases" >/dev/null
# The engine's hot loops come in two forms (dsp/maths/EngineClones.h) and this processor runs one of
# them. The other trains on a processor without AVX2, emulated (qemu-user), with shorter runs:
# without counts its code would compile as without a profile.
if [ "$(uname -m)" = x86_64 ] && command -v qemu-x86_64 >/dev/null; then
    QUARLOW_BENCH_SHORT=1 qemu-x86_64 -cpu Nehalem "$build/bench/quarlow_bench" --benchmark_filter="$cases" >/dev/null
else
    echo "qemu-x86_64 not found (Debian package qemu-user): the plain form of the engine is left untrained" >&2
fi
profile="$root/engine-profile"
rm -rf "$profile"
mkdir -p "$profile"
cp "$build/engine-profile"/*.gcda "$profile/"
cp "$build/engine-profile-compiler.txt" "$profile/compiler.txt"
echo "$sources" >"$profile/sources.md5"
echo "$(ls "$profile"/*.gcda | wc -l) count files in engine-profile/"
