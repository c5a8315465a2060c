#!/usr/bin/env bash
# Declared counts cost nothing: a 30-byte file declaring 2147483647 rows and 134217725 columns
# against a 30-byte file declaring 8 by 2. Prints the ratio of median load times and of peak
# memory.
set -euo pipefail
cd "$(dirname "$0")/../.."
dump=${SCORE_DUMP:-build/tools/score-dump/score-dump}
[ -x "$dump" ] || { echo "build first: $dump is missing" >&2; exit 1; }
runs=${RUNS:-21}

dir=$(mktemp -d /tmp/score-declared.XXXXXX)
trap 'rm -rf "$dir"' EXIT
printf '134217725\n2147483647\nabc\ndefg\n' >"$dir/huge.dat"
printf '8\n2\nPicture\nname\nxx\nyy\nzzzzzz\n' >"$dir/small.dat"
for f in huge small; do
    [ "$(stat -c %s "$dir/$f.dat")" -eq 30 ] || { echo "$f.dat is not 30 bytes" >&2; exit 1; }
done

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

huge=() small=()
for ((i = 0; i < runs; i++)); do
    huge+=("$(seconds "$dump" "$dir/huge.dat")")
    small+=("$(seconds "$dump" "$dir/small.dat")")
done
huge_median=$(printf '%s\n' "${huge[@]}" | median)
small_median=$(printf '%s\n' "${small[@]}" | median)
huge_kib=$(/usr/bin/time -f %M "$dump" "$dir/huge.dat" 2>&1 >/dev/null | tail -1)
small_kib=$(/usr/bin/time -f %M "$dump" "$dir/small.dat" 2>&1 >/dev/null | tail -1)

echo "declared_huge_seconds $huge_median"
echo "declared_small_seconds $small_median"
awk -v a="$huge_median" -v b="$small_median" 'BEGIN { printf "declared_huge/small_time %.2f\n", a / b }'
awk -v a="$huge_kib" -v b="$small_kib" 'BEGIN { printf "declared_huge/small_memory %.2f (%d KiB / %d KiB)\n", a / b, a, b }'
