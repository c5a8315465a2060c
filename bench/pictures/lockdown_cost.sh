#!/usr/bin/env bash
# What the helper's lock-down costs per load: the test build of the helper on a tiny picture,
# with and without the lock-down, runs interleaved. Prints the difference of median wall times.
set -euo pipefail
source "$(dirname "$0")/common.sh"

probe="$build/libexec/tessaroll-picture-helper-probe"
runs="${RUNS:-41}"
convert -size 8x8 xc:orange "$work/tiny.jpg"
printf '<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><text y="8">a</text></svg>' \
    >"$work/tiny.svg"

# measure NAME KIND FILE: one line "NAME WITH_MS WITHOUT_MS DIFF_MS".
measure() {
    local name=$1 kind=$2 file=$3
    : >"$work/with" >"$work/without"
    for _ in $(seq "$runs"); do
        wall_and_cpu_ms env QT_QPA_PLATFORM=offscreen "$probe" "$kind" x fill 400 300 <"$file" >>"$work/with"
        wall_and_cpu_ms env QT_QPA_PLATFORM=offscreen TESSAROLL_HELPER_NO_LOCKDOWN=1 \
            "$probe" "$kind" x fill 400 300 <"$file" >>"$work/without"
    done
    local w o
    w=$(awk '{ print $1 }' "$work/with" | median)
    o=$(awk '{ print $1 }' "$work/without" | median)
    echo "# $name: medians of $runs runs, wall ms: with lock-down $w, without $o"
    awk -v n="$name" -v a="$w" -v b="$o" 'BEGIN { printf "lockdown_cost/%s_ms %.1f\n", n, a - b }'
}

measure tiny_jpeg 1 "$work/tiny.jpg"
measure tiny_svg 6 "$work/tiny.svg"
