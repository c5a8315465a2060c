#!/usr/bin/env bash
# Score-file loading against `wc -l` on the same 200 MB file: ratio of median times, and peak
# memory as a multiple of the file's size.
set -euo pipefail
cd "$(dirname "$0")/../.."
dump=${SCORE_DUMP:-build/tools/score-dump/score-dump}
[ -x "$dump" ] || { echo "build first: $dump is missing" >&2; exit 1; }
runs=${RUNS:-7}

file=$(mktemp /tmp/score-throughput.XXXXXX)
trap 'rm -f "$file"' EXIT

# 8 columns of about 10 bytes a line: a 200 MB file.
target=$((200 * 1000 * 1000))
lines=$((target / 10))
rows=$(((lines - 2) / 8))
awk -v rows="$rows" 'BEGIN {
    print 8; print rows;
    for (i = 0; i < rows * 8; i++) printf "pic%06d\n", i % 1000000;
}' >"$file"
size=$(stat -c %s "$file")
cat "$file" >/dev/null # both contenders read from the page cache

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

load=() wc=()
for ((i = 0; i < runs; i++)); do
    load+=("$(seconds "$dump" --counts-only "$file")")
    wc+=("$(seconds wc -l "$file")")
done
load_median=$(printf '%s\n' "${load[@]}" | median)
wc_median=$(printf '%s\n' "${wc[@]}" | median)
peak_kib=$(/usr/bin/time -f %M "$dump" --counts-only "$file" 2>&1 >/dev/null | tail -1)

echo "file_bytes $size"
echo "score_load_seconds $load_median"
echo "wc_seconds $wc_median"
awk -v a="$load_median" -v b="$wc_median" 'BEGIN { printf "score_load/wc %.2f\n", a / b }'
awk -v k="$peak_kib" -v s="$size" 'BEGIN { printf "peak_memory/file_size %.2f\n", k * 1024 / s }'
