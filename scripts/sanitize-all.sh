#!/usr/bin/env bash
# Builds Quarlow with clang's sanitizers and runs the checks that prove the audio path holds:
#
#   asan   AddressSanitizer + UndefinedBehaviorSanitizer (with fuzzing instrumentation): every
#          test program and the VST3 host battery, then each libFuzzer target of tests/fuzz over
#          its committed seed corpus for a bounded time.
#   tsan   ThreadSanitizer: the processor with the message thread editing and loading while the
#          audio thread renders, the render sweep with loads on another thread, the LINKED
#          oscillator mirror beside host values from another thread, and the CLAP tests, whose
#          host calls the plug-in from its own audio and main threads.
#   rtsan  RealtimeSanitizer, processBlock and the CLAP process call marked non-blocking: the
#          render sweep over every factory preset at 44.1/48/96/192 kHz and blocks
#          1/17/64/512/4096, the stress test, and the CLAP tests through the loaded module.
#
# tsan and rtsan build the headless core (processor, engine and CLAP wrapper, no editor code): they
# run only the audio path. Any report fails the run. Bounded by default, as CI runs it; --full runs
# the whole sweeps (every factory preset for longer, far more edits, each fuzzer for 10 minutes).
#
# Usage: scripts/sanitize-all.sh [--full] [asan] [tsan] [rtsan]     (no names: all three)
# Environment: QUARLOW_SANITIZE_DIR (build folders, default build-sanitize/ beside the sources),
#              QUARLOW_JOBS (parallel jobs, default: all cores), QUARLOW_FUZZ_SECONDS (per fuzzer).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

full=0
stages=()
for arg in "$@"; do
    case "$arg" in
        --full) full=1 ;;
        asan|tsan|rtsan) stages+=("$arg") ;;
        *) echo "usage: $0 [--full] [asan] [tsan] [rtsan]" >&2; exit 2 ;;
    esac
done
[ "${#stages[@]}" -gt 0 ] || stages=(asan tsan rtsan)

jobs="${QUARLOW_JOBS:-$(nproc)}"
out="${QUARLOW_SANITIZE_DIR:-$root/build-sanitize}"
export CCACHE_BASEDIR="$root"

# The editor's random-use driver: 20000 inputs bounded to a minute here, ten times both with --full.
if [ "$full" -eq 1 ]; then
    export QUARLOW_SWEEP=full
    fuzz_seconds="${QUARLOW_FUZZ_SECONDS:-600}"
    export QUARLOW_RANDOM_USE_EVENTS="${QUARLOW_RANDOM_USE_EVENTS:-200000}" QUARLOW_RANDOM_USE_SECONDS="${QUARLOW_RANDOM_USE_SECONDS:-600}"
else
    fuzz_seconds="${QUARLOW_FUZZ_SECONDS:-30}"
    export QUARLOW_RANDOM_USE_EVENTS="${QUARLOW_RANDOM_USE_EVENTS:-20000}" QUARLOW_RANDOM_USE_SECONDS="${QUARLOW_RANDOM_USE_SECONDS:-60}"
fi

symbolizer="$(command -v llvm-symbolizer-22 || command -v llvm-symbolizer || true)"
common="symbolize=1:external_symbolizer_path=${symbolizer}"
export ASAN_OPTIONS="${common}:detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:suppressions=$root/tests/sanitizer/asan.supp"
export LSAN_OPTIONS="${common}:suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="${common}:print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="${common}:halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/sanitizer/tsan.supp"
export RTSAN_OPTIONS="${common}:halt_on_error=1:print_stats_on_exit=0:suppressions=$root/tests/sanitizer/rtsan.supp"

configure() { # dir sanitizers fuzz headless [more cmake arguments]
    cmake -S "$root" -B "$1" -G Ninja "${@:5}" \
        -DCMAKE_C_COMPILER=clang-22 -DCMAKE_CXX_COMPILER=clang++-22 \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" \
        -DQUARLOW_SANITIZER="$2" -DQUARLOW_FUZZ="$3" -DQUARLOW_HEADLESS="$4" -DQUARLOW_BUILD_BENCH=OFF >/dev/null
}

timed() { # label command...
    local label="$1" start=$SECONDS
    shift
    echo "== $label"
    "$@"
    echo "== $label: $((SECONDS - start)) s"
}

fuzz_one() { # binary artifacts-dir
    local bin="$1" artifacts="$2" name seeds work status=0
    name="$(basename "$bin")"
    name="${name#quarlow_}"
    seeds="$root/tests/fuzz/corpus/$name"
    work="$(mktemp -d)"
    # The first folder takes what the run finds; the committed seeds are only read.
    "$bin" -max_total_time="$fuzz_seconds" -timeout=30 -rss_limit_mb=6144 -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "$work" "$seeds" \
        >"$artifacts/$name.log" 2>&1 || status=$?
    rm -rf "$work"
    if [ "$status" -ne 0 ]; then
        echo "!! $name found a fault; log and reproducer in $artifacts"
        grep -E "ERROR|runtime error|fuzz check failed|saved|Test unit written" "$artifacts/$name.log" | head -n 20 || true
        return 1
    fi
    echo "-- $name: ${fuzz_seconds} s from $(find "$seeds" -type f | wc -l) seeds," \
         "$(grep -E '^stat::number_of_executed_units' "$artifacts/$name.log" | awk '{print $2}') inputs, clean"
}

