#!/usr/bin/env bash
# The standalone program left open with nothing playing and no input: its processor time per
# second of wall time, in percent of one core, on each page in turn, with its threads' shares and
# how often each wakes. Run under a display (scripts/with-display.sh bench/standalone-idle.sh).
#
# Usage: bench/standalone-idle.sh [--jack] [program] [seconds per page]
#   --jack: with the audio running, nothing playing: the program plays into a JACK server of its
#           own (jackd's dummy back end, 48 kHz, 256 frames), as on a musician's machine.
#   program: default build/Quarlow_artefacts/Release/Standalone/Quarlow beside this folder.
# The program starts with settings of its own (a new HOME and TESSIK_SETTINGS_HOME), so the page
# chosen (and the audio device) are the only settings it has; the first 8 s after start are left
# out (first paints). The threads' lines name the audio thread too: its time is the sound's, not
# the editor's, and is left out of the total.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jack=0
if [ "${1:-}" = --jack ]; then jack=1; shift; fi
program="${1:-$root/build/Quarlow_artefacts/Release/Standalone/Quarlow}"
seconds="${2:-20}"
[ -n "${DISPLAY:-}" ] || { echo "needs a display (scripts/with-display.sh $0)" >&2; exit 2; }

home="$(mktemp -d)"
server=""
trap '[ -z "$server" ] || { kill "$server"; wait "$server"; } 2>/dev/null; rm -rf "$home"' EXIT
audio=""
if [ "$jack" -eq 1 ]; then
    export JACK_DEFAULT_SERVER="quarlow-idle-$$" JACK_NO_AUDIO_RESERVATION=1
    jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$home/jackd.log" 2>&1 &
    server=$!
    jack_wait -w -t 20 >/dev/null || { cat "$home/jackd.log"; exit 1; }
    audio='  <VALUE name="audioSetup" val="&lt;DEVICESETUP deviceType=&quot;JACK&quot; audioOutputDeviceName=&quot;system&quot;/&gt;"/>'
fi

# tid name cpu-ticks voluntary-switches, one line per thread.
threads() {
    local t
    for t in /proc/"$1"/task/*; do
        echo "$(basename "$t") $(tr ' ' _ <"$t/comm") $(awk '{print $14 + $15}' "$t/stat")" \
             "$(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status")"
    done | sort
}

ticks="$(getconf CLK_TCK)"
for page in 0 1 2 3 4; do
    mkdir -p "$home/settings"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="activePage" val="%d"/>\n%s\n</PROPERTIES>\n' \
        "$page" "$audio" >"$home/settings/Quarlow.settings"
    HOME="$home" TESSIK_SETTINGS_HOME="$home/settings" "$program" >/dev/null 2>&1 &
    pid=$!
    sleep 8
    before="$(threads "$pid")"
    sleep "$seconds"
    after="$(threads "$pid")"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    # The audio thread is the one JACK wakes for every period: far more often than any other.
    join <(echo "$before") <(echo "$after") |
        awk -v page="$page" -v s="$seconds" -v hz="$ticks" -v jack="$jack" '
            { cpu = ($6 - $3) / hz; wakes = ($7 - $4) / s
              audio = jack && $2 == "Quarlow" && wakes > 150
              if (! audio) total += cpu
              if (cpu > 0) parts = parts sprintf ("  %s%s %.2f%% (%d wakes/s)", $2, audio ? " (audio)" : "", 100 * cpu / s, wakes) }
            END { printf "page %d: %.2f%% of one core;%s\n", page, 100 * total / s, parts }'
    rm -rf "$home/settings"
done
