#!/usr/bin/env bash
# Loads at the reader's ceilings. Files that keep almost nothing yet fill the 256 MiB ceiling of
# bytes read (blanks before a count, empty cell lines): peak resident KiB (target: flat, as for
# a tiny file) and median time over `wc -l` on the same file (target: at most 3). Files that
# keep up to the 64 MiB ceiling (one long cell, 1 KB cells, 7-byte cells, whose table entries
# weigh most): peak resident KiB above that of a tiny file, over the ceiling (target: at most
# 1.1; growth copies of the kept text would make it 1.5 to 2).
set -euo pipefail
cd "$(dirname "$0")/../.."
dump=${SCORE_DUMP:-build/tools/score-dump/score-dump}
[ -x "$dump" ] || { echo "build first: $dump is missing" >&2; exit 1; }
runs=${RUNS:-5}
scanned=$((256 << 20))
kept=$((64 << 20))
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

dir=$(mktemp -d "${TMPDIR:-/tmp}/score-memory.XXXXXX")
trap 'rm -rf "$dir"' EXIT

peak_kib() { /usr/bin/time -f %M "$dump" --counts-only "$1" 2>&1 >/dev/null | tail -1; }
# Fails the benchmark when a file meant to load does not.
loads() { "$dump" --counts-only "$1" >/dev/null || { echo "$1 did not load" >&2; exit 1; }; }

printf '8\n2\n' >"$dir/tiny.dat"
base_kib=$(peak_kib "$dir/tiny.dat")
echo "tiny_file_peak_kib $base_kib"

skipped() { # name file
    local load=() wc=()
    loads "$2"
    for ((i = 0; i < runs; i++)); do
        load+=("$(seconds "$dump" --counts-only "$2")")
        wc+=("$(seconds wc -l "$2")")
    done
    echo "$1_peak_kib $(peak_kib "$2")"
    awk -v a="$(printf '%s\n' "${load[@]}" | median)" -v b="$(printf '%s\n' "${wc[@]}" | median)" \
        -v n="$1" 'BEGIN { printf "%s_load/wc %.2f (%.2f s / %.2f s)\n", n, a / b, a, b }'
    rm -f "$2"
}

kept() { # name file
    local kib
    loads "$2"
    kib=$(peak_kib "$2")
    awk -v k="$kib" -v b="$base_kib" -v c="$kept" -v n="$1" \
        'BEGIN { printf "%s_peak_over_tiny/ceiling %.2f (%d KiB)\n", n, (k - b) * 1024 / c, k }'
    rm -f "$2"
}

# Room for the counts and cells after the bulk.
bulk=$((scanned - 64))
{ head -c "$bulk" /dev/zero | tr '\0' ' '; printf '2\n2\nA\nB\nC\nD\n'; } >"$dir/blanks.dat"
skipped blanks_before_counts "$dir/blanks.dat"
{ printf '1\n%d\n' $((bulk + 1)); head -c "$bulk" /dev/zero | tr '\0' '\n'; printf 'x\n'; } \
    >"$dir/empty.dat"
skipped empty_lines "$dir/empty.dat"

# Each cell costs its text and a 16-byte table entry; each file stays just inside the ceiling.
{ printf '1\n2\nh\n'; head -c $((kept - 64)) /dev/zero | tr '\0' y; printf '\n'; } >"$dir/one.dat"
kept one_cell "$dir/one.dat"
cells=$((kept / (1007 + 16) - 1))
lines() { awk -v n="$1" -v t="$2" 'BEGIN { printf "1\n%d\n", n; for (; n > 0; n--) print t }'; }
lines "$cells" "$(head -c 1007 /dev/zero | tr '\0' x)" >"$dir/long.dat"
kept 1k_cells "$dir/long.dat"
cells=$((kept / (7 + 16) - 1))
lines "$cells" abcdefg >"$dir/short.dat"
kept 7_byte_cells "$dir/short.dat"
