#!/usr/bin/env bash
# The standalone starts when the sound it stored ("filterState") is damaged: it starts with the
# default sound, keeps the file as it was beside itself as "Quarlow.settings.damaged", keeps the
# file's other keys, and stores the sound it plays when it quits.
set -u
program="$1"
stored_sound="$2"
export HOME="$(mktemp -d)"
trap 'rm -rf "$HOME"' EXIT
settings="$HOME/.config/Quarlow.settings"
mkdir -p "$HOME/.config"
cat >"$settings" <<SETTINGS
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="lastStateFile" val="/music/bass.state"/>
  <VALUE name="filterState" val="$stored_sound"/>
</PROPERTIES>
SETTINGS
xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
    "$0" & pid=$!
    for _ in $(seq 1 100); do
        xdotool search --name "^Quarlow$" >/dev/null 2>&1 && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; echo "standalone ended at start: $?"; exit 1; fi
    kill -TERM "$pid"
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    if kill -0 "$pid" 2>/dev/null; then echo "standalone did not quit"; kill -KILL "$pid"; exit 1; fi
    wait "$pid"; status=$?
    echo "standalone exit status $status"
    exit $status
' "$program" || exit 1
grep -qF "val=\"$stored_sound\"" "$settings.damaged" 2>/dev/null || { echo "the damaged file was not kept as $settings.damaged"; exit 1; }
grep -q 'name="lastStateFile" val="/music/bass.state"' "$settings" || { echo "another key was lost"; exit 1; }
grep -q 'name="filterState" val="[0-9]*\.' "$settings" || { echo "the sound played was not stored"; exit 1; }
grep -qF "val=\"$stored_sound\"" "$settings" && { echo "the damaged sound is still in place"; exit 1; }
exit 0
