#!/usr/bin/env bash
# Installs what building and testing Quarlow needs on Debian 12 (as root, or through sudo).
# clang-22 with its runtimes builds the sanitizer and fuzzing checks; llvm brings the symbolizer
# that turns their reports into file and line. jackd2 runs the JACK server the standalone's JACK
# test starts with its dummy back end (the standalone itself needs only libjack, which comes with
# libjack-jackd2-dev; PipeWire's JACK stands in for it where a desktop runs PipeWire). xdotool finds
# the standalone's window in the tests that end it by a signal.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

packages=(
    build-essential cmake ninja-build ccache pkg-config
    juce-modules-source juce-tools
    libasound2-dev libjack-jackd2-dev jackd2 libfreetype-dev libfontconfig1-dev libgl-dev
    libx11-dev libxtst-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev
    libogg-dev libvorbis-dev libflac-dev
    libgtest-dev libbenchmark-dev
    xvfb xauth matchbox-window-manager xdotool
    qtractor
    locales-all
    clang-22 libclang-rt-22-dev llvm
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
