#!/usr/bin/env bash
# Runs qtractor (Debian's) with the built Quarlow.clap where the machine has neither a sound card
# nor the kernel's ALSA sequencer, as in a container: a JACK server with the dummy back end, a
# stand-in for the sequencer (alsa_seq_standin.c, loaded with LD_PRELOAD) and, unless DISPLAY is
# set, a virtual display. Arguments go to qtractor (a session file, say). Everything it makes
# (its settings, the JACK server's files) lives in a temporary folder removed at exit.
#
#   tools/qtractor/run-qtractor.sh [session.qtr]
#   QUARLOW_CLAP=/path/to/Quarlow.clap tools/qtractor/run-qtractor.sh
#
# While it runs, xwininfo -root -tree shows qtractor's window titles ("[modified]" marks an
# unsaved session), xdotool drives it, and x11_screenshot.py takes a picture of the display.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
clap="${QUARLOW_CLAP:-$root/build/Quarlow_artefacts/Release/CLAP/Quarlow.clap}"
[ -f "$clap" ] || { echo "no CLAP module at $clap (build Quarlow_CLAP or set QUARLOW_CLAP)" >&2; exit 1; }

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

cc -shared -fPIC -O1 -o "$work/libalsa_seq_standin.so" "$here/alsa_seq_standin.c"
mkdir -p "$work/home" "$work/run" "$work/clap"
chmod 700 "$work/run"
ln -s "$clap" "$work/clap/Quarlow.clap"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" CLAP_PATH="$work/clap"
export JACK_DEFAULT_SERVER="quarlow-qtractor-$$" JACK_NO_AUDIO_RESERVATION=1

if [ -z "${DISPLAY:-}" ]; then
    display=":$((90 + $$ % 100))"
    Xvfb "$display" -screen 0 1600x1000x24 >/dev/null 2>&1 & pids+=($!)
    export DISPLAY="$display"
    sleep 1
    matchbox-window-manager -use_titlebar no >/dev/null 2>&1 & pids+=($!)
fi
jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 >"$work/jackd.log" 2>&1 & pids+=($!)
sleep 2

echo "qtractor on display $DISPLAY, JACK server $JACK_DEFAULT_SERVER, CLAP $clap"
LD_PRELOAD="$work/libalsa_seq_standin.so" qtractor "$@"
