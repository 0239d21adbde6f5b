#!/usr/bin/env bash
# Runs a command on a virtual display with a small window manager, so that tests of focus,
# popups and the clipboard behave as on a desktop. Exits with the command's status.
set -u
exec xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
    matchbox-window-manager -use_titlebar no >/dev/null 2>&1 &
    wm=$!
    sleep 1
    "$@"
    status=$?
    kill "$wm" 2>/dev/null
    exit $status
' with-display "$@"
