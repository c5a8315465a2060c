#!/usr/bin/env bash
# Load Image in the real playing window (offscreen), from the moment the open dialog returns a
# 24-megapixel baseline JPEG to the board painted, against djpeg decoding the same file to nowhere.
# Prints both medians and their ratio, with the load average.
set -euo pipefail
source "$(dirname "$0")/common.sh"
in_game="$build/bench/pictures/picture-in-game-bench"

convert -seed 7 -size 6000x4000 plasma:fractal "$work/big.ppm"
cjpeg -quality 90 -outfile "$work/baseline.jpg" "$work/big.ppm"
rm -f "$work/big.ppm"

QT_QPA_PLATFORM=offscreen "$in_game" "$work/baseline.jpg" "$runs" 2>/dev/null >"$work/game"
: >"$work/djpeg"
for _ in $(seq "$runs"); do
    wall_and_cpu_ms djpeg -outfile /dev/null "$work/baseline.jpg" >>"$work/djpeg"
done
g=$(awk '{ print $1 / 1000 }' "$work/game" | median)
d=$(awk '{ print $1 }' "$work/djpeg" | median)
echo "# $(uptime | sed 's/.*load average/load average/'); medians of $runs runs, ms: in game $g, djpeg $d"
awk -v a="$g" -v b="$d" 'BEGIN { printf "in_game_load_baseline/djpeg %.2f\n", a / b }'
