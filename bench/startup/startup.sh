#!/usr/bin/env bash
# Start-up time of the game against a minimal Qt main window, both ending after their first
# paint, run alternately under one Xvfb. Prints the ratio of the median wall times.
# Usage: bench/startup/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-21}
game="$build/bench/startup/tessaroll-startup-bench"
reference="$build/bench/startup/qt-minimal-window-bench"

work=$(mktemp -d)
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
exec 3<> "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/displayfd")"
unset QT_QPA_PLATFORM

elapsed_ms() {
    local start end
    start=$(date +%s%N)
    "$1" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# One warm-up each, so that both find the fonts and libraries in the page cache.
elapsed_ms "$game" >/dev/null
elapsed_ms "$reference" >/dev/null
: >"$work/game" && : >"$work/reference"
for _ in $(seq "$runs"); do
    elapsed_ms "$game" >>"$work/game"
    elapsed_ms "$reference" >>"$work/reference"
done
g=$(median <"$work/game")
r=$(median <"$work/reference")
echo "startup_game_median_us $g"
echo "startup_reference_median_us $r"
awk -v g="$g" -v r="$r" 'BEGIN { printf "startup/qt_minimal %.2f\n", g / r }'
