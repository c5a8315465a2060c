#!/usr/bin/env bash
# The cost of an embedded colour profile: a 24-megapixel baseline JPEG loaded with picture-info
# (its helper included) without a profile, with a Display P3 one and with sRGB's own (which the
# helper leaves as it is), run alternately with djpeg decoding the same file to nowhere. Prints the
# ratios of median wall times: tagged against untagged (the conversion's share of the load), and
# against djpeg.
#
# Then how far converting the board's rendering after the reduction (what the helper does) lies
# from converting every decoded pixel before it: the PSNR in dB between the two boards, from the
# same decoded pixels (djpeg at the helper's DCT scale) and the same area reduction.
set -euo pipefail
source "$(dirname "$0")/common.sh"
make_profile="$build/bench/pictures/picture-make-profile-bench"
to_srgb="$build/bench/pictures/picture-ppm-to-srgb-bench"

"$make_profile" p3 "$work/p3.icc"
"$make_profile" srgb "$work/srgb.icc"
convert -seed 7 -size 6000x4000 plasma:fractal "$work/big.ppm"
cjpeg -quality 90 -outfile "$work/plain.jpg" "$work/big.ppm"
cjpeg -quality 90 -icc "$work/p3.icc" -outfile "$work/p3.jpg" "$work/big.ppm"
cjpeg -quality 90 -icc "$work/srgb.icc" -outfile "$work/srgb.jpg" "$work/big.ppm"
rm -f "$work/big.ppm"

col() { awk -v c="$1" '{ print $c }' "$2" | median; }
: >"$work/plain" >"$work/p3" >"$work/srgb" >"$work/dj"
for _ in $(seq "$runs"); do
    wall_and_cpu_ms "$picture_info" "$work/plain.jpg" >>"$work/plain"
    wall_and_cpu_ms "$picture_info" "$work/p3.jpg" >>"$work/p3"
    wall_and_cpu_ms "$picture_info" "$work/srgb.jpg" >>"$work/srgb"
    wall_and_cpu_ms djpeg -outfile /dev/null "$work/plain.jpg" >>"$work/dj"
done
plain=$(col 1 "$work/plain") p3=$(col 1 "$work/p3") srgb=$(col 1 "$work/srgb")
dj=$(col 1 "$work/dj")
echo "# medians of $runs runs, wall ms: untagged $plain, Display P3 $p3, sRGB $srgb, djpeg $dj"
awk -v a="$p3" -v b="$plain" 'BEGIN { printf "colour_load_p3/untagged %.2f\n", a / b }'
awk -v a="$srgb" -v b="$plain" 'BEGIN { printf "colour_load_srgb/untagged %.2f\n", a / b }'
awk -v a="$p3" -v b="$dj" 'BEGIN { printf "colour_load_p3/djpeg %.2f\n", a / b }'
awk -v a="$plain" -v b="$dj" 'BEGIN { printf "colour_load_untagged/djpeg %.2f\n", a / b }'

# The helper decodes this picture at 2/8 for the 400 x 300 board (twice the board's size covered).
"$picture_info" "$work/p3.jpg" "$work/after.png" >/dev/null
djpeg -scale 2/8 -outfile "$work/decoded.ppm" "$work/plain.jpg"
"$to_srgb" "$work/p3.icc" "$work/decoded.ppm" "$work/converted.ppm"
"$picture_info" "$work/converted.ppm" "$work/before.png" >/dev/null
# The same reduction of the same pixels, unconverted: must be the helper's untagged board exactly.
"$picture_info" "$work/decoded.ppm" "$work/decoded.png" >/dev/null
"$picture_info" "$work/plain.jpg" "$work/plain.png" >/dev/null
same=$(compare -metric AE "$work/decoded.png" "$work/plain.png" null: 2>&1 || true)
echo "# pixels that differ between the reference's reduction and the helper's, untagged: $same"
psnr=$(compare -metric PSNR "$work/after.png" "$work/before.png" null: 2>&1 || true)
echo "colour_after_reduction_psnr_db ${psnr%% *}"
