#!/usr/bin/env bash
# The standalone ends cleanly on the given signal (TERM: kill or a logout; HUP: its terminal
# closed) as it does on closing its window: it exits with status 0 and has stored the sound it
# was playing ("filterState") and its device set-up in its settings file for the next start.
set -u
source "$(dirname "$0")/standalone_session.sh"
program="$1"
signal="$2"
export HOME="$(mktemp -d)"
trap 'rm -rf "$HOME"' EXIT
settings="$(standalone_settings_file)"
standalone_run_until_signal "$program" "$signal" || exit 1
for key in filterState audioSetup; do
    grep -q "name=\"$key\"" "$settings" 2>/dev/null || { echo "\"$key\" was not stored in $settings"; exit 1; }
done
