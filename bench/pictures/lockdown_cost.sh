#!/usr/bin/env bash
# What the helper's lock-down costs per load: the test build of the helper on a tiny picture of
# each helper program and kind, and on the sample metafiles, with and without the lock-down, runs
# interleaved. Prints the difference of median wall times; it must stay within 5 ms.
set -euo pipefail
source "$(dirname "$0")/common.sh"

probe="$build/libexec/tessaroll-picture-helper-probe"
runs="${RUNS:-41}"
convert -size 8x8 xc:orange "$work/tiny.jpg"
convert -size 8x8 xc:orange "$work/tiny.png"
convert -size 8x8 xc:orange BMP3:"$work/tiny.bmp"
printf '<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><text y="8">a</text></svg>' \
    >"$work/tiny.svg"

# wall_ms CMD...: the wall time of one run in milliseconds, to the microsecond (the lock-down costs
# less than the millisecond that time(1) resolves).
wall_ms() {
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    local end=$EPOCHREALTIME
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f\n", (e - s) * 1000 }'
}

# measure NAME KIND FILE: one line "NAME WITH_MS WITHOUT_MS DIFF_MS".
measure() {
    local name=$1 kind=$2 file=$3 ext=${3##*.}
    : >"$work/with" >"$work/without"
    for _ in $(seq "$runs"); do
        wall_ms as_game "$probe" "$kind" "$ext" fill 400 300 <"$file" >>"$work/with"
        # The same chain of programs, the probe's switch in the environment.
        TESSAROLL_HELPER_NO_LOCKDOWN=1 wall_ms as_game "$probe" "$kind" "$ext" fill 400 300 \
            <"$file" >>"$work/without"
    done
    local w o
    w=$(median <"$work/with")
    o=$(median <"$work/without")
    echo "# $name: medians of $runs runs, wall ms: with lock-down $w, without $o"
    awk -v n="$name" -v a="$w" -v b="$o" 'BEGIN { printf "lockdown_cost/%s_ms %.2f\n", n, a - b }'
}

measure tiny_jpeg 1 "$work/tiny.jpg"
measure tiny_png 7 "$work/tiny.png"
measure tiny_bmp 2 "$work/tiny.bmp"
measure tiny_svg 6 "$work/tiny.svg"
measure sample_emf 4 "$root/images/shapes.emf"
measure sample_wmf 5 "$root/images/shapes.wmf"
