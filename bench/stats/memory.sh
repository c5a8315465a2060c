#!/usr/bin/env bash
# Loading score files that are huge but keep almost nothing: GIB GiB (default 3) of blanks
# before a count, and of empty cell lines. Prints the peak resident KiB of each load (target:
# at most 64 MB) and its median time over `wc -l` on the same file (target: at most 3).
# Needs GIB GiB of free space in TMPDIR for each file, one at a time.
set -euo pipefail
cd "$(dirname "$0")/../.."
dump=${SCORE_DUMP:-build/tools/score-dump/score-dump}
[ -x "$dump" ] || { echo "build first: $dump is missing" >&2; exit 1; }
gib=${GIB:-3}
runs=${RUNS:-5}
bytes=$((gib << 30))
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

dir=$(mktemp -d "${TMPDIR:-/tmp}/score-memory.XXXXXX")
trap 'rm -rf "$dir"' EXIT

measure() { # name file
    local kib load=() wc=()
    kib=$(/usr/bin/time -f %M "$dump" --counts-only "$2" 2>&1 >/dev/null | tail -1)
    for ((i = 0; i < runs; i++)); do
        load+=("$(seconds "$dump" --counts-only "$2")")
        wc+=("$(seconds wc -l "$2")")
    done
    echo "$1_peak_kib $kib"
    awk -v a="$(printf '%s\n' "${load[@]}" | median)" -v b="$(printf '%s\n' "${wc[@]}" | median)" \
        -v n="$1" 'BEGIN { printf "%s_load/wc %.2f (%.2f s / %.2f s)\n", n, a / b, a, b }'
}

{ head -c "$bytes" /dev/zero | tr '\0' ' '; printf '2\n2\nA\nB\nC\nD\n'; } >"$dir/blanks.dat"
measure blanks_before_counts "$dir/blanks.dat"
rm -f "$dir/blanks.dat"

# Enough columns that the row count stays a 32-bit integer.
cols=$((gib + 1))
{ printf '%d\n%d\n' "$cols" $((bytes / cols + 1)); head -c "$bytes" /dev/zero | tr '\0' '\n'; printf 'x\n'; } \
    >"$dir/empty.dat"
measure empty_lines "$dir/empty.dat"
