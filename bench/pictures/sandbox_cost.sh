#!/usr/bin/env bash
# What the sandbox costs on a tiny PNG: picture-info (the game's loader and the helper process)
# against a direct in-process read with Qt's reader. Prints the difference of median wall times.
set -euo pipefail
source "$(dirname "$0")/common.sh"

png="$work/tiny.png"
convert -size 8x8 xc:orange "$png"
: >"$work/pi" >"$work/direct"
for _ in $(seq "$runs"); do
    wall_and_cpu_ms "$picture_info" "$png" >>"$work/pi"
    wall_and_cpu_ms "$direct" "$png" >>"$work/direct"
done
col() { awk '{ print $1 }' "$1" | median; }
p=$(col "$work/pi") d=$(col "$work/direct")
echo "# medians of $runs runs, wall ms: picture-info $p, direct read $d"
awk -v a="$p" -v b="$d" 'BEGIN { printf "sandbox_cost/tiny_png_ms %.1f\n", a - b }'
