#!/usr/bin/env bash
# Peak memory of loading score files that are huge but keep almost nothing: a hole of a sparse
# file before the counts, blanks before the counts, and empty cell lines. Each is GIB GiB
# (default 3) of what is not kept plus a few cells. Prints peak resident KiB and seconds of
# each load; a load that keeps nothing should stay at the size of an empty load.
# Needs GIB GiB of free space in TMPDIR for the files that cannot be sparse.
set -euo pipefail
cd "$(dirname "$0")/../.."
dump=${SCORE_DUMP:-build/tools/score-dump/score-dump}
[ -x "$dump" ] || { echo "build first: $dump is missing" >&2; exit 1; }
gib=${GIB:-3}
bytes=$((gib << 30))

dir=$(mktemp -d "${TMPDIR:-/tmp}/score-memory.XXXXXX")
trap 'rm -rf "$dir"' EXIT

measure() { # name file
    local out kib seconds
    out=$(/usr/bin/time -f '%M %e' "$dump" --counts-only "$2" 2>&1 >/dev/null | tail -1) ||
        { echo "$1: the load failed" >&2; exit 1; }
    read -r kib seconds <<<"$out"
    echo "$1_peak_kib $kib"
    echo "$1_seconds $seconds"
}

printf '2\n2\nA\nB\nC\nD\n' >"$dir/small.dat"
measure small "$dir/small.dat"

truncate -s "$bytes" "$dir/hole.dat"
printf '2\n2\nA\nB\nC\nD\n' >>"$dir/hole.dat"
measure hole_before_counts "$dir/hole.dat"
rm -f "$dir/hole.dat"

{ head -c "$bytes" /dev/zero | tr '\0' ' '; printf '2\n2\nA\nB\nC\nD\n'; } >"$dir/blanks.dat"
measure blanks_before_counts "$dir/blanks.dat"
rm -f "$dir/blanks.dat"

# Enough columns that the row count stays a 32-bit integer.
cols=$((gib + 1))
{ printf '%d\n%d\n' "$cols" $((bytes / cols + 1)); head -c "$bytes" /dev/zero | tr '\0' '\n'; printf 'x\n'; } \
    >"$dir/empty.dat"
measure empty_lines "$dir/empty.dat"
