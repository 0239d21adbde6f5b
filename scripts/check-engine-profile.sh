#!/usr/bin/env bash
# Says whether the engine's stored profile (engine-profile/, read by GCC release builds: see
# cmake/QuarlowEngineProfile.cmake) still fits the engine's sources. The counts are only right for
# the code they were trained on: GCC drops the counts of every function changed since, without a
# word, and compiles it as without a profile. So the trainer (tools/train-engine-profile.sh) records
# a digest of every engine source it trained on, and this check fails when any differs now. The
# digest is of the code without its comments and blank space, which GCC's counts do not depend on.
#
# Usage: scripts/check-engine-profile.sh [--compiler "GNU 12.2.0"]   check (the test command runs it;
#                                         with --compiler, also that this compiler can read the counts)
#        scripts/check-engine-profile.sh --list                    the digests of the sources as they are
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
profile=engine-profile
recorded="$profile/sources.md5"

# The engine's files (dsp/) and every file of ours they include, directly or not (such as the
# parameter table's).
engine_files() {
    local -A seen=()
    local queue file included target
    mapfile -t queue < <(find dsp -type f \( -name '*.cpp' -o -name '*.h' \))
    while [ "${#queue[@]}" -gt 0 ]; do
        file="${queue[0]}"
        queue=("${queue[@]:1}")
        [ -z "${seen[$file]:-}" ] || continue
        seen[$file]=1
        while IFS= read -r included; do
            if [ -e "$(dirname "$file")/$included" ]; then
                target="$(realpath -m --relative-to=. "$(dirname "$file")/$included")"
            elif [ -e "$included" ]; then
                target="$included"
            else
                continue
            fi
            [ -n "${seen[$target]:-}" ] || queue+=("$target")
        done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file")
    done
    printf '%s\n' "${!seen[@]}" | LC_ALL=C sort
}

# Every file the engine is compiled from, with the digest of its code, one "digest  path" line each.
engine_sources() {
    local file digest
    engine_files | while IFS= read -r file; do
        digest="$(g++ -x c++ -w -fpreprocessed -dD -E -P "$file" | tr -s ' \t' ' ' | grep -v '^ *$' | md5sum)"
        echo "${digest%% *}  $file"
    done
}

compiler=""
case "${1:-}" in
    --list) engine_sources; exit 0 ;;
    --compiler) compiler="${2:?--compiler needs an id and a version}" ;;
    "") ;;
    *) echo "usage: $0 [--list | --compiler \"ID VERSION\"]" >&2; exit 2 ;;
esac

retrain="retrain with tools/train-engine-profile.sh and commit $profile/ with the change"
if [ ! -f "$recorded" ]; then
    echo "$recorded is missing: the stored counts cannot be matched to the sources; $retrain"
    exit 1
fi

# "changed", "new" (no counts at all) or "gone" for each source that differs from the training's.
report="$(LC_ALL=C join -j 2 -a 1 -a 2 -e none -o 0,1.1,2.1 \
        <(LC_ALL=C sort -k 2 "$recorded") <(engine_sources | LC_ALL=C sort -k 2) |
    awk '$2 == "none" { print "  " $1 ": new since the training, compiled without counts"; next }
         $3 == "none" { print "  " $1 ": gone since the training"; next }
         $2 != $3     { print "  " $1 ": changed since the training" }')"

status=0
if [ -n "$report" ]; then
    echo "The engine profile is stale: the release build optimises part of the engine as without a profile."
    echo "$report"
    echo "To mend: $retrain."
    status=1
fi

if [ -n "$compiler" ]; then
    trainer="$(cat "$profile/compiler.txt" 2>/dev/null || echo "no compiler")"
    if [ "$trainer" != "$compiler" ]; then
        echo "The engine profile was trained by $trainer; $compiler reads no counts of another compiler: $retrain."
        status=1
    fi
fi

[ "$status" -ne 0 ] || echo "The engine profile was trained on the engine's sources as they are ($(wc -l <"$recorded") files)."
exit "$status"
