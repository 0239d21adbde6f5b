#!/usr/bin/env bash
# Scans the built CLAP module with Debian's qtractor scanner, an independent host, and checks the
# one line it prints: name, 0 audio inputs and 2 outputs, 1 note input, 365 parameters, and an
# editor among its flags (GUI).
set -u
scanner="$1"
module="$2"
export HOME="$(mktemp -d)"
output="$(printf 'CLAP:%s\n' "$module" | timeout 120 "$scanner")"
echo "$output"
lines="$(printf '%s\n' "$output" | grep -c '^CLAP|' || true)"
if [ "$lines" -ne 1 ]; then
    echo "expected one CLAP line from the scanner, got $lines"
    exit 1
fi
if ! printf '%s\n' "$output" | grep -q '^CLAP|Quarlow|0:2|1:0|365:0|'; then
    echo "the scanner's line does not describe Quarlow as expected"
    exit 1
fi
flags="$(printf '%s\n' "$output" | grep '^CLAP|' | cut -d'|' -f6)"
if ! printf '%s\n' "$flags" | tr ',' '\n' | grep -qx 'GUI'; then
    echo "the scanner does not see an editor (flags: $flags)"
    exit 1
fi
