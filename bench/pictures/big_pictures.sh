#!/usr/bin/env bash
# Raster pictures that are big or heavy, through picture-info (its helper included): 100-megapixel
# PNG, TIFF and WebP, five runs each on an idle machine and five while two processes keep both
# cores busy; then valid pictures with heavy metadata and a metadata bomb. Prints every run's wall
# milliseconds, the peak memory of any process of the load, and the outcome, with the load
# average.
set -euo pipefail
source "$(dirname "$0")/common.sh"
make="$build/tests/pictures/big/make-big-picture"

"$make" png 10000 10000 "$work/wide.png"
"$make" tiff 10000 10000 "$work/wide.tif"
"$make" tiff-one-strip 10000 10000 "$work/strip.tif"
"$make" webp 10000 10000 "$work/wide.webp"
# About 1 MB that inflates to a gigabyte of text; then 20,000 text chunks (1.3 GB of text).
"$make" png-text 400 300 "$work/text.png"
"$make" png-many-texts 400 300 "$work/texts.png"

info() { "$picture_info" "$@" || true; }

# run NAME LABEL: one load, timed, with the peak of any process (GNU time reports the largest
# process it waited for, the helper among them).
run() {
    local start end kib outcome
    start=$(date +%s%N)
    /usr/bin/time -f %M -o "$work/peak" "$picture_info" "$work/$1" >"$work/out" 2>/dev/null || true
    kib=$(tail -1 "$work/peak")
    end=$(date +%s%N)
    outcome=$(cut -f2 "$work/out")
    echo "big_pictures/$2/${1%%.*}_${1##*.} wall_ms $(((end - start) / 1000000)) peak_mb $((kib / 1024)) ($outcome)"
}

echo "# $(uptime | sed 's/.*load average/load average/')"
for name in wide.png wide.tif strip.tif wide.webp; do
    for _ in 1 2 3 4 5; do run "$name" idle; done
done
# Both cores kept busy by two spinning processes.
for _ in 1 2; do (while :; do :; done) & done
burners=$(jobs -p)
trap 'kill $burners 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
echo "# busy: $(uptime | sed 's/.*load average/load average/')"
for name in wide.png wide.tif strip.tif wide.webp; do
    for _ in 1 2 3 4 5; do run "$name" busy; done
done
kill $burners 2>/dev/null || true
wait 2>/dev/null || true
sleep 1
for name in text.png texts.png; do
    for _ in 1 2 3; do run "$name" idle; done
done
