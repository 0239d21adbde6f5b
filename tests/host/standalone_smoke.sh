#!/usr/bin/env bash
# Starts the standalone synth under a virtual display, waits for its window, then asks it to quit
# (SIGINT reaches the application's quit path) and requires a clean exit.
set -u
program="$1"
export HOME="$(mktemp -d)"
unset TESSIK_SETTINGS_HOME XDG_CONFIG_HOME
trap 'rm -rf "$HOME"' EXIT
xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
    "$0" & pid=$!
    shown=no
    for _ in $(seq 1 300); do
        xdotool search --name "^Quarlow$" >/dev/null 2>&1 && { shown=yes; break; }
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; echo "standalone exited early: $?"; exit 1; fi
    [ "$shown" = yes ] || { echo "its window never showed"; kill -KILL "$pid"; exit 1; }
    kill -INT "$pid"
    for _ in $(seq 1 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    if kill -0 "$pid" 2>/dev/null; then echo "standalone did not quit"; kill -KILL "$pid"; exit 1; fi
    wait "$pid"; status=$?
    echo "standalone exit status $status"
    exit $status
' "$program"
