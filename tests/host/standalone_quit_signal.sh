#!/usr/bin/env bash
# The standalone ends cleanly on the given signal (TERM: kill or a logout; HUP: its terminal
# closed) as it does on closing its window: it exits with status 0 and has stored the sound it
# was playing ("filterState") and its device set-up in its settings file for the next start.
set -u
program="$1"
signal="$2"
export HOME="$(mktemp -d)"
trap 'rm -rf "$HOME"' EXIT
settings="$HOME/.config/Quarlow.settings"
xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
    "$0" & pid=$!
    for _ in $(seq 1 100); do
        xdotool search --name "^Quarlow$" >/dev/null 2>&1 && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; echo "standalone exited early: $?"; exit 1; fi
    kill -"$1" "$pid"
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    if kill -0 "$pid" 2>/dev/null; then echo "standalone did not quit"; kill -KILL "$pid"; exit 1; fi
    wait "$pid"; status=$?
    echo "standalone exit status $status after SIG$1"
    exit $status
' "$program" "$signal" || exit 1
for key in filterState audioSetup; do
    grep -q "name=\"$key\"" "$settings" 2>/dev/null || { echo "\"$key\" was not stored in $settings"; exit 1; }
done
