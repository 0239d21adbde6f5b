#!/usr/bin/env bash
# The standalone starts when the sound it stored ("filterState") is damaged: it starts with the
# default sound, keeps the file as it was beside itself as "Quarlow.settings.damaged", keeps the
# file's other keys, and stores the sound it plays when it quits.
set -u
source "$(dirname "$0")/standalone_session.sh"
program="$1"
stored_sound="$2"
export HOME="$(mktemp -d)"
trap 'rm -rf "$HOME"' EXIT
settings="$(standalone_settings_file)"
mkdir -p "$(dirname "$settings")"
cat >"$settings" <<SETTINGS
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="lastStateFile" val="/music/bass.state"/>
  <VALUE name="filterState" val="$stored_sound"/>
</PROPERTIES>
SETTINGS
standalone_run_until_signal "$program" TERM || exit 1
grep -qF "val=\"$stored_sound\"" "$settings.damaged" 2>/dev/null || { echo "the damaged file was not kept as $settings.damaged"; exit 1; }
grep -q 'name="lastStateFile" val="/music/bass.state"' "$settings" || { echo "another key was lost"; exit 1; }
grep -q 'name="filterState" val="[0-9]*\.' "$settings" || { echo "the sound played was not stored"; exit 1; }
grep -qF "val=\"$stored_sound\"" "$settings" && { echo "the damaged sound is still in place"; exit 1; }
exit 0
