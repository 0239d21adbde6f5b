#!/usr/bin/env python3
"""Matches the output level of every factory sound: renders the reference bass line through the real
engine (the processor test FactoryPresetSound records each preset's peak) and sets each sound's
"outputGain" in levels.py so that its peak sits at TARGET_PEAK_DB. Repeats until the levels settle.

Usage:  python3 tools/presets/match_levels.py BUILD_DIR
BUILD_DIR is a configured CMake build of the project; the processor tests are rebuilt in it so that
they embed the freshly written presets.
"""

import importlib
import json
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # keep the tool folder free of caches

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import levels  # noqa: E402
import make_presets  # noqa: E402
from sounds import SOUNDS  # noqa: E402

TARGET_PEAK_DB = -6.0
TOLERANCE_DB = 0.25
GAIN_RANGE = (-60.0, 6.0)
DEFAULT_GAIN = -6.0


def measured_peaks(build_dir):
    # The framework's binary-data step watches only the list of embedded files, which configuring
    # rewrites, not their contents: configure again so that the build embeds the presets just written.
    subprocess.run(["cmake", build_dir], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "--target", "quarlow_processor_tests"], check=True,
                   stdout=subprocess.DEVNULL)
    with tempfile.TemporaryDirectory() as scratch:
        report = os.path.join(scratch, "levels.json")
        subprocess.run([os.path.join(build_dir, "tests", "quarlow_processor_tests"),
                        "--gtest_filter=FactoryPresetSound.EveryPresetPlaysTheReferenceBassLineAtAUsableLevel",
                        "--gtest_output=json:" + report], stdout=subprocess.DEVNULL)
        with open(report, encoding="utf-8") as f:
            data = json.load(f)
    peaks = {}
    for suite in data.get("testsuites", []):
        for case in suite.get("testsuite", []):
            for key, value in case.items():
                if key.endswith(".xml"):
                    peaks[key] = float(value)
    return peaks


def write_levels(gains):
    lines = ['"""Output gain (dB) of each factory sound, matched by match_levels.py so that every sound',
             "peaks at about %g dBFS on the reference bass line. Sounds not listed keep the default."
             % TARGET_PEAK_DB, '"""', "", "OUTPUT_GAIN = {"]
    for sound in SOUNDS:
        name = sound["name"]
        if name in gains and gains[name] != DEFAULT_GAIN:
            lines.append("    %r: %s," % (name, repr(gains[name])))
    lines.append("}")
    with open(os.path.join(HERE, "levels.py"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def regenerate():
    """Writes the presets again with the levels as levels.py now holds them."""
    importlib.reload(levels)
    importlib.reload(make_presets)
    make_presets.main()
    return {s["name"]: levels.OUTPUT_GAIN.get(s["name"], DEFAULT_GAIN) for s in SOUNDS}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build_dir = sys.argv[1]
    for attempt in range(4):
        gains = regenerate()
        peaks = measured_peaks(build_dir)
        settled = True
        for sound in SOUNDS:
            name = sound["name"]
            peak = peaks.get(make_presets.file_name(name))
            if peak is None:
                sys.exit("no level measured for %s" % name)
            if abs(peak - TARGET_PEAK_DB) > TOLERANCE_DB:
                settled = False
                wanted = gains[name] + (TARGET_PEAK_DB - peak)
                if wanted > GAIN_RANGE[1]:
                    print("%s: needs %.1f dB of output gain, more than the range gives" % (name, wanted))
                gains[name] = round(min(max(wanted, GAIN_RANGE[0]), GAIN_RANGE[1]), 1)
        write_levels(gains)
        if settled:
            print("levels settled after %d rounds" % (attempt + 1))
            return
    regenerate()
    print("levels written; some sounds are still outside the tolerance")


if __name__ == "__main__":
    main()
