#!/usr/bin/env bash
# The standalone joins a running JACK server: with the audio settings on JACK (as a user picks it
# there), its two outputs appear among the server's ports, and it quits cleanly. The server is
# jackd with its dummy back end, under a name of its own so that it meets no other server.
set -u
program="$1"
export HOME="$(mktemp -d)"
export JACK_DEFAULT_SERVER="quarlow-test-$$" JACK_NO_AUDIO_RESERVATION=1
jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$HOME/jackd.log" 2>&1 &
jack=$!
trap 'kill "$jack" 2>/dev/null; wait "$jack" 2>/dev/null; rm -rf "$HOME"' EXIT
if ! jack_wait -w -t 20 >/dev/null; then
    echo "the JACK server did not start:"; cat "$HOME/jackd.log"; exit 1
fi

# The framework's standalone keeps the chosen audio device in the program's settings file.
unset TESSIK_SETTINGS_HOME XDG_CONFIG_HOME
mkdir -p "$HOME/.config/Quarlow"
cat >"$HOME/.config/Quarlow/Quarlow.settings" <<'SETTINGS'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup" val="&lt;DEVICESETUP deviceType=&quot;JACK&quot; audioOutputDeviceName=&quot;system&quot;/&gt;"/>
</PROPERTIES>
SETTINGS

xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
    "$0" & pid=$!
    for _ in $(seq 1 300); do
        jack_lsp 2>/dev/null | grep -q "^Quarlow:" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    ports="$(jack_lsp 2>/dev/null | grep "^Quarlow:")"
    echo "the standalone'"'"'s ports: ${ports:-none}"
    kill -INT "$pid" 2>/dev/null
    for _ in $(seq 1 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
    if kill -0 "$pid" 2>/dev/null; then echo "standalone did not quit"; kill -KILL "$pid"; exit 1; fi
    wait "$pid"; status=$?
    [ "$(printf "%s\n" "$ports" | grep -c "^Quarlow:out_")" -eq 2 ] || { echo "expected the two outputs in the JACK graph"; exit 1; }
    echo "standalone exit status $status"
    exit $status
' "$program"
