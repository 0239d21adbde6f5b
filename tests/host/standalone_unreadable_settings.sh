#!/usr/bin/env bash
# The standalone meets a settings file of its shell that it cannot read (cut short by a full disk
# or a crash of a sync tool, or some other program's file under its name): it starts with the
# default sound, and keeps the file as it was, byte for byte, as "Quarlow.settings.damaged"
# before it stores its own keys there at quit.
set -u
program="$1"
kind="$2"
export HOME="$(mktemp -d)"
trap 'rm -rf "$HOME"' EXIT
settings="$HOME/.config/Quarlow.settings"
mkdir -p "$HOME/.config"
case "$kind" in
    CutShort)
        printf '%s' '<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="filterState" val="4.CAAAAA"/>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="ALSA" audioOutputDeviceName="USB Audio' >"$settings" ;;
    Foreign)
        printf '%s\n' '{ "theme": "dark", "filterState": "4.CAAAAA" }' >"$settings" ;;
    *) echo "unknown case $kind"; exit 2 ;;
esac
cp "$settings" "$HOME/original"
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
cmp -s "$HOME/original" "$settings.damaged" || { echo "the unreadable file was not kept as $settings.damaged"; exit 1; }
grep -q 'name="filterState" val="[0-9]*\.' "$settings" || { echo "the sound played was not stored"; exit 1; }
exit 0
