#!/usr/bin/env bash
# Fails when a source includes a layer it must not depend on. The layers, lowest first:
#   dsp/        the engine: includes only itself
#   processor/  the processor: the engine and itself
#   tessik/     the widget library: only itself (and the framework); its tests (tests/tessik/) too
#   ui/         the editor: any of the above
# An include is resolved as the compiler resolves it: beside the including file first, then from
# the top of the tree. Includes in angle brackets name the framework or the system and are not read.
# Run by the test command (a ctest test); prints each forbidden include as "file:line: target".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# The folders each layer must not include.
declare -A forbidden=([dsp]="processor tessik ui" [processor]="tessik ui" [tessik]="dsp parameters processor ui")

# a/b/../c/./d -> a/c/d into $normalised, without a process per include.
normalise() {
    local part parts out=()
    IFS=/ read -ra parts <<<"$1"
    for part in "${parts[@]}"; do
        case "$part" in
            "" | .) ;;
            ..) [ "${#out[@]}" -gt 0 ] && unset 'out[${#out[@]}-1]' ;;
            *) out+=("$part") ;;
        esac
    done
    local IFS=/
    normalised="${out[*]}"
}

failures=0
while IFS= read -r match; do
    file="${match%%:*}"
    rest="${match#*:}"
    line="${rest%%:*}"
    included="${rest#*:}"
    included="${included#*\"}"
    included="${included%%\"*}"
    layer="${file%%/*}"
    [[ "$file" == tests/tessik/* ]] && layer=tessik
    dir="${file%/*}"
    if [ -e "$dir/$included" ]; then
        normalise "$dir/$included"
    else
        normalise "$included"
    fi
    target="$normalised"
    for folder in ${forbidden[$layer]}; do
        if [[ "$target" == "$folder/"* ]]; then
            echo "$file:$line: includes $target ($layer/ must not depend on $folder/)"
            failures=$((failures + 1))
        fi
    done
done < <(grep -rn --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' dsp processor tessik tests/tessik | sort)

if [ "$failures" -gt 0 ]; then
    echo "$failures fault(s) in the layers: see docs/architecture.md"
    exit 1
fi
echo "layers hold: dsp/, processor/ and tessik/ include no layer above them"