run_fuzzers() { # build dir; as many fuzzers at once as there are jobs
    local dir="$1" failed=0 pids=()
    local artifacts="$dir/fuzz-artifacts"
    mkdir -p "$artifacts"
    for bin in "$dir"/tests/quarlow_*Fuzzer; do
        fuzz_one "$bin" "$artifacts" & pids+=($!)
        if [ "${#pids[@]}" -ge "$jobs" ]; then
            wait "${pids[0]}" || failed=1
            pids=("${pids[@]:1}")
        fi
    done
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    return "$failed"
}

stage_asan() {
    local dir="$out/asan"
    # Each test program runs in a few processes instead of one per test (see tests/CMakeLists.txt),
    # at least four so the longest program spreads over two cores.
    configure "$dir" "address;undefined" ON OFF -DQUARLOW_TEST_SHARDS=$((jobs > 4 ? jobs : 4))
    timed "asan: build" cmake --build "$dir" -j "$jobs" --target all quarlow_fuzzers
    # The bounded run plays one shard of the 2000-sound voice fuzz here (the release run of the
    # test command plays all of them); --full plays every shard under the sanitizers too.
    if [ "$full" -eq 0 ]; then
        local voiceFuzz='Shards/VoiceRandomPatchFuzz.EverySampleFiniteAndBounded' shard skipped=()
        for shard in $(seq 1 15); do skipped+=("$voiceFuzz/$shard"); done
        export GTEST_FILTER="-$(IFS=:; echo "${skipped[*]}")"
    fi
    # The programs that open real windows run without the leak check (tests/CMakeLists.txt), in
    # the same run: their chain on the one display keeps a core busy beside the others.
    (cd "$dir" && timed "asan: every test" "$root/scripts/with-display.sh" \
        ctest --output-on-failure -j "$jobs" --timeout 1200)
    unset GTEST_FILTER
    timed "asan: fuzzers" run_fuzzers "$dir"
}

# Runs the given functions at once (one after the other with a single job), each into a log of
# its own in the folder, and shows each log whole once all are done. Fails if one failed.
side_by_side() { # dir function...
    local dir="$1" name status=0 pids=()
    shift
    if [ "$jobs" -lt 2 ]; then
        for name in "$@"; do "$name"; done
        return 0
    fi
    for name in "$@"; do
        "$name" >"$dir/$name.log" 2>&1 & pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || status=1; done
    for name in "$@"; do cat "$dir/$name.log"; done
    return "$status"
}

# The test programs of the thread and realtime stages each keep about one core busy (the CLAP
# tests wait on their host's threads for most of their time): on two or more cores they run at once.
stage_tsan() {
    local dir="$out/tsan"
    # The headless core: these stages run only the audio path, so no editor code is compiled.
    configure "$dir" "thread" OFF ON
    timed "tsan: build" cmake --build "$dir" -j "$jobs" --target quarlow_realtime_tests quarlow_clap_tests
    tsan_editing() {
        # Fewer edits in the bounded run, for this stage only (a subshell, so rtsan keeps its own).
        (
            [ "$full" -eq 1 ] || export QUARLOW_STRESS_EDITS="${QUARLOW_STRESS_EDITS:-600}"
            # Every test that runs two threads at once: the single-threaded ones add only time here.
            timed "tsan: concurrent editing and loads" "$dir/tests/quarlow_realtime_tests" \
                --gtest_filter='ConcurrentEditing.*:RenderSweep.*:LinkedHubHostValues.*:LfoSyncListener.*:AuditionAcrossThreads.*:HostTempoPublishing.*'
        )
    }
    # The CLAP module with the host's audio and main threads: automation applied on one, told to
    # the listeners and saved on the other.
    tsan_clap() { timed "tsan: clap threads" "$dir/tests/quarlow_clap_tests"; }
    timed "tsan: tests" side_by_side "$dir" tsan_editing tsan_clap
}

stage_rtsan() {
    local dir="$out/rtsan"
    configure "$dir" "realtime" OFF ON
    timed "rtsan: build" cmake --build "$dir" -j "$jobs" --target quarlow_realtime_tests quarlow_clap_tests
    rtsan_sweep() { timed "rtsan: render sweep" "$dir/tests/quarlow_realtime_tests"; }
    # The CLAP process and flush calls are marked too: every test of the module goes through them,
    # host automation, notes, MIDI and transport included.
    rtsan_clap() { timed "rtsan: clap process" "$dir/tests/quarlow_clap_tests"; }
    timed "rtsan: tests" side_by_side "$dir" rtsan_sweep rtsan_clap
}

started=$SECONDS
for stage in "${stages[@]}"; do
    timed "stage $stage" "stage_$stage"
done
echo "sanitize-all: ${stages[*]} clean in $((SECONDS - started)) s"
