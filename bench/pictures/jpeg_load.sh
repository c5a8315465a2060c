#!/usr/bin/env bash
# Loading a 24-megapixel baseline JPEG with picture-info against djpeg decoding it to nowhere.
# Prints the ratio of median times (end to end, then CPU, then with each program's start-up on a
# tiny picture taken off), and the extra peak memory over loading a tiny picture.
set -euo pipefail
source "$(dirname "$0")/common.sh"

big="$work/big.jpg"
tiny="$work/tiny.jpg"
convert -seed 7 -size 6000x4000 plasma:fractal -quality 90 -interlace none "$big"
convert -size 8x8 xc:orange "$tiny"

: >"$work/pi" >"$work/dj" >"$work/pi_tiny" >"$work/dj_tiny"
for _ in $(seq "$runs"); do
    wall_and_cpu_ms "$picture_info" "$big" >>"$work/pi"
    wall_and_cpu_ms djpeg -outfile /dev/null "$big" >>"$work/dj"
    wall_and_cpu_ms "$picture_info" "$tiny" >>"$work/pi_tiny"
    wall_and_cpu_ms djpeg -outfile /dev/null "$tiny" >>"$work/dj_tiny"
done
col() { awk -v c="$1" '{ print $c }' "$2" | median; }
pi=$(col 1 "$work/pi") dj=$(col 1 "$work/dj")
pic=$(col 2 "$work/pi") djc=$(col 2 "$work/dj")
pit=$(col 2 "$work/pi_tiny") djt=$(col 2 "$work/dj_tiny")
echo "# medians of $runs runs, ms: picture-info wall $pi cpu $pic (tiny $pit), djpeg wall $dj cpu $djc (tiny $djt)"
awk -v a="$pi" -v b="$dj" 'BEGIN { printf "jpeg_load/djpeg %.2f\n", a / b }'
awk -v a="$pic" -v b="$djc" 'BEGIN { printf "jpeg_load_cpu/djpeg %.2f\n", a / b }'
awk -v a="$pic" -v b="$djc" -v c="$pit" -v d="$djt" 'BEGIN { printf "jpeg_load_net/djpeg %.2f\n", (a - c) / (b - d) }'

big_kb=$(peak_kb "$picture_info" "$big")
tiny_kb=$(peak_kb "$picture_info" "$tiny")
awk -v a="$big_kb" -v b="$tiny_kb" 'BEGIN { printf "jpeg_peak_extra_mb %.1f\n", (a - b) / 1024 }'
