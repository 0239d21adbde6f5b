#!/usr/bin/env bash
# The standalone meets a settings file that it cannot read whole (cut short by a full disk or a
# crash of a sync tool, or some other program's file under its name): it starts with the default
# sound, and keeps the file as it was, byte for byte, as "Quarlow.settings.damaged" beside it
# before it stores its own keys at quit. WHERE is "settings" (the program's settings file) or
# "old" (the file earlier versions' shell kept in ~/.config, which is then moved in).
set -u
source "$(dirname "$0")/standalone_session.sh"
program="$1"
kind="$2"
where="$3"
export HOME="$(mktemp -d)"
trap 'rm -rf "$HOME"' EXIT
case "$where" in
    settings) unreadable="$(standalone_settings_file)" ;;
    old) unreadable="$HOME/.config/Quarlow.settings" ;;
    *) echo "unknown place $where"; exit 2 ;;
esac
settings="$(standalone_settings_file)"
mkdir -p "$(dirname "$unreadable")"
case "$kind" in
    CutShort)
        printf '%s' '<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="filterState" val="4.CAAAAA"/>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="ALSA" audioOutputDeviceName="USB Audio' >"$unreadable" ;;
    Foreign)
        printf '%s\n' '{ "theme": "dark", "filterState": "4.CAAAAA" }' >"$unreadable" ;;
    *) echo "unknown case $kind"; exit 2 ;;
esac
cp "$unreadable" "$HOME/original"
standalone_run_until_signal "$program" TERM || exit 1
cmp -s "$HOME/original" "$unreadable.damaged" || { echo "the unreadable file was not kept as $unreadable.damaged"; exit 1; }
grep -q 'name="filterState" val="[0-9]*\.' "$settings" || { echo "the sound played was not stored"; exit 1; }
if [ "$where" = old ] && [ -e "$unreadable" ]; then echo "the old file was not moved"; exit 1; fi
exit 0
