#!/usr/bin/env bash
# The largest phone cameras' photos: a 200-megapixel baseline JPEG (16320 x 12240) loaded as Load
# Image loads it (picture-info --as-load-image, helper included) against djpeg decoding the same
# file at 1/8 scale to nowhere, run alternately; then a 40-megapixel progressive JPEG against a
# full djpeg. Prints the ratios of median wall times and the peak memory of any process of a load.
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs="${RUNS:-5}"

# A plasma enlarged 8 times without smoothing: photo-like blocks at a fraction of the time to make
# (ImageMagick's policy refuses pictures this large).
convert -seed 7 -size 2040x1530 plasma:fractal -depth 8 "$work/small.ppm"
python3 - "$work/small.ppm" "$work/big.ppm" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
fields = data.split(maxsplit=4)
w, h, pixels = int(fields[1]), int(fields[2]), fields[4]
with open(sys.argv[2], "wb") as out:
    out.write(b"P6\n%d %d\n255\n" % (w * 8, h * 8))
    for y in range(h):
        row = pixels[y * w * 3:(y + 1) * w * 3]
        wide = b"".join(row[x:x + 3] * 8 for x in range(0, len(row), 3))
        out.write(wide * 8)
PY
cjpeg -quality 90 -outfile "$work/baseline.jpg" "$work/big.ppm"
rm -f "$work/big.ppm"
convert -seed 7 -size 7300x5475 plasma:fractal -depth 8 "$work/mid.ppm"
cjpeg -quality 90 -progressive -outfile "$work/progressive.jpg" "$work/mid.ppm"
rm -f "$work/mid.ppm"

col() { awk -v c="$1" '{ print $c }' "$2" | median; }
# compare NAME FILE REFERENCE...: medians of picture-info and of the reference, alternately.
compare() {
    local name=$1 file=$2
    shift 2
    : >"$work/pi" >"$work/ref"
    for _ in $(seq "$runs"); do
        wall_and_cpu_ms "$picture_info" --as-load-image "$file" >>"$work/pi"
        wall_and_cpu_ms "$@" "$file" >>"$work/ref"
    done
    local pi ref peak
    pi=$(col 1 "$work/pi") ref=$(col 1 "$work/ref")
    peak=$(/usr/bin/time -f %M "$picture_info" --as-load-image "$file" 2>&1 >/dev/null | tail -1)
    echo "# $name: $(du -m "$file" | cut -f1) MB, medians of $runs runs, ms: picture-info $pi ($("$picture_info" --as-load-image "$file" | cut -f2)), $* $ref"
    awk -v n="$name" -v a="$pi" -v b="$ref" 'BEGIN { printf "%s/reference %.2f\n", n, a / b }'
    echo "${name}_peak_mb $((peak / 1024))"
}
compare phone_photo_200mpx "$work/baseline.jpg" djpeg -scale 1/8 -outfile /dev/null
compare progressive_40mpx "$work/progressive.jpg" djpeg -outfile /dev/null
