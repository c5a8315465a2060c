#!/usr/bin/env bash
# Loading 24-megapixel JPEGs (baseline, then progressive) with picture-info, whole process, helper
# included, against djpeg decoding the same file to nowhere, run alternately. Prints the ratio of
# median wall times, then of CPU times, then the baseline picture with an orientation tag against
# the same without it, and the game process's own extra peak memory for the load.
set -euo pipefail
source "$(dirname "$0")/common.sh"

ppm="$work/big.ppm"
convert -seed 7 -size 6000x4000 plasma:fractal "$ppm"
cjpeg -quality 90 -outfile "$work/baseline.jpg" "$ppm"
cjpeg -quality 90 -progressive -outfile "$work/progressive.jpg" "$ppm"
rm -f "$ppm"
convert -size 8x8 xc:orange "$work/tiny.jpg"

col() { awk -v c="$1" '{ print $c }' "$2" | median; }
for kind in baseline progressive; do
    big="$work/$kind.jpg"
    : >"$work/pi" >"$work/dj" >"$work/pi_tiny" >"$work/dj_tiny"
    for _ in $(seq "$runs"); do
        wall_and_cpu_ms "$picture_info" "$big" >>"$work/pi"
        wall_and_cpu_ms djpeg -outfile /dev/null "$big" >>"$work/dj"
        wall_and_cpu_ms "$picture_info" "$work/tiny.jpg" >>"$work/pi_tiny"
        wall_and_cpu_ms djpeg -outfile /dev/null "$work/tiny.jpg" >>"$work/dj_tiny"
    done
    pi=$(col 1 "$work/pi") dj=$(col 1 "$work/dj")
    pic=$(col 2 "$work/pi") djc=$(col 2 "$work/dj")
    pit=$(col 1 "$work/pi_tiny") djt=$(col 1 "$work/dj_tiny")
    echo "# $kind: medians of $runs runs, ms: picture-info wall $pi cpu $pic (tiny $pit), djpeg wall $dj cpu $djc (tiny $djt)"
    awk -v k="$kind" -v a="$pi" -v b="$dj" 'BEGIN { printf "jpeg_load_%s/djpeg %.2f\n", k, a / b }'
    awk -v k="$kind" -v a="$pic" -v b="$djc" 'BEGIN { printf "jpeg_load_%s_cpu/djpeg %.2f\n", k, a / b }'
    # With each program's start-up on a tiny picture taken off: the decoding alone.
    awk -v k="$kind" -v a="$pi" -v b="$dj" -v c="$pit" -v d="$djt" \
        'BEGIN { printf "jpeg_load_%s_net/djpeg %.2f\n", k, (a - c) / (b - d) }'
done

# The baseline picture turned right by an EXIF orientation (6, in an APP1 right after SOI): reading
# the tag and turning the small renderings must cost next to nothing (at most 10 %).
{
    head -c 2 "$work/baseline.jpg"
    printf '\377\341\000\042Exif\000\000MM\000*\000\000\000\010\000\001\001\022\000\003'
    printf '\000\000\000\001\000\006\000\000\000\000\000\000'
    tail -c +3 "$work/baseline.jpg"
} >"$work/oriented.jpg"
if [ "$("$picture_info" "$work/oriented.jpg")" != $'ok\t4000x6000' ]; then
    echo "the oriented picture did not load turned: $("$picture_info" "$work/oriented.jpg")" >&2
    exit 1
fi
: >"$work/or" >"$work/pl"
for _ in $(seq "$runs"); do
    wall_and_cpu_ms "$picture_info" "$work/oriented.jpg" >>"$work/or"
    wall_and_cpu_ms "$picture_info" "$work/baseline.jpg" >>"$work/pl"
done
or=$(col 1 "$work/or") pl=$(col 1 "$work/pl") orc=$(col 2 "$work/or") plc=$(col 2 "$work/pl")
echo "# oriented: medians of $runs runs, ms: picture-info wall $or cpu $orc, untagged wall $pl cpu $plc"
awk -v a="$or" -v b="$pl" 'BEGIN { printf "jpeg_load_oriented/untagged %.2f\n", a / b }'
awk -v a="$orc" -v b="$plc" 'BEGIN { printf "jpeg_load_oriented_cpu/untagged %.2f\n", a / b }'

# The game process alone (the helper is another process): peak resident size after a window is
# shown, and after it loaded the baseline picture.
read -r idle loaded _ < <(QT_QPA_PLATFORM=offscreen "$peak" "$work/baseline.jpg")
awk -v a="$loaded" -v b="$idle" 'BEGIN { printf "jpeg_game_peak_extra_mb %.1f\n", (a - b) / 1024 }'
