#!/usr/bin/env bash
# The standalone meets a settings file of its shell that it cannot read (cut short by a full disk
# or a crash of a sync tool, or some other program's file under its name): it starts with the
# default sound, and keeps the file as it was, byte for byte, as "Quarlow.settings.damaged"
# before it stores its own keys there at quit.
set -u
source "$(dirname "$0")/standalone_session.sh"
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
standalone_run_until_signal "$program" TERM || exit 1
cmp -s "$HOME/original" "$settings.damaged" || { echo "the unreadable file was not kept as $settings.damaged"; exit 1; }
grep -q 'name="filterState" val="[0-9]*\.' "$settings" || { echo "the sound played was not stored"; exit 1; }
exit 0
