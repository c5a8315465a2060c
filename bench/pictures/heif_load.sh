#!/usr/bin/env bash
# Loading a 12-megapixel HEIC (a phone camera's 4032 x 3024) with picture-info as Load Image loads
# it, whole process, helper included, against libheif's own decoder tool writing the picture as
# .y4m (raw YUV: the least work a file output costs it), run alternately and both pinned to one
# core. Prints the ratio of median wall times, then of CPU times.
set -euo pipefail
source "$(dirname "$0")/common.sh"

# heif-dec from libheif 1.19 on; heif-convert before.
decoder=$(command -v heif-dec || command -v heif-convert || true)
if [ -z "$decoder" ] || ! command -v heif-enc >/dev/null; then
    echo "heif-enc and heif-dec (or heif-convert) are needed: apt-get install libheif-examples" >&2
    exit 1
fi

# heif-enc reads JPEG and PNG, not PPM.
photo="$work/photo.jpg"
convert -seed 7 -size 4032x3024 plasma:fractal -blur 0x1 -quality 95 "$photo"
heif-enc -q 80 -o "$work/photo.heic" "$photo" >/dev/null
rm -f "$photo"

: >"$work/pi" >"$work/hd"
for _ in $(seq "$runs"); do
    wall_and_cpu_ms taskset -c 0 "$picture_info" --as-load-image "$work/photo.heic" >>"$work/pi"
    wall_and_cpu_ms taskset -c 0 "$decoder" "$work/photo.heic" "$work/out.y4m" >>"$work/hd"
    rm -f "$work/out.y4m"
done
col() { awk -v c="$1" '{ print $c }' "$2" | median; }
pi=$(col 1 "$work/pi") hd=$(col 1 "$work/hd")
pic=$(col 2 "$work/pi") hdc=$(col 2 "$work/hd")
echo "# medians of $runs runs, ms: picture-info wall $pi cpu $pic, $(basename "$decoder") wall $hd cpu $hdc"
awk -v a="$pi" -v b="$hd" 'BEGIN { printf "heif_load/heif-dec %.2f\n", a / b }'
awk -v a="$pic" -v b="$hdc" 'BEGIN { printf "heif_load_cpu/heif-dec %.2f\n", a / b }'
