# Shared by the standalone's window tests; sourced, not run.

# The program keeps its settings in $HOME/.config/Quarlow/Quarlow.settings unless told otherwise:
# the tests give it a home of their own and nothing else.
unset TESSIK_SETTINGS_HOME XDG_CONFIG_HOME
standalone_settings_file() { echo "$HOME/.config/Quarlow/Quarlow.settings"; }

# standalone_run_until_signal PROGRAM SIGNAL: starts the program under a virtual display, waits
# for its window, sends it the signal and waits for it to end. Succeeds when its window showed,
# it ended within thirty seconds and exited with status 0; says what happened otherwise.
standalone_run_until_signal() {
    xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
        "$0" & pid=$!
        shown=no
        for _ in $(seq 1 300); do
            xdotool search --name "^Quarlow$" >/dev/null 2>&1 && { shown=yes; break; }
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; echo "standalone ended at start: $?"; exit 1; fi
        kill -"$1" "$pid"
        for _ in $(seq 1 150); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
        if kill -0 "$pid" 2>/dev/null; then echo "standalone did not quit"; kill -KILL "$pid"; exit 1; fi
        wait "$pid"; status=$?
        echo "standalone exit status $status after SIG$1"
        [ "$shown" = yes ] || { echo "its window never showed"; exit 1; }
        exit $status
    ' "$1" "$2"
}
