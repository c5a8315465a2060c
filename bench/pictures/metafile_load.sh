#!/usr/bin/env bash
# The cost of showing a metafile: picture-info on the sample EMF and WMF against a tiny bitmap, and
# the helper program alone. Prints milliseconds per file (medians).
set -euo pipefail
source "$(dirname "$0")/common.sh"

emf="$root/images/shapes.emf"
wmf="$root/images/shapes.wmf"
bmp="$work/tiny.bmp"
convert -size 8x8 xc:orange BMP3:"$bmp"
export QT_QPA_PLATFORM=offscreen

: >"$work/emf" >"$work/wmf" >"$work/bmp" >"$work/h_emf" >"$work/h_wmf"
for _ in $(seq "$runs"); do
    wall_and_cpu_ms "$picture_info" "$emf" >>"$work/emf"
    wall_and_cpu_ms "$picture_info" "$wmf" >>"$work/wmf"
    wall_and_cpu_ms "$picture_info" "$bmp" >>"$work/bmp"
    # The helper reads the picture on its standard input; 4 and 5 are the EMF and WMF kinds.
    wall_and_cpu_ms as_game "$helper" 4 emf fill 400 300 160 100 <"$emf" >>"$work/h_emf"
    wall_and_cpu_ms as_game "$helper" 5 wmf fill 400 300 160 100 <"$wmf" >>"$work/h_wmf"
done
col() { awk '{ print $1 }' "$1" | median; }
e=$(col "$work/emf") w=$(col "$work/wmf") b=$(col "$work/bmp")
echo "# medians of $runs runs, wall ms: picture-info emf $e, wmf $w, tiny bmp $b"
# Includes starting the GUI application object that drawing a metafile's text needs, in the helper.
awk -v a="$e" -v b="$b" 'BEGIN { printf "metafile_load/emf_extra_ms %.1f\n", a - b }'
awk -v a="$w" -v b="$b" 'BEGIN { printf "metafile_load/wmf_extra_ms %.1f\n", a - b }'
echo "metafile_helper/emf_ms $(col "$work/h_emf")"
echo "metafile_helper/wmf_ms $(col "$work/h_wmf")"
