#!/usr/bin/env bash
# The standalone program left open with nothing playing and no input: its processor time per
# second of wall time, in percent of one core, on each page in turn, with its threads' shares and
# how often each wakes. Run under a display (scripts/with-display.sh bench/standalone-idle.sh).
#
# Usage: bench/standalone-idle.sh [program] [seconds per page]
#   program: default build/Quarlow_artefacts/Release/Standalone/Quarlow beside this folder.
# The program starts with settings of its own (a new HOME and TESSIK_SETTINGS_HOME), so the page
# chosen is the only setting it has; the first 8 s after start are left out (first paints).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$root/build/Quarlow_artefacts/Release/Standalone/Quarlow}"
seconds="${2:-20}"
[ -n "${DISPLAY:-}" ] || { echo "needs a display (scripts/with-display.sh $0)" >&2; exit 2; }

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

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
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="activePage" val="%d"/>\n</PROPERTIES>\n' \
        "$page" >"$home/settings/Quarlow.settings"
    HOME="$home" TESSIK_SETTINGS_HOME="$home/settings" "$program" >/dev/null 2>&1 &
    pid=$!
    sleep 8
    before="$(threads "$pid")"
    sleep "$seconds"
    after="$(threads "$pid")"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    join <(echo "$before") <(echo "$after") |
        awk -v page="$page" -v s="$seconds" -v hz="$ticks" '
            { cpu = ($6 - $3) / hz; total += cpu
              if (cpu > 0) parts = parts sprintf ("  %s %.2f%% (%d wakes/s)", $2, 100 * cpu / s, ($7 - $4) / s) }
            END { printf "page %d: %.2f%% of one core;%s\n", page, 100 * total / s, parts }'
    rm -rf "$home/settings"
done
