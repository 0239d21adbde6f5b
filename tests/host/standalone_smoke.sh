#!/usr/bin/env bash
# Starts the standalone synth under a virtual display, waits for its window, then asks it to quit
# (SIGINT reaches the application's quit path) and requires a clean exit.
set -u
source "$(dirname "$0")/standalone_session.sh"
export HOME="$(mktemp -d)"
trap 'rm -rf "$HOME"' EXIT
standalone_run_until_signal "$1" INT
