#!/usr/bin/env bash
# The standalone meets something other than a plain settings file where its settings belong, or
# the file earlier versions kept in ~/.config: it starts and shows its window (never waiting on a
# pipe), quits cleanly on SIGTERM, and leaves what the user put there as it was: a pipe, a folder,
# a link to a device stay; a link to a file stays a link and the file it names takes the keys; an
# earlier version's file is moved into the settings file, losing nothing.
set -u
source "$(dirname "$0")/standalone_session.sh"
program="$1"
case_name="$2"
export HOME="$(mktemp -d)"
trap 'rm -rf "$HOME"' EXIT
settings="$(standalone_settings_file)"
old="$HOME/.config/Quarlow.settings"
mkdir -p "$(dirname "$settings")"
fail() { echo "$case_name: $*"; exit 1; }
stored() { grep -q "name=\"$2\" val=\"$3" "$1" 2>/dev/null; } # FILE KEY VALUE-PREFIX

case "$case_name" in
    Pipe) mkfifo "$settings" ;;
    Folder) mkdir "$settings" ;;
    DeviceLink) ln -s /dev/zero "$settings" ;;
    Link)
        mkdir -p "$HOME/dotfiles"
        printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' '<PROPERTIES>' \
            '  <VALUE name="fav_acid_squelch.xml" val="1"/>' '</PROPERTIES>' >"$HOME/dotfiles/Quarlow.settings"
        ln -s ../../dotfiles/Quarlow.settings "$settings" ;;
    OldFile|OldPipe)
        printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' '<PROPERTIES>' \
            '  <VALUE name="themeName" val="light"/>' '</PROPERTIES>' >"$settings"
        if [ "$case_name" = OldPipe ]; then
            mkfifo "$old"
        else
            # As the framework's shell wrote it: the device set-up as a child element.
            printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' '<PROPERTIES>' \
                '  <VALUE name="lastStateFile" val="/music/bass.state"/>' \
                '  <VALUE name="audioSetup">' '    <DEVICESETUP deviceType="ALSA" audioOutputDeviceName="USB Audio"/>' '  </VALUE>' \
                '</PROPERTIES>' >"$old"
        fi ;;
    *) echo "unknown case $case_name"; exit 2 ;;
esac

standalone_run_until_signal "$program" TERM || fail "did not start and quit cleanly"

case "$case_name" in
    Pipe) [ -p "$settings" ] || fail "the pipe was replaced" ;;
    Folder) [ -d "$settings" ] && [ ! -L "$settings" ] || fail "the folder was replaced" ;;
    DeviceLink) [ "$(readlink "$settings")" = /dev/zero ] || fail "the link to the device was replaced" ;;
    Link)
        [ "$(readlink "$settings")" = ../../dotfiles/Quarlow.settings ] || fail "the link was replaced"
        stored "$HOME/dotfiles/Quarlow.settings" filterState "" || fail "the sound played was not stored through the link"
        stored "$HOME/dotfiles/Quarlow.settings" fav_acid_squelch.xml 1 || fail "a key of the linked file was lost" ;;
    OldFile)
        [ ! -e "$old" ] || fail "the old file is still there"
        stored "$settings" lastStateFile /music/bass.state || fail "the old file's keys were not moved"
        stored "$settings" themeName light || fail "the editor's keys were lost"
        stored "$settings" filterState "" || fail "the sound played was not stored" ;;
    OldPipe)
        [ -p "$old" ] || fail "the old pipe was replaced"
        stored "$settings" themeName light || fail "the editor's keys were lost"
        stored "$settings" filterState "" || fail "the sound played was not stored" ;;
esac
[ -z "$(find "$HOME/.config" -name '*.damaged')" ] || fail "a file was set aside as damaged: $(find "$HOME/.config" -name '*.damaged')"
exit 0
